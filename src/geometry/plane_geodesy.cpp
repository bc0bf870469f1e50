#include "geometry/plane_geodesy.h"

#include <cmath>

#include "common/numbers.h"
#include "geometry/checks.h"

namespace Zadachi {

using detail::Finite;

double RasstXY(double X1, double Y1, double X2, double Y2) {
    double dx = X2 - X1, dy = Y2 - Y1;
    return Finite(std::sqrt(dx * dx + dy * dy));
}

double DirrXY(double X1, double Y1, double X2, double Y2) {
    double dx = Finite(X2 - X1), dy = Finite(Y2 - Y1);
    if (dx == 0) return dy >= 0 ? 90.0 : 270.0;
    double a = std::atan(dy / dx) * RadToDegFactor;
    if (dx < 0) return a + 180;
    return a < 0 ? a + 360 : a;
}

double RasstDirr(const XY& Tochka1, const XY& Tochka2, bool blnRasst) {
    return blnRasst ? RasstXY(Tochka1.X, Tochka1.Y, Tochka2.X, Tochka2.Y)
                    : DirrXY(Tochka1.X, Tochka1.Y, Tochka2.X, Tochka2.Y);
}

double RasstDirrRound(const XY& Tochka1Doc, const XY& Tochka2Doc, bool blnRasst, bool blnRound) {
    double v = RasstDirr(Tochka1Doc, Tochka2Doc, blnRasst);
    return blnRound ? Servis::RoundBySetting(v, 2) : v;
}

double PolarX(double X0, double Dirr, double Rasst) {
    return Finite(X0 + Servis::RoundBySetting(std::cos(Dirr * DegToRadFactor) * Rasst, 9));
}

double PolarY(double Y0, double Dirr, double Rasst) {
    return Finite(Y0 + Servis::RoundBySetting(std::sin(Dirr * DegToRadFactor) * Rasst, 9));
}

XY PolarTochka(const XY& Tochka, double& Dirr, double Rasst) {
    if (Rasst == 0) return Tochka;
    Dirr = Ugol360(Dirr);
    return XY{PolarX(Tochka.X, Dirr, Rasst), PolarY(Tochka.Y, Dirr, Rasst)};
}

namespace {

// Repeated steps of 360 until the angle fits; values that a step of 360 cannot change
// (or that would need many steps) are first reduced exactly.
double normalise(double angle, double reduceAbove) {
    Finite(angle);
    for (;;) {
        if (angle >= 0 && angle < 360) return angle == 0 ? 0.0 : angle;
        if (std::fabs(angle) > reduceAbove) angle = std::fmod(angle, 360.0);
        else if (angle >= 360) angle -= 360;
        else angle += 360;
    }
}

}  // namespace

double Ugol360(double Angle) { return normalise(Angle, 1e6); }

double Ugol360Full(double Angle) { return normalise(Angle, 500); }

double UgolRazn(double A, double B) { return Ugol360(A - B); }

QString UgolText(double XA, double YA, double XB, double YB, double XC, double YC) {
    double d1 = DirrXY(XB, YB, XC, YC);
    double d2 = DirrXY(XB, YB, XA, YA);
    return Servis::NumText(UgolRazn(d1, d2));
}

double UgolTochki(const XY& TochkaA, const XY& TochkaB, const XY& TochkaC) {
    // The number UgolText's text reads back as, without the text.
    return Servis::NumTextValue(
        UgolRazn(DirrXY(TochkaB.X, TochkaB.Y, TochkaC.X, TochkaC.Y), DirrXY(TochkaB.X, TochkaB.Y, TochkaA.X, TochkaA.Y)));
}

double DirrBissektrisa(double DirrPrev, double DirrNext, bool blnAcad) {
    double u = UgolRazn(DirrPrev, DirrNext);
    double d = (blnAcad && u > 200) ? DirrPrev - u / 2 : DirrPrev - u / 2 + 180;
    return Ugol360(d);
}

double DegToRad(double Degrees) { return Ugol360(Degrees) * DegToRadFactor; }

double RadToDeg(double Radians) { return Ugol360Full(Radians / DegToRadFactor); }

double MathToDirr(double Degrees) { return Ugol360(90 - Degrees); }

double DirrToMathRad(double Dirr) {
    double a = 360 - Finite(Dirr) + 90;
    if (a >= 360) a -= 360;
    return a * DegToRadFactor;
}

QString RumbText(const XY& Tochka1, const XY& Tochka2, bool blnFull) {
    double a = Ugol360(RasstDirr(Tochka1, Tochka2, false));
    const QString N = blnFull ? QStringLiteral("Север") : QStringLiteral("С");
    const QString NP = blnFull ? QStringLiteral("Северо") : QStringLiteral("С");
    const QString E = blnFull ? QStringLiteral("Восток") : QStringLiteral("В");
    const QString S = blnFull ? QStringLiteral("Юг") : QStringLiteral("Ю");
    const QString SP = blnFull ? QStringLiteral("Юго") : QStringLiteral("Ю");
    const QString W = blnFull ? QStringLiteral("Запад") : QStringLiteral("З");
    const QChar d = u'-';
    if (a < 5) return N;
    if (a < 15) return NP + d + NP + d + E;
    if (a < 85) return NP + d + E;
    if (a < 95) return E;
    if (a < 165) return SP + d + E;
    if (a < 175) return SP + d + SP + d + E;
    if (a < 185) return S;
    if (a < 195) return SP + d + SP + d + W;
    if (a < 265) return SP + d + W;
    if (a < 275) return W;
    if (a < 345) return NP + d + W;
    if (a < 355) return NP + d + NP + d + W;
    return N;
}

bool IsSameSide(double Dirr, double Dirr1, double Dirr2) {
    double a = Dirr;
    if (a >= 360) a -= 360;
    if (a < 0) a += 360;
    if (a >= 180) a -= 180;
    int inside = 0;
    for (double d : {Dirr1, Dirr2})
        if (a < d && d < a + 180) ++inside;
    return inside != 1;
}

bool IsDirrNW(double Dirr, bool blnNarrow) {
    if (blnNarrow) return Dirr > 270 && Dirr < 359.9999;
    return Dirr <= 45 || Dirr >= 225;
}

bool IsUgolMezhdu(double Dirr1, double Dirr2, double Dirr, bool& blnEqual, bool ValueIfEqual) {
    if (Dirr == Dirr1 || Dirr == Dirr2) {
        blnEqual = true;
        return ValueIfEqual;
    }
    double r1 = Servis::RoundBySetting(Ugol360(Dirr - Dirr1), 4);
    double r2 = Servis::RoundBySetting(Ugol360(Dirr2 - Dirr1), 4);
    return r1 <= r2;
}

bool IsParallelDirr(double Dirr1, double Dirr2, double Rasst, double Dopusk, bool blnOpposite) {
    if (Rasst == 0) Servis::Raise(Err::DivisionByZero);
    double e = RadToDeg(std::atan(Finite(Dopusk / Rasst)));
    double d1 = Ugol360(Dirr1), d2 = Ugol360(Dirr2);
    double f = std::fabs(d2 - d1);
    if (f > 180) f = Ugol360(360 - f);
    if (f < e) return true;
    if (blnOpposite) return IsParallelDirr(d1, Ugol360(d2 + 180), Rasst, Dopusk, false);
    return false;
}

}  // namespace Zadachi
