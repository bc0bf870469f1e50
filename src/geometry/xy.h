#pragma once
// Plane coordinates and the angle constants every routine of Zadachi shares.
// X is the northing (grows to the north), Y the easting (grows to the east), both in metres.

namespace Zadachi {

struct XY {
    double X = 0;
    double Y = 0;
};

inline bool operator==(const XY& a, const XY& b) { return a.X == b.X && a.Y == b.Y; }

// The program's pi: the fifteen-digit decimal value, used by every degree/radian conversion.
inline constexpr double Pi = 3.14159265358979;
inline constexpr double DegToRadFactor = Pi / 180.0;
inline constexpr double RadToDegFactor = 180.0 / Pi;

}  // namespace Zadachi
