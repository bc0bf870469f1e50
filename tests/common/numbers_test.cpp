#include <gtest/gtest.h>

#include "support/errors.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/number_chars.h"
#include "common/numbers.h"
#include "common/state.h"
#include "rounding_oracle.h"

using namespace Servis;

TEST(StrToDbl, AcceptsEitherSeparatorUnderEitherLocale) {
    for (const char* sep : {",", "."}) {
        startup().DecimalSeparator = QString::fromLatin1(sep);
        EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("12,5")), 12.5) << sep;
        EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("12.5")), 12.5) << sep;
        EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("-0.25")), -0.25) << sep;
        EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("1E3")), 1000) << sep;
        EXPECT_DOUBLE_EQ(StrToDbl(QString()), 0) << sep;
        EXPECT_EQ(testing_support::ErrorOf([] { StrToDbl(QStringLiteral("1.2,3")); }), Err::TypeMismatch) << sep;
        EXPECT_EQ(testing_support::ErrorOf([] { StrToDbl(QStringLiteral("abc")); }), Err::TypeMismatch) << sep;
        EXPECT_EQ(testing_support::ErrorOf([] { StrToDbl(QStringLiteral("-")); }), Err::TypeMismatch) << sep;
        EXPECT_EQ(testing_support::ErrorOf([] { StrToDbl(QStringLiteral("1e999")); }), Err::Overflow) << sep;
    }
}

TEST(StrToDbl, TryFormNeverRaisesAndKeepsTheValueOnFailure) {
    double v = 7;
    EXPECT_TRUE(TryStrToDbl(QString(), v));
    EXPECT_EQ(v, 0);
    v = 7;
    EXPECT_FALSE(TryStrToDbl(QStringLiteral("слово"), v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(TryStrToDbl(QStringLiteral("3,75"), v));
    EXPECT_EQ(v, 3.75);
}

struct RoundCase {
    int type;
    double value;
    int digits;
    double expected;
};

TEST(RoundBySetting, RoundsOnTheDecimalTextByType) {
    const RoundCase cases[] = {
        {0, 1.125, 2, 1.13}, {0, 2.675, 2, 2.68},  {0, 1.005, 2, 1.01},  {0, -1.239, 2, -1.24}, {0, 2.5, 0, 3},
        {0, -2.5, 0, -3},    {1, 1.125, 2, 1.12},  {1, 2.675, 2, 2.68},  {1, 1.005, 2, 1.0},   {1, -1.239, 2, -1.24},
        {1, 2.5, 0, 2},      {1, 3.5, 0, 4},       {2, 1.125, 2, 1.12},  {2, 2.675, 2, 2.67},  {2, 1.005, 2, 1.0},
        {2, -1.239, 2, -1.23}, {2, 2.5, 0, 2},     {7, 2.675, 2, 2.68},  {0, 99.995, 2, 100},  {0, 0.0049, 2, 0},
    };
    for (const RoundCase& c : cases) {
        settings().bytOkruglType = static_cast<quint8>(c.type);
        EXPECT_DOUBLE_EQ(RoundBySetting(c.value, c.digits), c.expected)
            << "type " << c.type << " value " << c.value << " digits " << c.digits;
    }
}

namespace {
// RoundBySetting of v under the current type compared bit for bit with the rule on the text; the
// first few differences are reported, all counted in wrong.
void CompareWithTheTextRule(double v, int type, int n, int& wrong) {
    const double expected = type == 2 ? rounding_oracle::TruncateOnText(v, n) : rounding_oracle::RoundOnText(v, n, type == 1);
    const double got = RoundBySetting(v, n);
    if (!rounding_oracle::SameBits(got, expected) && ++wrong <= 3)
        ADD_FAILURE() << "type " << type << " digits " << n << ": " << std::hexfloat << v << " gives " << got
                      << ", the text rule " << expected;
}
}  // namespace

// The rounding takes a binary shortcut where it cannot differ from the rule on the decimal
// text; this compares the two bit for bit on ties, near-ties and wide values of every digit
// count. The benchmark build runs the same comparison on 10^7 values per type and digit count
// (bench_rounding_identity); here a smaller count keeps the sanitized run short.
TEST(RoundBySetting, EqualsTheRuleOnTheDecimalTextBitForBit) {
    constexpr int kValues = 10000;
    for (int type = 0; type < 3; ++type) {
        settings().bytOkruglType = static_cast<quint8>(type);
        for (int n = 0; n <= 15; ++n) {
            rounding_oracle::Values values(1000 * type + n, n);
            int wrong = 0;
            for (int i = 0; i < kValues; ++i) CompareWithTheTextRule(values.Next(), type, n, wrong);
            EXPECT_EQ(wrong, 0) << "type " << type << " digits " << n;
        }
    }
    // Digit counts outside 0..15 count as their nearest end.
    settings().bytOkruglType = 0;
    EXPECT_EQ(RoundBySetting(2.5, -3), 3);
    EXPECT_EQ(RoundBySetting(0.1234567890123456, 20), rounding_oracle::RoundOnText(0.1234567890123456, 15, false));
}

// Exact binary halves (455000,125 to two decimals): odd multiples of 2^-(n+1), whose scaled value
// is exactly a half, and their neighbours, for every type and digit count.
TEST(RoundBySetting, ExactBinaryHalvesAsTheTextRule) {
    std::mt19937_64 rng(125);
    int wrong = 0;
    for (int type = 0; type < 3; ++type) {
        settings().bytOkruglType = static_cast<quint8>(type);
        for (int n = 0; n <= 15; ++n) {
            for (int i = 0; i < 400; ++i) {
                const double odd = static_cast<double>(2 * (rng() % (std::uint64_t(1) << (1 + rng() % 40))) + 1);
                double v = std::ldexp(odd, -(n + 1));
                if (i % 4 == 1) v = -v;
                if (i % 4 == 2) v = std::nextafter(v, INFINITY);
                CompareWithTheTextRule(v, type, n, wrong);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    settings().bytOkruglType = 0;
    EXPECT_EQ(RoundBySetting(455000.125, 2), 455000.13);
    EXPECT_EQ(RoundByType(1, 455000.125, 2), 455000.12);
    EXPECT_EQ(RoundByType(1, -0.5, 0), 0);
    EXPECT_FALSE(std::signbit(RoundByType(1, -0.5, 0)));
}

TEST(NumTextValue, IsWhatTheNumberTextReadsBackAs) {
    rounding_oracle::Values values(77, 3);
    for (int i = 0; i < 20000; ++i) {
        const double v = values.Next() * (i % 3 == 0 ? 1e-4 : 1);
        ASSERT_TRUE(rounding_oracle::SameBits(NumTextValue(v), rounding_oracle::FifteenDigits(v))) << std::hexfloat << v;
    }
    for (double v : {0.1, 1e-5, 9.999999999999999, 99999999999999.95, 359.99999999999994, 1e15, 123456.7890123455})
        EXPECT_TRUE(rounding_oracle::SameBits(NumTextValue(v), StrToDbl(NumText(v)))) << std::hexfloat << v;
}

// The number text takes its digits from the shortest text that reads back when that has 15
// digits or fewer: the same text as from the value's 15-digit rounding, for every value.
TEST(NumberTexts, ShortestDigitsGiveTheFifteenDigitText) {
    auto same = [](double v) {
        char fast[kNumTextChars], slow[kNumTextChars];
        int fastSep = -1, slowSep = -1;
        const int nf = NumTextChars(v, fast, fastSep), ns = rounding_detail::NumTextCharsOnText(v, slow, slowSep);
        return std::string(fast, nf) == std::string(slow, ns) && fastSep == slowSep;
    };
    int wrong = 0;
    for (int n = 0; n <= 15; n += 3) {
        rounding_oracle::Values values(500 + n, n);
        for (int i = 0; i < 20000; ++i) {
            const double v = values.Next() * (i % 5 == 0 ? 1e-7 : i % 5 == 1 ? 1e9 : 1);
            if (!same(v) && ++wrong <= 3) ADD_FAILURE() << std::hexfloat << v;
        }
    }
    EXPECT_EQ(wrong, 0);
    for (double v : {0.1 + 0.2, 1.0 / 3, 9.9999999999999995e14, 999999999999999.9, 1e15, 1e-4, 9.99999999999999e-5,
                     0.000099999999999999995, 5e-324, 1.7976931348623157e308, -2201456.78, 455123.45, 1e21, 123456789012345.6})
        EXPECT_TRUE(same(v)) << std::hexfloat << v;
}

// Short decimals (coordinates to the centimetre, the millimetre) take a way of their own: every
// such decimal across the fixed-point range, at the powers of two where the decimals that fit in
// a binary place change, and the doubles next to each, give the text of the 15-digit rule.
TEST(NumberTexts, ShortDecimalsAndTheirNeighbours) {
    auto same = [](double v) {
        char fast[kNumTextChars], slow[kNumTextChars];
        int fastSep = -1, slowSep = -1;
        const int nf = NumTextChars(v, fast, fastSep), ns = rounding_detail::NumTextCharsOnText(v, slow, slowSep);
        return std::string(fast, nf) == std::string(slow, ns) && fastSep == slowSep;
    };
    std::mt19937_64 rng(2024);
    std::vector<double> values;
    for (int e = -5; e <= 16; ++e)
        for (int decimals = 0; decimals <= 17; ++decimals)
            for (int i = 0; i < 200; ++i) {
                // A whole number of up to 17 digits over 10^decimals, near 10^e.
                const double whole = std::floor(std::pow(10.0, e + decimals) * std::uniform_real_distribution<double>(1, 10)(rng));
                if (whole > 1e17) continue;
                values.push_back(std::strtod((std::to_string(static_cast<long long>(whole)) + "e-" + std::to_string(decimals)).c_str(), nullptr));
            }
    for (int e = -15; e <= 51; ++e) values.push_back(std::ldexp(1.0, e));
    for (double v : {1e-4, 0.0001, 0.001, 0.1, 455000.125, 2201000.25, 999999999999999.0, 99999999999999.9,
                     9999999999999.99, 0.30000000000000004, 2251799813685248.0})
        values.push_back(v);
    int wrong = 0;
    for (const double v0 : values)
        for (double v = std::nextafter(std::nextafter(std::nextafter(v0, 0.0), 0.0), 0.0), k = 0; k < 7;
             ++k, v = std::nextafter(v, HUGE_VAL))
            for (const double s : {v, -v})
                if (!same(s) && ++wrong <= 5) ADD_FAILURE() << std::hexfloat << s;
    EXPECT_EQ(wrong, 0);
}

TEST(TruncateDigits, RemovesMultiplicationNoise) {
    EXPECT_DOUBLE_EQ(TruncateDigits(1.15, 2), 1.15);
    EXPECT_DOUBLE_EQ(TruncateDigits(2.675, 2), 2.67);
    EXPECT_DOUBLE_EQ(TruncateDigits(-1.239, 2), -1.23);
    // A decimal held as a double just below it is cut as its text shows it, not one unit lower.
    struct Case {
        double value;
        int digits;
        double expected;
    };
    const Case cases[] = {{1200 + 30 * 2.17, 3, 1265.1},
                          {std::nextafter(1265.1, 0.0), 3, 1265.1},
                          {65.09999999999995, 3, 65.1},
                          {-65.09999999999995, 3, -65.1},
                          {1.004999999999995, 3, 1.005},
                          {1265.0999, 3, 1265.099}};
    for (const Case& c : cases) EXPECT_EQ(TruncateDigits(c.value, c.digits), c.expected) << std::hexfloat << c.value;
}

TEST(IsLongText, OnlyPlainDigitTextsPass) {
    struct C {
        const char* text;
        bool ok;
        qint32 value;
    } cases[] = {{"0", true, 0},       {"007", true, 7},   {"2147483647", true, 2147483647},
                 {"", false, 0},       {"2147483648", false, 0}, {"-5", false, 0},
                 {"+5", false, 0},     {" 5", false, 0},   {"5 ", false, 0},
                 {"5.0", false, 0},    {"1e3", false, 0},  {"٣", false, 0}};
    for (const C& c : cases) {
        qint32 v = -99;
        EXPECT_EQ(IsLongText(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
        EXPECT_EQ(LongFromText(QString::fromUtf8(c.text)), c.ok ? c.value : 0) << c.text;
    }
}

TEST(NumberTexts, WrittenWithTheProgramSeparator) {
    EXPECT_EQ(NumText(0.1), QStringLiteral("0,1"));
    EXPECT_EQ(NumText(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(NumText(-3), QStringLiteral("-3"));
    EXPECT_EQ(NumText(0.0001), QStringLiteral("0,0001"));
    EXPECT_EQ(NumText(0.00001), QStringLiteral("1E-05"));
    EXPECT_EQ(NumText(1e15), QStringLiteral("1E+15"));
    EXPECT_EQ(NumText(123456789012345.0), QStringLiteral("123456789012345"));
    EXPECT_EQ(NumText(1.0 / 3), QStringLiteral("0,333333333333333"));
    EXPECT_EQ(NumText(SingleToDouble(1.1f)), QStringLiteral("1,1"));
    EXPECT_EQ(FormatTwoDecimals(2.675), QStringLiteral("2,68"));
    EXPECT_EQ(FormatTwoDecimals(3), QStringLiteral("3,00"));
    EXPECT_EQ(Format(3, QStringLiteral("0.##")), QStringLiteral("3"));
    EXPECT_EQ(Format(3.14159, QStringLiteral("0.##")), QStringLiteral("3,14"));
    EXPECT_EQ(Format(7, QStringLiteral("00")), QStringLiteral("07"));
    EXPECT_EQ(Format(-0.001, QStringLiteral("0.00")), QStringLiteral("0,00"));
    startup().DecimalSeparator = QStringLiteral(".");
    EXPECT_EQ(NumText(12.5), QStringLiteral("12.5"));
}

// The writers put coordinates into documents as FormatChars bytes where they wrote Format's text with
// "." for the separator: the two must never differ.
TEST(NumberTexts, FormatCharsIsFormatsTextWithAPoint) {
    const auto chars = [](double v, int minInt, int fracMin, int fracMax) {
        char out[kFormatChars];
        return std::string(out, static_cast<size_t>(FormatChars(v, minInt, fracMin, fracMax, out)));
    };
    struct Case {
        double value;
        const char* pattern;
        int minInt, fracMin, fracMax;
        const char* expected;
    } cases[] = {
        {2.675, "0.00", 1, 2, 2, "2.68"},  // a half on the 15-digit text, below it in binary
        {-2.675, "0.00", 1, 2, 2, "-2.68"},
        {9.995, "0.00", 1, 2, 2, "10.00"},
        {-0.001, "0.00", 1, 2, 2, "0.00"},
        {-0.0, "0.00", 1, 2, 2, "0.00"},
        {0.005, "0.00", 1, 2, 2, "0.01"},
        {412345.675, "0.00", 1, 2, 2, "412345.68"},
        {2245678.1, "0.00", 1, 2, 2, "2245678.10"},
        {1e15 + 0.5, "0.00", 1, 2, 2, "1000000000000000.00"},
        {1e300, "0.00", 1, 2, 2, nullptr},
        {std::nan(""), "0.00", 1, 2, 2, "0.00"},
        {3.14159, "0.##", 1, 0, 2, "3.14"},
        {3, "0.##", 1, 0, 2, "3"},
        {0.5, "#.#", 0, 0, 1, ".5"},
        {0.04, "#.#", 0, 0, 1, "0"},
        {7, "00", 2, 0, 0, "07"},
    };
    for (const Case& c : cases) {
        const std::string written = chars(c.value, c.minInt, c.fracMin, c.fracMax);
        EXPECT_EQ(QString::fromStdString(written), CommaToPoint(Format(c.value, QString::fromLatin1(c.pattern))))
            << c.value << " " << c.pattern;
        if (c.expected) {
            EXPECT_EQ(written, c.expected) << c.value << " " << c.pattern;
        }
    }
    // Coordinates of every size and their halves against the rounding written out on the printed text.
    std::mt19937_64 rng(76);
    std::uniform_real_distribution<double> wide(-1e8, 1e8);
    std::uniform_int_distribution<qint64> cents(-10000000000LL, 10000000000LL);
    for (int i = 0; i < 20000; ++i) {
        const double value = i % 2 ? wide(rng) : (double(cents(rng)) + 0.5) / 100.0;
        const double rounded = rounding_oracle::RoundOnText(value, 2, false);
        const QString oracle = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
        const std::string written = chars(value, 1, 2, 2);
        ASSERT_EQ(QString::fromStdString(written), oracle) << value;
        ASSERT_EQ(QString::fromStdString(written), CommaToPoint(Format(value, QStringLiteral("0.00")))) << value;
    }
}

// The two-decimal text a report writes per length takes the whole-number shortcut away from a
// half; it must never differ from Format's text on ties, near-ties, wide values, zeros and NaN.
TEST(NumberTexts, TwoDecimalsAreFormatsText) {
    for (const char* separator : {",", "."}) {
        startup().DecimalSeparator = QString::fromLatin1(separator);
        for (const double v : {0.0, -0.0, 0.004999, 0.005, -0.005, -0.001, 2.675, -2.675, 9.995, 99.999, 1e11 + 0.125,
                               1e13 - 0.5, 1e13 + 0.5, 1e300, -1e300, std::nan(""), 412345.675, 2245678.1, 123.456})
            EXPECT_EQ(FormatTwoDecimals(v), Format(v, QStringLiteral("0.00"))) << v;
        rounding_oracle::Values values(2024, 2);
        int wrong = 0;
        for (int i = 0; i < 20000; ++i) {
            const double v = values.Next();
            if (FormatTwoDecimals(v) != Format(v, QStringLiteral("0.00")) && ++wrong < 5) ADD_FAILURE() << v;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(FormatTwoDecimals(-12.344), QStringLiteral("-12.34"));
    startup().DecimalSeparator = QStringLiteral(",");
    EXPECT_EQ(FormatTwoDecimals(0.5), QStringLiteral("0,50"));
}

TEST(IntegerConversions, RoundHalvesToEvenAndCheckTheRange) {
    EXPECT_EQ(ToByte(QStringLiteral("255")), 255);
    EXPECT_EQ(testing_support::ErrorOf([] { ToByte(QStringLiteral("300")); }), Err::Overflow);
    EXPECT_EQ(testing_support::ErrorOf([] { ToByte(QStringLiteral("-1")); }), Err::Overflow);
    EXPECT_EQ(testing_support::ErrorOf([] { ToInt16(QString()); }), Err::TypeMismatch);
    EXPECT_EQ(ToInt16(QStringLiteral("2,5")), 2);
    EXPECT_EQ(ToInt16(QStringLiteral("3.5")), 4);
    EXPECT_EQ(ToInt32(QStringLiteral("-7")), -7);
    EXPECT_TRUE(ToBool(QStringLiteral("TRUE")));
    EXPECT_FALSE(ToBool(QStringLiteral("false")));
    EXPECT_TRUE(ToBool(QStringLiteral("-1")));
    EXPECT_EQ(testing_support::ErrorOf([] { ToBool(QStringLiteral("да")); }), Err::TypeMismatch);
}

TEST(ViewTransform, ScreenAndWorldAreInverse) {
    ViewTransform& v = view();
    v.ViewScale = 0.37;
    v.ViewScreenX0 = 120;
    v.ViewScreenY0 = 80;
    v.ViewWorldX0 = 455123.25;
    v.ViewWorldY0 = 2201455.5;
    for (double s : {0.0, 13.5, 250.0, -40.0}) {
        EXPECT_NEAR(ScreenWorldX(ScreenWorldX(s, true), false), s, 1e-9);
        EXPECT_NEAR(ScreenWorldY(ScreenWorldY(s, true), false), s, 1e-9);
    }
    // north is up: a point higher on the screen has a larger X
    EXPECT_GT(ScreenWorldX(10, true), ScreenWorldX(20, true));
    v.ViewScale = 0;
    EXPECT_EQ(ScreenWorldX(455000, false), 0);
    EXPECT_EQ(ScreenWorldY(2201000, false), 0);
}

TEST(Flags, BoolTo10AndDates) {
    EXPECT_EQ(BoolTo10(true), 1);
    EXPECT_EQ(BoolTo10(false), 0);
    QDate d(2026, 3, 15);
    EXPECT_TRUE(DateNotAfter(QDateTime(d, QTime(23, 0)), QDateTime(d, QTime(1, 0))));
    EXPECT_FALSE(DateNotAfter(QDateTime(d.addDays(1), QTime(0, 0)), QDateTime(d, QTime(23, 59))));
    EXPECT_EQ(CommaToPoint(QStringLiteral("1,5;2,5")), QStringLiteral("1.5;2.5"));
    EXPECT_EQ(PointToComma(QStringLiteral("1.5")), QStringLiteral("1,5"));
}
