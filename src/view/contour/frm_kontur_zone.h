#pragma once
// The contour editor's pages for map-plans and for the contours that hang on others:
//   - tab 5: the zone of a map-plan (kind frames of special-use, territorial and economic zones)
//     and the boundary of a map-plan (account number, description, neighbouring subjects);
//   - tab 2's frame fraChVnutr: the candidate parents an inner contour or a part is excluded
//     from, the parcel an inner contour is attached to, a source parcel part's area and quarter;
//   - tab 4: a part of a real-estate object and the special marks.
// InstallZonePages builds the pages' controls into the window's frames, registers their fills
// and writes and connects their handlers; the window's constructor calls it once.

#include <functional>

class frmKontur;

// Adapts a part's value field to the chosen main characteristic (decimals, unit in the label).
// It belongs to the object pages; until they are installed the part page runs without it.
using ZonePagesMainCharacteristic = std::function<void(frmKontur&)>;

void InstallZonePages(frmKontur& form, ZonePagesMainCharacteristic applyAssignationCode = {});

