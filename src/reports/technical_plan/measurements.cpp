// The measurements sheet of the technical plan: the method and the accuracy of the building
// contours and mark sets, and the accuracy of the parts' contours, one row per contour.

#include <vector>

#include "common/formulas.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"
#include "reports/technical_plan/sheet_cells.h"
#include "reports/technical_plan/ved_tp.h"

namespace VedTP {

namespace {

using cells::Merge;

void MeasurementsGrid(office::Sheet* sheet, int firstRow, int lastRow) { cells::Grid(sheet, firstRow, "D", lastRow); }

// The first point's name, and unless the contour is a point contour "-" and the last point's.
QString PointRange(const tavPolygon& contour) {
    const qsizetype n = contour.objTochki ? contour.objTochki->Count() : 0;
    if (n == 0) return QString();
    QString text = contour.objTochki->Item(1)->NameFull(false);
    if (!contour.IsTochki(false, false)) text += u'-' + contour.objTochki->Item(n)->NameFull(false);
    return text;
}

QString Formula(const tavPolygon& contour) {
    return Servis::FormulaToSymbols(contour.Geopoint_Formula(nullptr, QString(), QString()));
}

std::vector<std::shared_ptr<tavOKS>> Chosen(int b) {
    std::vector<std::shared_ptr<tavOKS>> out;
    if (b > 0) out.push_back(cells::Blocks().Item(b));
    else
        for (const auto& block : cells::Blocks()) out.push_back(block);
    return out;
}

// Each outer contour of a part of several contours, or the part itself, with the part's number
// for the outer contours.
template <class F>
void ForPartContours(const tavOKS& block, F f) {
    for (const auto& part : block.collPolygonsSubs) {
        if (!part->VneshKonturs || part->VneshKonturs->isEmpty()) {
            f(*part, QString());
            continue;
        }
        for (const auto& outer : *part->VneshKonturs) f(*outer, part->TempNumberKontur);
    }
}

}  // namespace

void AddMethodRow(office::Sheet* sheet, const tavPolygon& contour, int row, const QString& prefix) {
    Servis::InsertRows(sheet, row, 1, false);
    Servis::SetCellValue(sheet, row, 1, prefix + tavOffice::TextOrDash(contour.TempNumberKontur));
    Servis::SetCellValue(sheet, row, 2, PointRange(contour));
    Servis::SetCellValue(sheet, row, 3, contour.Geopoint_Metod(nullptr));
    tavOffice::AutoFitRow(sheet, row, false);
    Merge(sheet, "C", "D", row);
}

void AddAccuracyRow(office::Sheet* sheet, const tavPolygon& contour, int row) {
    Servis::InsertRows(sheet, row, 1, false);
    Merge(sheet, "C", "D", row);
    Servis::SetCellValue(sheet, row, 1, tavOffice::TextOrDash(contour.TempNumberKontur));
    Servis::SetCellValue(sheet, row, 2, PointRange(contour));
    tavOffice::SetCellTextSup(sheet, row, 3, Formula(contour));
    tavOffice::AutoFitRow(sheet, row, false);
}

void AddPartAccuracyRow(office::Sheet* sheet, const tavPolygon& contour, int row, const QString& partNumber) {
    Servis::InsertRows(sheet, row, 1, false);
    Servis::SetCellValue(sheet, row, 1, tavOffice::TextOrDash(contour.TempNumberKontur));
    Servis::SetCellValue(sheet, row, 2, PointRange(contour));
    Servis::SetCellValue(sheet, row, 3, partNumber.isEmpty() ? contour.TempNumberKontur : partNumber);
    tavOffice::SetCellTextSup(sheet, row, 4, Formula(contour));
    tavOffice::AutoFitRow(sheet, row, false);
}

void FillMeasurementsSheet(TPReport&, office::Sheet* sheet, int b) {
    const bool partsWorks = Servis::IsTPChasti();
    const bool unfinished = Servis::IsTPONS();
    const auto blocks = Chosen(b);
    // 1. Method of the building contours and of the parts.
    int n = 0;
    for (const auto& block : blocks) {
        if (!partsWorks)
            for (const auto& contour : block->collPolygonsON)
                if (!contour->NotIzmerValue()) AddMethodRow(sheet, *contour, 7 + n++, QString());
        if (!unfinished)
            ForPartContours(*block, [&](const tavPolygon& contour, const QString& part) {
                AddMethodRow(sheet, contour, 7 + n++, part.isEmpty() ? QString() : part + u' ');
            });
    }
    int m = 6;
    if (n >= 1) {
        Servis::DeleteRow(sheet, n + 7);
        MeasurementsGrid(sheet, 6, n + 6);
        m = n + 5;
    }
    // 2. Accuracy of the building contours and of the mark sets.
    int k = 0;
    if (!partsWorks)
        for (const auto& block : blocks) {
            for (const auto& contour : block->collPolygonsON)
                if (!contour->NotIzmerValue()) AddAccuracyRow(sheet, *contour, m + 5 + k++);
            if (b > 0)
                for (const auto& marks : block->collPolygonsMetki) AddAccuracyRow(sheet, *marks, m + 5 + k++);
        }
    if (b == 0)
        for (const auto& marks : Servis::project().collMetki) AddAccuracyRow(sheet, *marks, m + 5 + k++);
    int f = m + 4;
    if (k > 0) {
        Servis::DeleteRow(sheet, f + k + 1);
        MeasurementsGrid(sheet, f + k, f);
        f = m + 3;
    }
    // 3. Accuracy of the parts' contours.
    if (unfinished) return;
    int l = 0;
    for (const auto& block : blocks)
        ForPartContours(*block, [&](const tavPolygon& contour, const QString& part) {
            AddPartAccuracyRow(sheet, contour, k + f + 5 + l++, part);
        });
    if (l > 0) {
        const int g = k + f + 4;
        Servis::DeleteRow(sheet, g + l + 1);
        MeasurementsGrid(sheet, g + l, g);
    }
}

}  // namespace VedTP
