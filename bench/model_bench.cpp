// Contour measures: area and perimeter of a 100,000-point contour beside GEOS's area and length
// of the same polygon, and the tolerance of 10,000 contours.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "common/lists.h"
#include "common/state.h"
#include "geos_oracle.h"
#include "model/polygon/polygon.h"

namespace {

// The ring of every benchmark here: 100,000 points on a circle of 5 km, whose area and perimeter
// are those of the inscribed polygon: the centimetre rounding moves the area by far less than
// 10 m², and makes the outline a little jagged, 2.7 m longer in all.
constexpr int kRingPoints = 100000;
constexpr double kRingRadius = 5000;
const double kRingArea = kRingPoints / 2.0 * kRingRadius * kRingRadius * std::sin(2 * M_PI / kRingPoints);
const double kRingPerimeter = 2.0 * kRingPoints * kRingRadius * std::sin(M_PI / kRingPoints);

bool AreaHolds(benchmark::State& state, double area) {
    return bench::ExpectNear(state, std::fabs(area), kRingArea, 10, "not the ring's area");
}
// The program sums the side lengths rounded to the setting's digits: half a unit of the last digit
// a side at most from the exact sum (GEOS's, digits 0 standing for none).
bool PerimeterHolds(benchmark::State& state, double perimeter, int digits = 0) {
    const double slack = digits > 0 ? kRingPoints * 0.5 * std::pow(10.0, -digits) : 0.5;
    return bench::ExpectNear(state, perimeter, kRingPerimeter + 2.7, slack, "not the ring's perimeter");
}

// The area after a change of one point (moved there and back in turn), as an edit leaves it:
// KalkMaxMin rebuilds the rounded arrays, then the area.
void BM_AreaOf100kPoints(benchmark::State& state) {
    Servis::ResetState();
    auto p = bench::Ring(100000, 5000, 400000, 2200000);
    tavTochka& moved = *p->objTochki->Item(50000);
    double step = 0.37;
    p->KalkMaxMin(true);
    if (!AreaHolds(state, p->TAVdbl())) return;
    for (auto _ : state) {
        moved.X += step;
        step = -step;
        p->KalkMaxMin(true);
        benchmark::DoNotOptimize(p->TAVdbl());
    }
}
BENCHMARK(BM_AreaOf100kPoints)->Unit(benchmark::kMillisecond);

// The same after a change of the rounding setting: every point is rounded again.
void BM_AreaOf100kPointsAllRounded(benchmark::State& state) {
    Servis::ResetState();
    auto p = bench::Ring(100000, 5000, 400000, 2200000);
    int digits = 2;
    p->KalkMaxMin(true);
    if (!AreaHolds(state, p->TAVdbl())) return;
    for (auto _ : state) {
        Servis::settings().intOkruglCount = digits;
        digits = 5 - digits;
        p->KalkMaxMin(true);
        benchmark::DoNotOptimize(p->TAVdbl());
    }
}
BENCHMARK(BM_AreaOf100kPointsAllRounded)->Unit(benchmark::kMillisecond);

void BM_AreaOnlyOf100kPoints(benchmark::State& state) {
    Servis::ResetState();
    auto p = bench::Ring(100000, 5000, 400000, 2200000);
    if (!AreaHolds(state, p->TAVreal())) return;
    for (auto _ : state) benchmark::DoNotOptimize(p->TAVreal());
}
BENCHMARK(BM_AreaOnlyOf100kPoints)->Unit(benchmark::kMillisecond);

void BM_PerimeterOf100kPoints(benchmark::State& state) {
    Servis::ResetState();
    auto p = bench::Ring(100000, 5000, 400000, 2200000);
    if (!PerimeterHolds(state, p->Perimetr(), Servis::settings().intOkruglCount)) return;
    for (auto _ : state) benchmark::DoNotOptimize(p->Perimetr());
}
BENCHMARK(BM_PerimeterOf100kPoints)->Unit(benchmark::kMillisecond);

// The perimeter of a contour whose rounded arrays were made with another rounding: every point
// is rounded in the walk.
void BM_PerimeterOf100kPointsUncached(benchmark::State& state) {
    Servis::ResetState();
    auto p = bench::Ring(100000, 5000, 400000, 2200000);
    Servis::settings().intOkruglCount = 3;
    if (!PerimeterHolds(state, p->Perimetr(), 3)) return;
    for (auto _ : state) benchmark::DoNotOptimize(p->Perimetr());
}
BENCHMARK(BM_PerimeterOf100kPointsUncached)->Unit(benchmark::kMillisecond);

weiler_test::Polygon PlainOf(const tavPolygon& p) {
    weiler_test::Polygon plain;
    for (const auto& t : *p.objTochki) plain.outer.push_back({t->X, t->Y});
    return plain;
}

void BM_GeosAreaOf100kPoints(benchmark::State& state) {
    Servis::ResetState();
    weiler_test::Geos geos;
    const auto g = geos.FromPolygon(PlainOf(*bench::Ring(100000, 5000, 400000, 2200000)));
    if (!AreaHolds(state, geos.Area(g.get()))) return;
    for (auto _ : state) benchmark::DoNotOptimize(geos.Area(g.get()));
}
BENCHMARK(BM_GeosAreaOf100kPoints)->Unit(benchmark::kMillisecond);

void BM_GeosLengthOf100kPoints(benchmark::State& state) {
    Servis::ResetState();
    weiler_test::Geos geos;
    const auto g = geos.FromPolygon(PlainOf(*bench::Ring(100000, 5000, 400000, 2200000)));
    if (!PerimeterHolds(state, geos.Length(g.get()))) return;
    for (auto _ : state) benchmark::DoNotOptimize(geos.Length(g.get()));
}
BENCHMARK(BM_GeosLengthOf100kPoints)->Unit(benchmark::kMillisecond);

// 10,000 parcels of 12 points; formula 0, or formula 1 with the elongation coefficient.
void BM_ToleranceOf10kContours(benchmark::State& state) {
    Servis::ResetState();
    Servis::settings().strKatZemli = QStringLiteral("Земли\tЗ\t0,1\t\t");
    // The table the tolerance reads, split from the text as the settings' loading splits it.
    Servis::settings().arrKatZemli = Servis::StringToArray2D(Servis::settings().strKatZemli, QStringLiteral("\r"),
                                                             QStringLiteral("\t"));
    Servis::settings().bytSKPtav = static_cast<quint8>(state.range(0));
    std::vector<std::shared_ptr<tavPolygon>> contours;
    for (int i = 0; i < 10000; ++i) contours.push_back(bench::Ring(12, 20 + i % 50, 400000 + i * 50.0, 2200000));
    // The category's mean error of 0.1 m gives every parcel an area tolerance above zero.
    double least = INFINITY, most = 0;
    for (auto& c : contours) {
        c->dblKvytTemp = 0;
        const double d = c->dopusk();
        least = std::min(least, d), most = std::max(most, d);
    }
    if (!bench::Expect(state, least > 0 && std::isfinite(most), "a tolerance is zero or not a number")) return;
    state.counters["tolerance_min"] = least;
    state.counters["tolerance_max"] = most;
    for (auto _ : state) {
        double sum = 0;
        for (auto& c : contours) {
            c->dblKvytTemp = 0;  // as after a change of the points
            sum += c->dopusk();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ToleranceOf10kContours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
