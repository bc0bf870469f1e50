// The rows of one contour's coordinate statement.

#include "reports/statements/ved_rows.h"

#include "geometry/angle_texts.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace VedExcel {

namespace {

// The rows of one contour after offset L; answers its closing row's offset (L when it has none).
int ContourRowsAt(VedRowsTable& t, const tavPolygon& contour, int L, bool minutes) {
    const qsizetype n = contour.objTochki ? contour.objTochki->Count() : 0;
    if (n == 0) return L;
    const int last = L + 2 * int(n) + 2;
    t.rows.resize(size_t(last - 1));
    const auto point = [&](int offset, const tavTochka& pt) {
        auto& r = t.rows[size_t(offset - 2)];
        r[0] = pt.NameFull();
        r[3] = pt.X2();
        r[4] = pt.Y2();
    };
    for (qsizetype i = 1; i <= n; ++i) {
        const int offset = L + 2 * int(i);
        point(offset, *contour.objTochki->Item(i));
        const double dirr = contour.dirr2(i, true);
        auto& side = t.rows[size_t(offset - 1)];
        side[1] = minutes ? Zadachi::DegToDM(dirr) : Zadachi::DegToDMS(dirr, 0);
        side[2] = contour.Rasst(i, true);
    }
    point(last, *contour.objTochki->Item(1));
    return last;
}

}  // namespace

VedRowsTable VedRows(const tavPolygon& contour, bool minutes) {
    VedRowsTable t;
    int L = ContourRowsAt(t, contour, 0, minutes);
    if (contour.IsVnutrKonturs()) {
        for (const auto& inner : *contour.VnutrKonturs) {
            if (!inner) continue;
            t.separators.push_back(L + 1);
            L = ContourRowsAt(t, *inner, L, minutes);
        }
    }
    t.last = L;
    return t;
}

}  // namespace VedExcel
