#pragma once
// Load and save of section Global of Setting.xml into the program settings
// (Servis::settings(), the key table of common/settings_globals.h), with the conversions of
// the settings of earlier versions and the lists that hang on the settings (engineers,
// instruments, code tables, addresses, customers, coordinate systems, basemap sources,
// tracking lists).

#include <QString>

namespace tavXML {

// The per-user store that the settings of earlier versions were kept in.
QString LegacyStoreAppName();

// Fills every setting from the file. Each key and each step stands alone: a value that does
// not convert to its key's type (or lies outside its range) leaves the setting as it was, a
// failing step is passed over. Nothing of that is shown or logged. A file that can never be
// written back (CheckSettingRootName) is told, and offered to be set aside, first; the writes of
// the load (earlier forms converted) that fail are told in one message, unless the user has just
// kept such a file.
void LoadSettings();
// Writes every written key into section Global, makes the weekly backup when due and saves the
// file (readable by the user only). A file or a backup that cannot be written is told once, with
// the file's name and the reason.
void SaveSettings();

}  // namespace tavXML
