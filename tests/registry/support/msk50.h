#pragma once
// The user's coordinate-system list of the registry tests: "МСК-50" of region 50 whose zone 2
// has the identifier ID7.

#include <memory>

#include "geometry/coords/coord_system.h"

namespace registry_testing {

inline void ListMsk50() {
    auto system = std::make_shared<tavCoordSystem>();
    system->Name = QStringLiteral("МСК-50");
    system->Region = QStringLiteral("50");
    auto zone = std::make_shared<tavCoordZone>();
    zone->Number = 2;
    zone->ID = QStringLiteral("ID7");
    system->collZones.Add(zone);
    Servis::collCoordSystems()->Clear();
    Servis::collCoordSystems()->Add(system);
}

}  // namespace registry_testing
