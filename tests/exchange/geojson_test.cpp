#include <gtest/gtest.h>

#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "exchange/geojson.h"
#include "support/test_env.h"
#include "vector_fixture.h"

using namespace vector_fixture;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class GeoJsonExport : public ::testing::Test {
protected:
    GeoJsonExport() { UseWgsZone(); }
    QByteArray Write() {
        tavGeoJson().WriteGeoJson(path);
        return testing_support::ReadBytes(path);
    }
    testing_support::TempHome home;
    QString path = home.file(S("out.geojson"));
};

TEST_F(GeoJsonExport, EmptyProjectIsHeaderAndTrailer) {
    EXPECT_EQ(Write(), QByteArray("\xEF\xBB\xBF{\"type\": \"FeatureCollection\", \"features\":[],\"crs\":{\"type\":\"name\","
                                  "\"properties\":{\"name\":\"urn:ogc:def:crs:EPSG::3857\"}}}"));
}

// Which contours give which geometry, read by an independent JSON parser.
TEST_F(GeoJsonExport, GeometryByContour) {
    auto parcel = Add(S("П"), Square(6200000, 500000, 20), 5);
    auto hole = Add(S("Д"), Square(6200005, 500005, 5), 30);
    AddHole(*parcel, hole);
    parcel->Obozn2 = S("ЗУ\"1\\2\x01");  // a quote, a backslash and a control character
    parcel->IsObozn2 = true;
    Add(S("Т3"), {{6200100, 500100}, {6200110, 500100}, {6200120, 500100}}, 92);
    Add(S("Т1"), {{6200200, 500200}}, 92);
    Add(S("Л"), {{6200300, 500300}, {6200310, 500310}}, 82);
    Add(S("Пусто"), {}, 5);                                       // no points: left out (it aborted the export)
    Add(S("Два"), {{6200400, 500400}, {6200410, 500400}}, 5);     // two points make no ring
    auto circle = Add(S("Круг"), {{6200500, 500500}}, 40);        // a building kept as centre and radius
    circle->r = 2;
    auto noCircle = Add(S("Р"), {{6200600, 500600}}, 95);         // a radius on a kind without a circle
    noCircle->r = 2;
    Add(S("К90"), {{6200700, 500700}}, 90)->r = 2.5;             // a point with a radius
    const QByteArray bytes = Write();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\n'));
    const auto doc = nlohmann::json::parse(bytes.mid(3).toStdString());
    std::vector<std::string> types;
    for (const auto& f : doc["features"]) types.push_back(f["geometry"]["type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"Polygon", "Point", "LineString", "Polygon", "Point", "Polygon"}));
    const std::string name = doc["features"][0]["properties"]["name"];
    EXPECT_EQ(QString::fromStdString(name), S(":ЗУ1\\2\x01"));
    const auto& rings = doc["features"][0]["geometry"]["coordinates"];
    ASSERT_EQ(rings.size(), 2u);
    for (const auto& ring : rings) {
        EXPECT_EQ(ring.size(), 5u);
        EXPECT_EQ(ring.front(), ring.back());
    }
    EXPECT_EQ(doc["features"][1]["geometry"]["coordinates"].size(), 2u);  // one position, no extra brackets
    const auto& circleRing = doc["features"][3]["geometry"]["coordinates"][0];
    EXPECT_GT(circleRing.size(), 8u);
    EXPECT_EQ(circleRing.front(), circleRing.back());
    EXPECT_EQ(circle->objTochki->Count(), 1);
}

// GDAL reads the file in EPSG:3857; PROJ's cs2cs puts the code-23 degrees where we put them.
TEST_F(GeoJsonExport, GdalAndProjAgree) {
    auto parcel = Add(S("П"), Square(6200000, 500000, 20), 5);
    AddHole(*parcel, Add(S("Д"), Square(6200005, 500005, 5), 30));
    Add(S("Т"), {{6200200, 500200}}, 92);
    parcel->Obozn2 = S("ЗУ\"1\\2");
    parcel->IsObozn2 = true;
    Write();
    const QString info = RunTool(S("ogrinfo"), {S("-al"), path});
    if (info.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed (scripts/setup installs gdal-bin)";
    EXPECT_TRUE(info.contains(S("EPSG\",3857")) || info.contains(S("EPSG:3857"))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("Feature Count: 2"))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("\\2"))) << info.toStdString();  // the backslash survives, the quotes go
    const QRegularExpression polygon(S("POLYGON \\(\\(([^)]*)\\),\\(([^)]*)\\)\\)"));
    const auto m = polygon.match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_TRUE(info.contains(S("POINT (")));

    // The outer ring's first position against cs2cs of the code-23 degrees.
    double lat = 6200000, lon = 500000;
    tavCoordinatesConvert::LocalToWGS(lat, lon);
    const QString proj = RunTool(S("cs2cs"), {S("-f"), S("%.6f"), S("EPSG:4326"), S("EPSG:3857")},
                                 QString(S("%1 %2\n")).arg(lat, 0, 'f', 12).arg(lon, 0, 'f', 12).toUtf8());
    const QStringList expected = proj.split(QRegularExpression(S("\\s+")), Qt::SkipEmptyParts);
    if (expected.size() < 2) GTEST_SKIP() << "cs2cs is not installed";
    const QStringList first = m.captured(1).split(u',').first().split(u' ');
    EXPECT_NEAR(first[0].toDouble(), expected[0].toDouble(), 1e-3);
    EXPECT_NEAR(first[1].toDouble(), expected[1].toDouble(), 1e-3);
}

class GeoJsonImport : public GeoJsonExport {
protected:
    tavGeoJson Read(const QByteArray& text, bool ok = true) {
        const QString file = home.file(S("in.geojson"));
        testing_support::WriteBytes(file, text);
        tavGeoJson json;
        EXPECT_EQ(json.Import(file), ok) << json.Error().toStdString();
        return json;
    }
    static QByteArray Collection(const QByteArray& features, const QByteArray& crs = "EPSG:3857") {
        QByteArray t = "{\"type\":\"FeatureCollection\",\"features\":[" + features + "]";
        if (!crs.isEmpty()) t += ",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"" + crs + "\"}}";
        return t + "}";
    }
};

TEST_F(GeoJsonImport, GeometriesByType) {
    Add(S("X"), {{1, 1}, {2, 2}}, 82);  // its points 1 and 2 are taken
    const tavGeoJson json = Read(Collection(
        R"({"type":"Feature","properties":{"name":"P"},"geometry":{"type":"Polygon","coordinates":[[[4300000,7500000],[4300100,7500000],[4300100,7500100],[4300000,7500000]],[[4300010,7500010],[4300020,7500010],[4300020,7500020],[4300010,7500010]]]}},)"
        R"({"type":"Feature","geometry":null},)"
        R"({"type":"Feature","properties":{"name":"M"},"geometry":{"type":"MultiLineString","coordinates":[[[4300000,7500000],[4300100,7500000]],[[4300000,7500100],[4300100,7500100]]]}},)"
        R"({"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[[4300000,7500000,12.5],[4300100,7500000],[4300100,7500100]]}})"));
    QList<qint32> kinds;
    QStringList names;
    for (const auto& c : json.collPolygons) kinds << c->TipPod, names << c->Name;
    EXPECT_EQ(kinds, (QList<qint32>{20, 30, 82, 82, 92}));
    EXPECT_EQ(names.mid(0, 4), (QStringList{S("P"), S("P"), S("M"), S("M")}));
    EXPECT_EQ(json.collPolygons[0]->objTochki->Count(), 4);  // the closing position is kept
    EXPECT_EQ(json.collPolygons[4]->objTochki->Count(), 3);
    QStringList pointNames;
    for (const auto& c : json.collPolygons)
        for (const auto& p : *c->objTochki) {
            pointNames << p->Name();
            EXPECT_FALSE(p->IsNew);
        }
    EXPECT_EQ(pointNames.mid(0, 5), (QStringList{S("3"), S("4"), S("5"), S("6"), S("7")}));
    EXPECT_EQ(json.collPolygons[4]->objTochki->Item(1)->H1, 12.5);
    // Web Mercator back to the plane through WGS-84.
    double x = 4300000, y = 7500000;
    tavCoordinatesConvert::MercatorToWGS(x, y);
    tavCoordinatesConvert::WGSToLocal(x, y);
    EXPECT_DOUBLE_EQ(json.collPolygons[0]->objTochki->Item(1)->X, x);
    EXPECT_DOUBLE_EQ(json.collPolygons[0]->objTochki->Item(1)->Y, y);
}

// A file in degrees, as GDAL writes it, lands at code 21 of its degrees; the crs decides.
TEST_F(GeoJsonImport, CrsDecidesDegreesOrMetres) {
    tavGeoJson gdal;
    ASSERT_TRUE(gdal.Import(testing_support::SourceDir() + S("/tests/exchange/data/ogr2ogr.geojson"))) << gdal.Error().toStdString();
    ASSERT_EQ(gdal.collPolygons.size(), 2);
    double x = 55.9, y = 39.0;
    tavCoordinatesConvert::WGSToLocal(x, y);
    EXPECT_NEAR(gdal.collPolygons[0]->objTochki->Item(1)->X, x, 1e-6);
    EXPECT_NEAR(gdal.collPolygons[0]->objTochki->Item(1)->Y, y, 1e-6);

    const QByteArray point = R"({"type":"Feature","geometry":{"type":"Point","coordinates":[39.0,55.9]}})";
    struct Case {
        const char* crs;
        bool ok;
        bool degrees;
    };
    for (const Case& c : {Case{"", true, true}, Case{"urn:ogc:def:crs:OGC:1.3:CRS84", true, true}, Case{"EPSG:4326", true, true},
                          Case{"urn:ogc:def:crs:EPSG::3857", true, false}, Case{"EPSG:3857", true, false},
                          Case{"EPSG:32637", false, false}}) {
        const tavGeoJson json = Read(Collection(point, c.crs), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(json.collPolygons.isEmpty()) << c.crs;
            EXPECT_FALSE(json.Error().isEmpty()) << c.crs;
            continue;
        }
        ASSERT_EQ(json.collPolygons.size(), 1) << c.crs;
        const double gotX = json.collPolygons[0]->objTochki->Item(1)->X;
        if (c.degrees) {
            EXPECT_NEAR(gotX, x, 1e-6) << c.crs;
        }
        else EXPECT_GT(std::abs(gotX - x), 1e5) << c.crs;  // 39 m east of 0°, 0°
    }
}

TEST_F(GeoJsonImport, BadInputGivesNothing) {
    QByteArray deep = "{\"features\":[{\"geometry\":{\"type\":\"LineString\",\"coordinates\":";
    deep += QByteArray(100000, '[') + QByteArray(100000, ']') + "}}]}";
    struct Case {
        QByteArray text;
        bool parses;
    };
    const Case cases[] = {
        {"{\"type\":\"FeatureCollection\",\"features\":[{\"type\":", false},
        {"not json", false},
        {deep, false},
        {Collection(R"({"geometry":{"type":"Point","coordinates":[1e400,7500000]}})"), false},
        {Collection(R"({"geometry":{"type":"LineString","coordinates":[["a",1],[2,3]]}})"), true},
        {Collection(R"({"geometry":{"type":"Point","coordinates":[[1,2],[3,4]]}})"), true},
        {Collection(R"({"geometry":{"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1],[0,0]]]]}})"), true},
        {Collection(R"({"geometry":{"type":"Point","coordinates":[5]}})"), true},
        {"{}", true},
    };
    for (const Case& c : cases) {
        const tavGeoJson json = Read(c.text, c.parses);
        EXPECT_TRUE(json.collPolygons.isEmpty()) << c.text.mid(40, 80).toStdString();
    }
    // A far easting still gives a finite point (the longitude comes back within a turn).
    const tavGeoJson far = Read(Collection(R"({"geometry":{"type":"Point","coordinates":[1e300,7500000]}})"));
    for (const auto& c : far.collPolygons)
        for (const auto& p : *c->objTochki) EXPECT_TRUE(std::isfinite(p->X) && std::isfinite(p->Y));
}

}  // namespace
