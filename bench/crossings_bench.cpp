// The crossing check of contours: two contours of many points each (wavy rings that cross each
// other all round), and a project of parcels laid out as a grid of neighbours, every pair whose
// boxes meet checked. The side-by-side walk over all pairs is timed too, for comparison. Then the
// checks of one contour: the elongation coefficient, the self-check and the loop clean-up.

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "bench_support.h"
#include "common/state.h"
#include "geometry/intersections.h"
#include "geos_oracle.h"
#include "model/polygon/polygon.h"

namespace {

std::shared_ptr<tavPolygon> WavyRing(const QString& name, int n, double cx, double phase) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->TipPod = 5;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double r = 1000 + 20 * std::sin(40 * a + phase);
        p->AddTochka(QString::number(k + 1), cx + r * std::cos(a), r * std::sin(a));
    }
    p->KalkMaxMin(true);
    return p;
}

void BM_CrossTwoContours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto a = WavyRing("A", n, 0, 0);
    const auto b = WavyRing("B", n, 30, 1);
    qsizetype lines = 0;
    {
        // The rings cross all round: a remark line for each crossing, two at least.
        QString remarks;
        if (!bench::Expect(state, a->IsCross(*b, true, remarks) && remarks.count(QStringLiteral("\r\n")) >= 2,
                           "the crossings are not found"))
            return;
    }
    for (auto _ : state) {
        QString remarks;
        benchmark::DoNotOptimize(a->IsCross(*b, true, remarks));
        lines = remarks.count(QStringLiteral("\r\n"));
    }
    state.counters["remarks"] = static_cast<double>(lines);
    state.SetComplexityN(n);
}
BENCHMARK(BM_CrossTwoContours)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(40000)->Complexity()->Unit(benchmark::kMillisecond);

// The peer: GEOS's intersection of the two boundaries (the crossing points and shared stretches).
void BM_GeosBoundaryIntersection(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    weiler_test::Geos geos;
    auto plain = [](const tavPolygon& p) {
        weiler_test::Polygon r;
        for (const auto& t : *p.objTochki) r.outer.push_back({t->X, t->Y});
        return r;
    };
    const auto a = geos.FromPolygon(plain(*WavyRing("A", n, 0, 0)));
    const auto b = geos.FromPolygon(plain(*WavyRing("B", n, 30, 1)));
    const auto la = geos.Wrap(GEOSBoundary_r(geos.handle(), a.get()));
    const auto lb = geos.Wrap(GEOSBoundary_r(geos.handle(), b.get()));
    {
        auto x = geos.Wrap(GEOSIntersection_r(geos.handle(), la.get(), lb.get()));
        if (!bench::Expect(state, x && GEOSGetNumGeometries_r(geos.handle(), x.get()) >= 2, "the crossings are not found"))
            return;
    }
    for (auto _ : state) {
        auto x = geos.Wrap(GEOSIntersection_r(geos.handle(), la.get(), lb.get()));
        benchmark::DoNotOptimize(x.get());
    }
}
BENCHMARK(BM_GeosBoundaryIntersection)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);


// Every side pair tested, as a walk without the grid does it.
void BM_AllSidePairs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto a = WavyRing("A", n, 0, 0);
    const auto b = WavyRing("B", n, 30, 1);
    auto count = [&] {
        int found = 0;
        for (qsizetype i = 1; i <= n; ++i) {
            const auto& a1 = a->objTochki->Item(i);
            const auto& a2 = a->TochkaNext(i);
            for (qsizetype j = 1; j <= n; ++j) {
                const auto& b1 = b->objTochki->Item(j);
                const auto& b2 = b->TochkaNext(j);
                std::optional<Zadachi::XY> p;
                bool same = false;
                double depth = 0;
                if (Zadachi::PeresechenieOtrezkov({a1->X, a1->Y}, {a2->X, a2->Y}, {b1->X, b1->Y}, {b2->X, b2->Y}, p,
                                                  same, true, depth, 3))
                    ++found;
            }
        }
        return found;
    };
    // Two closed rings in general position cross an even number of times.
    const int crossings = count();
    if (!bench::Expect(state, crossings >= 2 && crossings % 2 == 0, "the crossings are not found")) return;
    for (auto _ : state) benchmark::DoNotOptimize(count());
    state.SetComplexityN(n);
}
BENCHMARK(BM_AllSidePairs)->Arg(1000)->Arg(2500)->Arg(5000)->Complexity()->Unit(benchmark::kMillisecond);

// Parcels of 12 points round circles of radius 26 m on a 50 m grid: each crosses its four
// neighbours.
void BM_CrossProject(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int cols = static_cast<int>(std::ceil(std::sqrt(count)));
    std::vector<std::shared_ptr<tavPolygon>> parcels;
    for (int k = 0; k < count; ++k) {
        auto p = std::make_shared<tavPolygon>();
        p->Name = QString::number(k + 1);
        p->TipPod = 5;
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * M_PI * i / 12 + 0.1;
            p->AddTochka(QString::number(i + 1), (k / cols) * 50.0 + 26 * std::cos(a), (k % cols) * 50.0 + 26 * std::sin(a));
        }
        p->KalkMaxMin(true);
        parcels.push_back(p);
    }
    auto check = [&parcels] {
        QString remarks;
        for (size_t i = 0; i < parcels.size(); ++i)
            for (size_t j = i + 1; j < parcels.size(); ++j)
                if (parcels[i]->IsCrossPre(*parcels[j])) parcels[i]->IsCross(*parcels[j], true, remarks);
        return remarks.count(QStringLiteral("\r\n"));
    };
    // Every pair of neighbours in a row or a column crosses: a remark line at least for each.
    qsizetype neighbours = 0;
    for (int k = 0; k < count; ++k) neighbours += ((k + 1) % cols != 0 && k + 1 < count) + (k + cols < count);
    if (!bench::Expect(state, check() >= neighbours, "the neighbours' crossings are not all found")) return;
    qsizetype lines = 0;
    for (auto _ : state) {
        QString remarks;
        for (size_t i = 0; i < parcels.size(); ++i)
            for (size_t j = i + 1; j < parcels.size(); ++j)
                if (parcels[i]->IsCrossPre(*parcels[j])) parcels[i]->IsCross(*parcels[j], true, remarks);
        lines = remarks.count(QStringLiteral("\r\n"));
    }
    state.counters["remarks"] = static_cast<double>(lines);
    state.SetComplexityN(count);
}
BENCHMARK(BM_CrossProject)->Arg(500)->Arg(1000)->Arg(2000)->Complexity()->Unit(benchmark::kMillisecond);

// A ring whose every point lies on its convex hull: the elongation coefficient measures a
// rectangle along each of its sides.
void BM_Kvyt(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Servis::settings().bytSKPtav = 1;
    auto p = std::make_shared<tavPolygon>();
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        p->AddTochka(QString::number(k + 1), 300 * std::cos(a), 100 * std::sin(a));
    }
    p->KalkMaxMin(true);
    double k = p->Kvyt();
    if (!bench::Expect(state, std::isfinite(k) && k > 0, "no elongation coefficient")) return;
    for (auto _ : state) benchmark::DoNotOptimize(k = p->Kvyt());
    state.counters["k"] = k;
    state.SetComplexityN(n);
}
BENCHMARK(BM_Kvyt)->Arg(1000)->Arg(5000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

// The self-check of a wavy ring: no repeats, no crossings, every pair of points and sides looked at.
void BM_TestCrossItself(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto p = WavyRing("A", n, 0, 0);
    {
        QString remarks;
        p->TestCrossItself(remarks);
        if (!bench::Expect(state, remarks.isEmpty(), "remarks on a simple ring")) return;
    }
    for (auto _ : state) {
        QString remarks;
        p->TestCrossItself(remarks);
        benchmark::DoNotOptimize(remarks);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_TestCrossItself)->Arg(1000)->Arg(5000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

// A ring of small loops: every fourth side is crossed by the side two places on, so the clean-up
// removes a loop at every step along the ring.
std::shared_ptr<tavPolygon> LoopRing(int n) {
    auto p = std::make_shared<tavPolygon>();
    const int loops = n / 4;
    for (int k = 0; k < loops; ++k) {
        const double a = 2 * M_PI * k / loops, step = 2 * M_PI / loops;
        const double r = 1000;
        auto at = [&](double angle, double radius) {
            p->AddTochka(QString::number(p->objTochki->Count() + 1), radius * std::cos(angle), radius * std::sin(angle));
        };
        at(a, r);
        at(a + step * 0.6, r);
        at(a + step * 0.3, r + 0.5);
        at(a + step * 0.3, r - 0.5);
    }
    p->KalkMaxMin(true);
    return p;
}

void BM_DeleteCrossItself(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto ring = LoopRing(n);
    qsizetype left = 0;
    {
        // Every loop is cut off: fewer points, and still a ring round the circle.
        auto p = std::make_shared<tavPolygon>();
        for (const auto& t : *ring->objTochki) p->AddTochka(t->Name(), t->X, t->Y);
        p->DeleteCrossItself();
        QString remarks;
        p->TestCrossItself(remarks);
        if (!bench::Expect(state, p->objTochki->Count() < n && p->objTochki->Count() >= n / 4 && remarks.isEmpty(),
                           "the loops are not cut off"))
            return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_shared<tavPolygon>();
        for (const auto& t : *ring->objTochki) p->AddTochka(t->Name(), t->X, t->Y);
        state.ResumeTiming();
        p->DeleteCrossItself();
        left = p->objTochki->Count();
    }
    state.counters["points_left"] = static_cast<double>(left);
    state.SetComplexityN(n);
}
BENCHMARK(BM_DeleteCrossItself)->Arg(1000)->Arg(3200)->Arg(5000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
