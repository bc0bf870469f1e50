#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/settings_globals.h"
#include "exchange/export_dxf.h"
#include "exchange/vemora_mobile.h"
#include "geometry/coords/wgs_convert.h"
#include "platform/codec.h"
#include "platform/xml.h"
#include "support/test_env.h"
#include "vector_fixture.h"

using namespace vector_fixture;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList Texts(const QList<XmlNode>& nodes) {
    QStringList out;
    for (const XmlNode& n : nodes) out << n.text();
    return out;
}

class Companion : public ::testing::Test {
protected:
    Companion() { UseWgsZone(); }
    XmlDocument Write(const tavWGSconvert* gps) {
        tavVemoraMobile().WriteTV3M(path, gps);
        XmlDocument doc;
        EXPECT_TRUE(doc.load(path)) << doc.errorText().toStdString();
        return doc;
    }
    testing_support::TempHome home;
    QString path = home.file(S("out.tv3m"));
};

TEST_F(Companion, SharedPointsAreWrittenOnceAndNumberedWithoutGaps) {
    auto a = Add(S("A"), Square(6200000, 500000, 20), 5);
    auto b = Add(S("B"), {{6200020, 500020}, {6200040, 500020}}, 82);  // its first point is A's third
    b->objTochki->Item(1)->SetName(S("3"));
    b->objTochki->Item(2)->SetName(S("9"));
    Add(S("C"), {{6200000, 500000}}, 92);  // A's first point again
    Add(S("D"), {{6200000, 500000}}, 92)->objTochki->Item(1)->SetName(S("7"));  // same place, another name
    a->objTochki->Item(1)->H1 = 12.5;
    const XmlDocument doc = Write(nullptr);
    EXPECT_EQ(Texts(doc.selectNodes(S("VemoraMobile/points/point/number"))),
              (QStringList{S("0"), S("1"), S("2"), S("3"), S("4"), S("5")}));
    EXPECT_EQ(Texts(doc.selectNodes(S("VemoraMobile/contours/contour[1]/contour_points/point"))),
              (QStringList{S("0"), S("1"), S("2"), S("3")}));
    EXPECT_EQ(Texts(doc.selectNodes(S("VemoraMobile/contours/contour[2]/contour_points/point"))), (QStringList{S("2"), S("4")}));
    EXPECT_EQ(Texts(doc.selectNodes(S("VemoraMobile/contours/contour[3]/contour_points/point"))), QStringList{S("0")});
    EXPECT_EQ(Texts(doc.selectNodes(S("VemoraMobile/contours/contour[4]/contour_points/point"))), QStringList{S("5")});
    EXPECT_EQ(b->objTochki->Item(2)->Number, 4);
    // Types and measures.
    EXPECT_EQ(Texts(doc.selectNodes(S("VemoraMobile/contours/contour/type"))),
              (QStringList{S("1000"), S("2000"), S("3000"), S("3000")}));
    EXPECT_EQ(doc.selectSingleNode(S("VemoraMobile/contours/contour[1]/area")).text(), S("400"));
    EXPECT_EQ(doc.selectSingleNode(S("VemoraMobile/contours/contour[1]/perimeter")).text(), S("80"));
    EXPECT_TRUE(doc.selectSingleNode(S("VemoraMobile/contours/contour[2]/area")).isNull());
    EXPECT_EQ(doc.selectSingleNode(S("VemoraMobile/contours/contour[2]/perimeter")).text(), S("20"));
    EXPECT_TRUE(doc.selectSingleNode(S("VemoraMobile/contours/contour[3]/perimeter")).isNull());
    // The height in the program's form beside degrees with a point.
    const XmlNode first = doc.selectSingleNode(S("VemoraMobile/points/point[1]"));
    EXPECT_EQ(first.firstChildElement(S("name")).text(), S("н1"));
    EXPECT_EQ(first.firstChildElement(S("height")).text(), S("12,5"));
    EXPECT_EQ(doc.selectSingleNode(S("VemoraMobile/points/point[2]/height")).text(), S("0"));
    double lat = 6200000, lon = 500000;
    tavCoordinatesConvert::LocalToWGS(lat, lon);
    EXPECT_NEAR(first.firstChildElement(S("lat")).text().toDouble(), lat, 1e-12);
    EXPECT_NEAR(first.firstChildElement(S("lon")).text().toDouble(), lon, 1e-12);
    EXPECT_TRUE(doc.selectSingleNode(S("VemoraMobile/coordinate_system")).isNull());
}

TEST_F(Companion, GpsHoldsTheParametersInOrder) {
    tavWGSconvert w;
    w.Name = S("МСК \"тест\"");
    w.bytRegion = 50;
    w.bytZone = 2;
    w.aP = 6378245;
    w.alP = 298.3;
    w.aW = 6378137;
    w.alW = 298.257223563;
    w.dx = 23.57, w.dy = -140.95, w.dZ = -79.8;
    w.wx = 0, w.wy = 0.35, w.wz = 0.79;
    w.ms = -0.22e-6;
    w.FN = -5712900.566, w.FE = 2250000;
    w.Ko = 1;
    w.lat0 = 0, w.lon0 = 38.48333333333;
    w.a1 = 1e-7;
    const XmlDocument doc = Write(&w);
    const QString gps = doc.selectSingleNode(S("VemoraMobile/coordinate_system/gps")).text();
    EXPECT_FALSE(gps.contains(u' ') && !gps.contains(S("МСК \\\"тест")));
    const auto j = nlohmann::ordered_json::parse(gps.toStdString());
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"mA0", "mA1", "mA2", "mAP", "mAW", "mAlP", "mAlW", "mB0", "mB1", "mB2",
                                              "mDx", "mDy", "mDz", "mFE", "mFN", "mKo", "mLat0", "mLon0", "mMs", "mName",
                                              "mRegion", "mUseAffine", "mUseBursaWolf", "mUseMercator", "mWx", "mWy",
                                              "mWz", "mZone"}));
    EXPECT_EQ(j["mA1"].get<double>(), 1e-7);
    EXPECT_EQ(j["mAlP"].get<double>(), w.alP_1());
    EXPECT_EQ(j["mDy"].get<double>(), -140.95);
    EXPECT_EQ(j["mFN"].get<double>(), -5712900.566);
    EXPECT_EQ(j["mLon0"].get<double>(), w.lon0rad());
    EXPECT_EQ(j["mMs"].get<double>(), -0.22e-6);
    EXPECT_EQ(QString::fromStdString(j["mName"].get<std::string>()), w.Name);
    EXPECT_EQ(j["mRegion"].get<int>(), 50);
    EXPECT_TRUE(j["mRegion"].is_number_integer());
    EXPECT_EQ(j["mUseAffine"].get<bool>(), true);
    EXPECT_EQ(j["mZone"].get<int>(), 2);
}

class CompanionImport : public Companion {
protected:
    tavVemoraMobile Read(const QByteArray& text, const char* name = "field.xml") {
        const QString file = home.file(S(name));
        testing_support::WriteBytes(file, text);
        tavVemoraMobile m;
        EXPECT_TRUE(m.Import(file)) << m.Error().toStdString();
        return m;
    }
};

TEST_F(CompanionImport, PointsByNumberAndContoursSharingThem) {
    const tavVemoraMobile m = Read(R"(<?xml version="1.0" encoding="UTF-8"?>
<VemoraMobile xmlns="urn:companion">
  <points>
    <p><number>10</number><x>6200000,5</x><y>500000</y><height_local>12.5</height_local></p>
    <p><number>11</number><name>A</name><x>6200010</x><y>500000</y></p>
    <p><number>10</number><name>dup</name><x>1</x><y>1</y></p>
    <p><number>12</number><x>6200010</x><y>500010</y></p>
  </points>
  <contours>
    <c><type>1000</type><contour_points><i>10</i><i>11</i><i>12</i><i>99</i></contour_points></c>
    <c><type>abc</type><contour_points><i>10</i><i>11</i><i>12</i></contour_points></c>
    <c><type>2000</type><contour_points><i>11</i></contour_points></c>
    <c><type>3000</type><contour_points><i>98</i></contour_points></c>
    <c><type>2000</type><contour_points><i>10</i><i>12</i></contour_points></c>
  </contours>
</VemoraMobile>)");
    ASSERT_EQ(m.collPolygons.size(), 5);
    const auto& set = m.collPolygons[0];
    EXPECT_EQ(set->TipPod, 92);
    EXPECT_EQ(set->Name, S("field.xml"));
    ASSERT_EQ(set->objTochki->Count(), 3);  // the repeated number keeps the first
    EXPECT_EQ(set->objTochki->Item(1)->Name(), S("10"));
    EXPECT_EQ(set->objTochki->Item(1)->X, 6200000.5);
    EXPECT_EQ(set->objTochki->Item(1)->H1, 12.5);
    EXPECT_EQ(set->objTochki->Item(2)->Name(), S("A"));
    EXPECT_EQ(set->objTochki->Item(2)->H1, 0);
    QList<qint32> kinds;
    for (qsizetype i = 1; i < m.collPolygons.size(); ++i) kinds << m.collPolygons[i]->TipPod;
    tavPolygon parcel;
    parcel.SetTipPodNewUch();
    EXPECT_EQ(kinds, (QList<qint32>{parcel.TipPod, 40, 92, 82}));  // "abc" is a type of no known kind
    EXPECT_EQ(m.collPolygons[1]->objTochki->Count(), 3);  // the unresolved reference is dropped
    EXPECT_EQ(m.collPolygons[1]->objTochki->Item(2), set->objTochki->Item(2));  // shared objects
    EXPECT_EQ(m.collPolygons[3]->objTochki->Count(), 1);  // one point gives a point kind
}

TEST_F(CompanionImport, OtherFilesGiveNothing) {
    EXPECT_TRUE(Read("<other><points><p><x>1</x></p></points></other>").collPolygons.isEmpty());
    EXPECT_TRUE(Read("<VemoraMobile/>").collPolygons.isEmpty());
    const tavVemoraMobile far = Read("<VemoraMobile><points><p><x>1e400</x><y>nan</y></p></points></VemoraMobile>");
    ASSERT_EQ(far.collPolygons.size(), 1);
    EXPECT_EQ(far.collPolygons[0]->objTochki->Item(1)->X, 0);
    EXPECT_EQ(far.collPolygons[0]->objTochki->Item(1)->Y, 0);
    const QString file = home.file(S("bad.tv3m"));
    testing_support::WriteBytes(file, "<VemoraMobile><points>");
    tavVemoraMobile m;
    EXPECT_FALSE(m.Import(file));
    EXPECT_FALSE(m.Error().isEmpty());
}

// A file of our export read back: its points carry degrees, not x and y, and the references hold.
TEST_F(CompanionImport, OwnExportReadsBackWithItsReferences) {
    Add(S("A"), Square(6200000, 500000, 20), 5);
    Write(nullptr);
    tavVemoraMobile m;
    ASSERT_TRUE(m.Import(path));
    ASSERT_EQ(m.collPolygons.size(), 2);
    EXPECT_EQ(m.collPolygons[1]->objTochki->Count(), 4);
    EXPECT_EQ(m.collPolygons[1]->objTochki->Item(1)->X, 0);
}

class Dxf : public ::testing::Test {
protected:
    QString Text(bool is3D = false) {
        tavExportDXF dxf;
        dxf.bln3D = is3D;
        return dxf.DxfText();
    }
    testing_support::TempHome home;
};

const char* const kDxfHeader = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n9\r\n$DWGCODEPAGE\r\n3\r\nANSI_1251\r\n0\r\nENDSEC\r\n";

TEST_F(Dxf, EmptyProjectAndTheReferenceParcel) {
    EXPECT_EQ(Text(), S(kDxfHeader) + S("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"));
    auto parcel = Add(S("ЗУ1"), {{6200000, 500000}, {6200020, 500000}, {6200020, 500020}, {6200000, 500020}}, 5);
    parcel->collLabels = std::make_shared<TochkaList>();
    auto label = std::make_shared<tavTochka>();
    label->X = 6200010, label->Y = 500010;
    parcel->collLabels->Add(label);
    const QString path = home.file(S("out.dxf"));
    tavExportDXF().WriteDXF(path);
    EXPECT_EQ(testing_support::ReadBytes(path),
              testing_support::ReadBytes(testing_support::SourceDir() + S("/tests/exchange/data/dxf_reference.dxf")));

    // GDAL reads the Cyrillic layer and texts through the code page the header names.
    const QString info = RunTool(S("ogrinfo"), {S("-al"), S("-q"), path});
    if (info.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed (scripts/setup installs gdal-bin)";
    EXPECT_TRUE(info.contains(S("Layer (String) = участок образуемый"))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("LINESTRING Z (500000 6200000 0,500000 6200020 0,500020 6200020 0,500020 6200000 0,500000 6200000 0)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(S("Layer (String) = Obozn\n  Text (String) = :ЗУ1"))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("Layer (String) = Area\n  Text (String) = 400кв.м."))) << info.toStdString();
}

TEST_F(Dxf, EntitiesByKindAndDrawing) {
    auto point = [](double x, double y, double h1 = tavTochka::kNoHeight, double h2 = tavTochka::kNoHeight) {
        auto p = std::make_shared<tavTochka>();
        p->X = x, p->Y = y, p->H1 = h1, p->H2 = h2;
        return p;
    };
    auto line = Add(S("Л"), {}, 82, false);
    line->AddObjTochka(point(10, 20, 10, 13.5));
    line->AddObjTochka(point(11, 21, 10));
    line->AddObjTochka(point(12, 22));
    const QString layer = line->TipPodStr();
    EXPECT_EQ(tavExportDXF::KoorDXF(*line, false),
              S("  0\r\nPOLYLINE\r\n  8\r\n") + layer + S("\r\n 66\r\n1\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0\r\n 70 \r\n0\r\n") +
                  S("  0\r\nVERTEX\r\n  8\r\n") + layer + S("\r\n 10\r\n20\r\n 20\r\n10\r\n 30\r\n0\r\n") +
                  S("  0\r\nVERTEX\r\n  8\r\n") + layer + S("\r\n 10\r\n21\r\n 20\r\n11\r\n 30\r\n0\r\n") +
                  S("  0\r\nVERTEX\r\n  8\r\n") + layer + S("\r\n 10\r\n22\r\n 20\r\n12\r\n 30\r\n0\r\n  0\r\nSEQEND\r\n"));
    // In 3D: two vertices for two heights, 10 and 0 for one, one vertex at 0 for none; flags 8.
    const QString d3 = tavExportDXF::KoorDXF(*line, true);
    EXPECT_TRUE(d3.contains(S(" 70 \r\n8\r\n")));
    EXPECT_EQ(d3.count(S("VERTEX")), 5);
    EXPECT_TRUE(d3.contains(S(" 10\r\n20\r\n 20\r\n10\r\n 30\r\n10\r\n  0\r\nVERTEX\r\n  8\r\n") + layer +
                            S("\r\n 10\r\n20\r\n 20\r\n10\r\n 30\r\n13.5\r\n")));
    EXPECT_TRUE(d3.contains(S(" 10\r\n21\r\n 20\r\n11\r\n 30\r\n10\r\n  0\r\nVERTEX\r\n  8\r\n") + layer +
                            S("\r\n 10\r\n21\r\n 20\r\n11\r\n 30\r\n0\r\n")));
    EXPECT_TRUE(d3.contains(S(" 10\r\n22\r\n 20\r\n12\r\n 30\r\n0\r\n  0\r\nSEQEND")));

    // A circle: one CIRCLE, the radius before the layer, no polyline.
    auto circle = Add(S("К"), {{6200000, 500000}}, 90, false);
    circle->r = 2.5;
    EXPECT_EQ(tavExportDXF::KoorDXF(*circle, false),
              S("  0\r\nCIRCLE\r\n 40\r\n2.5\r\n  8\r\n") + circle->TipPodStr() + S("\r\n 10\r\n500000\r\n 20\r\n6200000\r\n 30\r\n0\r\n"));

    // Coordinates rounded by the setting; labels keep every digit; 3D writes no labels.
    Servis::settings().intOkruglCount = 2;
    auto parcel = Add(S("У"), {{6200000.12345, 500000.98765}, {6200020, 500000}, {6200020, 500020}}, 5, false);
    parcel->collLabels = std::make_shared<TochkaList>();
    parcel->collLabels->Add(point(6200010.25, 6000050.5));
    const QString plane = tavExportDXF::KoorDXF(*parcel, false);
    EXPECT_TRUE(plane.contains(S(" 10\r\n500000.99\r\n 20\r\n6200000.12\r\n"))) << plane.toStdString();
    EXPECT_TRUE(plane.contains(S("Obozn\r\n 10\r\n6000050.5\r\n 20\r\n6200010.75\r\n"))) << plane.toStdString();
    EXPECT_FALSE(tavExportDXF::KoorDXF(*parcel, true).contains(S("TEXT")));
}

TEST_F(Dxf, VerticesFollowThePointsNotTheCache) {
    auto parcel = Add(S("У"), Square(6200000, 500000, 20), 5);
    parcel->objTochki->Item(1)->X = 6199990;  // moved after the caches were built
    EXPECT_TRUE(Text().contains(S(" 10\r\n500000\r\n 20\r\n6199990\r\n")));
}

// In a technical plan the model is the first object block's building contours.
TEST_F(Dxf, ThreeDimensionalModelTakesTheFirstBlock) {
    Servis::project().bytProjectType = 1;
    auto a = Add(S("А"), Square(6200000, 500000, 20), 35);
    for (const auto& p : *a->objTochki) p->H1 = 10, p->H2 = 13.5;
    Add(S("Б"), Square(6300000, 600000, 20), 35);
    const QString text = Text(true);
    EXPECT_EQ(text.count(S("POLYLINE")), 1) << text.toStdString();
    EXPECT_EQ(text.count(S("VERTEX")), 8);
    EXPECT_TRUE(text.contains(S(" 70 \r\n  9\r\n")));
    EXPECT_FALSE(text.contains(S("6300000")));
    EXPECT_FALSE(text.contains(S("TEXT")));
}

TEST_F(Dxf, ThreeDimensionalModelNeedsAnObjectBlock) {
    Add(S("У"), Square(6200000, 500000, 20), 5);
    const QString path = home.file(S("3d.dxf"));
    tavExportDXF dxf;
    dxf.bln3D = true;
    EXPECT_THROW(dxf.WriteDXF(path), AppError);
    EXPECT_FALSE(QFileInfo::exists(path));  // an error leaves no partial file
}

}  // namespace
