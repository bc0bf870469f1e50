// The project dialog's two heavy texts: the automatic choice of source points (every catalogue
// point against every counted point of the project) and the technical plan's work-kind sentence
// over many object blocks.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <memory>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/ish_punkt_auto.h"
#include "model/polygon/polygon.h"
#include "model/documents/vid_rabot_texts.h"

namespace {

// A catalogue of n points spread over a 100 km square, far from the work area.
QString Catalogue(int n) {
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("П%1\tГГС\t3\t%2\t%3\t\t\t\t\tq").arg(i).arg(200000.0 + (i * 7919) % 100000).arg(
                    300000.0 + (i * 104729) % 100000);
    return rows.join(u'\r');
}

// A project of the given number of points: contours of 100 points each.
PolygonList WorkArea(int points) {
    PolygonList list;
    for (int i = 0; i < points / 100; ++i) list.Add(bench::Ring(100, 20, (i % 50) * 100.0, (i / 50) * 100.0));
    return list;
}

void BM_SelectIshPunktyAuto(benchmark::State& state) {
    const QString catalogue = Catalogue(static_cast<int>(state.range(0)));
    const PolygonList area = WorkArea(static_cast<int>(state.range(1)));
    const auto chosen = Servis::SelectIshPunktyAuto(QString(), catalogue, area, 1e8);
    if (!bench::Expect(state, chosen && chosen->count(u'\r') == 2, "three points chosen")) return;
    for (auto _ : state) benchmark::DoNotOptimize(Servis::SelectIshPunktyAuto(QString(), catalogue, area, 1e8));
    state.SetComplexityN(state.range(0) * state.range(1));
}
BENCHMARK(BM_SelectIshPunktyAuto)
    ->ArgsProduct({{1250, 2500, 5000, 10000}, {50000}})
    ->Args({10000, 12500})
    ->Args({10000, 25000})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A technical plan of buildings, one block each, every one with its own record texts.
void BM_VidRabotTPText(benchmark::State& state) {
    Servis::ResetState();
    auto& pr = Servis::project();
    pr.bytProjectType = 1;
    pr.bytTipTP = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto c = bench::Square(35, QString::number(i), (i % 100) * 30.0, (i / 100) * 30.0, 10);
        c->TreeLevel = 0;
        c->Method = QStringLiteral("-");
        pr.collPolygons.Add(c, c->Name);
    }
    const auto sentence = [] { return Servis::VidRabotTPText(0, 1, QStringLiteral("г. Химки")); };
    if (!bench::Expect(state, sentence().startsWith(QStringLiteral("изменением сведений")), "a change sentence")) return;
    for (auto _ : state) benchmark::DoNotOptimize(sentence());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VidRabotTPText)->RangeMultiplier(2)->Range(250, 2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
