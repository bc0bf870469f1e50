// The drawing rules over large drawings: the callouts' test of crowded points over 500 contours of
// 10 points beside a bare loop that computes the same point distances over the same pairs of
// overlapping boxes, and the drawing collection of a boundary plan of 2,000 contours beside the
// document collections it runs first on the same project (apart, and in one loop).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench_support.h"
#include "cad/drawings/callouts.h"
#include "cad/drawings/drawing_contours.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"

namespace {

// 500 decagons of radius 10 m on a grid 15 m apart: neighbouring boxes overlap, and each
// decagon's points are 6.2 m apart, so at 1:500 only the close points of overlapping contours are
// candidates.
void BuildDecagons() {
    Servis::ResetState();
    tavCAD::ResetDrawing();
    PolygonList& coll = *tavCAD::drawing().collPolygonsCherteg;
    for (int n = 0; n < 500; ++n) {
        auto p = std::make_shared<tavPolygon>();
        p->TipPod = 5;
        p->Name = QString::number(n);
        const double cx = 15.0 * (n % 25), cy = 15.0 * (n / 25);
        for (int k = 0; k < 10; ++k) {
            const double a = 2 * M_PI * k / 10;
            p->AddTochka(QString::number(k + 1), cx + 10 * std::cos(a), cy + 10 * std::sin(a));
        }
        p->KalkMaxMin(true);
        coll.Add(p);
    }
}

void BM_TestPolygon(benchmark::State& state) {
    BuildDecagons();
    const PolygonList& coll = *tavCAD::drawing().collPolygonsCherteg;
    qsizetype candidates = 0;
    for (auto _ : state) {
        tavCADvynoski v;
        v.Koef(0.5);
        for (qsizetype i = 1; i <= coll.Count(); ++i) v.TestPolygon(i, false);
        candidates = v.Candidates().Count();
        benchmark::DoNotOptimize(candidates);
    }
    bench::Expect(state, candidates > 0, "no candidates");
    state.counters["candidates"] = double(candidates);
}
BENCHMARK(BM_TestPolygon)->Unit(benchmark::kMillisecond);

// The peer: the same sides and the same pairs of overlapping boxes, distances summed.
void BM_BareDistancesPeer(benchmark::State& state) {
    BuildDecagons();
    const PolygonList& coll = *tavCAD::drawing().collPolygonsCherteg;
    for (auto _ : state) {
        double sum = 0;
        for (qsizetype i = 1; i <= coll.Count(); ++i) {
            const tavPolygon& c = *coll.Item(i);
            const TochkaList& pts = *c.objTochki;
            for (qsizetype k = 1; k <= pts.Count(); ++k) sum += c.Rasst(k, true);
            for (qsizetype j = i + 1; j <= coll.Count(); ++j) {
                const tavPolygon& d = *coll.Item(j);
                if (!c.IsCrossPre(d)) continue;
                for (const auto& a : pts)
                    for (const auto& b : *d.objTochki) sum += std::hypot(a->X - b->X, a->Y - b->Y);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareDistancesPeer)->Unit(benchmark::kMillisecond);

// A boundary plan of 2,000 contours: each block of 8 is 6 parcels (one ceasing, one neighbour)
// and 2 parts inside the first of them, and a scheme over every 50 blocks.
void BuildBoundaryPlan() {
    Servis::ResetState();
    tavCAD::ResetDrawing();
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    const auto add = [&pr](qint32 kind, const QString& name, double x, double y, double size) {
        auto p = bench::Square(kind, name, x, y, size);
        pr.collPolygons.Add(p, name);
    };
    for (int b = 0; b < 250; ++b) {
        const double x = 200.0 * (b % 50), y = 200.0 * (b / 50);
        const QString k = QString::number(b);
        add(5, QStringLiteral("ЗУ") + k, x, y, 50);
        add(5, QStringLiteral("ЗУ") + k + QStringLiteral("а"), x + 60, y, 50);
        add(0, QStringLiteral("50:12:0101010:%1").arg(1000 + b), x + 120, y, 50);
        add(15, QStringLiteral("50:12:0101010:%1").arg(2000 + b), x, y + 60, 50);
        add(20, QStringLiteral("50:12:0101010:%1").arg(3000 + b), x + 60, y + 60, 50);
        add(5, QStringLiteral("ЗУ") + k + QStringLiteral("б"), x + 120, y + 60, 50);
        add(50, QStringLiteral("чзу") + k, x + 5, y + 5, 10);
        add(50, QStringLiteral("чзу") + k + QStringLiteral("а"), x + 25, y + 5, 10);
    }
    Servis::PolygonsSort();
}

void BM_CollectCADContours(benchmark::State& state) {
    BuildBoundaryPlan();
    Servis::settings().blnAddEtcToCherteg = true;
    if (!bench::Expect(state, tavCAD::CollectCADContours(0, false, false), "nothing to draw")) return;
    for (auto _ : state) benchmark::DoNotOptimize(tavCAD::CollectCADContours(0, false, false));
    state.counters["contours"] = double(tavCAD::drawing().collPolygonsCherteg->Count());
}
BENCHMARK(BM_CollectCADContours)->Unit(benchmark::kMicrosecond);

void BM_CollectDocContoursPeer(benchmark::State& state) {
    BuildBoundaryPlan();
    for (auto _ : state) {
        VedMP::CollectDocContours(false, false);
        benchmark::DoNotOptimize(Servis::project().collPolygonsDoc->Count());
    }
}
BENCHMARK(BM_CollectDocContoursPeer)->Unit(benchmark::kMicrosecond);

// The two above in one loop, each call timed on its own: the counter "ratio" is the drawing's
// gathering over the document collections, both met under the same load of the machine (the two
// benchmarks above run one after the other, and a shared machine's load can change between them).
void BM_CollectCADContoursBesideDoc(benchmark::State& state) {
    BuildBoundaryPlan();
    Servis::settings().blnAddEtcToCherteg = true;
    if (!bench::Expect(state, tavCAD::CollectCADContours(0, false, false), "nothing to draw")) return;
    using Clock = std::chrono::steady_clock;
    Clock::duration cad{}, doc{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(tavCAD::CollectCADContours(0, false, false));
        const auto t1 = Clock::now();
        VedMP::CollectDocContours(false, false);
        doc += Clock::now() - t1;
        cad += t1 - t0;
    }
    state.counters["ratio"] = double(cad.count()) / double(doc.count());
}
BENCHMARK(BM_CollectCADContoursBesideDoc)->Unit(benchmark::kMicrosecond);

}  // namespace
