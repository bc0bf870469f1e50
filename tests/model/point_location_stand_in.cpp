// A stand-in for the point-location test of contours until the location module defines it: the
// crossing count on the cached exact coordinates, with the inner contours as holes on request.
// Weak, so that the module's own definition replaces it once it is linked.

#include "model/polygon.h"

namespace {

bool insideOutline(const tavPolygon& p, double X, double Y) {
    const qsizetype n = p.tochkiXPI.size() - 1;
    if (n < 1 || !p.IsTav()) return false;
    if (X < p.minX || X > p.maxX || Y < p.minY || Y > p.maxY) return false;
    bool inside = false;
    for (qsizetype k = 0; k < n; ++k) {
        const double xk = p.tochkiXPI[k], yk = p.tochkiYPI[k];
        const double xn = p.tochkiXPI[k + 1], yn = p.tochkiYPI[k + 1];
        if ((yk < Y && Y <= yn) || (yn < Y && Y <= yk))
            if (xk + (xn - xk) * (Y - yk) / (yn - yk) > X) inside = !inside;
    }
    return inside;
}

}  // namespace

__attribute__((weak)) bool tavPolygon::IsPointInPolygonGeo(const tavTochka& point, bool inner, bool, bool, bool,
                                                            bool* same) const {
    if (same) *same = false;
    bool r = insideOutline(*this, point.X, point.Y);
    if (inner && IsVnutrKonturs())
        for (const auto& h : *VnutrKonturs)
            if (insideOutline(*h, point.X, point.Y)) return false;
    return r;
}
