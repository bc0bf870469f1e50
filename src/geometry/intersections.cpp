#include "geometry/intersections.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "geometry/plane_geodesy.h"

namespace Zadachi {

namespace {

void markCopy(bool* sourceCopy, double step) {
    if (sourceCopy) *sourceCopy = step == 0;
}

}  // namespace

XY ProekciyaDirr(const XY& Tochka, const XY& TochkaA, double Dirr, bool* sourceCopy) {
    double d = RasstDirr(TochkaA, Tochka, true);
    double e = RasstDirr(TochkaA, Tochka, false);
    double L = std::fabs(std::cos(UgolRazn(e, Dirr) * DegToRadFactor) * d);
    double direction = Dirr;
    if (!IsSameSide(Dirr - 90, Dirr, e)) {
        direction = Dirr + 180;
        if (direction >= 360) direction -= 360;
    }
    markCopy(sourceCopy, L);
    return PolarTochka(TochkaA, direction, L);
}

XY Proekciya(const XY& Tochka, const XY& TochkaA, const XY& TochkaB, bool* sourceCopy) {
    return ProekciyaDirr(Tochka, TochkaA, RasstDirr(TochkaA, TochkaB, false), sourceCopy);
}

double RasstDoPryamoy(const XY& Tochka, const XY& TochkaA, const XY& TochkaB) {
    return RasstDirr(Tochka, Proekciya(Tochka, TochkaA, TochkaB), true);
}

bool IsTochkaNaOtrezke(const XY& Tochka, const XY& TochkaA, const XY& TochkaB, double MaxRasst, double Dopusk) {
    XY foot = Proekciya(Tochka, TochkaA, TochkaB);
    if (!(RasstDirr(Tochka, foot, true) < MaxRasst)) return false;
    double af = RasstDirr(TochkaA, foot, true);
    double fb = RasstDirr(foot, TochkaB, true);
    double ab = RasstDirr(TochkaA, TochkaB, true);
    return std::fabs(af + fb - ab) < Dopusk;
}

XY SeredinaOtrezka(const XY& TochkaA, const XY& TochkaB, bool* sourceCopy) {
    double direction = RasstDirr(TochkaA, TochkaB, false);
    double half = RasstDirr(TochkaA, TochkaB, true) / 2;
    markCopy(sourceCopy, half);
    return PolarTochka(TochkaA, direction, half);
}

std::optional<XY> PeresechenieDirr(const XY& Tochka1, const XY& Tochka2, double Dirr1, double& Dirr2,
                                   bool* sourceCopy) {
    double d1 = DegToRad(Dirr1);
    double d2 = DegToRad(Dirr2);
    double den = std::sin(d2) - std::tan(d1) * std::cos(d2);
    if (den == 0) return std::nullopt;
    double L = ((Tochka1.Y - Tochka2.Y) - (Tochka1.X - Tochka2.X) * std::tan(d1)) / den;
    // Lines that are parallel up to the last bits meet beyond any representable distance.
    if (!std::isfinite(L)) return std::nullopt;
    markCopy(sourceCopy, L);
    return PolarTochka(Tochka2, Dirr2, L);
}

namespace {

// True when the bounding boxes of the two segments are apart (touching boxes are not).
bool boxesApart(const XY& A1, const XY& A2, const XY& B1, const XY& B2) {
    return std::min(A1.X, A2.X) > std::max(B1.X, B2.X) || std::max(A1.X, A2.X) < std::min(B1.X, B2.X) ||
           std::min(A1.Y, A2.Y) > std::max(B1.Y, B2.Y) || std::max(A1.Y, A2.Y) < std::min(B1.Y, B2.Y);
}

// The crossing point lies inside the segment P1-P2 at least 0.0001 m from both ends.
bool insideSegment(const XY& P1, const XY& P2, const XY& point) {
    double len = RasstDirr(P1, P2, true);
    return RasstDirr(P1, point, true) - len <= -0.0001 && RasstDirr(P2, point, true) - len <= -0.0001;
}

}  // namespace

bool PeresechenieOtrezkov(const XY& A1, const XY& A2, const XY& B1, const XY& B2, std::optional<XY>& Tochka,
                          bool& blnSame, bool blnRasst, double& Rasst, int Digits) {
    blnSame = false;
    if (boxesApart(A1, A2, B1, B2)) return false;
    Tochka.reset();
    if ((A1 == B1 || A1 == B2) && (A2 == B1 || A2 == B2)) {
        blnSame = true;
        return false;
    }
    double dirB = RasstDirr(B1, B2, false);
    Tochka = PeresechenieDirr(A1, B1, RasstDirr(A1, A2, false), dirB);
    if (!Tochka) return false;
    const XY& p = *Tochka;
    if (!insideSegment(A1, A2, p) || !insideSegment(B1, B2, p)) return false;
    if (blnRasst) {
        const XY* ends[] = {&A1, &A2, &B1, &B2};
        int nearest = 0;
        double best = RasstDirr(A1, p, true);
        for (int i = 1; i < 4; ++i) {
            double d = RasstDirr(*ends[i], p, true);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        double r = nearest < 2 ? RasstDoPryamoy(*ends[nearest], B1, B2) : RasstDoPryamoy(*ends[nearest], A1, A2);
        Rasst = Servis::RoundBySetting(r, Digits);
    }
    return true;
}

bool PeresechenieOtrezkovT(const XY& A1, const XY& A2, const XY& B1, const XY& B2, std::optional<XY>& Tochka) {
    if (boxesApart(A1, A2, B1, B2)) return false;
    if (A1 == B1 || A1 == B2 || A2 == B1 || A2 == B2) return false;
    double den = (A2.X - A1.X) * (B2.Y - B1.Y) - (A2.Y - A1.Y) * (B2.X - B1.X);
    double t = 0, s = 0;
    if (den != 0) {
        t = ((B2.X - B1.X) * (A1.Y - B1.Y) - (B2.Y - B1.Y) * (A1.X - B1.X)) / den;
        s = ((A2.X - A1.X) * (A1.Y - B1.Y) - (A2.Y - A1.Y) * (A1.X - B1.X)) / den;
        if (!std::isfinite(t) || !std::isfinite(s)) t = s = 0;  // parallel up to the last bits
    }
    Tochka = XY{A1.X + t * (A2.X - A1.X), A1.Y + t * (A2.Y - A1.Y)};
    return t > 0 && t < 1 && s > 0 && s < 1;
}

bool PeresechenieXY(double XA1, double YA1, double XA2, double YA2, double XB1, double YB1, double XB2,
                    double YB2, double& X, double& Y) {
    double den = (XA2 - XA1) * (YB2 - YB1) - (YA2 - YA1) * (XB2 - XB1);
    if (den == 0) return false;
    double t = ((XB2 - XB1) * (YA1 - YB1) - (YB2 - YB1) * (XA1 - XB1)) / den;
    double s = ((XA2 - XA1) * (YA1 - YB1) - (YA2 - YA1) * (XA1 - XB1)) / den;
    double x = XA1 + (XA2 - XA1) * t, y = YA1 + (YA2 - YA1) * t;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(s)) return false;  // parallel up to the last bits
    X = x;
    Y = y;
    return t >= 0 && t <= 1 && s >= 0 && s <= 1;
}

}  // namespace Zadachi
