#pragma once
// The drop-down of the user's coordinate systems that the dialogs share, and the choice of the
// exchange memory slot (slot 1: the system and zone in which coordinates exchanged with WGS-84
// based files, reports and the receiver lie).

#include <QString>

class QComboBox;

namespace Servis {

// Fills the combo with the list text of every system of the program's list, in list order.
// An empty name stands for the project's coordinate-system name and is written back to the
// caller's variable. keepText puts the combo's text from before back; addMissing puts the name
// at the top (the only item of an empty list) when no system has it as list text or name and it
// is filled (neither empty nor "-"). More than 8 systems size the drop-down, at most 20 rows.
void FillCoordSystemCombo(QComboBox* combo, bool keepText, bool addMissing, QString& name);

// Lets the user choose the system and zone of slot 1 in the coordinate-system chooser. OK stores
// the choice into the slot's three settings and loads the slot's transformation, offering to set
// it up when it is unusable; the answer is true when it then is usable. Cancel answers false and
// changes nothing.
bool ChooseWGSCoordSystem();

}  // namespace Servis
