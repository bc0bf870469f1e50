#pragma once
// The project's coordinate-system texts and the two remembered WGS-84 transformations (the
// memory slots of section Global): slot 0 serves the public map and the web basemaps, slot 1 the
// coordinate exchange. A slot is a type (0 the project's system and zone, 1 the system and zone
// named in the slot), a system text and a zone number. Also the one-time move of the
// transformation variants of earlier versions (section TransKoor) into the user's systems.

#include <QString>
#include <QtGlobal>
#include <memory>

class tavWGSconvert;

namespace Servis {

// The project's system text by project type and land category: the project's own in technical
// plans and map-plans, else the land category's system of the settings' table (empty when the
// table has no such row).
QString CoordSystemByCategory();
// The name of the project's system object when it has one, else the project's system text.
QString CoordSystemName();
// The project's zone number as text; empty for zone 0.
QString ZoneNumberText();

// The transformation the type, system text and zone name: the zone's own object (not a copy),
// its region, zone and (when it has none) name filled in ("МСК-50 зона 2"); null when there is
// no such system, zone or transformation, or the type is neither 0 nor 1. A system region that
// is not a number from 0 to 255 raises; an empty one counts as 0.
std::shared_ptr<tavWGSconvert> GetWGSConvert(quint8 type, const QString& system, quint8 zone);
// Makes the slot's transformation (an empty one when it names none, or one without both
// ellipsoids) the converter's active one.
// With ask, unusable parameters offer to choose the map's system once and the slot is loaded
// again silently. True when the converter then holds usable parameters.
bool LoadWGSConvert(quint8 slot, bool ask);

// Moves the old transformation variants of section TransKoor (those with a projection) into the
// user's systems, one system of one zone each, and points the slots that named them at the new
// systems; then marks the section "fromOld" so that it never runs again.
void ImportOldTransKoor();

}  // namespace Servis
