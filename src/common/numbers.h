#pragma once
// Numbers: rounding by the user's setting, number texts in the program's locale form
// (decimal comma, as the stored files keep them), parsing of texts with either separator,
// integer conversions with range checks, and the map view's screen/world conversion.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace Servis {

// Rounds by bytOkruglType: 0 halves away from zero, 1 halves to even, 2 truncation
// (all on the number's 15-digit decimal text); any other type counts as 0.
double RoundBySetting(double value, int digits);
// Rounds on the 15-digit decimal text: halves away from zero, or to even with bankers.
double RoundDecimal(double value, int digits, bool bankers = false);
QString FormatTwoDecimals(double value);
QString FormatTwoDecimals2(double value);
double TruncateDigits(double value, int digits);

// Text to number; either decimal separator; an empty text gives 0; raises 13 for a text
// that is not a number and 6 for one out of range.
double StrToDbl(const QString& text);
// The same, answering false (value untouched) instead of raising.
bool TryStrToDbl(const QString& text, double& value);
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
// "True" / "False": how flags are written into the settings file.
QString BoolText(bool flag);

// Map view conversion between screen positions and world coordinates.
double ScreenWorldX(double value, bool toWorld);
double ScreenWorldY(double value, bool toWorld);

}  // namespace Servis
