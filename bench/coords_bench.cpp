// Local plane coordinates -> WGS-84 -> local for 1 000 000 points of a zone (Krassovsky,
// central meridian 39, false easting 7 500 000, GOST R 51794-2008 parameters).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_support.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"

namespace {

struct Plane {
    double x;
    double y;
};

std::vector<Plane> zonePoints(std::size_t n) {
    std::vector<Plane> pts(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Northings over latitudes 44..68, eastings up to 180 km either side of the meridian.
        pts[i].x = 4875000 + double(i % 1000) * 2670.0;
        pts[i].y = 7320000 + double(i / 1000) * 360.0;
    }
    return pts;
}

void BM_LocalToWgsToLocal(benchmark::State& state) {
    tavWGSconvert w;
    w.lon0 = 39;
    w.FE = 7500000;
    tavCoordinatesConvert::SetWGSconvert(w);
    const std::vector<Plane> source = zonePoints(1000000);
    std::vector<Plane> pts = source;
    // The round trip comes back to the point within a centimetre (8.7 mm at worst, at 180 km
    // from the meridian).
    double worst = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        tavCoordinatesConvert::LocalToWGS(pts[i].x, pts[i].y);
        tavCoordinatesConvert::WGSToLocal(pts[i].x, pts[i].y);
        worst = std::max({worst, std::abs(pts[i].x - source[i].x), std::abs(pts[i].y - source[i].y)});
    }
    if (!bench::Expect(state, worst < 0.01, "the round trip does not come back to the point")) return;
    for (auto _ : state) {
        pts = source;
        for (Plane& p : pts) {
            tavCoordinatesConvert::LocalToWGS(p.x, p.y);
            tavCoordinatesConvert::WGSToLocal(p.x, p.y);
        }
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_LocalToWgsToLocal)->Unit(benchmark::kMillisecond);

}  // namespace
