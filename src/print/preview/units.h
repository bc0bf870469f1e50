#pragma once
// The preview's units of length and its small text rules, apart from any surface:
// the unit codes of ScaleMode (1 twips, 2 points, 3 pixels, 4 characters, 5 inches,
// 6 millimetres, 7 centimetres) with their twips per unit, the unit texts of a length given as
// text, the number reading of such a text, the three-decimal rounding of a converted length,
// the text normalisation of paragraphs and text boxes, and the character set of a code page.

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace PrintPreviewUnits {

inline constexpr qint32 kTwips = 1, kPoints = 2, kPixels = 3, kCharacters = 4, kInches = 5, kMillimetres = 6,
                        kCentimetres = 7;

// Twips per unit of the code; for pixels the surface's twips per pixel is given. Any code
// outside 1..7 raises 13 (a type mismatch, as any other length that cannot be taken).
double TwipsPerUnit(qint32 code, bool horizontal, double twipsPerPixel);

// A length given as text is searched, case-sensitively and anywhere, for these texts in this
// order; the first found decides. The code of "%" is 0 (a share of the page).
struct UnitText {
    QLatin1StringView text;
    qint32 code;
};
inline constexpr UnitText kUnitTexts[] = {
    {QLatin1StringView("cm"), kCentimetres}, {QLatin1StringView("mm"), kMillimetres},
    {QLatin1StringView("in"), kInches},      {QLatin1StringView("px"), kPixels},
    {QLatin1StringView("tw"), kTwips},       {QLatin1StringView("pt"), kPoints},
    {QLatin1StringView("ch"), kCharacters},  {QLatin1StringView("%"), 0},
};

// The number at the start of a text, "." as the decimal point: blanks are skipped, reading stops
// at the first character that cannot continue the number, and nothing readable gives 0.
double LeadingNumber(const QString& text);

// A value left as text, read with the user's locale decimal separator (QLocale()); a text that
// is no number raises 13.
double LocaleNumber(const QString& text);

// A device coordinate: the whole pixel, a half going to the even neighbour.
int WholePixel(double value);

// Three decimals, a half going to the even neighbour, as a single-precision value.
float Round3(double value);

// Every CR LF and then every remaining LF becomes CR; NULs are removed; a Tab becomes five
// blanks.
QString NormalizeText(const QString& text);

// The character set of a code page written as text, compared as text: "1251" is 204, any
// text without a row 0.
qint16 CharSetFromCodePage(const QString& codePage);
// The program's code page is Windows-1251 on every system: 204.
qint16 CharSetFromLocale();

}  // namespace PrintPreviewUnits
