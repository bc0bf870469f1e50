// The elongation coefficient of a contour (length-to-width ratio of the rectangles that enclose
// its convex hull along one of the hull's sides) and the mean square errors of its points.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "common/error.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/point.h"
#include "model/polygon.h"

namespace {

// A point of the working copy: current and document coordinates.
struct HullPoint {
    Zadachi::XY p;
    Zadachi::XY doc;
};

using Hull = std::vector<HullPoint>;  // position k of the contour at index k - 1

// Removes the points strictly between positions iStart and iEnd going forward along the boundary
// and writes back the positions of the same two points afterwards.
void deleteBetween(Hull& w, qsizetype& iStart, qsizetype& iEnd) {
    if (iStart < iEnd) {
        w.erase(w.begin() + iStart, w.begin() + (iEnd - 1));
        iEnd = iStart + 1;
    } else {
        w.erase(w.begin() + iStart, w.end());
        w.erase(w.begin(), w.begin() + (iEnd - 1));
        iStart = static_cast<qsizetype>(w.size());
        iEnd = 1;
    }
}

// Makes position iStart the first point.
void changeFirst(Hull& w, qsizetype iStart) {
    if (iStart < 2) return;
    Hull r(w.begin() + (iStart - 1), w.end());
    r.insert(r.end(), w.begin(), w.begin() + (iStart - 1));
    w.swap(r);
}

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

// The convex hull in place, walked clockwise from the hull vertex after the westernmost point.
void convexHull(Hull& w, bool reverse) {
    if (reverse) {  // clockwise order: 1, n, n - 1, ..., 2
        Hull r{w.front()};
        r.insert(r.end(), w.rbegin(), w.rend() - 1);
        w.swap(r);
    }
    const auto pt = [&w](qsizetype k) -> const Zadachi::XY& { return w[static_cast<std::size_t>(k - 1)].p; };
    const auto count = [&w] { return static_cast<qsizetype>(w.size()); };
    qsizetype j0 = 1;
    for (qsizetype k = 2; k <= count(); ++k)
        if (pt(k).Y < pt(j0).Y) j0 = k;
    qsizetype e = 0;
    double best = 0;
    for (qsizetype k = 1; k <= count(); ++k) {
        if (k == j0) continue;
        const double d = Zadachi::RasstDirr(pt(j0), pt(k), false);
        if (e == 0 || d <= best) {
            best = d;
            e = k;
        }
    }
    deleteBetween(w, j0, e);
    changeFirst(w, e);
    for (qsizetype j = 1; j < count(); ++j) {
        best = 0;
        const qsizetype prev = j == 1 ? count() : j - 1;
        for (qsizetype i = j + 1; i <= count(); ++i) {
            const double a = Zadachi::UgolTochki(pt(i), pt(j), pt(prev));
            if (a >= best && Zadachi::RasstDirr(pt(i), pt(j), true) != 0) {
                best = a;
                e = i;
            }
        }
        if (e > j) {
            qsizetype start = j;
            deleteBetween(w, start, e);
        }
    }
}

// The largest length-to-width ratio over the hull's sides; false when a rectangle has no length
// or no width (all points on one line).
bool largestRatio(const Hull& h, double& kmax) {
    const int digits = Servis::settings().intOkruglCount;
    const std::size_t n = h.size();
    kmax = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const HullPoint& a = h[i];
        const HullPoint& b = h[(i + 1) % n];
        const double d = Zadachi::RasstDirr(a.p, b.p, false);
        const double L = Servis::RoundBySetting(Zadachi::RasstDirr(a.doc, b.doc, true), digits);
        double back = 0, ahead = L, width = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            double across = Zadachi::Ugol360(d + 90);
            const std::optional<Zadachi::XY> foot = Zadachi::PeresechenieDirr(a.p, h[j].p, d, across);
            if (!foot) return false;
            const double g = Zadachi::RasstDirr(a.p, *foot, true);
            // The foot lies on the side's line: the turn from it to the side's end is near 0
            // (ahead) or near 180 (behind), so the angle needs no text round trip here.
            const double angle = Zadachi::UgolRazn(d, Zadachi::RasstDirr(a.p, *foot, false));
            if (angle <= 90 || angle >= 270) ahead = std::max(ahead, g);
            else back = std::max(back, g);
            width = std::max(width, Zadachi::RasstDirr(*foot, h[j].p, true));
        }
        const double length = back + ahead;
        if (width == 0 || length == 0) return false;
        double ratio = length / width;
        if (width / length > ratio) ratio = width / length;
        if (ratio > kmax) kmax = ratio;
    }
    return true;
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
        // The copy keeps the source's cached signed area, which decides its orientation.
        if (w.size() >= 4) convexHull(w, source.IsTav() && source.dblAreaTemp < 0);
        if (w.empty()) {
            dblKvytTemp = 1;
            return 1;
        }
        if (!largestRatio(w, kmax)) return 1;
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
    qint16 row = Zemli;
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
    const double v = IsOld ? SKPold : SKP;
    if (v < 0) return QStringLiteral("-");
    const double value = v != 0 ? v : (PolCache ? PolCache->SKP() : Servis::settings().dblSKPuch);
    return Servis::Format(value, QStringLiteral("0.00"));
}
