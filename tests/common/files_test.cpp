#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <unistd.h>

#include "common/error.h"
#include "common/files.h"
#include "common/project_state.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::WriteBytes;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

void SetAge(const QString& path, int days) { ASSERT_TRUE(testing_support::SetFileAge(path, days)); }

}  // namespace

TEST(FileNames, SplittingRules) {
    struct Case {
        const char* path;
        const char* name;
        const char* bare;
        const char* ext;
        const char* withoutExt;
        const char* folder;
        const char* folderSlash;
    } cases[] = {
        {"C:\\Data\\plan.xml", "plan.xml", "plan", ".xml", "C:\\Data\\plan", "C:\\Data", "C:\\Data\\"},
        {"/home/u/plan.v2.xml", "plan.v2.xml", "plan.v2", ".xml", "/home/u/plan.v2", "/home/u", "/home/u/"},
        {"plan.xml", "", "", ".xml", "plan", "", ""},
        {"C:\\a.b\\file", "file", "file", ".b\\file", "C:\\a", "C:\\a.b", "C:\\a.b\\"},
        {"C:\\file", "file", "file", "", "", "C:", "C:\\"},
        {"C:\\plan.xml", "plan.xml", "plan", ".xml", "C:\\plan", "C:", "C:\\"},
        {"\\plan.xml", "plan.xml", "plan", ".xml", "\\plan", "", ""},
        {"", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString p = S(c.path);
        EXPECT_EQ(tavZIP::GetFileName(p), S(c.name)) << c.path;
        EXPECT_EQ(tavZIP::GetFileName(p, true), S(c.bare)) << c.path;
        EXPECT_EQ(tavZIP::GetExtension(p), S(c.ext)) << c.path;
        EXPECT_EQ(tavZIP::GetPathWithoutExtension(p), S(c.withoutExt)) << c.path;
        EXPECT_EQ(tavZIP::GetFolder(p), S(c.folder)) << c.path;
        EXPECT_EQ(tavZIP::GetFolder(p, true), S(c.folderSlash)) << c.path;
    }
    EXPECT_EQ(tavZIP::GetExtension(S("a/B.XML"), true, true), S("xml"));
    EXPECT_EQ(tavZIP::EnsureSuffix(S("Plan.XML"), S(".xml")), S("Plan.XML"));
    EXPECT_EQ(tavZIP::EnsureSuffix(S("Plan"), S(".xml")), S("Plan.xml"));
    EXPECT_EQ(tavZIP::GetAppliedFileKind(S("scan.JPG")), S("01"));
    EXPECT_EQ(tavZIP::GetAppliedFileKind(S("/x/plan.pdf")), S("01"));
    EXPECT_EQ(tavZIP::GetAppliedFileKind(S("plan.xml")), S("02"));
    EXPECT_EQ(tavZIP::GetAppliedFileKind(S("plan")), S("02"));
}

TEST(Files, ExistenceWithAnAgeLimit) {
    testing_support::TempHome home;
    const QString a = home.file(S("a.txt")), b = home.file(S("b.txt"));
    WriteBytes(a, "a");
    WriteBytes(b, "b");
    SetAge(a, 30);
    SetAge(b, 29);
    EXPECT_FALSE(tavZIP::FileExists(a, 30));
    EXPECT_FALSE(QFile::exists(a)) << "an expired file is deleted";
    EXPECT_TRUE(tavZIP::FileExists(b, 30));
    EXPECT_TRUE(tavZIP::FileExists(b));
    EXPECT_TRUE(tavZIP::FileExists(home.path()));
    EXPECT_FALSE(tavZIP::FileExists(home.file(S("none"))));
}

TEST(Files, FoldersAreMadeOneLevelAtATime) {
    testing_support::TempHome home;
    EXPECT_TRUE(tavZIP::CreateFolder(home.file(S("one"))));
    EXPECT_TRUE(tavZIP::CreateFolder(home.file(S("one"))));
    EXPECT_FALSE(tavZIP::CreateFolder(home.file(S("x/y")), true));
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("Ошибка: Нет доступа к папке. Путь не найден(76)"));
    EXPECT_FALSE(tavZIP::CreateFolder(home.file(S("x/y"))));
}

TEST(Files, ExportFolderIsReplacedOnlyWhenTheUserAgrees) {
    testing_support::TempHome home;
    const QString folder = home.file(S("export"));
    WriteBytes(folder + S("/old.xml"), "x");
    WriteBytes(folder + S("/sub/inner.xml"), "x");
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(S("Удалить её и создать новую?"), platform::vbNo);
        EXPECT_FALSE(tavZIP::CreateExportFolder(folder));
    }
    EXPECT_TRUE(QFile::exists(folder + S("/old.xml")));
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(S("Удалить её и создать новую?"), platform::vbYes);
        EXPECT_TRUE(tavZIP::CreateExportFolder(folder));
    }
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_TRUE(tavZIP::CreateExportFolder(home.file(S("fresh")), false));
}

TEST(Files, DeletionCopyAndListing) {
    testing_support::TempHome home;
    const QString ro = home.file(S("ro.txt"));
    WriteBytes(ro, "r");
    QFile::setPermissions(ro, QFileDevice::ReadOwner);
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(S("Ошибка: Нет доступа к файлу: ") + ro);
        EXPECT_FALSE(tavZIP::DeleteFile(ro, true, true));
    }
    EXPECT_TRUE(QFile::exists(ro));
    EXPECT_FALSE(tavZIP::DeleteFile(home.file(S("none")), true, true)) << "missing: false without a message";
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(tavZIP::DeleteFile(ro));

    const QString src = home.file(S("src"));
    WriteBytes(src + S("/b.txt"), "bb");
    WriteBytes(src + S("/a.txt"), "a");
    WriteBytes(src + S("/sub/c.txt"), "c");
    SetAge(src + S("/a.txt"), 5);
    EXPECT_EQ(tavZIP::CountFiles(src), 2);
    EXPECT_THROW(tavZIP::CountFiles(home.file(S("none"))), AppError);
    EXPECT_EQ(*tavZIP::GetFiles(src), (QStringList{src + S("/a.txt"), src + S("/b.txt")}));
    EXPECT_EQ(*tavZIP::GetFiles(src, true), (QStringList{src + S("/a.txt"), src + S("/b.txt"), src + S("/sub/c.txt")}));
    EXPECT_TRUE(tavZIP::GetFiles(home.file(S("none")))->isEmpty());

    const QString copy = home.file(S("copy.txt"));
    EXPECT_TRUE(tavZIP::CopyFile(src + S("/a.txt"), copy));
    EXPECT_TRUE(tavZIP::IsSameFile(src + S("/a.txt"), copy)) << "the copy keeps the modification time";
    EXPECT_FALSE(tavZIP::CopyFile(src + S("/b.txt"), copy, false));
    EXPECT_FALSE(tavZIP::IsSameFile(src + S("/b.txt"), copy));
    EXPECT_FALSE(tavZIP::CopyFile(home.file(S("none")), copy));
    EXPECT_THROW(tavZIP::IsSameFile(home.file(S("none")), copy), AppError);

    tavZIP::CopyFolder(src, home.file(S("dst")));
    EXPECT_EQ(testing_support::ReadBytes(home.file(S("dst/sub/c.txt"))), QByteArray("c"));
    EXPECT_THROW(tavZIP::CopyFolder(src, home.file(S("dst")), false), AppError);
    tavZIP::DeleteFolder(src);
    EXPECT_FALSE(QFile::exists(src));
    tavZIP::DeleteFolder(src);  // a missing folder is not an error
}

// Two links to parents make a tree of endless depth for a walk that follows links.
TEST(Files, WalksDoNotFollowLinksToFolders) {
    testing_support::TempHome home;
    const QString root = home.file(S("tree"));
    WriteBytes(root + S("/top.txt"), "t");
    WriteBytes(root + S("/a/inner.txt"), "i");
    ASSERT_TRUE(QFile::link(root, root + S("/a/up")));
    ASSERT_TRUE(QFile::link(root + S("/a"), root + S("/a/self")));
    EXPECT_EQ(*tavZIP::GetFiles(root, true), (QStringList{root + S("/top.txt"), root + S("/a/inner.txt")}));
    // A dangling link and a loop of two links: passed over and named; the rest is copied.
    ASSERT_TRUE(QFile::link(root + S("/gone.txt"), root + S("/dangling.txt")));
    ASSERT_TRUE(QFile::link(root + S("/a/loop2"), root + S("/a/loop1")));
    ASSERT_TRUE(QFile::link(root + S("/a/loop1"), root + S("/a/loop2")));
    // A FIFO and a socket: passed over and named too, where reading the FIFO would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + S("/a/fifo")).constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(root + S("/sock"));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QStringList skipped = tavZIP::CopyFolder(root, home.file(S("copy")));
    ::close(sock);
    skipped.sort();
    EXPECT_EQ(skipped, (QStringList{root + S("/a/fifo"), root + S("/a/loop1"), root + S("/a/loop2"), root + S("/dangling.txt"),
                                    root + S("/sock")}));
    EXPECT_EQ(*tavZIP::GetFiles(home.file(S("copy")), true),
              (QStringList{home.file(S("copy/top.txt")), home.file(S("copy/a/inner.txt"))}));
}

TEST(Files, LockTest) {
    testing_support::TempHome home;
    const QString path = home.file(S("p.tv3"));
    WriteBytes(path, "0");
    int err = -1;
    EXPECT_FALSE(tavZIP::IsFileLocked(path, err));
    EXPECT_EQ(err, 0);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(tavZIP::IsFileLocked(path, err));
    EXPECT_EQ(err, 70);
    ::close(fd);
    EXPECT_FALSE(tavZIP::IsFileLocked(home.file(S("none")), err));
    EXPECT_EQ(err, 53);
    err = 5;
    EXPECT_FALSE(tavZIP::IsFileLocked(QString(), err));
    EXPECT_EQ(err, 5);
}

TEST(Paths, RelativePathsResolveAgainstTheProjectsFolderOnly) {
    EXPECT_EQ(Servis::ResolveRelativePath(S("\\scan\\a.pdf")), S("\\scan\\a.pdf")) << "no project open";
    const QString saved = Servis::project().strInitDir;
    Servis::project().strInitDir = QStringLiteral("/work/Job 5/plan.tv3");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"\\scan\\a.pdf", "/work/Job 5/scan/a.pdf"},
                 {"\\\\server\\share\\a.pdf", "\\\\server\\share\\a.pdf"},
                 {"C:\\Work\\a.pdf", "C:\\Work\\a.pdf"},
                 {"/data/a.pdf", "/data/a.pdf"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(Servis::ResolveRelativePath(S(c.in)), S(c.out)) << c.in;
    Servis::project().strInitDir = saved;
}
