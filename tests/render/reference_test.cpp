// Reference images of a small technical-plan project (a parcel with a hole, a building with a
// part, a line structure, a circle structure and a point, a neighbour whose designation is a
// cadastral block, the active contour) on the map at 1:1 with the centimetre grid, at 1:500
// and at 1:10 000, and one sheet composed in passes 1 to 3 with every label registered.

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

#include "common/project_state.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "render/polygons_draw.h"
#include "render_util.h"
#include "../model/polygon_builders.h"

using namespace render_test;
using model_test::MakeContour;
using model_test::Rect;

namespace {

class Reference : public ::testing::Test {
protected:
    void SetUp() override {
        PolAPI::ResetState();
        UseDejaVu();
        auto& pr = Servis::project();
        pr.bytProjectType = 1;
        pr.bytTipTP = 1;
        auto& st = Servis::settings();
        st.blnOboznOnScreen = true;
        st.poleFontSize = 8;
        Add(Rect(1000, 2000, 30, 40), 5, QStringLiteral("ЗУ1"));                 // X 1000..1030, Y 2000..2040
        Add(Rect(1020, 2005, 5, 7.5), 30, QStringLiteral("ЗУ1/Н1"));             // a hole
        Add(Rect(1005, 2020, 12.5, 15), 40, QStringLiteral("Здание1"));          // a building
        Add(Rect(1007.5, 2022.5, 4, 5), 58, QStringLiteral("Часть1"));           // its part
        Add({{1002.5, 2002.5}, {1015, 2012.5}, {1027.5, 2015}}, 82, QStringLiteral("Линия1"));
        auto circle = Add({{1010, 2010}}, 92, QStringLiteral("Круг1"));
        circle->r = 1.5;
        Add({{1025, 2035}}, 90, QStringLiteral("Точка1"));
        Add(Rect(1000, 2040, 30, 15), 20, QStringLiteral("50:12:0101010"));   // the neighbouring block
        Servis::PolygonsSort(true);
        pr.PolAc = MakeContour({{1031, 2041}, {1034, 2045}, {1031, 2047.5}}, 40);
    }
    void TearDown() override { PolAPI::ResetState(); }

    std::shared_ptr<tavPolygon> Add(const QList<std::pair<double, double>>& xy, qint32 kind, const QString& name) {
        auto p = MakeContour(xy, kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    // The map at the scale with the world point (X, Y) at the centre of a 480 x 320 image.
    QImage DrawMap(double scale, double X, double Y) {
        QImage img = MakeImage(480, 320);
        SetView(img, scale, X, Y);
        auto& v = Servis::view();
        v.ViewScreenX0 = v.ViewWidth / 2;
        v.ViewScreenY0 = v.ViewHeight / 2;
        PolAPI::state().lngTochkaRadius = std::lrint(0.4 * v.dblPixelsPerMMY);
        QPainter painter(&img);
        PolAPI::FillBackground(painter, img.width(), img.height(), Servis::settings().poleBackColor);
        PolAPI::DrawPolygons(painter, false, true, 0);
        return img;
    }
};

}  // namespace

TEST_F(Reference, MapAtThreeScales) {
    // 1:1 at the parcel's north-east corner, 1:500 over the project, 1:10 000 where it is a few pixels.
    EXPECT_TRUE(MatchesReference(DrawMap(0.001, 1030.003, 2040.004), QStringLiteral("map_1_1")));
    EXPECT_TRUE(MatchesReference(DrawMap(0.5, 1017, 2028), QStringLiteral("map_1_500")));
    EXPECT_TRUE(MatchesReference(DrawMap(10, 1017, 2028), QStringLiteral("map_1_10000")));
    // The centimetre grid appears at 1:1 only, and not at 1:1.0000001.
    const QImage grid = DrawMap(0.001, 1030.003, 2040.004);
    const QImage none = DrawMap(0.0010000001, 1030.003, 2040.004);
    auto gridPixels = [](const QImage& img) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, 1) == qRgb(220, 220, 220)) ++n;
        return n;
    };
    EXPECT_GT(gridPixels(grid), 0);
    EXPECT_EQ(gridPixels(none), 0);
}

TEST_F(Reference, SheetInThreePassesRegistersItsLabels) {
    Recorder rec;
    auto& s = PolAPI::state();
    s.blnCherteg = true;
    s.printView = &rec;
    s.printSetting->IsTochkiAuto = true;
    // The reference was drawn with designations of 10 points.
    s.printSetting->StyleMain->FontHeightObozn = 10;
    s.printSetting->StyleEtc->FontHeightObozn = 10;
    s.printSetting->StyleMain->IsKontursFill = true;
    s.printSetting->StyleMain->ColorFill = 0xE0FFE0;
    s.printSetting->StyleMain->TransparencyFill = 255;
    for (const auto& p : Servis::project().collPolygons) s.sheetContours.Add(p);
    // The parcel's designation is dragged out of its contour, to the north-west.
    const auto parcel = Servis::project().collPolygons.Item(QStringLiteral("ЗУ1"));
    const QString building = parcel->OboznToCherteg();
    ASSERT_FALSE(building.isEmpty());
    rec.offsets.insert(building, QPoint(-60, -140));

    QImage img = MakeImage(480, 320);
    SetView(img, 0.5, 1017, 2028);
    auto& v = Servis::view();
    v.ViewScreenX0 = v.ViewWidth / 2;
    v.ViewScreenY0 = v.ViewHeight / 2;
    s.lngTochkaRadius = std::lrint(0.4 * v.dblPixelsPerMMY);
    QPainter painter(&img);
    for (qint32 pass = 1; pass <= 3; ++pass) PolAPI::DrawPolygons(painter, true, false, pass);
    painter.end();
    EXPECT_TRUE(MatchesReference(img, QStringLiteral("sheet_passes")));

    const Registered* obozn = rec.Find(QStringLiteral("obozn"), building);
    ASSERT_NE(obozn, nullptr);
    EXPECT_LT(obozn->y, PixelOf(1030, 2000).y()) << "moved by its stored offset";
    int tochki = 0;
    for (const auto& r : rec.items)
        if (r.kind == QStringLiteral("tochka")) ++tochki;
    EXPECT_GT(tochki, 0);
    // The leader line runs from the moved text towards the building's label point.
    const auto L = parcel->Label1();
    ASSERT_TRUE(L);
    const QPoint label = PixelOf(L->X, L->Y);
    const QPoint textCentre(obozn->x + 10, obozn->y + 6);
    const QPoint mid = (label + textCentre) / 2;
    int black = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const QColor c = img.pixelColor(mid + QPoint(dx, dy));
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++black;
        }
    EXPECT_GT(black, 0);
}

// A composition keeps the contours' device points from pass to pass: each sheet drawn so equals
// the one drawn with every point placed anew, also when the view changes between passes (a
// printer's offset moves the screen reference) and when a contour is moved between compositions.
TEST_F(Reference, KeptDevicePointsFollowTheViewAndLastOneComposition) {
    Recorder rec;
    auto& s = PolAPI::state();
    s.blnCherteg = true;
    s.printView = &rec;
    s.printSetting->IsTochkiAuto = true;
    for (const auto& p : Servis::project().collPolygons) s.sheetContours.Add(p);
    const auto parcel = Servis::project().collPolygons.Item(QStringLiteral("ЗУ1"));
    auto& corner = *parcel->objTochki->Item(1);
    auto& v = Servis::view();
    const auto start = [&] {
        QImage img = MakeImage(480, 320);
        SetView(img, 0.5, 1017, 2028);
        v.ViewScreenX0 = v.ViewWidth / 2;
        v.ViewScreenY0 = v.ViewHeight / 2;
        corner.X = 1000;
        parcel->KalkMaxMin(true);
    };
    const auto passes = [&] {
        QImage img = MakeImage(480, 320);
        QPainter painter(&img);
        for (qint32 pass = 1; pass <= 3; ++pass) PolAPI::DrawPolygons(painter, true, false, pass);
        return img;
    };
    const struct {
        const char* what;
        std::function<void()> change;
        bool composedAgain;  // else changed between passes of one composition
    } cases[] = {
        {"nothing", [] {}, false},
        {"the scale", [&] { v.ViewScale = 0.625; }, false},
        {"the world reference", [&] { v.ViewWorldY0 += 4; }, false},
        {"the screen reference", [&] { v.ViewScreenX0 -= 5; }, false},
        {"the pixel factors", [&] { v.dblPixelsPerMMX = v.dblPixelsPerMMY = 120 / 25.4; }, false},
        {"a contour's point", [&] {
             corner.X += 3;
             parcel->KalkMaxMin(true);
         }, true},
    };
    start();
    const QImage unchanged = passes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        c.change();
        const QImage fresh = passes();
        EXPECT_EQ(fresh == unchanged, c.what == std::string("nothing"));
        start();
        QImage kept;
        {
            PolAPI::KeepScreenPoints keep;
            passes();
            EXPECT_TRUE(PolAPI::Screen(*parcel).made) << "not kept";
            if (!c.composedAgain) {
                c.change();
                kept = passes();
            }
        }
        if (c.composedAgain) {
            c.change();
            PolAPI::KeepScreenPoints keep;
            kept = passes();
        }
        EXPECT_TRUE(kept == fresh);
    }
}

