// The overlays of map_overlays.h.

#include "view/map/map_overlays.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "render/polygons_draw.h"

namespace MapView {

namespace {

const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kBlue(0, 0, 255);

// Screen millimetres to the target's pixels.
QPointF Px(double x, double y) {
    const auto& v = Servis::view();
    return QPointF(x * v.dblPixelsPerMMX, y * v.dblPixelsPerMMY);
}
// The screen position of a ground point, in millimetres.
QPointF Mm(double X, double Y) { return QPointF(Servis::ScreenWorldY(Y, false), Servis::ScreenWorldX(X, false)); }
QPointF Mm(const tavTochka& p) { return Mm(p.X, p.Y); }

void Line(QPainter& p, QPointF aMm, QPointF bMm) { p.drawLine(Px(aMm.x(), aMm.y()), Px(bMm.x(), bMm.y())); }

// The mathematical angle, radians, of the direction from ground point A to ground point B.
double MathAngle(double XA, double YA, double XB, double YB) {
    return Zadachi::DirrToMathRad(Zadachi::DirrXY(XA, YA, XB, YB));
}

// The arc about the vertex V (ground) with a third of the distance to the far end (screen
// millimetres) as radius, counter-clockwise on the screen from the start to the end angle.
void Arc(QPainter& p, const tavTochka& V, QPointF farMm, double start, double end) {
    const QPointF vMm = Mm(V);
    const double r = std::hypot(farMm.x() - vMm.x(), farMm.y() - vMm.y()) / 3;
    if (!(r > 0) || !std::isfinite(r)) return;
    const QPointF c = Px(vMm.x(), vMm.y());
    const auto& v = Servis::view();
    const double rx = r * v.dblPixelsPerMMX, ry = r * v.dblPixelsPerMMY;
    constexpr double kTurn = 2 * std::numbers::pi;
    double span = std::fmod(end - start, kTurn);
    if (span < 0) span += kTurn;
    auto sixteenths = [](double rad) { return static_cast<int>(std::lround(rad * 180 / std::numbers::pi * 16)); };
    p.drawArc(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), sixteenths(start), sixteenths(span));
}

void DrawMeasure(QPainter& p, const MapOverlays& s) {
    const QPointF mouse(s.dblMouseX, s.dblMouseY);
    if (s.TochkaOGZ1) Line(p, Mm(*s.TochkaOGZ1), s.TochkaOGZ2 ? Mm(*s.TochkaOGZ2) : mouse);
    if (!s.TochkaUgol1) return;
    const tavTochka& A = *s.TochkaUgol1;
    if (!s.TochkaUgol2) {
        Line(p, Mm(A), mouse);
        return;
    }
    const tavTochka& V = *s.TochkaUgol2;
    if (!s.TochkaUgol3) {
        Line(p, Mm(V), mouse);
        const double MX = Servis::ScreenWorldX(s.dblMouseY, true), MY = Servis::ScreenWorldY(s.dblMouseX, true);
        Arc(p, V, mouse, MathAngle(V.X, V.Y, MX, MY), MathAngle(V.X, V.Y, A.X, A.Y));
        return;
    }
    const tavTochka& T = *s.TochkaUgol3;
    Line(p, Mm(A), Mm(V));
    Line(p, Mm(V), Mm(T));
    Arc(p, V, Mm(T), MathAngle(V.X, V.Y, T.X, T.Y), MathAngle(V.X, V.Y, A.X, A.Y));
}

void DrawUgolSide(QPainter& p, const MapOverlays& s) {
    if (s.TochkaUgol1 && s.TochkaUgol2 && !s.TochkaUgol3) Line(p, Mm(*s.TochkaUgol1), Mm(*s.TochkaUgol2));
}

// An endless line (500 mm of the screen each way) through the point in the direction.
void EndlessLine(QPainter& p, const tavTochka& c, double dirr) {
    const double d = Servis::view().ViewScale * 500;
    const double back = Zadachi::Ugol360(dirr + 180);
    Line(p, Mm(Zadachi::PolarX(c.X, back, d), Zadachi::PolarY(c.Y, back, d)),
         Mm(Zadachi::PolarX(c.X, dirr, d), Zadachi::PolarY(c.Y, dirr, d)));
}

void DrawCrossLine1(QPainter& p, const MapOverlays& s) {
    if ((!s.blnLineChosen && !s.blnCrossKept) || !s.TochkaCross1) return;
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen = p.pen();
    pen.setColor(kBlue);
    p.setPen(pen);
    EndlessLine(p, *s.TochkaCross1, s.dblCrossDirr1);
    if (s.TochkaCross2 && !s.blnCrossPerp) EndlessLine(p, *s.TochkaCross2, s.dblCrossDirr2);
    if (s.TochkaCrossResult) {
        if (s.blnCrossPerp && s.TochkaCross2) {
            pen.setStyle(Qt::DashLine);
            p.setPen(pen);
            Line(p, Mm(*s.TochkaCrossResult), Mm(*s.TochkaCross2));
            pen.setStyle(Qt::SolidLine);
            p.setPen(pen);
        }
        const QPointF c = Mm(*s.TochkaCrossResult);
        const auto& v = Servis::view();
        p.drawEllipse(Px(c.x(), c.y()), 0.8 * v.dblPixelsPerMMX, 0.8 * v.dblPixelsPerMMY);
    }
    p.restore();
}

void DrawSelectRect(QPainter& p, const MapOverlays& s) {
    if (!s.blnSelectRect) return;
    p.save();
    QPen pen = p.pen();
    pen.setColor(s.selX2 > s.selX1 ? kYellow : kCyan);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({Px(s.selX1, s.selY1), Px(s.selX1, s.selY2), Px(s.selX2, s.selY2), Px(s.selX2, s.selY1)}));
    p.restore();
}

void DrawShiftPreviews(QPainter& p, const MapOverlays& s) {
    const auto& pr = Servis::project();
    const auto& ac = pr.PolAc;
    if (s.blnIzmLineShown && s.lngIzmLineI > 0 && s.dblIzmRasst > 0 && ac) {
        const qsizetype n = ac->objTochki->Count();
        const qsizetype i = s.lngIzmLineI, j = i + 1 > n ? 1 : i + 1;
        if (i <= n) {
            const tavTochka& a = *ac->objTochki->Item(i);
            const tavTochka& b = *ac->objTochki->Item(j);
            const QPointF A = Mm(Zadachi::PolarX(a.X, s.dblIzmDirr1, s.dblIzmAlong1),
                                 Zadachi::PolarY(a.Y, s.dblIzmDirr1, s.dblIzmAlong1));
            const QPointF B = Mm(Zadachi::PolarX(b.X, s.dblIzmDirr2, s.dblIzmAlong2),
                                 Zadachi::PolarY(b.Y, s.dblIzmDirr2, s.dblIzmAlong2));
            Line(p, Mm(a), A);
            Line(p, Mm(b), B);
            Line(p, A, B);
        }
    }
    if (s.blnIzmTochkaShown && s.lngIzmTochkaI > 0 && ac && pr.PolP) {
        const auto& pts = *ac->objTochki;
        const auto& moved = *pr.PolP->objTochki;
        auto valid = [](qsizetype i, qsizetype n) { return i >= 1 && i <= n; };
        if (valid(s.lngIzmTochkaI, moved.Count()) && valid(s.lngIzmTochkaNext, pts.Count()) &&
            valid(s.lngIzmTochkaPrev, pts.Count())) {
            const QPointF m = Mm(*moved.Item(s.lngIzmTochkaI));
            Line(p, Mm(*pts.Item(s.lngIzmTochkaNext)), m);
            Line(p, Mm(*pts.Item(s.lngIzmTochkaPrev)), m);
        }
    }
    if (s.blnIzmZonShown && s.lngIzmZonI > 0 && pr.PolP) PolAPI::DrawSZ(p, *pr.PolP);
}

}  // namespace

QPointF GroundPixel(double X, double Y) {
    const QPointF mm = Mm(X, Y);
    return Px(mm.x(), mm.y());
}

double MmPixels(double mm) { return mm * Servis::view().dblPixelsPerMMX; }

void MapOverlays::ClearMeasure() {
    TochkaOGZ1.reset();
    TochkaOGZ2.reset();
    TochkaUgol1.reset();
    TochkaUgol2.reset();
    TochkaUgol3.reset();
    blnOGZwait = false;
    bytUgolStage = 0;
}

void MapOverlays::WipeTransient() {
    blnSelectRect = false;
    blnIzmLineShown = false;
    blnIzmTochkaShown = false;
    blnIzmZonShown = false;
    blnCrossKept = false;
    TochkaCross2.reset();
    TochkaCrossResult.reset();
    blnCrossPerp = false;
}

void PaintOverlays(QPainter& painter, const MapOverlays& s) {
    if (Servis::view().ViewScale == 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(kYellow, 1));
    painter.setBrush(Qt::NoBrush);
    DrawMeasure(painter, s);
    DrawUgolSide(painter, s);
    DrawCrossLine1(painter, s);
    for (const auto& preview : s.toolPreviews)
        if (preview) preview(painter);
    DrawSelectRect(painter, s);
    DrawShiftPreviews(painter, s);
    painter.restore();
}

}  // namespace MapView
