#pragma once
// The project a file is read into: the new-project defaults (the default lists are those of
// common/setting_defaults.h).

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/project_state.h"

class tavPolygon;

namespace ProjectFile {

// A new project with the new-project defaults (drawing scales of the settings, coordinate
// system, zone, survey date and contract name of the settings section "Project", new records);
// the project type, the technical plan's choices, the map-plan's format and object kind and the
// zone are carried over from the previous project, as a new project keeps them.
std::unique_ptr<Servis::Project> NewProject(const Servis::Project& previous);

// Builds the project's coordinate-system and zone objects from its system name and zone number:
// the system of the user's list with that name (an empty system carrying the trimmed name when
// the list has none, or the name is no proper system name) and its first zone of the project's
// number (an empty zone numbered 0 when there is none). NewProject and the reader call it.
void BuildCoordObjects(Servis::Project& project);

}  // namespace ProjectFile
