#pragma once
// Routines that build or test whole contours: the buffer zone round a contour, the arc of a
// rounded join, the grid of rectangular plots along a base line and the overlap test of two
// contours. The results are new contours owned by the caller; none is added to the project.

#include <memory>

#include "model/polygon/polygon.h"

namespace Zadachi {

// The zone boundary at distance Width: a circle for a one-point contour, the walked outline
// of a line with blnLine (rounded joins with blnRound), the contour offset outwards otherwise.
std::shared_ptr<tavPolygon> BufferZone(const tavPolygon& Polygon, double Width, bool blnLine, bool blnRound,
                                       bool blnDeleteCrossItself);
// Appends the points of a join arc of radius ArcRadius round Vertex, clockwise from the normal
// on the left of DirrFrom to the normal on the left of DirrTo, its step that of a circle of
// radius Width.
void AddArcPoints(tavPolygon& Contour, const tavTochka& Vertex, double DirrFrom, double DirrTo, double ArcRadius,
                  double Width);
// CountAlong rows of CountAcross plots of kind 5 from A along the direction A-B, outwards to
// the right; corners named "1".."4".
PolygonList SetkaUchastkov(const tavTochka& TochkaA, const tavTochka& TochkaB, double Width, double Length,
                           qint32 CountAcross, qint32 CountAlong);
// Whether the contours overlap: crossing sides, or a point just inside one lying in the other.
// Both contours' caches must be current.
bool IsPolygonOverlap(const tavPolygon& Polygon, const tavPolygon& PolygonZone);

}  // namespace Zadachi
