// The scheme of geodetic constructions: initial points, their shortened directions, the boundary
// points tied to them, the nearest scheme point; in a drawing (read back by ezdxf) and on a sheet.

#include <gtest/gtest.h>

#include <QPainter>

#include "drawing_fixtures.h"
#include "../../render/render_util.h"
#include "../cad_oracle.h"
#include "cad/cad_document.h"
#include "cad/cad_session.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/geodetic_scheme.h"
#include "cad/drawings/sheet_hooks.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/ish_punkt.h"
#include "model/polygon/polygons_sort.h"
#include "render/polygons_draw.h"
#include "support/test_env.h"

using model_test::MakeContour;
using model_test::Rect;
using nlohmann::json;

namespace {

#define S QStringLiteral
using namespace drawing_test;
using ChertegMPcad::state;

class GeodeticSchemeTest : public DrawingTest {
protected:
    testing_support::TempHome home;
    std::shared_ptr<cad::CadApplication> app = std::make_shared<cad::CadApplication>();
    cad::CadDocument* doc = nullptr;

    void SetUp() override {
        DrawingTest::SetUp();
        doc = &app->AddDocument(testing_support::SourceDir() + S("/data/Templates/Graphic/ChertegMP.dxf"));
        state().objCAD = app;
        state().doc = doc;
        state().bytChertegKind = 1;
        Pr().bytProjectType = 0;
        Servis::settings().bytMetod = 1;  // satellite
        Servis::settings().blnShortDistGP = true;
        Servis::settings().bytShortDistGP = 4;
    }
    // The initial point "пп15" at (X, Y).
    static void Basis(double X, double Y, const QString& tip = S("пп")) {
        Pr().objIshPunkty = std::make_shared<tavIshPunkty>();
        Pr().objIshPunkty->Import(S("15\t") + tip + S("\t\t") + QString::number(X) + u'\t' + QString::number(Y) +
                                  S("\t\t\t"));
    }
    static Pol Draw(const QList<std::pair<double, double>>& xy, qint32 kind = 5) {
        auto p = MakeContour(xy, kind, S("k%1").arg(state().collPolygonsCherteg->Count() + 1));
        state().collPolygonsCherteg->Add(p);
        return p;
    }
    json Drawing() {
        const QString path = home.file(S("scheme.dxf"));
        doc->dxf().Save(path);
        return cad_test::CheckCleanDrawing(path);
    }
    static std::vector<json> Of(const json& j, const char* type, const char* layer) {
        std::vector<json> out;
        for (const auto& e : j["entities"])
            if (e["type"] == type && e["layer"] == layer) out.push_back(e);
        return out;
    }
};

TEST_F(GeodeticSchemeTest, DirectionsAreShortenedToPaperMillimetres) {
    struct Case {
        double koef;
        double away;   // metres north of the nearest boundary point
        double drawn;  // where the initial point is drawn
    };
    // 4 cm of paper: 20 m at 1:500, 80 m at 1:2000.
    const Case cases[] = {{0.5, 70, 20}, {0.5, 35, 20}, {0.5, 15, 15}, {2, 70, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        SetUp();
        state().dblKoef = c.koef;
        Draw(Rect(-100, 0, 100, 100));  // its nearest point (0, 0)
        Basis(c.away, 0);
        std::vector<QByteArray> blocks;
        ChertegMPcad::DrawIshPunkty(doc, &blocks, nullptr, 0);
        const json j = Drawing();
        const auto texts = Of(j, "TEXT", "IshPunkt");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]["text"], "пп15");
        EXPECT_NEAR(double(texts[0]["insert"][1]), c.drawn / c.koef, 1e-6);  // paper millimetres
        EXPECT_NEAR(double(texts[0]["insert"][0]), 0, 1e-6);
        const auto dims = Of(j, "DIMENSION", "Shema");
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]["text"], QString::number(c.away).toStdString());  // the true distance
        EXPECT_EQ(Of(j, "INSERT", "IshPunkt").size(), blocks.size());
    }
}

TEST_F(GeodeticSchemeTest, TiedPointsByTheSetting) {
    Draw(Rect(0, 0, 10, 10));
    Draw(Rect(0, 20, 10, 10));
    Draw(Rect(0, 40, 10, 10));
    auto analytic = Draw(Rect(0, 60, 10, 10));
    analytic->Geopoint_Opred = S("Аналит. метод");
    auto neighbour = Draw(Rect(-1, -1, 1, 1), 20);
    tavTochka P;
    P.X = 100;
    P.Y = 5;
    struct Case {
        quint8 all;
        qsizetype tied;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 3}, Case{2, 12}}) {
        Servis::settings().bytAllDistGP = c.all;
        TochkaList tied;
        const auto nearest = ChertegMPcad::TochkiFromIshPunkt(P, tied);
        EXPECT_EQ(tied.Count(), c.tied) << int(c.all);
        ASSERT_TRUE(nearest);
        EXPECT_EQ(nearest->X, 10);
        EXPECT_EQ(nearest->Y, 0);  // the first of the two nearest, contour by contour
    }
    // No qualifying contour: no nearest point, no direction.
    state().collPolygonsCherteg = std::make_shared<PolygonList>();
    state().collPolygonsCherteg->Add(analytic);
    state().collPolygonsCherteg->Add(neighbour);
    Servis::settings().bytAllDistGP = 0;
    TochkaList tied;
    EXPECT_FALSE(ChertegMPcad::TochkiFromIshPunkt(P, tied));
    EXPECT_TRUE(tied.isEmpty());
}

TEST_F(GeodeticSchemeTest, GeodeticMethodDrawsNoDirections) {
    state().dblKoef = 0.5;
    Draw(Rect(-100, 0, 100, 100));
    Basis(70, 0, S("ОМС"));
    Servis::settings().bytMetod = 0;
    ChertegMPcad::DrawIshPunkty(doc, nullptr, nullptr, 0);
    // A second call finds the point in the register and draws nothing more.
    ChertegMPcad::DrawIshPunkty(doc, nullptr, nullptr, 0);
    const json j = Drawing();
    const auto texts = Of(j, "TEXT", "IshPunkt");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]["text"], "ОМС15");
    EXPECT_NEAR(double(texts[0]["insert"][1]), 140, 1e-6);  // in place
    EXPECT_TRUE(Of(j, "DIMENSION", "Shema").empty());
}

TEST_F(GeodeticSchemeTest, NearestSchemePointAndDimensions) {
    auto scheme = MakeContour({{0, 0}, {0, 500}, {600, 500}}, 70, S("ход"));
    Pr().collPolygons.Add(scheme, scheme->Name);
    Servis::PolygonsSort(true);
    tavTochka far;
    far.X = 2000;
    far.Y = 0;
    cad::Point coords{7, 8};
    std::shared_ptr<tavTochka> nearest;
    double distance = 1001;
    EXPECT_FALSE(ChertegMPcad::NearestDocPoint(far, coords, nearest, distance));
    EXPECT_EQ(distance, 1001);
    EXPECT_EQ(coords.x, 7);
    EXPECT_FALSE(nearest);
    tavTochka near;
    near.X = 590;
    near.Y = 480;
    state().blnVynoska = true;  // world coordinates
    EXPECT_TRUE(ChertegMPcad::NearestDocPoint(near, coords, nearest, distance));
    EXPECT_NEAR(distance, std::hypot(10, 20), 1e-9);
    EXPECT_EQ(coords.x, 500);
    EXPECT_EQ(coords.y, 600);
    EXPECT_FALSE(nearest);  // a drawing gets coordinates, a sheet the point
    scheme->ToDoc = false;
    distance = 1001;
    EXPECT_FALSE(ChertegMPcad::NearestDocPoint(near, coords, nearest, distance));

    // A tie and a bare side length, as ezdxf reads them.
    ChertegMPcad::AddDimension(*doc, {0, 0}, {30, 40}, S("Piket"), S(" "), false);
    ChertegMPcad::AddDimension(*doc, {0, 0}, {30, 40}, S("Shema"), S("50"), true);
    const json j = Drawing();
    const auto tie = Of(j, "DIMENSION", "Piket");
    const auto side = Of(j, "DIMENSION", "Shema");
    ASSERT_EQ(tie.size(), 1u);
    ASSERT_EQ(side.size(), 1u);
    EXPECT_EQ(side[0]["text"], "50");
    EXPECT_EQ(side[0]["overrides"]["dimse1"], 1);
    EXPECT_EQ(side[0]["overrides"]["dimsd2"], 1);
    EXPECT_EQ(side[0]["block_entities"], json::array({"TEXT"}));
}

// A print sheet: an empty drawing collection still draws the initial point and completes.
TEST_F(GeodeticSchemeTest, SheetWithAnEmptyCollectionCompletes) {
    Basis(100, 100);
    state() = ChertegMPcad::DrawingState();
    state().blnPrintCherteg = true;
    QImage img = render_test::MakeImage(200, 200);
    render_test::SetView(img, 1, 150, 50);
    render_test::Recorder rec;
    PolAPI::state().blnCherteg = true;
    PolAPI::state().printView = &rec;
    QPainter painter(&img);
    PolAPI::InitGdip(painter, 3);
    ChertegMPcad::DrawIshPunkty(nullptr, nullptr, &painter, 0.5);
    PolAPI::FreeGdip();
    painter.end();
    EXPECT_EQ(state().dblKoef, 0.5);
    EXPECT_NE(rec.Find(S("ishpunkt"), S("пп15")), nullptr);
    EXPECT_EQ(rec.Find(S("line"), S("0")), nullptr);
}

// Sheet passes of the scheme of geodetic constructions through the renderer with the drawing
// rules' hooks: in a technical plan a point names the other object's name at its position; in a
// boundary plan a basis point is a triangle, a reference mark a square.
TEST_F(GeodeticSchemeTest, SheetHooksLabelPointsAndBasisMarks) {
    Servis::settings().bytMetod = 0;
    auto& s = PolAPI::state();
    render_test::Recorder rec;
    const auto pass = [&](QImage& img, double scale, double X0, double Y0) {
        render_test::SetView(img, scale, X0, Y0);
        s.blnCherteg = true;
        s.printView = &rec;
        s.printSetting->IsTochkiName = true;
        s.printSetting->IsTochkiAuto = true;
        QPainter painter(&img);
        PolAPI::DrawPolygons(painter, true, true, 3);
    };

    Pr().bytProjectType = 1;
    auto a = MakeContour(Rect(0, 0, 10, 10), 40, S("A"));
    auto b = MakeContour({{0, 0}, {0, 10}, {-10, 10}, {-10, 0}}, 40, S("B"));
    a->objTochki->Item(1)->SetName(S("7"));
    b->objTochki->Item(1)->SetName(S("8"));
    b->TreeLevel = 1;  // the second contour of A's object
    for (const Pol& p : {a, b}) Pr().collPolygons.Add(p, p->Name);
    Servis::PolygonsSort(true);
    ASSERT_TRUE(ChertegMPcad::InstallSheetHooks(1));
    EXPECT_EQ(s.sheetContours.values(), tavCAD::drawing().collPolygonsCherteg->values());
    QImage tp = render_test::MakeImage(400, 400);
    pass(tp, 0.25, 15, -15);
    bool combined = false;
    for (const auto& r : rec.items) combined = combined || r.text == S("7(8)");
    EXPECT_TRUE(combined) << "A's first point names B's point at its position";

    Pr() = Servis::Project();
    Pr().bytProjectType = 0;
    auto parcel = MakeContour(Rect(-20, -20, 10, 10), 5, S("1"));
    auto scheme = MakeContour({{30, 0}, {30, 30}, {50, 30}}, 70, S("ход"));
    scheme->objTochki->Item(1)->SetName(S("пп15"));
    scheme->objTochki->Item(2)->SetName(S("ОМС16"));
    scheme->TochkiIsNew(false);  // as a scheme's points are
    for (const Pol& p : {parcel, scheme}) Pr().collPolygons.Add(p, p->Name);
    Pr().objIshPunkty = std::make_shared<tavIshPunkty>();
    Pr().objIshPunkty->Import(S("15\tпп\t\t30\t0\t\t\t\r16\tОМС\t\t30\t30\t\t\t"));
    Servis::PolygonsSort(true);
    ASSERT_TRUE(ChertegMPcad::InstallSheetHooks(1));
    EXPECT_TRUE(s.sheetContours.values().contains(scheme));
    EXPECT_EQ(s.basisPointKind(S("пп15")), 1);
    EXPECT_EQ(s.basisPointKind(S("ОМС16")), 2);
    EXPECT_EQ(s.basisPointKind(S("7")), 0);
    QImage img = render_test::MakeImage(400, 400);
    pass(img, 0.5, 60, -10);
    // The triangle's apex above the basis point and its base above the square's bottom edge, which
    // the reference mark has: red outlines where each shape has them.
    const auto red = [&img](QPoint at) {
        const QColor c = img.pixelColor(at);
        return c.red() > 200 && c.green() < 80;
    };
    const double m = Servis::view().dblPixelsPerMMY;
    const QPoint triangle = render_test::PixelOf(30, 0);
    const QPoint square = render_test::PixelOf(30, 30);
    const QPoint apex(0, qRound(-1.732 * m));
    const QPoint bottom(0, qRound(m));
    EXPECT_TRUE(red(triangle + apex));
    EXPECT_FALSE(red(triangle + bottom));
    EXPECT_TRUE(red(square + bottom));
}

}  // namespace
