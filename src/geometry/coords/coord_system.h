#pragma once
// The user's local coordinate systems and their zones. A system is found by its list text or
// its bare name, a zone by its number; each zone owns the transformation parameters that tie
// its plane coordinates to WGS-84. Stored as elements of the section CoordSystems of Setting.xml:
//   CoordSystem(Name, Region, AdditionalInfo) / Zones / Zone(Number, ID) / WGSconvert(...)

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "geometry/coords/coords_xml.h"
#include "geometry/coords/wgs_convert.h"

class tavCoordZone {
public:
    quint8 Number = 1;  // 0: the system is used without zones
    QString ID = QStringLiteral("ID0");
    std::shared_ptr<tavWGSconvert> objWGSconvert;

    // Reads a Zone element; a Number that is not a byte raises 13 or 6, a parameter that is not a
    // number raises 13.
    void Import(const coordsxml::Element& element);
    // A new Zone element; ID is cleaned (and stored back) before it is written.
    coordsxml::Element Save();
    // The zone has parameters with a projection.
    bool IsWGS() const;
    QString StringToList() const;
    // One entry line of MapInfo's projection list, without a line end. Raises 91 when the zone
    // has no parameters and 5 when their ellipsoid has no MapInfo code.
    QString ExportZoneMapInfo(const QString& systemName) const;
};

class tavCoordSystem {
public:
    QString Name = QStringLiteral("МСК-");
    QString Region;
    QString AdditionalInfo;
    OrderedCollection<std::shared_ptr<tavCoordZone>> collZones;

    // Reads a CoordSystem element into a new system; a failing zone raises with the zones
    // before it kept.
    void Import(const coordsxml::Element& element);
    coordsxml::Element Save();
    bool IsName() const;
    QString NameToList() const;
    std::shared_ptr<tavCoordZone> GetZoneObj(quint8 zone) const;
    QString SetRegionDefault() const;
    // The region of a system none is stored for: SetRegionDefault when it is a number, else "50".
    QString StoredRegionDefault() const;
    // The category line and one line per zone, each ended by CR LF.
    QString ExportSystemMapInfo() const;

    // The first system whose list text, else whose name, equals the trimmed text; nullptr.
    static std::shared_ptr<tavCoordSystem> Find(const OrderedCollection<std::shared_ptr<tavCoordSystem>>& systems,
                                                const QString& text);
};

using CoordSystemList = OrderedCollection<std::shared_ptr<tavCoordSystem>>;

// Reads the systems of a CoordSystems element in order. A system that cannot be read is left
// out whole, the others are kept; each such failure adds one message line to errors
// ("Система координат "name": Ошибка: description(number)").
CoordSystemList ImportCoordSystems(const coordsxml::Element& section, QStringList* errors = nullptr);
// A new CoordSystems element with the systems in order.
coordsxml::Element SaveCoordSystemsElement(const CoordSystemList& systems);

namespace Servis {
// The user's coordinate systems (the section CoordSystems of the settings), program-wide: the
// one list the settings loader and the saving of that section put in place and FindCoordSystem
// searches. Never null.
std::shared_ptr<CoordSystemList>& collCoordSystems();
// The system of the user's list with that list text or name; with create a new empty system
// (not added to the list) when there is none, else null.
std::shared_ptr<tavCoordSystem> FindCoordSystem(const QString& text, bool create);
// The registry's coordinate-system code: the region in two digits, "." and the zone ("50.2",
// "05.2"). A region that is not one or two digits is given as it is.
QString RegistryCsCode(const QString& region, quint8 zone);
}  // namespace Servis
