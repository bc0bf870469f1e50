#pragma once
// The plane-geodesy routines of Zadachi over point and contour objects: thin forms of the
// coordinate routines (geometry/plane_geodesy.h, intersections.h, affine_fit.h, numeric.h) that
// read a point's current X and Y and hand back new point objects.

#include <functional>
#include <QString>
#include <memory>

#include "geometry/xy.h"

class tavTochka;
class tavPolygon;
class tavWGSconvert;

namespace Zadachi {

// The current coordinates of a point.
XY ToXY(const tavTochka& Tochka);

double RasstDirr(const tavTochka& Tochka1, const tavTochka& Tochka2, bool blnRasst);
// The same over the document coordinates X2, Y2 (zone 0); blnRound rounds the result to 2 decimals.
double RasstDirrRound(const tavTochka& Tochka1, const tavTochka& Tochka2, bool blnRasst, bool blnRound);
double UgolTochki(const tavTochka& TochkaA, const tavTochka& TochkaB, const tavTochka& TochkaC);
QString RumbText(const tavTochka& Tochka1, const tavTochka& Tochka2, bool blnFull);

// A new point at Rasst in direction Dirr from Tochka (Dirr comes back normalised); Rasst 0 gives
// a full copy of Tochka and leaves Dirr alone.
std::shared_ptr<tavTochka> PolarTochka(const tavTochka& Tochka, double& Dirr, double Rasst);

// Feet of perpendiculars and midpoints as new points (a copy of the source point where the
// result is that point itself).
std::shared_ptr<tavTochka> Proekciya(const tavTochka& Tochka, const tavTochka& TochkaA, const tavTochka& TochkaB);
std::shared_ptr<tavTochka> ProekciyaDirr(const tavTochka& Tochka, const tavTochka& TochkaA, double Dirr);
double RasstDoPryamoy(const tavTochka& Tochka, const tavTochka& TochkaA, const tavTochka& TochkaB);
bool IsTochkaNaOtrezke(const tavTochka& Tochka, const tavTochka& TochkaA, const tavTochka& TochkaB, double MaxRasst,
                       double Dopusk);
std::shared_ptr<tavTochka> SeredinaOtrezka(const tavTochka& TochkaA, const tavTochka& TochkaB);

// Crossing of two lines given by a point and a direction each; null for parallel lines.
std::shared_ptr<tavTochka> PeresechenieDirr(const tavTochka& Tochka1, const tavTochka& Tochka2, double Dirr1,
                                            double& Dirr2);

// Crossing of segments A1-A2 and B1-B2 inside both (see the coordinate form). Tochka receives a
// new point for the crossing of the two lines, or null. When the crossing is not inside A and the
// segments are sides of two parcels Polygon1 and Polygon2 meeting at a shared corner, with A not a
// side of Polygon2 and A's midpoint inside Polygon2, Rasst receives the distance from the shared
// corner to the line A1-A2 rounded to Digits; A crosses when that exceeds 0.0001 m.
bool PeresechenieOtrezkov(const tavTochka& A1, const tavTochka& A2, const tavTochka& B1, const tavTochka& B2,
                          std::shared_ptr<tavTochka>& Tochka, bool& blnSame, bool blnRasst, double& Rasst,
                          const tavPolygon* Polygon1, const tavPolygon* Polygon2, int Digits);

// Parametric crossing strictly inside both segments. Once the boxes overlap and no end is shared,
// Tochka (created when null, otherwise the caller's point) receives A1 + t (A2 - A1).
bool PeresechenieOtrezkovT(const tavTochka& A1, const tavTochka& A2, const tavTochka& B1, const tavTochka& B2,
                           std::shared_ptr<tavTochka>& Tochka);

// Least-squares affine fit of the contour's points from their old coordinates to their current
// ones, written into a0..b2 of WGSconvert (nothing else of it changes); mp as in the coordinate
// form. A set of points that cannot carry a fit raises and leaves WGSconvert and mp unchanged.
void CalcAffinByOldNew(const tavPolygon& Polygon, double& mp, int Digits, tavWGSconvert& WGSconvert);
// The same into the given record, or into a new one when none is given; the record is returned.
std::shared_ptr<tavWGSconvert> CalcAffinByOldNew(const tavPolygon& Polygon, double& mp, int Digits,
                                                 std::shared_ptr<tavWGSconvert> WGSconvert);

// Every contour of the project that takes it (ToTochkiNE) is numbered from the north-west and
// ordered clockwise; progress (0 to 100) goes to the callback when given; the project is marked
// modified.
void TochkiToN_E_All(const std::function<void(double percent)>& progress = nullptr);

// A new point from picture-box coordinates of the map (blnScreen) or from project coordinates.
std::shared_ptr<tavTochka> ScreenToTochka(double X, double Y, bool blnScreen);

}  // namespace Zadachi
