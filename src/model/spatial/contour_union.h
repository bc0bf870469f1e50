#pragma once
// The union of adjacent contours: starting from the first contour of a set, every contour that
// shares a side with the result so far is absorbed by the polygon overlay (Weiler::Clip).

#include <memory>

#include "model/polygon/polygon.h"

namespace Servis {

// Unites the contours of the collection that are linked by shared sides, starting from the first.
// The first contour and every absorbed one leave the collection; what stays are the contours not
// absorbed. The result is a new contour (the clone of the first, sharing its points, when nothing
// was absorbed), or null for an empty collection; united tells whether anything was absorbed.
// Each round takes the first remaining contour that shares a side with the result; a contour whose
// overlay yields nothing stays in the collection and is not offered again. The result keeps the
// first contour's inner contours and gains those of every absorbed contour; land that the united
// outline encloses but no contour covers (parcels around a gap) is appended as new inner contours
// of kind 30 without names. Overlay failures are counted in ErrorCount. With blnProgress the main window's bar shows the share taken so far.
std::shared_ptr<tavPolygon> UnionPolygons(PolygonList& polygons, qint32& ErrorCount, bool blnProgress, bool& united);
// Takes out of the collection the first contour that shares a side with the given one
// (IsSmegnPolygonByLine) and puts it in found; false when there is none.
bool TakeAdjacentPolygon(PolygonList& polygons, const tavPolygon& polygon, std::shared_ptr<tavPolygon>& found);

}  // namespace Servis
