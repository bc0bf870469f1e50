// Converting every point of a project of 200,000 points (2,000 contours of 100) with the user's
// transformation (code 10, a turn with scale about a start point) and with a fixed conversion
// (code 1, the city system to МСК-50). Each round converts there and back: two conversions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/polygon/polygon.h"
#include "model/point/project_coords.h"

namespace {

constexpr int kContours = 2000;
constexpr int kPoints = 100;

// The first point of every contour, to check where a round there and back leaves it.
std::vector<std::pair<double, double>> FirstPoints() {
    std::vector<std::pair<double, double>> points;
    for (const auto& c : Servis::project().collPolygons) points.emplace_back(c->objTochki->Item(1)->X, c->objTochki->Item(1)->Y);
    return points;
}

bool BackHome(const std::vector<std::pair<double, double>>& before, qsizetype converted, double tolerance) {
    const auto after = FirstPoints();
    double worst = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!std::isfinite(after[i].first) || !std::isfinite(after[i].second)) return false;
        worst = std::max({worst, std::abs(after[i].first - before[i].first), std::abs(after[i].second - before[i].second)});
    }
    return converted == 2 * kContours * kPoints && worst < tolerance;
}

void MakeProject() {
    Servis::ResetState();
    auto& p = Servis::project();
    for (int c = 0; c < kContours; ++c) {
        auto contour = bench::Ring(kPoints, 50, 400000 + (c % 50) * 200.0, 2200000 + (c / 50) * 200.0);
        p.collPolygons.Add(contour);
    }
}

void BM_ConvertProjectTransformation(benchmark::State& state) {
    MakeProject();
    auto& t = tavCoordinatesConvert::state().trans;
    t = {};
    t.Type = 1;
    t.M = 1.0000125;
    t.Xstart = 400000;
    t.Ystart = 2200000;
    t.Xend = 400100;
    t.Yend = 2200200;
    const auto home = FirstPoints();
    qsizetype n = 0;
    t.A = std::numbers::pi / 7;
    n += Servis::ConvertProjectCoord(10);
    t.A = -std::numbers::pi / 7;
    n += Servis::ConvertProjectCoord(10);
    // The turn is undone, but the shift from the start point to the end point (224 m) is made twice:
    // every point stays within twice that of its place (337 m at the far corner).
    if (!bench::Expect(state, BackHome(home, n, 450), "the points went astray")) return;
    n = 0;
    for (auto _ : state) {
        t.A = std::numbers::pi / 7;
        n += Servis::ConvertProjectCoord(10);
        t.A = -std::numbers::pi / 7;
        n += Servis::ConvertProjectCoord(10);
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_ConvertProjectTransformation)->Unit(benchmark::kMillisecond);

void BM_ConvertProjectFixed(benchmark::State& state) {
    MakeProject();
    const auto home = FirstPoints();
    qsizetype n = Servis::ConvertProjectCoord(1);
    n += Servis::ConvertProjectCoord(3);
    if (!bench::Expect(state, BackHome(home, n, 0.01), "the round does not bring the points home")) return;
    n = 0;
    for (auto _ : state) {
        n += Servis::ConvertProjectCoord(1);
        n += Servis::ConvertProjectCoord(3);
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_ConvertProjectFixed)->Unit(benchmark::kMillisecond);

}  // namespace
