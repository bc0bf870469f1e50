// The indexed self-checks against the walks over every pair that they replace: the elongation
// coefficient, the self-check's remark lines and the loop clean-up give the walk's answers on
// seeded random contours. The walks are written here as the checks were first built, step by step.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "model/spatial/side_measures.h"

namespace {

namespace walk {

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

// The elongation coefficient by gift wrapping and every point against every hull side.
double Kvyt(const tavPolygon& source) {
    Hull w;
    for (const auto& t : *source.objTochki) w.push_back(HullPoint{{t->X, t->Y}, {t->X2(0), t->Y2(0)}});
    double kmax = 0;
    try {
        deleteRetry(w, 0.001);
        if (w.size() >= 4) convexHull(w, source.IsTav() && source.dblAreaTemp < 0);
        if (w.empty()) return 1;
        if (!largestRatio(w, kmax)) return 1;
    } catch (const AppError&) {
        return 1;
    }
    return Servis::RoundBySetting(kmax, 2);
}

// The self-check's steps 1 and 2: every point pair, every side pair.
QString TestCrossItself(const tavPolygon& p) {
    QString out;
    const qsizetype n = p.objTochki->Count();
    if (n < 3) return out;
    const QString head = QStringLiteral("Контур '") + p.Name + QStringLiteral("': ");
    auto name = [&p](qsizetype i) { return p.objTochki->Item(i)->NameFull(); };
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& pi = *p.objTochki->Item(i);
        for (qsizetype j = n; j >= i + 1; --j) {
            const auto& pj = *p.objTochki->Item(j);
            if (pj.X2() == pi.X2() && pj.Y2() == pi.Y2())
                out += head + QStringLiteral("Повтор координат точки ") + name(i) + QStringLiteral(" и точки ") + name(j) +
                       QStringLiteral("\r\n");
        }
        const double u = p.UgolVnutrI(i);
        if (u < 1 || u > 359) out += head + QStringLiteral("Угол в точке ") + name(i) + QStringLiteral(" менее 1°\r\n");
    }
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype ni = p.TochkaNextI(i);
        for (qsizetype j = n; j >= i + 1; --j) {
            if (j == ni) continue;
            const qsizetype nj = p.TochkaNextI(j);
            if (nj == i || nj == ni) continue;
            if (model_detail::SidesCrossing(p, i, j))
                out += head + QStringLiteral("Пересечение линий ") + name(i) + QLatin1Char('-') + name(ni) +
                       QStringLiteral(" и ") + name(j) + QLatin1Char('-') + name(nj) + QStringLiteral("\r\n");
        }
    }
    return out;
}

// The loop clean-up that starts again from the first side after every removal.
void DeleteCrossItself(tavPolygon& p) {
    const qsizetype n = p.objTochki->Count();
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype ni = p.TochkaNextI(i);
        for (qsizetype c = i + 1; c <= n; ++c) {
            if (c == ni) continue;
            const qsizetype nc = p.TochkaNextI(c);
            if (nc == i || nc == ni) continue;
            const auto point = model_detail::SidesCrossing(p, i, c);
            if (!point || c - i >= 4) continue;
            for (qsizetype k = c; k >= i + 2; --k) p.objTochki->Remove(k);
            p.objTochki->Item(i + 1)->X = point->X;
            p.objTochki->Item(i + 1)->Y = point->Y;
            DeleteCrossItself(p);
            return;
        }
    }
}

}  // namespace walk

// A contour round a centre: sorted random directions at random distances (a star, so never
// crossing itself when jitter is 0); jitter moves each point at random, which makes small loops;
// a grid step above 0 snaps the points to it, which repeats coordinates.
std::shared_ptr<tavPolygon> RandomContour(QRandomGenerator& rng, int n, double minRadius, double jitter, double grid) {
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (double& a : angles) a = rng.generateDouble() * 2 * M_PI;
    std::sort(angles.begin(), angles.end());
    auto p = std::make_shared<tavPolygon>();
    p->Name = QStringLiteral("R");
    p->TipPod = 5;
    int k = 0;
    for (const double a : angles) {
        const double r = 100 * (minRadius + (1 - minRadius) * rng.generateDouble());
        double x = 5000 + r * std::cos(a) + jitter * (rng.generateDouble() - 0.5);
        double y = 7000 - r * std::sin(a) + jitter * (rng.generateDouble() - 0.5);
        if (grid > 0) x = std::round(x / grid) * grid, y = std::round(y / grid) * grid;
        p->AddTochka(QString::number(++k), x, y);
    }
    p->KalkMaxMin(true);
    return p;
}

QString Coordinates(const tavPolygon& p) {
    QString s;
    for (const auto& t : *p.objTochki) s += Servis::NumText(t->X) + u' ' + Servis::NumText(t->Y) + u';';
    return s;
}

}  // namespace

TEST(IndexedSelfChecks, ElongationEqualsTheWalk) {
    Servis::settings().bytSKPtav = 1;
    QRandomGenerator rng(20231);
    for (int c = 0; c < 200; ++c) {
        // stars of few and many points, near-circles whose every point is on the hull, thin shapes
        const int n = 3 + static_cast<int>(rng.bounded(c % 4 == 0 ? 400u : 40u));
        const double minRadius = c % 3 == 0 ? 0.97 : 0.3;
        auto p = RandomContour(rng, n, minRadius, 0, c % 5 == 0 ? 0.01 : 0);
        if (c % 7 == 0)
            for (const auto& t : *p->objTochki) t->Y = 7000 + (t->Y - 7000) * 0.05;  // long and thin
        p->KalkMaxMin(true);
        EXPECT_EQ(p->Kvyt(), walk::Kvyt(*p)) << "contour " << c << ": " << Coordinates(*p).toStdString();
    }
}

TEST(IndexedSelfChecks, SelfCheckRemarksEqualTheWalk) {
    QRandomGenerator rng(777);
    for (int c = 0; c < 200; ++c) {
        const int n = 3 + static_cast<int>(rng.bounded(120u));
        // loops from jitter, repeats from a coarse grid, or both
        auto p = RandomContour(rng, n, 0.3, c % 2 == 0 ? 40 : 2, c % 3 == 0 ? 5 : 0);
        QString fast;
        p->TestCrossItself(fast);
        EXPECT_EQ(fast.toStdString(), walk::TestCrossItself(*p).toStdString()) << "contour " << c;
    }
}

TEST(IndexedSelfChecks, LoopCleanUpEqualsTheWalk) {
    QRandomGenerator rng(4242);
    int changed = 0;
    for (int c = 0; c < 200; ++c) {
        const int n = 4 + static_cast<int>(rng.bounded(150u));
        auto p = RandomContour(rng, n, 0.6, c % 2 == 0 ? 30 : 8, 0);
        auto q = std::make_shared<tavPolygon>();  // the same coordinates to the last bit
        for (const auto& t : *p->objTochki) q->AddTochka(t->Name(), t->X, t->Y);
        const QString before = Coordinates(*p);
        p->DeleteCrossItself();
        walk::DeleteCrossItself(*q);
        EXPECT_EQ(Coordinates(*p).toStdString(), Coordinates(*q).toStdString()) << "contour " << c;
        if (Coordinates(*p) != before) ++changed;
    }
    EXPECT_GT(changed, 50);  // the seeds make loops to remove
}
