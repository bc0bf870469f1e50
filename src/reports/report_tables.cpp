#include "reports/report_tables.h"

#include <QStringList>
#include <array>
#include <utility>
#include <vector>

#include "common/engineers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/records/pribor.h"
#include "model/records/record_lists.h"
#include "reports/office/office_layer.h"
#include "settings/date_texts.h"

namespace tavOffice {

namespace {

const std::array<GranLayout, 7> kGranLayouts = {{
    {"plain, complex works", false, "E:F", 4, 3, 5, 0},
    {"plain, boundary description", false, "", 3, 0, 0, 0},
    {"plain, map-plan", false, "C:E", 3, 0, 0, 0},
    {"plain, other types", false, "D:E", 4, 3, 0, 0},
    {"wide, complex works", true, "D:F G:H", 4, 3, 7, 0},
    {"wide, map-plan", true, "C:E F:G", 6, 0, 0, 3},
    {"wide, other types", true, "C:E F:G", 6, 3, 0, 0},
}};

QString Cell(int column, int row) { return LetterOfColumn(column) + QString::number(row); }

}  // namespace

const GranLayout& GranLayoutFor(bool wide) {
    if (wide) return kGranLayouts[Servis::IsKKR() ? 4 : Servis::IsKP() ? 5 : 6];
    if (Servis::IsKKR()) return kGranLayouts[0];
    if (Servis::IsOpisanieZone()) return kGranLayouts[1];
    return kGranLayouts[Servis::IsKP() ? 2 : 3];
}

void AddGranRows(office::Sheet* sheet, int& row, tavPolygon& contour, bool wide) {
    if (Servis::IsKKR()) contour.TestLandDispute();
    const GranLayout& layout = GranLayoutFor(wide);
    const bool mapPlan = Servis::IsKP();
    const bool merge = mapPlan && Servis::settings().blnKPmergeEdge;
    const auto& points = *contour.objTochki;
    const qsizetype n = points.Count();
    const qsizetype segments = contour.IsTav() ? n : n - 1;
    // The merged columns of a row ("E:F" as 5 and 6), read once for all rows.
    std::vector<std::pair<int, int>> merges;
    for (const QString& m : QString::fromLatin1(layout.merges).split(u' ', Qt::SkipEmptyParts))
        merges.emplace_back(m.at(0).unicode() - u'A' + 1, m.at(2).unicode() - u'A' + 1);
    for (qsizetype i = 1; i <= segments; ++i) {
        const tavTochka& p = *points.Item(i);
        const tavTochka& end = *points.Item(i < n ? i + 1 : 1);
        if (!(merge && i > 1 && p.Gran() == points.Item(i - 1)->Gran())) {
            ++row;
            Servis::InsertRows(sheet, row, 1, false);
            for (const auto& [first, last] : merges) Servis::MergeArea(sheet, office::Area{row, first, row, last}, false, false);
            Servis::SetCellValue(sheet, row, 1, p.NameFullUch());
            Servis::SetCellText(sheet, row, layout.description, p.Gran());
            if (layout.length && !mapPlan)
                tavOffice::SetCellNumber(sheet, row, layout.length, contour.Rasst(i, true), tavOffice::RoundingDecimals());
            if (layout.previous) Servis::SetCellText(sheet, row, layout.previous, p.GranOld());
            if (layout.dispute) Servis::SetCellText(sheet, row, layout.dispute, p.LandDisputeText());
        }
        Servis::SetCellValue(sheet, row, 2, end.NameFullUch());
    }
}

void AddPriborRows(office::Sheet* sheet, int& row) {
    const int header = row;
    int n = 0;
    for (const auto& pribor : Servis::GetPriborColl(Servis::CurrentPriborsText())) {
        if (!pribor || !pribor->blnDefault) continue;
        ++row;
        ++n;
        Servis::InsertRows(sheet, row, 1, false);
        for (const char* m : {"B:C", "D:E", "F:H"})
            Servis::MergeCells(sheet, QString::fromLatin1(m).left(1) + QString::number(row),
                               QString::fromLatin1(m).right(1) + QString::number(row), false, false);
        Servis::SetCellValue(sheet, row, 1, n);
        Servis::SetCellValue(sheet, row, 2, pribor->Name);
        Servis::SetCellValue(sheet, row, 4, pribor->Certificate());
        Servis::SetCellValue(sheet, row, 6, pribor->Certificate_Verification);
        AutoFitRow(sheet, row);
    }
    if (n == 0) {
        ++row;
        return;
    }
    Servis::DeleteRow(sheet, row + 1);
    if (!Servis::IsKKR()) Servis::RangeGrid(sheet, Cell(1, header), Cell(8, row));
}

void AddIshPunktRows(office::Sheet* sheet, int& row) {
    const auto& p = Servis::project();
    if (p.dateGeodesicBase.isValid()) Servis::SetCellValue(sheet, row - 2, 7, tavXSD::DateToText(p.dateGeodesicBase));
    // A point without a name takes no row: the table stays contiguous.
    QList<std::shared_ptr<tavIshPunkt>> named;
    if (p.objIshPunkty)
        for (const auto& punkt : p.objIshPunkty->collIshPunkty)
            if (punkt && punkt->IsName()) named.append(punkt);
    const int count = int(named.size());
    if (count == 0) ++row;
    for (int d = 1; d <= count; ++d) {
        const tavIshPunkt& punkt = *named[d - 1];
        ++row;
        if (d < count) Servis::InsertRows(sheet, row, 1, false);
        Servis::SetCellValue(sheet, row, 1, d);
        Servis::SetCellValue(sheet, row, 2, punkt.NameWithTip());
        Servis::SetCellValue(sheet, row, 3, punkt.Klass);
        tavOffice::SetCellNumber(sheet, row, 4, punkt.X2(), tavOffice::RoundingDecimals());
        tavOffice::SetCellNumber(sheet, row, 5, punkt.Y2(), tavOffice::RoundingDecimals());
        Servis::SetCellText(sheet, row, 6, punkt.ZnakNar);
        Servis::SetCellText(sheet, row, 7, punkt.ZnakCentr);
        Servis::SetCellText(sheet, row, 8, punkt.Marka);
        AutoFitRow(sheet, row);
    }
    if (!Servis::IsKKR()) Servis::RangeGrid(sheet, Cell(1, row - count), Cell(8, row));
}

}  // namespace tavOffice
