#pragma once
// The project a file is read into: the new-project defaults, and the default lists the reader
// falls back on. The default lists and the older scale-index conversions stand in here until
// the common services carry them (Servis::DefaultRazdel*, Servis::DefaultCharacteristics*,
// Servis::MashtabFromIndex*); they give the same texts and numbers.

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

// The virtual contour of the single real-estate complex (kind 33, keeps no points).
std::shared_ptr<tavPolygon> NewVirtualPolygon();

// Default section lists: CR lists of "1"/"0" ending with the empty appendix item.
QString DefaultRazdelPM();
QString DefaultRazdelTP();
QString DefaultRazdelTP2();
QString DefaultRazdelKP();
// Default change lists: CR rows of caption, TAB, key, TAB, "0".
QString DefaultCharacteristicsUch();
// Object kinds 0, 1, 2 (and 3), 4; the empty text for any other kind.
QString DefaultCharacteristicsOKS(int kind);

// Drawing scales of the older index form: the first list, and the second list (scales 2 to 4).
// An index outside the list gives 0.
qint32 MashtabFromIndex(qint64 index);
qint32 MashtabFromIndex2(qint64 index);

}  // namespace ProjectFile
