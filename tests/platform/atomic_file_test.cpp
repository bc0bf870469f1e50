#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <csignal>
#include <dlfcn.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/temporary_files.h"
#include "support/test_env.h"

using platform::AtomicFile;
using platform::NewFileMode;
using platform::WriteFault;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

QByteArray Payload(qsizetype size, char fill) {
    QByteArray b(size, fill);
    for (qsizetype i = 0; i < size; i += 100) b[i] = '\n';
    return b;
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

struct FaultGuard {
    explicit FaultGuard(const WriteFault& f) { platform::setWriteFaultForTests(f); }
    ~FaultGuard() { platform::setWriteFaultForTests(std::nullopt); }
};

// The system's own fsync and rename, seen from this program: while a recording is on, every
// call on a path inside `folder` is written down ("fsync <path> <size>", "rename <from> <to>"),
// and an fsync of a file whose name ends in `failSyncSuffix` fails with EIO.
struct SyscallLog {
    QString folder;
    QString failSyncSuffix;
    QStringList calls;
};
SyscallLog* g_log = nullptr;

QString PathOfFd(int fd) {
    return QFileInfo(QStringLiteral("/proc/self/fd/") + QString::number(fd)).symLinkTarget();
}

struct RecordingSyscalls {
    SyscallLog log;
    explicit RecordingSyscalls(const QString& folder) {
        log.folder = QFileInfo(folder).canonicalFilePath();
        g_log = &log;
    }
    ~RecordingSyscalls() { g_log = nullptr; }
};

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    if (g_log) {
        const QString path = PathOfFd(fd);
        if (path.startsWith(g_log->folder)) {
            struct stat st {};
            ::fstat(fd, &st);
            g_log->calls << QStringLiteral("fsync %1 %2").arg(path).arg(S_ISDIR(st.st_mode) ? -1 : st.st_size);
            if (!g_log->failSyncSuffix.isEmpty() && path.endsWith(g_log->failSyncSuffix)) {
                errno = EIO;
                return -1;
            }
        }
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    if (g_log) {
        const QString f = QFileInfo(QFile::decodeName(from)).absoluteFilePath();
        if (f.startsWith(g_log->folder)) g_log->calls << QStringLiteral("rename %1 %2").arg(f, QFile::decodeName(to));
    }
    return real(from, to);
}

// A nearly full disk and a size limit, as the writes meet them: the old file keeps every byte,
// the save reports why in Russian, and no temporary file is left behind.
TEST(AtomicFile, AFailedSaveLeavesTheOldFileWhole) {
    struct Case {
        const char* what;
        WriteFault fault;
        const char* reason;
    } cases[] = {
        {"disk full, 0 free", {0, ENOSPC, 0}, "Недостаточно места на диске"},
        {"disk full, 4096 free", {4096, ENOSPC, 0}, "Недостаточно места на диске"},
        {"disk full, 8192 free", {8192, ENOSPC, 0}, "Недостаточно места на диске"},
        {"disk full, 12288 free", {12288, ENOSPC, 0}, "Недостаточно места на диске"},
        {"size limit 8192", {8192, EFBIG, 0}, "Превышен допустимый размер файла"},
        {"quota", {4096, EDQUOT, 0}, "Превышена дисковая квота"},
        {"late error at the sync", {-1, ENOSPC, EIO}, "Ошибка ввода-вывода"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Участок.tv3"));
        const QByteArray old = Payload(10 * 1024, 'o');
        WriteBytes(path, old);
        QString reason;
        {
            FaultGuard fault(c.fault);
            // Small writes (as a buffered writer would keep them) and one large one.
            AtomicFile f(path);
            ASSERT_TRUE(f.open());
            bool ok = true;
            const QByteArray fresh = Payload(20 * 1024, 'n');
            for (qsizetype at = 0; ok && at < 6000; at += 1000) ok = f.write(fresh.mid(at, 1000));
            ok = ok && f.write(fresh.mid(6000));
            ok = ok && f.commit();
            EXPECT_FALSE(ok);
            reason = f.errorText();
        }
        EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason))) << reason.toStdString();
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Участок.tv3")});
    }
}

TEST(AtomicFile, ModesOfNewAndExistingFiles) {
    QTemporaryDir dir;
    const mode_t mask = ::umask(022);
    const QString fresh = dir.filePath(QStringLiteral("new.tv3"));
    ASSERT_TRUE(platform::writeFileAtomically(fresh, "a", NewFileMode::OwnerOnly));
    EXPECT_EQ(ModeOf(fresh), 0600u);
    const QString shared = dir.filePath(QStringLiteral("shared.xml"));
    ASSERT_TRUE(platform::writeFileAtomically(shared, "a"));
    EXPECT_EQ(ModeOf(shared), 0644u);
    // An existing file keeps its mode, whatever the caller would give a new one.
    ::chmod(QFile::encodeName(shared).constData(), 0640);
    ASSERT_TRUE(platform::writeFileAtomically(shared, "bb", NewFileMode::OwnerOnly));
    EXPECT_EQ(ModeOf(shared), 0640u);
    EXPECT_EQ(ReadBytes(shared), QByteArray("bb"));
    ::umask(mask);
    // A link is written through: it stays a link, its file gets the bytes.
    const QString link = dir.filePath(QStringLiteral("link.tv3"));
    ASSERT_TRUE(QFile::link(fresh, link));
    ASSERT_TRUE(platform::writeFileAtomically(link, "via link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(fresh), QByteArray("via link"));
}

// A link of another user is not followed, in a folder like /tmp (everybody writes, the sticky bit
// keeps files to their owners) or anywhere else; the user's own link is.
TEST(AtomicFile, AnotherUsersLinkIsRefused) {
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString file = dir.filePath(QStringLiteral("Участок.tv3"));
    WriteBytes(file, "old");
    const QString own = shared + QStringLiteral("/own.tv3");
    const QString foreign = shared + QStringLiteral("/foreign.tv3");
    ASSERT_TRUE(QFile::link(file, own));
    ASSERT_TRUE(QFile::link(file, foreign));
    if (::lchown(QFile::encodeName(foreign).constData(), ::geteuid() + 1000, ::getegid()) != 0)
        GTEST_SKIP() << "no link of another user can be made here";
    QString reason;
    const QString refusal = QStringLiteral("Файл является символической ссылкой другого пользователя: сохранение через неё запрещено");
    EXPECT_FALSE(platform::writeFileAtomically(foreign, "new", NewFileMode::Shared, &reason));
    EXPECT_EQ(reason, refusal);
    EXPECT_EQ(ReadBytes(file), QByteArray("old"));
    EXPECT_TRUE(platform::writeFileAtomically(own, "mine"));
    EXPECT_EQ(ReadBytes(file), QByteArray("mine"));
    // In a folder without the sticky bit, the user's own, just the same.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0700), 0);
    EXPECT_FALSE(platform::writeFileAtomically(foreign, "linked", NewFileMode::Shared, &reason));
    EXPECT_EQ(reason, refusal);
    EXPECT_EQ(ReadBytes(file), QByteArray("mine"));
}

// A save killed midway leaves its temporary file; the clean-up takes it once it is a day old and
// leaves everything else: a fresh one of ours, another program's of the old name form, a link.
TEST(AtomicFile, TemporaryFilesOfAKilledSaveAreClearedAfterADay) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Участок.tv3"));
    WriteBytes(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file(path, NewFileMode::OwnerOnly);
        if (!file.open() || !file.write(Payload(64 * 1024, 'n'))) _exit(1);
        ::raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("Участок.tv3"));
    ASSERT_EQ(left.size(), 1);
    const QString stale = dir.filePath(left[0]);
    EXPECT_TRUE(platform::isTemporaryFileName(left[0])) << left[0].toStdString();
    const QString fresh = dir.filePath(QStringLiteral(".Участок.tv3.vemora-abc.tmp"));
    const QString foreign = dir.filePath(QStringLiteral(".Участок.tv3.abc123.tmp"));
    const QString link = dir.filePath(QStringLiteral(".Схема.tv3.vemora-zz.tmp"));
    WriteBytes(fresh, "x");
    WriteBytes(foreign, "y");
    ASSERT_TRUE(QFile::link(foreign, link));
    EXPECT_EQ(platform::removeStaleTemporaryFiles(dir.path()), 0) << "nothing a day old yet";
    for (const QString& f : {stale, foreign}) ASSERT_TRUE(testing_support::SetFileAge(f, 2));
    EXPECT_EQ(platform::removeStaleTemporaryFiles(dir.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    for (const QString& f : {fresh, foreign, link, path}) EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
}

// Every name the file system takes has a temporary name beside it, the leading dot and libzip's
// ".XXXXXX" of an archive written through it counted: a name of NAME_MAX bytes, of one- and of
// two-byte characters, saves, and libzip's file beside its temporary one can be made.
TEST(AtomicFile, ANameOfAsManyBytesAsTheFileSystemTakesHasATemporaryName) {
    QTemporaryDir dir;
    const QString twoByte = QString(125, u'Ж') + QStringLiteral("a.zip");
    const QString oneByte = QString(NAME_MAX - 4, u'a') + QStringLiteral(".zip");
    for (const QString& name : {twoByte, oneByte}) {
        ASSERT_EQ(QFile::encodeName(name).size(), NAME_MAX);
        const QString path = dir.filePath(name);
        const QString temporary = platform::temporaryPathFor(path);
        EXPECT_EQ(QFileInfo(temporary).absolutePath(), dir.path());
        EXPECT_TRUE(platform::isTemporaryFileName(QFileInfo(temporary).fileName())) << temporary.toStdString();
        const QString libzip = temporary + QStringLiteral(".a1B2c3");
        EXPECT_TRUE(platform::isTemporaryFileName(QFileInfo(libzip).fileName()));
        WriteBytes(libzip, "zip");
        EXPECT_EQ(ReadBytes(libzip), QByteArray("zip")) << QFile::encodeName(QFileInfo(libzip).fileName()).size() << " bytes";
        QFile::remove(libzip);
        QString reason;
        EXPECT_TRUE(platform::writeFileAtomically(path, "data", NewFileMode::OwnerOnly, &reason)) << reason.toStdString();
        EXPECT_EQ(ReadBytes(path), QByteArray("data"));
    }
}

// What a killed save or print left beside its file goes at the next save into that folder, once
// no one holds it and it is a minute old: a save still writing keeps its file (it holds it), and
// so does a file just made.
TEST(AtomicFile, AKilledSavesTemporaryFileGoesAtTheNextSaveInItsFolder) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("План.pdf"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file(pdf);
        if (!file.open() || !file.write(Payload(64 * 1024, 'p'))) _exit(1);
        ::raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    const QString killed = dir.filePath(left[0]);
    AtomicFile running(dir.filePath(QStringLiteral("Участок.tv3")));
    ASSERT_TRUE(running.open());
    const QStringList both = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(both.size(), 2);
    const QString live = dir.filePath(both[0] == left[0] ? both[1] : both[0]);
    const QString young = dir.filePath(QStringLiteral(".Схема.pdf.vemora-abc.tmp"));
    WriteBytes(young, "x");
    for (const QString& f : {killed, live}) ASSERT_TRUE(testing_support::SetFileAge(f, 1));
    EXPECT_TRUE(platform::writeFileAtomically(dir.filePath(QStringLiteral("Отчёт.pdf")), "%PDF-1.4"));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo::exists(young));
    ASSERT_TRUE(running.write("done"));
    ASSERT_TRUE(running.commit());
    EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("Участок.tv3"))), QByteArray("done"));
}

// A folder this user may not write to says so (run as another user when the tests run as root,
// who writes everywhere); a file that fails where none was before kept nothing.
TEST(AtomicFile, AFolderWithoutWriteRightsIsNamed) {
    if (testing_support::RanInAProcessOfItsOwn()) return;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Архив"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, readable));
    const QByteArray answer = testing_support::InChildWithWriteLimit(qint64(1) << 40, [&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return QByteArray("no other user");
        AtomicFile file(folder + QStringLiteral("/План.pdf"));
        if (file.open()) return QByteArray("opened");
        return file.errorText().toUtf8() + (file.existed() ? " | existed" : "");
    });
    EXPECT_EQ(QString::fromUtf8(answer),
              QStringLiteral("Нет прав на запись в папку «%1»: для этого пользователя она только для чтения").arg(folder));
    QFile::setPermissions(folder, readable | QFileDevice::WriteOwner);
    EXPECT_EQ(platform::fileErrorText(EEXIST), QStringLiteral("Файл с таким именем уже есть"));
}

TEST(AtomicFile, RefusedCheckAndMissingFolderChangeNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.xml"));
    WriteBytes(path, "old");
    AtomicFile f(path);
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.write("new bytes"));
    QByteArray seen;
    EXPECT_FALSE(f.commit([&](const QByteArray& written, QString& reason) {
        seen = written;
        reason = QStringLiteral("не читается");
        return false;
    }));
    EXPECT_EQ(seen, QByteArray("new bytes"));
    EXPECT_EQ(f.errorText(), QStringLiteral("не читается"));
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    QString reason;
    EXPECT_FALSE(platform::writeFileAtomically(dir.filePath(QStringLiteral("нет/файл.tv3")), "x", NewFileMode::Shared, &reason));
    EXPECT_EQ(reason, QStringLiteral("Папка «") + dir.filePath(QStringLiteral("нет")) + QStringLiteral("» не существует"));
}

// The kernel's own size limit: the write fails with EFBIG (the signal is ignored by the helper).
TEST(AtomicFile, RealFileSizeLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.tv3"));
    const QByteArray old = Payload(1000, 'o');
    WriteBytes(path, old);
    AtomicFile f(path);
    ASSERT_TRUE(f.open());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 8192;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool ok = true;
    for (int i = 0; ok && i < 10; ++i) ok = f.write(Payload(1024, 'n'));
    ok = ok && f.commit();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.errorText(), QStringLiteral("Превышен допустимый размер файла"));
    f.cancel();
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A real full disk: a small tmpfs in a mount namespace of a child process, filled up to the
// free space of each case. Skipped where the machine allows no such mount.
TEST(AtomicFile, RealFullDisk) {
    QTemporaryDir dir;
    const QString mountPoint = dir.path();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
        if (uid != 0) {
            auto put = [](const char* file, const QByteArray& text) {
                QFile f(QString::fromLatin1(file));
                return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
            };
            put("/proc/self/setgroups", "deny");
            if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
                !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
                _exit(77);
        }
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        const QByteArray mp = QFile::encodeName(mountPoint);
        if (::mount("tmpfs", mp.constData(), "tmpfs", 0, "size=128k") != 0) _exit(77);
        int failures = 0;
        for (const qint64 freeBytes : {0, 4096, 8192, 12288}) {
            const QString path = mountPoint + QStringLiteral("/Участок.tv3");
            const QString filler = mountPoint + QStringLiteral("/filler");
            const QByteArray old = Payload(10 * 1024, 'o');
            WriteBytes(path, old);
            QFile::remove(filler);
            struct statvfs vfs {};
            ::statvfs(mp.constData(), &vfs);
            const qint64 available = static_cast<qint64>(vfs.f_bavail) * static_cast<qint64>(vfs.f_frsize);
            WriteBytes(filler, QByteArray(available - freeBytes, 'f'));
            QString reason;
            const bool ok = platform::writeFileAtomically(path, Payload(20 * 1024, 'n'), NewFileMode::Shared, &reason);
            if (ok || reason != QStringLiteral("Недостаточно места на диске") || ReadBytes(path) != old ||
                QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).size() != 2)
                ++failures;
            QFile::remove(filler);
        }
        ::umount(mp.constData());
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "cases that wrote over the old file or reported success";
}

// Every byte reaches the disk in the temporary file before it replaces the target: the file
// is synced with all its bytes, then renamed, then the folder is synced; a sync that fails
// leaves the old file and says why.
TEST(AtomicFile, TheTemporaryFileIsSyncedWholeBeforeTheRename) {
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString path = folder + QStringLiteral("/Участок.tv3");
    const QByteArray old = Payload(1000, 'o'), fresh = Payload(5000, 'n');
    WriteBytes(path, old);
    {
        RecordingSyscalls rec(folder);
        AtomicFile f(path);
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.write(fresh.left(3000)));
        ASSERT_TRUE(f.write(fresh.mid(3000)));
        ASSERT_TRUE(f.commit());
        const QStringList& calls = rec.log.calls;
        ASSERT_EQ(calls.size(), 3) << calls.join(u'\n').toStdString();
        const QStringList sync = calls[0].split(u' ');
        ASSERT_EQ(sync.size(), 3);
        const QString temp = sync[1];
        EXPECT_EQ(sync[0], QStringLiteral("fsync"));
        EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QStringLiteral(".Участок.tv3."))) << temp.toStdString();
        EXPECT_EQ(sync[2], QString::number(fresh.size()));
        EXPECT_EQ(calls[1], QStringLiteral("rename %1 %2").arg(temp, path));
        EXPECT_EQ(calls[2], QStringLiteral("fsync %1 -1").arg(folder));
    }
    EXPECT_EQ(ReadBytes(path), fresh);

    QString reason;
    {
        RecordingSyscalls rec(folder);
        rec.log.failSyncSuffix = QStringLiteral(".tmp");
        EXPECT_FALSE(platform::writeFileAtomically(path, old, NewFileMode::Shared, &reason));
        EXPECT_EQ(rec.log.calls.size(), 1) << rec.log.calls.join(u'\n').toStdString();
    }
    EXPECT_EQ(reason, QStringLiteral("Ошибка ввода-вывода: диск не записал данные"));
    EXPECT_EQ(ReadBytes(path), fresh);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Участок.tv3")});
}
