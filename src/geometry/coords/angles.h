#pragma once
// Angle conversions of the coordinate engine. Degrees and radians use the program's value of
// pi (3.14159265358979). Geodetic latitudes and longitudes keep their sign: longitudes are
// brought into (-180, 180], latitudes are never folded.

namespace coords {

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kDegToRad = kPi / 180.0;

// The angle brought into [0, 360) by whole turns, then in radians (directional angles, the
// origin of a parameter set).
double DegToRadTurn(double degrees);
// A longitude difference or a longitude brought into (-180, 180].
double NormalizeLon(double degrees);

}  // namespace coords
