#pragma once
// Elementary plane geodesy: distances and directional angles between points, polar points,
// angle normalisation and differences, the angle at a vertex, degree/radian conversions,
// rhumb texts and the direction tests of the contour checks.
//
// A directional angle is in degrees from north (+X) clockwise, kept in [0, 360).
// A mathematical angle is from east (+Y) counter-clockwise. Non-finite angles are refused
// with an AppError (6, "Переполнение") instead of looping or producing NaN.

#include <QString>

#include "geometry/xy.h"

namespace Zadachi {

double RasstXY(double X1, double Y1, double X2, double Y2);
// Directional angle of the vector from point 1 to point 2; two equal points give 90.
double DirrXY(double X1, double Y1, double X2, double Y2);
// Distance (blnRasst) or directional angle from Tochka1 to Tochka2.
double RasstDirr(const XY& Tochka1, const XY& Tochka2, bool blnRasst);
// The same over document coordinates (the points' coordinates rounded by the rounding setting,
// which the caller passes); blnRound rounds the result to 2 decimals by the setting.
double RasstDirrRound(const XY& Tochka1Doc, const XY& Tochka2Doc, bool blnRasst, bool blnRound);

// X0 (Y0) plus the increment of a step Rasst in direction Dirr, the increment rounded to
// 9 decimals by the rounding setting.
double PolarX(double X0, double Dirr, double Rasst);
double PolarY(double Y0, double Dirr, double Rasst);
// The point at Rasst in direction Dirr from Tochka. Rasst 0 gives Tochka itself and leaves Dirr;
// otherwise Dirr comes back normalised into [0, 360).
XY PolarTochka(const XY& Tochka, double& Dirr, double Rasst);

// Angle brought into [0, 360).
double Ugol360(double Angle);
// The same, reducing large values in few steps.
double Ugol360Full(double Angle);
// The clockwise turn from direction B to direction A.
double UgolRazn(double A, double B);
// The angle at vertex B measured clockwise from B->A to B->C, as the program's number text.
QString UgolText(double XA, double YA, double XB, double YB, double XC, double YC);
// The same angle as a number (at most fifteen significant digits).
double UgolTochki(const XY& TochkaA, const XY& TochkaB, const XY& TochkaC);
// Direction of a callout at a vertex between the incoming and outgoing directions.
double DirrBissektrisa(double DirrPrev, double DirrNext, bool blnAcad);

double DegToRad(double Degrees);
double RadToDeg(double Radians);
// Mathematical angle (degrees) to directional, and the same formula back.
double MathToDirr(double Degrees);
// Directional angle to a mathematical angle in radians, in [0, 2 pi).
double DirrToMathRad(double Dirr);

// Compass direction of the line Tochka1->Tochka2: "С-С-В" or, with blnFull, "Северо-Северо-Восток".
QString RumbText(const XY& Tochka1, const XY& Tochka2, bool blnFull);

// Whether the directions Dirr1 and Dirr2 lie on the same side of a line of direction Dirr.
bool IsSameSide(double Dirr, double Dirr1, double Dirr2);
// blnNarrow: 270 < Dirr < 359.9999; otherwise Dirr <= 45 or Dirr >= 225.
bool IsDirrNW(double Dirr, bool blnNarrow);
// Whether Dirr lies clockwise between Dirr1 and Dirr2. When Dirr equals either exactly,
// blnEqual is set and the result is ValueIfEqual; otherwise blnEqual is not touched.
bool IsUgolMezhdu(double Dirr1, double Dirr2, double Dirr, bool& blnEqual, bool ValueIfEqual);
// Whether two directions agree within the angle under which Dopusk is seen at the distance Rasst;
// blnOpposite also accepts opposite directions. Rasst 0 raises 11 (division by zero).
bool IsParallelDirr(double Dirr1, double Dirr2, double Rasst, double Dopusk, bool blnOpposite);

}  // namespace Zadachi
