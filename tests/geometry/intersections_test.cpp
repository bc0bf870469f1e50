#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"

using namespace Zadachi;

namespace {

void expectNear(const XY& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.X, x, tol);
    EXPECT_NEAR(p.Y, y, tol);
}

}  // namespace

TEST(Proekciya, FootOnTheLineOnEitherSideOfA) {
    const XY A{0, 0}, B{0, 10};  // an east-going line
    expectNear(Proekciya({3, 5}, A, B), 0, 5);
    expectNear(Proekciya({-3, -2}, A, B), 0, -2);  // behind A: the foot lies the other way
    expectNear(ProekciyaDirr({4, 4}, {0, 0}, 45), 4, 4);
    expectNear(ProekciyaDirr({0, 4}, {0, 0}, 45), 2, 2);
    bool copy = false;
    EXPECT_EQ(Proekciya(A, A, B, &copy), A);
    EXPECT_TRUE(copy);
    Proekciya({3, 5}, A, B, &copy);
    EXPECT_FALSE(copy);
    EXPECT_NEAR(RasstDoPryamoy({3, 5}, A, B), 3, 1e-9);
    // A line of two equal points runs east-west.
    expectNear(Proekciya({3, 5}, A, A), 0, 5);
    expectNear(SeredinaOtrezka({1, 1}, {3, 5}), 2, 3);
    EXPECT_EQ(SeredinaOtrezka({1, 1}, {1, 1}, &copy), (XY{1, 1}));
    EXPECT_TRUE(copy);
}

TEST(IsTochkaNaOtrezke, HonoursBothTolerances) {
    const XY A{0, 0}, B{0, 10};
    EXPECT_TRUE(IsTochkaNaOtrezke({0.001, 5}, A, B, 0.01, 0.0001));
    EXPECT_FALSE(IsTochkaNaOtrezke({0.001, 5}, A, B, 0.0005, 0.0001));
    EXPECT_FALSE(IsTochkaNaOtrezke({0, 10.01}, A, B, 0.01, 0.0001));  // on the line, past B
    EXPECT_TRUE(IsTochkaNaOtrezke({0, 10.00001}, A, B, 0.01, 0.0001));
}

TEST(PeresechenieDirr, MeetsLinesAndAnswersNoneForParallel) {
    double d2 = 90;
    auto p = PeresechenieDirr({0, 0}, {5, 5}, 0, d2);
    ASSERT_TRUE(p);
    expectNear(*p, 5, 0);
    d2 = 0;
    EXPECT_FALSE(PeresechenieDirr({0, 0}, {5, 5}, 0, d2));
    // The second point on the first line: the point itself, direction untouched.
    bool copy = false;
    d2 = 450;
    p = PeresechenieDirr({0, 0}, {5, 0}, 0, d2, &copy);
    ASSERT_TRUE(p);
    EXPECT_TRUE(copy);
    EXPECT_EQ(*p, (XY{5, 0}));
    EXPECT_EQ(d2, 450);
    d2 = -90;
    p = PeresechenieDirr({0, 0}, {5, 5}, 0, d2);
    ASSERT_TRUE(p);
    EXPECT_EQ(d2, 270);
    expectNear(*p, 5, 0);
    // 0 and 180 are not exactly parallel with the program's pi: a finite point far away.
    d2 = 180;
    p = PeresechenieDirr({0, 0}, {5, 5}, 0, d2);
    ASSERT_TRUE(p);
    EXPECT_TRUE(std::isfinite(p->X) && std::isfinite(p->Y));
    EXPECT_GT(std::fabs(p->X), 1e9);
}

TEST(SegmentCrossings, SharedEndsCollinearAndIdenticalSides) {
    const XY A1{0, 0}, A2{10, 0}, B2{0, 10};
    std::optional<XY> t = XY{7, 7};
    bool same = true;
    double rasst = -1;
    // One shared end.
    EXPECT_FALSE(PeresechenieOtrezkovT(A1, A2, A1, B2, t));
    EXPECT_EQ(t, (XY{7, 7}));
    double x = -1, y = -1;
    EXPECT_TRUE(PeresechenieXY(A1.X, A1.Y, A2.X, A2.Y, A1.X, A1.Y, B2.X, B2.Y, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(PeresechenieOtrezkov(A1, A2, A1, B2, t, same, true, rasst, 3));
    EXPECT_FALSE(same);
    EXPECT_EQ(rasst, -1);
    // The same side in the opposite order.
    EXPECT_FALSE(PeresechenieOtrezkov(A1, A2, A2, A1, t, same, false, rasst, 3));
    EXPECT_TRUE(same);
    EXPECT_FALSE(t);
    // Overlapping collinear segments.
    t = XY{7, 7};
    EXPECT_FALSE(PeresechenieOtrezkov({0, 0}, {0, 10}, {0, 5}, {0, 15}, t, same, false, rasst, 3));
    EXPECT_FALSE(t);
    EXPECT_FALSE(PeresechenieOtrezkovT({0, 0}, {0, 10}, {0, 5}, {0, 15}, t));
    EXPECT_EQ(t, (XY{0, 0}));
    x = y = -1;
    EXPECT_FALSE(PeresechenieXY(0, 0, 0, 10, 0, 5, 0, 15, x, y));
    EXPECT_EQ(x, -1);
    // Boxes far apart: false without touching Tochka.
    t = XY{7, 7};
    EXPECT_FALSE(PeresechenieOtrezkov({0, 0}, {1, 1}, {5, 5}, {6, 4}, t, same, false, rasst, 3));
    EXPECT_EQ(t, (XY{7, 7}));
}

TEST(SegmentCrossings, TJunctionNeedsATenthOfAMillimetreInsideB) {
    // A runs east along X = 0; B comes from the north and ends on or past A.
    const XY A1{0, 0}, A2{0, 10};
    std::optional<XY> t;
    bool same = false;
    double rasst = -1;
    struct Case {
        double endX;
        bool crosses;
    } cases[] = {{0, false}, {-0.00005, false}, {-0.01, true}};
    for (const Case& c : cases) {
        rasst = -1;
        EXPECT_EQ(PeresechenieOtrezkov(A1, A2, {5, 5}, {c.endX, 5}, t, same, true, rasst, 3), c.crosses) << c.endX;
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->X, 0, 1e-9);
        EXPECT_NEAR(t->Y, 5, 1e-9);
        EXPECT_EQ(rasst, c.crosses ? 0.01 : -1) << c.endX;
    }
    // Boxes that only touch are not rejected.
    double x = 0, y = 0;
    EXPECT_TRUE(PeresechenieXY(0, 0, 0, 10, 5, 5, 0, 5, x, y));
}

TEST(SegmentCrossings, AgreeWithEachOtherOnRandomSegments) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 100);
    int crossings = 0;
    for (int i = 0; i < 2000; ++i) {
        XY a1{u(rng), u(rng)}, a2{u(rng), u(rng)}, b1{u(rng), u(rng)}, b2{u(rng), u(rng)};
        double x = 0, y = 0;
        bool xy = PeresechenieXY(a1.X, a1.Y, a2.X, a2.Y, b1.X, b1.Y, b2.X, b2.Y, x, y);
        std::optional<XY> pt, po;
        bool same = false;
        double rasst = 0;
        bool t = PeresechenieOtrezkovT(a1, a2, b1, b2, pt);
        bool o = PeresechenieOtrezkov(a1, a2, b1, b2, po, same, false, rasst, 3);
        // Clear cases only: the crossing is well away from every end.
        double margin = std::min({RasstXY(x, y, a1.X, a1.Y), RasstXY(x, y, a2.X, a2.Y), RasstXY(x, y, b1.X, b1.Y),
                                  RasstXY(x, y, b2.X, b2.Y)});
        if (margin < 0.01) continue;
        EXPECT_EQ(xy, t) << i;
        EXPECT_EQ(xy, o) << i;
        if (xy) {
            ++crossings;
            ASSERT_TRUE(pt && po);
            expectNear(*pt, x, y, 1e-9);
            expectNear(*po, x, y, 1e-6);
        }
    }
    EXPECT_GT(crossings, 200);
}

TEST(SegmentCrossings, NearlyParallelLinesNeverGiveInfinity) {
    // The determinant is a subnormal number: the lines meet beyond the double range.
    double x = 5, y = 5;
    EXPECT_FALSE(PeresechenieXY(0, 0, 1e-310, 1, 1, 1, 1, 2, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
}
