#pragma once
// The temporary files of AtomicFile (".<name>.vemora-<random>.tmp" beside the target), and the
// clean-up of those a save killed midway left behind.

#include <QString>
#include <QtGlobal>

namespace platform {

// Whether a file name is one of AtomicFile's temporary files.
bool isTemporaryFileName(const QString& name);
// Removes such files directly in folder: only files of that name form, plain files (no links) of
// the current user, unchanged for olderThanSeconds (a day by default, so that a save under way in
// another instance is never touched). Answers how many went.
int removeStaleTemporaryFiles(const QString& folder, qint64 olderThanSeconds = 24 * 60 * 60);

}  // namespace platform
