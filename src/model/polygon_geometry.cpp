// The contour's geometry caches: exact and rounded coordinate arrays, bounds, signed area and
// visibility size, rebuilt from the points by KalkMaxMin.

#include <cmath>

#include "common/numbers.h"
#include "common/state.h"
#include "model/polygon.h"
#include "model/side_index.h"

void tavPolygon::KalkMaxMin(bool IsKalkTAV) {
    const qsizetype n = objTochki->Count();
    dblKvytTemp = 0;
    if (n == 0) {
        minX = minY = maxX = maxY = 0;
        tochkiXPI = tochkiYPI = tochkiXR = tochkiYR = QList<double>(1, 0.0);
        dblAreaTemp = 0;
        return;
    }
    const int digits = Servis::settings().intOkruglCount;
    tochkiXPI = tochkiYPI = tochkiXR = tochkiYR = QList<double>(n + 1, 0.0);
    const auto& p1 = objTochki->Item(1);
    const auto& pn = objTochki->Item(n);
    minX = maxX = p1->X;
    minY = maxY = p1->Y;
    tochkiXPI[0] = pn->X;
    tochkiYPI[0] = pn->Y;
    tochkiXPI[1] = p1->X;
    tochkiYPI[1] = p1->Y;
    tochkiXR[0] = pn->X2(0);
    tochkiYR[0] = pn->Y2(0);
    tochkiXR[1] = p1->X2(0);
    tochkiYR[1] = p1->Y2(0);
    if (n == 1 && IsConstruction(false, nullptr)) {
        minX -= r;
        minY -= r;
        maxX += r;
        maxY += r;
    }
    for (qsizetype k = 2; k <= n; ++k) {
        const auto& p = objTochki->Item(k);
        tochkiXPI[k] = p->X;
        tochkiYPI[k] = p->Y;
        tochkiXR[k] = Servis::RoundBySetting(p->X, digits);
        tochkiYR[k] = Servis::RoundBySetting(p->Y, digits);
        if (p->X < minX) minX = p->X;
        if (p->X > maxX) maxX = p->X;
        if (p->Y < minY) minY = p->Y;
        if (p->Y > maxY) maxY = p->Y;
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
        double a = 0;
        for (qsizetype k = 1; k <= n; ++k) {
            const double xPrev = tochkiXR[k - 1];
            const double xNext = k == n ? tochkiXR[1] : tochkiXR[k + 1];
            a += tochkiYR[k] * (xPrev - xNext);
        }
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
