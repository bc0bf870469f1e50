#pragma once
// Weekly copies of Setting.xml under Settings/BackUp, kept for ninety days.

#include <QString>

#include "platform/xml.h"

namespace tavXML {

// Settings/BackUp under the user folder.
QString BackupFolder();

// Called by the settings writer with root/Setting/Global of the document about to be saved:
// when the day stored in its attribute dateLastSettingsBackUp lies more than 7 days back (a
// missing or unreadable value counts as never), copies Setting.xml as it is on disk to
// Settings/BackUp/Setting_yy-MM-dd_hh-mm-ss.xml, stamped with the time of the copy, stores
// today's day number in the attribute and purges the folder. Answers whether a copy was made;
// a failure is reported (ReportSettingWriteFailure) and leaves the element as it was.
bool BackupSettings(const platform::XmlNode& globalElement);

// Deletes, silently, every file directly in the folder whose modification date lies more than
// 90 days back, except the newest file of the folder, which is always kept.
void PurgeBackups(const QString& folder);

}  // namespace tavXML
