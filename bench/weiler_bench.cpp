// The overlay of two contours of n points each (smooth up to 160,000 points, jagged up to 10,000),
// beside GEOS on the same operands.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "geometry/weiler/clip.h"
#include "bench_support.h"
#include "geos_oracle.h"

namespace {

using namespace weiler_test;

// Two star-shaped contours of radius 500 m, 300 m apart. Smooth (shape 0): the radius varies by
// a fifth of a side, so the boundaries cross a few times. Jagged (shape 1): the radius varies by
// 100 m, so every side crosses many sides of the other contour.
std::pair<Polygon, Polygon> Operands(int n, int shape) {
    std::mt19937_64 rng(static_cast<unsigned>(n));
    const double rmin = shape == 0 ? 500 - 0.2 * (2 * M_PI * 500 / n) : 400;
    Polygon a{StarRing(rng, 452000, 1351000, rmin, 500, n, true), {}};
    Polygon b{StarRing(rng, 452300, 1351000, rmin, 500, n, false), {}};
    return {a, b};
}

void BM_Weiler(benchmark::State& state) {
    const auto [a, b] = Operands(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    const auto op = static_cast<std::uint8_t>(state.range(1));
    std::int32_t errors = 0;
    std::size_t parts = 0;
    {
        // Checked once: no error, and the area of GEOS's result within tolerance x perimeter.
        std::vector<Polygon> result;
        Weiler::ClipPolygons(op, a, b, result, errors, 0.01);
        double area = 0;
        for (const Polygon& p : result) {
            area += Weiler::SignedArea2(p.outer) / 2;
            for (const Ring& h : p.inners) area += Weiler::SignedArea2(h) / 2;
        }
        Geos geos;
        auto ga = geos.FromPolygon(a), gb = geos.FromPolygon(b);
        auto expected = geos.Wrap(op == 0   ? GEOSIntersection_r(geos.handle(), ga.get(), gb.get())
                                  : op == 1 ? GEOSUnion_r(geos.handle(), ga.get(), gb.get())
                                            : GEOSSymDifference_r(geos.handle(), ga.get(), gb.get()));
        const double allowed = 0.01 * (Perimeter(a) + Perimeter(b));
        if (!bench::Expect(state, errors == 0 && std::fabs(area - geos.Area(expected.get())) <= allowed,
                           "the overlay's area is not GEOS's"))
            return;
    }
    for (auto _ : state) {
        std::vector<Polygon> result;
        Weiler::ClipPolygons(op, a, b, result, errors, 0.01);
        parts = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["errors"] = errors;
}

void BM_Geos(benchmark::State& state) {
    const auto [a, b] = Operands(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    const auto op = state.range(1);
    Geos geos;
    auto ga = geos.FromPolygon(a), gb = geos.FromPolygon(b);
    if (!bench::Expect(state, GEOSisValid_r(geos.handle(), ga.get()) == 1 && GEOSisValid_r(geos.handle(), gb.get()) == 1,
                       "invalid operands"))
        return;
    for (auto _ : state) {
        GEOSGeometry* r = op == 0   ? GEOSIntersection_r(geos.handle(), ga.get(), gb.get())
                          : op == 1 ? GEOSUnion_r(geos.handle(), ga.get(), gb.get())
                                    : GEOSSymDifference_r(geos.handle(), ga.get(), gb.get());
        benchmark::DoNotOptimize(r);
        GEOSGeom_destroy_r(geos.handle(), r);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < 2; ++shape)
        for (int op = 0; op < 3; ++op)
            for (int n : {2000, 10000, 40000, 160000})
                if (shape == 0 || n < 40000) b->Args({n, op, shape});
    b->ArgNames({"n", "op", "jagged"})->Unit(benchmark::kMillisecond);
}


BENCHMARK(BM_Weiler)->Apply(Sizes);
BENCHMARK(BM_Geos)->Apply(Sizes);

}  // namespace
