#pragma once
// File and folder utilities used all over the program: name and extension splitting, existence
// with an age limit, folder creation, copying, deletion, listing and a lock test.
// Paths may use "/" or "\" as separators (stored files keep "\"); both count wherever a rule
// speaks of the last separator. Utilities that fail "silently" answer false; those marked
// "raises" throw AppError to the caller's command handler; the others show the program's
// message "<prefix><description>(<number>)" and answer false.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavZIP {

// Name utilities (no file access).
// The text after the last separator; empty when there is none. withoutExtension cuts before the last ".".
QString GetFileName(const QString& path, bool withoutExtension = false);
// From the last "." of the path to its end (wherever that dot stands); empty when there is none.
QString GetExtension(const QString& path, bool withoutDot = false, bool lowerCase = false);
// The path before its last "."; empty when there is none.
QString GetPathWithoutExtension(const QString& path);
// The path before its last separator (kept with withBackslash); empty when there is none or it
// stands at position 1 or 2 ("C:\plan.xml" gives "C:").
QString GetFolder(const QString& path, bool withBackslash = false);
// text + suffix unless the text already ends with it (letter case ignored).
QString EnsureSuffix(const QString& text, const QString& suffix);
// "01" for jpeg, jpg, tif, tiff, pdf, bmp; "02" for anything else.
QString GetAppliedFileKind(const QString& path);

// No age limit for FileExists.
inline constexpr int kNoAgeLimit = 500;

// True when the file or folder exists. With maxAgeDays below 500 a file whose modification date
// lies maxAgeDays or more calendar days back is deleted and the answer is false. Silent.
bool FileExists(const QString& path, int maxAgeDays = kNoAgeLimit);
// Creates one folder level (the parent must exist); true when the folder exists afterwards.
bool CreateFolder(const QString& path, bool silent = false);
// Creates a fresh export folder; an existing one is deleted after the user agrees (or at once
// with noQuestion); false when the user declines or the folder cannot be made.
bool CreateExportFolder(const QString& path, bool noQuestion = false);
// Deletes a file; a file without write permission is not forced. With testExists a missing
// file answers false at once.
bool DeleteFile(const QString& path, bool testExists = true, bool showError = true);
// Deletes the folder with everything in it when it exists. Raises.
void DeleteFolder(const QString& path);
// Files directly in the folder. Raises for a missing folder.
int CountFiles(const QString& folder);
// Full paths of the files in the folder, in name order; recursive adds each subfolder's files
// after the folder's own (depth first); links to folders are not followed. A missing folder
// gives an empty list; a folder that cannot be read gives a message and nullopt.
std::optional<QStringList> GetFiles(const QString& folder, bool recursive = false);
// Copies a folder tree; links to folders are not followed (nor copied). What is no regular file
// (a FIFO, a socket, a device, a link that leads to no file) is passed over; answers the paths
// passed over. Raises.
QStringList CopyFolder(const QString& source, const QString& destination, bool overwrite = true);
// Copies a file atomically (platform::AtomicFile), keeping its modification time; a new copy is
// readable by the user only when the source is. Only a regular file of at most kCopyMost bytes is
// copied (platform::OpenChosenFile). False (silently) on any failure; reason, when given, receives
// why in Russian (a refusing folder named, "Нет прав на запись в папку «…»: ...", "файл «…» не
// прочитан: это не файл, а устройство, канал или папка").
// The largest file the program copies is a document attached to a registry package, which the
// exchange streams up to 16 GB.
inline constexpr qint64 kCopyMost = qint64(16) << 30;
bool CopyFile(const QString& source, const QString& destination, bool overwrite = true, QString* reason = nullptr);
// The two files hold the same bytes; both are read through platform::OpenChosenFile (regular
// files of at most kCopyMost bytes), so false for anything else.
bool SameContents(const QString& path1, const QString& path2);
// Same length and same modification time. Raises 53 for a missing file.
bool IsSameFile(const QString& path1, const QString& path2);
// Whether another holder has the file locked (an flock of another open, as the program's
// locked file reader takes). errNumber: 0 when the test could open and lock it, 70 when it is
// held elsewhere, 53 when it is missing, 75 for other failures; untouched for an empty path.
// A file held open by the program's locked text-file reader (of any instance) counts as locked
// too, once the reader's test is installed with SetHoldTest.
bool IsFileLocked(const QString& path, int& errNumber);
void SetHoldTest(std::function<bool(const QString& path)> test);

}  // namespace tavZIP

namespace Servis {

// A stored path "\folder\file" (one leading backslash) made absolute against the folder of the
// open project's file; every other path, and every path while no project is open, is returned
// unchanged.
QString ResolveRelativePath(const QString& path);

}  // namespace Servis
