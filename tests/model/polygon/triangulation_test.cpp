#include <gtest/gtest.h>

#include <cmath>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/arc_segments.h"
#include "model/polygon/polygon.h"
#include "../spatial_util.h"
#include "support/errors.h"

using namespace spatial_test;

namespace {
double AreaSum(const PolygonList& triangles) {
    double s = 0;
    for (const auto& t : triangles) {
        t->KalkMaxMin(true);
        s += t->TAVrealAbs();
    }
    return s;
}
}  // namespace

TEST(Triangulation, ConvexContourGivesNMinus2Triangles) {
    for (const bool reversed : {false, true}) {
        std::vector<std::pair<double, double>> pts;
        const int n = 9;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n;
            pts.push_back({std::round(100 * std::cos(a)), std::round(100 * std::sin(a))});
        }
        if (reversed) std::reverse(pts.begin(), pts.end());
        const auto p = Make("P", pts);
        std::shared_ptr<tavPolygon> gen;
        const auto triangles = p->Triangul(gen);
        ASSERT_TRUE(triangles.has_value());
        EXPECT_EQ(triangles->Count(), n - 2);
        EXPECT_DOUBLE_EQ(AreaSum(*triangles), p->TAVrealAbs());
    }
}

TEST(Triangulation, LShapeLeavesTheNotchUncovered) {
    const auto l = Make("L", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
    std::shared_ptr<tavPolygon> gen;
    const auto triangles = l->Triangul(gen);
    ASSERT_TRUE(triangles.has_value());
    EXPECT_EQ(triangles->Count(), 4);
    EXPECT_DOUBLE_EQ(AreaSum(*triangles), 300);
    for (const auto& t : *triangles) EXPECT_FALSE(t->IsPointInPolygon(15, 15, true));
}

TEST(Triangulation, GeneralisationDropsStraightAnglesOnly) {
    // Midpoints of the sides, one at 179.995 degrees (dropped) and one at about 179.98 (kept).
    const double off = 5 * std::tan(0.005 * M_PI / 180);
    const double kept = 5 * std::tan(0.02 * M_PI / 180) * 1.5;
    const auto s = Make("S", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10 + off}, {0, 10}, {0, 5}, {-kept, 5}});
    EXPECT_EQ(s->Generalization()->objTochki->Count(), 5);
    std::shared_ptr<tavPolygon> gen;
    ASSERT_TRUE(s->Triangul(gen).has_value());
    EXPECT_EQ(gen->objTochki->Count(), 5);
}

// A contour on which no ear can be cut reports failure instead of a part of its triangles.
TEST(Triangulation, NoEarIsAFailure) {
    const auto star = Make("B", {{0, 0}, {10, 20}, {20, 0}, {0, 15}, {20, 15}});  // a self-crossing star
    std::shared_ptr<tavPolygon> gen;
    EXPECT_FALSE(star->Triangul(gen).has_value());
    EXPECT_EQ(gen->objTochki->Count(), 5);
    const auto two = Make("T", {{0, 0}, {10, 10}});
    ASSERT_TRUE(two->Triangul(gen).has_value());
    EXPECT_EQ(two->Triangul(gen)->Count(), 0);
}

TEST(Triangulation, ArcSegmentCounts) {
    struct Case {
        double r;
        qint32 max, count;
    } cases[] = {{1, 2000, 16},   {10, 2000, 31}, {100, 2000, 99}, {1000, 2000, 314}, {50000, 2000, 2000},
                 {0, 2000, 16},   {-5, 2000, 16}, {10, 20, 20},    {0.04, 2000, 16},  {0.025, 2000, 16},
                 {0.001, 2000, 16}};
    for (const auto& c : cases) EXPECT_EQ(Zadachi::ArcSegmentCount(c.r, c.max), c.count) << c.r;
}

TEST(Centres, CentroidAnchorsAndInnerPoint) {
    auto unit = Make("U", {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    auto reversed = Make("R", {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    for (const auto& p : {unit, reversed}) {
        const auto c = p->Centroid();
        EXPECT_DOUBLE_EQ(c->X, 0.5);
        EXPECT_DOUBLE_EQ(c->Y, 0.5);
    }
    // A stored label point survives a label request, not a recomputation.
    unit->objLabel->X = 7;
    EXPECT_EQ(unit->Centroid(true)->X, 7);
    Servis::project().bytDrawingKind = 3;
    const auto print = unit->Centroid(true, true);
    EXPECT_EQ(print->Name(), QStringLiteral("3"));
    EXPECT_EQ(print->X, 7);
    EXPECT_EQ(unit->Centroid(true, true), print);
    EXPECT_EQ(unit->Centroid(false)->X, 0.5);

    auto line = Make("L", {{0, 0}, {6, 0}, {6, 4}}, 80);
    EXPECT_DOUBLE_EQ(line->CentrTyg()->X, 5);
    EXPECT_DOUBLE_EQ(line->CentrTyg()->Y, 0);
    auto inner = unit->UgolTyg();
    EXPECT_TRUE(unit->IsPointInPolygon(inner->X, inner->Y, true));
    auto innerR = reversed->UgolTyg();
    EXPECT_TRUE(reversed->IsPointInPolygon(innerR->X, innerR->Y, true));
}

TEST(Centres, SideDirectionsNearAGivenOne) {
    const auto s = Make("S", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // At point 1: towards the next point 0 degrees, towards the previous 90.
    bool prev = false;
    EXPECT_EQ(s->NextOrPrevLineCur(45, 1, &prev), 90);
    EXPECT_TRUE(prev);
    EXPECT_EQ(s->NextOrPrevLineCur(30, 1, &prev), 0);
    EXPECT_FALSE(prev);
    EXPECT_EQ(s->NextOrPrevLineUgol(359, 1), 270);  // plain differences: 0 is 359 away
    EXPECT_EQ(s->NextOrPrevLineUgol(170, 1), 180);
}

TEST(Centres, NorthEastRenumberingFlag) {
    auto parent = Make("N", {{0, 0}}, 20);
    auto inner = Make("I", {{0, 0}}, 30);
    inner->SetParentObject(parent);
    EXPECT_FALSE(inner->ToTochkiNE());
    EXPECT_TRUE(Make("P", {{0, 0}}, 5)->ToTochkiNE());
    auto off = Make("O", {{0, 0}}, 5);
    off->ToDoc = false;
    EXPECT_FALSE(off->ToTochkiNE());
    off->prev = QStringLiteral("a\rb");
    EXPECT_EQ(off->IshPMfirst(), QStringLiteral("a"));
}
