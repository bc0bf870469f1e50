// Buffer zones round contours, the arcs of their rounded joins, grids of plots along a base line
// and the overlap test of two contours.

#include <cmath>

#include "common/project_state.h"
#include "geometry/arc_segments.h"
#include "geometry/plane_geodesy.h"
#include "model/spatial/buffer_zone.h"
#include "model/point/point_numbering.h"


namespace {
Zadachi::XY Xy(const tavTochka& p) { return {p.X, p.Y}; }
// The point at Rasst from Tochka in direction Dirr (the direction left as the caller gave it).
Zadachi::XY Polar(const Zadachi::XY& Tochka, double Dirr, double Rasst) {
    return Zadachi::PolarTochka(Tochka, Dirr, Rasst);
}
}  // namespace

namespace Zadachi {

void AddArcPoints(tavPolygon& Contour, const tavTochka& Vertex, double DirrFrom, double DirrTo, double ArcRadius,
                  double Width) {
    if (DirrTo <= DirrFrom) DirrTo += 360;
    const qint32 n = ArcSegmentCount(Width, 2000);
    const double step = 360.0 / n;
    std::shared_ptr<OrderedCollection<QString>> names;
    qint32 counter = 0;
    for (double a = DirrFrom + 90; a < (DirrTo - 90) + step / 2; a += step) {
        const XY p = Polar(Xy(Vertex), a, ArcRadius);
        Contour.AddTochka(QString::number(Servis::NextFreePointNumber(names, counter)), p.X, p.Y);
    }
}

std::shared_ptr<tavPolygon> BufferZone(const tavPolygon& Polygon, double Width, bool blnLine, bool blnRound,
                                       bool blnDeleteCrossItself) {
    if (Polygon.IsTochki(true, true) && Polygon.objTochki->Count() == 1) {
        auto circle = Polygon.Clone(false, false, false);
        circle->SetR(circle->r + Width);
        return circle->CircleToPoint(2000, true);
    }
    const tavPolygon* C = &Polygon;
    tavPolygon W;
    if (blnLine) {
        const tavPolygon& L = Polygon;
        const qsizetype n = L.objTochki->Count();
        auto arc = [&](qsizetype i, double from, double to) {
            AddArcPoints(W, *L.objTochki->Item(i), from, to, 0.001, Width);
        };
        auto side = [&](qsizetype i, double d) {
            const XY p = Polar(Xy(*L.objTochki->Item(i)), d, 0.01);
            W.AddTochka(QString(), p.X, p.Y);
        };
        for (qsizetype i = blnRound ? 2 : 1; i <= (blnRound ? n - 1 : n); ++i) {
            if (blnRound && L.UgolVnutrI(i) < 160)
                arc(i, L.Dirr(i, false), L.Dirr(i, true));
            else
                W.AddObjTochka(L.objTochki->Item(i));
        }
        if (blnRound)
            arc(n, L.Dirr(n, false), L.Dirr(n, false));
        else
            side(n, L.Dirr(n, false) + 270);
        for (qsizetype i = n - 1; i >= 2; --i) {
            if (blnRound && L.UgolVnutrI(i) > 200)
                arc(i, L.Dirr(i, true), L.Dirr(i, false));
            else
                W.AddObjTochka(L.objTochki->Item(i));
        }
        if (blnRound)
            arc(1, L.Dirr(1, true), L.Dirr(1, true));
        else
            side(1, L.Dirr(1, true) + 90);
        C = &W;
    }
    auto R = std::make_shared<tavPolygon>();
    for (qsizetype i = 1; i <= C->objTochki->Count(); ++i) {
        const auto& p = C->objTochki->Item(i);
        const double v = DegToRad(C->dirrVynos(i, false));
        double sn = std::sin(DegToRad(C->UgolVnutrI(i) / 2));
        if (sn == 0) sn = 1;
        const double d = Width / sn;
        R->AddTochka(p->Name(), p->X + std::cos(v) * d, p->Y + std::sin(v) * d, true, QStringLiteral("-"),
                     QStringLiteral("-"), 0, QString(), QString(), tavTochka::kNoHeight, tavTochka::kNoHeight, QString(),
                     false, 0, 0);
    }
    R->DeleteDubleTochki();
    if (blnDeleteCrossItself) R->DeleteCrossItself();
    R->DeleteSharpCorners(true, 0.1, 0.1);
    return R;
}

PolygonList SetkaUchastkov(const tavTochka& TochkaA, const tavTochka& TochkaB, double Width, double Length,
                           qint32 CountAcross, qint32 CountAlong) {
    const double d = RasstDirr(Xy(TochkaA), Xy(TochkaB), false);
    const double d2 = Ugol360(d + 90);
    PolygonList result;
    for (qint32 i = 1; i <= CountAlong; ++i) {
        const XY P0 = Polar(Xy(TochkaA), d, (i - 1) * Length);
        const XY P1 = Polar(Xy(TochkaA), d, i * Length);
        for (qint32 j = 1; j <= CountAcross; ++j) {
            auto plot = std::make_shared<tavPolygon>();
            plot->SetTipPod(5);
            const struct {
                XY base;
                double across;
                const char* name;
            } corners[] = {{P0, (j - 1) * Width, "1"}, {P1, (j - 1) * Width, "2"}, {P1, j * Width, "3"}, {P0, j * Width, "4"}};
            for (const auto& c : corners) {
                const XY p = Polar(c.base, d2, c.across);
                auto point = std::make_shared<tavTochka>();
                point->SetName(QString::fromLatin1(c.name));
                point->X = p.X;
                point->Y = p.Y;
                plot->objTochki->Add(point);
            }
            result.Add(plot);
        }
    }
    return result;
}

bool IsPolygonOverlap(const tavPolygon& Polygon, const tavPolygon& PolygonZone) {
    QString unused;
    if (Polygon.IsCross(PolygonZone, false, unused)) return true;
    const bool points = Polygon.IsTochki(true, true);
    const bool line = Polygon.IsLine(true, true);
    if (!points && !Polygon.IsTav() && !line) return false;
    const auto test = points ? (Polygon.objTochki->isEmpty() ? nullptr : Polygon.objTochki->Item(1)) : Polygon.UgolTyg();
    if (test && PolygonZone.IsPointInPolygon(test->X, test->Y, true, false)) return true;
    if (line) return false;
    const auto zoneTest = PolygonZone.UgolTyg();
    return zoneTest && Polygon.IsPointInPolygon(zoneTest->X, zoneTest->Y, true, false);
}

}  // namespace Zadachi
