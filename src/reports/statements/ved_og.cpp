// The point and line statement of a boundary description.

#include "reports/statements/ved_og.h"

#include <algorithm>
#include <functional>
#include <vector>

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

void SideRow(office::Sheet* sheet, int row, const tavPolygon& ring, qsizetype i) {
    const qsizetype n = ring.objTochki->Count();
    const tavTochka& from = *ring.objTochki->Item(i);
    const tavTochka& to = *ring.objTochki->Item(i < n ? i + 1 : 1);
    Servis::SetCellValue(sheet, row, 1, from.NameFull() + u'-' + to.NameFull());
    tavOffice::SetCellNumber(sheet, row, 2, ring.Rasst(i, true), tavOffice::RoundingDecimals());
    tavOffice::SetCellNumber(sheet, row, 3, 2 * MtOG(), 2);
    Servis::SetCellValue(sheet, row, 4, Zadachi::DegToDM(ring.dirr2(i, true)));
}

int PointCount(const tavPolygon& ring) { return int(ring.objTochki ? ring.objTochki->Count() : 0); }

// The rings a contour's boundary is made of: the contour itself, then its inner contours in the
// document that have points (as the coordinate tables list them).
std::vector<const tavPolygon*> Rings(const tavPolygon& contour) {
    std::vector<const tavPolygon*> rings{&contour};
    if (contour.IsVnutrKonturs() && contour.VnutrKonturs)
        for (const auto& inner : *contour.VnutrKonturs)
            if (inner && inner->ToDoc && PointCount(*inner) > 0) rings.push_back(inner.get());
    return rings;
}

// The caption row before an inner ring, merged across the table; the row after it.
int InnerCaption(office::Sheet* sheet, int row) {
    Servis::MergeCells(sheet, Cell("A", row), Cell("F", row));
    Servis::SetCellValue(sheet, row, 1, QStringLiteral("внутренний контур"));
    return row + 1;
}

// Rows of each ring from row on (points of one ring, or with sides its sides), an inner ring
// after its caption row; the last row written.
int RingRows(office::Sheet* sheet, int row, const std::vector<const tavPolygon*>& rings, bool sides,
             const std::function<void(int, const tavTochka&)>& point = {}) {
    int last = row - 1;
    for (size_t r = 0; r < rings.size(); ++r) {
        if (r > 0) row = InnerCaption(sheet, last + 1);
        const tavPolygon& ring = *rings[r];
        for (int i = 1; i <= PointCount(ring); ++i, ++row) {
            if (sides) SideRow(sheet, row, ring, i);
            else point(row, *ring.objTochki->Item(i));
        }
        last = row - 1;
    }
    return last;
}

// The parcel's points from row 7, the side table's head under them, its sides below the head;
// the points and sides of its inner contours follow those of the outer one.
void FillParcel(office::Workbook* book, office::Sheet* sheet, const tavPolygon& parcel, qsizetype m) {
    if (PointCount(parcel) == 0) return;
    const auto rings = Rings(parcel);
    const int points = RingRows(sheet, 7, rings, false, [&](int row, const tavTochka& pt) { PointRow(sheet, row, pt); });
    Servis::ProgressValue(float(1.0 / double(m + 1) * 100));
    office::Sheet* head = Servis::OfficeGetSheet(book, 3, false, QString());
    Servis::CopyRows(sheet, 1, 4, points + 1, head);
    const int last = RingRows(sheet, points + 5, rings, true);
    Servis::ProgressValue(float(std::min(2.0 / double(m + 1) * 100, 100.0)));
    Servis::RangeBorders(sheet, QStringLiteral("A2"), Cell("F", last), true, false, true, true, true);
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
            const QString corner = k->IsStroenie(true) ? QStringLiteral("угол строения") : QStringLiteral("-");
            const int last = RingRows(parts, c + 1, Rings(*k), false, [&](int row, const tavTochka& pt) {
                PointRow(parts, row, pt);
                Servis::SetCellValue(parts, row, 5, corner);
            });
            Servis::RangeBorders(parts, QStringLiteral("A2"), Cell("F", last), true, false, true, true, true);
            c = last + 1;
        }
        Servis::ProgressValue(float(std::clamp(((1 - 2.0 / double(m)) * double(d) + 2) / double(m) * 100, 0.0, 100.0)));
    }
    Servis::OfficeGetSheet(book.get(), 1, true, QString());
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

}  // namespace VedOG
