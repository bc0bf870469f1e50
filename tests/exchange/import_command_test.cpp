#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

#include <bit>
#include <cmath>

#include <sys/stat.h>
#include <zip.h>

#include "common/project_state.h"
#include "common/state.h"
#include "exchange/catalogue.h"
#include "exchange/import_command.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/codec.h"
#include "platform/memory_room.h"
#include "project/project_writer.h"
#include "project/undo.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "vector_fixture.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray ImportKat(std::initializer_list<const char*> names) {
    QByteArray out;
    int i = 0;
    for (const char* n : names) {
        ++i;
        out += platform::toCp1251(QString::fromUtf8(n).leftJustified(10, u' ') + QStringLiteral("100 ") +
                                  QString::number(100 + i) + u' ' + QString::number(200 + i) + QStringLiteral(" 0\r\n"));
    }
    return out;
}

// A fresh project, the hooks recording what the command asked of the main window, and a
// temporary folder for the files and the run's unpacking.
class ImportCommand : public ::testing::Test {
protected:
    ImportCommand() {
        auto& pr = Servis::project();
        pr.PolAll = std::make_shared<tavPolygon>();
        Servis::startup().TempFolder = home.file(S("tmp")) + u'/';
        QDir().mkpath(home.file(S("tmp")));
        hooks.SetStatus = [this](const QString& t) { statuses << t; };
        hooks.ProjectName = [this] { return name; };
        hooks.SetProjectName = [this](const QString& n) { name = n; };
        hooks.fgKontur_Update = [this] { ++konturUpdates; };
        hooks.fgAllZap = [this] { ++allZaps; };
        hooks.AddUndo = [this](quint8 scope, quint8 kind) {
            undos << kind;
            undo.AddUndo(scope, kind, Undo::Refresh{});
        };
    }
    QString File(const char* name, const QByteArray& bytes) {
        const QString path = home.file(S(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteBytes(path, bytes);
        return path;
    }
    void Run(const QStringList& files) {
        state.collFilesImport = files;
        Exchange::ImportKoor(state, false, hooks);
    }
    qsizetype Pool() const { return Servis::project().PolAll->objTochki->Count(); }
    QStringList Contours() const {
        QStringList out;
        for (const auto& c : Servis::project().collPolygons) out << c->Name;
        return out;
    }
    // Whatever is left in the unpacking folder.
    QStringList Leftovers() const { return QDir(home.file(S("tmp"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    Exchange::ImportState state;
    Exchange::ImportHooks hooks;
    Undo::UndoStacks undo;
    QStringList statuses;
    QList<quint8> undos;
    QString name;
    int konturUpdates = 0, allZaps = 0;
};

void ImportMakeZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries, zip_flags_t flags = ZIP_FL_ENC_UTF_8,
                   bool link = false) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t i = zip_file_add(za, name.constData(), src, flags);
        ASSERT_GE(i, 0) << zip_strerror(za);
        if (link) zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

}  // namespace

TEST_F(ImportCommand, ReadsTheListBackwardsAndNamesAnUnnamedProject) {
    const QString a = File("a.kat", ImportKat({"1", "2"}));
    const QString b = File("b.txt", S("Высота H\r\n  1.|3                        1            2             |\r\n").toUtf8());
    Run({a, b});
    EXPECT_EQ(Pool(), 3);
    EXPECT_EQ(Servis::project().PolAll->objTochki->Item(1)->Name(), S("3"));  // b.txt first
    EXPECT_EQ(name, S("a"));
    EXPECT_EQ(state.strFileImport, a);
    EXPECT_EQ(undos, (QList<quint8>{18, 17}));
    EXPECT_EQ(allZaps, 1);
    EXPECT_TRUE(statuses.contains(S("Импорт файла: ") + b));
    EXPECT_EQ(statuses.last(), S("Импорт завершен."));

    // A named project keeps its name.
    name = S("Мой");
    Run({a});
    EXPECT_EQ(name, S("Мой"));
    EXPECT_EQ(Pool(), 5);

    // Undo "Импорт из Credo" gives the pool back as it was.
    EXPECT_EQ(undo.UndoToolTip(), S("Отменить: Импорт из Credo"));
    undo.Undo(Undo::Refresh{});
    EXPECT_EQ(Servis::project().PolAll->objTochki->Count(), 3);
}

TEST_F(ImportCommand, NotesOfFilesWithoutDataAndOfKindsNotRead) {
    ui->ExpectMessage(S("Импорт данных файлов не поддерживается: b.xml; a.xml"));
    Run({File("a.xml", "<a/>"), File("b.xml", "<b/>")});
    EXPECT_EQ(ui->shown().last().text, S("Импорт данных файлов не поддерживается: b.xml; a.xml"));
    EXPECT_TRUE(name.isEmpty());

    ui->ExpectMessage(S("Файл b.txt не содержит данных; Файл a.kat не содержит данных; Выбранные файлы не содержат координат"));
    Run({File("a.kat", ""), File("b.txt", "")});

    // A file of another extension is passed over without a note.
    ui->ExpectMessage(S("Выбранные файлы не содержат координат"));
    Run({File("c.doc", "text")});
    EXPECT_EQ(ui->shown().last().text, S("Выбранные файлы не содержат координат"));
    EXPECT_TRUE(undos.isEmpty());

    // A plain text of coordinates, passed over or no catalogue: the note points to the command that reads it.
    for (const char* plain : {"c.csv", "d.txt"}) {
        ui->ExpectMessage(S("Выбранные файлы не содержат координат.\r\nКоординаты из текстового файла (TXT, CSV) в "
                            "произвольном формате загружает команда «Импорт координат из произвольного файла...» (Ctrl+Shift+I)."));
        Run({File(plain, "1;7402100,15;2195300,20\r\n")});
    }
}

TEST_F(ImportCommand, AskForDescriptionFilesOnceAndStopReadingVectorsAfterACancelledChoice) {
    const QString t1 = File("t1.top", ImportKat({"1", "2", "3"}));
    const QString t2 = File("t2.TOP", ImportKat({"4", "5", "6"}));
    File("t1.abr", "1 -1\r\n2 -1\r\n3 -1\r\n /LE:0 / KL:1\r\n");
    File("t2.ABR", "4 -1\r\n5 -1\r\n /LE:0 / KL:1\r\n");
    ui->ExpectMessage(S("Импортировать файлы описания контуров?"), platform::vbYes);
    Run({t1, t2});
    EXPECT_EQ(Pool(), 6);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 2);
    EXPECT_EQ(konturUpdates, 1);
    EXPECT_EQ(undos, (QList<quint8>{17}));  // one step for the command
    EXPECT_TRUE(statuses.contains(S("Импорт завершен успешно.")));

    // Cancelling the choice at a.geojson leaves b.zem unread but c.kat is read; the choice is offered once.
    int chooser = 0;
    hooks.ChooseWGSCoordSystem = [&] {
        ++chooser;
        return false;
    };
    const QString zem = File("b.zem", "<WonderLand><Doc><Points><P X=\"1\" Y=\"2\"/></Points></Doc></WonderLand>");
    Run({File("c.kat", ImportKat({"9"})), zem, File("a.geojson", "{}"), File("d.kml", "<kml/>")});
    EXPECT_EQ(chooser, 1);
    EXPECT_EQ(Pool(), 7);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 2);
}

TEST_F(ImportCommand, DescriptionFileDroppedObjectsReachTheStatus) {
    File("t.abr", "1 -1\r\n /LE:0 / KL:1\r\n");
    ui->ExpectMessage(S("Импортировать файлы описания контуров?"), platform::vbYes);
    Run({File("t.top", ImportKat({"1", "2"}))});
    EXPECT_TRUE(statuses.contains(S("Импорт завершен успешно. Отсеяно 1 некорректных площадных(линейных) объектов")));
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
}

// The command takes a plain line's bytes as they stand and decodes only the others: every line
// gives the point the catalogue reader gives from the decoded line, the import-name rule applied.
TEST_F(ImportCommand, ACatalogueFileGivesThePointsOfItsDecodedLines) {
    const QStringList lines = {
        S("1         100     400000.125          1200000.50           0"),  // as the export writes it
        S("  a b     100 1,5 -2"),                  // a blank inside the name, a decimal comma, Y last
        S("1234567897 100 +7 -0"),                  // nine characters of name, the tenth passed over
        S("н12       100 1e3 .5 0"),                // a new point's mark, an exponent, no whole part
        S("12        100 00012.5000 12.345678901234567890123 x"),  // more digits than 53 bits hold
        S("7         100\t5\t6"),                    // tabs
        S("8         100 5 6 /TS:\"Р-8\""),          // a rename
        S("9         100 5 6 /K:"),                 // a mark
        S(""), S("      "),                         // blank lines
        S("10        100 1e-400 99999999.99 0"),    // below the smallest double
        S("11        100 -1000000000 1e9"),          // the limits of a coordinate
    };
    auto expected = Exchange::ReadKatTop(lines, S("a.kat")).points;
    expected->TochkiNameImport();
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    for (const QByteArray& bytes : {platform::toCp1251(text), text.toUtf8()}) {
        Servis::project().PolAll = std::make_shared<tavPolygon>();
        Run({File("a.kat", bytes)});
        ASSERT_EQ(Pool(), expected->objTochki->Count());
        for (qsizetype i = 1; i <= Pool(); ++i) {
            const tavTochka& got = *Servis::project().PolAll->objTochki->Item(i);
            const tavTochka& want = *expected->objTochki->Item(i);
            SCOPED_TRACE(want.Name().toStdString());
            EXPECT_EQ(got.Name(), want.Name());
            EXPECT_EQ(got.IsNew, want.IsNew);
            EXPECT_EQ(std::bit_cast<quint64>(got.X), std::bit_cast<quint64>(want.X));
            EXPECT_EQ(std::bit_cast<quint64>(got.Y), std::bit_cast<quint64>(want.Y));
            EXPECT_EQ(got.MZ(), S("-"));
            EXPECT_EQ(got.Gran(), S("-"));
        }
    }
}

// One rule whatever the order of the files: a file that fails adds nothing, the message names it
// and says the others came, and every other file is read.
TEST_F(ImportCommand, AFailingFileAddsNothingAndTheOthersAreReadInAnyOrder) {
    // b.kat is bad at line 12 (a trailing blank line is fine).
    QByteArray bad = ImportKat({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
    bad += platform::toCp1251(S("12        100 5x 6 0\r\n\r\n"));
    const QString a = File("a.kat", ImportKat({"1"}) + "\r\n");
    const QString b = File("b.kat", bad);
    const QString c = File("c.fo3", "_ТАБЛИЦА_КООРДИНАТ [ [1 1 2 0] [2 3 4 0] ] _участок [ _контур [0 1] ]");
    for (const QStringList& order : {QStringList{a, b, c}, QStringList{b, c, a}, QStringList{c, a, b}}) {
        SCOPED_TRACE(QFileInfo(order.first()).fileName().toStdString());
        Servis::project().PolAll = std::make_shared<tavPolygon>();
        Servis::project().collPolygons.Clear();
        statuses.clear();
        ui->ExpectMessage(S("Файл b.kat, строка 12: X \"5x\" не является числом"));
        Run(order);
        EXPECT_TRUE(ui->shown().last().text.endsWith(S("Из файлов с ошибками ничего не добавлено; остальные файлы импортированы")))
            << ui->shown().last().text.toStdString();
        EXPECT_EQ(Pool(), 3);
        EXPECT_EQ(Contours().size(), 1);
        EXPECT_EQ(statuses.last(), S("Импорт завершен, но файл b.kat не прочитан."));
        EXPECT_TRUE(Leftovers().isEmpty());
    }
}

// A refused file, or files that brought nothing, never end in the status of a done import; the
// refusal of a catalogue line says what a line holds.
TEST_F(ImportCommand, ARefusedImportIsNeverReportedDone) {
    // The common "name X Y H" layout: read by the catalogue's own it would give a point "1 451210."
    // with X and Y taken from the Y and the height.
    const QString kat = File("uchastok.kat", platform::toCp1251(S("1 451210.45 1298710.32 125.30\r\n")));
    ui->ExpectMessage(S("Файл uchastok.kat, строка 1: «451210.45» занимает символы 9–11, через границу имени точки и кода. Строка "
                        "каталога: имя точки в символах 1–9, с 11-го символа код, X и Y через пробелы"));
    Run({kat});
    EXPECT_EQ(Pool(), 0);
    EXPECT_EQ(statuses.last(), S("Импорт не выполнен: файл uchastok.kat не прочитан."));
    EXPECT_FALSE(statuses.contains(S("Импорт завершен.")));

    statuses.clear();
    hooks.ChooseWGSCoordSystem = [] { return true; };
    ui->ExpectMessage(S("Файл y.zem не удалось прочитать: "));
    Run({File("y.zem", "<WonderLand>")});
    EXPECT_EQ(statuses.last(), S("Импорт не выполнен."));

    statuses.clear();
    ui->ExpectMessage(S("Выбранные файлы не содержат координат"));
    Run({File("empty.txt", "Высота H\r\n")});
    EXPECT_EQ(statuses.last(), S("Импорт не выполнен."));
}

// A file that is none (a FIFO another program left, a folder named as an archive) is named with
// what it is, and nothing waits on it.
TEST_F(ImportCommand, ASpecialFileIsNamedWithWhatItIs) {
    const QString fifo = home.file(S("точки.kat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ui->ExpectMessage(S("Ошибка: Файл «") + fifo + S("» не прочитан: это не файл, а устройство, канал или папка"));
    ui->ExpectMessage(S("Выбранные файлы не содержат координат"));
    Run({fifo});
    EXPECT_EQ(Pool(), 0);

    const QString folder = home.file(S("архив.zip"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ui->ExpectMessage(S("Архив \"") + folder + S("\" не распакован: это не файл, а устройство, канал или папка"));
    ui->ExpectMessage(S("Выбранные файлы не содержат координат"));
    Run({folder});
    EXPECT_EQ(Pool(), 0);
    EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(ImportCommand, ArgoDrawingsThatFailOrHoldNothingAreNoted) {
    hooks.ChooseWGSCoordSystem = [] { return true; };
    ui->ExpectMessage(S("Файл x.zem не содержит данных; Файл y.zem не удалось прочитать: "));
    Run({File("y.zem", "<WonderLand>"), File("x.zem", "<WonderLand><Doc/></WonderLand>")});
    EXPECT_TRUE(ui->shown().last().text.startsWith(S("Файл x.zem не содержит данных; Файл y.zem не удалось прочитать: ")));

    const QString good = File("g.zem",
                              "<WonderLand><Doc><Points><P X=\"1\" Y=\"2\"/><P X=\"3\" Y=\"4\"/><P X=\"5\" Y=\"0\"/></Points>"
                              "<Contours><ClosedAreaContour><Points>0;1;2</Points></ClosedAreaContour></Contours></Doc></WonderLand>");
    name.clear();
    Run({good});
    EXPECT_EQ(Contours(), (QStringList{S("g.zem"), S("1")}));
    EXPECT_EQ(undos.last(), 39);
    EXPECT_EQ(name, S("g"));
}

TEST_F(ImportCommand, ArchivesAreReadFromTheRunsFolderWhichGoesAfterwards) {
    const QString zip = home.file(S("pack.zip"));
    ImportMakeZip(zip, {{"a.kat", ImportKat({"1", "2"})}, {"sub/b.top", ImportKat({"3"})}});
    const QByteArray before = ReadBytes(zip);
    ui->ExpectMessage(S("Импортировать файлы описания контуров?"), platform::vbNo);
    Run({zip});
    EXPECT_EQ(Pool(), 3);
    EXPECT_EQ(ReadBytes(zip), before);
    EXPECT_TRUE(Leftovers().isEmpty());

    // An unflagged name in the DOS code page.
    const QString dos = home.file(S("dos.zip"));
    ImportMakeZip(dos, {{platform::toCp866(S("Участок.kat")), ImportKat({"4"})}}, ZIP_FL_ENC_RAW);
    name.clear();
    Run({dos});
    EXPECT_EQ(name, S("Участок"));
    EXPECT_EQ(Pool(), 4);

    // Names leaving the folder and links refuse their archive; nothing is written outside.
    for (const QByteArray& evil : {QByteArray("../x.kat"), QByteArray("/x.kat"), QByteArray("C:\\x.kat")}) {
        SCOPED_TRACE(evil.toStdString());
        const QString bad = home.file(S("bad.zip"));
        ImportMakeZip(bad, {{"ok.kat", ImportKat({"5"})}, {evil, ImportKat({"6"})}});
        ui->ExpectMessage(S("не распакован"));
        ui->ExpectMessage(S("Выбранные файлы не содержат координат"));
        Run({bad});
        EXPECT_EQ(Pool(), 4);
        EXPECT_FALSE(QFileInfo::exists(home.file(S("x.kat"))));
        EXPECT_FALSE(QFileInfo::exists(S("/x.kat")));
    }
    const QString linked = home.file(S("link.zip"));
    ImportMakeZip(linked, {{"l.kat", "/etc/passwd"}}, ZIP_FL_ENC_UTF_8, true);
    ui->ExpectMessage(S("не распакован"));
    ui->ExpectMessage(S("Выбранные файлы не содержат координат"));
    Run({linked});
    EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(ImportCommand, TheDialogOffersTheFiltersAndStartsInTheLastFolder) {
    state.strFileImport = home.file(S("old/a.kat"));
    ui->ExpectOpenFile({});
    Exchange::ImportKoor(state, true, hooks);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(Leftovers().isEmpty());
    const QStringList filters = Exchange::ImportFilters(0);
    EXPECT_EQ(filters.size(), 14);
    EXPECT_EQ(filters.at(11), S("Чертеж АРГО (*.zem)"));
    EXPECT_EQ(Exchange::ImportFilters(1).first(), S("Поддерживаемые форматы (*.xml *.zip)"));
}

TEST_F(ImportCommand, MapInfoFilesNameTheirContoursOrAddNothing) {
    const QByteArray head = "Version 300\r\nColumns 1\r\n  Name Char(32)\r\nData\r\n";
    const QString good = File("a.mif", head + "Pline 2\r\n1 2\r\n3 4\r\nPline 2\r\n5 6\r\n7 8\r\n");
    File("a.mid", platform::toCp1251(S("\"Дорога\"\r\n\"Дорога\"\r\n")));
    // The second object has no MID row: nothing of b.mif is added.
    const QString bad = File("b.mif", head + "Pline 2\r\n1 2\r\n3 4\r\nPline 2\r\n5 6\r\n7 8\r\n");
    File("b.mid", "\"x\"\r\n");
    ui->ExpectMessage(S("Файл b.mif, строка 8"));
    Run({bad, good});
    // a.mif was read first: two contours named by the MID (no cadastral column: the first column
    // as it stands), the second one made unique.
    const QStringList names = Contours();
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names.at(0), S("\"Дорога\""));
    EXPECT_NE(names.at(1), names.at(0));
    EXPECT_EQ(undos, (QList<quint8>{33}));
}

// Objects that hold a coordinate the program cannot take (past the plane range, a latitude past
// 90°, a longitude past 180°, a value that is not finite) are left out whole and named in the
// note; the rest of the file comes in, and the project still saves.
TEST_F(ImportCommand, ObjectsOutOfRangeAreLeftOutNamedAndTheProjectSaves) {
    vector_fixture::UseWgsZone();
    hooks.ChooseWGSCoordSystem = [] { return true; };
    const QByteArray mifHead = "Version 300\r\nColumns 1\r\n  Name Char(32)\r\nData\r\n";
    const auto mif = [&](const QByteArray& bad) {
        return mifHead + "Pline 2\r\n1000 2000\r\n1100 2100\r\nRegion 1\r\n  4\r\n" + bad + "\r\n10 20\r\n10 10\r\n" + bad + "\r\n";
    };
    const QByteArray mid = "Хорошая\r\nПлохая\r\n";
    const auto zem = [](const QByteArray& badX) {
        return "<WonderLand><Doc><Points>"
               "<P X=\"100\" Y=\"200\"><Name Value=\"1\"/></P><P X=\"110\" Y=\"210\"><Name Value=\"2\"/></P>"
               "<P X=\"" + badX + "\" Y=\"220\"><Name Value=\"3\"/></P></Points><Contours>"
               "<Line><Name Value=\"Хорошая\"/><Points>0;1</Points></Line>"
               "<ClosedAreaContour><Name Value=\"Плохая\"/><Points>0;1;2</Points></ClosedAreaContour>"
               "</Contours></Doc></WonderLand>";
    };
    const auto kml = [](const QByteArray& bad) {
        return "<kml><Document>"
               "<Placemark><name>Хорошая</name><LineString><coordinates>39,55.9,0 39.001,55.901,0</coordinates></LineString></Placemark>"
               "<Placemark><name>Плохая</name><Polygon><outerBoundaryIs><LinearRing><coordinates>39,55.9 39.001,55.9 "
               "39.001,55.901 39,55.9</coordinates></LinearRing></outerBoundaryIs><innerBoundaryIs><LinearRing><coordinates>" +
               bad + " 39.0005,55.9005 39.0004,55.9005</coordinates></LinearRing></innerBoundaryIs></Polygon></Placemark>"
               "</Document></kml>";
    };
    const auto geojson = [](const QByteArray& bad, const QByteArray& crs) {
        return "{\"type\":\"FeatureCollection\",\"features\":["
               "{\"type\":\"Feature\",\"properties\":{\"name\":\"Хорошая\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[39,55.9],[39.001,55.901]]}},"
               "{\"type\":\"Feature\",\"properties\":{\"name\":\"Плохая\"},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":"
               "[[[39,55.9],[39.001,55.9],[39.001,55.901],[39,55.9]],[" + bad + ",[39.0005,55.9005],[39.0004,55.9005]]]}}]" +
               (crs.isEmpty() ? QByteArray() : ",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"" + crs + "\"}}") + "}";
    };
    // A drawing's point out of range is named too, and so is each contour that refers to it. JSON
    // holds no value that is not finite (its parser refuses the file).
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* skipped = "1 (Плохая)";
    } cases[] = {
        {"big.mif", mif("1e308 5")},
        {"negative.mif", mif("5 -2e9")},
        {"infinite.mif", mif("1e999 5")},
        {"big.zem", zem("1e308"), "2 (точка 3, Плохая)"},
        {"infinite.zem", zem("1e999"), "2 (точка 3, Плохая)"},
        {"latitude.kml", kml("39,200")},
        {"longitude.kml", kml("1e308,55.9")},
        {"infinite.kml", kml("39,1e999")},
        {"latitude.geojson", geojson("[39,200]", "")},
        {"longitude.geojson", geojson("[1e308,55.9]", "EPSG:4326")},
        {"easting.geojson", geojson("[1e308,7500000]", "EPSG:3857")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Servis::project().collPolygons.Clear();
        Servis::project().PolAll = std::make_shared<tavPolygon>();
        const QString path = File(c.file, c.bytes);
        if (path.endsWith(S(".mif"))) File(QFileInfo(path).completeBaseName().append(".mid").toUtf8().constData(), platform::toCp1251(S(mid.constData())));
        ui->ExpectMessage(S("Файл ") + S(c.file) + S(": пропущено объектов с координатами вне допустимого диапазона: ") + S(c.skipped));
        Run({path});
        EXPECT_EQ(ui->pending(), 0);
        QStringList names = Contours();
        ASSERT_FALSE(names.isEmpty());
        EXPECT_TRUE(names.filter(S("Плохая")).isEmpty()) << names.join(u',').toStdString();
        for (const auto& contour : Servis::project().collPolygons)
            for (const auto& p : *contour->objTochki)
                EXPECT_TRUE(std::fabs(p->X) < 1e7 && std::fabs(p->Y) < 1e7) << p->X << ' ' << p->Y;
        QString error;
        EXPECT_TRUE(ProjectFile::SaveProject(home.file(S("saved.tv3")), &error)) << error.toStdString();
    }
}

// A ZIP of many one-point catalogues is one undo step, taken once: a snapshot of the whole project
// for each file made the command's time grow with the square of the files. The catalogues' step
// holds the points and the contours of the files read after them too (a GeoMetr list, a drawing).
// One undo takes every file back.
TEST_F(ImportCommand, AnArchiveOfManyFilesIsOneUndoStepTakenOnce) {
    constexpr int kFiles = 300;
    QList<QPair<QByteArray, QByteArray>> entries;
    for (int i = 0; i < kFiles; ++i) entries.append({"p" + QByteArray::number(i) + ".kat", ImportKat({"1"})});
    const QString zip = home.file(S("many.zip"));
    ImportMakeZip(zip, entries);
    // The list is read from its end: the archive's catalogues first.
    const QString geoMetr = File("b.txt", S("Высота H\r\n  1.|3                        1            2             |\r\n").toUtf8());
    const QString drawing = File("g.zem", "<WonderLand><Doc><Points><P X=\"1\" Y=\"2\"/><P X=\"3\" Y=\"4\"/><P X=\"5\" Y=\"0\"/></Points>"
                                          "<Contours><ClosedAreaContour><Points>0;1;2</Points></ClosedAreaContour></Contours></Doc></WonderLand>");
    Run({geoMetr, drawing, zip});
    EXPECT_EQ(Pool(), kFiles + 1);
    EXPECT_FALSE(Contours().isEmpty());
    EXPECT_EQ(undos, QList<quint8>{17});
    ASSERT_EQ(undo.collUndo().Count(), 1);
    undo.Undo(Undo::Refresh{});
    EXPECT_EQ(Pool(), 0);
    EXPECT_EQ(Contours(), QStringList());
}

// The closing status of XML files follows what each file took, whatever note came with it: one
// that took something with objects skipped is done; one read with nothing taken, an import whose
// options were cancelled and a refused file are not.
TEST_F(ImportCommand, TheXmlStatusFollowsWhatTheFileTook) {
    struct Case {
        const char* what;
        Exchange::XmlFileOutcome outcome;
        bool done;
    };
    const Case cases[] = {
        {"took some, skipped some", {false, S("Файл a.xml: пропущено объектов с ошибками: 2"), true}, true},
        {"took nothing", {false, QString(), false}, false},
        {"cancelled", {false, QString(), false}, false},
        {"refused", {true, QString(), false}, false},
    };
    const QString xml = File("a.xml", "<x/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        statuses.clear();
        hooks.ImportXMLFile = [&c](const QString&, Exchange::XmlBatch&) { return c.outcome; };
        ui->Clear();
        if (!c.outcome.note.isEmpty()) ui->ExpectMessage(c.outcome.note);
        if (c.outcome.unsupported) ui->ExpectMessage(S("Импорт данных файлов не поддерживается: a.xml"));
        Run({xml});
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.last() == S("Импорт завершен."), c.done) << statuses.last().toStdString();
    }
}

// Every format counts what it would hold before it reads the file: with no room left beside the
// project (a container's limit all but taken) each file is refused naming itself and the sizes,
// and the project, its undo steps included, stays as it was.
TEST_F(ImportCommand, EveryFormatIsRefusedBeforeItIsReadWhenItWouldNotFit) {
    hooks.ChooseWGSCoordSystem = [] { return true; };
    Run({File("old.kat", ImportKat({"1", "2", "3"}))});
    undos.clear();
    const QByteArray before = ProjectFile::ProjectFileBytes();
    testing_support::GroupMemory group(platform::kMemoryMarginBytes);
    const struct {
        const char* file;
        QByteArray bytes;
        const char* what;  // what would hold the memory
    } cases[] = {
        {"a.kat", ImportKat({"1", "2"}), "его точки (2) заняли бы в проекте"},
        {"a.top", ImportKat({"1", "2", "3", "4"}), "его точки (4) заняли бы в проекте"},
        {"a.txt", "Высота H\r\n1.| 1  100.00  200.00\r\n", "его данные заняли бы при чтении"},
        {"a.fo3", "_ТАБЛИЦА_КООРДИНАТ [ [1 1 2 0] [2 3 4 0] ] _участок [ _контур [0 1] ]", "его данные заняли бы при чтении"},
        {"a.mif", "Version 300\r\nData\r\nPoint 1 2\r\n", "его данные заняли бы при чтении"},
        {"a.geojson", R"({"type":"FeatureCollection","features":[]})", "его данные заняли бы при чтении"},
        {"a.kml", "<kml/>", "его данные заняли бы при чтении"},
        {"a.tv3m", "<VemoraMobile/>", "его данные заняли бы при чтении"},
        {"a.zem", "<WonderLand/>", "его данные заняли бы при чтении"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        statuses.clear();
        ui->ExpectMessage(S("Файл ") + S(c.file) + S(" слишком велик для импорта: ") + S(c.what) + S(" около 1 МБ памяти, а программе сейчас доступно 0 МБ"));
        Run({File(c.file, c.bytes)});
        EXPECT_EQ(statuses.last(), S("Импорт не выполнен: файл ") + S(c.file) + S(" не прочитан."));
        EXPECT_TRUE(undos.isEmpty());
        EXPECT_EQ(ProjectFile::ProjectFileBytes(), before);
    }
}

// The estimate is looked at again while a file is read: memory taken elsewhere meanwhile (here
// once the estimate let the file in) stops the import while some is left, and the project stays as
// it was, byte for byte, for a catalogue read a line at a time and for the contours built from a
// parsed GeoJSON or KML file.
TEST_F(ImportCommand, MemoryRunningShortWhileAFileIsReadStopsItAndTheProjectStays) {
    Run({File("old.kat", ImportKat({"1", "2", "3"}))});
    undos.clear();
    const QByteArray before = ProjectFile::ProjectFileBytes();
    QByteArray kat, features, placemarks;
    for (int i = 1; i <= 20000; ++i) kat += QByteArray::number(i).leftJustified(10, ' ') + "100 1 2 0\r\n";
    for (int i = 1; i <= 600; ++i) {
        const QByteArray x = QByteArray::number(37.5 + i / 10000.0, 'f', 4);
        features += QByteArray(i > 1 ? "," : "") + R"({"type":"Feature","properties":{"name":"a"},"geometry":{"type":"Point","coordinates":[)" +
                    x + ",55.7]}}";
        placemarks += "<Placemark><name>a</name><Point><coordinates>" + x + ",55.7,0</coordinates></Point></Placemark>";
    }
    const QString paths[] = {
        File("big.kat", kat),
        File("big.geojson", R"({"type":"FeatureCollection","features":[)" + features + "]}"),
        File("big.kml", R"(<kml xmlns="http://www.opengis.net/kml/2.2"><Document>)" + placemarks + "</Document></kml>"),
    };
    testing_support::GroupMemory group(0);
    // Once the file is let in: the catalogue's reading begins, or the coordinate system of a file
    // in WGS-84 is chosen.
    const auto taken = [&] { group.Left(platform::kMemoryMarginBytes / 4); };
    hooks.SetStatus = [&](const QString& t) {
        statuses << t;
        if (t == S("Идет импорт координат. Ждите...")) taken();
    };
    hooks.ChooseWGSCoordSystem = [&] {
        taken();
        return true;
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        group.Left(platform::kMemoryMarginBytes + (qint64(64) << 20));
        ui->ExpectMessage(S("Недостаточно памяти: импорт прерван, проект оставлен как был"));
        Run({path});
        EXPECT_EQ(statuses.last(), S("Импорт прерван: файл ") + QFileInfo(path).fileName() + S(" не прочитан."));
        EXPECT_TRUE(undos.isEmpty());
        EXPECT_TRUE(ProjectFile::ProjectFileBytes() == before);
    }

    // With the memory back the catalogue is read whole.
    hooks.SetStatus = [&](const QString& t) { statuses << t; };
    group.Left(qint64(4) << 30);
    Run({paths[0]});
    EXPECT_EQ(Pool(), 20003);
}

// A file past its reader's own cap is refused before a byte of it is read: a GeoJSON text is
// read whole and parsed by its reader, which takes at most 256 MB; no text of it is read before.
TEST_F(ImportCommand, AVectorFilePastItsReadersCapIsRefusedUnread) {
    hooks.ChooseWGSCoordSystem = [] { return true; };
    const QString path = home.file(S("big.geojson"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("{\"type\":\"FeatureCollection\",\"features\":[") > 0);
        ASSERT_TRUE(file.resize((qint64(256) << 20) + 1));  // sparse: nothing written past the start
    }
    ui->ExpectMessage(S("Ошибка: Файл «") + path + S("» не прочитан: файл больше 256 МБ(70)"));
    ui->ExpectMessage(S("Файл big.geojson не содержит данных"));
    const qint64 read = testing_support::BytesReadBy([&] { Run({path}); });
    EXPECT_LT(read, qint64(1) << 20);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
}
