// The arithmetic of the map's tools: parallelogram corner, by-measurement candidate, linear
// intersection, the travel of a shifted side, the shift dialog's working copy, the required-area
// search with its cap, and docking.

#include <gtest/gtest.h>

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "model/spatial/buffer_zone.h"
#include "model/rules/map_tools.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;
using Zadachi::XY;

namespace {

tavTochka Pt(double X, double Y) {
    tavTochka p;
    p.X = X;
    p.Y = Y;
    return p;
}

double AreaOf(const std::shared_ptr<tavPolygon>& p) {
    p->KalkMaxMin(true);
    return p->TAVrealAbs();
}

// The area of the coordinates a contour keeps, unrounded.
double ExactArea(const tavPolygon& p) {
    const auto& t = *p.objTochki;
    const qsizetype n = t.Count();
    double a = 0;
    for (qsizetype k = 1; k <= n; ++k) {
        const tavTochka& b = *t.Item(k);
        const tavTochka& prev = *t.Item(k == 1 ? n : k - 1);
        const tavTochka& next = *t.Item(k == n ? 1 : k + 1);
        a += b.Y * (prev.X - next.X);
    }
    return std::fabs(a / 2);
}

}  // namespace

TEST(MapToolsConstruction, ParallelogramFourthCorner) {
    struct Case {
        tavTochka A, B, C;
        double X, Y;
    } cases[] = {
        {Pt(0, 0), Pt(10, 0), Pt(10, 5), 0, 5},
        {Pt(100.0004, 0), Pt(0, 0), Pt(0, 0), 100.0004, 0},
        {Pt(3, 4), Pt(3, 4), Pt(3, 4), 3, 4},
        {Pt(1, 1), Pt(1, 1), Pt(7, -2), 7, -2},  // A on B: C itself
    };
    for (const auto& c : cases) {
        const auto D = MapTools::ParallelogramFourth(c.A, c.B, c.C);
        EXPECT_NEAR(D->X, c.X, 1e-9);
        EXPECT_NEAR(D->Y, c.Y, 1e-9);
        EXPECT_EQ(Servis::RoundBySetting(D->X, 3), Servis::RoundBySetting(c.X, 3));
    }
}

TEST(MapToolsConstruction, DomerSnapsToTheNearestRightAngle) {
    const tavTochka A = Pt(10, 0), B = Pt(0, 0);
    struct Case {
        tavTochka P;
        double dirr, dist, X, Y;
    } cases[] = {
        {Pt(1, 5), 90, 5, 0, 5},
        {Pt(-5, 0.1), 180, 5, -5, 0},
        {Pt(3, 2.9), 0, 3, 3, 0},
        {Pt(0.5, -4), 270, 4, 0, -4},
    };
    for (const auto& c : cases) {
        const auto r = MapTools::CandidateTochka(A, B, c.P);
        EXPECT_NEAR(r.dirr, c.dirr, 1e-9);
        EXPECT_NEAR(r.dist, c.dist, 1e-9);
        EXPECT_NEAR(r.point->X, c.X, 1e-9);
        EXPECT_NEAR(r.point->Y, c.Y, 1e-9);
    }
}

TEST(MapToolsConstruction, LinearIntersectionAndItsRefusals) {
    const tavTochka A = Pt(0, 0), B = Pt(0, 10);
    XY S1{}, S2{};
    ASSERT_TRUE(MapTools::TwoSolutions(A, B, 6, 8, S1, S2));
    EXPECT_NEAR(S1.X, 4.8, 1e-9);
    EXPECT_NEAR(S1.Y, 3.6, 1e-9);
    EXPECT_NEAR(S2.X, -4.8, 1e-9);
    EXPECT_NEAR(S2.Y, 3.6, 1e-9);
    ASSERT_TRUE(MapTools::TwoSolutions(A, B, 5, 5, S1, S2));
    EXPECT_NEAR(S1.X, 0, 1e-9);
    EXPECT_NEAR(S1.Y, 5, 1e-9);
    EXPECT_NEAR(S2.Y, 5, 1e-9);
    // Too short, a distance of 0 or below, A on B: no answer and never a NaN.
    struct Bad {
        tavTochka a, b;
        double d1, d2;
    } bad[] = {{A, B, 3, 3}, {A, B, 0, 8}, {A, B, 6, 0}, {A, B, -6, 8}, {A, A, 6, 8}, {A, B, 100, 1}};
    for (const auto& c : bad) EXPECT_FALSE(MapTools::TwoSolutions(c.a, c.b, c.d1, c.d2, S1, S2)) << c.d1 << " " << c.d2;
}

TEST(MapToolsConstruction, CrossingOfTwoLines) {
    const auto p = MapTools::CrossLines(Pt(0, 0), 90, Pt(5, 3), 180);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->X, 0, 1e-9);
    EXPECT_NEAR(p->Y, 3, 1e-9);
    // Parallel sides, the same way or opposite, and nearly parallel ones meet nowhere.
    for (const double d : {0.0, 180.0, 1e-9, 180 - 1e-9})
        EXPECT_FALSE(MapTools::CrossLines(Pt(0, 0), 0, Pt(0, 80), d)) << d;
}

TEST(MapToolsShift, EndTravelAndCollinearNeighbours) {
    double t1 = -1, t2 = -1;
    // Neighbours at right angles: the ends travel exactly the shift.
    ASSERT_TRUE(MapTools::SideEndTravel(90, 180, 180, 2.5, t1, t2));
    EXPECT_NEAR(t1, 2.5, 1e-12);
    EXPECT_NEAR(t2, 2.5, 1e-12);
    // A neighbour at 45 degrees: sqrt(2) times.
    ASSERT_TRUE(MapTools::SideEndTravel(90, 225, 180, 1, t1, t2));
    EXPECT_NEAR(t1, std::sqrt(2.0), 1e-12);
    // A neighbour running on along the side (either end) is refused, t1 and t2 untouched.
    t1 = t2 = -1;
    EXPECT_FALSE(MapTools::SideEndTravel(90, 270, 180, 1, t1, t2));
    EXPECT_FALSE(MapTools::SideEndTravel(90, 180, 90, 1, t1, t2));
    EXPECT_EQ(t1, -1);
}

TEST(MapToolsShift, ApplyShiftBuildsFromTheLoadedContourOnly) {
    const auto old = MakeContour(Rect(0, 0, 50, 100));
    const MapTools::ShiftSpec side{MapTools::ShiftMode::Side, 2, 0, 0};
    auto a = MapTools::ApplyShift(*old, side, 10);
    auto b = MapTools::ApplyShift(*old, side, 10);  // not accumulating
    EXPECT_NEAR(AreaOf(a), 6000, 1e-9);
    EXPECT_NEAR(AreaOf(b), 6000, 1e-9);
    EXPECT_NEAR(a->objTochki->Item(2)->X, 60, 1e-9);
    EXPECT_NEAR(a->objTochki->Item(3)->X, 60, 1e-9);
    EXPECT_NEAR(AreaOf(MapTools::ApplyShift(*old, side, -10)), 4000, 1e-9);
    EXPECT_EQ(old->objTochki->Item(2)->X, 50);
    // The point mode moves the one point.
    const MapTools::ShiftSpec point{MapTools::ShiftMode::Point, 3, 90, 0};
    auto p = MapTools::ApplyShift(*old, point, 4);
    for (qsizetype k = 1; k <= 4; ++k) {
        const double dy = k == 3 ? 4 : 0;
        EXPECT_NEAR(p->objTochki->Item(k)->Y, old->objTochki->Item(k)->Y + dy, 1e-9);
        EXPECT_NEAR(p->objTochki->Item(k)->X, old->objTochki->Item(k)->X, 1e-9);
    }
    // The zone mode is the buffer.
    auto z = MapTools::ApplyShift(*old, {MapTools::ShiftMode::Zone, 0, 0, 0}, 5);
    EXPECT_NEAR(AreaOf(z), AreaOf(Zadachi::BufferZone(*old, 5, false, false, false)), 1e-9);
}

// A side whose neighbours meet it at different angles, shifted 5 m outwards: its first end
// (point 2) travels 5 m on along the side before it, which stands square to it; its second end
// (point 3) 5 x sqrt(2) m back along the side after it, which leaves it at 45 degrees. By hand:
// 2 (10, 0) -> (15, 0), 3 (10, 20) -> (15, 15); the area grows from 250 to 337.5 m2.
TEST(MapToolsShift, EachEndTravelsAlongItsOwnNeighbour) {
    const auto old = MakeContour({{0, 0}, {10, 0}, {10, 20}, {0, 30}});
    const MapTools::ShiftSpec side{MapTools::ShiftMode::Side, 2, 0, 315};
    const auto moved = MapTools::ApplyShift(*old, side, 5);
    const double expected[4][2] = {{0, 0}, {15, 0}, {15, 15}, {0, 30}};
    for (qsizetype k = 1; k <= 4; ++k) {
        EXPECT_NEAR(moved->objTochki->Item(k)->X, expected[k - 1][0], 1e-9) << k;
        EXPECT_NEAR(moved->objTochki->Item(k)->Y, expected[k - 1][1], 1e-9) << k;
    }
    EXPECT_NEAR(AreaOf(moved), 337.5, 1e-9);
    EXPECT_NEAR(MapTools::ShiftArea(*old, side)(5), 337.5, 1e-9);
}

TEST(MapToolsShift, ACollinearNeighbourIsRefusedWithoutHugeCoordinates) {
    // Point 2 lies on the line from 1 to 3: shifting side 2-3 would send point 2 off along 1-2.
    const auto old = MakeContour({{0, 0}, {0, 50}, {0, 100}, {50, 100}, {50, 0}});
    try {
        MapTools::ApplyShift(*old, {MapTools::ShiftMode::Side, 2, 0, 0}, 1);
        FAIL() << "no refusal";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), MapTools::CollinearSideText());
    }
    // A contour of two points: its neighbour is the side itself.
    const auto two = MakeContour({{0, 0}, {0, 10}});
    EXPECT_THROW(MapTools::ApplyShift(*two, {MapTools::ShiftMode::Side, 1, 0, 0}, 1), AppError);
    EXPECT_THROW(MapTools::ShiftArea(*old, {MapTools::ShiftMode::Side, 2, 0, 0})(1), AppError);
    // A shift beyond the plane's range is refused too.
    EXPECT_THROW(MapTools::ApplyShift(*old, {MapTools::ShiftMode::Point, 1, 0, 0}, 1e12), AppError);
}

TEST(MapToolsShift, FastAreaEqualsTheWorkingCopysArea) {
    const auto old = MakeContour({{0, 0}, {12.3456, 3.21}, {40.001, 0.5}, {38.7, 61.23}, {-3.3, 55.55}});
    for (const MapTools::ShiftSpec& spec :
         {MapTools::ShiftSpec{MapTools::ShiftMode::Side, 2, 300, 80}, MapTools::ShiftSpec{MapTools::ShiftMode::Side, 5, 20, 40},
          MapTools::ShiftSpec{MapTools::ShiftMode::Point, 1, 135, 0}}) {
        const MapTools::ShiftArea area(*old, spec);
        for (double d : {0.0, 0.37, -1.5, 7.25})
            EXPECT_NEAR(area(d), ExactArea(*MapTools::ApplyShift(*old, spec, d)), 1e-6) << d;
    }
}

// A parcel in plane coordinates of seven digits, rounded to 2 decimals by the setting: the
// search ends on the required area, and the contour that takes the shift has that area.
TEST(MapToolsShift, TheRequiredAreaIsTheStoredContoursArea) {
    const int digits = Servis::settings().intOkruglCount;
    Servis::settings().intOkruglCount = 2;
    const auto old = MakeContour({{412345.67, 1298783.12}, {412401.35, 1298790.48}, {412395.02, 1298846.91},
                                  {412338.86, 1298839.27}});
    const MapTools::ShiftSpec side{MapTools::ShiftMode::Side, 2, old->Dirr(1, true), old->Dirr(4, false)};
    const MapTools::ShiftArea area(*old, side);
    const double A0 = ExactArea(*old);
    for (const double T : {3100.0, 3250.5, 3012.25}) {
        const auto r = MapTools::FindShiftForArea(area, A0, A0, T);
        EXPECT_EQ(r.outcome, MapTools::AreaSearch::Hit) << T;
        EXPECT_NEAR(ExactArea(*MapTools::ApplyShift(*old, side, r.shift)), T, 0.01) << T << " at " << r.shift;
    }
    Servis::settings().intOkruglCount = digits;
}

TEST(MapToolsShift, RequiredAreaSearch) {
    const auto old = MakeContour(Rect(0, 0, 50, 100));
    const MapTools::ShiftSpec side{MapTools::ShiftMode::Side, 2, 0, 0};
    const MapTools::ShiftArea area(*old, side);
    const double A0 = AreaOf(old);
    // Reachable: the shift found gives the area at 2 decimals.
    auto r = MapTools::FindShiftForArea(area, A0, A0, 4000);
    EXPECT_EQ(r.outcome, MapTools::AreaSearch::Hit);
    EXPECT_NEAR(std::fabs(r.shift), 10, 1e-9);
    EXPECT_EQ(Servis::RoundBySetting(AreaOf(MapTools::ApplyShift(*old, side, r.shift)), 2), 4000);
    // The loaded area itself: shift 0.
    r = MapTools::FindShiftForArea(area, A0, A0, 5000);
    EXPECT_EQ(r.outcome, MapTools::AreaSearch::Equal);
    EXPECT_EQ(r.shift, 0);
    // Three decimals: ends by the step rule with the best shift (the area moves in steps of
    // 1 m², the side being 100 m and the coordinates rounded to 0.01 m).
    r = MapTools::FindShiftForArea(area, A0, A0, 5123.456);
    EXPECT_EQ(r.outcome, MapTools::AreaSearch::StepLimit);
    EXPECT_NEAR(AreaOf(MapTools::ApplyShift(*old, side, r.shift)), 5123.456, 0.5);
    // An area that does not answer the shift ends at the cap with the best shift seen (0).
    int calls = 0;
    r = MapTools::FindShiftForArea([&](double) { ++calls; return 5000.0; }, 5000, 5000, 4000, 500);
    EXPECT_EQ(r.outcome, MapTools::AreaSearch::Capped);
    EXPECT_EQ(r.rounds, 500);
    EXPECT_EQ(calls, 500);
    EXPECT_EQ(r.shift, 0);
    // An area approaching a limit short of T: capped at the shift nearest to it.
    r = MapTools::FindShiftForArea([](double d) { return 5000 - 100 * (1 - std::exp(-std::fabs(d))); }, 5000, 5000, 4000, 300);
    EXPECT_EQ(r.outcome, MapTools::AreaSearch::Capped);
    EXPECT_GE(std::fabs(r.shift), 5);
}

TEST(MapToolsDocking, CornerOnTargetAndSideOfThePointer) {
    // The square to dock and a target whose side from T = (100, 100) runs east to (100, 150).
    const auto square = MakeContour(Rect(0, 0, 10, 10));
    const auto target = MakeContour({{100, 100}, {100, 150}, {60, 150}, {60, 100}});
    // Stage 1: the start point follows the pointer, shape kept.
    auto moved = MapTools::DockTranslate(*square, 3, XY{100, 100});
    EXPECT_NEAR(moved->objTochki->Item(3)->X, 100, 1e-9);
    EXPECT_NEAR(moved->objTochki->Item(3)->Y, 100, 1e-9);
    EXPECT_NEAR(moved->objTochki->Item(1)->X, 90, 1e-9);
    EXPECT_NEAR(moved->TAVrealAbs(), 100, 1e-9);
    // Stage 2: the pointer left of the target side T->(100, 150) (north of it), then right.
    for (const double side : {+1.0, -1.0}) {
        auto turned = MapTools::DockRotate(*moved, 3, *target, 1, XY{100 + side * 2, 140});
        EXPECT_NEAR(turned->objTochki->Item(3)->X, 100, 1e-9);
        EXPECT_NEAR(turned->objTochki->Item(3)->Y, 100, 1e-9);
        bool alongSide = false;
        for (const auto& p : *turned->objTochki) {
            if (std::fabs(p->X - 100) < 1e-9 && std::fabs(p->Y - 110) < 1e-9) alongSide = true;
            // Every corner on the pointer's side of the target side (or on it).
            EXPECT_GE(side * (p->X - 100), -1e-9);
        }
        EXPECT_TRUE(alongSide) << side;
        EXPECT_NEAR(turned->TAVrealAbs(), 100, 1e-9);
    }
    // Docking at the first point uses the last as its previous point.
    auto first = MapTools::DockRotate(*MapTools::DockTranslate(*square, 1, XY{100, 100}), 1, *target, 1, XY{102, 140});
    EXPECT_NEAR(first->objTochki->Item(1)->X, 100, 1e-9);
    bool found = false;
    for (const auto& p : *first->objTochki) found = found || (std::fabs(p->X - 100) < 1e-9 && std::fabs(p->Y - 110) < 1e-9);
    EXPECT_TRUE(found);
}
