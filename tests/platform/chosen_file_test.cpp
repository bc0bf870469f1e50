// Reading a file the user or another program chose: a plain file within the cap reads, anything
// else is refused at once, saying why.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "platform/chosen_file.h"
#include "support/test_env.h"

using platform::ChosenFileRefusal;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// A FIFO that nobody writes to, named or behind a link: the read ends at once with the refusal.
TEST(ChosenFile, AFifoNobodyWritesToIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(S("канал.sig"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(S("ссылка.sig"));
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link}) {
        SCOPED_TRACE(path.toStdString());
        QByteArray bytes("unread");
        ChosenFileRefusal why;
        EXPECT_TRUE(testing_support::EndsWithoutAWriter(fifo, [&] { bytes = platform::ReadChosenFile(path, 1 << 20, why); }))
            << "the read waited for a writer";
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_EQ(why.kind, ChosenFileRefusal::NotAFile);
        EXPECT_EQ(platform::ChosenFileText(why, 1 << 20), S("это не файл, а устройство, канал или папка"));
    }
}

// A file of exactly the cap reads, one byte more is refused before it is read; devices, a folder
// and a missing file are refused with their reasons; a link to a plain file reads.
TEST(ChosenFile, PlainFilesUpToTheCapReadAndTheRestIsRefused) {
    QTemporaryDir dir;
    constexpr qint64 kCap = 4096;
    const QByteArray exact(kCap, 'a');
    Write(dir.filePath(S("ровно.sig")), exact);
    Write(dir.filePath(S("больше.sig")), exact + 'b');
    ASSERT_TRUE(QFile::link(dir.filePath(S("ровно.sig")), dir.filePath(S("ссылка.sig"))));
    ASSERT_TRUE(QFile::link(S("/dev/zero"), dir.filePath(S("ноль.sig"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("папка.sig")));
    Write(dir.filePath(S("пустой.sig")), QByteArray());
    struct Case {
        const char* name;
        ChosenFileRefusal::Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {"ровно.sig", ChosenFileRefusal::None, ""},
        {"ссылка.sig", ChosenFileRefusal::None, ""},
        {"пустой.sig", ChosenFileRefusal::None, ""},
        {"больше.sig", ChosenFileRefusal::TooLarge, "файл больше 4 КБ"},
        {"ноль.sig", ChosenFileRefusal::NotAFile, "это не файл, а устройство, канал или папка"},
        {"папка.sig", ChosenFileRefusal::NotAFile, "это не файл, а устройство, канал или папка"},
        {"нет.sig", ChosenFileRefusal::Open, "файл не найден"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChosenFileRefusal why;
        const QByteArray bytes = platform::ReadChosenFile(dir.filePath(S(c.name)), kCap, why);
        EXPECT_EQ(why.kind, c.kind);
        EXPECT_EQ(platform::ChosenFileText(why, kCap), S(c.text));
        if (c.kind != ChosenFileRefusal::None) {
            EXPECT_TRUE(bytes.isEmpty());
        }
        const int fd = platform::OpenChosenFile(dir.filePath(S(c.name)), kCap, why);
        EXPECT_EQ(why.kind, c.kind);
        EXPECT_EQ(fd >= 0, c.kind == ChosenFileRefusal::None);
        if (fd >= 0) ::close(fd);
    }
    ChosenFileRefusal why;
    EXPECT_EQ(platform::ReadChosenFile(dir.filePath(S("ровно.sig")), kCap, why), exact);
    EXPECT_EQ(platform::ChosenFileText({ChosenFileRefusal::TooLarge, 0}, qint64(200) << 20), S("файл больше 200 МБ"));
}

// A file longer than its size says (a /proc file says 0, a file may grow while it is read) reads
// whole within the cap, and one byte past the cap is refused, never read cut at it.
TEST(ChosenFile, AFileLongerThanItsSizeSaysReadsWholeOrIsRefused) {
    const QString proc = S("/proc/version");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(proc).constData(), &st), 0);
    ASSERT_EQ(st.st_size, 0);
    QFile f(proc);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    ASSERT_GT(whole.size(), 8);
    const struct {
        qint64 cap;
        ChosenFileRefusal::Kind kind;
    } cases[] = {
        {whole.size(), ChosenFileRefusal::None},
        {whole.size() + 1, ChosenFileRefusal::None},
        {whole.size() - 1, ChosenFileRefusal::TooLarge},
        {1, ChosenFileRefusal::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cap);
        ChosenFileRefusal why;
        const QByteArray bytes = platform::ReadChosenFile(proc, c.cap, why);
        EXPECT_EQ(why.kind, c.kind);
        EXPECT_EQ(bytes, c.kind == ChosenFileRefusal::None ? whole : QByteArray());
    }
}
