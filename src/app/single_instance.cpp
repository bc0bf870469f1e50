#include "app/single_instance.h"

// The lock is an flock on a file in the user's own runtime folder (XDG_RUNTIME_DIR, when it is
// the user's and closed to others; else the user folder). The kernel lets an flock go with the
// last descriptor of its holder, so a crashed instance, and one killed and not yet collected by
// its parent, leaves nothing to clear, and no file that another user could plant in a shared
// folder counts: only a lock held on this user's own file does.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/paths.h"

namespace {

int g_lockFd = -1;

QString lockFolder() {
    const QString runtime = platform::userRuntimeFolder();
    return runtime.isEmpty() ? platform::programFolder() : runtime;
}

QString lockPath() {
    const QByteArray folder = QDir(platform::programFolder()).absolutePath().toUtf8();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
    return lockFolder() + QStringLiteral("/vemora-") + QString::number(::getuid()) + u'-' + key + QStringLiteral(".lock");
}

}  // namespace

namespace Servis {

QString InstanceLockPath() { return lockPath(); }

bool IsPrevInstance() {
    if (g_lockFd >= 0) return false;
    const QByteArray path = QFile::encodeName(lockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file that cannot be made or is not this user's stops nobody: the program runs
    // without the one-instance guard rather than not at all.
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    }
    g_lockFd = fd;
    return false;
}

void ReleaseInstanceLock() {
    if (g_lockFd < 0) return;
    ::close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace Servis
