// Zones of one system for the zone tests: 3° apart on the Krassovsky ellipsoid, as the regional
// systems are (zone 1: 36°, zone 2: 39°, zone 3: 42°), and the PROJ definition of each.

#pragma once

#include <memory>
#include <string>

#include "geometry/coords/coord_system.h"

namespace model_test {

// With params false the zone has no transformation parameters.
inline std::shared_ptr<tavCoordZone> Zone(quint8 number, bool params = true) {
    auto z = std::make_shared<tavCoordZone>();
    z->Number = number;
    if (!params) return z;
    z->objWGSconvert = std::make_shared<tavWGSconvert>();
    z->objWGSconvert->lon0 = 33 + 3 * number;
    z->objWGSconvert->Ko = 1;
    z->objWGSconvert->FE = number * 1000000 + 250000;
    z->objWGSconvert->FN = -5000000;
    return z;
}

inline std::string TmercOf(quint8 number) {
    return "+proj=tmerc +lat_0=0 +lon_0=" + std::to_string(33 + 3 * number) + " +k=1 +x_0=" +
           std::to_string(number * 1000000 + 250000) + " +y_0=-5000000 +ellps=krass";
}

}  // namespace model_test
