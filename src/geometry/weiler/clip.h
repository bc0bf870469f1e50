#pragma once
// Boolean overlay of two contours with holes under a distance tolerance.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/weiler/polygon_data.h"

namespace Weiler {

// Appends to Result the intersection (0), the union (1) or the difference (2: the pieces of A
// outside B, then the pieces of B outside A; 3 the former alone, 4 the latter) of PolygonA and
// PolygonB. Points closer than Dopusk metres count as one point, a point closer than Dopusk to a
// side lies on it.
// Every result polygon has its outer ring clockwise and its holes anticlockwise; polygons of one
// operation come largest first. Operands may be given in either direction; they are not changed.
// A failure (an operand with fewer than 3 distinct points, no area, a crossing of its own sides,
// a coordinate that is not a number, or an inconsistency found while tracing) adds one to
// ErrorCount and leaves Result as it was. An unknown operation code gives no result.
// With Sources, the origin of every result point is appended there, one entry per result polygon.
// With Failure, a failure's reason goes there when it is empty (so a run of calls keeps the
// first); a fault of an operand names it and its ring: "B, hole 2: contour crosses itself".
void ClipPolygons(std::uint8_t Operation, const Polygon& PolygonA, const Polygon& PolygonB,
                  std::vector<Polygon>& Result, std::int32_t& ErrorCount, double Dopusk,
                  std::vector<PolygonSources>* Sources = nullptr, std::string* Failure = nullptr);

}  // namespace Weiler
