#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/dictionaries.h"
#include "common/state.h"
#include "project/project_defaults.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "project/tv3_format.h"
#include "model/polygon/polygon.h"
#include "model/print/print_view.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "project_test_util.h"
#include "settings/xsd_dictionaries.h"
#include "model/records/ish_punkt.h"
#include "settings/xsd_fixture.h"
#include "support/allocated_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using namespace project_test;
using ProjectFile::ParseProject;
using ProjectFile::SplitFileLines;

namespace {

QStringList FixtureLines(const QString& name) { return SplitFileLines(FixtureBytes(name)); }

// Every written value line and block of the open project, for comparing two projects.
QStringList Snapshot() { return ProjectFile::ProjectLines(); }

// The value lines of the date tags of a written file: the project's (43, 26, 187, 215, 302) and
// those of every contour record (60, 62, 63), found by walking the pairs and blocks.
QStringList DateLines(const QStringList& lines) {
    QStringList out;
    auto contour = [&](qsizetype first, qsizetype last) {
        for (qsizetype i = first; i < last;) {
            const QString t = lines[i];
            if (t == "57" || t == "775" || t == "778") {
                i += lines[i + 1].toLongLong() + 1;
                continue;
            }
            if (t == "60" || t == "62" || t == "63") out << lines[i + 1];
            i += 2;
        }
    };
    for (qsizetype i = 2; i < lines.size() - 1;) {
        const qint64 tag = lines[i].toLongLong();
        if (ProjectFile::IsBlockTag(tag)) {
            const qsizetype n = lines[i + 1].toLongLong();
            if (tag != ProjectFile::kTagSmegnik && tag < 1000 && n > 1) contour(i + 2, i + n);
            i += n == 0 ? 2 : n + 1;
            continue;
        }
        if (tag == 43 || tag == 26 || tag == 187 || tag == 215 || tag == 302) out << lines[i + 1];
        i += 2;
    }
    return out;
}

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
    EXPECT_EQ(p.strPZKKR[0], QStringLiteral("Текст 1"));
    EXPECT_EQ(p.strPZKKR[9], QStringLiteral("Текст 10"));
    EXPECT_EQ(p.objAddress->Code_OKATO, QStringLiteral("46460000000"));
    EXPECT_EQ(p.objAddress->StreetName, QStringLiteral("Ленина"));
    EXPECT_EQ(p.objAddress->OKTMO, QStringLiteral("46760000"));
    ASSERT_EQ(p.objIshPunkty->collIshPunkty.Count(), 2);
    EXPECT_EQ(p.objIshPunkty->collIshPunkty.Item(1)->Klass, QStringLiteral("ГГС 2 класса"));
    EXPECT_EQ(p.objIshPunkty->collIshPunkty.Item(2)->Tochka->PrintObjectTochka->Rotation(), 45000);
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
    const tavSmegnik& petrov = *p.collSmegniki.Item(1);
    EXPECT_EQ(petrov.NameToList(), QStringLiteral("Петров Петр Петрович. 50:55:0010101:17"));
    EXPECT_EQ(petrov.IzvDate, QDate(2024, 3, 10));
    EXPECT_TRUE(petrov.GZK);
    ASSERT_EQ(petrov.Documents.Count(), 2);
    EXPECT_EQ(petrov.Documents.Item(2)->strName, QStringLiteral("Договор аренды"));
    EXPECT_TRUE(p.collSmegniki.Item(2)->Out);
    EXPECT_EQ(p.strPriborProject.count(QChar(13)), 1);
    ASSERT_EQ(p.objPrintView->Users().Count(), 1);
    EXPECT_EQ(p.objPrintView->Users().Item(1)->objPrintObject->Text, QStringLiteral("Надпись «север»"));
    EXPECT_TRUE(p.objPrintView->Documents().isEmpty());
    EXPECT_TRUE(p.objPrintView->IsSetting(0));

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
        // Print data: a user text's value, a pair past its block, a settings key twice, a
        // document's text past the document.
        {"user text height not a number", FileBuilder().Block(1000, {"1005", "высота"}).Lines()},
        {"user text pair past its block", FileBuilder().Block(1000, {"1001", "текст", "1005"}).Lines()},
        {"print settings key twice", FileBuilder().Tag(243, QStringLiteral("0\t2\u00A60\t2")).Lines()},
        {"document text past the document", FileBuilder().Block(1100, {"1000", "29"}).Lines()},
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

// A project file far larger than any project (a sparse one of 3 GB) is refused before a byte of
// it is read, and the open project stays; a process that may take only half a gigabyte more would
// not survive reading it.
TEST(ProjectFile, AFileFarTooLargeIsRefusedBeforeItIsRead) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("большой.tv3"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\r\n40108\r\n");
        ASSERT_TRUE(f.resize(qint64(3) << 30));
    }
    Servis::project().strNotes = QStringLiteral("старый проект");
    testing_support::MemoryLimit limit(qint64(512) << 20);
    QString error;
    EXPECT_FALSE(ProjectFile::ReadProjectFile(path, &error));
    EXPECT_EQ(error, QStringLiteral("Файл ") + path + QStringLiteral(" не прочитан: файл больше 1024 МБ"));
    EXPECT_EQ(Servis::project().strNotes, QStringLiteral("старый проект"));
}

// The caches of a contour record mean only "recompute": a file whose cache lines hold texts that
// are no numbers opens as the intact one does. A coordinate beyond any survey is refused, naming
// its tag and line.
TEST(ProjectFile, CacheLinesAreRecomputedAndFarCoordinatesRefused) {
    const QStringList good = FixtureLines(QStringLiteral("project_tp.tv3"));
    const qsizetype firstContour = good.indexOf(QStringLiteral("13"), 2);
    ASSERT_TRUE(ParseProject(good));
    const double area = Servis::project().collPolygons.Item(1)->dblAreaTemp;
    const double maxY = Servis::project().collPolygons.Item(1)->maxY;
    QStringList caches = good;
    for (int tag = 753; tag <= 757; ++tag)
        caches[caches.indexOf(QString::number(tag), firstContour) + 1] = tag % 2 ? QStringLiteral("Inf") : QStringLiteral("nan");
    Servis::ResetState();
    ASSERT_TRUE(ParseProject(caches));
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->dblAreaTemp, area);
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->maxY, maxY);

    QStringList far = good;
    const qsizetype x = far.indexOf(QStringLiteral("82"), firstContour) + 1;
    far[x] = QStringLiteral("1E+200");
    QString error;
    EXPECT_FALSE(ParseProject(far, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("тег 82, строка ") + QString::number(x + 1))) << error.toStdString();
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
        // A project saved again in another encoding: its Cyrillic would be garbled.
        {FileBuilder().Tag(152, QStringLiteral("Зона")).Lines().join(QStringLiteral("\r\n")).toUtf8(),
         "Выбранный файл не в кодировке файлов проекта (Windows-1251): похоже, он сохранён в UTF-8"},
        {"\xEF\xBB\xBF" + FileBuilder().Lines().join(QStringLiteral("\r\n")).toUtf8(),
         "Выбранный файл не в кодировке файлов проекта (Windows-1251): похоже, он сохранён в UTF-8"},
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

// A file whose structure is wrong (here a block count past the end, after 20,000 contours) is
// refused by a walk of its tags before anything is read: no contour is made (the memory held while
// it is read stays near the file's own size, where the contours alone take some 80 MB), and no
// question of the first stage (a newer version's warning) comes before the refusal. A file in
// Windows-1251 is never taken for another encoding.
TEST(ProjectFile, AWrongStructureIsRefusedBeforeAnythingIsRead) {
    FileBuilder file(40200);
    for (int i = 0; i < 20000; ++i) {
        QList<std::tuple<QString, double, double>> points;
        for (int k = 1; k <= 5; ++k) points.append({QString::number(k), 100.0 + i, 200.0 + k});
        file.Contour(QStringLiteral("ЗУ1"), 5, points);
    }
    QStringList lines = file.Tag(152, QStringLiteral("Зона")).Lines();
    lines.insert(lines.size() - 1, QStringLiteral("13"));
    lines.insert(lines.size() - 1, QStringLiteral("50"));
    QByteArray bytes;
    for (const QString& l : lines) {
        platform::appendCp1251(bytes, l);
        bytes += "\r\n";
    }
    testing_support::ScopedScriptedUi ui;
    Servis::ResetState();
    Servis::project().strNotes = QStringLiteral("открытый");
    QString error;
    const std::size_t peak = testing_support::PeakAllocatedDuring([&] { EXPECT_FALSE(ParseProject(bytes, &error)); });
    EXPECT_TRUE(error.contains(QStringLiteral("блок выходит за конец файла"))) << error.toStdString();
    EXPECT_LT(peak, std::size_t(bytes.size()) * 3) << "held " << (peak >> 20) << " MB reading a file of " << (bytes.size() >> 20) << " MB";
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_EQ(Servis::project().strNotes, QStringLiteral("открытый"));
    EXPECT_EQ(ProjectFile::WrongEncoding(FixtureBytes(QStringLiteral("project_tp.tv3"))), QString());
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
    // a name taken already makes the contour a new one: a free name from its own, and a kind
    // fitting its points (none: a point set)
    EXPECT_EQ(list.Item(2)->Name, QStringLiteral("зу11"));
    EXPECT_EQ(list.Item(2)->TipPod, 92);
    EXPECT_EQ(list.Item(3)->objTochki->Count(), 0);
    EXPECT_EQ(Servis::project().strNameKP, QStringLiteral("последняя пара"));

    // Without the final line the file counts as cut, and its last pair is read all the same.
    QStringList lines = FileBuilder().Tag(152, QStringLiteral("последняя пара")).Lines();
    lines.removeLast();
    bool cut = false;
    ASSERT_TRUE(ParseProject(lines, nullptr, &cut));
    EXPECT_TRUE(cut);
    EXPECT_EQ(Servis::project().strNameKP, QStringLiteral("последняя пара"));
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

// A save names what is wrong with the place: a folder that is not there is said to be missing,
// and the file it would have made is "не создан", never "не изменен".
TEST(ProjectFile, SaveIntoAMissingFolderSaysSo) {
    testing_support::TempHome home;
    const QString folder = home.file(QStringLiteral("Работы/нет"));
    const QString path = folder + QStringLiteral("/Участок.tv3");
    ASSERT_TRUE(ParseProject(FixtureLines(QStringLiteral("project_tp.tv3"))));
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Ошибка сохранения файла проекта"));
    QString error;
    EXPECT_FALSE(ProjectFile::SaveProject(path, &error));
    EXPECT_EQ(error, QStringLiteral("Ошибка сохранения файла проекта: Папка «") + folder +
                         QStringLiteral("» не существует\r\nФайл \"") + path + QStringLiteral("\" не создан."));
}

// A name the file system takes saves, however little room it leaves for the temporary name the
// save writes first (some 20 bytes more): 240 bytes, and the longest, 255.
TEST(ProjectFile, LongestFileNamesSave) {
    testing_support::TempHome home;
    ASSERT_TRUE(ParseProject(FixtureLines(QStringLiteral("project_tp.tv3"))));
    for (const QString& name : {QString(118, u'Ж') + QStringLiteral(".tv3"), QString(251, u'a') + QStringLiteral(".tv3")}) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        const QString path = home.file(name);
        ASSERT_TRUE(ProjectFile::SaveProject(path));
        EXPECT_EQ(testing_support::ReadBytes(path), FixtureBytes(QStringLiteral("project_tp.tv3")));
        ASSERT_TRUE(ProjectFile::SaveProject(path));  // over the file, too
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::remove(path);
    }
}

// A boundary plan as the earlier Windows versions write it (written by hand from the tag tables):
// every date unset, written "0:00:00"; Cyrillic texts coded on one line; the complex's virtual
// contour with the four placeholder point records.
TEST(ProjectFile, WindowsBoundaryPlanOpensAndWritesItsDatesBack) {
    const QByteArray original = FixtureBytes(QStringLiteral("boundary_plan.tv3"));
    bool cut = true;
    ASSERT_TRUE(ParseProject(SplitFileLines(original), nullptr, &cut));  // the strict UI: no message
    EXPECT_FALSE(cut);
    const Servis::Project& p = Servis::project();
    EXPECT_EQ(p.bytProjectType, 0);
    EXPECT_EQ(p.bytVidRabot, 8);
    EXPECT_FALSE(p.dateAcceptance.isValid());
    EXPECT_FALSE(p.dateCadastral.isValid());
    EXPECT_FALSE(p.dateDogovor.isValid());
    EXPECT_EQ(p.strVidRabot, QStringLiteral("Уточнение местоположения границ\rи площади земельного участка"));
    EXPECT_EQ(p.strPZ, QStringLiteral("Заключение:\rграницы согласованы"));
    EXPECT_EQ(p.strRazdelMP, QStringLiteral("1\r1\r1\r1\r0\r0\r0\r1\r0\r1\r1\r1\r1\r\r1\r"));
    EXPECT_DOUBLE_EQ(Servis::view().ViewScale, 0.5);

    const struct {
        const char* name;
        int kind;
        qsizetype points;
        double area;
    } contours[] = {
        {"ЗУ1", 5, 4, 2000},  {"Внутренний контур", 30, 4, 100}, {"50:01:0101010:12", 0, 4, 1512.5},
        {"50:01:0101010:13", 20, 4, 1487.5}, {"Дорога", 80, 3, 0}, {"Опоры", 90, 2, 0},
    };
    ASSERT_EQ(p.collPolygons.Count(), 6);
    for (qsizetype k = 0; k < 6; ++k) {
        const auto& c = contours[k];
        SCOPED_TRACE(c.name);
        tavPolygon& pol = *p.collPolygons.Item(k + 1);
        EXPECT_EQ(pol.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(pol.TipPod, c.kind);
        EXPECT_EQ(pol.objTochki->Count(), c.points);
        EXPECT_FALSE(pol.IzvDateSobr.isValid());
        if (c.area > 0) {
            EXPECT_NEAR(pol.TAVrealAbs(), c.area, 1e-6);
        }
    }
    EXPECT_EQ(p.collPolygons.Item(1)->objTochki->Item(1)->Name(), QStringLiteral("1"));
    EXPECT_TRUE(p.collPolygons.Item(1)->objTochki->Item(1)->IsNew);
    EXPECT_EQ(p.collPolygons.Item(1)->IzvMesto, QStringLiteral("у д. Ивановка\rв 10 часов"));
    EXPECT_EQ(p.PolAll->objTochki->Count(), 3);
    EXPECT_EQ(p.PolENK->TipPod, 33);
    EXPECT_EQ(p.collSmegniki.Count(), 1);
    // The customer is a record the reports can read (a name alone is no customer record).
    const Servis::ClientList clients = Servis::GetClientsColl(false);
    ASSERT_EQ(clients.Count(), 1);
    EXPECT_EQ(clients.Item(1)->Surname, QStringLiteral("Петров"));
    EXPECT_EQ(clients.Item(1)->Patronymic, QStringLiteral("Петрович"));

    // Written back: every date as the Windows versions write the zero date, and the same project.
    const QStringList written = ProjectFile::ProjectLines();
    const QStringList dates = DateLines(written);
    // the project's five, three in each of the eight contour records (the empty active contour is
    // the record "0")
    EXPECT_EQ(dates.size(), 5 + 3 * 8);
    EXPECT_EQ(dates, QStringList(dates.size(), QStringLiteral("0:00:00")));
    const QStringList first = Snapshot();
    ASSERT_TRUE(ParseProject(SplitFileLines(ProjectFile::ProjectFileBytes())));
    EXPECT_EQ(Snapshot(), first);
}

// A date that is not one is refused, naming the tag and the line, in the project and in a contour.
TEST(ProjectFile, BadDatesNameTheirTagAndLine) {
    const struct {
        const char* what;
        QStringList lines;
        QStringList named;
    } cases[] = {
        {"project", FileBuilder().Tag(100, "0").Tag(43, QStringLiteral("32.13.2020")).Lines(),
         {QStringLiteral("строка 6"), QStringLiteral("тег 43"), QStringLiteral("32.13.2020")}},
        {"contour", FileBuilder().Block(13, {"51", "ЗУ1", "60", "32.13.2020"}).Lines(),
         {QStringLiteral("тег 60, строка 8"), QStringLiteral("32.13.2020")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(ParseProject(c.lines, &error));
        for (const QString& part : c.named) EXPECT_TRUE(error.contains(part)) << error.toStdString();
    }
}

// A one-line text keeps its line breaks as they were: only CR has a one-line form.
TEST(ProjectFile, OneLineTextsRoundTripTheirLineBreaks) {
    Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
    for (const QString& notes : {QStringLiteral("a\nb"), QStringLiteral("a\rb"), QStringLiteral("a\r\nb"),
                                 QStringLiteral("\n\nконец\n")}) {
        SCOPED_TRACE(notes.toStdString());
        Servis::project().strNotes = notes;
        const QByteArray bytes = ProjectFile::ProjectFileBytes();
        ASSERT_TRUE(ParseProject(SplitFileLines(bytes)));
        EXPECT_EQ(Servis::project().strNotes, notes);
        EXPECT_EQ(ProjectFile::ProjectFileBytes(), bytes);
    }
    // Tag 241 with a lone LF in a file written elsewhere, byte for byte.
    QByteArray original = FixtureBytes(QStringLiteral("boundary_plan.tv3"));
    const QByteArray pair = platform::toCp1251(QStringLiteral("\r\n241\r\nЗаметки «проекта»\r\n"));
    const QByteArray withLF = platform::toCp1251(QStringLiteral("\r\n241\r\nЗаметки\nпроекта\r\n"));
    const qsizetype at = original.indexOf(pair);
    ASSERT_GT(at, 0);
    original.replace(at, pair.size(), withLF);
    ASSERT_TRUE(ParseProject(SplitFileLines(original)));
    EXPECT_EQ(Servis::project().strNotes, QStringLiteral("Заметки\nпроекта"));
    EXPECT_TRUE(ProjectFile::ProjectFileBytes().contains(withLF));
}

TEST(ProjectFile, NewBoundaryPlanWritesItsDefaultSections) {
    Servis::project().bytProjectType = 0;
    Servis::project().strPZ = QStringLiteral("старое заключение");
    Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
    const QStringList lines = ProjectFile::ProjectLines();
    const qsizetype at = lines.indexOf(QStringLiteral("15"), 2);
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[at + 1], QStringLiteral("1¦1¦1¦1¦0¦0¦0¦1¦0¦1¦1¦1¦1¦¦1¦"));
    EXPECT_TRUE(Servis::project().strPZ.isEmpty());
}

// The registry areas of multi-contour parcels (tag 30) go to the contours by their
// multi-contour name, not by their own.
TEST(ProjectFile, RegistryAreasFindTheirContoursByTheMultiContourName) {
    ASSERT_TRUE(ParseProject(FileBuilder()
                                 .Tag(30, QStringLiteral("зу5\t1500,5"))
                                 .Block(13, {"51", "Участок", "58", "5", "71", "ЗУ5(1)", "72", "1"})
                                 .Block(13, {"51", "ЗУ6(1)", "58", "5"})
                                 .Lines()));
    const auto& list = Servis::project().collPolygons;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_DOUBLE_EQ(list.Item(1)->AreaInGKN, 1500.5);
    EXPECT_DOUBLE_EQ(list.Item(2)->AreaInGKN, 0);
}

// A file cut inside its pairs opens with its last pair, and says it was cut; a whole one does not.
TEST(ProjectFile, CutFilesAreReadToTheirLastPairAndReported) {
    const QByteArray whole = FixtureBytes(QStringLiteral("boundary_plan.tv3"));
    auto cutAfter = [&whole](const QString& text) {
        const QByteArray b = platform::toCp1251(text);
        const qsizetype at = whole.indexOf(b);
        return at < 0 ? QByteArray() : whole.left(at + b.size());
    };
    const struct {
        const char* what;
        QByteArray bytes;
        bool cut;
    } cases[] = {
        {"whole", whole, false},
        {"at 100 bytes, inside the value of tag 35", whole.left(100), true},
        {"after a value's CR LF", cutAfter(QStringLiteral("\r\n241\r\nЗаметки «проекта»\r\n")), true},
        {"after a tag's CR LF", cutAfter(QStringLiteral("\r\n241\r\nЗаметки «проекта»\r\n39\r\n")), true},
        {"inside a date", cutAfter(QStringLiteral("\r\n302\r\n0:0")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        Servis::ResetState();
        bool cut = !c.cut;
        ASSERT_TRUE(ParseProject(SplitFileLines(c.bytes), nullptr, &cut));
        EXPECT_EQ(cut, c.cut);
    }
    // What the cut files keep.
    bool cut = false;
    ASSERT_TRUE(ParseProject(SplitFileLines(whole.left(100)), nullptr, &cut));
    EXPECT_EQ(Servis::project().lngAcadMashtab, 500);
    EXPECT_EQ(Servis::project().lngAcadMashtabGP, 5);  // the value as far as the file goes
    ASSERT_TRUE(ParseProject(SplitFileLines(cutAfter(QStringLiteral("\r\n241\r\nЗаметки «проекта»\r\n"))), nullptr, &cut));
    EXPECT_EQ(Servis::project().strNotes, QStringLiteral("Заметки «проекта»"));
    EXPECT_EQ(Servis::project().strPZ, QStringLiteral("Заключение:\rграницы согласованы"));
    // A last value cut so that it does not convert is left out, not a damaged file.
    ASSERT_TRUE(ParseProject(SplitFileLines(cutAfter(QStringLiteral("\r\n302\r\n0:0"))), nullptr, &cut));
    EXPECT_FALSE(Servis::project().dateInformationReg.isValid());
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
}

// After a project is read, the classifier tables are those of its type: a technical plan read
// while a boundary plan's tables are loaded gets the technical plan's document kinds.
TEST(ProjectFile, DictionariesFollowTheProjectRead) {
    xsd_testing::RegistryHome home;
    ASSERT_TRUE(home.linked());
    Servis::settings().bytVersionSchema = 5;  // boundary plan "06": its document kinds are not the plan's
    tavXSD::LoadDictionaries();
    ASSERT_EQ(tavXSD::dicts().dicDocuments.Rows(), 422);
    ASSERT_TRUE(ParseProject(FixtureLines(QStringLiteral("project_tp.tv3"))));
    EXPECT_EQ(tavXSD::dicts().dicDocuments.Rows(), 546);
    EXPECT_EQ(tavXSD::dicts().dicDocuments, tavXSD::dicts().dicDocumentsTP);
}
