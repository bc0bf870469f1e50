#pragma once
// Numbers: rounding by the user's setting, number texts in the program's locale form
// (decimal comma, as the stored files keep them), parsing of texts with either separator,
// integer conversions with range checks, and the map view's screen/world conversion.

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>

namespace Servis {

namespace rounding_detail {
inline constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Scaled values below this have an exact whole part and a fraction known to 1e-3 or better.
inline constexpr double kBinaryLimit = 1e13;
// Relative distance from a half (or from a whole number, for truncation) beyond which the
// binary rounding of a scaled value agrees with the rounding of its 15-digit text: that text
// differs from the value by at most 5e-15 of its size, the scaled product by 1.2e-16 more.
inline constexpr double kNearHalf = 1e-14;
inline int ClampDigits(int digits) { return digits < 0 ? 0 : (digits > 15 ? 15 : digits); }
// The rules on the printed text, for the values the binary path leaves.
double RoundDecimalOnText(double value, int digits, bool bankers);
double TruncateOnText(double value, int digits);
// NumTextChars through the 15-digit text of every value (the rule the fast digits must equal).
int NumTextCharsOnText(double value, char* out, int& sepAt);
}  // namespace rounding_detail

// Rounds on the 15-digit decimal text: halves away from zero, or to even with bankers. Digits
// outside 0..15 count as the nearer end. Zero comes out as 0, not -0; NaN and infinities as given.
inline double RoundDecimal(double value, int digits, bool bankers = false) {
    using namespace rounding_detail;
    const int n = ClampDigits(digits);
    const double p = kPow10[n];
    const double s = value * p;
    const double a = s < 0 ? -s : s;
    // Away from a half the whole number nearest to the scaled value is the text's, and that
    // number over 10^n is what reading "M e-n" gives (both are exact doubles). Written without
    // branches on the fraction: which side of the half it lies on is anyone's guess, and a
    // mispredicted branch costs more than the rest of the rounding.
    if (a < kBinaryLimit) {
        const double whole = static_cast<double>(static_cast<qint64>(a));
        const double fraction = a - whole;
        if (__builtin_fabs(fraction - 0.5) > kNearHalf * a) {
            const double m = whole + static_cast<double>(fraction > 0.5);
            const double r = m / p;
            return m == 0 ? 0.0 : (value < 0 ? -r : r);
        }
        // An exact half: the scaled value is the product itself (the product's rounding error is
        // zero), so the value is the decimal whole.5 over 10^n of at most 14 digits, which its
        // 15-digit text shows exactly: away from zero, or to the even whole number.
        if (fraction == 0.5 && __builtin_fma(value, p, -s) == 0) {
            const double m = bankers && static_cast<qint64>(whole) % 2 == 0 ? whole : whole + 1;
            const double r = m / p;
            return m == 0 ? 0.0 : (value < 0 ? -r : r);
        }
    }
    return RoundDecimalOnText(value, n, bankers);
}

// The value as its 15-significant-digit text shows it, cut after `digits` decimals (towards zero:
// down for positive values, up for negative ones).
inline double TruncateDigits(double value, int digits) {
    using namespace rounding_detail;
    const int n = ClampDigits(digits);
    const double p = kPow10[n];
    const double t = value * p;
    const double a = t < 0 ? -t : t;
    // A whole number, or one further than the text's error (5e-15 of the value, with the
    // product's 1.2e-16) from every whole number, keeps its whole part in the text.
    if (a < kBinaryLimit) {
        const double whole = static_cast<double>(static_cast<qint64>(a));
        const double fraction = a - whole;
        if (fraction == 0 || (fraction > kNearHalf * a && 1 - fraction > kNearHalf * a)) {
            const double r = whole / p;
            return r == 0 ? 0.0 : (t < 0 ? -r : r);
        }
    }
    return TruncateOnText(value, n);
}

// Rounds by a rounding type: 0 halves away from zero, 1 halves to even, 2 truncation (all on
// the number's 15-digit decimal text); any other type counts as 0.
inline double RoundByType(int type, double value, int digits) {
    return type == 1 ? RoundDecimal(value, digits, true)
                     : (type == 2 ? TruncateDigits(value, digits) : RoundDecimal(value, digits, false));
}
// Rounds by the setting bytOkruglType (RoundByType).
double RoundBySetting(double value, int digits);
QString FormatTwoDecimals(double value);
QString FormatTwoDecimals2(double value);

// Text to number; either decimal separator; an empty text gives 0; raises 13 for a text
// that is not a number and 6 for one out of range.
double StrToDbl(const QString& text);
// The same, answering false (value untouched) instead of raising.
bool TryStrToDbl(const QString& text, double& value);
// StrToDbl on a text of ASCII characters (a stored line before decoding): the same rules.
double StrToDbl(QLatin1StringView text);
// The conversions of a stored line's bytes in one pass: the blanks trimmed, the bytes checked for
// ASCII and the number read together, without a string made. Each raises as its text conversion
// does and answers false, raising nothing, when the line holds a byte outside ASCII: the caller
// then converts the decoded line (a no-break space around a number is a blank there).
// LineStrToDbl: StrToDbl. LineWholeValue: the number ToInt16, ToInt32 and ToByte convert (a blank
// line raises 13). LineToBool: ToBool.
bool LineStrToDbl(const char* text, qsizetype n, double& value);
bool LineWholeValue(const char* text, qsizetype n, double& value);
bool LineToBool(const char* text, qsizetype n, bool& value);
// True for a text of decimal digits only (leading zeros allowed) up to 2147483647.
bool IsLongText(const QString& text, qint32& value, bool nonNegative = true);
qint32 LongFromText(const QString& text, bool nonNegative = true);
qint16 BoolTo10(bool flag);
bool DateNotAfter(const QDateTime& date1, const QDateTime& date2);
QString CommaToPoint(const QString& text);
QString PointToComma(const QString& text);

// The shortest text of a number as the program writes it: at most 15 significant digits,
// the program's decimal separator, exponent form for very large and very small values
// ("0,1", "12,5", "1E-05", "1E+15").
QString NumText(double value);
// NumText's text with "." in place of the separator, written to out (room for kNumTextChars):
// its length; sepAt receives the separator's index, or -1 when there is none.
inline constexpr int kNumTextChars = 40;
int NumTextChars(double value, char* out, int& sepAt);
// The number that NumText's text of the value reads back as: the value to 15 significant
// digits, halves to even on its exact binary value.
double NumTextValue(double value);
// A single-precision value as the double its 7-digit decimal text reads as (1.1f gives 1.1).
double SingleToDouble(float value);
// A number formatted by a pattern of "0" (digit always shown), "#" (digit shown when needed)
// and "." (the decimal separator, written as the program's): "0.00", "0.##", "00", "0.".
// Halves round away from zero on the decimal text.
QString Format(double value, const QString& pattern);

// Whole-number conversions of a text or a number as the settings and records need them:
// either decimal separator, fractions rounded halves to even; 13 for a text that is not a
// number, 6 outside the type's range.
qint16 ToInt16(const QString& text);
qint32 ToInt32(const QString& text);
quint8 ToByte(const QString& text);
qint16 ToInt16(double value);
qint32 ToInt32(double value);
quint8 ToByte(double value);
// "True"/"False" in any letter case, or a number (0 false); 13 otherwise.
bool ToBool(const QString& text);
// The same on a text of ASCII characters.
qint16 ToInt16(QLatin1StringView text);
qint32 ToInt32(QLatin1StringView text);
quint8 ToByte(QLatin1StringView text);
bool ToBool(QLatin1StringView text);
// "True" / "False": how flags are written into the settings file.
QString BoolText(bool flag);

// Map view conversion between screen positions and world coordinates.
double ScreenWorldX(double value, bool toWorld);
double ScreenWorldY(double value, bool toWorld);
// A device position in whole pixels: halves to even; NaN gives 0 and values beyond a billion
// pixels are held at a billion, so a bad coordinate never overflows a pixel count.
qint32 RoundPixel(double value);

}  // namespace Servis
