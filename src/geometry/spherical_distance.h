#pragma once
// Great-circle distance between two WGS-84 positions on the sphere of radius 6378.137 km.

namespace Zadachi {

// Latitudes and longitudes in degrees; the result in metres (haversine formula).
double RasstWGS(double Lat1, double Lon1, double Lat2, double Lon2);

}  // namespace Zadachi
