// The contour utilities over large projects: the crossing search over 500 to 2,000 parcels (pairs
// behind the strict box test) and the parts for redistribution of 50 formed over 20 ceasing parcels.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygons_sort.h"
#include "model/services/utilities.h"
#include "geos_oracle.h"

namespace {

class QuietSink : public Utilits::UtilitsSink {
public:
    void SetStatus(const QString&) override { ++statuses; }
    void SetRunState(bool) override {}
    void ShowZamech(const QString& remarks) override { remarkChars += remarks.size(); }
    void ContoursChanged() override {}
    qint64 statuses = 0;
    qint64 remarkChars = 0;
};

std::shared_ptr<tavPolygon> Parcel(qint32 kind, const QString& name, const QList<std::pair<double, double>>& xy) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    int k = 0;
    for (const auto& [x, y] : xy) p->AddTochka(QString::number(++k), x, y);
    p->KalkMaxMin(true);
    return p;
}

// A block of n parcels of 20 m in rows of 20, neighbours sharing a boundary with a bend of 1 m
// at its middle, so that the boxes of neighbours overlap and every neighbour pair is examined.
void FillBlock(int n) {
    auto& polygons = Servis::project().collPolygons;
    constexpr double s = 20, X0 = 452000, Y0 = 1351000;
    auto bend = [](int i, int j) { return ((i + j) % 2 == 0) ? 1.0 : -1.0; };
    for (int k = 0; k < n; ++k) {
        const int i = k / 20, j = k % 20;
        const double x = X0 + s * i, y = Y0 + s * j;
        // corners clockwise on the map (X north, Y east), with the middle point of each side
        QList<std::pair<double, double>> xy = {
            {x, y},
            {x + s / 2, y + bend(i, j - 1)},  // west side, shared with (i, j - 1)
            {x + s, y},
            {x + s + bend(i, j), y + s / 2},  // north side, shared with (i + 1, j)
            {x + s, y + s},
            {x + s / 2, y + s + bend(i, j)},  // east side, shared with (i, j + 1)
            {x, y + s},
            {x + bend(i - 1, j), y + s / 2},  // south side, shared with (i - 1, j)
        };
        auto p = Parcel(5, QStringLiteral("ЗУ%1").arg(k + 1), xy);
        polygons.Add(p, p->Name);
    }
}

// Pairs of a block of n parcels in rows of 20 whose boxes may overlap: each parcel with its
// neighbours along the row and across (always: the bend of their common side reaches into one
// of them), and diagonally (when both bends near the common corner reach out), at most.
qint64 BlockPairs(int n, bool diagonals) {
    qint64 pairs = 0;
    for (int k = 0; k < n; ++k) {
        const int i = k / 20, j = k % 20;
        for (int di = 0; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                if ((di == 0 && dj <= 0) || (!diagonals && di != 0 && dj != 0)) continue;
                const int i2 = i + di, j2 = j + dj;
                if (j2 < 0 || j2 >= 20 || i2 * 20 + j2 >= n) continue;
                ++pairs;
            }
    }
    return pairs;
}

void BM_CrossingSearch(benchmark::State& state) {
    Servis::ResetState();
    const int n = static_cast<int>(state.range(0));
    FillBlock(n);
    QuietSink sink;
    Utilits::UtilitsOptions options;
    options.blnNaklad = true;
    // Checked once: the pairs of neighbouring parcels and no remark in a clean block.
    Utilits::SearchCross(options, sink);
    const qint64 pairs = sink.statuses - 1;
    if (!bench::Expect(state, sink.remarkChars == 0, "remarks in a clean block")) return;
    if (!bench::Expect(state, pairs >= BlockPairs(n, false) && pairs <= BlockPairs(n, true) + n, "not the neighbouring pairs"))
        return;
    for (auto _ : state) {
        Utilits::SearchCross(options, sink);
        benchmark::DoNotOptimize(sink.statuses);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.SetComplexityN(n);
}
BENCHMARK(BM_CrossingSearch)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The reference: the same parcels in GEOS's STRtree, every parcel's candidates tested with
// GEOSIntersects.
void BM_PeerGeosStrtreeIntersects(benchmark::State& state) {
    Servis::ResetState();
    const int n = static_cast<int>(state.range(0));
    FillBlock(n);
    weiler_test::Geos geos;
    GEOSContextHandle_t h = geos.handle();
    std::vector<weiler_test::Geos::Geom> shapes;
    for (const auto& p : Servis::project().collPolygons) {
        Weiler::Polygon plain;
        for (const auto& t : *p->objTochki) plain.outer.push_back({t->X, t->Y});
        shapes.push_back(geos.FromPolygon(plain));
    }
    qint64 found = 0;
    for (auto _ : state) {
        GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
        for (auto& g : shapes) GEOSSTRtree_insert_r(h, tree, g.get(), g.get());
        found = 0;
        struct Visit {
            GEOSContextHandle_t h;
            const GEOSGeometry* self;
            qint64* found;
        };
        for (auto& g : shapes) {
            Visit v{h, g.get(), &found};
            GEOSSTRtree_query_r(
                h, tree, g.get(),
                [](void* item, void* data) {
                    auto* v = static_cast<Visit*>(data);
                    auto* other = static_cast<const GEOSGeometry*>(item);
                    if (other > v->self && GEOSIntersects_r(v->h, v->self, other) == 1) ++*v->found;
                },
                &v);
        }
        GEOSSTRtree_destroy_r(h, tree);
        benchmark::DoNotOptimize(found);
    }
    bench::Expect(state, found >= BlockPairs(n, false), "not the neighbouring pairs");
    state.counters["pairs"] = static_cast<double>(found);
    state.SetComplexityN(n);
}
BENCHMARK(BM_PeerGeosStrtreeIntersects)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// 20 ceasing parcels of 40 x 25 m and 50 formed parcels of 20 x 20 m over the same 200 x 100 m:
// the formed parcels' sides along X meet the ceasing ones', those along Y cross them.
void FillRedistribution() {
    auto& polygons = Servis::project().collPolygons;
    constexpr double X0 = 452000, Y0 = 1351000;
    int k = 0;
    auto add = [&](qint32 kind, const QString& prefix, double x, double y, double dx, double dy) {
        auto p = Parcel(kind, prefix + QString::number(++k), {{x, y}, {x + dx, y}, {x + dx, y + dy}, {x, y + dy}});
        polygons.Add(p, p->Name);
    };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) add(15, QStringLiteral("50:01:0101010:"), X0 + 40.0 * i, Y0 + 25.0 * j, 40, 25);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 5; ++j) add(5, QStringLiteral("ЗУ"), X0 + 20.0 * i, Y0 + 20.0 * j, 20, 20);
}

void BM_Redistribution50Over20(benchmark::State& state) {
    QuietSink sink;
    qsizetype made = 0;
    {
        // Every formed parcel lies over one ceasing parcel or two: 50 to 100 pieces.
        Servis::ResetState();
        FillRedistribution();
        Servis::PolygonsSort();
        const qsizetype before = Servis::project().collPolygons.Count();
        Utilits::ChastiProtocol(sink);
        made = Servis::project().collPolygons.Count() - before;
        if (!bench::Expect(state, made >= 50 && made <= 100, "not the pieces of the formed parcels")) return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Servis::ResetState();
        FillRedistribution();
        Servis::PolygonsSort();
        const qsizetype before = Servis::project().collPolygons.Count();
        state.ResumeTiming();
        Utilits::ChastiProtocol(sink);
        made = Servis::project().collPolygons.Count() - before;
    }
    state.counters["pieces"] = static_cast<double>(made);
}
BENCHMARK(BM_Redistribution50Over20)->Unit(benchmark::kMillisecond);

}  // namespace
