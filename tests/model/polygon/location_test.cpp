#include <gtest/gtest.h>

#include <geos_c.h>

#include <QRandomGenerator>
#include <cmath>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "../spatial_util.h"

using namespace spatial_test;

namespace {
std::shared_ptr<tavPolygon> Square10() { return Make("S", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }
}  // namespace

TEST(PointLocation, SquareBoundaryRule) {
    const auto s = Square10();
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {
        {5, 5, true},    {0, 5, true},    {5, 10, true},   {10, 5, false},  {5, 0, false},  {0, 0, false},
        {10, 0, false},  {10, 10, false}, {0, 10, true},   {-1, 5, false},  {5, 11, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s->IsPointInPolygon(c.x, c.y, true), c.inside) << c.x << ", " << c.y;
}

TEST(PointLocation, LightTestLinesCirclesAndMissingCaches) {
    const auto u = Make("U", {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 8}, {10, 8}, {10, 10}, {0, 10}});
    EXPECT_FALSE(u->IsPointInPolygon(5, 5, true));
    EXPECT_TRUE(u->IsPointInPolygon(5, 5, true, true));
    EXPECT_FALSE(u->IsPointInPolygon(11, 5, true, true));

    EXPECT_FALSE(Make("L", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 80)->IsPointInPolygon(5, 5, true));

    Servis::project().bytProjectType = 1;
    Servis::project().bytTipTP = 1;
    auto circle = Make("C", {{0, 0}}, 90);
    circle->SetR(2);
    circle->KalkMaxMin(true);
    EXPECT_TRUE(circle->IsPointInPolygon(2, 0, true));
    EXPECT_FALSE(circle->IsPointInPolygon(2.01, 0, true));

    tavPolygon fresh;
    fresh.AddTochka("1", 0, 0);
    EXPECT_FALSE(fresh.IsPointInPolygon(0, 0, true));
}

TEST(PointLocation, ScreenPositionGoesThroughTheView) {
    const auto s = Square10();
    auto& v = Servis::view();
    v.ViewScale = 1;
    v.ViewWorldX0 = 10;  // drawing surface (across 0, down 0) is world (10, 0)
    v.ViewWorldY0 = 0;
    EXPECT_TRUE(s->IsPointInPolygon(5, 5, false));    // world (5, 5)
    EXPECT_FALSE(s->IsPointInPolygon(5, 15, false));  // world (-5, 5)
}

// Seeded random polygons (stars round a centre, so simple) against GEOS "contains" for points
// off the boundary.
TEST(PointLocation, AgreesWithGeosContains) {
    GEOSContextHandle_t h = GEOS_init_r();
    QRandomGenerator rnd(20240611);
    int compared = 0;
    for (int poly = 0; poly < 40; ++poly) {
        const int n = 3 + int(rnd.bounded(30));
        std::vector<std::pair<double, double>> pts;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * (k + rnd.generateDouble() * 0.9) / n;
            const double r = 10 + rnd.generateDouble() * 90;
            pts.push_back({r * std::cos(a), r * std::sin(a)});
        }
        if (poly % 2) std::reverse(pts.begin(), pts.end());
        const auto p = Make("P", pts);
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, n + 1, 2);
        for (int k = 0; k <= n; ++k) {
            GEOSCoordSeq_setX_r(h, seq, k, pts[k % n].first);
            GEOSCoordSeq_setY_r(h, seq, k, pts[k % n].second);
        }
        GEOSGeometry* g = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
        for (int t = 0; t < 100; ++t) {
            const double x = -110 + rnd.generateDouble() * 220, y = -110 + rnd.generateDouble() * 220;
            GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(h, x, y);
            const GEOSGeometry* ring = GEOSGetExteriorRing_r(h, g);
            const double dist = [&] {
                double d = 0;
                GEOSDistance_r(h, pt, ring, &d);
                return d;
            }();
            if (dist > 1e-6) {
                EXPECT_EQ(p->IsPointInPolygon(x, y, true), GEOSContains_r(h, g, pt) == 1) << poly << ": " << x << ", " << y;
                ++compared;
            }
            GEOSGeom_destroy_r(h, pt);
        }
        GEOSGeom_destroy_r(h, g);
    }
    GEOS_finish_r(h);
    EXPECT_GT(compared, 3900);
}

TEST(PointLocation, HolesAndSamePoints) {
    auto outer = Make("P", {{0, 0}, {30, 0}, {30, 30}, {0, 30}});
    auto hole = Make("H", {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    AddHole(*outer, hole, false);
    const tavTochka in = Pt(15, 15);
    EXPECT_TRUE(outer->IsPointInPolygonGeo(in, true, true));
    EXPECT_FALSE(outer->IsPointInPolygonGeo(in, true));
    EXPECT_TRUE(outer->IsPointInPolygonGeo(in));

    hole->ToDoc = true;
    EXPECT_FALSE(outer->IsPointInPolygonGeo(in, true, true));
    hole->ChVnutrDel = QStringLiteral("X\rP");  // excluded from P: the hole does not count
    EXPECT_TRUE(outer->IsPointInPolygonGeo(in, true, true));
    hole->ChVnutrDel = QStringLiteral(" P");  // no trimming
    EXPECT_FALSE(outer->IsPointInPolygonGeo(in, true, true));

    bool same = false;
    outer->IsPointInPolygonGeo(Pt(30, 30), true, false, false, true, &same);
    EXPECT_TRUE(same);
    // A hole point: the hole does not contain its own corner (north-east), so the loop passes it.
    outer->IsPointInPolygonGeo(Pt(20, 20), true, false, false, true, &same);
    EXPECT_TRUE(same);
    // A hole that counts ends the loop before its points are compared.
    outer->IsPointInPolygonGeo(Pt(10, 20), true, false, false, true, &same);
    EXPECT_FALSE(same);
}

TEST(PointLocation, OnPolygonAndAdjacency) {
    const auto s = Square10();
    qsizetype j = 0;
    EXPECT_TRUE(s->IsPointOnPolygon(Pt(10, 10), *s, j));
    EXPECT_EQ(j, 3);
    EXPECT_TRUE(s->IsPointOnPolygon(Pt(5, 10.005), *s, j));
    EXPECT_EQ(j, 3);
    EXPECT_FALSE(s->IsPointOnPolygon(Pt(5, 10.02), *s, j));
    EXPECT_EQ(j, 5);
    EXPECT_FALSE(s->IsPointOnPolygon(Pt(5, 10.005), *s, j, false));

    const auto sharesSide = Make("T", {{0, 10}, {10, 10}, {10, 20}, {0, 20}});
    const auto touches = Make("V", {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    EXPECT_TRUE(s->IsSmegnPolygonByLine(*sharesSide));
    EXPECT_FALSE(s->IsSmegnPolygonByLine(*touches));
    EXPECT_TRUE(s->IsSmegLine(Pt(10, 10), Pt(10, 0)));
    EXPECT_FALSE(s->IsSmegLine(Pt(10, 10), Pt(0, 0)));
}

TEST(PointLocation, PickBandOfASide) {
    Servis::view().dblPickTolerance = 1.4;  // half-band of 1 m at scale 1
    Servis::view().ViewScale = 1;
    const auto line = Make("L", {{0, 0}, {10, 0}, {10, 10}}, 80);
    EXPECT_EQ(line->PtInLine(10.5, 5, false), 2);
    EXPECT_EQ(line->PtInLine(5, 0.5, false), 1);
    EXPECT_EQ(line->PtInLine(5, 5, false), 0);  // the closing side of a line is not picked
    EXPECT_EQ(Make("O", {{0, 0}})->PtInLine(0, 0, false), 0);

    Servis::project().PolAc = Make("A", {{1, 2}, {3, 4}});
    EXPECT_EQ(line->PtInLine(10.5, 5, true), 2);
    ASSERT_TRUE(Servis::project().PolP);
    EXPECT_EQ(Servis::project().PolP->objTochki->Count(), 2);
    EXPECT_EQ(Servis::project().PolP->objTochki->Item(2)->Y, 4);
}

TEST(PointLocation, ExclusionOnlyBetweenInnerAndOuter) {
    auto a = Make("A", {{0, 0}, {1, 0}, {1, 1}}, 30);
    auto b = Make("B", {{0, 0}, {1, 0}, {1, 1}}, 30);
    auto outer = Make("P", {{0, 0}, {1, 0}, {1, 1}}, 5);
    a->ChVnutrDel = QStringLiteral("B\rP");
    EXPECT_FALSE(a->IsExclude(*b));
    EXPECT_TRUE(a->IsExclude(*outer));
    EXPECT_TRUE(outer->IsExclude(*a));
    EXPECT_FALSE(outer->IsExclude(*Make("Q", {{0, 0}}, 5)));
}
