// The point and line statement of a boundary description.

#include "reports/statements/ved_og.h"

#include <algorithm>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/angle_texts.h"
#include "model/documents/doc_readiness.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"

namespace VedOG {

namespace {

bool firstCategory = false;

QString Cell(const char* column, int row) { return QLatin1String(column) + QString::number(row); }

void PointRow(office::Sheet* sheet, int row, const tavTochka& pt) {
    Servis::SetCellValue(sheet, row, 1, pt.NameFull());
    tavOffice::SetCellNumber(sheet, row, 2, pt.X2(), tavOffice::RoundingDecimals());
    tavOffice::SetCellNumber(sheet, row, 3, pt.Y2(), tavOffice::RoundingDecimals());
    tavOffice::SetCellNumber(sheet, row, 4, MtOG(), 2);
}

void SideRow(office::Sheet* sheet, int row, const tavPolygon& parcel, qsizetype i) {
    const qsizetype n = parcel.objTochki->Count();
    const tavTochka& from = *parcel.objTochki->Item(i);
    const tavTochka& to = *parcel.objTochki->Item(i < n ? i + 1 : 1);
    Servis::SetCellValue(sheet, row, 1, from.NameFull() + u'-' + to.NameFull());
    tavOffice::SetCellNumber(sheet, row, 2, parcel.Rasst(i, true), tavOffice::RoundingDecimals());
    tavOffice::SetCellNumber(sheet, row, 3, 2 * MtOG(), 2);
    Servis::SetCellValue(sheet, row, 4, Zadachi::DegToDM(parcel.dirr2(i, true)));
}

// The parcel's points from row 7, the side table's head under them, its sides below the head.
void FillParcel(office::Workbook* book, office::Sheet* sheet, const tavPolygon& parcel, qsizetype m) {
    const int n = int(parcel.objTochki ? parcel.objTochki->Count() : 0);
    if (n == 0) return;
    for (int i = 1; i <= n; ++i) PointRow(sheet, i + 6, *parcel.objTochki->Item(i));
    Servis::ProgressValue(float(1.0 / double(m + 1) * 100));
    office::Sheet* head = Servis::OfficeGetSheet(book, 3, false, QString());
    Servis::CopyRows(sheet, 1, 4, n + 7, head);
    for (int i = 1; i <= n; ++i) SideRow(sheet, n + 10 + i, parcel, i);
    Servis::ProgressValue(float(std::min(2.0 / double(m + 1) * 100, 100.0)));
    Servis::RangeBorders(sheet, QStringLiteral("A2"), Cell("F", 2 * n + 10), true, false, true, true, true);
    Servis::SelectCell(sheet, 2, 1);
}

}  // namespace

double MtOG() { return firstCategory ? 0.1 : 0.2; }

QString MakeVedOG() {
    const auto& pr = Servis::project();
    const qsizetype idx = Servis::FirstUchToDoc();
    const std::shared_ptr<tavPolygon> parcel = idx > 0 ? pr.collPolygonsUch.Item(idx) : nullptr;
    const OrderedCollection<std::shared_ptr<tavPolygon>> none;
    const auto& list = parcel ? (parcel->Chasti ? *parcel->Chasti : none) : pr.collPolygons;
    const qsizetype m = list.Count();
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(kTemplateVedOG), 0);
    if (!book) return QString();
    firstCategory = pr.bytZemli == 0;
    if (parcel) FillParcel(book.get(), sheet, *parcel, m);

    office::Sheet* parts = Servis::OfficeGetSheet(book.get(), 2, true, QString());
    int c = 0;
    for (qsizetype d = 1; d <= m; ++d) {
        const auto& k = list.Item(d);
        if (k && k->ToDoc && k->IsChast(true, false, false, true, false)) {
            if (c != 0) Servis::MergeCells(parts, Cell("A", c), Cell("F", c));
            else c = 6;
            const bool building = k->IsStroenie(true);
            const int p = int(k->objTochki ? k->objTochki->Count() : 0);
            for (int j = 1; j <= p; ++j) {
                PointRow(parts, c + j, *k->objTochki->Item(j));
                Servis::SetCellValue(parts, c + j, 5, building ? QStringLiteral("угол строения") : QStringLiteral("-"));
            }
            Servis::RangeBorders(parts, QStringLiteral("A2"), Cell("F", c + p), true, false, true, true, true);
            c += p + 1;
        }
        Servis::ProgressValue(float(std::clamp(((1 - 2.0 / double(m)) * double(d) + 2) / double(m) * 100, 0.0, 100.0)));
    }
    Servis::OfficeGetSheet(book.get(), 1, true, QString());
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

}  // namespace VedOG
