#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "controls/text_file.h"
#include "platform/codec.h"
#include "support/test_env.h"

namespace {

class TextFileTest : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        testing_support::WriteBytes(path, bytes);
        return path;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(TextFileTest, ReadsWindows1251LinesEndedByCrLfOrCr) {
    const QString path = write(QStringLiteral("p.tv3"), platform::toCp1251(QStringLiteral(
                                                            "Участок №1\r\nточка\rстрока\nс переводом\r\nпоследняя")));
    TextFile f;
    f.setPath(path);
    ASSERT_TRUE(f.FileOpen(true));
    EXPECT_TRUE(f.IsOpen());
    EXPECT_FALSE(f.IsLock());
    const QStringList expected{QStringLiteral("Участок №1"), QStringLiteral("точка"),
                               QStringLiteral("строка\nс переводом"), QStringLiteral("последняя")};
    EXPECT_EQ(f.aTextAll(), expected);
    // the position stays at the end until the file is opened again
    EXPECT_TRUE(f.aTextAll().isEmpty());
    ASSERT_TRUE(f.FileOpen());
    QStringList lines;
    EXPECT_EQ(f.TextAll(QStringLiteral("\r\n"), &lines), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(lines, expected);
}

TEST(TextFileLines, SplitsAsTheReaderDoes) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n", {QString()}},
        {"a\r\n", {QStringLiteral("a")}},
        {"a\r\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\r\r\nb\r", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a\nb\n", {QStringLiteral("a\nb\n")}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFile::SplitLines(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST_F(TextFileTest, MissingFileAndClosedReaderGiveNothing) {
    TextFile f;
    f.setPath(dir.filePath(QStringLiteral("нет.tv3")));
    EXPECT_FALSE(f.FileOpen());
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.handle(), 0);
    EXPECT_EQ(f.TextAll(), QString());
    EXPECT_FALSE(f.Exists());
    f.setPath(dir.path());  // a folder is not a text file
    EXPECT_FALSE(f.FileOpen());
}

TEST_F(TextFileTest, SeparatorAfterTheOnlyLineAndEmptyFile) {
    TextFile f;
    f.setPath(write(QStringLiteral("x.txt"), "x"));
    ASSERT_TRUE(f.FileOpen());
    EXPECT_EQ(f.TextAll(), QStringLiteral("x\r"));
    f.setPath(write(QStringLiteral("empty.txt"), ""));
    ASSERT_TRUE(f.FileOpen());
    QStringList lines{QStringLiteral("old")};
    EXPECT_EQ(f.TextAll(QStringLiteral("\r"), &lines), QString());
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(TextFileTest, ReadersShareTheFileAndHoldItUntilClosed) {
    const QString path = write(QStringLiteral("p.tv3"), "1\r\n2\r\n");
    TextFile a;
    TextFile b;
    a.setPath(path);
    b.setPath(path);
    EXPECT_FALSE(TextFile::IsLocked(path));
    ASSERT_TRUE(a.FileOpen());
    ASSERT_TRUE(b.FileOpen());
    EXPECT_GE(a.handle(), 1);
    EXPECT_LE(a.handle(), 255);
    EXPECT_NE(a.handle(), b.handle());
    EXPECT_EQ(a.aTextAll(), b.aTextAll());
    EXPECT_TRUE(TextFile::IsLocked(path));
    // a new path closes the file
    a.setPath(dir.filePath(QStringLiteral("other.tv3")));
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(a.handle(), 0);
    EXPECT_TRUE(TextFile::IsLocked(path));
    {
        TextFile c;
        c.setPath(path);
        ASSERT_TRUE(c.FileOpen());
    }  // destroying a reader closes it
    b.FileClose();
    EXPECT_FALSE(TextFile::IsLocked(path));
    EXPECT_FALSE(QFileInfo::exists(TextFile::LockFolder(path)));
}

TEST_F(TextFileTest, AnotherProcessSeesTheFileLockedButCanReadIt) {
    const QString path = write(QStringLiteral("Проект.tv3"), "0\r\n40108\r\n");
    auto startHolder = [&](QProcess& p) {
        p.start(QStringLiteral(TEXT_FILE_HOLDER), {path});
        EXPECT_TRUE(p.waitForStarted(10000));
        EXPECT_TRUE(p.waitForReadyRead(10000));
        EXPECT_EQ(p.readLine().trimmed(), QByteArray("ready 2"));
    };
    {
        QProcess holder;
        startHolder(holder);
        EXPECT_TRUE(TextFile::IsLocked(path));
        // the locked file can still be read, as the read-only open does
        TextFile reader;
        reader.setPath(path);
        ASSERT_TRUE(reader.FileOpen());
        EXPECT_EQ(reader.aTextAll().size(), 2);
        reader.FileClose();
        EXPECT_TRUE(TextFile::IsLocked(path));
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(10000));
        EXPECT_EQ(holder.exitCode(), 0);
        EXPECT_FALSE(TextFile::IsLocked(path));
    }
    {
        // a holder that dies without closing leaves a stale hold, which the next test removes
        QProcess holder;
        startHolder(holder);
        holder.kill();
        ASSERT_TRUE(holder.waitForFinished(10000));
        EXPECT_FALSE(QDir(TextFile::LockFolder(path)).isEmpty(QDir::Files | QDir::Hidden));
        EXPECT_FALSE(TextFile::IsLocked(path));
        EXPECT_FALSE(QFileInfo::exists(TextFile::LockFolder(path)));
    }
    {
        // a holder killed and not yet collected by its parent (a zombie) holds nothing either
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            TextFile held;
            held.setPath(path);
            const char ok = held.FileOpen() ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            ::kill(::getpid(), SIGKILL);
        }
        char ok = 0;
        ASSERT_EQ(::read(ready[0], &ok, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(ok, 'y');
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
        EXPECT_FALSE(TextFile::IsLocked(path));
        ::waitpid(child, nullptr, 0);
    }
}

TEST_F(TextFileTest, ExistsCountsNormalFilesMatchingThePattern) {
    write(QStringLiteral("a.tv3"), "x");
    write(QStringLiteral(".hidden.tv3"), "x");
    TextFile f;
    f.setPath(dir.filePath(QStringLiteral("a.tv3")));
    EXPECT_TRUE(f.Exists());
    f.setPath(dir.filePath(QStringLiteral("*.tv3")));
    EXPECT_TRUE(f.Exists());
    f.setPath(dir.filePath(QStringLiteral(".hidden.tv3")));
    EXPECT_FALSE(f.Exists());
    f.setPath(dir.filePath(QStringLiteral("*.xml")));
    EXPECT_FALSE(f.Exists());
}
