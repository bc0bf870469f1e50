// The automatic search of neighbours: one parcel in the middle of a grid of registered parcels,
// each a square of 100 m with its points spread along the sides. Every point of the searched
// parcel is tried against every candidate whose box overlaps the parcel's; the four around it
// share a side each.

#include <benchmark/benchmark.h>

#include <cmath>

#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smeg_search.h"

namespace {

// A square of side 100 m at (x0, y0) with n points (n / 4 a side, corners included).
std::shared_ptr<tavPolygon> SmegSquare(const QString& name, qint32 kind, double x0, double y0, int n) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->TipPod = kind;
    const int perSide = std::max(1, n / 4);
    const double corners[5][2] = {{x0, y0}, {x0, y0 + 100}, {x0 + 100, y0 + 100}, {x0 + 100, y0}, {x0, y0}};
    int k = 0;
    for (int s = 0; s < 4; ++s)
        for (int j = 0; j < perSide; ++j) {
            const double t = double(j) / perSide;
            p->AddTochka(QString::number(++k), corners[s][0] + t * (corners[s + 1][0] - corners[s][0]),
                         corners[s][1] + t * (corners[s + 1][1] - corners[s][1]), false);
        }
    p->KalkMaxMin(true);
    return p;
}

void BM_AutoFindSmeg(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const int parcels = static_cast<int>(state.range(1));
    Servis::ResetState();
    const int side = static_cast<int>(std::ceil(std::sqrt(double(parcels + 1))));
    const int middle = side / 2;
    PolygonList project;
    std::shared_ptr<tavPolygon> searched;
    int made = 0;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            if (r == middle && c == middle) {
                searched = SmegSquare(QStringLiteral(":ЗУ1"), 0, c * 100.0, r * 100.0, points);
                project.Add(searched);
            } else if (made < parcels) {
                ++made;
                project.Add(SmegSquare(QStringLiteral("50:01:0010101:%1").arg(made), 20, c * 100.0, r * 100.0, 100));
            }
        }
    qsizetype rows = 0;
    for (auto _ : state) {
        const SmegSearch::Result r = SmegSearch::AutoFindSmeg(*searched, project, QString(), {});
        rows = r.table.count(u'\r') + (r.table.isEmpty() ? 0 : 1);
        benchmark::DoNotOptimize(rows);
    }
    if (rows < 4) state.SkipWithError("the four neighbours around the parcel were not all found");
    state.counters["rows"] = static_cast<double>(rows);
    state.SetComplexityN(static_cast<int64_t>(points) * parcels);
}
BENCHMARK(BM_AutoFindSmeg)->Args({100, 2000})->Args({1000, 2000})->Args({100, 20000})->Args({1000, 20000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
