// The map-plan's location sheets (the characteristic points of the object's contours, plainly or
// with existing and new coordinates), the boundary-segment table and the text description. The
// tables grow from their template's spare rows; the linear parts of a parts purpose take one copy
// of their block each. Errors reach FillKPSheet.

#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_selectors.h"
#include "model/services/old_data.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "reports/map_plan/ved_kp.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"
#include "settings/global/coord_slots.h"

namespace VedKP {

namespace {

QString At(const QString& column, int row) { return column + QString::number(row); }

// Merges a heading row over the table's width, its left line carried over.
void MergeHeading(office::Sheet* sheet, int row, const QString& lastColumn) {
    Servis::MergeCells(sheet, At(QStringLiteral("A"), row), At(lastColumn, row), true, false);
}

// The inner contours of a contour that go into the document.
PolygonList InnerToDoc(const tavPolygon& contour) {
    PolygonList inner;
    if (!contour.IsVnutrKonturs()) return inner;
    for (const auto& v : *contour.VnutrKonturs)
        if (v && v->ToDoc) inner.Add(v);
    return inner;
}

// The contour merged with its registry contour, its boundary descriptions in the map-plan's form;
// the contour itself when it has none.
std::shared_ptr<tavPolygon> WithOldData(const std::shared_ptr<tavPolygon>& contour) {
    auto merged = Servis::PolygonWithOldData(contour, false, true);
    if (!merged) return contour;
    merged->GranToKP();
    return merged;
}

// The points of a contour, then of each of its inner contours after an empty heading row.
void AddContourRows(office::Sheet* sheet, int& r, const std::shared_ptr<tavPolygon>& contour, bool refined,
                    const QString& last) {
    AddPointRows(sheet, r, contour, refined);
    for (const auto& v : InnerToDoc(*contour)) {
        ++r;
        Servis::InsertRows(sheet, r, 1, false);
        const int h = r;
        AddPointRows(sheet, r, v, refined);
        MergeHeading(sheet, h, last);
    }
}

}  // namespace

QString LastColumn() {
    const bool changed = Servis::IsKPNotObr();
    if (Servis::IsOpisanieZone()) return changed ? QStringLiteral("H") : QStringLiteral("F");
    return changed ? QStringLiteral("G") : QStringLiteral("E");
}

int AddPointRows(office::Sheet* sheet, int& r, const std::shared_ptr<tavPolygon>& c, bool refined) {
    std::shared_ptr<tavPolygon> p = c;
    bool old = false;
    if (refined) {
        if (auto merged = Servis::PolygonWithOldData(c, false, true)) {
            p = merged;
            old = true;
        }
    }
    const int o = refined ? 2 : 0;
    const bool zone = Servis::IsOpisanieZone();
    const int z = zone ? 1 : 0;
    const int n = int(p->objTochki->Count());
    // No points: no rows (a closing row would repeat a point 1 that does not exist).
    if (n == 0) return 0;
    const int rows = p->IsTav() ? n + 1 : n;
    const bool noMarkerNoSkp = Servis::settings().blnNoMZnoSKP;
    const QString dash = QStringLiteral("-");
    const int decimals = tavOffice::RoundingDecimals();
    int e = 0;
    for (int i = 1; i <= rows; ++i) {
        r += 1 + e;
        e = 0;
        const int j = i == n + 1 ? 1 : i;
        Servis::InsertRows(sheet, r, 1, false);
        const tavTochka& t = *p->objTochki->Item(j);
        Servis::SetCellValue(sheet, r, 1, t.NameFull(false));
        if (!refined) {
            tavOffice::SetCellNumber(sheet, r, 2, t.X2(), decimals);
            tavOffice::SetCellNumber(sheet, r, 3, t.Y2(), decimals);
        } else if (!old) {
            const tavTochka& own = *c->objTochki->Item(j);
            tavOffice::SetCellNumber(sheet, r, 2, own.IsNew ? QVariant(dash) : QVariant(own.X2()), decimals);
            tavOffice::SetCellNumber(sheet, r, 3, own.IsNew ? QVariant(dash) : QVariant(own.Y2()), decimals);
            tavOffice::SetCellNumber(sheet, r, 4, own.X2(), decimals);
            tavOffice::SetCellNumber(sheet, r, 5, own.Y2(), decimals);
        } else {
            tavOffice::SetCellNumber(sheet, r, 4, t.X == 0 ? QVariant(dash) : QVariant(t.X2()), decimals);
            tavOffice::SetCellNumber(sheet, r, 5, t.Y == 0 ? QVariant(dash) : QVariant(t.Y2()), decimals);
            if ((t.Name() != t.NameOld() || t.IsNew) && t.IsOldKoord() && t.IsNewKoord()) {
                // The old point of another name takes the row below.
                Servis::SetCellValue(sheet, r, 2, dash);
                Servis::SetCellValue(sheet, r, 3, dash);
                Servis::InsertRows(sheet, r + 1, 1, false);
                e = 1;
                Servis::SetCellValue(sheet, r + 1, 1, t.NameOld());
                for (int column : {4, 5, o + 4, o + 5 + z}) Servis::SetCellValue(sheet, r + 1, column, dash);
                if (zone) Servis::SetCellValue(sheet, r + 1, o + 5, dash);
            }
            Servis::SetCellValue(sheet, r + e, 2, t.Xold() == 0 ? dash : t.Xold_2str());
            Servis::SetCellValue(sheet, r + e, 3, t.Yold() == 0 ? dash : t.Yold_2str());
        }
        const QString skp = t.MZ() == dash && noMarkerNoSkp ? dash : t.SKPtoDoc(p.get(), false);
        const QString method = t.GeopointOpredToDoc(p.get());
        if (zone) {
            Servis::SetCellValue(sheet, r, o + 4, method);
            Servis::SetCellValue(sheet, r, o + 5, skp);
        } else {
            Servis::SetCellValue(sheet, r, o + 4, method + QStringLiteral(". Mt=") + skp);
        }
        Servis::SetCellValue(sheet, r, o + 5 + z, t.MZ());
        tavOffice::AutoFitRow(sheet, r, false);
    }
    r += e;
    return n;
}

void FillLocation(office::Sheet* sheet, bool refined) {
    const bool zone = Servis::IsOpisanieZone();
    if (!zone) Servis::SetCellValue(sheet, 3, 1, ObjectNameText());
    Servis::SetCellValue(sheet, 6, refined ? 4 : 3, Servis::CoordSystemName());
    int r = 10, g = 10, listed = 0;
    const PolygonList M = Servis::GetKPContours(!refined, refined);
    const PolygonList L = Servis::GetLinearContours();
    const qsizetype m = M.Count(), l = L.Count();
    const QString last = LastColumn();
    const bool parts = Servis::IsKPChasti();
    // 1. The object contours, a heading row each when there are several.
    if (!parts) {
        for (const auto& c : M) {
            if (m > 1) {
                Servis::InsertRows(sheet, r + 1, 1, false);
                ++r;
            }
            const int h = r;
            ++listed;
            AddContourRows(sheet, r, c, refined, last);
            if (m > 1) {
                MergeHeading(sheet, h, last);
                Servis::SetCellValue(sheet, h, 1, c->OboznT(false, false, false));
            }
        }
    }
    if (listed > 0) {
        Servis::DeleteRow(sheet, r + 1);
        Servis::RangeGrid(sheet, At(QStringLiteral("A"), g), At(last, r));
    } else {
        ++r;
    }
    // 2. The linear parts: a copy of the block per part, its number in the block's title row.
    int k;
    if (zone) {
        r += 5;
        g = refined ? r - 3 : r;
        k = refined ? 4 : 1;
    } else {
        r += 3;
        g = r - 1;
        k = 2;
    }
    const int d = zone ? (refined ? 3 : 0) : 1;
    listed = 0;
    if (parts) {
        for (qsizetype i = 1; i <= l; ++i) {
            if (i < l) {
                office::Sheet* source = nullptr;
                Servis::InsertRows(sheet, r + 1, k + 1, false);
                Servis::CopyRows(sheet, g, g + k - 1, r + 2, source);
            }
            ++listed;
            Servis::SetCellValue(sheet, r - d, 3, int(i));
            AddContourRows(sheet, r, L.Item(i), refined, last);
            Servis::DeleteRow(sheet, r + 1);
            if (i < l) r += k;
        }
    }
    if (listed > 0) Servis::RangeGrid(sheet, At(QStringLiteral("A"), g), At(last, r));
    else ++r;
    // 3. The boundary segments.
    if (!zone) FillSegmentTable(sheet, parts ? L : M, refined, r);
    Servis::SelectCell(sheet, 3, 1);
}

void FillSegmentTable(office::Sheet* sheet, const PolygonList& contours, bool refined, int& r) {
    const bool zone = Servis::IsOpisanieZone();
    const int s = r;
    r += 4;
    int listed = 0;
    const qsizetype n = contours.Count();
    const QString heading = zone ? QStringLiteral("C") : LastColumn();
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& a = contours.Item(i);
        const auto p = !zone && refined ? WithOldData(a) : a;
        if (n > 1) {
            Servis::InsertRows(sheet, r + 1, 1, false);
            ++r;
        }
        ++listed;
        const int h = r;
        tavOffice::AddGranRows(sheet, r, *p, refined);
        if (n > 1) {
            MergeHeading(sheet, h, heading);
            Servis::SetCellValue(sheet, h, 1,
                                 a->IsLine(true, true) ? QStringLiteral("Часть № ") + QString::number(i)
                                                       : a->OboznT(false, false, false));
        }
        for (const auto& v : InnerToDoc(*a)) {
            const auto pv = refined ? WithOldData(v) : v;
            ++r;
            const int hv = r;
            Servis::InsertRows(sheet, r, 1, false);
            tavOffice::AddGranRows(sheet, r, *pv, refined);
            MergeHeading(sheet, hv, heading);
        }
    }
    if (listed == 0) {
        ++r;
    } else {
        Servis::DeleteRow(sheet, r + 1);
        Servis::RangeGrid(sheet, At(QStringLiteral("A"), s + 2), At(LastColumn(), r));
    }
}

void FillTextDescription(office::Sheet* sheet) {
    const bool changed = Servis::IsKPNotObr();
    const PolygonList contours = Servis::IsKPChasti() ? Servis::GetLinearContours()
                                                      : Servis::GetKPContours(!changed, changed);
    int r = 0;
    FillSegmentTable(sheet, contours, changed, r);
}

}  // namespace VedKP
