#include <gtest/gtest.h>

#include <cmath>

#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "geometry/test_util.h"

using namespace Zadachi;
using geometry_test::ErrorOf;
using geometry_test::PointsAcross;

TEST(DirrXY, MeasuresClockwiseFromNorthInto0To360) {
    struct Case {
        double x, y, expected;
    } cases[] = {{0, 0, 90}, {0, -1, 270}, {-1, 0, 180}, {1, -1, 315}, {1, 0, 0},
                 {1, 1, 45}, {0, 1, 90},   {-1, 1, 135}, {-1, -1, 225}};
    for (const Case& c : cases) {
        EXPECT_NEAR(DirrXY(0, 0, c.x, c.y), c.expected, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(RasstDirr({0, 0}, {c.x, c.y}, false), c.expected, 1e-12);
    }
    EXPECT_DOUBLE_EQ(RasstDirr({1, 1}, {4, 5}, true), 5);
    EXPECT_EQ(ErrorOf([] { DirrXY(0, 0, NAN, 1); }), Err::InvalidCall);
}

TEST(RasstDirrRound, RoundsTheDistanceToTwoDecimalsBySetting) {
    EXPECT_DOUBLE_EQ(RasstDirrRound({0, 0}, {1, 1}, true, true), 1.41);
    EXPECT_DOUBLE_EQ(RasstDirrRound({0, 0}, {1, 1}, true, false), std::sqrt(2.0));
    Servis::settings().bytOkruglType = 2;
    EXPECT_DOUBLE_EQ(RasstDirrRound({0, 0}, {0, 2.679}, true, true), 2.67);
}

TEST(Ugol360, NormalisesAndNeverLoopsOnHugeOrNonFiniteAngles) {
    struct Case {
        double in, expected;
    } cases[] = {{-720, 0}, {360, 0}, {725, 5}, {-0.5, 359.5}, {359.5, 359.5}, {-1e-300, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Ugol360(c.in), c.expected) << c.in;
    EXPECT_DOUBLE_EQ(Ugol360Full(100000), 280);
    EXPECT_DOUBLE_EQ(Ugol360Full(-100000), 80);
    // Subtracting 360 no longer changes these values; the result must still land in range.
    for (double big : {1e20, -3e18, 1e300}) {
        double a = Ugol360(big), b = Ugol360Full(big);
        EXPECT_TRUE(a >= 0 && a < 360) << big;
        EXPECT_EQ(a, b);
    }
    EXPECT_EQ(ErrorOf([] { Ugol360(NAN); }), Err::InvalidCall);
    EXPECT_EQ(ErrorOf([] { Ugol360Full(INFINITY); }), Err::Overflow);
    EXPECT_DOUBLE_EQ(UgolRazn(10, 350), 20);
    EXPECT_DOUBLE_EQ(UgolRazn(350, 10), 340);
}

TEST(PolarTochka, StepsFromThePointAndNormalisesTheDirection) {
    double dirr = -90;
    XY p = PolarTochka({10, 20}, dirr, 5);
    EXPECT_EQ(dirr, 270);
    EXPECT_DOUBLE_EQ(p.X, 10);  // the increment's noise below a nanometre is rounded away
    EXPECT_DOUBLE_EQ(p.Y, 15);
    dirr = -90;
    p = PolarTochka({10, 20}, dirr, 0);
    EXPECT_EQ(dirr, -90);
    EXPECT_EQ(p, (XY{10, 20}));
    for (int type : {0, 1, 2}) {
        Servis::settings().bytOkruglType = static_cast<quint8>(type);
        EXPECT_EQ(PolarX(0, 60, 1), 0.5) << type;
        EXPECT_EQ(PolarY(0, 30, 1), 0.5) << type;
    }
}

TEST(UgolTochki, IsTheClockwiseTurnFromBAtoBC) {
    EXPECT_EQ(UgolTochki({0, 1}, {0, 0}, {1, 0}), 270);
    EXPECT_EQ(UgolTochki({1, 0}, {0, 0}, {0, 1}), 90);
    EXPECT_EQ(UgolText(1, 0, 0, 0, 0, -1), QStringLiteral("270"));
    // Fifteen significant digits hide the noise of the program's pi.
    EXPECT_EQ(UgolText(1, 0, 0, 0, 1, 1), QStringLiteral("45"));
    EXPECT_EQ(UgolTochki({1, 0}, {0, 0}, {1, 1}), 45);
    EXPECT_EQ(UgolText(1, 0, 0, 0, 2, 1), QStringLiteral("26,565051177078"));
}

TEST(DirrBissektrisa, PointsAwayFromTheCornerUnlessCadAndReflex) {
    // Incoming from the east (direction to the previous point 90), outgoing north (0).
    EXPECT_DOUBLE_EQ(DirrBissektrisa(90, 0, false), 225);
    EXPECT_DOUBLE_EQ(DirrBissektrisa(0, 90, false), 45);
    EXPECT_DOUBLE_EQ(DirrBissektrisa(0, 90, true), 225);  // u = 270 > 200: turned over
}

TEST(AngleConversions, UseTheProgramsPi) {
    EXPECT_DOUBLE_EQ(DegToRad(180), 3.14159265358979);
    EXPECT_DOUBLE_EQ(DegToRad(-90), 270 * 3.14159265358979 / 180);
    EXPECT_DOUBLE_EQ(RadToDeg(3.14159265358979), 180);
    EXPECT_DOUBLE_EQ(RadToDeg(-3.14159265358979 / 2), 270);
    EXPECT_DOUBLE_EQ(MathToDirr(0), 90);
    EXPECT_DOUBLE_EQ(MathToDirr(180), 270);
    EXPECT_DOUBLE_EQ(DirrToMathRad(0), 90 * DegToRadFactor);
    EXPECT_DOUBLE_EQ(DirrToMathRad(90), 0);
    EXPECT_DOUBLE_EQ(DirrToMathRad(180), 270 * DegToRadFactor);
}

TEST(RumbText, ChoosesTheSectorWithItsLowerBoundIncluded) {
    struct Sector {
        double from;
        const char* shortText;
    } sectors[] = {{0, "С"},       {5, "С-С-В"},  {15, "С-В"},  {85, "В"},    {95, "Ю-В"},  {165, "Ю-Ю-В"},
                   {175, "Ю"},     {185, "Ю-Ю-З"}, {195, "Ю-З"}, {265, "З"},   {275, "С-З"}, {345, "С-С-З"},
                   {355, "С"}};
    const XY origin{0, 0};
    for (size_t i = 1; i < std::size(sectors); ++i) {
        double b = sectors[i].from;
        auto [before, at] = PointsAcross(b);
        EXPECT_LT(DirrXY(0, 0, at.X, at.Y) - b, 1e-13) << b;
        EXPECT_EQ(RumbText(origin, at, false), QString::fromUtf8(sectors[i].shortText)) << b;
        EXPECT_EQ(RumbText(origin, before, false), QString::fromUtf8(sectors[i - 1].shortText)) << b;
    }
    auto [below5, at5] = PointsAcross(5);
    EXPECT_EQ(DirrXY(0, 0, at5.X, at5.Y), 5);
    EXPECT_EQ(RumbText(origin, at5, true), QStringLiteral("Северо-Северо-Восток"));
    EXPECT_EQ(RumbText(origin, below5, true), QStringLiteral("Север"));
    EXPECT_EQ(RumbText(origin, PointsAcross(4.9999).atOrPast, true), QStringLiteral("Север"));
    EXPECT_EQ(RumbText(origin, PointsAcross(355).atOrPast, true), QStringLiteral("Север"));
    EXPECT_EQ(RumbText(origin, {-1, -1}, true), QStringLiteral("Юго-Запад"));
    EXPECT_EQ(RumbText(origin, {0, -1}, true), QStringLiteral("Запад"));
    EXPECT_EQ(RumbText(origin, {-1, 0}, true), QStringLiteral("Юг"));
}

TEST(DirectionTests, SameSideBetweenNorthWest) {
    EXPECT_FALSE(IsSameSide(0, 90, 270));
    EXPECT_TRUE(IsSameSide(0, 90, 100));
    EXPECT_FALSE(IsSameSide(0, 0, 90));
    EXPECT_TRUE(IsSameSide(270, 100, 170));  // the line 270 splits like 90
    EXPECT_FALSE(IsSameSide(270, 10, 170));
    EXPECT_TRUE(IsSameSide(-90, 200, 260));

    bool equal = false;
    EXPECT_TRUE(IsUgolMezhdu(350, 10, 0, equal, false));
    EXPECT_FALSE(equal);
    EXPECT_FALSE(IsUgolMezhdu(10, 350, 0, equal, true));
    EXPECT_FALSE(equal);
    EXPECT_TRUE(IsUgolMezhdu(10, 350, 350, equal, true));
    EXPECT_TRUE(equal);
    equal = false;
    EXPECT_FALSE(IsUgolMezhdu(10, 350, 10, equal, false));
    EXPECT_TRUE(equal);

    EXPECT_FALSE(IsDirrNW(359.9999, true));
    EXPECT_TRUE(IsDirrNW(300, true));
    EXPECT_FALSE(IsDirrNW(270, true));
    EXPECT_TRUE(IsDirrNW(45, false));
    EXPECT_FALSE(IsDirrNW(45.0001, false));
    EXPECT_TRUE(IsDirrNW(225, false));
}

TEST(IsParallelDirr, ToleranceIsTheAngleOfTheOffsetAtTheDistance) {
    EXPECT_TRUE(IsParallelDirr(5, 186, 1, 0.1, true));
    EXPECT_FALSE(IsParallelDirr(5, 186, 1, 0.1, false));
    EXPECT_TRUE(IsParallelDirr(359, 3, 1, 0.1, false));  // across north: 4 degrees apart
    EXPECT_FALSE(IsParallelDirr(0, 1, 100, 0.001, true));
    // A zero distance has no tolerance angle: reported, not answered with NaN.
    EXPECT_EQ(ErrorOf([] { IsParallelDirr(0, 0, 0, 0, true); }), Err::DivisionByZero);
    EXPECT_EQ(ErrorOf([] { IsParallelDirr(0, 0, 0, 0.001, true); }), Err::DivisionByZero);
}
