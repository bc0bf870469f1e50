// Point symbols, segment labels, fonts and texts of labels.h.

#include "render/labels.h"

#include <QTransform>

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "common/numbers.h"
#include "common/predicates.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/point/point.h"
#include "model/print/print_user.h"
#include "model/point/zadachi_points.h"

namespace PolAPI {

namespace {

using Servis::RoundPixel;

QFontMetricsF Metrics(const QFont& font) { return QFontMetricsF(font); }

double Ppm() { return Servis::view().dblPixelsPerMMY; }

}  // namespace

qint32 FontCellPixels(double height) {
    if (height == 0) height = Servis::settings().poleFontSize;
    return RoundPixel(height * state().sngPixelsPerPoint);
}

namespace {

// The fonts made, by what each is made of (face, styles, cell): a sheet asks for the same few for
// every contour, and one font object shared is compared with itself at once when kept and drawn.
struct MadeFont {
    QString face;
    bool underline, italic, bold;
    qint32 cell;
    QFont font;
};

QList<MadeFont>& MadeFonts() {
    static QList<MadeFont> made;
    return made;
}

}  // namespace

QFont CreateRotatedFont(bool underline, bool italic, bool bold, double height) {
    const QString& face = Servis::settings().poleFontName;
    const qint32 cell = std::max(1, FontCellPixels(height));
    auto& made = MadeFonts();
    for (const MadeFont& m : made)
        if (m.cell == cell && m.underline == underline && m.italic == italic && m.bold == bold && m.face == face)
            return m.font;
    QFont font(face);
    font.setUnderline(underline);
    font.setItalic(italic);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferDefault);
    // A pixel size is the em; scale it so that ascent plus descent make the cell.
    font.setPixelSize(cell);
    const QFontMetricsF fm = Metrics(font);
    const double got = fm.ascent() + fm.descent();
    if (got > 0) font.setPixelSize(std::max(1, RoundPixel(cell * double(cell) / got)));
    if (made.size() >= 64) made.clear();
    made.append({face, underline, italic, bold, cell, font});
    return font;
}

void ForgetFonts() { MadeFonts().clear(); }

QFont ScreenNameFont() {
    QFont font(Servis::settings().poleFontName);
    font.setStyleStrategy(QFont::PreferDefault);
    font.setPixelSize(std::max(1, FontCellPixels(0)));
    return font;
}

FontScope::FontScope(const QFont& font, double angle) : oldFont_(state().text.font), oldAngle_(state().text.angle) {
    state().text.font = font;
    state().text.angle = angle;
}

FontScope::~FontScope() {
    state().text.font = oldFont_;
    state().text.angle = oldAngle_;
}

TextColourScope::TextColourScope(bool opaque, qint32 bkColor, qint32 textColor) : old_(state().text) {
    state().text.opaque = opaque;
    state().text.bkColor = bkColor;
    if (textColor >= 0) state().text.textColor = textColor;
}

TextColourScope::~TextColourScope() {
    auto& t = state().text;
    t.opaque = old_.opaque;
    t.bkColor = old_.bkColor;
    t.textColor = old_.textColor;
}

namespace {

// A text's measures in a font: its extent as the drawing places it, and its exact advance.
struct Measure {
    QSize extent;
    double advance = 0;
};

Measure Measured(const QString& text) {
    // A sheet measures each point name to place it and again to register it, and a map or sheet
    // measures the same few names over and over: the measures are kept by font and text (a few
    // thousand at most, then forgotten all at once).
    struct FontMeasures {
        QFont font;
        QHash<QString, Measure> byText;
    };
    static QList<FontMeasures> fonts;
    static qsizetype kept = 0, last = 0;
    const QFont& font = state().text.font;
    FontMeasures* known = last < fonts.size() && fonts[last].font == font ? &fonts[last] : nullptr;
    for (qsizetype i = 0; !known && i < fonts.size(); ++i)
        if (fonts[i].font == font) {
            known = &fonts[i];
            last = i;
        }
    if (known) {
        const auto it = known->byText.constFind(text);
        if (it != known->byText.constEnd()) return *it;
    }
    const QFontMetricsF fm = Metrics(font);
    const double advance = fm.horizontalAdvance(text);
    const Measure measure{QSize(RoundPixel(advance), RoundPixel(fm.ascent() + fm.descent())), advance};
    if (kept >= 8192 || (!known && fonts.size() >= 16)) {
        fonts.clear();
        kept = 0;
        known = nullptr;
    }
    if (!known) {
        known = &fonts.emplace_back(FontMeasures{font, {}});
        last = fonts.size() - 1;
    }
    ++kept;
    return *known->byText.insert(text, measure);
}

}  // namespace

QSize TextExtent(const QString& text) { return Measured(text).extent; }

namespace {

// A text whose box lies wholly outside the painter's clip is left out: a sheet's file then holds
// no label outside the drawing field (a clipped text would still be in it, only hidden).
bool OutsideClip(const QPainter& painter, const QRectF& box) {
    return painter.hasClipping() && !painter.clipBoundingRect().intersects(box);
}

}  // namespace

void TextOut(QPainter& painter, qint32 x, qint32 y, const QString& text) {
    const TextState& t = state().text;
    // The metrics of the last font written with, kept: a map writes thousands of names in one font.
    static QFont lastFont;
    static double ascent = 0, height = 0;
    static bool known = false;
    if (!known || !(t.font == lastFont)) {
        const QFontMetricsF fm = Metrics(t.font);
        lastFont = t.font;
        ascent = fm.ascent();
        height = fm.ascent() + fm.descent();
        known = true;
    }
    if (painter.font() != t.font) painter.setFont(t.font);
    const QColor colour = ToQColor(t.textColor);
    if (painter.pen().color() != colour || painter.pen().style() != Qt::SolidLine) painter.setPen(colour);
    if (painter.hasClipping() && !painter.clipBoundingRect().contains(QPointF(x, y))) {
        // Measured only when its corner is outside: most labels lie well inside.
        const double width = Measured(text).advance;
        QTransform turn;
        turn.translate(x, y);
        turn.rotate(-t.angle);
        if (OutsideClip(painter, turn.mapRect(QRectF(0, 0, width, height)))) return;
    }
    if (t.angle == 0 && !t.opaque) {
        painter.drawText(QPointF(x, y + ascent), text);
        return;
    }
    painter.save();
    painter.translate(x, y);
    if (t.angle != 0) painter.rotate(-t.angle);
    if (t.opaque) painter.fillRect(QRectF(0, 0, QFontMetricsF(t.font).horizontalAdvance(text), height), ToQColor(t.bkColor));
    painter.drawText(QPointF(0, ascent), text);
    painter.restore();
}

QRect DrawTextAt(QPainter& painter, const QString& text, qint32 x, qint32 y, double angle, qint32 flags,
                 qint32 colour, bool blnOpaque) {
    TextColourScope colours(blnOpaque || state().text.opaque, state().text.bkColor,
                            colour != 0 ? colour : -1);
    const TextState& t = state().text;
    const QFontMetricsF fm = Metrics(t.font);
    QRect rect = fm.boundingRect(QRectF(), flags, text).toAlignedRect();
    rect.moveTopLeft(QPoint(0, 0));
    painter.save();
    if (angle == 0) {
        rect.translate(x, y);
    } else {
        painter.translate(x, y);
        painter.rotate(-angle);
    }
    if (OutsideClip(painter, rect)) {
        painter.restore();
        return rect;
    }
    if (t.opaque) painter.fillRect(rect, ToQColor(t.bkColor));
    painter.setFont(t.font);
    painter.setPen(ToQColor(t.textColor));
    painter.drawText(rect, flags, text);
    painter.restore();
    return rect;
}

bool DrawTochka(QPainter& painter, const tavTochka* point, qint32 symbol, qint32 row, qint32 col, bool blnRegister) {
    DrawState& s = state();
    const double d = Servis::IsKKR() ? 1.0 : 2.0;
    const double m = Ppm();
    if (point) point->GetScreenCoord(row, col);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (symbol == kSymbolCircle) {
        const qint32 w = RoundPixel(d * m);
        const QRect box(RoundPixel(col - d * m / 2), RoundPixel(row - d * m / 2), w, w);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(box);
        painter.setPen(SessionPen(Pen::Black));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
    } else if (symbol == kSymbolSquare || symbol == kSymbolTriangle) {
        QPolygon shape;
        if (symbol == kSymbolSquare) {
            shape << QPoint(RoundPixel(col - m), RoundPixel(row + m)) << QPoint(RoundPixel(col - m), RoundPixel(row - m))
                  << QPoint(RoundPixel(col + m), RoundPixel(row - m)) << QPoint(RoundPixel(col + m), RoundPixel(row + m));
        } else {
            shape << QPoint(RoundPixel(col - 1.5 * m), RoundPixel(row + 0.866 * m))
                  << QPoint(col, RoundPixel(row - 1.732 * m))
                  << QPoint(RoundPixel(col + 1.5 * m), RoundPixel(row + 0.866 * m));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(shape, Qt::WindingFill);
        painter.setPen(SessionPen(Pen::Red));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(shape);
    }
    const qint32 w = RoundPixel(0.2 * m);
    painter.setPen(SessionPen(Pen::Black));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(RoundPixel(col - 0.2 * m / 2), RoundPixel(row - 0.2 * m / 2), w, w));
    painter.restore();
    const bool shown = !painter.hasClipping() || painter.clipBoundingRect().contains(QPointF(col, row));
    if (!point) return shown;
    if (blnRegister) {
        const QString name = point->Name();
        if (s.printView) s.printView->AddIshPunktObject(*point, name, col, row);
        FontScope font(CreateRotatedFont(false, false, false, s.printSetting->StyleMain->FontHeightTochki), 0);
        TextOut(painter, col, row, name);
        return shown;
    }
    TextOut(painter, col, row, point->Name());
    return shown;
}

double DrawLineLabel(QPainter& painter, const tavTochka* p1, const tavTochka* p2, qint32 row1, qint32 col1,
                     qint32 row2, qint32 col2, const QString& text, Pen pen, const tavTochka* basisPoint) {
    DrawState& s = state();
    if (p1 && p2) {
        p1->GetScreenCoord(row1, col1);
        p2->GetScreenCoord(row2, col2);
    }
    const QPen& qpen = SessionPen(pen);
    painter.save();
    painter.setPen(qpen);
    painter.drawLine(col1, row1, col2, row2);
    if (pen == Pen::Arrow && (col1 != col2 || row1 != row2)) {
        // The filled arrowhead at p2: arrowHeight long and arrowWidth wide, in pen widths.
        const double pw = std::max(1.0, qpen.widthF());
        const double len = std::hypot(double(col2 - col1), double(row2 - row1));
        const double ux = (col2 - col1) / len, uy = (row2 - row1) / len;
        const double h = s.arrowHeight * pw, half = s.arrowWidth * pw / 2;
        const QPointF tip(col2, row2), base(col2 - ux * h, row2 - uy * h);
        const QPolygonF head{tip, base + QPointF(-uy * half, ux * half), base + QPointF(uy * half, -ux * half)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(qpen.color());
        painter.drawPolygon(head);
    }
    painter.restore();
    if (text.isEmpty()) return 0;

    // Directions in the world: from the points, else from the positions (north is up).
    const Zadachi::XY w1 = p1 ? Zadachi::ToXY(*p1) : Zadachi::XY{-double(row1), double(col1)};
    const Zadachi::XY w2 = p2 ? Zadachi::ToXY(*p2) : Zadachi::XY{-double(row2), double(col2)};
    double dir = Zadachi::RasstDirr(w1, w2, false);
    const double L = Zadachi::RasstDirr(w1, w2, true);
    double ang = Zadachi::Ugol360(Zadachi::MathToDirr(dir));
    if (ang > 90 && ang < 270) ang -= 180;

    const qint32 height = s.printSetting->StyleMain->FontHeightTochki;
    const QFont font = CreateRotatedFont(false, false, false, height);
    QSize extent;
    {
        FontScope plain(font, 0);
        extent = TextExtent(text);
    }
    const double cx = extent.width(), cy = extent.height();
    qint32 rowM = 0, colM = 0;
    if (p1) {
        double d = dir;
        const auto mid = Zadachi::PolarTochka(*p1, d, L / 2);
        mid->GetScreenCoord(rowM, colM);
    } else {
        rowM = RoundPixel((row1 + row2) / 2.0);
        colM = RoundPixel((col1 + col2) / 2.0);
    }
    // Start half the text's width before the middle, towards the segment's left end on the page.
    const double a = colM > col1 ? Zadachi::Ugol360(dir - 180) : Zadachi::Ugol360(dir);
    const qint32 rowA = RoundPixel(-Zadachi::PolarX(-rowM, a, cx / 2));
    const qint32 colA = RoundPixel(Zadachi::PolarY(colM, a, cx / 2));
    // Then off the segment to the side the glyph tops face, 0.4 mm plus the text's height.
    const double o = dir > 0 && dir <= 180 ? dir - 90 : dir + 90;
    const double b = Zadachi::Ugol360(o);
    const double off = 0.4 * Ppm() + cy;
    qint32 row = RoundPixel(-Zadachi::PolarX(-rowA, b, off));
    qint32 col = RoundPixel(Zadachi::PolarY(colA, b, off));
    if (s.printView && p1) s.printView->AddLineObject(*p1, basisPoint, text, col, row, ang);
    FontScope rotated(font, ang);
    TextOut(painter, col, row, text);
    return ang;
}

QFont CreateFont(const tavPrintObject& object) {
    return CreateRotatedFont(object.FontUnd, object.FontTilt, object.FontBold, object.FontHeight);
}

void DrawPrintText(QPainter& painter, tavPrintObjectUser& object) {
    std::shared_ptr<tavPrintObject> o = object.objPrintObject;
    if (!o || o->TypeObject != tavPrintObject::kUser) return;
    DrawState& s = state();
    qint32 x = 0, y = 0;
    object.GetScreenCoord(y, x, s.sngPixelsPerPoint);
    FontScope font(CreateFont(*o), 0);
    const QString text = o->TextWithReplace();
    static constexpr qint32 kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const qint32 flags = kAlign[o->Align <= 2 ? o->Align : 0];
    // Measured first: the print view moves the place by the object's offset.
    QRect box = QFontMetricsF(s.text.font).boundingRect(QRectF(), flags, text).toAlignedRect();
    if (s.printView) s.printView->AddTextObject(o, o->Text, x, y, o->FontHeight, box.width(), box.height());
    DrawTextAt(painter, text, x, y, o->angle(), flags, o->Color, o->FontFill);
}

}  // namespace PolAPI
