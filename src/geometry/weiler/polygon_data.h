#pragma once
// Plain contours of the overlay: an outer ring with inner rings (holes), in plane coordinates.

#include <cstdint>
#include <vector>

#include "geometry/xy.h"

namespace Weiler {

// A closed ring of points; the last point is joined to the first and is not repeated.
using Ring = std::vector<Zadachi::XY>;

struct Polygon {
    Ring outer;
    std::vector<Ring> inners;
};

// Where a result point comes from: a point of an operand (operand 0 for A, 1 for B; ring 0 its
// outer ring, then its holes in their order; index: the point's place in that ring as given), or a
// crossing of the two boundaries (operand -1). Within one overlay equal node numbers are one point.
struct VertexSource {
    int operand = -1;
    int ring = 0;
    int index = 0;
    int node = 0;
};

// The sources of one result polygon's points: the outer ring first, then the holes.
struct PolygonSources {
    std::vector<std::vector<VertexSource>> rings;
};

// Operation codes of the overlay.
inline constexpr std::uint8_t OpIntersection = 0;
inline constexpr std::uint8_t OpUnion = 1;
// The pieces of A outside B, followed by the pieces of B outside A.
inline constexpr std::uint8_t OpDifference = 2;
// Either side of the difference alone: the pieces of A outside B, the pieces of B outside A. The
// two together are exactly the difference's pieces, in its order.
inline constexpr std::uint8_t OpAOutsideB = 3;
inline constexpr std::uint8_t OpBOutsideA = 4;

// Twice the signed area of a ring: positive when the ring runs clockwise on the map
// (X to the north, Y to the east), so that its area lies to the right of every side.
double SignedArea2(const Ring& ring);

}  // namespace Weiler
