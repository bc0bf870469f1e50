// The through numbering of points over a project of adjacent parcels (a grid whose corners are
// shared): AutoNumPoints as the command runs it, and its number loop beside the plain loop that
// compares every later contour for every numbered point.

#include <benchmark/benchmark.h>

#include <QSet>
#include <QTemporaryDir>
#include <cmath>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point_numbering.h"
#include "model/polygon/polygon.h"
#include "numbering_reference.h"

namespace {

// side x side parcels of 4 points each, every new, named "x"; 4 * side^2 points.
PolygonList Grid(int side) {
    auto& pr = Servis::project();
    PolygonList list;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            auto c = std::make_shared<tavPolygon>();
            c->TipPod = 5;
            c->Name = QStringLiteral("%1_%2").arg(i).arg(j);
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
                c->AddTochka(QStringLiteral("x"), 400000 + 20.0 * (i + dx), 2200000 + 20.0 * (j + dy), true);
            c->KalkMaxMin(true);
            pr.collPolygons.Add(c, c->Name);
            pr.collPolygonsUch.Add(c);
            list.Add(c);
        }
    return list;
}

int SideFor(qint64 points) { return static_cast<int>(std::lround(std::sqrt(points / 4.0))); }

// The grid numbered through: each of its (side + 1)^2 corners under one name of its own, none
// left unnamed.
bool NumberedThrough(const PolygonList& list, int side) {
    QSet<QString> names;
    for (const auto& c : list)
        for (const auto& t : *c->objTochki) {
            if (t->Name().isEmpty() || t->Name() == QStringLiteral("x")) return false;
            names.insert(t->Name());
        }
    return names.size() == (side + 1) * (side + 1);
}

void BM_AutoNumPoints(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("VEMORA_HOME", home.path().toLocal8Bit());
    Servis::ResetState();
    const int side = SideFor(state.range(0));
    const PolygonList list = Grid(side);
    Servis::AutoNumPoints(true);
    if (!bench::Expect(state, NumberedThrough(list, side), "the corners are not numbered through")) return;
    for (auto _ : state) Servis::AutoNumPoints(true);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AutoNumPoints)->Arg(6250)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The number loop alone over the grid, its names cleared before each run.
template <void (*Loop)(const PolygonList&)>
void NumberLoop(benchmark::State& state) {
    Servis::ResetState();
    const int side = SideFor(state.range(0));
    const PolygonList list = Grid(side);
    for (const auto& c : list) c->TochkiNameClear(1);
    Loop(list);
    if (!bench::Expect(state, NumberedThrough(list, side), "the corners are not numbered through")) return;
    for (auto _ : state) {
        for (const auto& c : list) c->TochkiNameClear(1);
        Loop(list);
    }
    state.SetComplexityN(state.range(0));
}
void Indexed(const PolygonList& list) { Servis::AutoNumPointsColl(list, 1, false, false, false); }
void Plain(const PolygonList& list) { model_test::AutoNumPointsCollPlain(list, 1, false); }

void BM_NumberLoop(benchmark::State& state) { NumberLoop<Indexed>(state); }
BENCHMARK(BM_NumberLoop)->Arg(6250)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
void BM_NumberLoopPlain(benchmark::State& state) { NumberLoop<Plain>(state); }
BENCHMARK(BM_NumberLoopPlain)->Arg(1600)->Arg(6400)->Arg(25600)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
