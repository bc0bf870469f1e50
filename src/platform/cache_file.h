#pragma once
// Writing a file of a download cache: the bytes go to a temporary file beside the target, which
// is renamed over it once every byte was written and the file closed, so a reader never sees a
// part of a file. Unlike AtomicFile nothing is synced to the disk: after a power failure a
// cached file may be lost or empty, and the cache's readers fetch such a file again (a cached
// file that does not read is deleted). The temporary names are AtomicFile's.

#include <QByteArray>
#include <QString>

namespace platform {

// False on any failure (the target then keeps what it had); reason (when given) receives the
// Russian reason.
bool writeCacheFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

}  // namespace platform
