// The union of adjacent contours, GEOS as the reference of the united area.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/spatial/contour_union.h"
#include "../geos_union_area.h"
#include "../polygon_builders.h"

namespace {

using model_test::AddInner;
using model_test::MakeContour;
using model_test::Rect;
using model_test::GeosUnionArea;
using model_test::XY;

double Area(tavPolygon& p) {
    p.KalkMaxMin(true);
    return std::abs(p.TAVrealAbs());
}

// The land of a contour: its area less that of its inner contours.
double Land(tavPolygon& p) {
    double a = Area(p);
    if (p.VnutrKonturs)
        for (const auto& inner : *p.VnutrKonturs) a -= Area(*inner);
    return a;
}

// One union over the contours, which stay in input as the union leaves them.
struct Union {
    PolygonList input;
    qint32 errors = 0;
    bool united = false;
    std::shared_ptr<tavPolygon> R;
    explicit Union(const QList<std::shared_ptr<tavPolygon>>& contours) {
        for (const auto& p : contours) input.Add(p);
        R = Servis::UnionPolygons(input, errors, false, united);
    }
};

TEST(UnionPolygons, AbsorbsInRoundsWhatSharesASideWithTheResult) {
    // A, B, C in a row, only A-B and B-C sharing sides, given as A, C, B; B has a notch in the
    // side it shares with C, which C closes into a gap of 21 m2 inside the united outline
    const XY a = Rect(0, 0, 10, 10);
    const XY b = {{10, 0}, {25, 0}, {25, 4}, {18, 6}, {25, 10}, {10, 10}};
    const XY c = {{25, 0}, {40, 0}, {40, 10}, {25, 10}, {25, 4}};
    auto A = MakeContour(a, 5, QStringLiteral("А"));
    auto C = MakeContour(c, 5, QStringLiteral("В"));
    auto B = MakeContour(b, 5, QStringLiteral("Б"));
    Union u({A, C, B});
    ASSERT_TRUE(u.R);
    EXPECT_TRUE(u.united);
    EXPECT_EQ(u.errors, 0);
    EXPECT_TRUE(u.input.isEmpty());
    EXPECT_NEAR(Area(*u.R), 400, 0.01);
    ASSERT_EQ(u.R->VnutrKonturs->Count(), 1);
    EXPECT_EQ(u.R->VnutrKonturs->Item(1)->TipPod, 30);
    EXPECT_NEAR(Land(*u.R), GeosUnionArea({a, b, c}), 0.01);
    // the operands are left as they were
    EXPECT_EQ(A->objTochki->Count(), 4);
    EXPECT_EQ(B->objTochki->Count(), 6);
}

TEST(UnionPolygons, CornersAloneDoNotJoinAndTrivialInputs) {
    auto A = MakeContour(Rect(0, 0, 10, 10), 5, QStringLiteral("А"));
    auto D = MakeContour(Rect(10, 10, 10, 10), 5, QStringLiteral("Г"));
    Union u({A, D});
    EXPECT_FALSE(u.united);
    ASSERT_EQ(u.input.Count(), 1);
    EXPECT_EQ(u.input(1), D);
    auto R = u.R;
    ASSERT_TRUE(R);
    EXPECT_NE(R, A);
    EXPECT_EQ(R->Name, A->Name);
    EXPECT_EQ(R->objTochki, A->objTochki);  // the clone shares the first contour's points
    ASSERT_TRUE(R->VnutrKonturs);
    EXPECT_TRUE(R->VnutrKonturs->isEmpty());

    Union single({A});
    EXPECT_FALSE(single.united);
    EXPECT_TRUE(single.input.isEmpty());
    ASSERT_TRUE(single.R);
    EXPECT_FALSE(Union({}).R);
}

TEST(UnionPolygons, InnerContoursOfTheAbsorbedAreKept) {
    auto A = MakeContour(Rect(0, 0, 10, 10), 5, QStringLiteral("А"));
    auto B = MakeContour(Rect(10, 0, 10, 10), 5, QStringLiteral("Б"));
    AddInner(*A, MakeContour(Rect(2, 2, 2, 2), 65, QStringLiteral("в1")));
    AddInner(*B, MakeContour(Rect(12, 2, 2, 2), 65, QStringLiteral("в1")));
    Union u({A, B});
    ASSERT_TRUE(u.united);
    ASSERT_EQ(u.R->VnutrKonturs->Count(), 2);
    EXPECT_EQ(u.R->VnutrKonturs->Item(1), A->VnutrKonturs->Item(1));
    EXPECT_EQ(u.R->VnutrKonturs->Item(2), B->VnutrKonturs->Item(1));
    EXPECT_EQ(A->VnutrKonturs->Count(), 1);  // the first contour's own list is not touched
}

// Four parcels around a square of land that belongs to none of them: the united contour encloses
// the square and gets it as an inner contour, so that the pair's area is the land of the four.
TEST(UnionPolygons, AGapTheUnionClosesBecomesAnInnerContour) {
    const XY a = Rect(0, 0, 20, 10), b = Rect(20, 0, 10, 20), c = Rect(10, 20, 20, 10), d = Rect(0, 10, 10, 20);
    auto A = MakeContour(a, 5, QStringLiteral("А"));
    AddInner(*A, MakeContour(Rect(2, 2, 2, 2), 30, QStringLiteral("в1")));
    Union u({A, MakeContour(b, 5), MakeContour(c, 5), MakeContour(d, 5)});
    ASSERT_TRUE(u.united);
    EXPECT_EQ(u.errors, 0);
    EXPECT_TRUE(u.input.isEmpty());
    EXPECT_NEAR(Area(*u.R), 900, 0.01);
    // the first contour's own inner contour, then the gap: new, of kind 30, without a name
    ASSERT_EQ(u.R->VnutrKonturs->Count(), 2);
    EXPECT_EQ(u.R->VnutrKonturs->Item(1), A->VnutrKonturs->Item(1));
    auto gap = u.R->VnutrKonturs->Item(2);
    EXPECT_EQ(gap->TipPod, 30);
    EXPECT_TRUE(gap->Name.isEmpty());
    EXPECT_EQ(gap->objTochki->Count(), 4);
    EXPECT_NEAR(Area(*u.R) - Area(*gap), GeosUnionArea({a, b, c, d}), 0.01);

    // a fifth parcel on the square, taken before the ring closes, fills it: nothing is enclosed
    auto A2 = MakeContour(a, 5);
    Union filled({A2, MakeContour(b, 5), MakeContour(c, 5), MakeContour(Rect(10, 10, 10, 10), 5), MakeContour(d, 5)});
    EXPECT_TRUE(filled.input.isEmpty());
    EXPECT_TRUE(filled.R->VnutrKonturs->isEmpty());
    EXPECT_NEAR(Area(*filled.R), 900, 0.01);
}

TEST(UnionPolygons, AnOverlayThatYieldsNothingLeavesResultAndLeftoversIntact) {
    // B shares A's side but crosses itself, so the overlay refuses it and yields nothing
    auto A = MakeContour(Rect(0, 0, 10, 10), 5, QStringLiteral("А"));
    auto B = MakeContour({{10, 0}, {20, 0}, {10, 10}, {20, 10}}, 5, QStringLiteral("Б"));
    AddInner(*B, MakeContour(Rect(12, 1, 1, 1), 65, QStringLiteral("в")));
    auto C = MakeContour(Rect(0, 10, 10, 10), 5, QStringLiteral("В"));  // adjacent to A too
    Union u({A, B, C});
    ASSERT_TRUE(u.R);
    EXPECT_GT(u.errors, 0);
    // B stays among the leftovers, and R took C but none of B's inner contours
    ASSERT_EQ(u.input.Count(), 1);
    EXPECT_EQ(u.input(1), B);
    EXPECT_TRUE(u.united);
    EXPECT_TRUE(u.R->VnutrKonturs->isEmpty());
    EXPECT_NEAR(Area(*u.R), 200, 0.01);

    // with nothing else to take, the run ends with R as the clone of the first
    Union pair({A, B});
    EXPECT_FALSE(pair.united);
    ASSERT_EQ(pair.input.Count(), 1);
    EXPECT_EQ(pair.R->objTochki, A->objTochki);
    EXPECT_TRUE(pair.R->VnutrKonturs->isEmpty());
}

TEST(TakeAdjacentPolygon, TakesTheFirstContourSharingASide) {
    auto A = MakeContour(Rect(0, 0, 10, 10), 5);
    auto far = MakeContour(Rect(50, 50, 10, 10), 5);
    auto right = MakeContour(Rect(10, 0, 10, 10), 5);
    auto top = MakeContour(Rect(0, 10, 10, 10), 5);
    PolygonList list;
    for (const auto& p : {far, right, top}) list.Add(p);
    std::shared_ptr<tavPolygon> found;
    ASSERT_TRUE(Servis::TakeAdjacentPolygon(list, *A, found));
    EXPECT_EQ(found, right);
    EXPECT_EQ(list.Count(), 2);
    ASSERT_TRUE(Servis::TakeAdjacentPolygon(list, *A, found));
    EXPECT_EQ(found, top);
    EXPECT_FALSE(Servis::TakeAdjacentPolygon(list, *A, found));
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
