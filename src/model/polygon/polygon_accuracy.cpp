// The elongation coefficient of a contour (length-to-width ratio of the rectangles that enclose
// its convex hull along one of the hull's sides) and the mean square errors of its points.

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/error.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace {

// A point of the working copy: current and document coordinates.
struct HullPoint {
    Zadachi::XY p;
    Zadachi::XY doc;
};

using Hull = std::vector<HullPoint>;

// Drops every point at most dblRasst from its successor, pass after pass while points go.
void deleteRetry(Hull& w, double dblRasst) {
    for (;;) {
        const std::size_t before = w.size();
        Hull kept;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const auto& next = w[(i + 1) % w.size()];
            if (Zadachi::RasstDirr(w[i].p, next.p, true) > dblRasst) kept.push_back(w[i]);
        }
        w.swap(kept);
        if (w.size() >= before) return;
    }
}

double cross(const Zadachi::XY& o, const Zadachi::XY& a, const Zadachi::XY& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// The convex hull's vertices, each turn strictly to one side (points on a hull side are left out:
// a side's rectangle is the rectangle of the whole hull side they lie on). Fewer than 3 points
// when every point lies on one line.
Hull convexHull(Hull w) {
    std::sort(w.begin(), w.end(), [](const HullPoint& a, const HullPoint& b) {
        return a.p.X < b.p.X || (a.p.X == b.p.X && a.p.Y < b.p.Y);
    });
    if (w.size() < 3) return w;
    Hull h(2 * w.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        while (k >= 2 && cross(h[k - 2].p, h[k - 1].p, w[i].p) <= 0) --k;
        h[k++] = w[i];
    }
    for (std::size_t i = w.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 2].p, h[k - 1].p, w[i].p) <= 0) --k;
        h[k++] = w[i];
    }
    h.resize(k - 1);
    return h;
}

// The largest length-to-width ratio over the rectangles along the hull's sides; false when a
// rectangle has no length or no width (all points on one line).
//
// Along side a-b the rectangle reaches from the point farthest behind a to the point farthest
// ahead of it, and at least to the side's document length; its width is the greatest distance of
// a point from the side's line. On a convex hull walked in one direction the farthest points
// move on with the side (rotating calipers), so every side costs a few steps.
bool largestRatio(const Hull& h, double& kmax) {
    const int digits = Servis::settings().intOkruglCount;
    const double unit = std::pow(10.0, -std::clamp(digits, 0, 15));
    const std::size_t n = h.size();
    kmax = 0;
    if (n < 3) return false;
    std::size_t ahead = 0, behind = 0, across = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Zadachi::XY& a = h[i].p;
        const Zadachi::XY& b = h[(i + 1) % n].p;
        const double len = std::hypot(b.X - a.X, b.Y - a.Y);
        if (!(len > 0)) return false;
        const double ux = (b.X - a.X) / len, uy = (b.Y - a.Y) / len;
        const auto along = [&](std::size_t k) { return (h[k].p.X - a.X) * ux + (h[k].p.Y - a.Y) * uy; };
        const auto off = [&](std::size_t k) { return (h[k].p.Y - a.Y) * ux - (h[k].p.X - a.X) * uy; };
        if (i == 0) {
            for (std::size_t k = 1; k < n; ++k) {
                if (along(k) > along(ahead)) ahead = k;
                if (along(k) < along(behind)) behind = k;
                if (off(k) > off(across)) across = k;
            }
        }
        for (std::size_t s = 0; s < n && along((ahead + 1) % n) > along(ahead); ++s) ahead = (ahead + 1) % n;
        for (std::size_t s = 0; s < n && along((behind + 1) % n) < along(behind); ++s) behind = (behind + 1) % n;
        for (std::size_t s = 0; s < n && off((across + 1) % n) > off(across); ++s) across = (across + 1) % n;
        double front = along(ahead);
        // The side's rounded document length counts only where it may reach past every point.
        const double docLength = Zadachi::RasstDirr(h[i].doc, h[(i + 1) % n].doc, true);
        if (front < docLength + unit) front = std::max(front, Servis::RoundBySetting(docLength, digits));
        const double length = front + std::max(0.0, -along(behind));
        const double width = off(across);
        if (width == 0 || length == 0) return false;
        const double ratio = std::max(length / width, width / length);
        if (ratio > kmax) kmax = ratio;
    }
    return std::isfinite(kmax);
}

}  // namespace

double tavPolygon::KvytTemp() {
    // A failed computation answers 1 and leaves the cache empty, so the next call tries again.
    if (dblKvytTemp == 0) return Kvyt();
    return dblKvytTemp;
}

double tavPolygon::Kvyt() {
    if (Servis::settings().bytSKPtav == 0) {
        dblKvytTemp = 1;
        return 1;
    }
    const auto smeg = PolSmegNew();
    const tavPolygon& source = smeg ? *smeg : *this;
    Hull w;
    w.reserve(static_cast<std::size_t>(source.objTochki->Count()));
    for (const auto& t : *source.objTochki) w.push_back(HullPoint{{t->X, t->Y}, {t->X2(0), t->Y2(0)}});
    double kmax = 0;
    try {
        deleteRetry(w, 0.001);
        if (w.empty()) {
            dblKvytTemp = 1;
            return 1;
        }
        if (!largestRatio(convexHull(std::move(w)), kmax)) return 1;
    } catch (const AppError&) {
        return 1;
    }
    dblKvytTemp = Servis::RoundBySetting(kmax, 2);
    return dblKvytTemp;
}

double tavPolygon::SKP() const {
    const auto& s = Servis::settings();
    if (SKPkontur != 0) return SKPkontur;
    if (Servis::project().dblSKPproject != 0) return Servis::project().dblSKPproject;
    if (s.blnSKPIsNom != 0) return mt();
    if (IsChast(true, false, true, true, false) || TipPod == 65) return s.dblSKPchUch;
    return s.dblSKPuch;
}

double tavPolygon::mt() const {
    if (IsChast(true, false, true, true, false) || IsVnutr()) {
        if (const auto parent = Parent()) return parent->mt();
    }
    qint16 row = ZemliValue();
    return Servis::GetMtKatZemli(row);
}

void tavPolygon::TochkiTakeSKP() {
    for (const auto& c : Servis::project().collPolygons) {
        if (!c->ToDoc || c->IsShema()) continue;
        for (const auto& q : *c->objTochki) {
            if (!(q->SKP > 0)) continue;
            for (const auto& t : *objTochki) {
                if (!t->IsEqual(*q)) continue;
                double e = 0;
                // A point whose error is printed as "-" (none) is left alone.
                if (!Servis::TryStrToDbl(t->SKPtoDoc(this, false), e)) continue;
                if (e == 0 || e > q->SKP) t->SKP = q->SKP;
            }
        }
    }
}

QString tavTochka::SKPtoDoc(const tavPolygon* PolCache, bool IsOld) const {
    const double v = IsOld ? SKPold() : SKP;
    if (v < 0) return QStringLiteral("-");
    const double value = v != 0 ? v : (PolCache ? PolCache->SKP() : Servis::settings().dblSKPuch);
    return Servis::Format(value, QStringLiteral("0.00"));
}
