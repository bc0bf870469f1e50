#pragma once
// The list sections of Setting.xml: the user's coordinate systems (CoordSystems), the basemap
// sources (WMSsettings) and the two registration-tracking lists (FindUchetAll and
// ArchiveProjects). The settings loader reads them into the program-wide lists below; each
// record reads and writes its own element, a list is written back as one whole section.

#include <QString>
#include <memory>

#include "common/collection.h"
#include "geometry/coords/coord_system.h"
#include "settings/global/wms_setting.h"
#include "platform/xml.h"
#include "settings/global/find_uchet.h"

namespace tavXML {

using WMSsettingList = OrderedCollection<std::shared_ptr<tavWMSsetting>>;
// Keyed by the record's ProjectFile.
using FindUchetList = OrderedCollection<std::shared_ptr<tavFindUchet>>;

struct SettingsLists {
    // The program's one list of coordinate systems (Servis::collCoordSystems), not a copy.
    std::shared_ptr<CoordSystemList>& collCoordSystems = Servis::collCoordSystems();
    WMSsettingList collWMSsettings;
    FindUchetList collFindUchetAll;
    FindUchetList collArchiveProjects;
};

// The lists of the running program; replaced by every settings load.
SettingsLists& settingsLists();
void ResetSettingsLists();

// Builds collCoordSystems: from section CoordSystems when it exists (a system read part way is
// kept with what was read), else one system per name of the earlier list Project /
// strListCoordSystem, at least one (the project's system name, "МСК-50" when it has none).
void LoadCoordSystems();
// Builds collWMSsettings from section WMSsettings (a source read part way is kept); with none
// stored, the one default source.
void LoadWMSsettings();
// Writes section WMSsettings (each source's element in order) and makes the sources the
// program's list. A failed write is told by the settings file's report.
void SaveWMSsettings(const WMSsettingList& sources);
// The records of a tracking section; an empty list when the section does not exist. Of two
// records of one project file the first is kept.
FindUchetList LoadFindUchetList(const QString& section);

// Writes section CoordSystems from the systems (an empty section for none) and makes them the
// program's list (the same object), an empty one included. Record failures reach the caller.
void SaveCoordSystems(const std::shared_ptr<CoordSystemList>& systems);
// A new element name holding each record's element; with save it also replaces that section
// of the file.
platform::XmlNode FindUchetToXML(const QString& name, const FindUchetList& records, bool save);

}  // namespace tavXML
