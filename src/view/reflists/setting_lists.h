#pragma once
// Lists kept in Setting.xml as one attribute value each, rows by CR stored as "¦"
// (Servis::EncodeCR), and the in-memory lists of section "MZ" that the windows offering them
// load when they open and store when they are confirmed.

#include <QString>

namespace Servis {

// The list of section/key decoded; the default (a multi-line text) when the key is missing.
QString LoadSettingList(const QString& section, const QString& key, const QString& defaultValue = QString());
// Stores a multi-line list under section/key; raises when Setting.xml could not be written, so
// that no caller reports a list as kept that was not.
void StoreSettingList(const QString& section, const QString& key, const QString& text);

// strListMZ2, strListGran and strListH of Servis::refLists() from section "MZ" (their defaults
// when missing).
void LoadListsMZ();

}  // namespace Servis
