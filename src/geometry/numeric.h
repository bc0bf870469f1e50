#pragma once
// Numeric routines the geometry needs beyond the standard ones, with the program's pi, and a few
// small helpers. Arguments without a value raise an AppError instead of answering NaN or infinity.

#include <QString>
#include <QtGlobal>

#include "geometry/xy.h"

namespace Zadachi {

// 1 / cos X (X in radians).
double Sec(double X);
// Arcsine in radians by atn(X / sqrt(1 - X^2)): X of +-1 raises 11, |X| > 1 raises 5.
double ArcSin(double X);
// Arccosine in radians: 0 for 1, pi for -1, |X| > 1 raises 5.
double ArcCos(double X);
// Angle of the vector (X, Y) in radians, in (-pi, pi].
double Atan2(double Y, double X);
// Hyperbolic sine; a result beyond the double range raises 6.
double Sinh(double X);
// Logarithm of X to the base Base: X <= 0 or Base <= 0 raise 5, Base 1 raises 11.
double LogN(double X, qint32 Base);
// A random whole number from 1 to N.
qint32 RandomInt(qint32 N);
// "+1,5", "-2,0", "0,0"; a zero is " 0 " when an office suite other than the first is chosen.
QString FormatSigned(double Value);
double MinDbl(double A, double B);
// A point from picture-box coordinates of the map (blnScreen: X horizontal, Y vertical) or
// from project coordinates as they are.
XY ScreenToXY(double X, double Y, bool blnScreen);

}  // namespace Zadachi
