#pragma once
// What sits on top of the contours: the conventional point symbols of sheets, segment labels
// written along their segment (upright, 0.4 mm from it) with an arrow, rotated fonts, texts at
// a point and the user's text objects of a sheet. On sheets every label is registered with the
// print view, which may move it by the offset the user gave it.
//
// Text is placed as the Windows text output places it: the position is the text's top-left
// corner (Qt draws from the baseline, so the ascent is added), a rotated text turns about that
// corner counter-clockwise, and a font height is the cell height (ascent plus descent) in
// typographic points.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "render/polapi.h"

class QPainter;
class tavTochka;
class tavPrintObject;
class tavPrintObjectUser;

namespace PolAPI {

// Point symbol codes.
inline constexpr qint32 kSymbolTriangle = 10200;
inline constexpr qint32 kSymbolSquare = 10300;
inline constexpr qint32 kSymbolCircle = 10400;

// A font of the map's face (setting poleFontName) whose cell is height points high (0: the
// setting poleFontSize), at the session's pixels per point.
QFont CreateRotatedFont(bool underline, bool italic, bool bold, double height);
// Forgets the fonts made (ResetState; the fonts installed may have changed).
void ForgetFonts();
// The cell height in pixels that a font of height points asks for.
qint32 FontCellPixels(double height);
// The font of point names on the screen: the map's font at its size in points as its em (the
// size every other program means), not shrunk to the cell.
QFont ScreenNameFont();

// Selects a font and its angle (degrees counter-clockwise) for the scope and restores the
// previous one after.
class FontScope {
public:
    FontScope(const QFont& font, double angle);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    QFont oldFont_;
    double oldAngle_;
};
// Sets the background mode and colour and, when colour >= 0, the text colour for the scope.
class TextColourScope {
public:
    TextColourScope(bool opaque, qint32 bkColor, qint32 textColor = -1);
    ~TextColourScope();
    TextColourScope(const TextColourScope&) = delete;
    TextColourScope& operator=(const TextColourScope&) = delete;

private:
    TextState old_;
};

// The text's extent in the selected font, unrotated.
QSize TextExtent(const QString& text);
// Writes one line with its top-left corner at (x, y) in the selected font, angle and colours.
void TextOut(QPainter& painter, qint32 x, qint32 y, const QString& text);

// A (possibly multi-line) text with its reference rectangle at (x, y), turned by angle about
// (x, y); colour 0 keeps the selected text colour. Returns the measured rectangle: moved to
// (x, y) for an unrotated text, at the origin for a rotated one.
QRect DrawTextAt(QPainter& painter, const QString& text, qint32 x, qint32 y, double angle, qint32 flags,
                 qint32 colour, bool blnOpaque);

// A point symbol at (row, col), or at the point's position when a point is given, and the
// point's name with its top-left corner there. With blnRegister the name is registered as a
// basis point's label (moved by its stored offset) and written in the style's point font;
// without a point nothing is registered or written for the name. Answers whether the symbol's
// centre lies within the painter's clip (the sheet's field), where a legend must explain it.
bool DrawTochka(QPainter& painter, const tavTochka* point, qint32 symbol, qint32 row, qint32 col,
                bool blnRegister);

// The segment from p1 to p2 (or between the positions when no points are given) in the pen,
// and, when text is not empty, the text along it: upright, centred on the middle, its lower
// edge 0.4 mm from the segment, registered with the print view (moved by its stored offset).
// Answers the text angle (0 when nothing is written).
double DrawLineLabel(QPainter& painter, const tavTochka* p1, const tavTochka* p2, qint32 row1, qint32 col1,
                     qint32 row2, qint32 col2, const QString& text, Pen pen = Pen::Arrow,
                     const tavTochka* basisPoint = nullptr);

// The layout object's font (its bold, italic and underline, its height in points; 0 the map's),
// unturned: the text is turned when drawn.
QFont CreateFont(const tavPrintObject& object);

// A user's text of a sheet (kind 1000; others are ignored): its text with the project's tags
// replaced, at the place of its anchor moved by its offset, turned, aligned, in its colour and on
// a white background when asked; registered with the print view with the size drawn.
void DrawPrintText(QPainter& painter, tavPrintObjectUser& object);

}  // namespace PolAPI
