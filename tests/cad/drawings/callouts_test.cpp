// Callout placement: which points crowd at the drawing's scale, their order, and the callouts
// made of them.

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "cad/drawings/callouts.h"
#include "cad/drawings/drawing_contours.h"
#include "common/project_state.h"
#include "common/state.h"

using model_test::MakeContour;

namespace {

#define S QStringLiteral
using namespace drawing_test;

class CalloutsTest : public DrawingTest {
protected:
    static Pol Draw(const QList<std::pair<double, double>>& xy, qint32 kind = 5) {
        auto p = MakeContour(xy, kind, S("k%1").arg(tavCAD::drawing().collPolygonsCherteg->Count() + 1));
        tavCAD::drawing().collPolygonsCherteg->Add(p);
        return p;
    }
    // The candidates after testing every contour at the factor.
    static tavCADvynoski Tested(double koef) {
        tavCADvynoski v;
        v.Koef(koef);
        for (qsizetype i = 1; i <= tavCAD::drawing().collPolygonsCherteg->Count(); ++i) v.TestPolygon(i, false);
        return v;
    }
};

TEST_F(CalloutsTest, NearDistanceByProjectType) {
    struct Case {
        quint8 type;
        double side;
        qsizetype candidates;
    };
    // 1:500: 2.5 mm of paper are 1.25 m in a boundary plan, 1.5 mm are 0.75 m in a technical plan.
    const Case cases[] = {{0, 1.2, 2}, {0, 1.3, 0}, {1, 0.7, 2}, {1, 0.8, 0}};
    for (const Case& c : cases) {
        SetUp();
        Servis::project().bytProjectType = c.type;
        Draw({{0, 0}, {c.side, 0}, {100, 50}});
        const tavCADvynoski v = Tested(0.5);
        EXPECT_EQ(v.Candidates().Count(), c.candidates) << int(c.type) << " " << c.side;
        EXPECT_EQ(v.IsTochki(), c.candidates > 0);
    }
}

TEST_F(CalloutsTest, CandidatesKeepTheirSmallestDistanceInOrder) {
    tavCADvynoski v;
    v.Koef(0.5);
    auto a = std::make_shared<tavTochka>();
    auto x = std::make_shared<tavTochka>();
    EXPECT_TRUE(v.AddCandidate(x, 0.6, 1, 2));
    EXPECT_TRUE(v.AddCandidate(a, 1.0, 1, 1));
    EXPECT_EQ(v.Candidates().Item(2), a);
    EXPECT_TRUE(v.AddCandidate(a, 0.4, 1, 1));  // closer: moves forward
    EXPECT_EQ(v.Candidates().Item(1), a);
    EXPECT_EQ(v.TempRasst(*a), 0.4);
    EXPECT_FALSE(v.AddCandidate(a, 0.7, 1, 1));  // farther: nothing changes
    EXPECT_EQ(v.TempRasst(*a), 0.4);
    EXPECT_EQ(v.Candidates().Count(), 2);
    // A point met under a second key (a contour standing twice) still stands once.
    EXPECT_TRUE(v.AddCandidate(x, 0.3, 5, 2));
    EXPECT_EQ(v.Candidates().Count(), 2);
    EXPECT_EQ(v.Candidates().Item(1), x);
    // Coincident points never become candidates.
    auto y = std::make_shared<tavTochka>();
    EXPECT_FALSE(v.TestPair(y, std::make_shared<tavTochka>(), 0, 1, 3, 2, 1));
    EXPECT_EQ(v.TempRasst(*y), 0);
}

TEST_F(CalloutsTest, CandidatesAddedInARowStandAsIfEachWerePlacedAtOnce) {
    // Equal distances in the order added, a point that comes closer standing once at its new
    // distance, whether it was read in order before or not.
    tavCADvynoski v;
    v.Koef(0.5);
    QList<std::shared_ptr<tavTochka>> p;
    for (int n = 0; n < 6; ++n) p.append(std::make_shared<tavTochka>());
    const auto add = [&](int n, double d) { return v.AddCandidate(p[n], d, 1, n); };
    const auto order = [&] {
        QList<int> at;
        for (const auto& c : v.Candidates()) at.append(int(p.indexOf(c)));
        return at;
    };
    add(0, 0.5);
    add(1, 0.3);
    add(2, 0.5);
    add(3, 0.3);
    add(1, 0.2);
    EXPECT_FALSE(add(3, 0.3));
    EXPECT_EQ(order(), QList<int>({1, 3, 0, 2}));
    add(4, 0.5);
    add(0, 0.1);
    add(5, 0.3);
    EXPECT_TRUE(v.IsTochki());
    EXPECT_EQ(order(), QList<int>({0, 1, 3, 5, 2, 4}));
    EXPECT_EQ(v.TempRasst(*p[0]), 0.1);
}

TEST_F(CalloutsTest, CirclesNeighboursSchemesAndLaterContours) {
    // A circle of one point: radius below 0.6 mm of paper (0.3 m at 1:500) makes a pair.
    auto circle = Draw({{0, 0}}, 92);
    circle->r = 0.25;
    EXPECT_EQ(Tested(0.5).Candidates().Count(), 2);
    circle->r = 0.3;
    EXPECT_FALSE(Tested(0.5).IsTochki());

    // Neighbours are never tested, a scheme is not tested against: no candidates.
    SetUp();
    Draw({{0, 0}, {0.5, 0}, {50, 50}}, 20);
    Draw({{0.2, 0}, {60, 60}, {0, 60}}, 70);
    EXPECT_FALSE(Tested(0.5).IsTochki());
    // A later contour whose box overlaps: its point 0.5 m from a parcel's point, and coincident
    // points (distance 0) left alone.
    SetUp();
    auto p = Draw({{0, 0}, {50, 0}, {50, 50}});
    auto q = Draw({{0.5, 0.0}, {-50, 0}, {-50, 50}, {50, 50}});
    const tavCADvynoski v = Tested(0.5);
    EXPECT_EQ(v.Candidates().Count(), 2);
    EXPECT_EQ(v.TempRasst(*p->objTochki->Item(1)), 0.5);
    EXPECT_EQ(v.TempRasst(*q->objTochki->Item(1)), 0.5);
    EXPECT_EQ(v.TempRasst(*q->objTochki->Item(4)), 0);
}

TEST_F(CalloutsTest, SnappingAndTheLoneCentre) {
    EXPECT_EQ(tavCADvynoska::SnapDown(0), 0.003);
    EXPECT_EQ(tavCADvynoska::SnapDown(0.4), 0.3);
    EXPECT_EQ(tavCADvynoska::SnapDown(0.001), 0.001);  // nothing below
    EXPECT_EQ(tavCADvynoska::SnapUp(0), 0.005);          // from the second coarse step
    EXPECT_EQ(tavCADvynoska::SnapUp(0.0213), 0.05);
    EXPECT_EQ(tavCADvynoska::SnapUp(200000), 200000);
    // A callout whose centre is its only point: zero extents, the second coarse step.
    tavCADvynoska one;
    cad::Viewport vp;
    vp.width = vp.height = 100;
    one.Viewport(vp);
    tavTochka centre;
    one.TochkaCentr(centre, 1.0);
    EXPECT_EQ(one.Koef(), 0.3);
    one.ReKalkKoef();
    EXPECT_EQ(one.Koef(), 0.005);
}

TEST_F(CalloutsTest, ThreePairsMakeThreeCallouts) {
    // Three pairs of points 1.0 m apart, 30 m from each other, along the easting.
    for (double y : {0.0, 30.0, 60.0}) Draw({{1000, 2000 + y}, {1001, 2000 + y}}, 80);
    tavCADvynoski v = Tested(0.5);
    EXPECT_EQ(v.Candidates().Count(), 6);
    cad::Viewport vp;
    vp.width = vp.height = 100;
    v.Viewport(vp);
    v.Start();
    ASSERT_TRUE(v.IsVynoski());
    ASSERT_EQ(v.Vynoski().Count(), 3);
    EXPECT_FALSE(v.IsTochki());
    // Each callout: its centre the pair's first point, its factor lowered to the coarse step above
    // twice what the pair needs, the frame what its sheet shows at that factor: 0.05 × 100 m (not
    // the 0.3 × 94 m it gathered its points in).
    for (qsizetype i = 1; i <= 3; ++i) {
        const auto& c = v.Vynoski().Item(i);
        const double y = 2000 + 30.0 * double(i - 1);
        EXPECT_EQ(c->Points().Count(), 1);
        EXPECT_EQ(c->Koef(), 0.05);
        EXPECT_DOUBLE_EQ(c->minXfact, 1000);
        EXPECT_DOUBLE_EQ(c->maxXfact, 1001);
        const std::array<double, 8> r = c->Ramka();
        const double half = 0.05 * 100 / 2;
        const std::array<double, 8> want = {y - half, 1000 + half, y + half, 1000 + half,
                                            y + half, 1000 - half, y - half, 1000 - half};
        for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(r[k], want[k], 1e-9) << i << " " << k;
    }
}

}  // namespace
