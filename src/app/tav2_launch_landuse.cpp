// The land use, agreement and parcel-layout scheme dialogs reach their callers (the project
// properties dialog, the contour editor's pages) through the opener table.

#include "app/tav2.h"
#include "view/landuse/landuse_openers.h"

void TAV2::InstallLandUseLaunchers(bool install) { LandUse::InstallOpeners(install); }
