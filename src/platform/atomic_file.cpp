#include "platform/atomic_file.h"
#include "platform/cache_file.h"
#include "platform/temporary_files.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The temporary files are ".<name>.vemora-<random>.tmp": a name no other program makes, so the
// clean-up after a crash touches nothing else.
const QString kTempMark = QStringLiteral(".vemora-");

std::optional<WriteFault> g_fault;
qint64 g_faultUsed = 0;

void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

// The file a save replaces: the file a symbolic link points to, else the path itself.
QString targetOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A save follows a symbolic link only when the link is the user's own or the owner's of its
// folder (who could put anything there anyway). Another user's link could send the save onto
// any file the user may write.
bool trustedLink(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat link {};
    if (::lstat(native.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    if (link.st_uid == ::geteuid()) return true;
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0) return false;
    return link.st_uid == folder.st_uid;
}

}  // namespace

QString fileErrorText(int err) {
    switch (err) {
    case 0: return QString();
    case ENOSPC: return QStringLiteral("Недостаточно места на диске");
    case EDQUOT: return QStringLiteral("Превышена дисковая квота пользователя");
    case EFBIG: return QStringLiteral("Превышен допустимый размер файла");
    case EACCES:
    case EPERM: return QStringLiteral("Нет прав на запись");
    case EROFS: return QStringLiteral("Диск доступен только для чтения");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Папка не найдена");
    case EISDIR: return QStringLiteral("На месте файла находится папка");
    case ENAMETOOLONG: return QStringLiteral("Слишком длинное имя файла");
    case EMFILE:
    case ENFILE: return QStringLiteral("Открыто слишком много файлов");
    case ENOMEM: return QStringLiteral("Недостаточно памяти");
    case EIO: return QStringLiteral("Ошибка ввода-вывода: диск не записал данные");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Файл занят другой программой");
    case EEXIST: return QStringLiteral("Файл с таким именем уже есть");
    default: return QStringLiteral("Ошибка записи (код %1)").arg(err);
    }
}

void setWriteFaultForTests(std::optional<WriteFault> fault) {
    g_fault = fault;
    g_faultUsed = 0;
}

AtomicFile::AtomicFile(const QString& path, NewFileMode mode) : path_(path), mode_(mode) { ignoreFileSizeSignal(); }

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::fail(int err) {
    if (error_.isEmpty()) {
        errno_ = err;
        error_ = fileErrorText(err);
    }
    cancel();
    return false;
}

bool AtomicFile::open() {
    if (fd_ >= 0) return true;
    if (!error_.isEmpty() || path_.isEmpty()) return fail(ENOENT);
    if (!trustedLink(path_)) {
        errno_ = EACCES;
        error_ = QStringLiteral("Файл является символической ссылкой другого пользователя: сохранение через неё запрещено");
        return false;
    }
    target_ = targetOf(path_);
    const QFileInfo info(target_);
    if (info.isDir()) return fail(EISDIR);
    const QString folder = info.absolutePath();
    struct stat old {};
    const QByteArray nativeTarget = QFile::encodeName(target_);
    const bool exists = ::stat(nativeTarget.constData(), &old) == 0;
    const mode_t createMode = mode_ == NewFileMode::OwnerOnly || exists ? 0600 : 0666;
    existed_ = exists;
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        temp_ = temporaryPathFor(target_);
        fd_ = ::open(QFile::encodeName(temp_).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd_ < 0 && errno != EEXIST) {
            const int err = errno;
            temp_.clear();
            if (err == EACCES || err == EPERM) {
                // Nothing can be made in the folder: it is the folder that refuses, not the file.
                errno_ = err;
                error_ = QStringLiteral("Нет прав на запись в папку «%1»: для этого пользователя она только для чтения")
                             .arg(QDir::toNativeSeparators(folder));
                return false;
            }
            if (err == ENOENT || err == ENOTDIR) {
                // The file's folder is not there (removed, renamed, a drive gone): named.
                errno_ = err;
                error_ = QStringLiteral("Папка «%1» не существует").arg(QDir::toNativeSeparators(folder));
                return false;
            }
            return fail(err);
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        return fail(EEXIST);
    }
    // Held while the file is written: the clean-up of any save in the folder knows the file is
    // still in use. Then what a killed save or print left in this folder goes.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    removeAbandonedTemporaryFiles(folder);
    if (exists) {
        // The replaced file's owner group and permissions carry over; a failure to keep the
        // group is no reason to refuse the save.
        if (::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) errno = 0;
        if (::fchmod(fd_, old.st_mode & 07777) != 0) return fail(errno);
    }
    written_ = 0;
    return true;
}

namespace {
// The stretch of a large file after which its writing out is started while the rest is still being
// made (a save that writes as it serialises): the sync at the commit then waits for the last
// stretch only, not for the whole file.
constexpr qint64 kWriteOutStep = qint64(4) << 20;
}  // namespace

bool AtomicFile::write(const char* data, qint64 size) {
    if (fd_ < 0) return fail(error_.isEmpty() ? EBADF : errno_);
    const qint64 before = written_;
    qint64 done = 0;
    while (done < size) {
        qint64 chunk = size - done;
        int injected = 0;
        if (g_fault && g_fault->room >= 0) {
            const qint64 room = g_fault->room - g_faultUsed;
            if (room <= 0) injected = g_fault->error;
            else chunk = std::min(chunk, room);
        }
        if (injected) return fail(injected);
        const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(chunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return fail(ENOSPC);
        done += n;
        written_ += n;
        if (g_fault) g_faultUsed += n;
    }
#if defined(SYNC_FILE_RANGE_WRITE)
    const qint64 from = before / kWriteOutStep * kWriteOutStep, to = written_ / kWriteOutStep * kWriteOutStep;
    if (to > from) ::sync_file_range(fd_, from, to - from, SYNC_FILE_RANGE_WRITE);  // a hint: its failure changes nothing
#endif
    return true;
}

bool AtomicFile::commit(const std::function<bool(const QByteArray& written, QString& reason)>& check) {
    if (fd_ < 0) return fail(error_.isEmpty() ? EBADF : errno_);
    if (g_fault && g_fault->syncError) return fail(g_fault->syncError);
    if (::fsync(fd_) != 0 && errno != EINVAL) return fail(errno);
    if (check) {
        QByteArray back(written_, Qt::Uninitialized);
        qint64 got = 0;
        while (got < written_) {
            const ssize_t n = ::pread(fd_, back.data() + got, static_cast<size_t>(written_ - got), got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return fail(n < 0 ? errno : EIO);
            got += n;
        }
        QString reason;
        if (!check(back, reason)) {
            error_ = reason.isEmpty() ? QStringLiteral("Записанные данные не прошли проверку") : reason;
            errno_ = 0;
            cancel();
            return false;
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
        return fail(err);
    }
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0) {
        const int err = errno;
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
        return fail(err);
    }
    temp_.clear();
    // The new name reaches the disk with the folder.
    const int dir = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFile::cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, NewFileMode mode, QString* reason) {
    AtomicFile file(path, mode);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && reason) *reason = file.errorText();
    return ok;
}

bool writeCacheFile(const QString& path, const QByteArray& bytes, QString* reason) {
    ignoreFileSizeSignal();
    const QString temp = temporaryPathFor(path);
    const QByteArray native = QFile::encodeName(temp);
    const auto fail = [&](int err, int fd) {
        if (fd >= 0) ::close(fd);
        ::unlink(native.constData());
        if (reason) *reason = fileErrorText(err);
        return false;
    };
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (reason) *reason = fileErrorText(errno);
        return false;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);  // in use, as AtomicFile's
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : ENOSPC, fd);
        done += n;
    }
    if (::close(fd) != 0) return fail(errno, -1);
    if (::rename(native.constData(), QFile::encodeName(path).constData()) != 0) return fail(errno, -1);
    return true;
}

QString temporaryPathFor(const QString& target) {
    const QFileInfo info(target);
    const QString tail = kTempMark + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
    // The temporary name adds some 20 bytes to the file's (and libzip 7 more, ".XXXXXX"): a name
    // the file system takes must not fail for them. Its start is enough to know the file by.
    constexpr qsizetype kLibzipMark = 7;
    const qsizetype room = qsizetype(NAME_MAX) - 1 - QFile::encodeName(tail).size() - kLibzipMark;
    return info.absolutePath() + QStringLiteral("/.") + fitFileName(info.fileName(), room) + tail;
}

QString fitFileName(const QString& name, qsizetype room) {
    QString fit = name;
    while (!fit.isEmpty() && QFile::encodeName(fit).size() > room) fit.chop(fit.size() >= 2 && fit.back().isLowSurrogate() ? 2 : 1);
    return fit;
}

bool isTemporaryFileName(const QString& name) {
    // libzip writes an archive through "<path>.XXXXXX" (six letters or digits) and renames it at
    // the end: the archives written under a temporary name leave that form behind a kill.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.vemora-[0-9a-z]+\\.tmp(\\.[0-9A-Za-z]{6})?$"));
    return pattern.match(name).hasMatch();
}

int removeAbandonedTemporaryFiles(const QString& folder, qint64 olderThanSeconds) {
    if (folder.isEmpty()) return 0;
    const QDir dir(folder);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    for (const QString& name : dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isTemporaryFileName(name)) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A plain file of this user's that no save holds (the writer's lock is gone with it),
        // untouched for a while (a save starting this moment takes its lock first).
        const bool abandoned = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                               now - static_cast<qint64>(st.st_mtime) >= olderThanSeconds &&
                               ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (abandoned && ::unlink(path.constData()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

int removeStaleTemporaryFiles(const QString& folder, qint64 olderThanSeconds, int depth) {
    if (folder.isEmpty()) return 0;
    const QDir dir(folder);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    if (depth > 0) {
        // Subfolders of the folder itself, never through a link.
        for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
            removed += removeStaleTemporaryFiles(sub.filePath(), olderThanSeconds, depth - 1);
    }
    for (const QString& name : dir.entryList({QStringLiteral(".*.tmp"), QStringLiteral(".*.tmp.??????")},
                                             QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isTemporaryFileName(name)) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // A plain file of this user's only (a link is never followed), untouched for long enough
        // that no save of a running program can still be writing it.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (now - static_cast<qint64>(st.st_mtime) < olderThanSeconds) continue;
        if (::unlink(path.constData()) == 0) ++removed;
    }
    return removed;
}

}  // namespace platform
