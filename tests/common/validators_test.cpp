#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/formulas.h"
#include "common/state.h"
#include "common/validators.h"

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

TEST(Validators, SingularNumerals) {
    for (int n : {1, 21, 101, -1}) EXPECT_TRUE(Servis::IsEndsWithOne(n)) << n;
    for (int n : {11, 111, 0, 12}) EXPECT_FALSE(Servis::IsEndsWithOne(n)) << n;
}

TEST(Validators, LayoutsOfNumbers) {
    struct Case {
        bool (*test)(const QString&);
        const char* text;
        bool expected;
    } cases[] = {
        {Servis::IsSnilsFormat, "123-456-789 01", true},
        {Servis::IsSnilsFormat, "123-456-789 0A", false},
        {Servis::IsSnilsFormat, "123-456-789-01", false},
        {Servis::IsSnilsFormat, "123 456 789 01", false},
        {Servis::IsSnilsFormat, "123-456-789 0", false},
        {Servis::IsSnilsFormat, "123-456-789 012", false},
        {Servis::IsAttestatFormat, "77-11-123", true},
        {Servis::IsAttestatFormat, "77-11-1", true},
        {Servis::IsAttestatFormat, "77-11", false},
        {Servis::IsAttestatFormat, "7-11-123", false},
        {Servis::IsAttestatFormat, "77-11-12a", false},
        {Servis::IsAttestatFormat, "77-1-12", false},
        {Servis::IsAttestatFormat, "77-11-12-1", false},
        {Servis::IsOgrnFormat, "1027700132195", true},
        {Servis::IsOgrnFormat, "2027700132195", true},
        {Servis::IsOgrnFormat, "5027700132195", true},
        {Servis::IsOgrnFormat, "3027700132195", false},
        {Servis::IsOgrnFormat, "102770013219", false},
        {Servis::IsOgrnFormat, "10277001321950", false},
        {Servis::IsOgrnFormat, "10277001321x5", false},
        {Servis::IsEmailFormat, "ivanov.p-k@mail.ru", true},
        {Servis::IsEmailFormat, "a_b@sub-domain.example.com", true},
        {Servis::IsEmailFormat, "ivanov@mail", false},
        {Servis::IsEmailFormat, ".ivanov@mail.ru", false},
        {Servis::IsEmailFormat, "ivanov@@mail.ru", false},
        {Servis::IsEmailFormat, "иванов@mail.ru", false},
        {Servis::IsEmailFormat, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.test(S(c.text)), c.expected) << c.text;
}

TEST(Validators, SnilsConversions) {
    EXPECT_EQ(Servis::DigitsToSnils(S("12345678901")), S("123-456-789 01"));
    EXPECT_EQ(Servis::SnilsToDigits(S("123-456-789 01")), S("12345678901"));
}

TEST(Validators, RegistryNumbers) {
    struct Case {
        const char* text;
        bool flag;
        bool account;
        bool zone;
    } cases[] = {
        {"50.20.1.123", true, true, true},   {"50.20.35.7", true, true, false}, {"50.20.4.7", true, false, false},
        {"50.20.1.", true, false, true},    {"50.20.2.123", true, true, false}, {"50:20-7.123", true, false, true},
        {"50:20-6.123", true, false, false}, {"50:20", true, false, false},      {"123", false, true, false},
        {"12a", false, false, false},        {"", false, false, false},          {"50:20-1234.5", false, false, true},
        {"50:20-12345.5", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Servis::IsAccountNumberFormat(S(c.text), c.flag), c.account) << c.text;
        EXPECT_EQ(Servis::IsZoneNumberKind(S(c.text), c.flag), c.zone) << c.text;
    }
    EXPECT_FALSE(Servis::IsZoneNumberKind(S("50.20.1.123"), false)) << "four dotted parts without the flag";
    EXPECT_FALSE(Servis::MatchesPattern(S("a"), S("[\\w-\\.]"))) << "a pattern that does not compile answers false";
}

TEST(Validators, MarksColourTheText) {
    QLineEdit box;
    const QColor normal = Servis::MarkColor(true);
    box.setText(S("12345678901"));
    Servis::MarkTextLength(box, 12, 12);
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(255, 0, 0));
    box.setText(S("123456789012"));
    Servis::MarkTextLength(box, 12, 12);
    EXPECT_EQ(box.palette().color(QPalette::Text), normal);
    box.setText(S("bad@"));
    Servis::MarkEmailText(box);
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(255, 0, 0));
    box.setText(S("1027700132195"));
    Servis::MarkOgrnText(box);
    EXPECT_EQ(box.palette().color(QPalette::Text), normal);
    box.setText(S("50.20.4.7"));
    Servis::MarkAccountNumberText(box, true);
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST(Formulas, GlyphForm) {
    EXPECT_EQ(Servis::FormulaToSymbols(S("Mt=SQR(m0^2+m1^2)=SQR(0.04^2+0.09^2)")),
              S("Mt=\u221A(m0\u00B2+m1\u00B2)=\u221A(0.04\u00B2+0.09\u00B2)"));
    EXPECT_EQ(Servis::FormulaToSymbols(S("sqr Sqr DeltaP SUM x^1^3^4^5^6")),
              S("\u221A \u221A \u2206P \u01A9 x\u00B9\u00B3\u2074\u2075^6"));
    EXPECT_EQ(Servis::FormulaToSymbols(S("SQRT")), S("\u221AT")) << "plain text substitution";
}

TEST(Formulas, FormulaTableAndNames) {
    EXPECT_EQ(Servis::GetSKPFormulaNames().Count(), 1);
    EXPECT_EQ(Servis::GetSKPFormulaNames().Item(1), S("-")) << "an empty table gives the dash alone";
    EXPECT_FALSE(Servis::GetSKPFormulaTable().IsDim());

    Servis::settings().strSKPformulaValue = S("Mt=0.10\t0,1\rMt=SQR(m0^2+m1^2)=SQR(0.04^2+0.09^2)\t0.098\r");
    const OrderedCollection<QString> names = Servis::GetSKPFormulaNames();
    ASSERT_EQ(names.Count(), 3) << "the blank row after the last CR is no formula";
    EXPECT_EQ(names.Item(1), S("-"));
    EXPECT_EQ(names.Item(2), S("Mt=0.10"));
    EXPECT_EQ(names.Item(3), S("Mt=SQR(m0^2+m1^2)=SQR(0.04^2+0.09^2)")) << "stored texts keep their words";
    const Array2D table = Servis::GetSKPFormulaTable();
    ASSERT_GE(table.Rows(), 2);
    EXPECT_EQ(table(1, 1), S("0.098"));
}
