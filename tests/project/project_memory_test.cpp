// Opening a project when memory is short: a file whose model would not fit is refused before it
// is read, and memory run out anywhere in the read ends the command with its message, the open
// project as it was, never the program. This program allocates through the failing operator new
// of the test support.

#include <gtest/gtest.h>

#include "common/current_error.h"
#include "common/state.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "platform/memory_room.h"
#include "project_test_util.h"
#include "support/failing_new.h"
#include "support/test_env.h"

using namespace project_test;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A project of n contours of two points, every name given twice: the reader keys each contour by
// its name and gives the second of a pair a free one.
QByteArray Contours(int n) {
    FileBuilder file;
    for (int i = 1; i <= n; ++i) {
        const QString name = S("К") + QString::number((i + 1) / 2);
        file.Contour(name, 82, {{QString::number(2 * i), 100.0 + i, 200.0}, {QString::number(2 * i + 1), 100.0 + i, 210.0}});
    }
    QByteArray bytes;
    for (const QString& line : file.Lines()) bytes += platform::toCp1251(line) + "\r\n";
    bytes.chop(2);
    return bytes;
}

// The project open before: one contour, written out for comparing.
QByteArray OpenSmallProject() {
    EXPECT_TRUE(ProjectFile::ParseProject(Contours(1)));
    return ProjectFile::ProjectFileBytes();
}

}  // namespace

TEST(ProjectOpenMemory, AProjectThatWouldNotFitIsRefusedBeforeItIsRead) {
    const QByteArray open = OpenSmallProject();
    const QByteArray bytes = Contours(4000);
    testing_support::GroupMemory group(platform::kMemoryMarginBytes + (qint64(1) << 20));
    try {
        ProjectFile::ParseProject(bytes);
        ADD_FAILURE() << "read";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), platform::kMemoryShortError);
        EXPECT_TRUE(e.description().startsWith(ProjectFile::kTooLarge + S(" около ")) &&
                    e.description().endsWith(S(", а программе сейчас доступно 1 МБ")))
            << e.description().toStdString();
    }
    EXPECT_EQ(ProjectFile::ProjectFileBytes(), open);

    // From disk, the refusal is the reader's error, not a damaged file.
    testing_support::TempHome home;
    const QString path = home.file(S("большой.tv3"));
    testing_support::WriteBytes(path, bytes);
    QString error;
    EXPECT_FALSE(ProjectFile::ReadProjectFile(path, &error));
    EXPECT_TRUE(error.startsWith(ProjectFile::kTooLarge)) << error.toStdString();
    EXPECT_EQ(ProjectFile::ProjectFileBytes(), open);
}

// Every allocation of a read in turn fails, as a process under a data limit meets it wherever the
// limit falls: each read ends in the memory message of the command with the open project untouched,
// or, where the failure was one the read can do without (an index kept beside the contours, built
// again later), with the project a read without failures gives. The keys of the contours are among
// what fails: an index whose growth may not throw (Qt's hash grows inside a function that may not)
// would end the program there, which the process of its own reports as this test failing.
TEST(ProjectOpenMemory, MemoryRunOutAnywhereInTheReadEndsTheCommandNotTheProgram) {
    if (testing_support::RanInAProcessOfItsOwn()) return;
    const QByteArray bytes = Contours(60);
    ASSERT_TRUE(ProjectFile::ParseProject(bytes));
    const QByteArray whole = ProjectFile::ProjectFileBytes();
    std::int64_t failures = 0, messages = 0;
    for (std::int64_t k = 1;; ++k) {
        const QByteArray open = OpenSmallProject();
        bool read = false;
        AppError error(0, QString());
        testing_support::FailingAllocation fail(k);
        try {
            read = ProjectFile::ParseProject(bytes);
        } catch (...) {
            error = Servis::CurrentError();
        }
        if (!fail.Failed()) {
            // The read went through before the k-th allocation: every one was tried.
            EXPECT_TRUE(read);
            break;
        }
        ++failures;
        SCOPED_TRACE(k);
        if (read) {
            ASSERT_TRUE(ProjectFile::ProjectFileBytes() == whole);
            continue;
        }
        ++messages;
        EXPECT_EQ(error.number(), platform::kMemoryShortError);
        EXPECT_EQ(error.description(), S("Недостаточно памяти: команда прервана"));
        ASSERT_TRUE(ProjectFile::ProjectFileBytes() == open);
    }
    EXPECT_GT(failures, 500);
    EXPECT_GT(messages, failures / 2);
}
