// The hit tests of map_hits.h. The nearest-point search is the plain walk over every point; a
// contour whose box lies no nearer than the best distance so far is passed over whole, which
// changes no answer: no point of it can be strictly nearer than its box.

#include "render/map_hits.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"

namespace MapView {

namespace {

constexpr double kFarthest = 100;  // millimetres

struct Search {
    double X = 0, Y = 0;  // the ground position
    double k = 0;
    double tol = 0;
    double best = kFarthest;
    std::shared_ptr<tavTochka> found;

    double Limit() const { return std::min(best, tol); }

    // The contour's points from its cached arrays (its own points when the cache does not
    // match them); answers whether one of them became the best.
    bool Walk(const tavPolygon& c, qint32& foundIndex) {
        const qsizetype n = c.objTochki->Count();
        const bool cached = c.tochkiXPI.size() == n + 1 && c.tochkiYPI.size() == n + 1;
        if (cached && n > 0) {
            const double dx = X < c.minX ? c.minX - X : (X > c.maxX ? X - c.maxX : 0);
            const double dy = Y < c.minY ? c.minY - Y : (Y > c.maxY ? Y - c.maxY : 0);
            if (Zadachi::RasstXY(0, 0, dx, dy) / k >= Limit()) return false;
        }
        bool hit = false;
        for (qsizetype j = 1; j <= n; ++j) {
            double Xj, Yj;
            if (cached) {
                Xj = c.tochkiXPI[j];
                Yj = c.tochkiYPI[j];
            } else {
                const tavTochka& p = *c.objTochki->Item(j);
                Xj = p.X;
                Yj = p.Y;
            }
            const double d = Zadachi::RasstXY(Xj, Yj, X, Y) / k;
            if (d < best && d < tol) {
                best = d;
                found = c.objTochki->Item(j);
                foundIndex = static_cast<qint32>(j);
                hit = true;
            }
        }
        return hit;
    }
};

}  // namespace

double PickTolerance(double dpiX, double dpiY) { return 13.0 / 2 * (25.4 / dpiX + 25.4 / dpiY) + 0.4; }

std::shared_ptr<tavTochka> FindTochkaNear(double x, double y, bool showAll, qint32& lngPol, qint32& lngTochka) {
    const auto& v = Servis::view();
    if (v.ViewScale == 0) return nullptr;
    Search s;
    s.k = v.ViewScale;
    s.tol = v.dblPickTolerance;
    s.X = v.ViewWorldX0 + v.ViewScale * (v.ViewScreenY0 - y);
    s.Y = v.ViewWorldY0 + v.ViewScale * (x - v.ViewScreenX0);
    const auto& p = Servis::project();
    if (showAll) {
        qint32 i = 0;
        for (const auto& c : p.collPolygons) {
            ++i;
            qint32 j = 0;
            if (c && c->ToVisible && s.Walk(*c, j)) {
                lngPol = i;
                lngTochka = j;
            }
        }
    }
    if (p.PolAc) {
        qint32 j = 0;
        if (s.Walk(*p.PolAc, j)) lngPol = lngTochka = 0;
    }
    return s.found;
}

qint32 FindTochkaNearAc(double x, double y) {
    const auto& v = Servis::view();
    const auto& ac = Servis::project().PolAc;
    if (v.ViewScale == 0 || !ac) return 0;
    const double X = Servis::ScreenWorldX(y, true), Y = Servis::ScreenWorldY(x, true);
    double best = kFarthest;
    qint32 answer = 0;
    qint32 j = 0;
    for (const auto& p : *ac->objTochki) {
        ++j;
        const double d = Zadachi::RasstXY(p->X, p->Y, X, Y) / v.ViewScale;
        if (d < best && d < v.dblPickTolerance) {
            answer = j;
            best = d;
        }
    }
    return answer;
}

bool FindLineNear(double X, double Y, bool showAll, std::shared_ptr<tavTochka>& Tochka, double& dblDirr) {
    dblDirr = 0;
    if (Servis::view().ViewScale == 0) return false;
    const auto& p = Servis::project();
    std::shared_ptr<tavPolygon> c;
    qint32 i = 0;
    if (p.PolAc) {
        i = p.PolAc->PtInLine(X, Y, false, 1.0);
        if (i > 0) c = p.PolAc;
    }
    if (i <= 0) {
        if (!showAll) return false;
        // The drawing order; list order while the order does not match the list.
        const qsizetype n = p.collPolygons.Count();
        QList<qint32> order = p.arrDrawOrder;
        const bool valid = order.size() == n && std::all_of(order.begin(), order.end(), [n](qint32 pos) {
                               return pos >= 1 && pos <= n;
                           });
        if (!valid) {
            order.clear();
            for (qint32 k = 1; k <= n; ++k) order.append(k);
        }
        for (qint32 pos : order) {
            const auto& candidate = p.collPolygons.Item(pos);
            if (!candidate || candidate->IsTochki(true, true) || !candidate->ToVisible) continue;
            i = candidate->PtInLine(X, Y, false, 1.0);
            if (i > 0) {
                c = candidate;
                break;
            }
        }
        if (!c) return false;
    }
    Tochka = c->objTochki->Item(i);
    dblDirr = c->Dirr(i, true);
    return true;
}

}  // namespace MapView
