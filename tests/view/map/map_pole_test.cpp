// The drawing surface's overlays: painted over the persistent picture from their state, gone
// without a trace when the state is cleared, following the view.

#include <gtest/gtest.h>

#include <cmath>

#include <QPainter>

#include "../../model/polygon_builders.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "render/map_view.h"
#include "render/polapi.h"
#include "render/polygons_draw.h"
#include "view/map/map_pole.h"

using MapView::MapPole;

namespace {

class Pole : public ::testing::Test {
protected:
    void SetUp() override {
        PolAPI::ResetState();
        pole.resize(400, 300);
        auto& v = Servis::view();
        PolAPI::InitPixelsPerMM(pole);
        v.ViewWidth = pole.WidthMM();
        v.ViewHeight = pole.HeightMM();
        Servis::project().PolAc = model_test::MakeContour(model_test::Rect(1000, 2000, 40, 60));
        MapView::Fit(Servis::project().collPolygons, true);
        Redraw();
    }
    void TearDown() override { PolAPI::ResetState(); }
    // The base picture as the main window draws it.
    void Redraw() {
        QPainter p(&pole.NewPicture());
        PolAPI::DrawPolygons(p, false, true, 0);
    }
    // The pixel of a screen position in millimetres.
    QPoint PxOf(double x, double y) const {
        return QPoint(qRound(x * pole.PixelsPerMMX()), qRound(y * pole.PixelsPerMMY()));
    }
    QPoint PxOfGround(double X, double Y) const {
        return PxOf(Servis::ScreenWorldY(Y, false), Servis::ScreenWorldX(X, false));
    }
    // Whether the frame differs from the picture within 2 pixels of p.
    bool ChangedNear(const QImage& frame, QPoint p) const {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QPoint q = p + QPoint(dx, dy);
                if (pole.Picture().valid(q) && frame.pixel(q) != pole.Picture().pixel(q)) return true;
            }
        return false;
    }
    // Whether a pixel within 1 pixel of p has the colour.
    static bool HasColour(const QImage& frame, QPoint p, QColor colour) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (frame.valid(p + QPoint(dx, dy)) && frame.pixelColor(p + QPoint(dx, dy)) == colour) return true;
        return false;
    }
    MapPole pole;
};

}  // namespace

TEST_F(Pole, ClearedBandLeavesThePictureAsItWas) {
    auto& o = pole.Overlays();
    auto first = std::make_shared<tavTochka>();
    first->X = 990;  // below the contour, on white
    first->Y = 1990;
    o.TochkaOGZ1 = first;
    o.blnOGZwait = true;
    o.dblMouseX = 10;
    o.dblMouseY = 10;
    const QImage withBand = pole.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(withBand, pole.Picture());
    // Exclusive-or of yellow over white shows blue.
    const QPoint a = PxOfGround(990, 1990), b = PxOf(10, 10);
    EXPECT_TRUE(HasColour(withBand, QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2), QColor(0, 0, 255)));

    o.ClearMeasure();
    EXPECT_EQ(pole.grab().toImage().convertToFormat(QImage::Format_RGB32), pole.Picture());
    EXPECT_EQ(o.bytUgolStage, 0);
    EXPECT_FALSE(o.blnOGZwait);
}

TEST_F(Pole, TheBandFollowsAZoomToTheStoredMousePosition) {
    auto& o = pole.Overlays();
    auto first = std::make_shared<tavTochka>();
    first->X = 1020;
    first->Y = 2030;
    o.TochkaOGZ1 = first;
    o.blnOGZwait = true;
    o.dblMouseX = 20;
    o.dblMouseY = 70;
    const QPoint before = PxOfGround(1020, 2030);
    MapView::Zoom(-1, 80, 60);
    Redraw();
    const QPoint after = PxOfGround(1020, 2030);
    ASSERT_GT((after - before).manhattanLength(), 10);
    const QImage frame = pole.Frame();
    EXPECT_TRUE(ChangedNear(frame, after));
    EXPECT_FALSE(ChangedNear(frame, before));
    EXPECT_TRUE(ChangedNear(frame, PxOf(20, 70)));
}

TEST_F(Pole, AngleArcAndTheChosenLine) {
    auto& o = pole.Overlays();
    auto pt = [](double X, double Y) {
        auto p = std::make_shared<tavTochka>();
        p->X = X;
        p->Y = Y;
        return p;
    };
    // Vertex at the contour's south-west corner, first side to the north, second to the east.
    o.TochkaUgol1 = pt(1030, 2000);
    o.TochkaUgol2 = pt(1000, 2000);
    o.TochkaUgol3 = pt(1000, 2045);
    const QImage frame = pole.Frame();
    // The arc of a third of the distance to the third point runs between the two sides, from
    // east counter-clockwise to north: its middle lies to the north-east of the vertex.
    const double r = 45.0 / 3;  // metres: the third of the vertex-to-third-point distance
    const double d = r / std::sqrt(2.0);
    EXPECT_TRUE(ChangedNear(frame, PxOfGround(1000 + d, 2000 + d)));
    EXPECT_FALSE(ChangedNear(frame, PxOfGround(1000 - d, 2000 - d)));

    o.ClearMeasure();
    o.blnLineChosen = true;
    o.TochkaCross1 = pt(1000, 2000);
    o.dblCrossDirr1 = 90;  // due east: a horizontal blue line through the corner
    const QImage line = pole.Frame();
    const QPoint at = PxOfGround(1000, 2000);
    EXPECT_TRUE(HasColour(line, QPoint(5, at.y()), QColor(0, 0, 255)));
    EXPECT_TRUE(HasColour(line, QPoint(395, at.y()), QColor(0, 0, 255)));
}

TEST_F(Pole, SelectionWindowColourByDirection) {
    auto& o = pole.Overlays();
    o.blnSelectRect = true;
    o.selX1 = 5, o.selY1 = 5, o.selX2 = 30, o.selY2 = 20;  // to the right: yellow, blue over white
    EXPECT_TRUE(HasColour(pole.Frame(), PxOf(5, 12), QColor(0, 0, 255)));
    o.selX2 = 2;  // to the left: cyan, red over white
    EXPECT_TRUE(HasColour(pole.Frame(), PxOf(5, 12), QColor(255, 0, 0)));
    o.WipeTransient();
    EXPECT_EQ(pole.Frame(), pole.Picture());
}

// The line-shift preview as the tool leaves it for side 2-3 dragged 5 m north: the first end
// travels 5 m north along its square neighbour to (1015, 2000), the second 5 x sqrt(2) m
// north-west to (1015, 2015). The travels drawn at the other ends would put the first end at
// (1017.07, 2000) and leave (1015, 2015) some 1.1 m off every line.
TEST_F(Pole, TheShiftedSidesEndsAreDrawnWhereTheyTravel) {
    Servis::project().PolAc = model_test::MakeContour({{1000, 2000}, {1010, 2000}, {1010, 2020}, {1000, 2030}});
    MapView::Fit(Servis::project().collPolygons, true);
    Redraw();
    auto& o = pole.Overlays();
    o.lngIzmLineI = 2;
    o.dblIzmRasst = 5;
    o.dblIzmDirr1 = 0;
    o.dblIzmAlong1 = 5;
    o.dblIzmDirr2 = 315;
    o.dblIzmAlong2 = 5 * std::sqrt(2.0);
    o.blnIzmLineShown = true;
    const QImage frame = pole.Frame();
    ASSERT_GT((PxOfGround(1017.07, 2000) - PxOfGround(1015, 2000)).manhattanLength(), 8);
    EXPECT_TRUE(ChangedNear(frame, PxOfGround(1015, 2000)));
    EXPECT_TRUE(ChangedNear(frame, PxOfGround(1015, 2015)));
    EXPECT_TRUE(ChangedNear(frame, PxOfGround(1015, 2007.5)));
    EXPECT_FALSE(ChangedNear(frame, PxOfGround(1017.07, 2000)));
    o.WipeTransient();
    EXPECT_EQ(pole.Frame(), pole.Picture());
}
