#pragma once
// What lies under the pointer on the map: the nearest point of the shown contours or of the
// active contour, the nearest point of the active contour, and the side of a contour. Distances
// are screen millimetres (ground distance over the view's scale); a hit needs a distance
// strictly below the pick tolerance Servis::view().dblPickTolerance (and below 100 mm).
//
// Ties: contours in list order, points in their order, the first of equals kept; the active
// contour is searched last and wins only when strictly nearer. Sides: the active contour's
// first, then the shown contours in drawing order (largest area first), so a parcel's side is
// found before the side a building inside it shares. With showAll false only the active
// contour is searched. With no view yet (scale 0) nothing is found.

#include <QtGlobal>
#include <memory>

class tavTochka;

namespace MapView {

// The pick tolerance of a surface of the given pixels per inch across and down, in screen
// millimetres: thirteen pixels and the 0.4 mm of a contour line.
double PickTolerance(double dpiX, double dpiY);

// The point nearest to the screen position (x, y). lngPol and lngTochka are written only on a
// hit: the contour's position in the project's collection and the point's position in it, both
// 0 for a point of the active contour. Contours are measured on their cached coordinates.
std::shared_ptr<tavTochka> FindTochkaNear(double x, double y, bool showAll, qint32& lngPol, qint32& lngTochka);
// The position (from 1) of the active contour's point nearest to (x, y), measured on the
// points' own coordinates; 0 when none.
qint32 FindTochkaNearAc(double x, double y);
// The side under the ground point (X, Y): its first point and its directional angle in degrees.
// False when no side is hit: dblDirr is 0 and Tochka is left as it was.
bool FindLineNear(double X, double Y, bool showAll, std::shared_ptr<tavTochka>& Tochka, double& dblDirr);

}  // namespace MapView
