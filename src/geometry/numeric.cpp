#include "geometry/numeric.h"

#include <QRandomGenerator>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/checks.h"

namespace Zadachi {

using detail::Finite;

namespace {

double sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Half the program's pi, as the arccosine and the vector angle write it.
constexpr double HalfPi = 1.570796326794895;
constexpr double HalfPiShort = 1.5707963267949;

}  // namespace

double Sec(double X) { return Finite(1 / std::cos(Finite(X))); }

double ArcSin(double X) {
    double a = std::fabs(Finite(X));
    if (a > 1) Servis::Raise(Err::InvalidCall);
    if (a == 1) Servis::Raise(Err::DivisionByZero);
    return std::atan(X / std::sqrt(1 - X * X));
}

double ArcCos(double X) {
    if (Finite(X) == 1) return 0;
    if (X == -1) return Pi;
    if (std::fabs(X) > 1) Servis::Raise(Err::InvalidCall);
    return HalfPi - std::atan(X / std::sqrt(1 - X * X));
}

double Atan2(double Y, double X) {
    Finite(Y);
    if (Finite(X) > 0) return std::atan(Y / X);
    if (X < 0) return Y == 0 ? Pi : std::atan(Y / X) + sgn(Y) * Pi;
    return sgn(Y) * HalfPiShort;
}

double Sinh(double X) {
    double e = std::exp(Finite(X));
    if (e == 0) Servis::Raise(Err::Overflow);
    return Finite((e - 1 / e) / 2);
}

double LogN(double X, qint32 Base) {
    if (!(Finite(X) > 0) || Base <= 0) Servis::Raise(Err::InvalidCall);
    if (Base == 1) Servis::Raise(Err::DivisionByZero);
    return std::log(X) / std::log(static_cast<double>(Base));
}

qint32 RandomInt(qint32 N) {
    return static_cast<qint32>(std::floor(QRandomGenerator::global()->generateDouble() * N)) + 1;
}

QString FormatSigned(double Value) {
    if (Value == 0 && Servis::settings().intOffice > 0) return QStringLiteral(" 0 ");
    QString text = Servis::Format(Value, QStringLiteral("0.0"));
    return Value > 0 ? QStringLiteral("+") + text : text;
}

double MinDbl(double A, double B) { return A >= B ? B : A; }

XY ScreenToXY(double X, double Y, bool blnScreen) {
    if (blnScreen) return XY{Servis::ScreenWorldX(Y, true), Servis::ScreenWorldY(X, true)};
    return XY{X, Y};
}

}  // namespace Zadachi
