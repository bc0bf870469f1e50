#pragma once
// ZIP archives: packing a folder into an archive beside it, and unpacking archives safely.
//
// What a caller may rely on:
// - ZipFolder writes a standard archive (deflate, "/" separators, file times kept, the UTF-8
//   flag on non-ASCII names, empty subfolders kept; links, fifos and devices left out). An older
//   archive of that path is replaced only when the new one is complete; only then is the folder
//   deleted. On an error the message "Ошибка при создании ZIP-архива: <description>(<number>)" is
//   shown, the result is empty, the folder kept and nothing left beside it.
// - Unpacking (UnZip and UnZipFiles alike) checks every name before anything is written: an
//   absolute name, a drive letter, a ".." component ("\" counts as a separator), a link, device
//   or fifo entry, or an encrypted entry refuses the whole archive. The limits below hold per
//   call; bytes are counted as they are inflated, not taken from the headers. Entries are
//   written into a hidden folder first and get their names in the target only when every entry
//   was complete with a matching CRC; a refused or damaged archive leaves nothing. An item whose
//   name is taken in the target gets " (2)", " (3)" ... before its extension; nothing is
//   overwritten. Files get the modes a new file gets under the umask, never the stored ones.
// - Entry names flagged UTF-8 are read as UTF-8; unflagged ones as UTF-8 when they are valid
//   UTF-8 with a non-ASCII byte, else as CP866 (the DOS code page Windows' archivers write).
// - Archives are opened without libzip's consistency check: the program's own empty archive (24
//   bytes with a CR LF after the end record) opens as an archive without entries.
#include <QString>
#include <QStringList>

namespace tavZIP {

struct UnzipLimits {
    qint64 maxEntries = 10000;               // entries of all archives of one call
    qint64 maxBytes = qint64(2) << 30;       // bytes actually written by one call
    qint64 maxRatio = 1000;                  // an entry may inflate to this many times its compressed size
    qint64 ratioFrom = 1 << 20;              // ... once it has written this many bytes
    int maxDepth = 4;                        // nested archive levels unpacked by UnZipFiles
};

// Packs the folder into <parent>/<folder name>.zip (isValid) or
// <parent>/Файл_сформирован_с_ошибками.zip, then deletes the folder. The archive's path; empty on failure.
QString ZipFolder(const QString& folder, bool isValid);
// Writes the empty archive: the end-of-central-directory record of no entries and CR LF (24 bytes).
void CreateEmptyZip(const QString& path);
// Unpacks the archive into the folder; an empty folder becomes a new folder under the temporary
// folder (given back). Shows nothing: the reason of a failure, empty when all went well.
QString UnZip(const QString& archive, QString& folder, const UnzipLimits& limits = {});
// Unpacks every .zip and .kmz (any letter case) of the list into the target folder: a ZIP into the
// subfolder of its name ("%" becomes "_"), and is removed from the list; a KMZ into a new GUID
// subfolder, and stays listed. Archives found under the folder are unpacked in later passes into
// their own subfolders and deleted; each archive path once. A chosen archive is deleted with
// deleteSources, an archive only once it was unpacked completely. A refused archive gives the message
// "Архив \"<path>\" не распакован: <reason>" and the walk goes on. The result: every file under
// the folder (empty when it does not exist).
QStringList UnZipFiles(QStringList& list, const QString& folder, bool deleteSources, const UnzipLimits& limits = {});

}  // namespace tavZIP
