#include "common/files.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/error.h"
#include "common/project_state.h"
#include "common/text.h"
#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace tavZIP {

namespace {

constexpr int kFileExists = 58;

qsizetype LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

void ShowFailure(const QString& prefix, int number, const QString& description) {
    platform::MsgBox(prefix + description + u'(' + QString::number(number) + u')', platform::vbOKOnly);
}

QString Description(int number) { return Servis::ErrorDescription(number); }

}  // namespace

QString GetFileName(const QString& path, bool withoutExtension) {
    const qsizetype s = LastSeparator(path);
    if (path.isEmpty() || s < 0) return {};
    QString name = path.mid(s + 1);
    if (withoutExtension) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0) name.truncate(dot);
    }
    return name;
}

QString GetExtension(const QString& path, bool withoutDot, bool lowerCase) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0) return {};
    QString ext = path.mid(withoutDot ? dot + 1 : dot);
    return lowerCase ? ext.toLower() : ext;
}

QString GetPathWithoutExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.left(dot);
}

QString GetFolder(const QString& path, bool withBackslash) {
    const qsizetype s = LastSeparator(path);
    if (s < 2) return {};  // none, or at position 1 or 2
    return path.left(withBackslash ? s + 1 : s);
}

QString EnsureSuffix(const QString& text, const QString& suffix) {
    return text.endsWith(suffix, Qt::CaseInsensitive) ? text : text + suffix;
}

QString GetAppliedFileKind(const QString& path) {
    static const QStringList kImages = {QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("tif"),
                                        QStringLiteral("tiff"), QStringLiteral("pdf"), QStringLiteral("bmp")};
    return kImages.contains(GetExtension(path, true, true)) ? QStringLiteral("01") : QStringLiteral("02");
}

bool FileExists(const QString& path, int maxAgeDays) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    if (!fi.exists()) return false;
    if (maxAgeDays < kNoAgeLimit) {
        const qint64 age = fi.lastModified().date().daysTo(QDate::currentDate());
        if (age >= maxAgeDays) {
            DeleteFile(path, false, false);
            return false;
        }
    }
    return true;
}

bool CreateFolder(const QString& path, bool silent) {
    if (FileExists(path)) return QFileInfo(path).isDir();
    if (QDir().mkdir(path)) return true;
    const int number = QFileInfo(QFileInfo(path).absolutePath()).isDir() ? Err::PathAccess : Err::PathNotFound;
    if (!silent) ShowFailure(QStringLiteral("Ошибка: Нет доступа к папке. "), number, Description(number));
    return false;
}

bool CreateExportFolder(const QString& path, bool noQuestion) {
    if (FileExists(path) && !noQuestion) {
        const int answer = platform::MsgBox(
            QStringLiteral("В выбранной директории уже существует папка экспорта. Удалить её и создать новую?"),
            platform::vbYesNo + platform::vbQuestion, QStringLiteral("Папка экспорта уже существует"));
        if (answer != platform::vbYes) return false;
    }
    try {
        DeleteFolder(path);
        if (!QDir().mkdir(path)) Servis::Raise(Err::PathAccess);
        return true;
    } catch (const AppError& e) {
        ShowFailure(QStringLiteral("Ошибка: Нет доступа к папке. "), e.number(), e.description());
        return false;
    }
}

bool DeleteFile(const QString& path, bool testExists, bool showError) {
    if (testExists && !FileExists(path)) return false;
    const QFileInfo fi(path);
    int number = 0;
    if (!fi.exists() && !fi.isSymLink()) number = Err::FileNotFound;
    else if (fi.isDir() || !(QFile::permissions(path) & QFileDevice::WriteOwner)) number = Err::PermissionDenied;
    else if (!QFile::remove(path)) number = Err::PermissionDenied;
    if (number == 0) return true;
    if (showError)
        ShowFailure(QStringLiteral("Ошибка: Нет доступа к файлу: ") + path + Servis::CrLf(), number, Description(number));
    return false;
}

void DeleteFolder(const QString& path) {
    if (!FileExists(path)) return;
    QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!dir.remove(name)) Servis::Raise(Err::PermissionDenied);
    if (!dir.removeRecursively()) Servis::Raise(Err::PathAccess);
}

int CountFiles(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) Servis::Raise(Err::PathNotFound);
    return static_cast<int>(dir.entryList(QDir::Files | QDir::Hidden | QDir::System).size());
}

std::optional<QStringList> GetFiles(const QString& folder, bool recursive) {
    QStringList out;
    const QFileInfo fi(folder);
    if (!fi.exists()) return out;
    if (!fi.isDir() || !fi.isReadable()) {
        const int number = fi.isDir() ? Err::PermissionDenied : Err::PathNotFound;
        ShowFailure(QStringLiteral("Ошибка доступа к папке: \"") + folder + u'"', number, Description(number));
        return std::nullopt;
    }
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        out.append(f.filePath());
    if (recursive) {
        // Links to folders are not followed: a link to a parent would make the walk endless.
        for (const QFileInfo& sub :
             dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
            std::optional<QStringList> inner = GetFiles(sub.filePath(), true);
            if (!inner) return std::nullopt;
            out += *inner;
        }
    }
    return out;
}

QStringList CopyFolder(const QString& source, const QString& destination, bool overwrite) {
    const QDir src(source);
    if (!src.exists()) Servis::Raise(Err::PathNotFound);
    if (!QFileInfo(destination).isDir() && !QDir().mkdir(destination)) Servis::Raise(Err::PathNotFound);
    QStringList skipped;
    for (const QFileInfo& f : src.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Only regular files are copied: a FIFO, a socket or a device (one would block the copy
        // or never end it), or a link that leads to no file, is skipped and named.
        if (!f.isFile()) {
            skipped << f.filePath();
            continue;
        }
        const QString target = QDir(destination).filePath(f.fileName());
        if (!overwrite && QFileInfo::exists(target)) Servis::Raise(kFileExists, QStringLiteral("Файл уже существует"));
        if (!CopyFile(f.filePath(), target, true)) Servis::Raise(Err::PermissionDenied);
    }
    for (const QFileInfo& d : src.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        skipped << CopyFolder(d.filePath(), QDir(destination).filePath(d.fileName()), overwrite);
    return skipped;
}

bool CopyFile(const QString& source, const QString& destination, bool overwrite, QString* reason) {
    const auto refuse = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    const QFileInfo src(source);
    if (!src.exists()) return refuse(QStringLiteral("файл «%1» не найден").arg(QDir::toNativeSeparators(source)));
    if (!overwrite && QFileInfo::exists(destination)) return refuse(platform::fileErrorText(EEXIST));
    // Only a regular file is copied, opened without waiting: a FIFO or a device in a file's place
    // is named as what it is, and a file growing past the cap while it is copied is refused.
    QFile in(source);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(in, kCopyMost, why))
        return refuse(QStringLiteral("файл «%1» не прочитан: %2").arg(QDir::toNativeSeparators(source), platform::ChosenFileText(why, kCopyMost, source)));
    // A new copy is as private as its source.
    const bool shared = src.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
    platform::AtomicFile out(destination, shared ? platform::NewFileMode::Shared : platform::NewFileMode::OwnerOnly);
    if (!out.open()) return refuse(out.errorText());
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return refuse(QStringLiteral("файл «%1» не прочитан: %2").arg(QDir::toNativeSeparators(source), platform::ReadErrorText(in)));
        if ((copied += chunk.size()) > kCopyMost)
            return refuse(QStringLiteral("файл «%1» не прочитан: %2")
                              .arg(QDir::toNativeSeparators(source),
                                   platform::ChosenFileText({platform::ChosenFileRefusal::TooLarge}, kCopyMost)));
        if (!out.write(chunk)) return refuse(out.errorText());
    }
    if (!out.commit()) return refuse(out.errorText());
    QFile done(destination);
    if (done.open(QIODevice::ReadWrite)) done.setFileTime(src.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool SameContents(const QString& path1, const QString& path2) {
    QFile a(path1), b(path2);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(a, kCopyMost, why) || !platform::OpenChosenFile(b, kCopyMost, why)) return false;
    if (a.size() != b.size()) return false;
    while (!a.atEnd()) {
        const QByteArray ca = a.read(1 << 20);
        const QByteArray cb = b.read(1 << 20);
        if (ca != cb) return false;
        if (ca.isEmpty()) return b.atEnd();
    }
    return b.atEnd();
}

bool IsSameFile(const QString& path1, const QString& path2) {
    const QFileInfo a(path1), b(path2);
    if (!a.exists() || !b.exists()) Servis::Raise(Err::FileNotFound);
    return a.size() == b.size() && a.lastModified().toSecsSinceEpoch() == b.lastModified().toSecsSinceEpoch();
}

namespace {
std::function<bool(const QString&)> g_holdTest;
}

void SetHoldTest(std::function<bool(const QString& path)> test) { g_holdTest = std::move(test); }

bool IsFileLocked(const QString& path, int& errNumber) {
    if (path.isEmpty()) return false;
    if (g_holdTest && QFileInfo(path).isFile() && g_holdTest(path)) {
        errNumber = Err::PermissionDenied;
        return true;
    }
    const QByteArray native = QFile::encodeName(path);
    // Without waiting: a FIFO nobody writes to would hold the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        errNumber = errno == ENOENT ? Err::FileNotFound : Err::PathAccess;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        errNumber = (errno == EWOULDBLOCK) ? Err::PermissionDenied : Err::PathAccess;
    } else {
        errNumber = 0;
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return errNumber == Err::PermissionDenied;
}

}  // namespace tavZIP

namespace Servis {

QString ResolveRelativePath(const QString& path) {
    if (!path.startsWith(u'\\') || path.startsWith(QStringLiteral("\\\\"))) return path;
    const QString folder = tavZIP::GetFolder(project().strInitDir);
    if (folder.isEmpty()) return path;
    return platform::joinPath(platform::fromStoredPath(folder), platform::fromStoredPath(path));
}

}  // namespace Servis
