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

// Operation codes of the overlay.
inline constexpr std::uint8_t OpIntersection = 0;
inline constexpr std::uint8_t OpUnion = 1;
// The pieces of A outside B, followed by the pieces of B outside A.
inline constexpr std::uint8_t OpDifference = 2;

// Twice the signed area of a ring: positive when the ring runs clockwise on the map
// (X to the north, Y to the east), so that its area lies to the right of every side.
double SignedArea2(const Ring& ring);

}  // namespace Weiler
