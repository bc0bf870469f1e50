#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <memory>

#include "platform/paths.h"

namespace {

std::unique_ptr<QLockFile> g_lock;

QString lockPath() {
    const QByteArray folder = QDir(platform::userFolder()).absolutePath().toUtf8();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
    return QDir::tempPath() + QStringLiteral("/vemora-") + QString::fromLocal8Bit(qgetenv("USER")) + u'-' + key +
           QStringLiteral(".lock");
}

}  // namespace

namespace Servis {

bool IsPrevInstance() {
    if (g_lock) return false;
    auto lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0);  // a running instance never goes stale; a dead one's lock is removed
    if (!lock->tryLock(0)) return lock->error() == QLockFile::LockFailedError;
    g_lock = std::move(lock);
    return false;
}

void ReleaseInstanceLock() { g_lock.reset(); }

}  // namespace Servis
