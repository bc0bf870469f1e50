// Recording and undoing a snapshot of a project of 1,000 contours and 100,000 points (scope 5:
// every contour is copied), against writing the same contours' records (the copy goes through
// them). The memory counter is the peak resident size after the runs.

#include <benchmark/benchmark.h>


#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "project/undo.h"

namespace {

void FillProject() {
    Servis::ResetState();
    auto& p = Servis::project();
    for (int c = 0; c < 1000; ++c) {
        auto pol = std::make_shared<tavPolygon>();
        pol->Name = QStringLiteral("ЗУ%1").arg(c + 1);
        pol->TipPod = 5;
        for (int k = 0; k < 100; ++k)
            pol->AddTochka(QStringLiteral("н%1").arg(c * 100 + k + 1), 455000.0 + c * 10 + k * 0.125,
                           2201000.0 + c * 10 - k * 0.25);
        pol->KalkMaxMin(true);
        p.collPolygons.Add(pol, pol->Name);
    }
}

// One step recorded, a contour removed and the step undone: the 1,000 contours are back, the
// removal waits on the redo stack.
bool UndoBringsBack() {
    Undo::UndoStacks stacks;
    stacks.AddUndo(5, 11, {});
    if (stacks.lngUndoSize() <= 0) return false;
    Servis::project().collPolygons.Remove(1);
    stacks.Undo({});
    return Servis::project().collPolygons.Count() == 1000 && stacks.collRedo().Count() == 1;
}

void BM_AddUndo(benchmark::State& state) {
    FillProject();
    if (!bench::Expect(state, UndoBringsBack(), "the undo does not bring the contours back")) return;
    for (auto _ : state) {
        Undo::UndoStacks stacks;
        stacks.AddUndo(5, 11, {});
        benchmark::DoNotOptimize(stacks.lngUndoSize());
    }
    state.counters["peak_MB"] = bench::PeakResidentMb();
}

void BM_UndoOneStep(benchmark::State& state) {
    FillProject();
    if (!bench::Expect(state, UndoBringsBack(), "the undo does not bring the contours back")) return;
    for (auto _ : state) {
        state.PauseTiming();
        Undo::UndoStacks stacks;
        stacks.AddUndo(5, 11, {});
        state.ResumeTiming();
        // The undo takes the redo snapshot (a copy) and puts the recorded one in place.
        stacks.Undo({});
        benchmark::DoNotOptimize(stacks.collRedo().Count());
    }
    state.counters["peak_MB"] = bench::PeakResidentMb();
}

// The peer: the record texts of the same contours, which a copy reads back.
void BM_RecordTexts(benchmark::State& state) {
    FillProject();
    qsizetype total = 0;
    for (const auto& p : Servis::project().collPolygons) total += p->SaveString().size();
    if (!bench::Expect(state, total > 1000 * 100 * 10, "no record text of the points")) return;
    for (auto _ : state) {
        qsizetype size = 0;
        for (const auto& p : Servis::project().collPolygons) size += p->SaveString().size();
        benchmark::DoNotOptimize(size);
    }
}

}  // namespace

BENCHMARK(BM_AddUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoOneStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordTexts)->Unit(benchmark::kMillisecond);
