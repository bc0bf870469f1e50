// MapInfo MIF/MID: the writer read back by GDAL's ogrinfo (an independent reader), and our reader
// on our own pairs, on a pair GDAL wrote and on hand-made files.

#include <gtest/gtest.h>

#include <QDir>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>

#include "common/project_state.h"
#include "common/state.h"
#include "exchange/coord_export.h"
#include "exchange/exchange_text.h"
#include "exchange/mif.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/codec.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

std::shared_ptr<tavPolygon> MifContour(const QString& name, qint32 kind, const QList<QPointF>& xy, int firstName = 1) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    for (const QPointF& p : xy) c->AddTochka(QString::number(firstName++), p.x(), p.y(), false);
    Servis::project().collPolygons.Add(c, c->Name);
    return c;
}

// ogrinfo's report of every feature, UTF-8.
QString OgrInfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), QStringLiteral("-q"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("ogrinfo failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool HaveOgr() { return QProcess::execute(QStringLiteral("ogrinfo"), {QStringLiteral("--version")}) == 0; }

class MifExchange : public ::testing::Test {
protected:
    MifExchange() {
        folder = home.path() + u'/';
        Servis::settings().bytCSVformat = 0;
        // A parcel with two holes, a line and a point set of one point.
        parcel = MifContour(QStringLiteral("50:21:0100101:15"), 20,
                            {{6000, 2000}, {6000, 2100}, {5900, 2100}, {5900, 2000}});
        MifContour(QStringLiteral("h1"), 30, {{5990, 2010}, {5990, 2020}, {5980, 2020}, {5980, 2010}}, 5);
        MifContour(QStringLiteral("h2"), 30, {{5950, 2050}, {5950, 2060}, {5940, 2060}}, 9);
        line = MifContour(S("Дорога"), 80, {{6100, 2000}, {6150, 2050}, {6100, 2100}}, 12);
        points = MifContour(S("Пункты"), 92, {{6200.5, 2300.25}}, 15);
        Servis::PolygonsSort(true);
        extent = {5900, 2000, 6200.5, 2300.25};
    }
    // Reads a MIF written here.
    tavMIF Read(const QString& path) {
        QStringList lines;
        Exchange::ReadTextFile(path, &lines);
        tavMIF mif;
        mif.TextImport(path, lines);
        return mif;
    }
    QString Write(const QString& name, const QString& mif, const QString& mid = QString()) {
        const QString path = folder + name + QStringLiteral(".mif");
        Exchange::WriteText(path, mif);
        if (!mid.isNull()) Exchange::WriteText(folder + name + QStringLiteral(".mid"), mid);
        return path;
    }
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    QString folder;
    std::shared_ptr<tavPolygon> parcel, line, points;
    Exchange::MifExtent extent;
};

}  // namespace

TEST_F(MifExchange, GdalReadsTheProjectPairWithTheAxesAsAsked) {
    if (!HaveOgr()) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    Servis::settings().blnEGRZyx = true;
    EXPECT_EQ(Exchange::SaveMapInfo(folder, extent, S("Проект")), 1);
    const QString report = OgrInfo(folder + S("Проект.MIF"));
    // Swapped: x is the point's Y, y its X.
    EXPECT_TRUE(report.contains(QStringLiteral("POLYGON ((2000 6000,2100 6000,2100 5900,2000 5900,2000 6000),"
                                               "(2010 5990,2020 5990,2020 5980,2010 5980,2010 5990),"
                                               "(2050 5950,2060 5950,2060 5940,2050 5950))")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("LINESTRING (2000 6100,2050 6150,2100 6100)"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("POINT (2300.25 6200.5)"))) << report.toStdString();
    EXPECT_TRUE(report.contains(S("= ") + parcel->OboznT() + u'\n')) << report.toStdString();
    EXPECT_TRUE(report.contains(S("= 15\n"))) << report.toStdString();
    EXPECT_EQ(report.count(QStringLiteral("OGRFeature")), 3);

    Servis::settings().blnEGRZyx = false;
    Exchange::SaveMapInfo(folder, extent, S("Проект"));
    EXPECT_TRUE(OgrInfo(folder + S("Проект.MIF")).contains(QStringLiteral("POINT (6200.5 2300.25)")));
}

TEST_F(MifExchange, OnePairPerContourWithPointLayersAndShortNames) {
    auto& s = Servis::settings();
    s.blnMifMid = true;
    s.blnMifMidTochki = true;
    line->Name = QString(40, u'Л');
    EXPECT_EQ(Exchange::SaveMapInfo(folder, extent, QString()), 6);
    const QString stem = line->NameToEGRZ();
    EXPECT_TRUE(QFileInfo::exists(folder + stem + QStringLiteral(".MIF")));
    EXPECT_TRUE(QFileInfo::exists(folder + stem + S("_точки.MIF")));
    const QString mid = platform::fromCp1251(testing_support::ReadBytes(folder + stem + QStringLiteral(".MID")));
    EXPECT_EQ(mid, QString(32, u'Л') + QStringLiteral("\r\n"));
    // The point layer of the parcel: its points and its holes' points, new ones with "н".
    const QString parcelPoints = platform::fromCp1251(testing_support::ReadBytes(folder + parcel->NameToEGRZ() + S("_точки.MID")));
    EXPECT_EQ(parcelPoints.split(u'\r').size(), 11 + 1);
    if (HaveOgr()) {
        const QString report = OgrInfo(folder + parcel->NameToEGRZ() + S("_точки.MIF"));
        EXPECT_EQ(report.count(QStringLiteral("POINT (")), 11) << report.toStdString();
    }
}

TEST_F(MifExchange, OurPairReadsBackAtTheOriginalCoordinates) {
    Servis::settings().blnEGRZyx = true;
    Exchange::SaveMapInfo(folder, extent, QStringLiteral("p"));
    const tavMIF mif = Read(folder + QStringLiteral("p.MIF"));
    EXPECT_TRUE(mif.IsMID);
    QList<qint32> kinds;
    for (const auto& c : mif.polygons) kinds << c->TipPod;
    EXPECT_EQ(kinds, QList<qint32>({20, 30, 30, 82, 92}));
    ASSERT_EQ(mif.polygons.size(), 5);
    const auto& outer = *mif.polygons.at(0);
    ASSERT_EQ(outer.objTochki->Count(), 4);
    for (qsizetype i = 1; i <= 4; ++i) {
        EXPECT_EQ(outer.objTochki->Item(i)->X, parcel->objTochki->Item(i)->X);
        EXPECT_EQ(outer.objTochki->Item(i)->Y, parcel->objTochki->Item(i)->Y);
    }
    EXPECT_EQ(outer.Name, parcel->OboznT());
    EXPECT_EQ(mif.polygons.at(4)->objTochki->Item(1)->Name(), QStringLiteral("15"));
    EXPECT_EQ(mif.polygons.at(4)->objTochki->Item(1)->X, 6200.5);
}

TEST_F(MifExchange, APairGdalWroteReadsWithItsEnclaveAsAParcel) {
    const QString path = testing_support::SourceDir() + QStringLiteral("/tests/exchange/fixtures/mif/gdal_pair.mif");
    const tavMIF mif = Read(path);
    QList<qint32> kinds;
    QStringList names;
    for (const auto& c : mif.polygons) {
        kinds << c->TipPod;
        names << c->Name;
    }
    // The separate parcel lying in the first one's hole stays a parcel of its own.
    EXPECT_EQ(kinds, QList<qint32>({20, 30, 20, 82}));
    EXPECT_EQ(names, QStringList({QStringLiteral("50:21:0100101:15"), QStringLiteral("50:21:0100101:15"),
                                  QStringLiteral("50:21:0100101:16"), S("Дорога")}));
    EXPECT_EQ(mif.polygons.at(0)->objTochki->Count(), 4);
    EXPECT_EQ(mif.polygons.at(0)->objTochki->Item(2)->X, 5100);  // y north, x east
    EXPECT_EQ(mif.polygons.at(0)->objTochki->Item(2)->Y, 1000);
}

TEST_F(MifExchange, HandMadeFilesReadOrFailNamingTheLine) {
    const QString head = QStringLiteral("Version 300\nColumns 1\n  Direction Char(10)\nData\n");
    // A Pline's count on its line or on the next gives the same contour; "Region 0" moves on.
    const tavMIF a = Read(Write(QStringLiteral("a"), head + QStringLiteral("Pline 3\n1 2\n3 4\n5 6\nRegion 0\nPline\n3\n1 2\n3 4\n5 6\n"),
                                QStringLiteral("\"x\"\n\"y\"\n\"z\"\n")));
    ASSERT_EQ(a.polygons.size(), 2);
    EXPECT_EQ(a.polygons.at(0)->TAVstr(), a.polygons.at(1)->TAVstr());
    EXPECT_EQ(a.polygons.at(0)->objTochki->Item(3)->X, 6);
    EXPECT_EQ(a.polygons.at(1)->Name, QStringLiteral("\"z\""));  // the third row; no cadastral column
    // A header column named "Direction" is no rectangle, nor is anything before "Data".
    ui->ExpectMessage(QString());  // b's MID is missing: the text reader says so
    const tavMIF b = Read(Write(QStringLiteral("b"), QStringLiteral("Version 300\nColumns 1\n  Direction Char(10)\nRect 0 0 1 1\nData\nRect 0 0 2 4\n")));
    ASSERT_EQ(b.polygons.size(), 1);
    EXPECT_EQ(b.polygons.at(0)->objTochki->Count(), 4);
    EXPECT_EQ(b.polygons.at(0)->objTochki->Item(3)->X, 4);
    EXPECT_FALSE(b.IsMID);
    // Failures name the line.
    struct Case {
        const char* body;
        const char* mid;
        const char* message;
    };
    const Case cases[] = {
        {"Pline 2\n1 2 3\n4 5\n", nullptr, "строка 6"},
        {"Region x\n", nullptr, "строка 5"},
        {"Region 1\n  4\n1 2\n3 4\n", nullptr, "оканчивается внутри объекта"},
        {"Pline 2\n1 2\n3 4\nPline 2\n1 2\n3 4\n", "a\n", "строка 8"},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const QString name = QStringLiteral("f") + QString::number(++k);
        if (!c.mid) ui->ExpectMessage(QString());
        try {
            Read(Write(name, head + S(c.body), c.mid ? S(c.mid) : QString()));
            ADD_FAILURE() << "the file must fail";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(S(c.message))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(name)) << e.description().toStdString();
        }
    }
}

TEST(MifNames, TheNameColumnIsTheFirstWithACadastralNumber) {
    tavMIF mif;
    EXPECT_EQ(mif.GetNameFromMID(QStringLiteral("\"a\"\t\"b\""), QStringLiteral("\t")), QStringLiteral("\"a\""));
    EXPECT_EQ(mif.GetNameFromMID(QStringLiteral("1\t2\t\"50:21:0100101:15(2)\""), QStringLiteral("\t")),
              QStringLiteral("50:21:0100101:15(2)"));
    EXPECT_EQ(mif.GetNameFromMID(QStringLiteral("x,y,\"q\""), QStringLiteral(",")), QStringLiteral("q"));
    EXPECT_EQ(mif.GetNameFromMID(QStringLiteral("only"), QStringLiteral(",")), QStringLiteral("only"));
}
