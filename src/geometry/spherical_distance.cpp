#include "geometry/spherical_distance.h"

#include <algorithm>
#include <cmath>

#include "geometry/numeric.h"
#include "geometry/plane_geodesy.h"

namespace Zadachi {

double RasstWGS(double Lat1, double Lon1, double Lat2, double Lon2) {
    if (Lat1 == Lat2 && Lon1 == Lon2) return 0;
    double sLat = std::sin(DegToRad(Lat2 - Lat1) / 2);
    double sLon = std::sin(DegToRad(Lon2 - Lon1) / 2);
    double h = sLat * sLat + std::cos(DegToRad(Lat1)) * std::cos(DegToRad(Lat2)) * sLon * sLon;
    // Rounding can carry h a hair past 1 for nearly opposite positions.
    h = std::clamp(h, 0.0, 1.0);
    double c = 2 * Atan2(std::sqrt(h), std::sqrt(1 - h));
    return c * 6378.137 * 1000;
}

}  // namespace Zadachi
