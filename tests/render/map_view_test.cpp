// The map view's arithmetic and hit tests, without a window: fit, zoom, extent, centring, the
// panel and caption texts, and the nearest point and side under the pointer.

#include <gtest/gtest.h>

#include <cmath>

#include "../model/polygon_builders.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "render/map_hits.h"
#include "render/map_view.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

std::shared_ptr<tavPolygon> Add(const QList<std::pair<double, double>>& xy, qint32 kind = 5) {
    auto p = MakeContour(xy, kind);
    Servis::project().collPolygons.Add(p);
    return p;
}

void SetSurface(double W, double H) {
    Servis::view().ViewWidth = W;
    Servis::view().ViewHeight = H;
}

// The ground point under a screen position.
std::pair<double, double> Ground(double x, double y) {
    return {Servis::ScreenWorldX(y, true), Servis::ScreenWorldY(x, true)};
}

bool TransformFinite() {
    const auto& v = Servis::view();
    for (double d : {v.ViewScale, v.ViewScreenX0, v.ViewScreenY0, v.ViewWorldX0, v.ViewWorldY0})
        if (!std::isfinite(d)) return false;
    return true;
}

}  // namespace

TEST(MapViewFit, ChoosesTheFirstStepThatHoldsTheExtentAndCentresIt) {
    struct Case {
        const char* what;
        double W, H;
        QList<std::pair<double, double>> points;
        double k, x0, y0;
    };
    // Equal ratios of extent to side (0.579 / 120 and 0.9649999999999999 / 200 are the same
    // double) whose steps differ by the side taken: the width decides.
    const double eqX = 0.579, eqY = 0.9649999999999999;
    const Case cases[] = {
        {"100 m north by 50 m east on 200 x 150 mm", 200, 150, Rect(0, 0, 100, 50), 1, 75, 125},
        {"a single point: 1:1 at the centre", 200, 150, {{500, 700}}, 0.001, 100, 75},
        {"exactly 96.5 % of the width: the next step", 100, 100, {{0, 0}, {0, 96.5}}, 2, 25.875, 50},
        {"just under 96.5 %", 100, 100, {{0, 0}, {0, 96.4}}, 1, 1.8, 50},
        {"equal ratios: the width decides", 200, 120, {{0, 0}, {eqX, eqY}}, 0.005, (200 - eqY / 0.005) / 2,
         (120 + eqX / 0.005) / 2},
        {"beyond 1:100 000 000: the coarsest step", 200, 150, {{0, 0}, {0, 3e7}}, 100000, -50, 75},
        {"a surface without a size: the coarsest step", 0, 0, Rect(0, 0, 100, 50), 100000, -0.00025, 0.0005},
    };
    for (const Case& c : cases) {
        Servis::ResetState();
        SetSurface(c.W, c.H);
        Add(c.points);
        ASSERT_TRUE(MapView::Fit(Servis::project().collPolygons, true)) << c.what;
        const auto& v = Servis::view();
        EXPECT_EQ(v.ViewScale, c.k) << c.what;
        EXPECT_EQ(MapView::Step(Servis::project().intMashtab), c.k) << c.what;
        EXPECT_NEAR(v.ViewScreenX0, c.x0, 1e-9) << c.what;
        EXPECT_NEAR(v.ViewScreenY0, c.y0, 1e-9) << c.what;
    }
    Servis::ResetState();
    SetSurface(200, 150);
    Add(Rect(0, 0, 100, 50));
    MapView::Fit(Servis::project().collPolygons, true);
    EXPECT_EQ(MapView::ScaleText(), QStringLiteral("M 1:1000"));
}

TEST(MapViewFit, NothingToShowChangesNothing) {
    SetSurface(200, 150);
    Servis::project().PolAc = std::make_shared<tavPolygon>();
    EXPECT_FALSE(MapView::HasContent());
    EXPECT_FALSE(MapView::Fit(Servis::project().collPolygons, true));
    EXPECT_EQ(Servis::view().ViewScale, 0);
    EXPECT_EQ(Servis::project().intMashtab, 0);
}

TEST(MapViewExtent, ActiveContourVisibleContoursAndTheFirstOne) {
    auto& pr = Servis::project();
    const auto& v = Servis::view();
    pr.PolAc = std::make_shared<tavPolygon>();
    auto hiddenFirst = Add(Rect(100, 100, 10, 10));
    hiddenFirst->ToVisible = false;
    auto shown = Add(Rect(200, 300, 10, 10));
    auto hidden = Add(Rect(-500, -500, 10, 10));
    hidden->ToVisible = false;
    Add({});  // a contour without points has no place in the extent

    // Only the active contour shown and it is empty: the first contour, hidden or not.
    ASSERT_TRUE(MapView::KalkMaxMinAll(false, pr.collPolygons, false));
    EXPECT_EQ(v.ViewWorldX0, 100);
    EXPECT_EQ(v.ViewWorldYmax, 110);
    // All shown: the hidden first contour still counts, the other hidden one does not.
    ASSERT_TRUE(MapView::KalkMaxMinAll(false, pr.collPolygons, true));
    EXPECT_EQ(v.ViewWorldX0, 100);
    EXPECT_EQ(v.ViewWorldY0, 100);
    EXPECT_EQ(v.ViewWorldXmax, 210);
    EXPECT_EQ(v.ViewWorldYmax, 310);
    // The active contour with points starts the extent.
    pr.PolAc = MakeContour(Rect(150, 150, 1, 1));
    ASSERT_TRUE(MapView::KalkMaxMinAll(false, pr.collPolygons, false));
    EXPECT_EQ(v.ViewWorldX0, 150);
    EXPECT_EQ(v.ViewWorldXmax, 151);
    // Nothing at all.
    pr.PolAc = std::make_shared<tavPolygon>();
    pr.collPolygons.Clear();
    EXPECT_FALSE(MapView::KalkMaxMinAll(false, pr.collPolygons, true));
    EXPECT_EQ(v.ViewWorldX0, 150);
}

// A new extent (a contour added, an undone deletion, an export reading the extent) moves the
// reference corner; the screen offsets move with it, so the picture does not jump.
TEST(MapViewExtent, TheCornerMovesWithoutMovingThePicture) {
    auto& pr = Servis::project();
    SetSurface(200, 150);
    auto c = Add(Rect(1000, 2000, 50, 50));
    ASSERT_TRUE(MapView::Fit(pr.collPolygons, true));
    MapView::Zoom(1, 37, 41);
    const double yBefore = Servis::ScreenWorldX(1025, false), xBefore = Servis::ScreenWorldY(2025, false);
    Add(Rect(900, 1950, 10, 10));
    for (bool reKalk : {false, true}) {
        ASSERT_TRUE(MapView::KalkMaxMinAll(reKalk, pr.collPolygons, true));
        EXPECT_EQ(Servis::view().ViewWorldX0, 900);
        EXPECT_NEAR(Servis::ScreenWorldX(1025, false), yBefore, 1e-9) << reKalk;
        EXPECT_NEAR(Servis::ScreenWorldY(2025, false), xBefore, 1e-9) << reKalk;
    }
}

TEST(MapViewZoom, StepsKeepTheGroundPointUnderTheCursor) {
    auto& pr = Servis::project();
    auto& v = Servis::view();
    SetSurface(200, 150);
    Add(Rect(5000, 7000, 300, 200));
    ASSERT_TRUE(MapView::Fit(pr.collPolygons, true));
    struct Case {
        int from;
        int step;
        double k;
    };
    // Scale 10 is step 12: a turn away gives 5, one towards 25; the ends stay.
    const Case cases[] = {{12, 1, 5}, {12, -1, 25}, {1, 1, 0.001}, {24, -1, 100000}, {9, 2, 0.2}};
    for (const Case& c : cases) {
        pr.intMashtab = static_cast<qint16>(c.from);
        v.ViewScale = MapView::Step(c.from);
        const auto before = Ground(63.25, 47.5);
        MapView::Zoom(c.step, 63.25, 47.5);
        EXPECT_EQ(v.ViewScale, c.k) << c.from << " " << c.step;
        const auto after = Ground(63.25, 47.5);
        EXPECT_NEAR(after.first, before.first, 1e-9);
        EXPECT_NEAR(after.second, before.second, 1e-9);
    }
}

TEST(MapViewCentre, NeedsAViewAndPutsThePointAtTheCentre) {
    auto& v = Servis::view();
    SetSurface(200, 150);
    EXPECT_FALSE(MapView::Centre(1000, 2000));
    EXPECT_TRUE(TransformFinite());
    EXPECT_EQ(v.ViewScreenX0, 0);
    const auto centre = MapView::CentrePoint();
    EXPECT_EQ(centre->X, 0);
    EXPECT_EQ(centre->Y, 0);

    v.ViewScale = 2;
    v.ViewWorldX0 = 500;
    v.ViewWorldY0 = 700;
    ASSERT_TRUE(MapView::Centre(1000, 2000));
    EXPECT_EQ(v.ViewScale, 2);
    const auto c = MapView::CentrePoint();
    EXPECT_NEAR(c->X, 1000, 1e-9);
    EXPECT_NEAR(c->Y, 2000, 1e-9);
}

TEST(MapViewTexts, PanelsOfTheActiveContour) {
    EXPECT_EQ(MapView::PerimetrText(nullptr), QStringLiteral("Периметр: 0м. "));
    EXPECT_EQ(MapView::AreaText(nullptr), QStringLiteral("Площадь: 0кв.м. "));
    auto c = MakeContour(Rect(0, 0, 10.25, 4));
    EXPECT_EQ(MapView::PerimetrText(c.get()), QStringLiteral("Периметр: 28,5м. "));
    EXPECT_EQ(MapView::AreaText(c.get()), QStringLiteral("Площадь: 41кв.м. "));
}

TEST(MapViewTexts, SelectionTotals) {
    auto parcel = MakeContour(Rect(0, 0, 100, 120), 5);   // 12 000 m²
    auto line = MakeContour({{0, 0}, {35.5, 0}}, 80);      // 35.5 m
    auto exact = MakeContour(Rect(0, 0, 100, 100), 5);     // 10 000 m²
    // 10 000.001 m²: the square with a sliver of 0.001 m² on its side.
    auto above = MakeContour({{0, 0}, {100, 0}, {100, 100}, {50.01, 100}, {50, 100.2}, {50, 100}, {0, 100}}, 5);
    EXPECT_EQ(MapView::SelectionCaption({}), QStringLiteral("\r\n"));
    EXPECT_EQ(MapView::SelectionCaption({parcel, line}),
              QStringLiteral("Общая площадь: 1,2га\r\nОбщая протяженность: 35,5м."));
    EXPECT_EQ(MapView::SelectionCaption({parcel, exact}), QStringLiteral("Общая площадь: 2,2га\r\n"));
    EXPECT_EQ(MapView::SelectionCaption({line}), QStringLiteral("Площадь: 0кв.м.\r\nДлина: 35,5м."));
    const QString tolerance = Servis::NumText(parcel->dopusk());
    EXPECT_EQ(MapView::SelectionCaption({parcel}),
              QStringLiteral("Площадь: 1,2га ±") + tolerance + QStringLiteral("кв.м.\r\n"));
    EXPECT_TRUE(MapView::SelectionCaption({exact}).startsWith(QStringLiteral("Площадь: 10000кв.м. ±")));
    EXPECT_TRUE(MapView::SelectionCaption({above}).startsWith(QStringLiteral("Площадь: 1га ±")));
}

// ---- Hit tests. The view: 1 m per mm, ground (1000, 0) at the top-left corner, so a point
// (X, Y) lies at screen (Y, 1000 - X).

class MapHits : public ::testing::Test {
protected:
    void SetUp() override {
        auto& v = Servis::view();
        v.ViewScale = 1;
        v.ViewWorldX0 = 1000;
        v.ViewWorldY0 = 0;
        v.ViewWidth = 400;
        v.ViewHeight = 400;
        v.dblPickTolerance = 3.84;
        Servis::project().PolAc = std::make_shared<tavPolygon>();
    }
    static QList<std::pair<double, double>> At(double x, double y) { return {{1000 - y, x}}; }
};

TEST_F(MapHits, NearestPointTiesAndTheActiveContour) {
    auto& pr = Servis::project();
    Add(Rect(0, 0, 10, 10));          // far away
    Add(At(52, 50));                  // contour 2: 2 mm to the right
    Add(At(50, 48));                  // contour 3: 2 mm up, equally near
    qint32 pol = 0, pt = 0;
    auto hit = MapView::FindTochkaNear(50, 50, true, pol, pt);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit, pr.collPolygons.Item(2)->objTochki->Item(1));
    EXPECT_EQ(pol, 2);
    EXPECT_EQ(pt, 1);

    // The active contour's equally near point does not replace it; a strictly nearer one does.
    pr.PolAc = MakeContour({{1000 - 50, 48}, {1000 - 51.5, 50}});
    pol = pt = 0;
    hit = MapView::FindTochkaNear(50, 50, true, pol, pt);
    EXPECT_EQ(hit, pr.PolAc->objTochki->Item(2));
    EXPECT_EQ(pol, 0);
    EXPECT_EQ(pt, 0);
    pr.PolAc = MakeContour({{1000 - 50, 48}});
    pol = pt = 0;
    hit = MapView::FindTochkaNear(50, 50, true, pol, pt);
    EXPECT_EQ(hit, pr.collPolygons.Item(2)->objTochki->Item(1));
    EXPECT_EQ(pol, 2);

    // Only the active contour is searched while the others are not shown.
    pol = pt = 0;
    hit = MapView::FindTochkaNear(50, 50, false, pol, pt);
    EXPECT_EQ(hit, pr.PolAc->objTochki->Item(1));
    EXPECT_EQ(pol, 0);
}

TEST_F(MapHits, TheToleranceIsStrictAndNoViewFindsNothing) {
    auto& v = Servis::view();
    v.dblPickTolerance = 3;
    Add(At(53, 50));  // exactly 3 mm away
    Add(At(50, 51));  // hidden
    Servis::project().collPolygons.Item(2)->ToVisible = false;
    qint32 pol = 7, pt = 7;
    EXPECT_FALSE(MapView::FindTochkaNear(50, 50, true, pol, pt));
    EXPECT_EQ(pol, 7);
    EXPECT_EQ(pt, 7);
    EXPECT_FALSE(MapView::FindTochkaNear(50, 51, true, pol, pt));
    EXPECT_TRUE(MapView::FindTochkaNear(50.001, 50, true, pol, pt));
    EXPECT_EQ(pol, 1);

    v.ViewScale = 0;
    pol = pt = 0;
    EXPECT_FALSE(MapView::FindTochkaNear(53, 50, true, pol, pt));
    EXPECT_EQ(MapView::FindTochkaNearAc(53, 50), 0);
    std::shared_ptr<tavTochka> side;
    double dirr = 5;
    EXPECT_FALSE(MapView::FindLineNear(1000 - 50, 53, true, side, dirr));
    EXPECT_EQ(dirr, 0);
    EXPECT_TRUE(TransformFinite());
}

// Thirteen pixels and the 0.4 mm of a line, worked out by hand for each density: at 96 pixels
// per inch 13 x 25.4 / 96 + 0.4 = 3.8396 mm, at 144 2.6931 mm, at 96 across and 144 down
// 3.2663 mm. A point just inside is picked, one just outside is not.
TEST_F(MapHits, ThePickToleranceIsThirteenPixelsAndTheLineWidthAtEachDensity) {
    const struct {
        double dpiX, dpiY, inside, outside;
    } cases[] = {{96, 96, 3.835, 3.845}, {144, 144, 2.69, 2.70}, {96, 144, 3.26, 3.27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpiX << " x " << c.dpiY << " dpi");
        Servis::view().dblPickTolerance = MapView::PickTolerance(c.dpiX, c.dpiY);
        for (const double d : {c.inside, c.outside}) {
            Servis::project().collPolygons.Clear();
            Add(At(50 + d, 50));
            qint32 pol = 0, pt = 0;
            EXPECT_EQ(MapView::FindTochkaNear(50, 50, true, pol, pt) != nullptr, d == c.inside) << d << " mm";
        }
    }
}

TEST_F(MapHits, NearestPointOfTheActiveContour) {
    auto& pr = Servis::project();
    pr.PolAc = MakeContour({{1000 - 50, 53}, {1000 - 47, 50}, {1000 - 50, 51}});
    EXPECT_EQ(MapView::FindTochkaNearAc(50, 50), 3);
    pr.PolAc = MakeContour({{1000 - 50, 52}, {1000 - 48, 50}});
    EXPECT_EQ(MapView::FindTochkaNearAc(50, 50), 1);  // the first of equals
    EXPECT_EQ(MapView::FindTochkaNearAc(150, 150), 0);
    pr.PolAc.reset();
    EXPECT_EQ(MapView::FindTochkaNearAc(50, 50), 0);
}

TEST_F(MapHits, SidesInDrawingOrderLargestFirst) {
    auto& pr = Servis::project();
    // A building listed first shares the west side (Y = 100) of the parcel around it.
    auto building = Add({{520, 100}, {540, 100}, {540, 120}, {520, 120}}, 40);
    auto parcel = Add({{500, 100}, {600, 100}, {600, 200}, {500, 200}}, 5);
    Servis::PolygonsSortLite();
    std::shared_ptr<tavTochka> side;
    double dirr = -1;
    ASSERT_TRUE(MapView::FindLineNear(530, 100.5, true, side, dirr));
    EXPECT_EQ(side, parcel->objTochki->Item(1));
    EXPECT_DOUBLE_EQ(dirr, 0);
    // The last side runs from the last point back to the first.
    ASSERT_TRUE(MapView::FindLineNear(500.5, 150, true, side, dirr));
    EXPECT_EQ(side, parcel->objTochki->Item(4));
    EXPECT_DOUBLE_EQ(dirr, 270);
    // A hidden contour is never hit.
    parcel->ToVisible = false;
    ASSERT_TRUE(MapView::FindLineNear(530, 100.5, true, side, dirr));
    EXPECT_EQ(side, building->objTochki->Item(1));
    parcel->ToVisible = true;

    // Only the active contour while the others are not shown.
    side.reset();
    EXPECT_FALSE(MapView::FindLineNear(530, 100.5, false, side, dirr));
    EXPECT_FALSE(side);
    EXPECT_EQ(dirr, 0);
    // The active contour's side comes first.
    pr.PolAc = MakeContour({{510, 100.2}, {550, 100.2}, {550, 90}});
    ASSERT_TRUE(MapView::FindLineNear(530, 100.5, true, side, dirr));
    EXPECT_EQ(side, pr.PolAc->objTochki->Item(1));
}
