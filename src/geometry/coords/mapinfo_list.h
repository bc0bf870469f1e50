#pragma once
// The list of ready parameter sets of the regions' local coordinate systems, kept in the line
// format of MapInfo's projection list ("Settings\add2mapinfow.txt" in the program folder,
// Windows-1251), and the registry that finds a set by region and zone.

#include <QString>
#include <memory>
#include <optional>

#include "common/collection.h"
#include "common/tav_collection.h"
#include "geometry/coords/wgs_convert.h"
#include "platform/chosen_file.h"

namespace tavCoordinatesConvert {

using MapInfoGroup = tavCollection<tavWGSconvert>;
using MapInfoGroups = OrderedCollection<std::shared_ptr<MapInfoGroup>>;

// Reads the list into its groups, in file order, and registers the sets of the registering
// groups under "region_zone" (the first set of a key stays). An empty path means the default
// file and the variable receives its path. The text is read as Windows-1251 unless it is UTF-8
// (with or without a byte-order mark) or UTF-16 with a mark. A missing or empty file gives
// nothing and keeps the registry; a line that cannot be read shows its message and gives nothing.
// The file is read through platform::ReadChosenFile: only a regular file of at most
// kMapInfoListMost bytes; anything else gives nothing, with why set when the caller asks.
std::optional<MapInfoGroups> LoadMapInfoList(QString& path, platform::ChosenFileRefusal* why = nullptr);
// MapInfo's own full projection list is about 1 MB, twice that in UTF-16; the regions' local
// systems are a fraction of it. Sixteen times that leaves room for any list a user keeps.
inline constexpr qint64 kMapInfoListMost = qint64(16) << 20;
// The registered set of a region and zone, or nullptr.
std::shared_ptr<tavWGSconvert> GetMapInfoConvert(quint8 bytRegion, quint8 bytZone);

// MapInfo's code of the set's local ellipsoid: 3 Krassovsky, 10 Bessel 1841, 52 PZ-90,
// 28 WGS-84, 0 GRS-80; -1 when the ellipsoid is none of these.
int MapInfoEllipsoidCode(const tavWGSconvert& set);
// Sets the local ellipsoid of a MapInfo code; any code not listed above means Krassovsky.
void SetMapInfoEllipsoid(tavWGSconvert& set, int code);

}  // namespace tavCoordinatesConvert
