#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "common/state.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"

using model_test::AddInner;
using model_test::MakeContour;
using model_test::Rect;
using XYList = QList<std::pair<double, double>>;

namespace {

void geosMessage(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
}

// The area of an outline with holes computed by GEOS (X as the first ordinate).
class Geos {
public:
    Geos() : h_(initGEOS_r(geosMessage, geosMessage)) {}
    ~Geos() { finishGEOS_r(h_); }
    double Area(const XYList& outer, const QList<XYList>& holes = {}) {
        GEOSGeometry* shell = ring(outer);
        std::vector<GEOSGeometry*> inner;
        for (const auto& h : holes) inner.push_back(ring(h));
        GEOSGeometry* poly = GEOSGeom_createPolygon_r(h_, shell, inner.data(), static_cast<unsigned>(inner.size()));
        double a = 0;
        GEOSArea_r(h_, poly, &a);
        GEOSGeom_destroy_r(h_, poly);
        return a;
    }

private:
    GEOSGeometry* ring(const XYList& xy) {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h_, static_cast<unsigned>(xy.size() + 1), 2);
        for (qsizetype i = 0; i <= xy.size(); ++i) {
            const auto& p = xy[i % xy.size()];
            GEOSCoordSeq_setXY_r(h_, s, static_cast<unsigned>(i), p.first, p.second);
        }
        return GEOSGeom_createLinearRing_r(h_, s);
    }
    GEOSContextHandle_t h_;
};

XYList reversed(XYList xy) {
    std::reverse(xy.begin(), xy.end());
    return xy;
}

// A star-shaped ring round (cx, cy): random radii at increasing angles, coordinates in centimetres.
XYList randomStar(std::mt19937& rng, double cx, double cy, double scale = 1) {
    std::uniform_int_distribution<int> count(3, 40);
    std::uniform_real_distribution<double> radius(20, 200);
    const int n = count(rng);
    std::vector<double> angles;
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    for (int i = 0; i < n; ++i) angles.push_back(angle(rng));
    std::sort(angles.begin(), angles.end());
    XYList xy;
    for (double a : angles) {
        const double r = radius(rng) * scale;
        xy.append({std::round((cx + r * std::cos(a)) * 100) / 100, std::round((cy + r * std::sin(a)) * 100) / 100});
    }
    return xy;
}

}  // namespace

TEST(ContourArea, UnitSquareSignFollowsOrientation) {
    EXPECT_EQ(MakeContour(Rect(0, 0, 1, 1))->TAVreal(), 1.0);
    EXPECT_EQ(MakeContour(reversed(Rect(0, 0, 1, 1)))->TAVreal(), -1.0);
    auto p = MakeContour(reversed(Rect(0, 0, 1, 1)));
    EXPECT_EQ(p->TAVrealAbs(), 1.0);
    EXPECT_EQ(p->TAVrealTemp(), -1.0);
    EXPECT_EQ(p->TAVrealAbsTemp(), 1.0);
    // Lines and point sets have no area.
    EXPECT_EQ(MakeContour(Rect(0, 0, 1, 1), 80)->TAVreal(), 0.0);
}

TEST(ContourArea, AreasUseDocumentCoordinatesBoundsUseExactOnes) {
    auto a = MakeContour(Rect(0, 0, 10, 10));
    auto b = MakeContour({{0.001, 0}, {10.004, 0}, {10, 10.003}, {0, 10}});
    EXPECT_EQ(a->TAVreal(), b->TAVreal());
    EXPECT_EQ(b->maxY, 10.003);
}

TEST(ContourArea, SquareWithHoleNetAreaAndPerimeter) {
    auto outer = MakeContour(Rect(0, 0, 10, 10));
    auto hole = MakeContour(Rect(4, 4, 2, 2), 30, QStringLiteral("h"));
    AddInner(*outer, hole);
    EXPECT_EQ(outer->TAVdbl(), 96.0);
    EXPECT_EQ(outer->Perimetr(), 48.0);
    bool open = false;
    EXPECT_EQ(outer->Perimetr(open, false), 40.0);
    EXPECT_FALSE(open);
    hole->ToDoc = false;
    EXPECT_EQ(outer->TAVdbl(), 100.0);
}

// The rounded coordinates a contour keeps for its area and perimeter follow its points and the
// rounding setting: the perimeter equals the sum of its sides before and after KalkMaxMin, and the
// area that of a contour built afresh, after a moved point and each change of the rounding.
TEST(ContourArea, KeptRoundingFollowsPointsAndSetting) {
    Servis::ResetState();
    auto p = MakeContour({{0.125, 0}, {10.335, 0.004}, {10.2, 10.0051}, {0, 9.9949}});
    const auto sides = [&] {
        double sum = 0;
        for (qsizetype k = 1; k <= p->objTochki->Count(); ++k) sum += p->Rasst(k, true);
        return sum;
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a point moved", [&] { p->objTochki->Item(2)->X = 10.3449; }},
        {"three digits", [] { Servis::settings().intOkruglCount = 3; }},
        {"halves to even", [] { Servis::settings().bytOkruglType = 1, Servis::settings().intOkruglCount = 2; }},
        {"truncation", [] { Servis::settings().bytOkruglType = 2; }},
        {"a point moved back", [&] { p->objTochki->Item(2)->X = 10.335; }},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(p->Perimetr(), sides()) << step.what << ", before KalkMaxMin";
        p->KalkMaxMin(true);
        XYList xy;
        for (qsizetype k = 1; k <= p->objTochki->Count(); ++k) {
            const auto& t = p->objTochki->Item(k);
            xy.append({t->X, t->Y});
            EXPECT_EQ(p->tochkiXR[k], t->X2(0)) << step.what << ", point " << k;
            EXPECT_EQ(p->tochkiYR[k], t->Y2(0)) << step.what << ", point " << k;
        }
        EXPECT_EQ(p->Perimetr(), sides()) << step.what;
        EXPECT_EQ(p->TAVreal(), MakeContour(xy)->TAVreal()) << step.what;
    }
    Servis::ResetState();
}

// The perimeter of a contour whose kept coordinates are current is still the sum of the sides
// Rasst gives one by one, for every rounding, over a contour long enough to be taken two sides at
// a time and with a side too long for the quick rounding at five digits.
TEST(ContourArea, PerimeterOfKeptCoordinatesIsTheSumOfItsSides) {
    Servis::ResetState();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> step(-30, 30);
    XYList xy;
    double x = 400000, y = 2200000;
    for (int i = 0; i < 61; ++i) xy.append({x += step(rng), y += step(rng)});
    xy.append({9e8, -9e8});
    auto p = MakeContour(xy);
    for (const int type : {0, 1, 2})
        for (const int digits : {0, 2, 3, 5}) {
            Servis::settings().bytOkruglType = quint8(type);
            Servis::settings().intOkruglCount = digits;
            p->KalkMaxMin(true);
            double sides = 0;
            for (qsizetype k = 1; k <= p->objTochki->Count(); ++k) sides += p->Rasst(k, true);
            EXPECT_EQ(p->Perimetr(), sides) << "type " << type << ", digits " << digits;
        }
    Servis::ResetState();
}

// The kept coordinates serve only while every point is as they hold it: a point moved anywhere
// along a contour long enough to be taken four, two and one side at a time is measured anew, and
// once back gives the kept perimeter again.
TEST(ContourArea, PerimeterFollowsAPointMovedAnywhere) {
    Servis::ResetState();
    XYList xy;
    for (int i = 0; i < 11; ++i) xy.append({400000 + 10 * std::cos(i * 0.5), 2200000 + 10 * std::sin(i * 0.5)});
    auto p = MakeContour(xy);
    p->KalkMaxMin(true);
    const auto sides = [&] {
        double sum = 0;
        for (qsizetype k = 1; k <= p->objTochki->Count(); ++k) sum += p->Rasst(k, true);
        return sum;
    };
    const double kept = p->Perimetr();
    EXPECT_EQ(kept, sides());
    for (qsizetype k = 1; k <= p->objTochki->Count(); ++k) {
        double& x = p->objTochki->Item(k)->X;
        const double was = x;
        x += 0.37;
        EXPECT_NE(sides(), kept) << "point " << k;
        EXPECT_EQ(p->Perimetr(), sides()) << "point " << k << " moved";
        x = was;
        EXPECT_EQ(p->Perimetr(), kept) << "point " << k << " back";
    }
    Servis::ResetState();
}

TEST(ContourArea, MarkedIslandInsideHoleIsAddedBack) {
    auto outer = MakeContour(Rect(0, 0, 20, 20));
    auto hole = MakeContour(Rect(2, 2, 6, 6), 30, QStringLiteral("h"));
    auto island = MakeContour(Rect(4, 4, 2, 2), 30, QStringLiteral("i"));
    island->VnutrFalse = QStringLiteral("Участок 2");
    AddInner(*outer, hole);
    AddInner(*outer, island);
    EXPECT_EQ(outer->TAVdbl(), 400.0 - 36 + 4);
    // Inside another marked inner contour it is an ordinary hole.
    hole->VnutrFalse = QStringLiteral("Участок 3");
    EXPECT_EQ(outer->TAVdbl(), 400.0 - 36 - 4);
}

TEST(ContourArea, PolygonOf32SidesApproachesTheCircle) {
    XYList xy;
    const double R = 100;
    for (int i = 0; i < 32; ++i) {
        const double a = 2 * M_PI * i / 32;
        xy.append({std::round(R * std::cos(a) * 100) / 100, std::round(R * std::sin(a) * 100) / 100});
    }
    auto p = MakeContour(xy);
    Geos geos;
    EXPECT_NEAR(p->TAVrealAbs(), geos.Area(xy), 1e-6);
    EXPECT_NEAR(p->TAVrealAbs(), 0.5 * 32 * R * R * std::sin(2 * M_PI / 32), 2);
    EXPECT_GT(p->TAVreal(), 0);  // from north towards east: clockwise on the map
    EXPECT_NEAR(p->Perimetr(), 2 * 32 * R * std::sin(M_PI / 32), 0.2);
}

TEST(ContourArea, RandomSimplePolygonsMatchGeos) {
    std::mt19937 rng(20240917);
    Geos geos;
    for (int i = 0; i < 300; ++i) {
        const double cx = 400000 + i * 13.7, cy = 2200000 - i * 7.3;
        const XYList outer = randomStar(rng, cx, cy);
        const XYList inner = randomStar(rng, cx, cy, 0.09);
        auto p = MakeContour(i % 2 ? outer : reversed(outer));
        ASSERT_NEAR(p->TAVrealAbs(), geos.Area(outer), 1e-6) << i;
        AddInner(*p, MakeContour(inner, 30, QStringLiteral("h")));
        ASSERT_NEAR(p->TAVdbl(), geos.Area(outer, {inner}), 1e-6) << i;
    }
}

TEST(ContourMeasures, OpenContoursAndSides) {
    auto two = MakeContour({{0, 0}, {3, 4}});
    bool open = false;
    EXPECT_EQ(two->Perimetr(open), 5.0);
    EXPECT_TRUE(open);
    EXPECT_EQ(MakeContour({{0, 0}, {0, 3}, {4, 3}}, 80)->Perimetr(), 7.0);  // a line has no closing side
    EXPECT_EQ(MakeContour({{0, 0}, {0, 3}}, 90)->Perimetr(), 0.0);          // point set

    auto sq = MakeContour(Rect(0, 0, 10, 10));
    EXPECT_EQ(sq->Dirr(1), 0.0);
    EXPECT_EQ(sq->Dirr(1, false), 90.0);
    EXPECT_EQ(sq->Dirr(4), 270.0);
    EXPECT_EQ(sq->UgolVnutrI(1), 90.0);
    EXPECT_EQ(sq->Rumb(2), QStringLiteral("ЮВ: 90° 00,0'"));
    EXPECT_EQ(sq->Rumb(2, true, true), QStringLiteral("ЮВ"));
    EXPECT_EQ(sq->Rumb(4), QStringLiteral("СЗ: 90° 00,0'"));
    EXPECT_EQ(sq->Rumb(1), QStringLiteral("СВ: 0° 00,0'"));
    EXPECT_THROW(sq->Dirr(5), AppError);
    // The callout leaves the corner outwards, turned over for an anticlockwise contour.
    EXPECT_EQ(sq->dirrVynos(1, false), 225.0);
    EXPECT_EQ(MakeContour(reversed(Rect(0, 0, 10, 10)))->dirrVynos(1, false), 135.0);  // corner (0, 10)
    auto tri = MakeContour({{0, 0}, {0, 10.123}, {5, 5}});
    EXPECT_EQ(tri->Rasst(1), 10.12);
    EXPECT_EQ(tri->RasstShortDistGPokrugl(1), 10.0);
    EXPECT_EQ(sq->maxXpoint(), QStringLiteral("10"));
}

TEST(ContourArea, DocumentAndFormulaAreas) {
    auto& s = Servis::settings();
    auto p = MakeContour(Rect(0, 0, 10.5, 10.5));
    EXPECT_EQ(p->TAVtoDoc(), 110.0);   // 110.25 whole square metres
    EXPECT_EQ(p->TAVtoDoc(1), 110.3);
    EXPECT_EQ(p->TAVstr(true, 3, QStringLiteral(" ")), QStringLiteral("110,25 кв.м. "));
    p->Area = 111.456;
    EXPECT_EQ(p->TAVtoDoc(), 111.0);
    EXPECT_EQ(p->TAVtoFormula(), 111.0);
    p->TipPod = 7;  // a contour of a multi-contour parcel keeps 2 decimals
    EXPECT_EQ(p->TAVtoDoc(), 111.46);
    s.blnOkruglCountMK2 = false;
    EXPECT_EQ(p->TAVtoDoc(), 111.0);

    auto zero = MakeContour({{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ(zero->TAVtoFormula(), 0.0);
    s.blnOkruglTAV_SKP = true;
    EXPECT_EQ(zero->TAVtoFormula(), 1.0);

    auto parcel = MakeContour(Rect(0, 0, 10, 10));
    parcel->AreaInGKN = 98.7;
    EXPECT_EQ(parcel->TAVtoFormula(), 100.0);
    s.blnFormulaTavEGRN = true;
    EXPECT_EQ(parcel->TAVtoFormula(), 98.7);
}

// A multi-contour parcel's area is the sum of its contours' areas as the documents print them,
// each rounded first: two contours of 100,4 m² printed as 100 make a parcel of 200, not 201.
TEST(ContourArea, MultiContourObjectSumsItsContours) {
    const auto object = [](const std::vector<double>& sides) {
        auto o = MakeContour({}, 7, QStringLiteral("ЗУ1"));
        o->VneshKonturs = std::make_shared<PolygonList>();
        for (double side : sides) {
            auto c = MakeContour(Rect(0, 0, side, 10), 7);
            c->SetParentMK(o);
            o->VneshKonturs->Add(c);
        }
        return o;
    };
    auto& s = Servis::settings();
    const struct Case {
        std::vector<double> sides;
        bool contoursTwoDecimals;
        qint16 decimals;
        double area;
    } cases[] = {
        {{10.25, 20.5}, true, 0, 308.0},       // 102,5 + 205
        {{10.04, 10.04}, false, 0, 200.0},     // 100 + 100 of 100,4 each
        {{10.04, 10.04}, true, 0, 201.0},      // 100,4 + 100,4
        {{10.0004, 10.0004}, true, 2, 200.0},  // 100,00 + 100,00 of 100,004 each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sides.front() << " two decimals " << c.contoursTwoDecimals);
        s.blnOkruglCountMK2 = c.contoursTwoDecimals;
        const auto o = object(c.sides);
        EXPECT_EQ(o->TAVtoDocMK(c.decimals), c.area);
        EXPECT_EQ(o->VneshKonturs->Item(1)->TAVtoDocMK(c.decimals), c.area);  // a contour gives its parcel's
    }
    s.blnOkruglCountMK2 = true;
    const auto o = object({10.25, 20.5});
    EXPECT_EQ(o->VneshKonturs->Item(1)->TAVtoDocMK(1), 307.5);
    s.blnFormulaMK1 = true;
    EXPECT_EQ(o->TAVtoFormula(), 308.0);
}
