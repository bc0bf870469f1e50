#include <gtest/gtest.h>

#include <QRegularExpression>

#include "exchange/kml.h"
#include "platform/xml.h"
#include "support/test_env.h"
#include "vector_fixture.h"

using namespace vector_fixture;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList ChildNames(const XmlNode& n) {
    QStringList out;
    for (const XmlNode& c : n.childElements()) out << c.name();
    return out;
}

class KmlExport : public ::testing::Test {
protected:
    KmlExport() { UseWgsZone(); }
    // Writes the project and loads what was written.
    XmlDocument Write() {
        tavKML().WriteKML(path, S("Проект"));
        XmlDocument doc;
        EXPECT_TRUE(doc.load(path)) << doc.errorText().toStdString();
        return doc;
    }
    QList<XmlNode> Placemarks(const XmlDocument& doc) { return doc.selectNodes(S("kml/Document/Folder/Placemark")); }
    // By the designation's last part (parcels are written ":П", parts and buildings "/З").
    XmlNode Placemark(const XmlDocument& doc, const QString& name) {
        for (const XmlNode& p : Placemarks(doc))
            if (p.firstChildElement(S("name")).text().section(u'/', -1).section(u':', -1) == name) return p;
        return XmlNode();
    }
    // The tuples of a coordinates text.
    static QStringList Tuples(const XmlNode& coordinates) {
        return coordinates.text().split(QRegularExpression(S("\\s+")), Qt::SkipEmptyParts);
    }

    testing_support::TempHome home;
    QString path = home.file(S("out.kml"));
};

TEST_F(KmlExport, EmptyProjectGivesDocumentAndFolderOnly) {
    const XmlDocument doc = Write();
    const XmlNode document = doc.selectSingleNode(S("kml/Document"));
    EXPECT_EQ(doc.documentElement().attribute(S("xmlns")), S("http://www.opengis.net/kml/2.2"));
    EXPECT_EQ(ChildNames(document), (QStringList{S("name"), S("open"), S("Folder")}));
    EXPECT_EQ(document.firstChildElement(S("name")).text(), S("Проект"));
    EXPECT_EQ(ChildNames(document.firstChildElement(S("Folder"))), (QStringList{S("name"), S("visibility")}));
}

TEST_F(KmlExport, PointSetGivesOnePlacemarkPerPointAndOneIconStyle) {
    auto set = Add(S("T"), {{6200000, 500000}, {6200010, 500000}, {6200010, 500020}}, 92);
    set->objTochki->Item(1)->IsNew = false;
    const XmlDocument doc = Write();
    const auto placemarks = Placemarks(doc);
    ASSERT_EQ(placemarks.size(), 3);
    EXPECT_EQ(placemarks[0].firstChildElement(S("name")).text(), S("1"));
    EXPECT_EQ(placemarks[1].firstChildElement(S("name")).text(), S("н2"));
    for (const XmlNode& p : placemarks) {
        EXPECT_EQ(ChildNames(p), (QStringList{S("name"), S("visibility"), S("LookAt"), S("styleUrl"), S("Point")}));
        EXPECT_EQ(p.firstChildElement(S("styleUrl")).text(), S("#styleIcon1"));
        EXPECT_TRUE(p.selectSingleNode(S("Point/coordinates")).text().endsWith(S(",5")));
    }
    EXPECT_EQ(doc.selectNodes(S("kml/Document/Style")).size(), 1);
    EXPECT_EQ(doc.selectSingleNode(S("kml/Document/Style")).attribute(S("id")), S("styleIcon1"));
    // The folder's view comes after the placemarks.
    EXPECT_EQ(ChildNames(doc.selectSingleNode(S("kml/Document/Folder"))).last(), S("LookAt"));
}

TEST_F(KmlExport, RangeIsThreeTimesTheWidthAtLeastFifty) {
    struct Case {
        double width;
        const char* range;
    };
    for (const Case& c : {Case{10, "100"}, Case{16.5, "50"}, Case{40, "120"}}) {
        Servis::project().collPolygons.Clear();
        Add(S("A"), {{6200000, 500000}, {6200005, 500000}, {6200005, 500000 + c.width}, {6200000, 500000 + c.width}}, 5);
        const XmlDocument doc = Write();
        EXPECT_EQ(doc.selectSingleNode(S("kml/Document/Folder/Placemark/LookAt/range")).text(), S(c.range)) << c.width;
        EXPECT_EQ(doc.selectSingleNode(S("kml/Document/Folder/LookAt/range")).text(), S(c.range)) << c.width;
    }
}

TEST_F(KmlExport, StylesGeometryAndHeightsFollowTheKind) {
    Add(S("П"), Square(6200000, 500000, 20), 5);
    auto building = Add(S("З"), Square(6200100, 500100, 20), 35);
    auto hole = Add(S("Д"), Square(6200105, 500105, 5), 30);
    AddHole(*building, hole);
    Add(S("Ч"), Square(6200200, 500200, 10), 45);
    Add(S("Л"), {{6200300, 500300}, {6200310, 500300}}, 82);
    Add(S("Д2"), Square(6200400, 500400, 10), 20);
    const XmlDocument doc = Write();

    // Styles stand between "open" and "Folder" in the order of first use.
    QStringList ids;
    for (const XmlNode& s : doc.selectNodes(S("kml/Document/Style"))) ids << s.attribute(S("id"));
    EXPECT_EQ(ids, (QStringList{S("styleParcel"), S("styleBuilding"), S("styleCh"), S("styleLine"), S("styleParcelEtc")}));
    const QStringList document = ChildNames(doc.selectSingleNode(S("kml/Document")));
    EXPECT_EQ(document.indexOf(S("Style")), 2);
    EXPECT_EQ(document.last(), S("Folder"));
    EXPECT_EQ(doc.selectSingleNode(S("kml/Document/Style[@id='styleParcelEtc']/LineStyle/color")).text(), S("ff000000"));

    // The hole of the building is no placemark of its own.
    EXPECT_EQ(Placemarks(doc).size(), 5);
    struct Case {
        const char* name;
        const char* style;
        const char* geometry;
        bool extrude;
        const char* height;
    };
    for (const Case& c : {Case{"П", "#styleParcel", "LineString", true, "2"}, Case{"З", "#styleBuilding", "Polygon", true, "4"},
                          Case{"Ч", "#styleCh", "Polygon", false, "0.2"}, Case{"Л", "#styleLine", "LineString", true, "1"},
                          Case{"Д2", "#styleParcelEtc", "LineString", true, "2"}}) {
        const XmlNode p = Placemark(doc, S(c.name));
        ASSERT_FALSE(p.isNull()) << c.name;
        EXPECT_EQ(p.firstChildElement(S("styleUrl")).text(), S(c.style)) << c.name;
        const XmlNode g = p.firstChildElement(S(c.geometry));
        ASSERT_FALSE(g.isNull()) << c.name;
        EXPECT_EQ(g.firstChildElement(S("extrude")).isNull(), !c.extrude) << c.name;
        const QStringList tuples = Tuples(g.selectSingleNode(S(".//coordinates")));
        for (const QString& t : tuples) EXPECT_TRUE(t.endsWith(u',' + S(c.height))) << c.name << t.toStdString();
    }
    // The building: one polygon, its outer ring closed by its first tuple, one hole.
    const XmlNode polygon = Placemark(doc, S("З")).firstChildElement(S("Polygon"));
    const QStringList outer = Tuples(polygon.selectSingleNode(S("outerBoundaryIs/LinearRing/coordinates")));
    ASSERT_EQ(outer.size(), 5);
    EXPECT_EQ(outer.first(), outer.last());
    EXPECT_EQ(polygon.childElements(S("innerBoundaryIs")).size(), 1);
    // An areal parcel's line is closed too, a line is not.
    EXPECT_EQ(Tuples(Placemark(doc, S("П")).selectSingleNode(S("LineString/coordinates"))).size(), 5);
    EXPECT_EQ(Tuples(Placemark(doc, S("Л")).selectSingleNode(S("LineString/coordinates"))).size(), 2);
}

TEST_F(KmlExport, CircleIsABuildingPolygonOutsideComplexWorks) {
    auto circle = Add(S("К"), {{6200000, 500000}}, 90);
    circle->r = 3;
    struct Case {
        quint8 projectType;
        const char* style;
        const char* geometry;
        const char* height;
    };
    for (const Case& c : {Case{0, "#styleBuilding", "Polygon", "4"}, Case{4, "#styleParcel", "LineString", "2"}}) {
        Servis::project().bytProjectType = c.projectType;
        const XmlDocument doc = Write();
        const auto placemarks = Placemarks(doc);
        ASSERT_EQ(placemarks.size(), 1);
        EXPECT_EQ(placemarks[0].firstChildElement(S("styleUrl")).text(), S(c.style));
        const XmlNode g = placemarks[0].firstChildElement(S(c.geometry));
        ASSERT_FALSE(g.isNull());
        EXPECT_EQ(g.firstChildElement(S("extrude")).text(), S("1"));
        const QStringList tuples = Tuples(g.selectSingleNode(S(".//coordinates")));
        EXPECT_GT(tuples.size(), 8);
        EXPECT_LE(tuples.size(), 2001);
        EXPECT_TRUE(tuples.first().endsWith(u',' + S(c.height)));
    }
    EXPECT_EQ(circle->objTochki->Count(), 1);  // the project's contour stays a point
}

// GDAL reads every placemark by name, at the coordinates the active transformation gives.
TEST_F(KmlExport, OgrinfoListsEveryPlacemark) {
    Add(S("ЗУ1"), Square(6200000, 500000, 20), 5);
    auto set = Add(S("T"), {{6200050, 500070}}, 92);
    set->objTochki->Item(1)->SetName(S("7"));
    set->objTochki->Item(1)->IsNew = false;
    Write();
    const QString info = RunTool(S("ogrinfo"), {S("-al"), S("-q"), path});
    if (info.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed (scripts/setup installs gdal-bin)";
    EXPECT_TRUE(info.contains(S("Name (String) = :ЗУ1"))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("Name (String) = 7"))) << info.toStdString();
    double lat = 6200050, lon = 500070;
    tavCoordinatesConvert::LocalToWGS(lat, lon);
    const QRegularExpression point(S("POINT Z \\(([0-9.]+) ([0-9.]+) 5\\)"));
    const auto m = point.match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), lon, 1e-9);
    EXPECT_NEAR(m.captured(2).toDouble(), lat, 1e-9);
}

class KmlImport : public KmlExport {
protected:
    tavKML Read(const QString& file) {
        tavKML kml;
        EXPECT_TRUE(kml.Import(file)) << kml.Error().toStdString();
        return kml;
    }
    static QString Fixture(const char* name) { return testing_support::SourceDir() + S("/tests/exchange/data/") + S(name); }
};

TEST_F(KmlImport, OwnExportReadsBackByKind) {
    auto building = Add(S("З"), Square(6200100, 500100, 20), 35);
    AddHole(*building, Add(S("Д"), Square(6200105, 500105, 5), 30));
    Add(S("П"), Square(6200000, 500000, 20), 5);
    Add(S("T"), {{6200050, 500070}, {6200060, 500070}}, 92);
    // Names of the project's points are passed over.
    Servis::project().collPolygons.Item(S("П"))->objTochki->Item(1)->SetName(S("3"));
    Write();
    Servis::project().collPolygons.Clear();
    Add(S("X"), {{1, 1}, {2, 2}, {3, 3}}, 5);  // its points 1, 2, 3 are taken
    const tavKML kml = Read(path);
    QList<qint32> kinds;
    for (const auto& c : kml.collPolygons) kinds << c->TipPod;
    EXPECT_EQ(kinds, (QList<qint32>{40, 40, 82, 92, 92}));
    const auto& outer = kml.collPolygons[0];
    EXPECT_EQ(outer->Name, S("/З"));
    EXPECT_EQ(outer->objTochki->Count(), 4);  // the closing tuple is dropped
    EXPECT_EQ(outer->objTochki->Item(1)->Name(), S("4"));
    EXPECT_EQ(outer->objTochki->Item(2)->Name(), S("5"));
    EXPECT_NEAR(outer->objTochki->Item(1)->X, 6200100, 1e-3);
    EXPECT_NEAR(outer->objTochki->Item(1)->Y, 500100, 1e-3);
    EXPECT_EQ(kml.collPolygons[2]->objTochki->Count(), 5);  // a line string keeps every tuple
    EXPECT_EQ(kml.collPolygons[3]->objTochki->Count(), 1);
}

// Tuples on indented lines, as viewers and GDAL write them, read as the plain form does.
TEST_F(KmlImport, IndentedAndGdalFilesReadAlike) {
    const QString indented = home.file(S("indented.kml"));
    testing_support::WriteBytes(indented, R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2">
  <Document>
    <Folder>
      <Placemark>
        <name>A</name>
        <Polygon>
          <outerBoundaryIs>
            <LinearRing>
              <coordinates>
                39.0,55.9,0
                39.001,55.9,0
                39.001,55.901,0
                39.0,55.9,0
              </coordinates>
            </LinearRing>
          </outerBoundaryIs>
        </Polygon>
      </Placemark>
      <Placemark>
        <name>B</name>
        <LineString><coordinates>39.0,55.9 39.002,55.902</coordinates></LineString>
      </Placemark>
    </Folder>
  </Document>
</kml>
)");
    const tavKML a = Read(indented);
    const tavKML b = Read(Fixture("ogr2ogr.kml"));
    for (const tavKML* k : {&a, &b}) {
        ASSERT_EQ(k->collPolygons.size(), 2);
        EXPECT_EQ(k->collPolygons[0]->TipPod, 40);
        EXPECT_EQ(k->collPolygons[0]->objTochki->Count(), 3);
        EXPECT_EQ(k->collPolygons[1]->TipPod, 82);
        EXPECT_EQ(k->collPolygons[1]->objTochki->Count(), 2);
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(a.collPolygons[0]->objTochki->Item(i)->X, b.collPolygons[0]->objTochki->Item(i)->X, 1e-6);
        EXPECT_NEAR(a.collPolygons[0]->objTochki->Item(i)->Y, b.collPolygons[0]->objTochki->Item(i)->Y, 1e-6);
    }
}

TEST_F(KmlImport, BadFilesGiveNothingAndNeverAFetch) {
    struct Case {
        const char* text;
        bool loads;
    };
    const Case cases[] = {
        {"<kml><Document><Placemark><Point><coordinates>37.5,55.7", false},  // truncated
        {"<kml><Document><Placemark><Point><coordinates>1e400,55.7</coordinates></Point></Placemark></Document></kml>", true},
        {"<kml><Document><Placemark><Point><coordinates>37.5</coordinates></Point></Placemark></Document></kml>", true},
        {"<kml><Document><Placemark><Point/></Placemark></Document></kml>", true},
        {"<other/>", true},
    };
    // An entity from outside is never fetched: the name stays empty.
    const QString entity = home.file(S("entity.kml"));
    testing_support::WriteBytes(entity, "<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                                        "<kml><Document><Placemark><name>&x;</name><Point><coordinates>37.5,55.7</coordinates>"
                                        "</Point></Placemark></Document></kml>");
    tavKML withEntity;
    if (withEntity.Import(entity)) {
        for (const auto& c : withEntity.collPolygons) {
            EXPECT_TRUE(c->Name.isEmpty() || c->Name == S("контур")) << c->Name.toStdString();
        }
    }
    for (const Case& c : cases) {
        const QString file = home.file(S("bad.kml"));
        testing_support::WriteBytes(file, c.text);
        tavKML kml;
        const bool loaded = kml.Import(file);
        if (!loaded) {
            EXPECT_FALSE(kml.Error().isEmpty()) << c.text;
        }
        // An entity from outside either refuses the file or stays unread; nothing else is taken.
        if (c.loads) {
            EXPECT_TRUE(loaded) << c.text;
        }
        EXPECT_TRUE(kml.collPolygons.isEmpty()) << c.text;
    }
}

// A fault ends its container only: the placemarks before it and the next folder are read.
TEST_F(KmlImport, FaultEndsItsFolderOnly) {
    const QString file = home.file(S("f.kml"));
    testing_support::WriteBytes(file, R"(<kml><Document>
<Folder><Placemark><Point><coordinates>37.5,55.7,0</coordinates></Point></Placemark>
<Placemark><Point><coordinates>bad,55.7</coordinates></Point></Placemark>
<Placemark><Point><coordinates>37.6,55.7</coordinates></Point></Placemark></Folder>
<Folder><Placemark><name>B</name><Point><coordinates>37.7,55.7</coordinates></Point></Placemark></Folder>
</Document></kml>)");
    const tavKML kml = Read(file);
    ASSERT_EQ(kml.collPolygons.size(), 2);
    EXPECT_EQ(kml.collPolygons[0]->Name, S("контур"));
    EXPECT_EQ(kml.collPolygons[1]->Name, S("B"));
    double lat = kml.collPolygons[0]->objTochki->Item(1)->X, lon = kml.collPolygons[0]->objTochki->Item(1)->Y;
    tavCoordinatesConvert::LocalToWGS(lat, lon);
    EXPECT_NEAR(lat, 55.7, 1e-8);
    EXPECT_NEAR(lon, 37.5, 1e-8);
}

}  // namespace
