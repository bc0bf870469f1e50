#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/state.h"
#include "geometry/angle_texts.h"
#include "geometry/step_values.h"
#include "geometry/test_util.h"

using namespace Zadachi;
using geometry_test::ErrorOf;

TEST(DegToDMS, CarriesSecondsAndMinutesAndWrapsAt360) {
    Servis::settings().bytOkruglType = 1;
    struct Case {
        double degrees;
        quint8 decimals;
        const char* expected;
    } cases[] = {
        {359.99999, 1, "0° 00' 00\""},  {-0.5, 0, "-0° 30' 00\""},      {10.25, 2, "10° 15' 00\""},
        {12.5, 1, "12° 30' 00\""},      {55.51013888888889, 1, "55° 30' 36,5\""}, {0.0003, 3, "0° 00' 01,08\""},
        {359.999999, 0, "0° 00' 00\""}, {719.9999999, 0, "360° 00' 00\""}, {45.2, 0, "45° 12' 00\""},
    };
    for (const Case& c : cases) EXPECT_EQ(DegToDMS(c.degrees, c.decimals), QString::fromUtf8(c.expected)) << c.degrees;
    Servis::startup().DecimalSeparator = QStringLiteral(".");
    EXPECT_EQ(DegToDMS(55.51013888888889, 2), QString::fromUtf8("55° 30' 36.5\""));
    EXPECT_EQ(ErrorOf([] { DegToDMS(NAN, 1); }), Err::InvalidCall);
}

TEST(DegToDM, MinutesWithOneDecimalWithoutCarry) {
    Servis::settings().bytOkruglType = 1;
    EXPECT_EQ(DegToDM(0.9999), QString::fromUtf8("0° 60,0'"));
    EXPECT_EQ(DegToDM(-12.5), QString::fromUtf8("-13° 30,0'"));
    EXPECT_EQ(DegToDM(12.5), QString::fromUtf8("12° 30,0'"));
    EXPECT_EQ(DegToDM(37.6177), QString::fromUtf8("37° 37,1'"));
    EXPECT_EQ(ErrorOf([] { DegToDM(INFINITY); }), Err::Overflow);
}

TEST(DegreesMinutesOfDMS, RoundTheMinutesAndNormaliseTheDegrees) {
    Servis::settings().bytOkruglType = 1;
    EXPECT_EQ(MinutesOfDMS(12.9999), 0);
    EXPECT_EQ(DegreesOfDMS(12.9999), 13);
    EXPECT_EQ(DegreesOfDMS(359.9999), 0);
    EXPECT_EQ(MinutesOfDMS(-12.5), -30);
    EXPECT_EQ(DegreesOfDMS(-12.5), 348);
    EXPECT_EQ(MinutesOfDMS(55.51), 31);
    EXPECT_EQ(DegreesOfDMS(55.51), 55);
}

TEST(DMSToDeg, ReadsUpToThreeNumbersAndRefusesRubbish) {
    struct Case {
        const char* text;
        double expected;
        bool ok;
    } cases[] = {
        {"55", 55, true},
        {"5", 5, true},  // a single digit is an angle too
        {"", 0, true},
        {"   ", 0, true},
        {"55 30", 55.5, true},
        {"55°30'36,5\"", 55 + 30 / 60.0 + 36.5 / 3600, true},
        {"55-30-36.5", 55 + 30 / 60.0 + 36.5 / 3600, true},
        {" 055° 07' ", 55 + 7 / 60.0, true},
        {"-12 30", 12.5, true},  // signs are not read
        {"abc", 0, false},
        {"°'\"", 0, false},
        {"x", 0, false},
        {"99999 0 0", 0, false},
        {"10 99999", 0, false},
        {"1 2 3,4,5", 0, false},
        {"1 2 3 4", 0, false},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        double v = DMSToDeg(QString::fromUtf8(c.text), ok);
        EXPECT_NEAR(v, c.expected, 1e-12) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    bool ok = false;
    EXPECT_NEAR(DMSToDeg(QString::fromUtf8("55°30'36,5\""), ok), 55.5101388888889, 1e-12);
}

TEST(NumericPositions, FindFirstAndLastDigitOrNonDigit) {
    EXPECT_EQ(FirstPosIsNumeric(QStringLiteral("ab12c3"), true), 3);
    EXPECT_EQ(FirstPosIsNumeric(QStringLiteral("12c3"), false), 3);
    EXPECT_EQ(LastPosIsNumeric(QStringLiteral("ab12c3x"), true), 6);
    EXPECT_EQ(LastPosIsNumeric(QStringLiteral("123"), false), 0);
    EXPECT_EQ(FirstPosIsNumeric(QString(), true), 0);
    EXPECT_EQ(FirstPosIsNumeric(QStringLiteral("-,."), true), 0);
}

TEST(StepValues, AscendingPresetLists) {
    std::vector<double> coarse = GetStepValues(), fine = GetStepValuesFine();
    ASSERT_EQ(coarse.size(), 24u);
    ASSERT_EQ(fine.size(), 76u);
    EXPECT_TRUE(std::is_sorted(coarse.begin(), coarse.end()));
    EXPECT_TRUE(std::adjacent_find(fine.begin(), fine.end(), std::greater_equal<double>()) == fine.end());
    EXPECT_EQ(coarse.front(), 0.001);
    EXPECT_EQ(coarse[12], 25);
    EXPECT_EQ(coarse.back(), 100000);
    EXPECT_EQ(fine.front(), 0.003);
    EXPECT_EQ(fine[6], 0.01);
    EXPECT_EQ(fine.back(), 100000);
    EXPECT_EQ(std::count(fine.begin(), fine.end(), 0.06), 0);
    // From 0.1 on every decade runs 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 7.5.
    const double mantissas[] = {1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 7.5};
    for (size_t i = 15; i + 1 < fine.size(); ++i) {
        double decade = std::pow(10.0, static_cast<double>((i - 15) / 10) - 1);
        EXPECT_NEAR(fine[i], mantissas[(i - 15) % 10] * decade, 1e-12) << i;
    }
}
