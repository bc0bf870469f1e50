// The contour drawing of polygons_draw.h.

#include "render/polygons_draw.h"

#include <QPainter>
#include <cmath>
#include <exception>
#include <optional>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "render/contour_draw.h"
#include "render/labels.h"

namespace PolAPI {

namespace {

using Servis::RoundPixel;

constexpr qint32 kGreenColour = 0x00FF00;

// Runs one step of a contour's drawing; a failure skips the step only.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The pixel position of the contour's first point.
QPoint FirstPointPx(const tavPolygon& c) {
    const auto& v = Servis::view();
    const auto& p = c.objTochki->Item(1);
    return QPoint(RoundPixel(v.dblPixelsPerMMX * ((p->Y - v.ViewWorldY0) / v.ViewScale + v.ViewScreenX0)),
                  RoundPixel(v.dblPixelsPerMMY * ((v.ViewWorldX0 - p->X) / v.ViewScale + v.ViewScreenY0)));
}

// The pens of new and existing sides of a contour drawn in the sheet style.
std::pair<Pen, Pen> SheetPens(const tavPolygon& c, bool kvartal) {
    if (c.IsUch(false)) {
        if (c.IsUtr(false)) return {Pen::BlackDash, Pen::BlackDash};
        if (kvartal) return {Pen::Kvartal, Pen::Kvartal};
        return {Pen::Red, Pen::Black};
    }
    if (c.IsOKS(true, true, true, false)) {
        if (c.IsSub()) return {Pen::RedDashSub, Pen::BlackDashSub};
        switch (c.Underground) {
        case 1: return {Pen::RedDashDot, Pen::BlueDashDot};
        case 2: return {Pen::RedDashDotDot, Pen::BlackDashDotDot};
        default: return {Pen::Red, Pen::Black};
        }
    }
    if (c.IsShema()) return {Pen::Shema, Pen::Shema};
    return {Pen::Red, Pen::Black};
}

// The contours of the pass: the drawing kind's on a sheet, else the project's in drawing order
// (list order while the order does not match the list).
QList<std::shared_ptr<tavPolygon>> PassContours() {
    const DrawState& s = state();
    if (s.blnCherteg) return s.sheetContours.values();
    const auto& pr = Servis::project();
    const qsizetype n = pr.collPolygons.Count();
    QList<std::shared_ptr<tavPolygon>> out;
    out.reserve(n);
    bool valid = pr.arrDrawOrder.size() == n;
    for (qint32 pos : pr.arrDrawOrder)
        if (pos < 1 || pos > n) valid = false;
    if (!valid) return pr.collPolygons.values();
    for (qint32 pos : pr.arrDrawOrder) out.append(pr.collPolygons.Item(pos));
    return out;
}

}  // namespace

void DrawPolygons(QPainter& painter, bool blnSheet, bool blnShowAll, qint32 pass) {
    DrawState& s = state();
    InitGdip(painter, pass);
    if (blnSheet) s.collTochkiDrawn.Clear();  // its room kept for the next pass
    else if (Servis::view().ViewScale == 0.001) DrawCmGrid(painter);
    if (s.blnCherteg && s.sheetBeforeContours) s.sheetBeforeContours(painter, pass);
    if (blnShowAll || s.blnCherteg) {
        // Walked without a copy: the sheet's list is shared with the print form.
        const auto contours = PassContours();
        for (const auto& c : contours) {
            if (!c) continue;
            // A drawing sheet holds the document's contours; the map and its print those shown.
            if (!s.blnCherteg && !c->ToVisible) continue;
            if (s.blnCherteg && !c->ToDoc) continue;
            if (c->IsVnutr() || !c->isPolVisible(false)) continue;
            // A sheet's legend gets the sign of every building contour it draws.
            if (s.blnCherteg) c->AddPrintUZ();
            DrawK(painter, *c, false, blnSheet, pass);
        }
    }
    if (!s.blnCherteg) {
        const auto active = Servis::project().PolAc;
        if (active && active->objTochki->Count() > 0) DrawK(painter, *active, false, blnSheet, pass, true);
    }
    FreeGdip();
}

void DrawOnePolygon(QPainter& painter, tavPolygon& contour, bool blnSelected, bool blnSheet) {
    InitGdip(painter, 0);
    if (blnSelected && contour.IsLine(true, true))
        state().lngPenWidth = RoundPixel(Servis::view().dblPixelsPerMMY * 0.2 * 2);
    DrawK(painter, contour, blnSelected, blnSheet, 0);
    FreeGdip();
}

void DrawK(QPainter& painter, tavPolygon& c, bool blnSelected, bool blnSheet, qint32 pass, bool blnActive) {
    DrawState& s = state();
    const auto& v = Servis::view();
    const auto& st = Servis::settings();
    ScreenPoints& sp = Screen(c);
    // Made by an earlier pass of the same view while the points are kept: taken as they are.
    const bool made = sp.made;
    if (!made) Step([&] { GeneralizationToScreen(c, sp); });
    // Whether the contour is a block, asked once (it reads the contour's designation).
    int block = -1;
    const auto isBlock = [&] {
        if (block < 0) block = c.IsKvartal() ? 1 : 0;
        return block == 1;
    };

    // Too small for the scale: a text and a circle at the first point.
    if (c.KoefVisible <= v.ViewScale && !blnActive) {
        Step([&] {
            const QPoint at = FirstPointPx(c);
            if (st.blnOboznOnScreen) TextOut(painter, at.x(), at.y(), c.Obozn(false, false, false, false));
            if (st.blnDrawCircle) {
                painter.save();
                painter.setPen(s.gdiPen);
                painter.setBrush(s.gdiBrush);
                const qint32 r = s.lngTochkaRadius;
                painter.drawEllipse(QRect(at.x() - r, at.y() - r, 2 * r, 2 * r));
                painter.restore();
            }
        });
        return;
    }
    if (pass == 2 && c.TipPod == 68) return;

    const bool isPoint = c.IsTochki(true, true);
    const qsizetype n = c.objTochki->Count();
    if (!made) {
        Step([&] { SetPts(c, sp, v.ViewWorldX0, v.ViewWorldY0); });
        sp.made = s.keepScreen;
    }

    // The sheet style belongs to drawing sheets; the print of the map window fills and outlines
    // as the map does (its pens are the map's: the sheet's are made for drawing sheets only).
    const bool sheetStyle = blnSheet && s.blnCherteg;
    bool fill = false;
    if (sheetStyle) fill = pass == 1 && !isBlock() && s.printSetting->StyleEtc->IsKontursFill;
    else fill = blnSelected || st.blnZalivka || blnActive;

    qint16 hatch = 0;
    quint8 alpha = 255;
    qint32 fillColour = 0;
    quint32 fillARGB = 0;
    Step([&] {
        fillColour = SetColor(c, blnSheet, hatch, alpha, blnSelected, blnActive);
        fillARGB = ColorToARGB(fillColour, alpha);
    });

    qint32 lineColour = s.lngLineColor;
    if (c.IsLine(true, true) && blnSelected) lineColour = s.varColorSelLine;
    else if (s.blnCherteg && isBlock()) lineColour = kGreenColour;

    if (pass <= 2 && !isPoint) {
        Step([&] {
            const QPen oldPen = s.gdiPen;
            QPen outline(ToQColor(lineColour), s.lngPenWidth);
            outline.setCapStyle(Qt::FlatCap);
            outline.setJoinStyle(Qt::MiterJoin);
            s.gdiPen = outline;
            if (!sheetStyle || c.IsSmegn()) {
                if (c.IsTav() && n > 2)
                    DrawPathK(painter, c, hatch, fillARGB, fill, pass == 0 || pass == 2, Pen::Line, Pen::Line, false);
                else
                    DrawPolyline(painter, sp);
            } else {
                const auto [penNew, penOld] = SheetPens(c, isBlock());
                const tavPrintSetting& ps = *s.printSetting;
                bool sheetFill = false;
                if (c.IsTav() && pass == 1 && (ps.StyleMain->IsKontursFill || ps.StyleEtc->IsKontursFill))
                    sheetFill = c.IsMainObject(true) ? ps.StyleMain->IsKontursFill : ps.StyleEtc->IsKontursFill;
                DrawPathK(painter, c, 0, fillARGB, sheetFill, false, penNew, penOld, pass == 2);
            }
            s.gdiPen = oldPen;
        });
    }

    // A construction drawn as a circle about its one point.
    Step([&] {
        if (!c.IsConstruction(false, nullptr)) return;
        const qint32 rpx = RoundPixel(c.r / v.ViewScale * v.dblPixelsPerMMY);
        const QPoint at = FirstPointPx(c);
        painter.save();
        painter.setPen(QPen(ToQColor(st.lngColorLine), s.lngPenWidth));
        painter.setBrush(fill ? QBrush(ToQColor(fillColour)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(QRect(at.x() - rpx, at.y() - rpx, 2 * rpx, 2 * rpx));
        painter.restore();
    });
    if (pass != 0 && pass != 3) return;

    Step([&] {
        if (blnSheet && !c.IsMainObject(true) && !c.IsShema()) return;
        std::optional<FontScope> font;
        std::optional<TextColourScope> colours;
        if (blnSheet) {
            font.emplace(CreateRotatedFont(c.IsUtr(false), c.IsUtr(false), false, PrintFontHeightTochki(c)), 0);
            colours.emplace(PrintFontFillTochki(c), PrintColorFontFillTochki(c));
        }
        const QPen oldPen = s.gdiPen;
        const QBrush oldBrush = s.gdiBrush;
        if (fill || blnSheet) {
            qint32 marker = st.poleFillColor;
            if (blnSheet) marker = c.IsUtr(false) && Servis::project().bytProjectType == 0 ? 0xFFFFFF : 0;
            s.gdiBrush = QBrush(ToQColor(marker));
        } else {
            s.gdiBrush = QBrush(Qt::NoBrush);
        }
        s.gdiPen = QPen(ToQColor(blnSheet ? 0 : st.lngColorCircle), s.lngPenWidth);
        DrawTochki(painter, c, blnSheet);
        s.gdiPen = oldPen;
        s.gdiBrush = oldBrush;
    });

    if (blnActive) return;
    if (!blnSheet && !st.blnOboznOnScreen) return;
    if (blnSheet && (c.IsShema() || !s.printSetting->IsObozn)) return;
    Step([&] {
        if (!blnSheet) {
            if (!c.collLabels) return;
            for (const auto& label : *c.collLabels)
                if (label) DrawObozn(painter, c, label.get());
            return;
        }
        const auto label = c.Centroid(true, true);
        if (!label) return;
        const double angle = label->PrintObjectTochka ? label->PrintObjectTochka->angle() : 0;
        FontScope font(CreateRotatedFont(c.IsNeedUnderline(), c.IsNeedUnderline(), false, PrintFontHeightObozn(c)),
                       angle);
        const bool blockLabel = isBlock();
        TextColourScope colours(PrintFontFillObozn(c), PrintColorFontFillObozn(c), blockLabel ? kGreenColour : -1);
        if (blockLabel) s.blnLegendKvartal = true;
        DrawObozn(painter, c, label.get());
    });
}

void DrawObozn(QPainter& painter, tavPolygon& c, const tavTochka* labelPoint) {
    if (!labelPoint) return;
    DrawState& s = state();
    const double theta = labelPoint->PrintObjectTochka ? labelPoint->PrintObjectTochka->angle() : 0;
    qint32 row = 0, col = 0;
    labelPoint->GetScreenCoord(row, col);
    const bool sheet = s.blnCherteg;
    const QString text = sheet ? c.OboznToCherteg() : c.Obozn(false, false, false, false);
    const QSize ext = TextExtent(text);
    const double cx = ext.width(), cy = ext.height();
    qint32 left = RoundPixel(col - cx / 2), top = RoundPixel(row - cy / 2);
    if (sheet) {
        const qint32 height = c.IsMainObject(true) ? s.printSetting->StyleMain->FontHeightObozn
                                                   : s.printSetting->StyleEtc->FontHeightObozn;
        if (s.printView) s.printView->AddPolOboznObject(*labelPoint, text, left, top, height);
        if (!text.isEmpty()) {
            qint32 cxm = RoundPixel(cx / 2 + left), cym = RoundPixel(cy / 2 + top);
            if (theta != 0 && cx > 0) {
                const double a = std::atan(cy / cx), h = std::sqrt(cx * cx + cy * cy) / 2;
                double deg = std::fmod(theta, 360.0);
                if (deg < 0) deg += 360;
                const double u = deg * M_PI / 180 - a;
                cxm = RoundPixel(std::cos(u) * h + left);
                cym = RoundPixel(top - std::sin(u) * h);
            }
            const double ppm = Servis::view().dblPixelsPerMMY;
            if (!c.IsPointInPolygon(cxm / ppm, cym / ppm, false, false)) {
                if (const auto L = c.Label1()) {
                    qint32 ly = 0, lx = 0;
                    L->GetScreenCoord(ly, lx);
                    if (theta == 0) {
                        if (cxm < lx) cxm = RoundPixel(cx / 2 + cxm);
                        if (cym < ly) cym = RoundPixel(cy / 2 + cym);
                    }
                    painter.save();
                    painter.setPen(SessionPen(Pen::Black));
                    painter.drawLine(cxm, cym, lx, ly);
                    painter.restore();
                }
            }
        }
    }
    TextOut(painter, left, top, text);
}

void DrawPathK(QPainter& painter, tavPolygon& c, qint16 hatch, quint32 fillColour, bool blnFill, bool blnOutline,
               Pen penNew, Pen penOld, bool blnSides) {
    const DrawState& s = state();
    QBrush brush;
    if (blnFill) {
        if (s.blnCherteg) brush = QBrush(ArgbToQColor(PrintColorFill(c)));
        else if (hatch != 0) brush = QBrush(ArgbToQColor(fillColour), Qt::FDiagPattern);
        else brush = QBrush(ArgbToQColor(fillColour));
    }
    if (blnFill || blnOutline) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        AddPathK(painter, c, &path, true, penNew, penOld, true);
        painter.save();
        if (blnFill) painter.fillPath(path, brush);
        if (blnOutline)
            painter.strokePath(path, SessionPen(s.blnCherteg && c.IsKvartal() ? Pen::Green : Pen::Line));
        painter.restore();
    } else if (blnSides) {
        AddPathK(painter, c, nullptr, false, penNew, penOld, !blnFill);
    }
}

void AddPathK(QPainter& painter, tavPolygon& c, QPainterPath* path, bool blnAddToPath, Pen penNew, Pen penOld,
              bool blnPrepare) {
    if (blnAddToPath && path) DrawGdipAddPathPolygonI(Screen(c), *path);
    else DrawGdipPrintView(painter, c, penNew, penOld);
    if (!c.VnutrKonturs) return;
    const auto& v = Servis::view();
    for (const auto& inner : *c.VnutrKonturs) {
        if (!inner || !inner->isPolVisible(false) || !inner->ToVisible) continue;
        ScreenPoints& sp = Screen(*inner);
        if (blnPrepare) {
            GeneralizationToScreen(*inner, sp);
            SetPts(*inner, sp, v.ViewWorldX0, v.ViewWorldY0);
        }
        if (blnAddToPath && path) DrawGdipAddPathPolygonI(sp, *path);
        else DrawGdipPrintView(painter, *inner, penNew, penOld);
    }
}

void DrawSZ(QPainter& painter, const tavPolygon& c) {
    const auto& v = Servis::view();
    const qsizetype n = c.objTochki->Count();
    if (n == 0) return;
    auto px = [&v](const tavTochka& p) {
        return QPointF(Servis::ScreenWorldY(p.Y, false) * v.dblPixelsPerMMX,
                       Servis::ScreenWorldX(p.X, false) * v.dblPixelsPerMMY);
    };
    QPolygonF ring;
    for (qsizetype i = 1; i <= n; ++i) ring << px(*c.objTochki->Item(i));
    painter.save();
    QPen pen = painter.pen();
    pen.setColor(QColor(255, 255, 0));
    painter.setPen(pen);
    painter.drawPolygon(ring);
    painter.restore();
}

void DrawCmGrid(QPainter& painter) {
    const auto& v = Servis::view();
    tavTochka origin;
    double X = 0, Y = 0;
    const auto p = origin.GetGeoCoord(X, Y);
    p->OkruglKoor();
    const float stepH = float(0.01 / v.ViewScale * v.dblPixelsPerMMX);
    const float stepV = float(0.01 / v.ViewScale * v.dblPixelsPerMMY);
    if (!(stepH > 0.5f) || !(stepV > 0.5f)) return;
    const double width = v.ViewWidth * v.dblPixelsPerMMX, height = v.ViewHeight * v.dblPixelsPerMMY;
    float col = float(Servis::ScreenWorldY(p->Y, false) * v.dblPixelsPerMMX);
    float row = float(Servis::ScreenWorldX(p->X, false) * v.dblPixelsPerMMY);
    painter.save();
    painter.setPen(SessionPen(Pen::Grid));
    for (; col < width; col += stepH)
        painter.drawLine(RoundPixel(col), 0, RoundPixel(col), RoundPixel(height));
    for (; row < height; row += stepV)
        painter.drawLine(0, RoundPixel(row), RoundPixel(width), RoundPixel(row));
    painter.restore();
}

}  // namespace PolAPI
