// The document contour collections over a project of N contours, beside the contour sorting that
// every caller runs first on the same project: a quarter of the contours are parts, the rest
// parcels, of which a third are contours of multi-contour parcels (three each), some entries of a
// unified land use and some ceasing. Boundary plan and complex works (sorted insertion).

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"

namespace {

std::shared_ptr<tavPolygon> Square(qint32 kind, const QString& name, double x0, double y0, double size) {
    auto p = bench::Square(kind, name, x0, y0, size);
    Servis::project().collPolygons.Add(p, name);
    return p;
}

// n contours: each block of 8 is 6 parcels and 2 parts inside the first of them.
void BuildProject(int n, quint8 projectType) {
    Servis::ResetState();
    auto& pr = Servis::project();
    pr.bytProjectType = projectType;
    Square(3, QStringLiteral("50:12:0101010:1"), -1000, -1000, 10);
    for (int b = 0; 8 * b + 8 <= n; ++b) {
        const double x = 200.0 * (b % 50), y = 200.0 * (b / 50);
        const QString k = QString::number(b);
        Square(5, QStringLiteral("ЗУ") + k, x, y, 50);
        for (int c = 1; c <= 2; ++c) Square(7, QStringLiteral("ЗУМ%1(%2)").arg(k).arg(c), x + 60 * c, y, 50);
        auto entry = Square(0, QStringLiteral("50:12:0101010:%1").arg(1000 + b), x, y + 60, 50);
        entry->KodUch = 3;
        Square(0, QStringLiteral("50:12:0101010:%1").arg(100000 + b), x + 60, y + 60, 50);
        Square(15, QStringLiteral("50:12:0101010:%1").arg(200000 + b), x + 120, y + 60, 50);
        Square(50, QStringLiteral("чзу") + k, x + 5, y + 5, 10);
        Square(52, QStringLiteral("чм%1(1)").arg(k), x + 65, y + 5, 10);
    }
    Servis::PolygonsSort();
}

void BM_CollectDocContours(benchmark::State& state) {
    BuildProject(int(state.range(0)), quint8(state.range(1)));
    // Every block's new parcel is in the document; the sheet of the block is not.
    VedMP::CollectDocContours(false, false);
    const qsizetype doc = Servis::project().collPolygonsDoc->Count();
    if (!bench::Expect(state, doc >= state.range(0) / 8 && doc < Servis::project().collPolygons.Count(),
                       "not the document's contours"))
        return;
    for (auto _ : state) {
        VedMP::CollectDocContours(false, false);
        benchmark::DoNotOptimize(Servis::project().collPolygonsDoc->Count());
    }
    state.counters["doc"] = double(Servis::project().collPolygonsDoc->Count());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollectDocContours)
    ->ArgsProduct({{500, 1000, 2000, 4000}, {0, 4}})
    ->Unit(benchmark::kMicrosecond);

void BM_PolygonsSortPeer(benchmark::State& state) {
    BuildProject(int(state.range(0)), quint8(state.range(1)));
    const qsizetype count = Servis::project().collPolygons.Count();
    Servis::PolygonsSort();
    if (!bench::Expect(state, Servis::project().collPolygons.Count() == count, "the sort lost contours")) return;
    for (auto _ : state) Servis::PolygonsSort();
}
BENCHMARK(BM_PolygonsSortPeer)->ArgsProduct({{2000}, {0, 4}})->Unit(benchmark::kMicrosecond);

}  // namespace
