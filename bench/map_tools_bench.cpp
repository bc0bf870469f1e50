// The required-area search of the line-shift dialog on a contour of 10,000 points: its worst
// case is the cap, every round one area of the shifted contour. Side mode runs the whole capped
// search (the area held constant so that it never ends before the cap); the zone mode builds a
// zone every round, so one round is timed and the cap multiplies it. Beside them one area of the
// working copy built the plain way (clone, move, caches), which the search avoids.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_support.h"
#include "model/spatial/buffer_zone.h"
#include "model/rules/map_tools.h"
#include "model/polygon/polygon.h"
#include "platform/heap.h"

namespace {

// A convex contour of n points on a circle of 500 m, clockwise on the map.
std::shared_ptr<tavPolygon> Circle(int n) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = 5;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        p->AddTochka(QString::number(i + 1), 500 * std::cos(a), 500 * std::sin(a));
    }
    p->KalkMaxMin(true);
    return p;
}

const MapTools::ShiftSpec kSide{MapTools::ShiftMode::Side, 17, 0, 0};

void BM_CappedSearchSide(benchmark::State& state) {
    const auto old = Circle(static_cast<int>(state.range(0)));
    const double A0 = old->TAVrealAbs();
    const MapTools::ShiftArea area(*old, kSide);
    const auto search = [&] {
        return MapTools::FindShiftForArea(
            [&](double d) {
                benchmark::DoNotOptimize(area(d));
                return A0;
            },
            A0, A0, A0 / 2);
    };
    if (!bench::Expect(state, search().outcome == MapTools::AreaSearch::Capped, "not capped")) return;
    for (auto _ : state) benchmark::DoNotOptimize(search());
}
BENCHMARK(BM_CappedSearchSide)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ZoneRound(benchmark::State& state) {
    const auto old = Circle(static_cast<int>(state.range(0)));
    const MapTools::ShiftArea area(*old, {MapTools::ShiftMode::Zone, 0, 0, 0});
    // A wider zone holds more.
    if (!bench::Expect(state, std::isfinite(area(2)) && area(2) > area(1) && area(1) > 0, "not the zone's area")) return;
    double d = 1;
    for (auto _ : state) benchmark::DoNotOptimize(area(d += 0.001));
}
BENCHMARK(BM_ZoneRound)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlainRoundSide(benchmark::State& state) {
    const auto old = Circle(static_cast<int>(state.range(0)));
    {
        auto copy = MapTools::ApplyShift(*old, kSide, 1);
        copy->KalkMaxMin(false);
        if (!bench::Expect(state, copy->objTochki->Count() == old->objTochki->Count() && copy->TAVrealAbs() > 0,
                           "the shifted contour lost its points"))
            return;
    }
    double d = 1;
    for (auto _ : state) {
        auto copy = MapTools::ApplyShift(*old, kSide, d += 0.001);
        copy->KalkMaxMin(false);
        benchmark::DoNotOptimize(copy->TAVrealAbs());
    }
}
BENCHMARK(BM_PlainRoundSide)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// The program's heap settings, before the benchmarks allocate.
const bool kProgramHeap = (platform::ApplyHeapSettings(), true);

BENCHMARK_MAIN();
