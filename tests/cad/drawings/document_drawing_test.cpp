// The drawing of a document from its template, read back through ezdxf: the template chosen, the
// contours drawn as sides or polylines with their layers, point marks and labels, designations
// and areas, the layout shown and framed, the cartometric grid, the callout sheets, the basemap
// raster, the geodata table of the scheme on the cadastral plan, and a missing template.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <set>

#include "../cad_oracle.h"
#include "cad/drawings/document_drawing.h"
#include "cad/tav_cad.h"
#include "common/error.h"
#include "drawing_fixtures.h"
#include "model/polygon/polygons_sort.h"
#include "platform/error.h"
#include "support/viewer_spy.h"

using nlohmann::json;
using namespace drawing_test;

namespace {

#define S QStringLiteral

// The parcel's south-west corner.
constexpr double kX0 = 6000000, kY0 = 1000000;

class DocumentDrawingTest : public DrawingTest {
protected:
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;

    void SetUp() override {
        DrawingTest::SetUp();
        Servis::project() = Servis::Project();
        tavCAD::options() = tavCAD::DrawingOptions();
        ChertegMPcad::GeodataTableHook() = nullptr;
        // The shipped templates in the program folder.
        const QString data = testing_support::SourceDir() + S("/data/");
        QFile::link(data + S("Templates"), home.file(S("Templates")));
        for (const char* f : {"PM.dxf", "KP.dxf", "ShemaKPT.dxf"})
            QFile::link(data + QLatin1String(f), home.file(QLatin1String(f)));
    }
    void TearDown() override { ChertegMPcad::GeodataTableHook() = nullptr; }

    // A boundary plan: a formed 40 × 40 m parcel н1–н4 at the south-west of the extents and a
    // neighbour of the same size east of it.
    Pol parcel, neighbour;
    void BoundaryPlan() {
        Pr().bytProjectType = 0;
        parcel = AddRect(5, S(":ЗУ1"), kX0, kY0, 40, 40);
        neighbour = AddRect(20, S("50:01:0101010:5"), kX0, kY0 + 40, 40, 40);
        for (const Pol& p : {parcel, neighbour}) p->GetCollLabels();
    }
    json Draw(quint8 kind, qint32 scale = 500) {
        tavCAD::SaveScale(scale, kind, false);
        Servis::PolygonsSort(true);
        for (const Pol& p : Pr().collPolygons) p->GetCollLabels();
        tavCAD::CollectCADContours(kind, false, false);
        result = ChertegMPcad::MakeDrawing(kind);
        return cad_test::CheckCleanDrawing(result.path);
    }
    ChertegMPcad::DrawingResult result;

    static std::vector<json> Of(const json& entities, const std::string& type, const std::string& layer = {}) {
        std::vector<json> out;
        for (const json& e : entities)
            if (e["type"] == type && (layer.empty() || e["layer"] == layer)) out.push_back(e);
        return out;
    }
    static const json* Text(const json& entities, const QString& text) {
        for (const json& e : entities)
            if (e["type"] == "TEXT" && cad_test::DecodeEscapes(QString::fromStdString(e["text"])) == text) return &e;
        return nullptr;
    }
};

// A segment as an unordered pair of rounded ends.
using Segment = std::set<std::pair<long, long>>;
Segment Seg(double x1, double y1, double x2, double y2) {
    return {{std::lround(x1 * 1000), std::lround(y1 * 1000)}, {std::lround(x2 * 1000), std::lround(y2 * 1000)}};
}

TEST_F(DocumentDrawingTest, TheTemplateOfEachProjectTypeAndKind) {
    struct Case {
        quint8 type, kind;
        bool callouts, zone;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, false, false, "\\Templates\\Graphic\\ChertegMP.dwt"},
        {0, 0, true, false, "\\Templates\\Annotation\\ChertegMP.dwt"},
        {0, 1, false, false, "\\Templates\\Graphic\\ShemaGeo.dwt"},
        {0, 2, false, false, "\\Templates\\Graphic\\ShemaRasp.dwt"},
        {0, 3, false, false, "\\PM.dwt"},
        {2, 3, true, false, "\\PM.dwt"},
        {0, 6, false, false, "\\ShemaKPT.dwt"},
        {3, 5, false, false, "\\KP.dwt"},
        {3, 5, true, false, "\\Templates\\Annotation\\ChertegKP.dwt"},
        {3, 5, false, true, "\\Templates\\Annotation\\ChertegOG.dwt"},
        {3, 5, true, true, "\\Templates\\Annotation\\ChertegOG.dwt"},
        {1, 0, false, false, "\\Templates\\Graphic\\ChertegTP.dwt"},
        {1, 1, false, false, "\\Templates\\Graphic\\ShemaGeoTP.dwt"},
        {1, 2, false, false, "\\Templates\\Graphic\\ShemaRaspTP.dwt"},
        {1, 4, false, false, "\\Templates\\Graphic\\ChertegTPF.dwt"},
        {4, 20, false, false, "\\Templates\\Annotation\\ChertegKKR.dwt"},
        {4, 21, false, false, "\\Templates\\Annotation\\ShemaGeoKKR.dwt"},
        {4, 40, false, false, "\\Templates\\Annotation\\ChertegKKR_NO.dwt"},
        {1, 3, false, false, ""},
        {4, 0, false, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChertegMPcad::TemplateName(c.type, c.kind, c.callouts, c.zone), QString::fromLatin1(c.name))
            << int(c.type) << " " << int(c.kind) << " " << c.callouts << " " << c.zone;
        // Every template named ships.
        if (*c.name) {
            EXPECT_TRUE(QFileInfo(cad::TemplatePath(QString::fromLatin1(c.name))).isFile()) << c.name;
        }
    }
    for (auto [k, step] : {std::pair{0.5, 50}, {0.75, 75}, {0.0125, 1}}) EXPECT_EQ(ChertegMPcad::SetkaStep(k), step) << k;
}

// A kind the project type has no template of is refused by a message that names a file, not the
// program folder: the kind's template of the other project types; nothing is written.
TEST_F(DocumentDrawingTest, AKindWithoutATemplateOfTheProjectTypeNamesTheFile) {
    struct Case {
        quint8 type, kind;
        const char* file;
    };
    const QString refused = S("Не найден шаблон чертежа: в проекте этого типа чертёж этого вида не предусмотрен");
    const Case cases[] = {{4, 0, "/Templates/Annotation/ChertegMP.dxf"}, {1, 3, "/PM.dxf"}, {0, 41, nullptr}};
    for (const Case& c : cases) {
        Pr().bytProjectType = c.type;
        try {
            ChertegMPcad::MakeDrawing(c.kind);
            ADD_FAILURE() << int(c.type) << "/" << int(c.kind);
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), Err::FileNotFound);
            if (!c.file) {
                EXPECT_EQ(e.description(), refused);  // no type has the kind: there is no file to name
                continue;
            }
            EXPECT_TRUE(e.description().startsWith(refused + S(" (в проектах других типов его шаблон — ")))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().endsWith(QString::fromLatin1(c.file) + u')')) << e.description().toStdString();
            const QString named = e.description().section(S(" — "), 1);
            EXPECT_TRUE(named.endsWith(u')') && QFileInfo(named.chopped(1)).isFile()) << named.toStdString();
        }
    }
    EXPECT_TRUE(viewer.opened.isEmpty());
}

TEST_F(DocumentDrawingTest, ABoundaryPlanDrawingOfParcelsOnPaper) {
    BoundaryPlan();
    Servis::settings().blnAddEtcToCherteg = true;
    const json j = Draw(0);
    const json& m = j["entities"];

    std::multiset<Segment> sides;
    for (const json& l : Of(m, "LINE", "NewLine")) sides.insert(Seg(l["start"][0], l["start"][1], l["end"][0], l["end"][1]));
    EXPECT_EQ(sides, (std::multiset<Segment>{Seg(0, 0, 0, 80), Seg(0, 80, 80, 80), Seg(80, 80, 80, 0), Seg(80, 0, 0, 0)}));
    EXPECT_EQ(Of(m, "LINE").size(), 4u);
    const auto polylines = Of(m, "LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]["layer"], "OldLine");
    EXPECT_TRUE(polylines[0]["closed"].get<bool>());

    // The marks of the parcel's points only, all on top of the draw order.
    const auto marks = Of(m, "INSERT");
    ASSERT_EQ(marks.size(), 4u);
    for (const json& b : marks) {
        EXPECT_EQ(b["block"], "point");
        EXPECT_EQ(b["layer"], "Vershina");
    }
    for (size_t i = m.size() - 4; i < m.size(); ++i) EXPECT_EQ(m[i]["type"], "INSERT") << i;

    // н1, the south-west corner: its label top-right of the mark, half a millimetre out each way.
    const json* n1 = Text(m, S("н1"));
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ((*n1)["layer"], "Text");
    EXPECT_DOUBLE_EQ((*n1)["height"].get<double>(), 2.0);
    EXPECT_EQ((*n1)["halign"], 2);
    EXPECT_EQ((*n1)["valign"], 3);
    EXPECT_NEAR((*n1)["align_point"][0].get<double>(), -0.5, 1e-9);
    EXPECT_NEAR((*n1)["align_point"][1].get<double>(), -0.5, 1e-9);
    EXPECT_EQ(Text(m, S("н2"))->at("halign"), 2);  // north-west corner: bottom right

    EXPECT_EQ(j["active"], "Чертеж");
    bool scale = false;
    for (const json& e : j["paper"]["Чертеж"]) {
        if (e["type"] == "MTEXT" && QString::fromStdString(e["plain"]).contains(S("Масштаб 1:500"))) scale = true;
        if (e["type"] == "VIEWPORT" && e["id"] != 1) {
            EXPECT_NEAR(e["view_center"][0].get<double>(), 80, 1e-6);
            EXPECT_NEAR(e["view_center"][1].get<double>(), 40, 1e-6);
            EXPECT_DOUBLE_EQ(e["view_height"].get<double>(), e["height"].get<double>());
        }
    }
    EXPECT_TRUE(scale);
    EXPECT_FALSE(j["layouts"].dump().find("\"Выноска\"") == std::string::npos);  // kept without callouts
    EXPECT_EQ(viewer.opened, QStringList{result.path});
}

// The dimensions drawn among a contour's entities (the ties of a parcel's points to the scheme's,
// a scheme's side lengths) stand where they were drawn: each after the side drawn before it.
TEST_F(DocumentDrawingTest, DimensionsStandAmongTheSidesInDrawingOrder) {
    BoundaryPlan();
    Servis::settings().blnAddDistToShema = true;
    const Pol scheme = AddRect(70, S("Схема"), kX0 + 10, kY0 + 10, 10, 10);
    scheme->ToDoc = true;
    Pr().collPolygonsShema.Add(scheme, scheme->Name);
    const json j = Draw(0);
    const json& m = j["entities"];
    std::string order;  // L a side, D a dimension, T a text, in model space's order
    for (const json& e : m) {
        if (e["type"] == "LINE") order += 'L';
        else if (e["type"] == "DIMENSION") order += 'D';
        else if (e["type"] == "TEXT") order += 'T';
    }
    // The parcel's four sides, each with its point's tie to the scheme and its label, and the
    // parcel's designation; then the scheme's sides (a scheme is open) with their lengths and its
    // points' labels.
    EXPECT_EQ(order, "LDTLDTLDTLDTTLDTLDTLDTT");
}

TEST_F(DocumentDrawingTest, ALocationSchemeIsInWorldMetresWithItsAreas) {
    BoundaryPlan();
    auto& st = Servis::settings();
    st.blnOboznTAV = true;
    st.blnAddPointToShemaRasp = true;
    st.intHeightUch = 25;
    const json j = Draw(2);
    const json& m = j["entities"];
    // World coordinates (Y, X).
    std::multiset<Segment> sides;
    for (const json& l : Of(m, "LINE")) sides.insert(Seg(l["start"][0], l["start"][1], l["end"][0], l["end"][1]));
    EXPECT_EQ(sides.count(Seg(kY0, kX0, kY0, kX0 + 40)), 1u);
    // Block scale 0.5: marks at half size, a label of setting 25 at 12 tenths.
    const auto marks = Of(m, "INSERT", "Obozn");
    ASSERT_FALSE(marks.empty());
    EXPECT_DOUBLE_EQ(marks[0]["scale"][0].get<double>(), 0.5);
    const json* n1 = Text(m, S("н1"));
    ASSERT_NE(n1, nullptr);
    EXPECT_DOUBLE_EQ((*n1)["height"].get<double>(), 1.2);
    EXPECT_EQ((*n1)["layer"], "Obozn");
    // The designation with its area below it.
    const QString obozn = parcel->OboznToCherteg();
    const json* d = Text(m, obozn);
    const json* a = Text(m, S("1600кв.м."));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((*d)["layer"], "Obozn");
    EXPECT_EQ((*a)["layer"], "Obozn");
    EXPECT_GT((*d)["insert"][1].get<double>(), (*a)["insert"][1].get<double>());
    EXPECT_NEAR((*d)["insert"][0].get<double>(), kY0 + 20, 1);
    EXPECT_NEAR((*d)["insert"][1].get<double>(), kX0 + 20, 1);
}

// On a location scheme each contour's entities go on its own kind layer, asked side after side:
// a parcel with an account number on "BoundToGKN", the formed one beside it on its line layer,
// also when nothing else is drawn between the two parcels' sides (no designation points).
TEST_F(DocumentDrawingTest, EachContourTakesItsOwnKindLayer) {
    Pr().bytProjectType = 0;
    parcel = AddRect(5, S(":ЗУ1"), kX0, kY0, 40, 40);
    const Pol counted = AddRect(5, S(":ЗУ2"), kX0 + 40, kY0, 40, 40);
    counted->AccountNumber = S("50.01.2.1");
    tavCAD::SaveScale(500, 2, false);
    Servis::PolygonsSort(true);
    for (const Pol& p : {parcel, counted}) p->collLabels.reset();
    tavCAD::CollectCADContours(2, false, false);
    ASSERT_FALSE(parcel->collLabels || counted->collLabels);
    result = ChertegMPcad::MakeDrawing(2);
    const json j = cad_test::CheckCleanDrawing(result.path);
    std::multiset<std::string> sideLayers;
    for (const json& l : Of(j["entities"], "LINE")) sideLayers.insert(l["layer"].get<std::string>());
    EXPECT_EQ(sideLayers.count("NewLine"), 4u);
    EXPECT_EQ(sideLayers.count("BoundToGKN"), 4u);
}

TEST_F(DocumentDrawingTest, TheCartometricGridAndItsExtraCross) {
    Servis::settings().bytMetod = 3;
    Pr().bytProjectType = 0;
    // 120 m north by 80 m east, 30 m and 20 m past the grid's origin.
    AddRect(5, S(":ЗУ1"), kX0 + 30, kY0 + 20, 120, 80);
    json j = Draw(0);
    auto points = Of(j["entities"], "POINT", "IshPunkt");
    std::set<std::pair<long, long>> at;
    for (const json& p : points) at.insert({std::lround(p["at"][0].get<double>()), std::lround(p["at"][1].get<double>())});
    // Crosses every 100 mm from (-40, -60), up to 80 mm past the extents (240 × 320 mm).
    std::set<std::pair<long, long>> expected;
    for (long y : {-60, 40, 140, 240})
        for (long x : {-40, 60, 160}) expected.insert({x, y});
    EXPECT_EQ(at, expected);
    const json* north = Text(j["entities"], S("6000000"));
    ASSERT_NE(north, nullptr);
    EXPECT_DOUBLE_EQ((*north)["rotation"].get<double>(), 0);
    bool turned = false;
    for (const json& e : Of(j["entities"], "TEXT", "IshPunkt"))
        if (e["text"] == "1000100") turned = std::abs(e["rotation"].get<double>() - 90) < 1e-9;
    EXPECT_TRUE(turned);

    // A 2 × 2 m parcel: one cross within the edges, and the extra one at column 1.
    Pr().collPolygons = PolygonList();
    AddRect(5, S(":ЗУ1"), kX0 + 2, kY0 + 2, 2, 2);
    j = Draw(0);
    points = Of(j["entities"], "POINT", "IshPunkt");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1]["at"][0].get<double>(), 96, 1e-9);
    EXPECT_NEAR(points[1]["at"][1].get<double>(), -4, 1e-9);
    EXPECT_NE(Text(j["entities"], S("1000050")), nullptr);
}

// A contour whose points come in pairs one metre apart, pairs 100 m apart.
Pol Pairs(int count) {
    QList<std::pair<double, double>> xy;
    for (int i = 0; i < count; ++i) xy << std::pair{kX0 + 100.0 * i, kY0} << std::pair{kX0 + 100.0 * i, kY0 + 1};
    xy << std::pair{kX0 + 100.0 * count - 60, kY0 + 30};
    auto p = model_test::MakeContour(xy, 5, S(":ЗУ1"));
    Pr().collPolygons.Add(p, p->Name);
    return p;
}

TEST_F(DocumentDrawingTest, CalloutSheetsOfCrowdedPoints) {
    Pr().bytProjectType = 0;
    Pr().blnVynoska = true;
    Pairs(1);
    const json j = Draw(0);
    const json& m = j["entities"];
    const std::vector<std::string> layouts = j["layouts"];
    EXPECT_EQ(std::count(layouts.begin(), layouts.end(), "Выноска1"), 1);
    EXPECT_EQ(std::count(layouts.begin(), layouts.end(), "Выноска"), 0);
    EXPECT_EQ(std::count(layouts.begin(), layouts.end(), "Выноска2"), 0);
    ASSERT_EQ(Of(m, "LWPOLYLINE", "Vynoska").size(), 1u);
    EXPECT_NE(Text(m, S("1")), nullptr);
    EXPECT_EQ(Text(m, S("1"))->at("layer"), "VynoskaText");
    // World metres, marks at their own size.
    for (const json& l : Of(m, "LINE")) EXPECT_GT(l["start"][1].get<double>(), kX0 - 1);
    // The labels (between narrow spaces) at 2 mm in both paper spaces; the callout's scale.
    const QString label = QChar(0x2009) + S("н1") + QChar(0x2009);
    for (const char* layout : {"Чертеж", "Выноска1"}) {
        const json* t = Text(j["paper"][layout], label);
        ASSERT_NE(t, nullptr) << layout;
        EXPECT_DOUBLE_EQ(t->at("height").get<double>(), 2.0) << layout;
        const auto marks = Of(j["paper"][layout], "INSERT");
        ASSERT_FALSE(marks.empty()) << layout;
        EXPECT_DOUBLE_EQ(marks[0]["scale"][0].get<double>(), 1) << layout;
    }
    for (const json& e : j["paper"]["Выноска1"]) {
        if (e["type"] != "MTEXT") continue;
        const QString t = QString::fromStdString(e["plain"]);
        if (t.startsWith(S("Масштаб"))) {
            EXPECT_TRUE(t.startsWith(S("Масштаб 1:"))) << t.toStdString();
            EXPECT_NE(t, S("Масштаб 1:500"));
        }
        EXPECT_NE(t, S("Выноска VYNOSKA"));
    }
}

TEST_F(DocumentDrawingTest, AtMostTwoHundredCalloutSheets) {
    Pr().bytProjectType = 0;
    Pr().blnVynoska = true;
    Pairs(250);
    const json j = Draw(0);
    int sheets = 0;
    for (const std::string l : j["layouts"]) sheets += QString::fromStdString(l).startsWith(S("Выноска"));
    EXPECT_EQ(sheets, 200);
    EXPECT_EQ(Of(j["entities"], "LWPOLYLINE", "Vynoska").size(), 250u);
}

TEST_F(DocumentDrawingTest, TheBasemapRasterAtTheDrawingsCorner) {
    BoundaryPlan();
    const QString picture = home.file(S("Raster.png"));
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    auto& o = tavCAD::options();
    o.lngCADaddTiles = 2;
    o.lngCADwidth = 200;
    o.lngCADheight = 100;
    o.strCADrasterFile = picture;
    json j = Draw(2);
    const auto images = Of(j["entities"], "IMAGE");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]["layer"], "Rasters");
    // The centre of all contours: (kY0 + 40, kX0 + 20); w = 100 m, h = 50 m.
    EXPECT_NEAR(images[0]["insert"][0].get<double>(), kY0 + 40 - 50, 1e-6);
    EXPECT_NEAR(images[0]["insert"][1].get<double>(), kX0 + 20 - 25, 1e-6);
    EXPECT_NEAR(images[0]["u"][0].get<double>() * images[0]["size"][0].get<double>(), 100, 1e-6);
    // A paper drawing takes none.
    j = Draw(0);
    EXPECT_TRUE(Of(j["entities"], "IMAGE").empty());
}

TEST_F(DocumentDrawingTest, TheGeodataTableInEveryPaperLayout) {
    BoundaryPlan();
    AddRect(5, S(":ЗУ2"), kX0 + 100, kY0, 40, 40);
    Servis::settings().blnACadExcel = true;
    ChertegMPcad::GeodataTableHook() = [](ChertegMPcad::GeodataTable& t) {
        t.cells = {{S("Схема"), S(""), S("")}, {S("н1"), S("6000000,00"), S("1000000,00")}};
        t.merges = {{1, 1, 1, 3}};
        return true;
    };
    const json j = Draw(6);
    for (const std::string layout : j["layouts"]) {
        if (layout == "Model") continue;
        bool table = false;
        for (const json& e : j["paper"][layout])
            if (e["type"] == "INSERT" && std::abs(e["insert"][0].get<double>() - 16) < 1e-9 &&
                std::abs(e["insert"][1].get<double>() - 286) < 1e-9)
                table = true;
        EXPECT_TRUE(table) << layout;
    }
}

TEST_F(DocumentDrawingTest, AnEmptyDrawingAndAMissingTemplate) {
    Pr().bytProjectType = 0;
    tavCAD::SaveScale(500, 0, false);
    tavCAD::ResetDrawing();
    result = ChertegMPcad::MakeDrawing(0);
    const json j = cad_test::CheckCleanDrawing(result.path);
    EXPECT_TRUE(j["entities"].empty());
    EXPECT_EQ(j["layouts"].size(), 4u);

    QFile::remove(home.file(S("Templates")));
    QDir(cad::DrawingsFolder()).removeRecursively();
    try {
        ChertegMPcad::MakeDrawing(0);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Err::FileNotFound);
        EXPECT_EQ(e.description(), S("Не найден шаблон чертежа: ") +
                                       QDir::toNativeSeparators(home.file(S("Templates/Graphic/ChertegMP.dxf"))));
    }
    EXPECT_TRUE(QDir(cad::DrawingsFolder()).entryList(QDir::Files).isEmpty());
}

}  // namespace
