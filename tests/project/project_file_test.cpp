#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/state.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "project/tv3_format.h"
#include "model/polygon.h"
#include "model/records.h"
#include "project_test_util.h"
#include "support/scripted_ui.h"

using namespace project_test;
using ProjectFile::ParseProject;
using ProjectFile::SplitFileLines;

namespace {

QStringList FixtureLines(const QString& name) { return SplitFileLines(FixtureBytes(name)); }

// Every written value line and block of the open project, for comparing two projects.
QStringList Snapshot() { return ProjectFile::ProjectLines(); }

}  // namespace

TEST(ProjectFile, FixtureReadsBackByteForByteAndAsEqualObjects) {
    const QByteArray original = FixtureBytes(QStringLiteral("project_tp.tv3"));
    ASSERT_TRUE(ParseProject(SplitFileLines(original)));
    const Servis::Project& p = Servis::project();

    // What the file says, in the model.
    EXPECT_EQ(p.bytProjectType, 1);
    EXPECT_EQ(p.strPZ, QStringLiteral("Заключение:\rстрока вторая\rстрока третья"));
    EXPECT_EQ(p.strVidRabot, QStringLiteral("Подготовка технического плана\rв связи с созданием здания"));
    EXPECT_EQ(p.dateAcceptance, QDate(2024, 3, 15));
    EXPECT_TRUE(p.blnRightInEGRN);
    EXPECT_DOUBLE_EQ(p.dblSKPproject, 0.1);
    EXPECT_EQ(p.bytZemli, 2);
    EXPECT_EQ(p.arrTextKKR[0], QStringLiteral("Текст 1"));
    EXPECT_EQ(p.arrTextKKR[9], QStringLiteral("Текст 10"));
    EXPECT_EQ(p.objAddress->Save(), QStringLiteral("50\tМосковская обл.\tг. Подольск\rул. Ленина, д. 1"));
    EXPECT_DOUBLE_EQ(Servis::view().ViewScale, 0.25);
    EXPECT_DOUBLE_EQ(Servis::view().ViewWorldY0, 2201456.78);
    ASSERT_EQ(p.collPolygons.Count(), 4);
    EXPECT_EQ(p.collPolygons.Item(2)->Name, QStringLiteral("Здание «Б»"));
    EXPECT_TRUE(p.collPolygons.Exists(QStringLiteral("ЗУ1(1)")));
    EXPECT_EQ(p.collPolygons.Item(3)->TipPod, 30);
    const auto& building = *p.collPolygons.Item(2);
    ASSERT_EQ(building.objTochki->Count(), 4);
    EXPECT_EQ(building.objTochki->Item(1)->collZones->Count(), 2);
    EXPECT_EQ(p.PolAll->objTochki->Count(), 3);
    EXPECT_EQ(p.PolENK->TipPod, 33);
    ASSERT_EQ(p.collSmegniki.Count(), 2);
    EXPECT_EQ(p.collSmegniki.Item(1)->BlockLines.value(1), QStringLiteral("Петров Петр Петрович"));
    EXPECT_TRUE(p.collSmegniki.Item(2)->BlockLines.isEmpty());
    EXPECT_EQ(p.objPrintView->UserLines, QStringList({QStringLiteral("1"), QStringLiteral("Надпись «север»")}));

    // Written again: the same bytes; read again: the same project.
    const QByteArray written = ProjectFile::ProjectFileBytes();
    EXPECT_EQ(written, original);
    const QStringList first = Snapshot();
    ASSERT_TRUE(ParseProject(SplitFileLines(written)));
    EXPECT_EQ(Snapshot(), first);
}

TEST(ProjectFile, TypeAndWorkCodeAreWrittenBeforeTheFirstBlock) {
    Servis::project().bytProjectType = 3;
    Servis::project().bytCodeTypeTP = 2;
    const QStringList lines = ProjectFile::ProjectLines();
    const qsizetype firstBlock = lines.indexOf(QStringLiteral("11"), 2);
    ASSERT_GT(firstBlock, 5);
    EXPECT_EQ(lines.mid(0, 6), QStringList({"0", "40108", "100", "3", "102", "2"}));
    EXPECT_TRUE(lines.last().isEmpty());
}

// Files damaged in either stage: refused, and the open project, its path and the view stay.
TEST(ProjectFile, DamagedFilesLeaveTheOpenProjectUntouched) {
    const QStringList good = FixtureLines(QStringLiteral("project_tp.tv3"));
    auto edit = [&good](qsizetype i, const QString& v) {
        QStringList l = good;
        l[i] = v;
        return l;
    };
    const qsizetype firstContour = good.indexOf(QStringLiteral("13"), 2);
    const struct {
        const char* what;
        QStringList lines;
    } cases[] = {
        {"marker not a number", edit(0, QStringLiteral("нуль"))},
        {"version not a number", edit(1, QStringLiteral("4.01"))},
        {"tag not a number", edit(2, QStringLiteral("1OO"))},
        {"byte out of range", edit(3, QStringLiteral("300"))},
        {"date not a date", FileBuilder().Tag(43, QStringLiteral("вчера")).Lines()},
        {"number not a number", FileBuilder().Tag(172, QStringLiteral("0,1,2")).Lines()},
        {"boolean not a boolean", FileBuilder().Tag(217, QStringLiteral("да")).Lines()},
        {"negative block count", edit(firstContour + 1, QStringLiteral("-5"))},
        {"huge block count", edit(firstContour + 1, QStringLiteral("999999999999"))},
        {"block count past the end", edit(firstContour + 1, QString::number(good.size()))},
        {"block count not a number", edit(firstContour + 1, QStringLiteral("много"))},
        {"truncated in a contour", good.mid(0, firstContour + 40)},
        {"bad point count in a contour", FileBuilder().Block(13, {"51", "ЗУ1", "57", "-3"}).Lines()},
        // Values that pass the first stage and fail when applied.
        {"purpose not a number", FileBuilder().Tag(153, QStringLiteral("abc")).Lines()},
        {"land category beyond a byte", FileBuilder().Tag(8, QStringLiteral("300")).Lines()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::ResetState();
        Servis::project().strInitDir = QStringLiteral("/проекты/старый.tv3");
        Servis::project().strNotes = QStringLiteral("старый проект");
        Servis::view().ViewScale = 7;
        const Servis::Project* before = &Servis::project();
        QString error;
        EXPECT_FALSE(ParseProject(c.lines, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(&Servis::project(), before);
        EXPECT_EQ(Servis::project().strNotes, QStringLiteral("старый проект"));
        EXPECT_EQ(Servis::project().strInitDir, QStringLiteral("/проекты/старый.tv3"));
        EXPECT_EQ(Servis::view().ViewScale, 7);
    }
}

// Every input the fuzzer found worth keeping (fuzz/corpus/project/): each is read or refused, never a
// crash or a hang, and a refused one leaves the open project as it was.
TEST(ProjectFile, KeptFuzzInputsAreReadOrRefused) {
    const QDir corpus(QStringLiteral(VEMORA_SOURCE_DIR "/fuzz/corpus/project"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_GE(names.size(), 3);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Servis::ResetState();
        Servis::project().strNotes = QStringLiteral("открытый");
        const QStringList lines = SplitFileLines(testing_support::ReadBytes(corpus.filePath(name)));
        QString error;
        if (!ParseProject(lines, &error)) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(Servis::project().strNotes, QStringLiteral("открытый"));
        }
    }
}

TEST(ProjectFile, ReadFileReportsEmptyOneLineAndDamagedFiles) {
    testing_support::TempHome home;
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {QByteArray(), "Выбранный файл не содержит данных (пуст)"},
        {QByteArray("0\r\n"), "Выбранный файл не содержит данных"},
        {QByteArray("0\r\n40108\r\nx\r\n1\r\n\r\n"), "Выбранный файл поврежден"},
    };
    for (const auto& c : cases) {
        const QString path = home.file(QStringLiteral("проект.tv3"));
        testing_support::WriteBytes(path, c.bytes);
        QString error;
        EXPECT_FALSE(ProjectFile::ReadProjectFile(path, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
    const QString path = home.file(QStringLiteral("Участок.tv3"));
    testing_support::WriteBytes(path, FixtureBytes(QStringLiteral("project_tp.tv3")));
    Servis::project().boolSaveZapros = true;
    ASSERT_TRUE(ProjectFile::ReadProjectFile(path));
    EXPECT_EQ(Servis::project().strFileTitle, QStringLiteral("Участок"));
    EXPECT_EQ(Servis::project().strInitDir, path);
    EXPECT_FALSE(Servis::project().boolSaveZapros);
}

TEST(ProjectFile, NewerVersionWarnsAndStillReads) {
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("более новой версией Вемора"));
    ASSERT_TRUE(ParseProject(FileBuilder(40200).Tag(100, "3").Tag(9999, "неизвестный").Tag(152, "Зона").Lines()));
    EXPECT_EQ(Servis::project().bytProjectType, 3);
    EXPECT_EQ(Servis::project().strNameKP, QStringLiteral("Зона"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().buttons & platform::vbExclamation, platform::vbExclamation);
}

TEST(ProjectFile, RepeatedNamesEmptyBlocksAndTheFinalLine) {
    ASSERT_TRUE(ParseProject(FileBuilder()
                                 .Contour(QStringLiteral("ЗУ1"), 5, {{QStringLiteral("1"), 10, 20}})
                                 .Contour(QStringLiteral("зу1"), 5)
                                 .Block(13, {})
                                 .Tag(152, QStringLiteral("последняя пара"))
                                 .Lines()));
    const auto& list = Servis::project().collPolygons;
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1)->Name, QStringLiteral("ЗУ1"));
    EXPECT_EQ(list.Item(2)->Name, QStringLiteral("зу1_1"));
    EXPECT_EQ(list.Item(3)->objTochki->Count(), 0);
    EXPECT_EQ(Servis::project().strNameKP, QStringLiteral("последняя пара"));

    // Without the final line the last pair is not read.
    QStringList lines = FileBuilder().Tag(152, QStringLiteral("последняя пара")).Lines();
    lines.removeLast();
    ASSERT_TRUE(ParseProject(lines));
    EXPECT_TRUE(Servis::project().strNameKP.isEmpty());
}

TEST(ProjectFile, OlderPositionalLayout) {
    // The point cache flag set, one contour record: it becomes the point cache.
    const QStringList lines = {"1",    "0,5",          "",    "10", "20", "", "7", "210 3 0",
                               "1000180 2", "Контур 1", "100,5 200,25 н1", "101 201 2"};
    ASSERT_TRUE(ParseProject(lines));
    const auto& p = Servis::project();
    EXPECT_EQ(p.collPolygons.Count(), 0);
    ASSERT_EQ(p.PolAll->objTochki->Count(), 2);
    EXPECT_EQ(p.PolAll->Name, QStringLiteral("Контур 1"));
    EXPECT_TRUE(p.PolAll->objTochki->Item(1)->IsNew);
    EXPECT_EQ(p.PolAll->objTochki->Item(1)->Name(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(p.PolAll->objTochki->Item(2)->Y, 201);
    EXPECT_EQ(p.bytZemli, 2);
    EXPECT_EQ(p.lngAcadMashtab, 5000);  // index 3 of the first scale list
    EXPECT_DOUBLE_EQ(Servis::view().ViewScale, 0.5);
    EXPECT_EQ(p.intMashtab, 7);

    // A point count past the end of the file is refused.
    QStringList cut = lines;
    cut[8] = QStringLiteral("1000180 9");
    EXPECT_FALSE(ParseProject(cut));
}

TEST(ProjectFile, SaveIsAtomicAndReadsBack) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("Участок.tv3"));
    const QByteArray old(100000, 'x');
    testing_support::WriteBytes(path, old);
    // A reader that holds the old file open keeps reading the old file: the save puts a new
    // file in its place instead of writing into it.
    QFile held(path);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    const quint64 oldId = testing_support::FileId(path);
    ASSERT_TRUE(ParseProject(FixtureLines(QStringLiteral("project_tp.tv3"))));
    ASSERT_TRUE(ProjectFile::SaveProject(path));
    EXPECT_EQ(testing_support::ReadBytes(path), FixtureBytes(QStringLiteral("project_tp.tv3")));
    EXPECT_NE(testing_support::FileId(path), oldId);
    EXPECT_EQ(held.readAll(), old);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Участок.tv3")}));
}

TEST(ProjectFile, SaveThatFailsPartWayLeavesTheOldFileWhole) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("Участок.tv3"));
    const QByteArray old(100000, 'x');
    testing_support::WriteBytes(path, old);
    ASSERT_TRUE(ParseProject(FixtureLines(QStringLiteral("project_tp.tv3"))));
    const qint64 size = ProjectFile::ProjectFileBytes().size();
    ASSERT_GT(size, 2000);
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Ошибка сохранения файла проекта"));
    QString error;
    {
        // The disk fills up after the first half of the new file.
        testing_support::WriteLimit full(size / 2);
        EXPECT_FALSE(ProjectFile::SaveProject(path, &error));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("не изменен")));
    EXPECT_EQ(testing_support::ReadBytes(path), old);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Участок.tv3")}));
}

TEST(ProjectFile, FailedSaveLeavesTheOldFileAndSaysSo) {
    testing_support::TempHome home;
    // A folder in the way of the file: the rename over it fails after the temporary file was written.
    const QString path = home.file(QStringLiteral("Участок.tv3"));
    ASSERT_TRUE(QDir().mkpath(path));
    testing_support::WriteBytes(path + QStringLiteral("/внутри.txt"), "old");
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Ошибка сохранения файла проекта"));
    QString error;
    EXPECT_FALSE(ProjectFile::SaveProject(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("не изменен")));
    EXPECT_EQ(testing_support::ReadBytes(path + QStringLiteral("/внутри.txt")), QByteArray("old"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
