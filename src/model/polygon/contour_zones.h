#pragma once
// The two steps of tavPolygon::TochkiToZone, for a command over several contours that converts
// them all before it writes any.

#include <QList>
#include <utility>

class tavCoordZone;
class tavPolygon;

namespace Servis {

// The contour's points in the zone, converted from the project zone as TochkiToZone does; raises
// 91 without usable parameters and 6 naming the first point whose result the project file could
// not hold (tavTochka::CheckedCoordinate). Nothing is written.
QList<std::pair<double, double>> TochkiInZone(const tavPolygon& contour, const tavCoordZone& objCoordZone);
// Writes those values as the points' coordinates in zone bytZone.
void SetTochkiZone(tavPolygon& contour, quint8 bytZone, const QList<std::pair<double, double>>& values);

}  // namespace Servis
