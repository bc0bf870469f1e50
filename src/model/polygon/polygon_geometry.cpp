// The contour's geometry caches: exact and rounded coordinate arrays, bounds, signed area and
// visibility size, rebuilt from the points by KalkMaxMin.

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/point/point_walk.h"
#include "model/spatial/side_index.h"

void tavPolygon::KalkMaxMin(bool IsKalkTAV) {
    const qsizetype n = objTochki->Count();
    dblKvytTemp = 0;
    if (n == 0) {
        minX = minY = maxX = maxY = 0;
        tochkiXPI = tochkiYPI = tochkiXR = tochkiYR = QList<double>(1, 0.0);
        dblAreaTemp = 0;
        return;
    }
    const int type = Servis::settings().bytOkruglType;
    const int digits = Servis::settings().intOkruglCount;
    // Index 0 holds the last point, 1..n the points; the arrays keep their storage when the
    // count is unchanged.
    // Points whose coordinates are those of the arrays keep their rounded values (after a change
    // of one point only that point is rounded again).
    const qint64 rounding = model_detail::RoundingKey(type, digits);
    const qsizetype kept = tochkiRounding == rounding && tochkiXR.size() == tochkiXPI.size() &&
                                   tochkiYR.size() == tochkiXPI.size() && tochkiYPI.size() == tochkiXPI.size()
                               ? tochkiXPI.size()
                               : 0;
    for (QList<double>* list : {&tochkiXPI, &tochkiYPI, &tochkiXR, &tochkiYR}) list->resize(n + 1);
    double* xpi = tochkiXPI.data();
    double* ypi = tochkiYPI.data();
    double* xr = tochkiXR.data();
    double* yr = tochkiYR.data();
    const auto& p1 = objTochki->Item(1);
    minX = maxX = p1->X;
    minY = maxY = p1->Y;
    const auto& points = objTochki->values();
    for (qsizetype k = 1; k <= n; ++k) {
        model_detail::PrefetchCoordinates(points, k - 1 + model_detail::kPrefetchAhead);
        const tavTochka& p = *points[k - 1];
        const double x = p.X, y = p.Y;
        const bool cached = k < kept;
        xr[k] = model_detail::RoundedCoordinate(cached, xpi, xr, k, x, type, digits);
        yr[k] = model_detail::RoundedCoordinate(cached, ypi, yr, k, y, type, digits);
        xpi[k] = x;
        ypi[k] = y;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    xpi[0] = xpi[n];
    ypi[0] = ypi[n];
    xr[0] = xr[n];
    yr[0] = yr[n];
    tochkiRounding = rounding;
    if (n == 1 && IsConstruction(false, nullptr)) {
        minX -= r;
        minY -= r;
        maxX += r;
        maxY += r;
    }
    if (IsKalkTAV) dblAreaTemp = TAVreal();
    KalkKoefVisible();
}

void tavPolygon::KalkKoefVisible() { KoefVisible = objTochki->Count() <= 1 ? 1000000.0 : LimMax() / 1.6; }

double tavPolygon::LimMax() const {
    const double dx = maxX - minX;
    const double dy = maxY - minY;
    return dy >= dx ? dy : dx;
}

double tavPolygon::TAVreal() {
    const qsizetype n = objTochki->Count();
    if (IsTav() && n > 2) {
        if (tochkiXR.size() != n + 1) KalkMaxMin(false);
        const double* xr = tochkiXR.constData();
        const double* yr = tochkiYR.constData();
        double a = 0;
        for (qsizetype k = 1; k < n; ++k) a += yr[k] * (xr[k - 1] - xr[k + 1]);
        a += yr[n] * (xr[n - 1] - xr[1]);
        // No area of a point without finite coordinates: 5 names it.
        if (!std::isfinite(a)) model_detail::RequireFinite(*this, false);
        return a / 2;
    }
    if (n == 1 && IsConstruction(false, nullptr)) return 3.14159265358979 * r * r;
    return 0;
}

double tavPolygon::TAVrealAbs() {
    dblAreaTemp = TAVreal();
    return std::fabs(dblAreaTemp);
}

bool tavPolygon::IsCrossPre(const tavPolygon& o) const {
    return !(o.minX > maxX || o.maxX < minX || o.minY > maxY || o.maxY < minY);
}
