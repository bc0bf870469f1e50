// The overlay against GEOS: a table of typical contacts, a seeded run of random operands with
// holes, and bad operands.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/weiler/clip.h"
#include "geos_oracle.h"

namespace {

using namespace weiler_test;
using Weiler::ClipPolygons;

// Project-like coordinates: the cases are drawn near the origin and moved here.
constexpr double X0 = 452310.0, Y0 = 1351870.0;

Ring Rect(double x1, double y1, double x2, double y2) {
    return {{X0 + x1, Y0 + y1}, {X0 + x1, Y0 + y2}, {X0 + x2, Y0 + y2}, {X0 + x2, Y0 + y1}};
}
Ring Moved(Ring r) {
    for (auto& p : r) p.X += X0, p.Y += Y0;
    return r;
}

struct Case {
    std::string name;
    Polygon a, b;
    double dopusk;
    int parts[3];  // result polygons of intersection, union, difference
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"corner overlap", {Rect(0, 0, 10, 10), {}}, {Rect(5, 5, 15, 15), {}}, 0.01, {1, 1, 2}});
    cases.push_back({"identical squares", {Rect(0, 0, 10, 10), {}}, {Rect(0, 0, 10, 10), {}}, 0.01, {1, 1, 0}});
    cases.push_back({"B inside A", {Rect(0, 0, 10, 10), {}}, {Rect(2, 2, 4, 4), {}}, 0.01, {1, 1, 1}});
    cases.push_back({"A inside B", {Rect(2, 2, 4, 4), {}}, {Rect(0, 0, 10, 10), {}}, 0.01, {1, 1, 1}});
    cases.push_back({"corner contact", {Rect(0, 0, 10, 10), {}}, {Rect(10, 10, 20, 20), {}}, 0.01, {0, 2, 2}});
    cases.push_back({"T-junction", {Rect(0, 0, 10, 10), {}}, {Rect(10, 3, 20, 7), {}}, 0.01, {0, 1, 2}});
    cases.push_back({"plus sign", {Rect(0, 10, 30, 20), {}}, {Rect(10, 0, 20, 30), {}}, 0.01, {1, 1, 4}});
    cases.push_back({"holes on both sides", {Rect(0, 0, 20, 20), {Rect(6, 6, 14, 14)}},
                     {Rect(10, 0, 30, 20), {Rect(16, 2, 24, 8)}}, 0.01, {1, 1, 4}});
    cases.push_back({"B in a hole of A", {Rect(0, 0, 20, 20), {Rect(5, 5, 15, 15)}}, {Rect(8, 8, 12, 12), {}}, 0.01,
                     {0, 2, 2}});
    // Adjacent parcels digitised separately: the common side is 5 mm off, with a point more on B.
    cases.push_back({"shared side with 5 mm jitter",
                     {Rect(0, 0, 10, 10), {}},
                     {Moved({{10.004, 0.003}, {10.003, 5.004}, {9.997, 10.002}, {20, 10}, {20, 0}}), {}},
                     0.01,
                     {0, 1, 2}});
    return cases;
}

void ExpectOriented(const std::vector<Polygon>& result) {
    for (const Polygon& p : result) {
        EXPECT_GT(Weiler::SignedArea2(p.outer), 0) << "outer ring clockwise";
        for (const Ring& h : p.inners) EXPECT_LT(Weiler::SignedArea2(h), 0) << "hole anticlockwise";
    }
}

TEST(WeilerClip, CasesAgreeWithGeos) {
    Geos geos;
    for (const Case& c : Cases()) {
        const double allowed = c.dopusk * (Perimeter(c.a) + Perimeter(c.b));
        for (std::uint8_t op = 0; op < 3; ++op) {
            SCOPED_TRACE(c.name + ", operation " + std::to_string(op));
            std::vector<Polygon> result;
            std::int32_t errors = 0;
            ClipPolygons(op, c.a, c.b, result, errors, c.dopusk);
            EXPECT_EQ(errors, 0);
            EXPECT_EQ(static_cast<int>(result.size()), c.parts[op]);
            ExpectOriented(result);
            for (const Polygon& piece : result) EXPECT_TRUE(geos.IsValid(piece));
            auto reference = geos.Reference(op, c.a, c.b, c.dopusk);
            EXPECT_LE(geos.Mismatch(result, reference.get()), allowed);
            EXPECT_EQ(geos.PiecesAndHoles(result, allowed),
                      geos.ReferencePiecesAndHoles(op, c.a, c.b, c.dopusk, allowed));

            // The direction in which either operand was digitised does not matter.
            Polygon ra = c.a, rb = c.b;
            std::reverse(ra.outer.begin(), ra.outer.end());
            for (Ring& h : rb.inners) std::reverse(h.begin(), h.end());
            std::vector<Polygon> reversed;
            ClipPolygons(op, ra, rb, reversed, errors, c.dopusk);
            EXPECT_EQ(errors, 0);
            ASSERT_EQ(reversed.size(), result.size());
            for (std::size_t i = 0; i < result.size(); ++i) {
                EXPECT_DOUBLE_EQ(Weiler::SignedArea2(reversed[i].outer), Weiler::SignedArea2(result[i].outer));
                EXPECT_EQ(reversed[i].inners.size(), result[i].inners.size());
            }
        }
    }
}

// Each side of the difference alone: A outside B and B outside A agree with GEOS and together are
// the difference's polygons exactly, A's first.
TEST(WeilerClip, OneSidedDifferencesSplitTheDifference) {
    Geos geos;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Polygon> both, sides[2];
        std::int32_t errors = 0;
        ClipPolygons(Weiler::OpDifference, c.a, c.b, both, errors, c.dopusk);
        ClipPolygons(Weiler::OpAOutsideB, c.a, c.b, sides[0], errors, c.dopusk);
        ClipPolygons(Weiler::OpBOutsideA, c.a, c.b, sides[1], errors, c.dopusk);
        EXPECT_EQ(errors, 0);
        const double allowed = c.dopusk * (Perimeter(c.a) + Perimeter(c.b));
        for (int s = 0; s < 2; ++s) {
            auto reference = geos.Reference(static_cast<std::uint8_t>(Weiler::OpAOutsideB + s), c.a, c.b, c.dopusk);
            EXPECT_LE(geos.Mismatch(sides[s], reference.get()), allowed) << "side " << s;
        }
        ASSERT_EQ(sides[0].size() + sides[1].size(), both.size());
        for (std::size_t i = 0; i < both.size(); ++i) {
            const Polygon& p = i < sides[0].size() ? sides[0][i] : sides[1][i - sides[0].size()];
            EXPECT_EQ(p.outer, both[i].outer) << "polygon " << i;
            EXPECT_EQ(p.inners, both[i].inners) << "polygon " << i;
        }
    }
}

// Contacts that once ended in an error or a lost sliver: rings of one operand that meet at a
// point where the other operand's side passes, and slivers at a tolerance far below 0.01 m.
TEST(WeilerClip, MeetingRingsAndSmallTolerancesAgreeWithGeos) {
    struct Fixture {
        std::string name;
        Polygon a, b;
        double dopusk;
    };
    const Ring square = Rect(0, 0, 100, 100);
    const std::vector<Fixture> fixtures = {
        {"hole meeting the outer ring at its corner, B's side through the corner",
         {square, {Moved({{0, 0}, {10, 80}, {80, 80}, {80, 10}})}},
         {Moved({{-10, -10}, {30, 30}, {30, -10}}), {}},
         0.01},
        {"hole meeting the outer ring inside a side, B's side through the point",
         {square, {Moved({{0, 50}, {60, 20}, {80, 50}, {60, 80}})}},
         {Moved({{-10, 40}, {20, 70}, {20, 40}}), {}},
         0.01},
        // Snapped together, the notch is a spike of no width lying on B's side, once each way.
        {"notch of 1 mm along B's side at a tolerance of 1 cm",
         {Moved({{0, 0}, {80, 0}, {50, -0.001}, {100, -0.001}, {100, -100}, {0, -100}}), {}},
         {square, {}},
         0.01},
        {"sliver of 0.5 mm at a tolerance of 1 micrometre",
         {Rect(0, 0, 10, 10), {}},
         {Moved({{9.9995, 2}, {10.01, 2}, {10.01, 8}}), {}},
         1e-6},
        {"the same in degrees",
         {{{55.1, 37.1}, {55.1, 37.2}, {55.2, 37.2}, {55.2, 37.1}}, {}},
         {{{55.19999, 37.12}, {55.201, 37.12}, {55.201, 37.18}}, {}},
         1e-9},
    };
    Geos geos;
    for (const Fixture& f : fixtures) {
        EXPECT_TRUE(geos.IsValid(f.a) && geos.IsValid(f.b)) << f.name;
        for (std::uint8_t op = 0; op < 3; ++op) {
            SCOPED_TRACE(f.name + ", operation " + std::to_string(op));
            std::vector<Polygon> result;
            std::int32_t errors = 0;
            ClipPolygons(op, f.a, f.b, result, errors, f.dopusk);
            EXPECT_EQ(errors, 0);
            if (errors > 0) continue;
            ExpectOriented(result);
            auto reference = geos.Reference(op, f.a, f.b, f.dopusk);
            EXPECT_LE(geos.Mismatch(result, reference.get()), f.dopusk * (Perimeter(f.a) + Perimeter(f.b)));
        }
    }
}

// Valid operands (by GEOS's check) that meet themselves within the tolerance: a thin neck or a
// hole along its outer ring that the other operand meets, and parts of no width that carry no
// area. The overlay agrees with GEOS's areas of the operands as given, every piece valid.
TEST(WeilerClip, NecksAndCollapsedPartsAgreeWithGeosAreas) {
    struct Fixture {
        const char* name;
        const char* a;
        const char* b;
        std::vector<double> tolerances;
    };
    const std::vector<Fixture> fixtures = {
        {"thin neck along B's side", "POLYGON ((0 0, 100 0, 100 -1, 90 -0.001, 10 -0.001, 0 -1, 0 0))",
         "POLYGON ((10 0, 90 0, 50 1, 10 0))", {0.01, 0.005}},
        {"hole along its outer ring", "POLYGON ((0 0, 0 100, 100 0, 0 0))",
         "POLYGON ((0 0, 100 0, 0 100, 0 0), (0 0, 50 1e-12, 60 0.001, 0 0))", {1e-9, 1e-6, 1e-3, 0.01}},
        {"hole going out and back", "POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0), (2 2, 5 5, 2.000000001 2, 2 2))",
         "POLYGON ((5 -1, 15 -1, 15 11, 5 11, 5 -1))", {1e-9, 1e-7, 1e-3, 0.01}},
        {"hole narrower than the tolerance", "POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0), (2 2, 8 2.005, 8 2, 2 2))",
         "POLYGON ((5 -1, 15 -1, 15 11, 5 11, 5 -1))", {0.01}},
        // Out along B's boundary and back within 1e-14 (in degrees): snapped, two neighbouring
        // sides fold onto each other, each side's far end lying on the other.
        {"sliver folded along B's boundary",
         "POLYGON ((5.1716546736568398 61.631121693785616, 5.171647369933198 61.631123368287206, "
         "5.1715857676570867 61.631155078277516, 5.1715705646729404 61.631163460608278, "
         "5.1715845990553078 61.631155722598827, 5.1715857676570884 61.631155078277516, "
         "5.1716449403478997 61.631124618924865, 5.171647369933206 61.631123368287206, "
         "5.1716546736568398 61.631121693785616))",
         "POLYGON ((5.1717968500406171 61.631092896549532, 5.1717966762458287 61.631092955942158, "
         "5.1717654306432106 61.631095136431469, 5.1717197242868798 61.631102753990461, "
         "5.171693714982271 61.631111462716937, 5.1716546736568398 61.631121693785616, "
         "5.171647369933198 61.631123368287206, 5.1715857676570867 61.631155078277516, "
         "5.1715705646729404 61.631163460608278, 5.1715540215654991 61.631175041096263, 5.1716 61.6315, "
         "5.1717968500406171 61.631092896549532))",
         {2.8e-12, 1e-9}},
        // A sliver 100 m long whose long sides lie within 1e-6 m of each other, B's side along
        // one of them: two of A's stretches pass B's nodes, and B's side runs along a stretch A
        // runs both ways.
        {"sliver of 1e-6 m, B's side along it",
         "POLYGON ((374428.7535168702 4787776.1788433595, 374428.756657488 4787776.348684689, "
         "374529.30273378704 4787774.4893902233, 374529.29957529902 4787774.3185799858, "
         "374529.29741675186 4787774.3228042861, 374529.22449181153 4787774.4150893763, "
         "374529.13496418262 4787774.4913742933, 374529.13289328542 4787774.4925309075, "
         "374428.92746868194 4787776.3455260545, 374428.9232438032 4787776.3433672134, "
         "374428.83095862466 4787776.2704422353, 374428.75467364275 4787776.1809145408, "
         "374428.7535168702 4787776.1788433595))",
         "POLYGON ((374428.92649837839 4787776.3455439974, 374428.92442734796 4787776.346700686, "
         "374428.83489970543 4787776.4229856543, 374428.76197476836 4787776.5152708031, "
         "374428.75981608371 4787776.5194953764, 374430.61279467028 4787876.7249574652, "
         "374430.61395144335 4787876.7270286456, 374430.69023645308 4787876.8165563168, "
         "374430.78252165421 4787876.889481266, 374430.78674653312 4787876.8916401053, "
         "374530.99214325025 4787875.0386143532, 374530.99421414657 4787875.037457739, "
         "374531.08374175179 4787874.961172794, 374531.15666666348 4787874.8688876806, "
         "374531.15882520902 4787874.8646633802, 374529.30587441096 4787774.6592315258, "
         "374529.30471764371 4787774.6571603538, 374529.22843266168 4787774.5676326631, "
         "374529.13614748418 4787774.4947076887, 374529.13192262326 4787774.4925488569, "
         "374428.92649837839 4787776.3455439974))",
         {3e-7, 0.01}},
    };
    Geos geos;
    GEOSContextHandle_t h = geos.handle();
    for (const Fixture& f : fixtures) {
        auto ga = geos.FromWkt(f.a), gb = geos.FromWkt(f.b);
        ASSERT_TRUE(GEOSisValid_r(h, ga.get()) == 1 && GEOSisValid_r(h, gb.get()) == 1) << f.name;
        const Polygon a = geos.PolygonsOf(ga.get()).at(0), b = geos.PolygonsOf(gb.get()).at(0);
        for (const double dopusk : f.tolerances) {
            for (std::uint8_t op = 0; op < 3; ++op) {
                SCOPED_TRACE(std::string(f.name) + ", tolerance " + std::to_string(dopusk) + ", operation " +
                             std::to_string(op));
                std::vector<Polygon> result;
                std::int32_t errors = 0;
                ClipPolygons(op, a, b, result, errors, dopusk);
                ASSERT_EQ(errors, 0);
                ExpectOriented(result);
                double area = 0;
                for (const Polygon& piece : result) {
                    EXPECT_TRUE(geos.IsValid(piece));
                    area += Weiler::SignedArea2(piece.outer) / 2;
                    for (const Ring& hole : piece.inners) area += Weiler::SignedArea2(hole) / 2;
                }
                auto expected = geos.Wrap(op == 0   ? GEOSIntersection_r(h, ga.get(), gb.get())
                                          : op == 1 ? GEOSUnion_r(h, ga.get(), gb.get())
                                                    : GEOSSymDifference_r(h, ga.get(), gb.get()));
                EXPECT_NEAR(area, geos.Area(expected.get()), dopusk * (Perimeter(a) + Perimeter(b)));
            }
        }
    }
}

// Unions of spiky stars at 0.01 m: where spikes of the two meet, the boundary passes one point
// more than once; every result ring is simple (a ring touching itself is split at the point).
TEST(WeilerClip, SpikyUnionsGiveSimpleRings) {
    Geos geos;
    std::mt19937_64 rngA(1012), rngB(1013);
    std::uniform_real_distribution<double> u(-1, 1);
    int holes = 0;
    for (int pair = 0; pair < 1; ++pair) {
        const Polygon a{StarRing(rngA, X0, Y0, 100, 500, 1000, true), {}};
        const Polygon b{StarRing(rngB, X0 + 400 * u(rngB), Y0 + 400 * u(rngB), 100, 500, 1000, pair % 2 == 0), {}};
        if (!geos.IsValid(a) || !geos.IsValid(b)) continue;
        {
            SCOPED_TRACE("pair " + std::to_string(pair));
            std::vector<Polygon> result;
            std::int32_t errors = 0;
            ClipPolygons(Weiler::OpUnion, a, b, result, errors, 0.01);
            ASSERT_EQ(errors, 0);
            double area = 0;
            for (const Polygon& piece : result) {
                EXPECT_TRUE(geos.IsValid(piece));
                holes += static_cast<int>(piece.inners.size());
                area += Weiler::SignedArea2(piece.outer) / 2;
                for (const Ring& hole : piece.inners) area += Weiler::SignedArea2(hole) / 2;
            }
            auto ga = geos.FromPolygon(a), gb = geos.FromPolygon(b);
            auto united = geos.Wrap(GEOSUnion_r(geos.handle(), ga.get(), gb.get()));
            EXPECT_NEAR(area, geos.Area(united.get()), 0.01 * (Perimeter(a) + Perimeter(b)));
        }
    }
    EXPECT_GT(holes, 0) << "the pairs were meant to pinch";
}

TEST(WeilerClip, TypicalShapes) {
    std::int32_t errors = 0;
    // The plus sign unites into one contour of its 12 boundary points.
    std::vector<Polygon> plus;
    ClipPolygons(Weiler::OpUnion, {Rect(0, 10, 30, 20), {}}, {Rect(10, 0, 20, 30), {}}, plus, errors, 0.01);
    ASSERT_EQ(plus.size(), 1u);
    EXPECT_EQ(plus[0].outer.size(), 12u);
    EXPECT_TRUE(plus[0].inners.empty());

    // Adjacent parcels with a jittered common side unite into one contour without it.
    const Case jitter = Cases()[9];
    std::vector<Polygon> united;
    ClipPolygons(Weiler::OpUnion, jitter.a, jitter.b, united, errors, jitter.dopusk);
    ASSERT_EQ(united.size(), 1u);
    EXPECT_TRUE(united[0].inners.empty());
    EXPECT_NEAR(Weiler::SignedArea2(united[0].outer) / 2, 200, 0.1);
    for (const auto& p : united[0].outer) EXPECT_FALSE(std::fabs(p.X - X0 - 10) < 0.1 && p.Y - Y0 > 1 && p.Y - Y0 < 9);

    // B inside a hole of A: no intersection; the union and the difference keep both.
    const Polygon holed{Rect(0, 0, 20, 20), {Rect(5, 5, 15, 15)}}, island{Rect(8, 8, 12, 12), {}};
    std::vector<Polygon> none;
    ClipPolygons(Weiler::OpIntersection, holed, island, none, errors, 0.01);
    EXPECT_TRUE(none.empty());

    // Difference: A's pieces first, then B's.
    std::vector<Polygon> diff;
    ClipPolygons(Weiler::OpDifference, {Rect(0, 0, 10, 10), {}}, {Rect(5, 0, 30, 10), {}}, diff, errors, 0.01);
    ASSERT_EQ(diff.size(), 2u);
    EXPECT_NEAR(Weiler::SignedArea2(diff[0].outer) / 2, 50, 1e-6);
    EXPECT_NEAR(Weiler::SignedArea2(diff[1].outer) / 2, 200, 1e-6);
    EXPECT_EQ(errors, 0);
}

TEST(WeilerClip, RandomOperandsAgreeWithGeos) {
    Geos geos;
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> points(5, 40);
    int compared = 0;
    for (int pair = 0; pair < 1000; ++pair) {
        // Operands in general position, adjacent parcels with jittered common points, and
        // unions of grid rectangles full of common vertices and sides.
        const double r = 50 + 100 * (u(rng) + 1);
        const double dopusk = pair % 2 ? 0.01 : 0.001;
        Polygon a, b;
        switch (pair % 4) {
        case 0:
        case 1:
            a = RandomPolygon(rng, X0, Y0, r, points(rng));
            {
                // Drawn one at a time in a fixed order (as arguments, the order would be the
                // compiler's), so that every build checks the same operands.
                const int n = points(rng);
                const double rb = r * (0.5 + 0.5 * (u(rng) + 1));
                const double yb = Y0 + 1.5 * r * u(rng);
                const double xb = X0 + 1.5 * r * u(rng);
                b = RandomPolygon(rng, xb, yb, rb, n);
            }
            break;
        case 2:
            a = RandomPolygon(rng, X0, Y0, r, points(rng) + 5);
            b = AdjacentPolygon(rng, a, X0, Y0, dopusk);
            break;
        default:
            a = GridPolygon(rng, geos, X0, Y0, 10);
            b = GridPolygon(rng, geos, X0, Y0, 10);
            break;
        }
        const double allowed = dopusk * (Perimeter(a) + Perimeter(b));
        auto ga = geos.FromPolygon(a), gb = geos.FromPolygon(b);
        if (GEOSisValid_r(geos.handle(), ga.get()) != 1 || GEOSisValid_r(geos.handle(), gb.get()) != 1) continue;
        for (std::uint8_t op = 0; op < 3; ++op) {
            std::vector<Polygon> result;
            std::int32_t errors = 0;
            ClipPolygons(op, a, b, result, errors, dopusk);
            ASSERT_EQ(errors, 0) << "pair " << pair << ", operation " << int(op);
            for (const Polygon& piece : result) ASSERT_TRUE(geos.IsValid(piece)) << "pair " << pair << ", operation " << int(op);
            auto reference = geos.Reference(op, a, b, dopusk);
            ASSERT_LE(geos.Mismatch(result, reference.get()), allowed) << "pair " << pair << ", operation " << int(op);
            ASSERT_EQ(geos.PiecesAndHoles(result, allowed), geos.ReferencePiecesAndHoles(op, a, b, dopusk, allowed))
                << "pair " << pair << ", operation " << int(op);
            ++compared;
        }
    }
    EXPECT_GT(compared, 2900);
}

// A refused call counts one error, adds nothing and names the operand and the rings at fault.
TEST(WeilerClip, BadOperandsAreCountedNamedAndChangeNothing) {
    const Polygon good{Rect(0, 0, 10, 10), {}};
    const double nan = std::nan("");
    // each with the rings its refusal names
    const struct {
        std::string name;
        Polygon polygon;
        std::string rings;
    } bad[] = {
        {"two points", {{{X0, Y0}, {X0 + 5, Y0 + 5}}, {}}, "outer ring"},
        {"repeated points", {{{X0, Y0}, {X0, Y0}, {X0 + 5, Y0}, {X0 + 5, Y0}, {X0, Y0}}, {}}, "outer ring"},
        {"no area", {{{X0, Y0}, {X0 + 1, Y0 + 1}, {X0 + 2, Y0 + 2}, {X0 + 3, Y0 + 3}}, {}}, "outer ring"},
        {"self-crossing", {{{X0, Y0}, {X0 + 10, Y0 + 10}, {X0 + 10, Y0}, {X0, Y0 + 10}}, {}}, "outer ring"},
        {"not a number", {{{X0, Y0}, {X0 + 10, nan}, {X0 + 10, Y0}}, {}}, "outer ring"},
        {"infinite", {{{X0, Y0}, {X0 + 10, INFINITY}, {X0 + 10, Y0}}, {}}, "outer ring"},
        {"hole of two points", {Rect(0, 0, 10, 10), {Rect(3, 3, 2, 2), {{X0 + 1, Y0 + 1}, {X0 + 2, Y0 + 2}}}}, "hole 2"},
        {"hole crossing the outer ring", {Rect(0, 0, 10, 10), {Rect(5, 5, 15, 8)}}, "outer ring and hole 1"},
        {"empty", {}, "outer ring"},
    };
    for (const auto& [name, polygon, rings] : bad) {
        for (std::uint8_t op = 0; op < 3; ++op) {
            SCOPED_TRACE(name + ", operation " + std::to_string(op));
            std::vector<Polygon> result{good};
            std::int32_t errors = 3;
            std::string failure;
            ClipPolygons(op, polygon, good, result, errors, 0.01, nullptr, &failure);
            EXPECT_EQ(errors, 4);
            EXPECT_EQ(failure.substr(0, failure.find(':')), "A, " + rings) << failure;
            failure.clear();
            ClipPolygons(op, good, polygon, result, errors, 0.01, nullptr, &failure);
            EXPECT_EQ(errors, 5);
            EXPECT_EQ(failure.substr(0, failure.find(':')), "B, " + rings) << failure;
            EXPECT_EQ(result.size(), 1u);
        }
    }
    // An unknown operation gives nothing and is no error.
    std::vector<Polygon> result;
    std::int32_t errors = 0;
    ClipPolygons(7, good, good, result, errors, 0.01);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(errors, 0);
}

}  // namespace
