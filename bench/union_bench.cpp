// Uniting adjacent parcels: 100 squares of 20 m in a 10 x 10 block, sharing their sides, united
// into one contour as the contour menu's "Объединить выделенные контуры" does.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "common/state.h"
#include "model/spatial/contour_union.h"
#include "model/polygon/polygon.h"

namespace {

PolygonList Block(int side) {
    PolygonList parcels;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            auto p = std::make_shared<tavPolygon>();
            p->TipPod = 0;
            const double x = 1000 + 20.0 * i, y = 2000 + 20.0 * j;
            p->AddTochka(QStringLiteral("1"), x, y);
            p->AddTochka(QStringLiteral("2"), x + 20, y);
            p->AddTochka(QStringLiteral("3"), x + 20, y + 20);
            p->AddTochka(QStringLiteral("4"), x, y + 20);
            p->KalkMaxMin(true);
            parcels.Add(p);
        }
    return parcels;
}

void BM_Unite100AdjacentParcels(benchmark::State& state) {
    Servis::ResetState();
    double area = 0;
    qsizetype left = 0, points = 0;
    {
        // All 100 absorbed: one square of 200 m, 40,000 m², its outline through the 40 corners of
        // the parcels on it.
        PolygonList parcels = Block(10);
        qint32 errors = 0;
        bool united = false;
        auto result = Servis::UnionPolygons(parcels, errors, false, united);
        result->KalkMaxMin(true);
        if (!bench::ExpectNear(state, result->TAVrealAbs(), 40000, 0.01, "the united area is not 40,000 m²") ||
            !bench::Expect(state, united && errors == 0 && result->objTochki->Count() == 40, "not the block's outline"))
            return;
    }
    for (auto _ : state) {
        // Fresh parcels each round: a round leaves its first parcel sharing points with the result.
        state.PauseTiming();
        PolygonList parcels = Block(10);
        state.ResumeTiming();
        qint32 errors = 0;
        bool united = false;
        auto result = Servis::UnionPolygons(parcels, errors, false, united);
        result->KalkMaxMin(true);
        area = result->TAVrealAbs();
        left = parcels.Count();
        points = result->objTochki->Count();
        benchmark::DoNotOptimize(area);
    }
    // 40,000 m² and 4 corners when all 100 were absorbed; left counts the parcels not absorbed.
    state.counters["area_m2"] = area;
    state.counters["left"] = static_cast<double>(left);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_Unite100AdjacentParcels)->Unit(benchmark::kMillisecond);

}  // namespace
