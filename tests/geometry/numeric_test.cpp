#include <gtest/gtest.h>

#include <cmath>

#include "common/state.h"
#include "geometry/numeric.h"
#include "geometry/test_util.h"

using namespace Zadachi;
using geometry_test::ErrorOf;

TEST(InverseTrig, ExactEndsAndErrorsBeyondOne) {
    EXPECT_EQ(ArcCos(1), 0);
    EXPECT_EQ(ArcCos(-1), 3.14159265358979);
    EXPECT_NEAR(ArcCos(0.5), std::acos(0.5), 1e-14);
    EXPECT_NEAR(ArcSin(0.5), std::asin(0.5), 1e-15);
    EXPECT_NEAR(ArcSin(-0.9999999), std::asin(-0.9999999), 1e-12);
    // A hair outside +-1 (rounding noise of a ratio) is an error, never NaN.
    const double hair = std::nextafter(1.0, 2.0);
    EXPECT_EQ(ErrorOf([&] { ArcSin(hair); }), Err::InvalidCall);
    EXPECT_EQ(ErrorOf([&] { ArcSin(-hair); }), Err::InvalidCall);
    EXPECT_EQ(ErrorOf([&] { ArcCos(hair); }), Err::InvalidCall);
    EXPECT_EQ(ErrorOf([&] { ArcCos(-hair); }), Err::InvalidCall);
    EXPECT_EQ(ErrorOf([] { ArcSin(1); }), Err::DivisionByZero);
    EXPECT_EQ(ErrorOf([] { ArcSin(-1); }), Err::DivisionByZero);
    EXPECT_EQ(ErrorOf([] { ArcCos(NAN); }), Err::InvalidCall);
}

TEST(Atan2, CoversEveryQuadrantAndAxis) {
    struct Case {
        double y, x, expected;
    } cases[] = {{0, -1, 3.14159265358979},  {-1, 0, -1.5707963267949}, {1, 0, 1.5707963267949}, {0, 0, 0},
                 {1, 1, std::atan(1.0)},     {1, -1, std::atan(-1.0) + 3.14159265358979},
                 {-1, -1, std::atan(1.0) - 3.14159265358979}, {-1, 1, -std::atan(1.0)}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Atan2(c.y, c.x), c.expected) << c.y << "," << c.x;
}

TEST(OtherFunctions, SecSinhLogN) {
    EXPECT_EQ(Sec(0), 1);
    EXPECT_NEAR(Sec(1), 1 / std::cos(1.0), 1e-15);
    EXPECT_EQ(Sinh(0), 0);
    EXPECT_NEAR(Sinh(1), std::sinh(1.0), 1e-15);
    EXPECT_EQ(ErrorOf([] { Sinh(1000); }), Err::Overflow);
    EXPECT_EQ(ErrorOf([] { Sinh(-1000); }), Err::Overflow);
    EXPECT_NEAR(LogN(8, 2), 3, 1e-15);
    EXPECT_NEAR(LogN(1000, 10), 3, 1e-15);
    EXPECT_EQ(ErrorOf([] { LogN(0, 10); }), Err::InvalidCall);
    EXPECT_EQ(ErrorOf([] { LogN(-1, 10); }), Err::InvalidCall);
    EXPECT_EQ(ErrorOf([] { LogN(5, 0); }), Err::InvalidCall);
    EXPECT_EQ(ErrorOf([] { LogN(5, 1); }), Err::DivisionByZero);
    EXPECT_EQ(MinDbl(2, 1), 1);
    EXPECT_EQ(MinDbl(-1, 1), -1);
}

TEST(RandomInt, StaysWithinOneToN) {
    for (int i = 0; i < 200; ++i) EXPECT_EQ(RandomInt(1), 1);
    bool seen[7] = {};
    for (int i = 0; i < 2000; ++i) {
        qint32 r = RandomInt(6);
        ASSERT_TRUE(r >= 1 && r <= 6) << r;
        seen[r] = true;
    }
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(seen[k]) << k;
}

TEST(FormatSigned, SignOneDecimalAndTheOfficeZero) {
    EXPECT_EQ(FormatSigned(1.5), QStringLiteral("+1,5"));
    EXPECT_EQ(FormatSigned(-2), QStringLiteral("-2,0"));
    EXPECT_EQ(FormatSigned(0), QStringLiteral("0,0"));
    Servis::settings().intOffice = 1;
    EXPECT_EQ(FormatSigned(0), QStringLiteral(" 0 "));
    EXPECT_EQ(FormatSigned(0.25), QStringLiteral("+0,3"));
    Servis::startup().DecimalSeparator = QStringLiteral(".");
    EXPECT_EQ(FormatSigned(1.5), QStringLiteral("+1.5"));
}

TEST(ScreenToTochka, ScreenVerticalIsTheNorthing) {
    EXPECT_EQ(ScreenToXY(3, 4, false), (XY{3, 4}));
    Servis::ViewTransform& v = Servis::view();
    v.ViewScale = 2;
    v.ViewScreenX0 = 10;
    v.ViewScreenY0 = 20;
    v.ViewWorldX0 = 1000;
    v.ViewWorldY0 = 5000;
    XY p = ScreenToXY(15, 18, true);  // 5 mm right and 2 mm up of the anchor
    EXPECT_DOUBLE_EQ(p.X, 1004);
    EXPECT_DOUBLE_EQ(p.Y, 5010);
}
