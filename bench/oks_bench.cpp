// The object-block build over technical-plan and complex-works projects of 500 to 8,000
// contours, beside a plain walk that only appends every contour to a list (the floor of any walk).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/buildings/sub.h"

namespace {

std::shared_ptr<tavPolygon> Contour(qint32 kind, quint8 level, int i) {
    auto p = bench::Square(kind, QString::number(i), (i % 100) * 30.0, (i / 100) * 30.0, 10);
    p->TreeLevel = level;
    return p;
}

// A part record as the contour stores it.
QString Part(const QString& designation) {
    tavSub part;
    part.Area = 10;
    part.Obozn2 = designation;
    return part.Save();
}

// Blocks of five contours: technical plan: two buildings, a sub-object drawn as two contours
// and a parking space; complex works: existing, ceasing, formed building and two others.
void Fill(bool complexWorks, int count) {
    Servis::ResetState();
    auto& pr = Servis::project();
    pr.bytProjectType = complexWorks ? 4 : 1;
    pr.bytTipTP = 0;
    pr.PolENK = std::make_shared<tavPolygon>();
    pr.PolENK->TipPod = 33;
    static const qint32 kTP[] = {35, 35, 58, 58, 34};
    static const qint32 kKKR[] = {35, 63, 40, 5, 20};
    static const quint8 kLevel[] = {0, 1, 1, 2, 1};
    const QString parts = Part(QStringLiteral("a")) + QChar(31) + Part(QStringLiteral("b"));
    for (int i = 0; i < count; ++i) {
        const int k = i % 5;
        auto c = Contour((complexWorks ? kKKR : kTP)[k], kLevel[k], i);
        if (k == 0) c->Subs = parts;
        pr.collPolygons.Add(c, c->Name);
    }
}

void BM_BuildOKSColl(benchmark::State& state) {
    Fill(state.range(1) != 0, static_cast<int>(state.range(0)));
    Servis::BuildOKSColl(true, true, state.range(1) != 0);
    const qsizetype blocks = Servis::project().collOKS->Count();
    if (!bench::Expect(state, blocks >= state.range(0) / 5 && blocks <= state.range(0), "not an object block a building"))
        return;
    for (auto _ : state) {
        Servis::BuildOKSColl(true, true, state.range(1) != 0);
        benchmark::DoNotOptimize(Servis::project().collOKS->Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildOKSColl)
    ->ArgsProduct({{500, 1000, 2000, 4000, 8000}, {0, 1}})
    ->ArgNames({"contours", "complexWorks"})
    ->Unit(benchmark::kMicrosecond);

void BM_PlainWalk(benchmark::State& state) {
    Fill(false, static_cast<int>(state.range(0)));
    if (!bench::Expect(state, Servis::project().collPolygons.Count() == state.range(0), "not the contours filled")) return;
    for (auto _ : state) {
        PolygonList list;
        for (const auto& c : Servis::project().collPolygons) list.Add(c);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_PlainWalk)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
