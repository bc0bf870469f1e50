#pragma once
// Small helpers of the geometry tests.

#include <cmath>
#include <functional>

#include "common/error.h"
#include "support/errors.h"
#include "geometry/plane_geodesy.h"

namespace geometry_test {

using testing_support::ErrorOf;

// Two neighbouring points seen from the origin across the directional angle a: the last whose
// direction (as DirrXY computes it) is below a and the first at or past it. The easting is
// stepped ulp by ulp from the analytic value; the northing is +1 or -1.
struct Across {
    Zadachi::XY before, atOrPast;
};
inline Across PointsAcross(double a) {
    double r = a * Zadachi::DegToRadFactor;
    double x = std::cos(r) >= 0 ? 1.0 : -1.0;
    double y = std::tan(r) * x;
    // Moving y this way turns the direction clockwise.
    const double up = x > 0 ? INFINITY : -INFINITY, down = -up;
    while (Zadachi::DirrXY(0, 0, x, y) >= a) y = std::nextafter(y, down);
    while (Zadachi::DirrXY(0, 0, x, std::nextafter(y, up)) < a) y = std::nextafter(y, up);
    return {{x, y}, {x, std::nextafter(y, up)}};
}

}  // namespace geometry_test
