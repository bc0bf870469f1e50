#include "geometry/coords/angles.h"

#include <cmath>

namespace coords {

double DegToRadTurn(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d -= 360.0;
    return d * kDegToRad;
}

double NormalizeLon(double degrees) {
    if (degrees > -180.0 && degrees <= 180.0) return degrees;
    double d = std::fmod(degrees, 360.0);
    if (d <= -180.0) d += 360.0;
    else if (d > 180.0) d -= 360.0;
    return d;
}

}  // namespace coords
