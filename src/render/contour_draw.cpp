// The per-contour drawing of contour_draw.h.

#include "render/contour_draw.h"

#include <QPainter>
#include <QPolygon>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/cadastral_numbers.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/sized_list.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "render/labels.h"

namespace PolAPI {

namespace {

using Servis::RoundPixel;

constexpr qint32 Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The segment from a to b reaches into the painter's clip (the sheet's field).
bool OnPage(const QPainter& painter, QPoint a, QPoint b) {
    return !painter.hasClipping() || painter.clipBoundingRect().intersects(QRectF(a, b).normalized().adjusted(-1, -1, 1, 1));
}
constexpr qint32 kWhite = Rgb(255, 255, 255);
constexpr qint32 kYellow = Rgb(255, 255, 0);

bool In(qint32 v, std::initializer_list<qint32> codes) { return std::find(codes.begin(), codes.end(), v) != codes.end(); }

qint32 ChangedParcelCount() {
    qint32 n = 0;
    for (const auto& p : Servis::project().collPolygons)
        if (p->TipPod == 10 || p->TipPod == 12) ++n;
    return n;
}

bool IsBlockNumber(const QString& text) {
    bool ok = false;
    Servis::TestKNFormat(text, Servis::KNBlock, ok);
    return ok;
}

// One generalisation pass over C (index 0 the last point) against the bound B.
qint32 SkipRuns(const QList<double>& C, double B, bool below, QList<bool>& skip) {
    const qsizetype n = C.size() - 1;
    auto beyond = [&](qsizetype i) { return below ? C[i] < B : C[i] > B; };
    qint32 dropped = 0;
    bool open = false;
    for (qsizetype i = 1; i <= n - 1; ++i) {
        if (skip[i]) {
            open = false;
            continue;
        }
        if (!open) {
            open = !skip[i - 1] && beyond(i - 1) && beyond(i);
            if (!open) continue;
        }
        if (!skip[i + 1] && beyond(i + 1)) {
            skip[i] = true;
            ++dropped;
        } else {
            open = false;
        }
    }
    return dropped;
}

QPolygon KeptPolygon(const ScreenPoints& sp) { return QPolygon(sp.ptsNew); }

// Whether the contour's points may appear on this target at all.
bool PointsAllowed(const tavPolygon& c, bool blnPrint) {
    const DrawState& s = state();
    if (!blnPrint || !s.blnCherteg) return true;
    if (Servis::IsTP()) return c.IsStroenie(true) || c.IsConstruction(false, nullptr);
    if (Servis::IsMP()) return !c.IsSmegn();
    if (Servis::IsKKR()) {
        const bool kinds4041 = s.bytChertegKind == 40 || s.bytChertegKind == 41;
        return kinds4041 ? c.IsKKR_NO : !c.IsKKR_NO;
    }
    return true;
}

bool NamesShown(const tavPolygon& c, bool blnPrint) {
    const bool smegn = Servis::settings().blnShowSmegnTochki;
    if (!blnPrint) return c.IsSmegn() ? smegn : true;
    if (!state().printSetting->IsTochkiName) return false;
    return c.IsSmegn() ? !state().blnCherteg && smegn : true;
}

}  // namespace

quint8 DefaultAlpha() {
    const int koef = std::clamp<int>(Servis::settings().koefTransparent, 0, 100);
    return quint8(RoundPixel(255 - koef * 2.55));
}

qint32 SetColor(const tavPolygon& c, bool blnPrint, qint16& intFillStyle, quint8& bytBrushAlpha, bool blnSelected,
                bool blnActive) {
    if (state().blnCherteg) return kWhite;
    const qint32 background = blnPrint ? kWhite : Servis::settings().poleBackColor;
    const qint32 kind = c.TipPod;
    qint32 colour = 0;
    if (blnActive) {
        colour = Servis::settings().lngColorZalivka;
        bytBrushAlpha = 51;
    } else if (In(kind, {0, 2})) {
        colour = Rgb(51, 204, 51);
    } else if (kind == 3) {
        colour = Rgb(51, 204, 51);
        intFillStyle = 4;
    } else if (In(kind, {5, 7})) {
        colour = Rgb(102, 255, 102);
    } else if (kind == 10) {
        colour = Rgb(204, 204, 51);
        if (ChangedParcelCount() > 1 && c.IsFirstIzmen(false)) intFillStyle = 4;
    } else if (kind == 12) {
        colour = Rgb(204, 204, 51);
    } else if (kind == 15) {
        colour = Rgb(102, 153, 153);
    } else if (kind == 20) {
        const bool zone = c.IsTerritorialZoneByName();
        colour = zone ? Rgb(129, 88, 165) : Rgb(204, 204, 204);
        if (IsBlockNumber(c.OboznT(true, false, false))) intFillStyle = 4;
        if (zone && Servis::settings().koefTransparent < 50) bytBrushAlpha = 102;
    } else if (kind == 30) {
        colour = background;
    } else if (kind == 34) {
        colour = Rgb(102, 153, 204);
    } else if (In(kind, {35, 37, 90})) {
        colour = Rgb(255, 102, 51);
    } else if (In(kind, {40, 42, 92})) {
        colour = Rgb(255, 204, 153);
    } else if (In(kind, {45, 47})) {
        colour = Rgb(102, 153, 255);
    } else if (In(kind, {50, 52})) {
        colour = Rgb(102, 255, 255);
    } else if (kind == 58) {
        colour = Rgb(255, 204, 102);
    } else if (In(kind, {63, 93})) {
        colour = Rgb(204, 153, 102);
    } else if (kind == 65) {
        const auto parent = c.Parent();
        const auto grand = parent ? parent->Parent() : nullptr;
        if (grand && grand.get() != &c) {
            quint8 privateAlpha = 0;
            colour = SetColor(*grand, blnPrint, intFillStyle, privateAlpha, false);
        } else {
            colour = background;
        }
    } else if (kind == 68) {
        colour = 0;
        intFillStyle = 4;
    }
    if (blnSelected) colour = kYellow;
    if (bytBrushAlpha == 255) bytBrushAlpha = DefaultAlpha();
    return colour;
}

void GeneralizationToScreen(tavPolygon& c, ScreenPoints& sp) {
    const qsizetype n = c.objTochki->Count();
    sp.blnSkipScreen = Servis::SizedList<bool>(n + 1, false);
    if (c.tochkiXPI.size() != n + 1) c.KalkMaxMin(true);
    qint32 dropped = 0;
    if (n > 0) {
        const double Xbottom = Servis::ScreenWorldX(Servis::view().ViewHeight, true);
        const double Xtop = Servis::ScreenWorldX(0, true);
        const double Yleft = Servis::ScreenWorldY(0, true);
        const double Yright = Servis::ScreenWorldY(Servis::view().ViewWidth, true);
        dropped += SkipRuns(c.tochkiXPI, Xbottom, true, sp.blnSkipScreen);
        dropped += SkipRuns(c.tochkiXPI, Xtop, false, sp.blnSkipScreen);
        dropped += SkipRuns(c.tochkiYPI, Yleft, true, sp.blnSkipScreen);
        dropped += SkipRuns(c.tochkiYPI, Yright, false, sp.blnSkipScreen);
    }
    sp.lngNewBound = qint32(n - dropped);
    sp.blnTochkiToScreen = sp.lngNewBound <= 2000;
}

void SetPts(const tavPolygon& c, ScreenPoints& sp, double X0, double Y0) {
    const auto& v = Servis::view();
    const qsizetype n = c.objTochki->Count();
    sp.ptsAll.clear();
    sp.ptsNew.clear();
    if (n == 0) return;
    sp.ptsAll.reserve(n);
    sp.ptsNew.reserve(sp.lngNewBound);
    const bool skipKnown = sp.blnSkipScreen.size() == n + 1;
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& p = c.objTochki->Item(i);
        const QPoint pt(RoundPixel(((p->Y - Y0) / v.ViewScale + v.ViewScreenX0) * v.dblPixelsPerMMX),
                        RoundPixel(((X0 - p->X) / v.ViewScale + v.ViewScreenY0) * v.dblPixelsPerMMY));
        sp.ptsAll.append(pt);
        if (!skipKnown || !sp.blnSkipScreen[i]) sp.ptsNew.append(pt);
    }
    sp.lngNewBound = qint32(sp.ptsNew.size());
}

void DrawGdipAddPathPolygonI(const ScreenPoints& sp, QPainterPath& path) {
    if (sp.ptsNew.isEmpty()) return;
    path.addPolygon(QPolygonF(KeptPolygon(sp)));
    path.closeSubpath();
}

void DrawGdipFillPolygonI(QPainter& painter, const ScreenPoints& sp, const QBrush& brush, const QPen& pen) {
    if (sp.ptsNew.isEmpty()) return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPolygon(KeptPolygon(sp), Qt::WindingFill);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(KeptPolygon(sp));
    painter.restore();
}

void DrawPolygon(QPainter& painter, const ScreenPoints& sp) {
    if (sp.ptsNew.isEmpty()) return;
    painter.save();
    painter.setPen(state().gdiPen);
    painter.setBrush(state().gdiBrush);
    painter.drawPolygon(KeptPolygon(sp), Qt::OddEvenFill);
    painter.restore();
}

void DrawPolyline(QPainter& painter, const ScreenPoints& sp) {
    if (sp.ptsNew.isEmpty()) return;
    painter.save();
    painter.setPen(state().gdiPen);
    if (sp.ptsNew.size() == 1) painter.drawPoint(sp.ptsNew.first());
    else painter.drawPolyline(KeptPolygon(sp));
    painter.restore();
}

void PlaceTochkaLabel(const tavPolygon& c, qsizetype i, const QString& name, qint32& x, qint32& y) {
    const QSize ext = TextExtent(name);
    const double cx = ext.width(), cy = ext.height();
    const double r = state().lngTochkaRadius;
    const double a = c.dirrVynos2(i, true);
    if (a < 45 || a > 315) {
        x = RoundPixel(x - cx / 2);
        y = RoundPixel(y - cy - r / 1.5);
    } else if (a < 135) {
        x = RoundPixel(x + r);
        y = RoundPixel(y - cy / 2);
    } else if (a < 225) {
        x = RoundPixel(x - cx / 2);
        y = RoundPixel(y + r / 1.5);
    } else {
        x = RoundPixel(x - cx - r);
        y = RoundPixel(y - cy / 2);
    }
}

std::function<QString(const tavPolygon& contour, qsizetype i)>& SheetPointLabel() {
    static std::function<QString(const tavPolygon&, qsizetype)> hook;
    return hook;
}

void DrawTochki(QPainter& painter, tavPolygon& c, bool blnPrint) {
    DrawState& s = state();
    if (!PointsAllowed(c, blnPrint)) return;
    const bool names = NamesShown(c, blnPrint);
    const bool circles = Servis::settings().blnDrawCircle;
    ScreenPoints& sp = Screen(c);
    if ((!names && !circles) || !sp.blnTochkiToScreen) return;
    const bool sheet = s.blnCherteg;
    const bool autoPlace = blnPrint && s.printSetting->IsTochkiName && s.printSetting->IsTochkiAuto;
    // On the screen a name is read beside its marker, in the map's font at its full size.
    const bool screen = !blnPrint && !sheet;
    std::optional<FontScope> screenFont;
    if (screen && names) screenFont.emplace(ScreenNameFont(), 0);
    const qint32 nameShift = screen && circles ? s.lngTochkaRadius + 1 : 0;
    const qsizetype n = std::min<qsizetype>(c.objTochki->Count(), sp.ptsAll.size());
    const bool skipKnown = sp.blnSkipScreen.size() > n;
    // The register: a point by its rounded coordinates, its key made once for the look-up before
    // it is drawn and the registration after the contour's points are. The keys of a contour are
    // made first and their places in the register fetched together, not one by one as drawn.
    const bool registers = blnPrint && c.tochkiXR.size() == c.objTochki->Count() + 1 &&
                            c.tochkiYR.size() == c.tochkiXR.size();
    QVarLengthArray<DrawnPoints::Key, 64> keys(registers ? c.tochkiXR.size() : 0);
    for (qsizetype i = 1; i < keys.size(); ++i) {
        keys[i] = DrawnPoints::KeyOf(c.tochkiXR[i], c.tochkiYR[i]);
        s.collTochkiDrawn.Prefetch(keys[i]);
    }
    for (qsizetype i = 1; i <= n; ++i) {
        if (skipKnown && sp.blnSkipScreen[i]) continue;
        const auto& pt = c.objTochki->Item(i);
        if (sheet && i < c.tochkiXR.size() && i < c.tochkiYR.size()) {
            const DrawnPoints::Key key = i < keys.size() ? keys[i] : DrawnPoints::KeyOf(c.tochkiXR[i], c.tochkiYR[i]);
            if (s.collTochkiDrawn.Exists(key)) continue;
        }
        const auto& label = SheetPointLabel();
        const QString name = !sheet ? pt->NameScreen() : label ? label(c, i) : pt->NameFull(false);
        qint32 x = sp.ptsAll[i - 1].x(), y = sp.ptsAll[i - 1].y();
        if (sheet && c.IsShema()) {
            const int basis = s.basisPointKind ? s.basisPointKind(name) : 0;
            if (basis != 0) {
                const bool satellite = Servis::CurrentMetodIndex() == 1;
                // The basis points' own drawing registers and writes their names: the marker is
                // given the position only and registers nothing.
                if (!satellite && DrawTochka(painter, nullptr, basis == 2 ? kSymbolSquare : kSymbolTriangle, y, x, true))
                    (basis == 2 ? s.legendGeodetic.boundaryNetwork : s.legendGeodetic.stateNetwork) = true;
                continue;
            }
            if (DrawTochka(painter, nullptr, kSymbolCircle, y, x, false)) s.legendGeodetic.schemePoints = true;
            if (names) {
                if (s.printView) s.printView->AddTochkaObject(*pt, name, x, y, PrintFontHeightTochki(c));
                TextOut(painter, x, y, name);
            }
            continue;
        }
        if (circles) {
            painter.setPen(s.gdiPen);
            if (sheet && Servis::IsMP() && pt->IsPointType())
                painter.setBrush(PointTypeFill(pt->PointType));
            else
                painter.setBrush(s.gdiBrush);
            const qint32 r = s.lngTochkaRadius;
            painter.drawEllipse(QRect(x - r, y - r, 2 * r, 2 * r));
        }
        if (!names) continue;
        std::optional<FontScope> special;
        if (sheet && c.IsUtr(false))
            special.emplace(CreateRotatedFont(true, true, false, PrintFontHeightTochki(c)), 0);
        if (sheet && pt->IsDeltaTochka()) {
            if (s.printView) s.printView->AddTochkaObject(*pt, name, x, y, PrintFontHeightTochki(c));
        } else if (autoPlace) {
            PlaceTochkaLabel(c, i, name, x, y);
            if (sheet && s.printView) s.printView->AddTochkaObject(*pt, name, x, y, PrintFontHeightTochki(c));
        }
        TextOut(painter, x + nameShift, y, name);
    }
    if (c.VnutrKonturs) {
        for (const auto& v : *c.VnutrKonturs) {
            if (!v->ToVisible || !v->isPolVisible(false)) continue;
            ScreenPoints& vp = Screen(*v);
            if (vp.ptsAll.isEmpty()) {
                GeneralizationToScreen(*v, vp);
                SetPts(*v, vp, Servis::view().ViewWorldX0, Servis::view().ViewWorldY0);
            }
            DrawTochki(painter, *v, blnPrint);
        }
    }
    if (registers) {
        // Every point of the contour, as tavPolygon::TochkiToCollCoord registers them.
        for (qsizetype i = 1; i < keys.size(); ++i) s.collTochkiDrawn.Add(keys[i]);
    }
}

void DrawGdipPrintView(QPainter& painter, tavPolygon& c, Pen penNew, Pen penOld) {
    DrawState& s = state();
    ScreenPoints& sp = Screen(c);
    const qsizetype n = std::min<qsizetype>(c.objTochki->Count(), sp.ptsAll.size());
    if (n < 2) return;
    const bool main = c.IsMainObject(true);
    const bool lengths = c.IsShema() && Servis::settings().blnAddDistToShema;
    const bool building = c.IsOKS(true, true, true, false);
    const Pen buildingPen = c.IsObr() ? penNew : penOld;
    const bool line = c.IsLine(true, true);
    // Directions to the scheme's points: for the contours that are neither schemes, nor ceasing
    // kinds 15 and 63, nor parcels not measured.
    const bool arrows = s.directionFrom && !c.IsShema() && c.TipPod != 15 && c.TipPod != 63 &&
                        !(c.IsUch(false) && c.NotIzmer);
    const bool scheme = s.blnCherteg && c.IsShema();
    // The painter's pen as each side left it before: a side drawn alone puts it back; a label
    // drawn along a side leaves its text's pen. Sides in a row set their pen only when it changes.
    QPen left = painter.pen();
    int drawing = -1;  // the session pen of the sides in a row, -1 none
    for (qsizetype i = 1; i <= n; ++i) {
        if (i == n && line) break;
        const QPoint a = sp.ptsAll[i - 1];
        const QPoint b = i == n ? sp.ptsAll[0] : sp.ptsAll[i];
        if (scheme && OnPage(painter, a, b)) s.legendGeodetic.schemeSides = true;
        Pen pen = buildingPen;
        if (!building) {
            if (c.IsNewLine(i)) {
                pen = penNew;
                if (main) s.blnLegendNewGran = true;
            } else {
                pen = penOld;
                if (main) s.blnLegendOldGran = true;
            }
            const auto& pt = c.objTochki->Item(i);
            if (Servis::IsMP() && pt->IsGranType()) pen = GranTypePen(pt->GranType, pen);
        }
        if (lengths) {
            if (drawing >= 0) painter.setPen(left);
            drawing = -1;
            const auto p2 = c.TochkaNext(i);
            DrawLineLabel(painter, c.objTochki->Item(i).get(), p2.get(), a.y(), a.x(), b.y(), b.x(),
                          Servis::NumText(c.RasstShortDistGPokrugl(i, true)), pen, nullptr);
            left = painter.pen();
        } else {
            if (drawing != int(pen)) painter.setPen(SessionPen(pen));
            drawing = int(pen);
            painter.drawLine(a, b);
        }
        if (arrows) {
            const auto& pt = c.objTochki->Item(i);
            if (const auto from = s.directionFrom(*pt)) {
                qint32 row = 0, col = 0;
                from->GetScreenCoord(row, col);
                if (OnPage(painter, QPoint(col, row), a)) s.legendGeodetic.directions = true;
                if (drawing >= 0) painter.setPen(left);
                drawing = -1;
                DrawLineLabel(painter, from.get(), pt.get(), 0, 0, 0, 0, QString());
                left = painter.pen();
            }
        }
    }
    if (drawing >= 0) painter.setPen(left);
}

QColor PointTypeFill(qint32 PointType) { return PointType == 2 ? QColor(Qt::white) : QColor(Qt::black); }

Pen GranTypePen(qint32 GranType, Pen other) {
    switch (GranType) {
    case 3: return Pen::Red;
    case 4: return Pen::Black;
    case 5: return Pen::RedDash;
    case 6: return Pen::BlackDash;
    default: return other;
    }
}

QImage ConventionalSign(qint32 code, QSize size) {
    if (code < 1 || code > 6 || size.isEmpty()) return QImage();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int h = size.height();
    if (code <= 2) {
        const qreal r = std::max(3.0, h / 4.0);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(PointTypeFill(code));
        painter.drawEllipse(QPointF(size.width() / 2.0, h / 2.0), r, r);
    } else {
        const double width = std::max(2, h / 8);
        painter.setPen(SheetPen(GranTypePen(code, Pen::Black), width, std::max(2, h / 5)));
        painter.drawLine(QPointF(0, h / 2.0), QPointF(size.width(), h / 2.0));
    }
    return img;
}

const tavPrintStyle& PrintStyleOf(const tavPolygon& c) {
    return c.IsMainObject(true) ? *state().printSetting->StyleMain : *state().printSetting->StyleEtc;
}

quint32 PrintColorFill(const tavPolygon& c) {
    const tavPrintStyle& st = PrintStyleOf(c);
    return ColorToARGB(st.ColorFill, st.TransparencyFill);
}
quint8 PrintFontHeightTochki(const tavPolygon& c) { return PrintStyleOf(c).FontHeightTochki; }
quint8 PrintFontHeightObozn(const tavPolygon& c) { return PrintStyleOf(c).FontHeightObozn; }
bool PrintFontFillTochki(const tavPolygon& c) { return PrintStyleOf(c).IsFontFillTochki; }
bool PrintFontFillObozn(const tavPolygon& c) { return PrintStyleOf(c).IsFontFillObozn; }
qint32 PrintColorFontFillTochki(const tavPolygon& c) { return PrintStyleOf(c).ColorFontFillTochki; }
qint32 PrintColorFontFillObozn(const tavPolygon& c) { return PrintStyleOf(c).ColorFontFillObozn; }

}  // namespace PolAPI
