// The coordinate exports to text files: the catalogue of the active contour, the CSV/TXT/ТехноКад/
// QNT lists, the MET file and the CREDO stake-out text, against texts written by hand.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/project_state.h"
#include "common/state.h"
#include "exchange/catalogue.h"
#include "exchange/coord_export.h"
#include "exchange/credo.h"
#include "exchange/exchange_text.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/record_lists.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/codec.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

struct ExportPointSpec {
    const char* name;
    double x, y;
    bool isNew = false;
    double skp = 0;
};

// A contour of the kind with its points, added to the project when asked.
std::shared_ptr<tavPolygon> ExportContour(const char* name, qint32 kind, std::initializer_list<ExportPointSpec> points,
                                          bool add = true) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = S(name);
    c->SetTipPod(kind);
    for (const auto& p : points) c->AddTochka(S(p.name), p.x, p.y, p.isNew, QStringLiteral("-"), QStringLiteral("-"), p.skp);
    if (add) Servis::project().collPolygons.Add(c, c->Name);
    return c;
}

QString ReadExported(const QString& path) { return platform::fromCp1251(testing_support::ReadBytes(path)); }

class CoordExport : public ::testing::Test {
protected:
    CoordExport() { folder = home.path() + u'/'; }
    QStringList Files() const { return QDir(home.path()).entryList(QDir::Files, QDir::Name); }
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    QString folder;
};

}  // namespace

// ---- The point catalogue

TEST(CoordCatalogue, FixedColumnsAndTabLines) {
    Servis::settings().bytOkruglType = 0;
    tavTochka p;
    p.SetName(QStringLiteral("12"));
    p.X = 512.125;
    p.Y = 7.5;
    EXPECT_EQ(Exchange::KatLine(p), QStringLiteral("12        100     512,125          7,5           0"));
    struct Case {
        const char* name;
        double x, y;
        const char* kat;
        const char* tab;
    };
    const Case cases[] = {
        // A twelve-character name: its first nine in the catalogue, whole in the TAB list.
        {"ABCDEFGHIJKL", 1.0006, 2.0004, "ABCDEFGHI 100       1,001            2           0", "ABCDEFGHIJKL\t1,0006\t2,0004"},
        // A number longer than its column is written whole after one blank, never cut.
        {"7", -6127002.231, -2231234.5678, "7         100 -6127002,231 -2231234,568           0", "7\t-6127002,231\t-2231234,5678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavTochka t;
        t.SetName(S(c.name));
        t.X = c.x;
        t.Y = c.y;
        EXPECT_EQ(Exchange::KatLine(t), S(c.kat));
        EXPECT_EQ(Exchange::TabLine(t), S(c.tab));
    }
}

TEST_F(CoordExport, TheCatalogueLayoutFollowsTheExtensionAndReadsBack) {
    auto pol = ExportContour("A", 40, {{"12", 512.125, 7.5}, {"ДлинноеИмя15", -6127002.2314, 1234567.8915}, {"3", 1, 2}}, false);
    EXPECT_TRUE(Exchange::CatalogueText(*pol, QStringLiteral("PLAN.KAT")).startsWith(QStringLiteral("12        100")));
    EXPECT_TRUE(Exchange::CatalogueText(*pol, QStringLiteral("plan.txt")).startsWith(QStringLiteral("12\t512,125\t7,5\r\n")));
    const QString path = folder + QStringLiteral("plan.kat");
    Exchange::WriteText(path, Exchange::CatalogueText(*pol, path));
    QStringList lines;
    Exchange::ReadTextFile(path, &lines);
    const auto back = Exchange::ReadKatTop(lines, QStringLiteral("plan.kat")).points;
    ASSERT_EQ(back->objTochki->Count(), 3);
    EXPECT_EQ(back->objTochki->Item(2)->Name(), S("ДлинноеИм"));
    EXPECT_DOUBLE_EQ(back->objTochki->Item(2)->X, -6127002.231);
    EXPECT_DOUBLE_EQ(back->objTochki->Item(2)->Y, 1234567.892);
    EXPECT_DOUBLE_EQ(back->objTochki->Item(1)->X, 512.125);
}

// ---- ТехноКад, CSV, TXT, QNT

TEST_F(CoordExport, TechnoCadRingsAndPrefixes) {
    auto& s = Servis::settings();
    s.bytCSVformat = 1;
    s.bytCommaPoint = 0;
    s.dblSKPuch = 0.2;
    ExportContour("50:21:0100101:15", 5,
                  {{"1", 100.5, 200.25, true, 0.1}, {"2", 100.5, 300}, {"3", 0, 300}, {"4", 0, 200.25}});
    ExportContour("h1", 30, {{"5", 50, 250}, {"6", 60, 250}, {"7", 60, 260}});
    ExportContour("h2", 30, {{"8", 20, 220}, {"9", 30, 220}, {"10", 30, 230}});
    ExportContour("solo", 5, {{"11", 1000, 1000}, {"12", 1010, 1000}, {"13", 1010, 1010}});
    Servis::PolygonsSort(true);
    EXPECT_EQ(Exchange::SaveEGRZ(1, folder), 2);
    const QString header = S("Контур;Префикс номера;Номер;Старый X;Старый Y;Новый X;Новый Y;Погрешность;"
                             "Описание закрепления;Примечание\r\n;;;;;;;;;\r\n");
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    for (const QString& f : files) {
        const QString text = ReadExported(folder + f);
        if (text.contains(QStringLiteral(";11;"))) {
            EXPECT_EQ(text, header + S(";;11;;;1000;1000;0,20;;\r\n;;12;;;1010;1000;0,20;;\r\n;;13;;;1010;1010;0,20;;\r\n"
                                        ";;11;;;1000;1000;0,20;;\r\n;;;;;;;;;\r\n\r\n"));
        } else {
            EXPECT_EQ(text, header + S("[1];н;1;;;100,5;200,25;0,10;;\r\n[1];;2;;;100,5;300;0,20;;\r\n"
                                        "[1];;3;;;0;300;0,20;;\r\n[1];;4;;;0;200,25;0,20;;\r\n"
                                        "[1];н;1;;;100,5;200,25;0,10;;\r\n;;;;;;;;;\r\n"
                                        "[1.1];;5;;;50;250;0,20;;\r\n[1.1];;6;;;60;250;0,20;;\r\n[1.1];;7;;;60;260;0,20;;\r\n"
                                        "[1.1];;5;;;50;250;0,20;;\r\n;;;;;;;;;\r\n"
                                        "[1.2];;8;;;20;220;0,20;;\r\n[1.2];;9;;;30;220;0,20;;\r\n[1.2];;10;;;30;230;0,20;;\r\n"
                                        "[1.2];;8;;;20;220;0,20;;\r\n;;;;;;;;;\r\n\r\n"));
        }
    }
    // Swapped, "Новый X" holds Y.
    s.blnEGRZyx = true;
    qint32 vnesh = 1;
    EXPECT_TRUE(Servis::project().collPolygons.Item(4)->KoorEGRZ(0, vnesh, false, false).contains(QStringLiteral(";;12;;;1000;1010;")));
}

TEST_F(CoordExport, TechnoCadMultiContourObjectIsOneFile) {
    Servis::settings().bytCSVformat = 1;
    ExportContour("50:21:0100101:7(1)", 7, {{"1", 0, 0}, {"2", 0, 10}, {"3", 10, 10}});
    ExportContour("hole", 30, {{"4", 2, 2}, {"5", 2, 3}, {"6", 3, 3}});
    ExportContour("50:21:0100101:7(2)", 7, {{"7", 100, 100}, {"8", 100, 110}, {"9", 110, 110}});
    Servis::PolygonsSort(true);
    EXPECT_EQ(Exchange::SaveEGRZ(1, folder), 1);
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 1);
    QStringList prefixes;
    for (const QString& line : ReadExported(folder + files.first()).split(QStringLiteral("\r\n"))) {
        const QString p = line.section(u';', 0, 0);
        if (p.startsWith(u'[') && (prefixes.isEmpty() || prefixes.last() != p)) prefixes << p;
    }
    EXPECT_EQ(prefixes, QStringList({QStringLiteral("[1]"), QStringLiteral("[1.1]"), QStringLiteral("[2]")}));
}

TEST_F(CoordExport, CsvOptionsQntAndWgs) {
    auto& s = Servis::settings();
    s.bytCSVformat = 0;
    s.bytEGRZsep = 3;
    auto pol = ExportContour("A", 40, {{"1", 10.5, 20.25, true}, {"2", 11, 21}}, false);
    struct Case {
        const char* what;
        quint8 comma;
        bool yx, names;
        const char* first;  // the first line
    };
    const Case cases[] = {
        {"system sign", 0, false, false, "10,5;20,25"},
        {"point", 1, false, false, "10.5;20.25"},
        {"comma", 2, false, false, "10,5;20,25"},
        {"swap", 1, true, false, "20.25;10.5"},
        {"names", 1, false, true, "н1;10.5;20.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.bytCommaPoint = c.comma;
        s.blnEGRZyx = c.yx;
        s.blnMifMidTochki = c.names;
        qint32 vnesh = 1;
        const QStringList lines = pol->KoorEGRZ(0, vnesh, false, false).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4);  // two points, the first again, the final break
        EXPECT_EQ(lines.at(0), S(c.first));
        EXPECT_EQ(lines.at(2), lines.at(0));
    }
    // WGS-84: latitude then longitude as code 23 gives them, at full precision, no names.
    tavCoordinatesConvert::ResetState();
    tavCoordinatesConvert::SetParams(6378137, 298.257223563, 6378137, 298.257223563, 0, 0, 0, 0, 0, 0, 0, 0, 500000, 1, 0, 39,
                                     0, 0, 0, 0, 0, 0);
    auto far = ExportContour("W", 40, {{"1", 6200000.12, 500000.34}}, false);
    auto geo = far->objTochki->Item(1)->Clone();
    geo->ConvertCoord(23);
    s.blnExportWGS84 = true;
    s.blnEGRZyx = false;
    qint32 vnesh = 1;
    EXPECT_EQ(far->KoorEGRZ(0, vnesh, false, false).section(QStringLiteral("\r\n"), 0, 0), geo->xPoint() + u';' + geo->yPoint());
    EXPECT_GT(geo->xPoint().size(), 12);
    EXPECT_DOUBLE_EQ(far->objTochki->Item(1)->X, 6200000.12);  // a clone was converted
    // QNT: plane coordinates with "," whatever the WGS-84 box says.
    EXPECT_EQ(far->KoorEGRZ(0, vnesh, false, true), QStringLiteral("6200000.12,500000.34\r\n6200000.12,500000.34\r\n"));
}

TEST_F(CoordExport, FileNamesOfARunNeverReplaceEachOther) {
    Servis::settings().bytCSVformat = 2;
    ExportContour("a:b", 40, {{"1", 1, 2}});
    ExportContour("a/b", 40, {{"2", 3, 4}});
    ExportContour("..", 40, {{"3", 5, 6}});
    ExportContour("", 40, {{"4", 7, 8}});
    Servis::project().collPolygons.Item(4)->Name.clear();
    ExportContour(QString(300, QChar(0x0416)).toUtf8().constData(), 40, {{"5", 9, 10}});
    EXPECT_EQ(Exchange::SaveEGRZ(1, folder), 5);
    const QStringList files = Files();
    EXPECT_TRUE(files.contains(QStringLiteral("a_b.txt")));
    EXPECT_TRUE(files.contains(QStringLiteral("a_b_2.txt")));
    EXPECT_TRUE(files.contains(QStringLiteral("_.txt")));
    EXPECT_TRUE(files.contains(QStringLiteral("__2.txt")));
    for (const QString& f : files) EXPECT_LE(f.toUtf8().size(), 255) << f.size();
    EXPECT_TRUE(ReadExported(folder + QStringLiteral("a_b_2.txt")).startsWith(QStringLiteral("3\t4")));
}

// ---- MET

TEST_F(CoordExport, MetRecordsByKindAndKindOfWorks) {
    auto& pr = Servis::project();
    pr.bytVidRabot = 0;
    tavClient client;
    client.ClientType = 1;
    client.Name = S("ООО Ромашка");
    client.Country = S("Россия");
    pr.strClients = client.Save();
    auto formed = ExportContour(":ЗУ1", 5, {{"1", 10.5, 20}, {"2", 11, 21}});
    formed->AddressObj.Edit().StreetName = S("Лесная\r\nвторая строка");
    ExportContour("50:21:0100101:9", 20, {{"3", 1, 2}, {"4", 3, 4}, {"5", 5, 5}});
    ExportContour("T", 92, {{"6", 1, 1}, {"7", 2, 2}, {"8", 3, 3}});
    ExportContour("S", 70, {{"9", 1, 1}});
    Servis::PolygonsSort(true);
    const QString text = Exchange::PanCadText();
    const QString customers = Servis::ClientsToText(true, false, false, false, false, false);
    ASSERT_FALSE(customers.isEmpty());
    const QString address = formed->AddressObj->StringToTxt();
    ASSERT_TRUE(address.contains(QStringLiteral("\r\n")));
    QString expected = QStringLiteral("MET\r\nBEGIN\r\n#\r\nSEM 9 ") + formed->OboznT(false, false, false) +
                       QStringLiteral("\r\nSEM 22 ") + customers + QStringLiteral("\r\nSEM 231 ") +
                       QString(address).replace(QStringLiteral("\r\n"), QString(QChar(0xA6))) +
                       QStringLiteral("\r\n10,5 20\r\n11 21\r\n#\r\nSEM 230 ") + pr.collPolygons.Item(2)->OboznT(false, false, false) +
                       QStringLiteral("\r\n1 2\r\n3 4\r\n5 5\r\n#\r\nSEM 9 ") + pr.collPolygons.Item(3)->OboznT(true, false, false) +
                       QStringLiteral("\r\nSEM 9 6\r\n1 1\r\n#\r\nSEM 9 7\r\n2 2\r\n#\r\nSEM 9 8\r\n3 3\r\nEND");
    EXPECT_EQ(text, expected);

    // Schemes alone: the head and the tail.
    pr.collPolygons.Clear();
    ExportContour("S", 70, {{"9", 1, 1}});
    EXPECT_EQ(Exchange::PanCadText(), QStringLiteral("MET\r\nBEGIN\r\nEND"));

    // Clarifying an existing parcel: only the first refined parcel carries the customers.
    pr.collPolygons.Clear();
    pr.bytVidRabot = 8;
    ExportContour("50:21:0100101:1", 0, {{"1", 0, 0}, {"2", 0, 5}, {"3", 5, 5}});
    ExportContour("50:21:0100101:2", 0, {{"4", 10, 10}, {"5", 10, 15}, {"6", 15, 15}});
    Servis::PolygonsSort(true);
    EXPECT_EQ(Exchange::PanCadText().count(QStringLiteral("SEM 22 ")), 1);
    EXPECT_TRUE(pr.collPolygons.Item(1)->KoorPanCad().contains(QStringLiteral("SEM 22 ")));
}

// ---- CREDO

TEST(CoordCredo, AngleTexts) {
    Servis::settings().bytOkruglType = 0;
    struct Case {
        double deg;
        const char* text;
    };
    const Case cases[] = {
        {359 + 59.0 / 60 + 59.6 / 3600, "0.00.00."},
        {10 + 59.0 / 60 + 59.7 / 3600, "11.00.00."},
        {5 + 7.0 / 60 + 9.0 / 3600, "5.07.09."},
        {-(5 + 7.0 / 60 + 9.0 / 3600), "-5.07.09."},
        {0, "0.00.00."},
    };
    for (const Case& c : cases) EXPECT_EQ(ToCredo::UgolToCredo(c.deg), S(c.text)) << c.deg;
}

TEST_F(CoordExport, CredoStakeOutText) {
    auto st = ExportContour("st", 92, {{"1", 0, 0}}, false)->objTochki->Item(1);
    auto nav = ExportContour("nav", 92, {{"2", 10, 0}}, false)->objTochki->Item(1);
    auto pol = ExportContour("A", 40, {{"3", 10, 10}, {"н4", 10, 0}, {"1", 0, 0}}, false);
    pol->objTochki->Item(2)->SetNameImport(S("н4"));
    const QString text = ToCredo::VynosText(*pol, *st, *nav);
    EXPECT_TRUE(text.startsWith(S("S\t1\r\nN\t2\t0\r\nN\t3\t45.00.00.\t14,142135623731\r\nN\t4\t0.00.00.\t10\r\nN\t1\t")));
    EXPECT_TRUE(text.endsWith(S("\t0\r\n")));  // the station in the contour: distance 0
    const QString path = folder + QStringLiteral("vynos.txt");
    ui->ExpectSaveFile(path);
    ToCredo::SaveVynos(*pol, *st, *nav, QStringLiteral("Проект"));
    EXPECT_EQ(ReadExported(path), text + QStringLiteral("\r\n"));
    ui->ExpectSaveFile(QString());
    try {
        ToCredo::SaveVynos(*pol, *st, *nav, QStringLiteral("Проект"));
        ADD_FAILURE() << "a cancel must raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 32755);
    }
    tavPolygon empty;
    ui->ExpectMessage(S("Активный контур отсутствует!"));
    ToCredo::SaveVynos(empty, *st, *nav, QString());
}
