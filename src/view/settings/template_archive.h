#pragma once
// The templates' archive: a backup of the templates in force into a ZIP archive, a restore from
// such an archive, and a restore of the standard set downloaded from the template server.
//
// What a caller may rely on:
// - The archive mirrors the folders: Templates/Text, Templates/Graphic, Templates/Annotation and
//   the templates lying in the folders' root. A backup takes the template in force for each name
//   (the user folder's copy when there is one); it is built in a new folder of the user's work
//   folder and written atomically at the chosen path; nothing beside that path is touched.
// - A restore unpacks safely into a new working folder and takes only the OpenDocument
//   templates (.ots, .ods, .fods, .ott, .odt) and .dxf drawings of those folders. The result
//   replaces the user folder's Templates/ tree and its root templates at once, when complete;
//   the old copies are kept until the swap succeeded. The program folder is never written.
// - The server's address is the setting strTemplatesURL of section "Online" (no default): the
//   archive "Templates.zip" under it, over https:// (plain http:// only to this computer). Only a
//   complete status-200 answer counts.
// - Progress goes to the button's caption when a button is given (put back at the end), else to
//   the main window's status panel.

#include <QDateTime>
#include <QString>

class QAbstractButton;

namespace tavOffice {

// 0 back up, 1 restore from a chosen archive, 2 restore from the server.
void LoadTemplates(int mode, bool buttonFlag, QAbstractButton* button);

// "Шаблоны Вемора yy-MM-dd_hh-mm-ss": the archive name a backup proposes.
QString TemplatesArchiveName(const QDateTime& now);
// The address of the server's archive; empty without the setting.
QString TemplatesArchiveUrl();
inline constexpr const char* kTemplatesUrlKey = "strTemplatesURL";

}  // namespace tavOffice
