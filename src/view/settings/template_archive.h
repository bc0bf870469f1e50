#pragma once
// The templates' archive: a backup of the templates in force into a ZIP archive, a restore from
// such an archive, and a restore of the standard set downloaded from the template server.
//
// What a caller may rely on:
// - The archive mirrors the folders: Templates/Text, Templates/Graphic, Templates/Annotation and
//   the templates lying in the folders' root. A backup takes the template in force for each name
//   (the user folder's copy when there is one); it is built in a new folder of the user's work
//   folder and written atomically at the chosen path; nothing beside that path is touched.
// - A restore unpacks safely into a new working folder, and refuses an archive that would unpack
//   out of proportion to its size (by its directory before unpacking, by the bytes while
//   unpacking). It takes only the OpenDocument templates (.ots, .ods, .fods, .ott, .odt) and .dxf
//   drawings of those folders, each first opened whole by the reader the program takes it with
//   (a spreadsheet as the reports' workbook, a drawing as a drawing template, a text as an
//   OpenDocument text): one that does not open refuses the whole archive and changes nothing.
//   The archive's templates replace the user folder's files of the same names; the user's
//   templates the archive does not hold stay, and links stay links (a linked Templates/ or
//   template has the file it leads to replaced). The new set goes in by renames that a start
//   after a kill finishes (FinishTemplateSwaps): the user has the old set or the new one. A
//   template staged for the swap and gone before it is said, and nothing is replaced. The
//   program folder is never written.
// - The server's address is the setting strTemplatesURL of section "Online" (no default): the
//   archive "Templates.zip" under it, over https:// (plain http:// only to this computer).
//   Redirects are followed only to the same host and port over the same scheme (up to 5), the
//   whole download ends after TemplatesDownloadDeadlineMs, and only a complete status-200 answer
//   counts.
// - Progress goes to the button's caption when a button is given (put back at the end), else to
//   the main window's status panel.

#include <QDateTime>
#include <QString>
#include <functional>

class QAbstractButton;

namespace tavOffice {

// 0 back up, 1 restore from a chosen archive, 2 restore from the server.
void LoadTemplates(int mode, bool buttonFlag, QAbstractButton* button);

// At start (and before a restore): finishes a swap of restored templates that was cut short,
// removes a staging that was not complete and the old copies a finished swap left, and the work
// folders of a backup or restore cut short. A swap that cannot be finished keeps everything it
// staged (and the set it moved aside) for the next try. A swap or work folder another instance is
// working in now (its lock held, whatever that instance's work folder) is left to it.
void FinishTemplateSwaps();

// Tests: called in a restore once every template is staged, before the swap.
void SetSwapStagedHookForTests(std::function<void()> hook);

// The longest the download of the server's archive may take in all (600 s; tests shorten it).
int TemplatesDownloadDeadlineMs();
void SetTemplatesDownloadDeadlineMs(int ms);

// "Шаблоны Вемора yy-MM-dd_hh-mm-ss": the archive name a backup proposes.
QString TemplatesArchiveName(const QDateTime& now);
// The address of the server's archive; empty without the setting.
QString TemplatesArchiveUrl();
inline constexpr const char* kTemplatesUrlKey = "strTemplatesURL";

}  // namespace tavOffice
