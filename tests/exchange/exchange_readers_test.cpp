#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/settings_globals.h"
#include "common/state.h"
#include "../../fuzz/exchange_fuzz_input.h"
#include "exchange/argo_zem.h"
#include "exchange/catalogue.h"
#include "exchange/exchange_text.h"
#include "exchange/fod.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::WriteBytes;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The catalogue line the export writes: name padded to 10, code 100, X, Y, height 0.
QString ReadersKatLine(const QString& name, const QString& x, const QString& y, const QString& tail = QString()) {
    return name.leftJustified(10, u' ') + QStringLiteral("100     ") + x + QStringLiteral("          ") + y +
           QStringLiteral("           0") + tail;
}

QStringList ReadersNames(const tavPolygon& pol) {
    QStringList out;
    for (const auto& p : *pol.objTochki) out << p->Name();
    return out;
}

// The lines of a file as the line-at-a-time reader gives them.
QStringList ReadersLines(const QString& path) {
    QStringList out;
    Exchange::TextFileLines file(path);
    QString line;
    while (file.Next(line)) {
        out << line;
        EXPECT_EQ(file.Number(), out.size());
    }
    return out;
}

// The description of the error the call raises; empty when it raises none.
QString ReadersError(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppError& e) {
        return e.description();
    }
    return QString();
}

}  // namespace

TEST(ExchangeText, ACatalogueReadsAlikeInEveryEncodingAndLineEnd) {
    testing_support::TempHome home;
    const QString body = S("н1        100     512,125          7,5           0\nУ2        100     1          2           0\n");
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cp1251 CR LF", platform::toCp1251(QString(body).replace(u'\n', QStringLiteral("\r\n")))},
        {"cp1251 LF", platform::toCp1251(body)},
        {"cp1251 CR", platform::toCp1251(QString(body).replace(u'\n', u'\r'))},
        {"utf-8", body.toUtf8()},
        {"utf-8 BOM CR LF", "\xEF\xBB\xBF" + QString(body).replace(u'\n', QStringLiteral("\r\n")).toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = home.file(QStringLiteral("a.kat"));
        WriteBytes(path, c.bytes);
        QStringList lines;
        const QString text = Exchange::ReadTextFile(path, &lines);
        EXPECT_EQ(lines.size(), 2);
        EXPECT_EQ(text, lines.join(u'\r') + u'\r');
        EXPECT_EQ(ReadersLines(path), lines);
        const auto data = Exchange::ReadKatTop(lines, QStringLiteral("a.kat"));
        data.points->TochkiNameImport();
        EXPECT_EQ(ReadersNames(*data.points), (QStringList{S("1"), S("У2")}));
        EXPECT_DOUBLE_EQ(data.points->objTochki->Item(1)->X, 512.125);
    }
}

// The reader takes a file a block at a time: what falls on the seams reads as the whole text does.
TEST(ExchangeText, LinesReadOneAtATimeAreTheLinesOfTheWholeText) {
    testing_support::TempHome home;
    const qsizetype mb = qsizetype(1) << 20, block = qsizetype(64) << 10;
    const QByteArray yo = S("ё").toUtf8();  // two bytes in UTF-8
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"CR LF across the seam", QByteArray(mb - 1, 'a') + "\r\nb\r\n"},
        {"CR at the end of the file", QByteArray(mb - 1, 'a') + "\r"},
        {"a UTF-8 letter across the seam", QByteArray(mb - 1, 'a') + yo + "\n" + yo},
        {"a line longer than the buffer", QByteArray(3 * mb, 'c') + "\nd"},
        {"a byte no UTF-8 after the first megabyte", yo + '\n' + QByteArray(mb, 'e') + "\xE9\n"},
        // The file is read 64 KB at a time, its encoding settled at the first byte outside ASCII
        // by the bytes from there to the end (a rest over a megabyte looked through, then read).
        {"CR LF across a block's seam", QByteArray(block - 1, 'a') + "\r\nb\r\n"},
        {"a UTF-8 letter first met past the first block", QByteArray(2 * block, 'a') + '\n' + yo + "\nb"},
        {"a UTF-8 letter past the first block, the rest over a megabyte",
         QByteArray(2 * block, 'a') + '\n' + yo + '\n' + QByteArray(2 * mb, 'f') + '\n' + yo},
        {"a byte no UTF-8 more than a megabyte after the first UTF-8 letter",
         QByteArray(block + 5, 'a') + '\n' + yo + '\n' + QByteArray(2 * mb, 'f') + "\n\xE9"},
        {"empty lines and no break at the end", QByteArray("\n\r\n\rx")},
        {"an empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = home.file(QStringLiteral("big.txt"));
        WriteBytes(path, c.bytes);
        QStringList whole;
        Exchange::ReadTextFile(path, &whole);
        EXPECT_EQ(ReadersLines(path), whole);
    }
}

TEST(ExchangeText, AMissingFileOrFolderIsToldAndGivesNothing) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("выбранный файл удален")).ExpectMessage(S("каталог содержащий выбранный файл"));
    EXPECT_TRUE(Exchange::ReadTextFile(home.file(QStringLiteral("none.kat"))).isEmpty());
    EXPECT_TRUE(Exchange::ReadTextFile(home.file(QStringLiteral("gone/none.kat"))).isEmpty());
    ui->ExpectMessage(S("выбранный файл удален"));
    EXPECT_TRUE(ReadersLines(home.file(QStringLiteral("none.kat"))).isEmpty());
}

TEST(ExchangeText, WritesWindows1251AndReplacesNothingOnFailure) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("out.txt"));
    Exchange::WriteText(path, S("Точка\r\n"));
    EXPECT_EQ(testing_support::ReadBytes(path), platform::toCp1251(S("Точка\r\n")));
    platform::setWriteFaultForTests(platform::WriteFault{2});
    EXPECT_THROW(Exchange::WriteText(path, S("Другая точка\r\n")), AppError);
    platform::setWriteFaultForTests(std::nullopt);
    EXPECT_EQ(testing_support::ReadBytes(path), platform::toCp1251(S("Точка\r\n")));
}

TEST(Catalogue, KatLinesGiveNamedPointsRenamesAndMarks) {
    const QString exported = S("12") + QString(8, u' ') + S("100") + QString(5, u' ') + S("512,125") + QString(10, u' ') +
                             S("7,5") + QString(11, u' ') + S("0");
    auto data = Exchange::ReadKatTop({exported, exported + S(" /TS:\"Р-1\""), ReadersKatLine(S("н15"), S("1"), S("2")),
                                      ReadersKatLine(S("н"), S("3"), S("4"), S(" /K:")),
                                      // Y is the line's last field.
                                      S("7         100 5.5 6.25"), S("")},
                                     S("a.kat"));
    data.points->TochkiNameImport();
    const auto& pts = *data.points->objTochki;
    EXPECT_EQ(ReadersNames(*data.points), (QStringList{S("12"), S("Р-1"), S("15"), S("н"), S("7")}));
    EXPECT_DOUBLE_EQ(pts(1)->X, 512.125);
    EXPECT_DOUBLE_EQ(pts(1)->Y, 7.5);
    EXPECT_EQ(pts(1)->H1, tavTochka::kNoHeight);
    EXPECT_TRUE(pts(1)->IsNew);
    EXPECT_EQ(pts(1)->MZ(), S("-"));
    EXPECT_EQ(data.renames, QStringList{S("12\r\nР-1")});
    EXPECT_TRUE(pts(3)->IsNew);
    EXPECT_DOUBLE_EQ(pts(5)->Y, 6.25);
    ASSERT_EQ(data.marked->objTochki->Count(), 1);
    EXPECT_EQ(data.marked->objTochki->Item(1)->Name(), S("н"));

    // The new flag of a plain name follows the setting.
    Servis::settings().blnAddN = false;
    auto off = Exchange::ReadKatTop({exported}, S("a.kat"));
    off.points->TochkiNameImport();
    EXPECT_FALSE(off.points->objTochki->Item(1)->IsNew);
}

TEST(Catalogue, BadLinesNameFileAndLine) {
    const QString good = ReadersKatLine(S("1"), S("1"), S("2"));
    struct Case {
        QString line;
        const char* message;
    } cases[] = {
        {ReadersKatLine(S("2"), S("12a"), S("2")), "Файл b.kat, строка 3: X \"12a\" не является числом"},
        {ReadersKatLine(S("2"), S("1"), S("y")), "Файл b.kat, строка 3: Y \"y\" не является числом"},
        {S("2         100 1"), "Файл b.kat, строка 3: нет координат X и Y. Строка каталога: имя точки в символах 1–9, "
                               "с 11-го символа код, X и Y через пробелы"},
        {S("2"), "Файл b.kat, строка 3: нет координат X и Y. Строка каталога: имя точки в символах 1–9, с 11-го символа код, "
                 "X и Y через пробелы"},
        {ReadersKatLine(S("2"), S("1e300"), S("2")), "Файл b.kat, строка 3: X 1e300 вне допустимого диапазона"},
        // A number across the end of the name (characters 9, 10 and 11 digits or its decimal
        // sign): another layout, never a name cut inside a number.
        {S("1 451210.45 1298710.32 125.30"), "Файл b.kat, строка 3: «451210.45» занимает символы 9–11, через границу имени точки и кода. "
                                             "Строка каталога: имя точки в символах 1–9, с 11-го символа код, X и Y через пробелы"},
        {S("15\t6071234,5\t2201234,75\t0"), "Файл b.kat, строка 3: «6071234,5» занимает символы 9–11, через границу имени точки и кода. "
                                            "Строка каталога: имя точки в символах 1–9, с 11-го символа код, X и Y через пробелы"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(ReadersError([&] { Exchange::ReadKatTop({good, S(""), c.line}, S("b.kat")); }), S(c.message));
    }
}

namespace {

// A line as the import reads it: from its bytes when it is a plain one, else decoded.
Exchange::KatTopData ReadersKatByBothPaths(const QStringList& lines, const QString& fileName) {
    Exchange::KatTopReader reader(fileName);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QByteArray bytes = platform::toCp1251(lines.at(k));
        if (!reader.PlainLine(bytes)) reader.Line(lines.at(k), k + 1);
    }
    return reader.Take();
}

}  // namespace

// The layout's lines read with the values they hold, whatever their names and numbers; a line of
// the "name X Y H code" layout with decimal coordinates, the name as long as it is, is refused
// whichever way its fields fall on characters 9 to 11, never read as a cut name with coordinates
// taken from the wrong fields, and the refusal quotes the number whole.
TEST(Catalogue, LinesOfAnotherLayoutAreRefusedNeverReadAsOtherNumbers) {
    struct Good {
        const char* line;
        const char* name;
        double x, y;
    } goods[] = {
        {"1         100 1210.45 8710.32 125.30", "1", 1210.45, 8710.32},
        {"123456789 100 512.5 7.25 0", "123456789", 512.5, 7.25},
        {"Т12345.67 100 1 2 0", "Т12345.67", 1, 2},
        {"пп 12     759 512,5 7,25 0", "пп 12", 512.5, 7.25},
        {"A 1       1.2.3 10 20 0 /K:", "A 1", 10, 20},
        {"  7       100 5.5 6.25", "7", 5.5, 6.25},
        {"1234567897 100 7 8 0", "123456789", 7, 8},  // the tenth character passed over
        {"    12345 100 7 8 0", "12345", 7, 8},       // a name set to the right of its field
        // A name of words whose last is a whole number ending at character 9.
        {"ОМЗ  1234 100 5000.00 6000.00 0", "ОМЗ  1234", 5000, 6000},
        {"1234 1210 8710 125 1", "1234 1210", 125, 1},
        // Whole numbers from character 11 are a code, X and Y, whichever program wrote them.
        {"1         1210 8710 125 1", "1", 8710, 125},
    };
    for (const Good& g : goods) {
        SCOPED_TRACE(g.line);
        Exchange::KatTopData data;
        EXPECT_EQ(ReadersError([&] { data = ReadersKatByBothPaths({S(g.line)}, S("a.kat")); }), QString());
        if (!data.points || data.points->objTochki->Count() != 1) {
            ADD_FAILURE() << "no point read";
            continue;
        }
        const auto& p = data.points->objTochki->Item(1);
        EXPECT_EQ(p->Name(), S(g.name));
        EXPECT_DOUBLE_EQ(p->X, g.x);
        EXPECT_DOUBLE_EQ(p->Y, g.y);
    }
    const QString layout = S(". Строка каталога: имя точки в символах 1–9, с 11-го символа код, X и Y через пробелы");
    struct Bad {
        const char* line;
        const char* why;
    } bads[] = {
        // The name field holds the name and X, the blank after X at character 10 or 11.
        {"1 1210.45 8710.32 125.30 1", "за именем точки «1» стоит число «1210.45»"},
        {"1 1210.45 8710.32 125.30 1 /K:", "за именем точки «1» стоит число «1210.45»"},
        {"1\t1210.45\t8710.32\t125.30\t1", "за именем точки «1» стоит число «1210.45»"},
        {"12 1210.45 8710.32 125.30 1", "за именем точки «12» стоит число «1210.45»"},
        {"1234 21.45 8710.32 125.30 1", "за именем точки «1234» стоит число «21.45»"},
        // A field from the name through characters 10 and 11: the code cut.
        {"1 1210 8710 125 1", "«8710» занимает символы 9–11, через границу имени точки и кода"},
        {"12 1234567,8 2201234,75 0 1", "«1234567,8» занимает символы 9–11, через границу имени точки и кода"},
        // The name padded past character 10, or columns set apart: a coordinate in the code's place.
        {"1         1210.45 8710.32 125.30 1", "на месте кода стоит дробное число «1210.45», а не код"},
        {"123456789 1210.45 8710.32 125.30 1", "на месте кода стоит дробное число «1210.45», а не код"},
        {"1 121.4   8710.32 125.30 1", "на месте кода стоит дробное число «8710.32», а не код"},
        {"1         1210,45 8710,32 125,30 1", "на месте кода стоит дробное число «1210,45», а не код"},
        {"1        500.00 6000.00 125.30 1", "на месте кода стоит дробное число «500.00», а не код"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.line);
        EXPECT_EQ(ReadersError([&] { ReadersKatByBothPaths({S(goods[0].line), S(b.line)}, S("b.kat")); }),
                  S("Файл b.kat, строка 2: ") + S(b.why) + layout);
    }
}

// A name that fills characters 1 to 9 is still a name: character 10 parts it from the code.
TEST(Catalogue, NineCharacterNameBeforeTheBlank) {
    const auto data = Exchange::ReadKatTop({S("123456789 100 512.5 7.25 0"), S("Т12345.67 100 1 2 0")}, S("a.kat"));
    EXPECT_EQ(ReadersNames(*data.points), (QStringList{S("123456789"), S("Т12345.67")}));
    EXPECT_DOUBLE_EQ(data.points->objTochki->Item(1)->X, 512.5);
}

TEST(Catalogue, GeoMetrRowsAfterTheHeader) {
    // Columns counted from the "." of ".|": name from +2 (21), X from +25 (13), Y from +40 (13).
    const auto row = [](const QString& n, const QString& name, const QString& x, const QString& y) {
        return n + S(".|") + name.leftJustified(23, u' ') + x.leftJustified(15, u' ') + y.leftJustified(14, u' ') + S("|");
    };
    const QString text = S("Ведомость\r   N.| Имя  X  Y  Высота H\r") + row(S("  1"), S("н15"), S("100.5"), S("200,25")) + u'\r' +
                         row(S("  2"), S("15"), S("101"), S("201")) + u'\r' + row(S("  3"), S("A"), S(""), S("7")) + u'\r';
    const auto pol = Exchange::ReadGeoMetr(text, S("g.txt"));
    EXPECT_EQ(ReadersNames(*pol), (QStringList{S("15"), S("15"), S("A")}));
    EXPECT_DOUBLE_EQ(pol->objTochki->Item(1)->X, 100.5);
    EXPECT_DOUBLE_EQ(pol->objTochki->Item(1)->Y, 200.25);
    EXPECT_DOUBLE_EQ(pol->objTochki->Item(3)->X, 0);
    EXPECT_EQ(ReadersError([&] { Exchange::ReadGeoMetr(S("Высота H\r") + row(S("1"), S("1"), S("x1"), S("2")), S("g.txt")); }), S("Файл g.txt, строка 2: X \"x1\" не является числом"));
}

TEST(Catalogue, DescriptionFileObjects) {
    // The catalogue: points 1 to 4 and 7, which "/TS:" renames Р-7.
    QStringList kat;
    for (int i : {1, 2, 3, 4}) kat << ReadersKatLine(QString::number(i), QString::number(i * 10), QString::number(i));
    kat << ReadersKatLine(S("7"), S("70"), S("7"), S(" /TS:\"Р-7\""));
    const auto catalogue = Exchange::ReadKatTop(kat, S("a.top"));
    const auto pt = [](const char* ref) { return S(ref) + S(" -1"); };
    const QString end = S(" /LE:0 / KL:100");
    struct Case {
        const char* what;
        QStringList lines;
        QStringList names;  // of the first contour; empty: none
        qint32 kind;
        int dropped;
    } cases[] = {
        {"repeated first point", {pt("1"), pt("2"), pt("3"), pt("4"), pt("1"), end}, {S("1"), S("2"), S("3"), S("4")}, 40, 0},
        {"closing mark", {pt("1"), pt("2"), pt("3"), end, S("*Z")}, {S("1"), S("2"), S("3")}, 40, 0},
        {"line", {pt("1"), pt("2"), pt("3"), end, S("x")}, {S("1"), S("2"), S("3")}, 82, 0},
        {"short repeat", {pt("1"), pt("2"), pt("1"), end}, {S("1"), S("2"), S("1")}, 82, 0},
        {"one point", {pt("1"), end}, {}, 0, 1},
        {"renamed by number", {pt("7"), pt("1"), end}, {S("Р-7"), S("1")}, 82, 0},
        {"unknown reference", {pt("9"), pt("1"), pt("2"), end}, {S("1"), S("2")}, 82, 0},
        {"after the last end", {pt("1"), pt("2"), end, pt("3"), pt("4")}, {S("1"), S("2")}, 82, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto abr = Exchange::ReadAbr(c.lines, catalogue);
        EXPECT_EQ(abr.dropped, c.dropped);
        if (c.names.isEmpty()) {
            EXPECT_TRUE(abr.contours.isEmpty());
            continue;
        }
        ASSERT_EQ(abr.contours.size(), 1);
        EXPECT_EQ(ReadersNames(*abr.contours.first()), c.names);
        EXPECT_EQ(abr.contours.first()->TipPod, c.kind);
    }
    const auto renamed = Exchange::ReadAbr({pt("7"), pt("1"), end}, catalogue);
    EXPECT_DOUBLE_EQ(renamed.contours.first()->objTochki->Item(1)->X, 70);
    // A rename entry whose old name is not a number stops nothing.
    auto lettered = catalogue;
    lettered.renames.prepend(S("Р-1\r\nР-2"));
    EXPECT_EQ(Exchange::AbrNameByNumber(lettered.renames, 7), S("Р-7"));
    EXPECT_EQ(Exchange::ReadAbr({pt("7"), pt("1"), end}, lettered).contours.size(), 1);
}

TEST(Fod, ParcelsExplicationsAndRecords) {
    const QString text = S("_ТАБЛИЦА_КООРДИНАТ [ [н1 100 200 0] [2\t110\t210\t0] [3 120 220] [4 130 230 0] [5 140,5 240 0] ]\r"
                           "_УЧАСТОК [ _тип = 2 _контур [0 1 3] _КОНТУР [ [ 1 2 ] ] _контур [3 0 1] ]\r"
                           "_участок [ _тип=1 _контур [0 1 2] _контур [1 2 3] _контур [3] ]\r"
                           "_экспликация [ _контур [2 3 0] _контур [0 1 2] ]\r");
    tavFOD fod(S("a.fo3"));
    fod.TextImport(text);
    // The record of three fields takes no position.
    EXPECT_EQ(ReadersNames(*fod.PolAll), (QStringList{S("1"), S("2"), S("4"), S("5")}));
    EXPECT_TRUE(fod.PolAll->objTochki->Item(1)->IsNew);
    EXPECT_DOUBLE_EQ(fod.PolAll->objTochki->Item(4)->X, 140.5);
    QList<qint32> kinds;
    for (const auto& c : fod.polygons) kinds << c->TipPod;
    EXPECT_EQ(kinds, (QList<qint32>{0, 30, 30, 61, 61, 40}));
    // Lone brackets are passed over; references point at the shared records.
    EXPECT_EQ(ReadersNames(*fod.polygons.at(1)), (QStringList{S("2"), S("4")}));
    EXPECT_EQ(fod.polygons.at(0)->objTochki->Item(1), fod.PolAll->objTochki->Item(1));
    EXPECT_EQ(ReadersNames(*fod.polygons.at(5)), (QStringList{S("4"), S("5"), S("1")}));
}

TEST(Fod, BadValuesNameFileAndLine) {
    const QString table = S("_ТАБЛИЦА_КООРДИНАТ [ [1 100 200 0] [2 110 210 0] ]\r");
    struct Case {
        QString text;
        const char* message;
    } cases[] = {
        {table + S("_участок [ _тип = 2\r _контур [0 2] ]"), "Файл a.fo3, строка 3: ссылка на точку 2 вне таблицы координат (точек: 2)"},
        {table + S("_участок [ _контур [0 -1] ]"), "Файл a.fo3, строка 2: ссылка на точку \"-1\" не является номером точки"},
        {table + S("_участок [ _контур [0 x] ]"), "Файл a.fo3, строка 2: ссылка на точку \"x\" не является номером точки"},
        {table + S("\r_участок [ _тип = два _контур [0 1] ]"), "Файл a.fo3, строка 3: значение _тип \"два\" не является числом"},
        {S("_ТАБЛИЦА_КООРДИНАТ [\r[1 100 200 0]\r[2 1x0 210 0] ]"), "Файл a.fo3, строка 3: X \"1x0\" не является числом"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        tavFOD fod(S("a.fo3"));
        EXPECT_EQ(ReadersError([&] { fod.TextImport(c.text); }), S(c.message));
    }
    // A parcel without "_тип" is not of type 2.
    tavFOD untyped(S("a.fo3"));
    untyped.TextImport(table + S("_участок [ _контур [0 1] ]"));
    ASSERT_EQ(untyped.polygons.size(), 1);
    EXPECT_EQ(untyped.polygons.first()->TipPod, 61);
}

TEST(ArgoZem, PointsContoursAndTheirPositions) {
    testing_support::TempHome home;
    const QString path = home.file(S("x.zem"));
    WriteBytes(path, S("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<WonderLand><Doc><Points>"
                       "<P X=\"100\" Y=\"200\"><Name Value=\"н1\"/></P><P X=\"110,5\" Y=\"200\"><Name Value=\"2\"/></P>"
                       "<P X=\"110\" Y=\"210\"/><P X=\"100\" Y=\"210\"><Name Value=\"4\"/></P></Points>"
                       "<Contours><ClosedAreaContour><Name Value=\"Уч\"/><Points>0;1;2;3;0</Points></ClosedAreaContour>"
                       "<closedareacontour><Points>+1;1.0; 1;4;0;1</Points></closedareacontour>"
                       "<ClosedAreaContour><Points>2</Points></ClosedAreaContour>"
                       "<ClosedAreaContour><Name Value=\"без точек\"/></ClosedAreaContour>"
                       "</Contours></Doc></WonderLand>")
                           .toUtf8());
    tavArgoZem zem;
    ASSERT_TRUE(zem.Import(path));
    ASSERT_EQ(zem.collPolygons.size(), 4);
    const auto& set = zem.collPolygons.at(0);
    EXPECT_EQ(set->TipPod, 92);
    EXPECT_EQ(set->Name, S("x.zem"));
    EXPECT_EQ(ReadersNames(*set), (QStringList{S("1"), S("2"), S("1"), S("4")}));
    EXPECT_DOUBLE_EQ(set->objTochki->Item(1)->X, 200);
    EXPECT_DOUBLE_EQ(set->objTochki->Item(1)->Y, 100);
    EXPECT_DOUBLE_EQ(set->objTochki->Item(2)->Y, 110.5);
    const auto& area = zem.collPolygons.at(1);
    EXPECT_EQ(area->Name, S("Уч"));
    EXPECT_EQ(area->objTochki->Count(), 5);
    EXPECT_EQ(area->objTochki->Item(5), set->objTochki->Item(1));
    // "+1", "1.0", " 1" and the position equal to the count are skipped; letter case decides the kind.
    const auto& line = zem.collPolygons.at(2);
    EXPECT_EQ(line->objTochki->Count(), 2);
    EXPECT_EQ(line->TipPod, 82);
    EXPECT_EQ(zem.collPolygons.at(3)->TipPod, 90);  // one point: a point kind
}

TEST(ArgoZem, DamagedFilesAndExternalEntities) {
    testing_support::TempHome home;
    const QString bad = home.file(S("bad.zem"));
    WriteBytes(bad, "<WonderLand><Doc>");
    tavArgoZem zem;
    EXPECT_FALSE(zem.Import(bad));
    EXPECT_FALSE(zem.Error().isEmpty());
    // An external entity is never fetched: its name stays empty.
    const QString secret = home.file(S("secret.txt"));
    WriteBytes(secret, "SECRET");
    const QString evil = home.file(S("evil.zem"));
    WriteBytes(evil, ("<?xml version=\"1.0\"?><!DOCTYPE WonderLand [<!ENTITY e SYSTEM \"file://" + secret.toUtf8() +
                      "\">]><WonderLand><Doc><Points><P X=\"1\" Y=\"2\"><Name Value=\"&e;\"/></P></Points></Doc></WonderLand>"));
    tavArgoZem entity;
    if (entity.Import(evil)) {
        for (const auto& c : entity.collPolygons)
            for (const auto& p : *c->objTochki) EXPECT_FALSE(p->Name().contains(S("SECRET")));
    }
}

TEST(ExchangeFuzz, TheCorpusIsReadOrRefused) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    const QDir corpus(testing_support::SourceDir() + QStringLiteral("/fuzz/corpus/exchange"));
    const QStringList inputs = corpus.entryList(QDir::Files);
    ASSERT_GE(inputs.size(), 5);
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        ExchangeFuzzInput(testing_support::ReadBytes(corpus.filePath(input)));
    }
}
