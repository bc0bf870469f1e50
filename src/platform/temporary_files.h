#pragma once
// The temporary files of AtomicFile (".<name>.vemora-<random>.tmp" beside the target), those
// libzip makes of an archive written under such a name (the name + ".XXXXXX"), and the clean-up
// of those a save, pack or export killed midway left behind.

#include <QString>
#include <QtGlobal>

namespace platform {

// A new temporary path beside target, of the form below. For a long file name the name's start
// stands in it, so that every name the file system takes (NAME_MAX bytes) has a temporary file,
// libzip's too.
QString temporaryPathFor(const QString& target);
// The longest start of name (never half a character) that takes at most room bytes as a file
// name: for a name made of a given one and a fixed part (a copy's time stamp, a mark).
QString fitFileName(const QString& name, qsizetype room);
// Whether a file name is one of those temporary files.
bool isTemporaryFileName(const QString& name);
// Removes such files in folder, and in its subfolders down to depth levels (links to folders not
// followed): only files of that name form, plain files (no links) of the current user, unchanged
// for olderThanSeconds (a day by default, so that a save under way in another instance is never
// touched). Answers how many went.
int removeStaleTemporaryFiles(const QString& folder, qint64 olderThanSeconds = 24 * 60 * 60, int depth = 0);
// Removes in folder (not below) the temporary files of saves that ended without finishing (a save
// or a print killed midway): every save holds a lock on its temporary file while it writes, so
// a file of that name form (not libzip's), a plain file of the current user, that no one holds
// and that is unchanged for olderThanSeconds, is abandoned. Every save runs it for its folder.
// Answers how many went.
int removeAbandonedTemporaryFiles(const QString& folder, qint64 olderThanSeconds = 60);

}  // namespace platform
