// The contour properties editor, headless: opening on a selection of 1,250 to 5,000 contours of a
// project whose document holds 40 % ceasing parcels (the quarter walk over the sorted parcel list,
// the selection scan, the locks), and OK over 250 to 1,000 selected contours (the copies taken
// for an all-or-nothing OK, the header and page writes). Peers: the quarter walk and the scan
// alone, and the copies alone. The list of unique lines beside the plain split-per-call form.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "bench_support.h"
#include "common/project_state.h"
#include "model/rules/contour_editor_rules.h"
#include "model/polygon/polygon.h"
#include "view/contour/frm_kontur.h"

namespace {

// n contours in the project's sorted parcel list: 40 % ceasing parcels (kind 20) spread over
// 40 quarters (i % 100 with i % 5 < 2), the rest formed parcels (kind 5).
KonturEditor::ContourList ProjectOfEditorBench(int n) {
    Servis::project().bytProjectType = 0;
    auto& parcels = Servis::project().collPolygonsUch;
    parcels = {};
    KonturEditor::ContourList all;
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<tavPolygon>();
        if (i % 5 < 2) {
            c->SetTipPod(20);
            c->Name = QStringLiteral("50:20:%1:%2").arg(10000 + i % 100, 7, 10, QLatin1Char('0')).arg(i);
        } else {
            c->SetTipPod(5);
            c->Name = QStringLiteral("ЗУ%1").arg(i);
        }
        c->IsForestName = i % 7 == 0;
        parcels.Add(c);
        all.Add(c);
    }
    return all;
}

void BM_EditorOpening(benchmark::State& state) {
    const auto all = ProjectOfEditorBench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        frmKontur w;
        w.polygonsKontur = all;
        benchmark::DoNotOptimize(w.Load());
    }
    frmKontur check;
    check.polygonsKontur = all;
    if (!check.Load() || check.Scan().count != all.Count()) state.SkipWithError("opening failed");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EditorOpening)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PeerQuarterWalkAndScan(benchmark::State& state) {
    const auto all = ProjectOfEditorBench(static_cast<int>(state.range(0)));
    {
        const auto lists = KonturEditor::BuildQuarterLists(Servis::project().collPolygonsUch, KonturEditor::PageParcel);
        const auto scan = KonturEditor::ScanSelection(all);
        const auto quarters = lists.QuarterList.filter(QRegularExpression(QStringLiteral("^50:20:00100\\d\\d$")));
        if (!bench::Expect(state, quarters.size() == 40 && scan.count == all.Count(),
                           "not the 40 quarters or not the whole selection"))
            return;
    }
    for (auto _ : state) {
        auto lists = KonturEditor::BuildQuarterLists(Servis::project().collPolygonsUch, KonturEditor::PageParcel);
        auto scan = KonturEditor::ScanSelection(all);
        benchmark::DoNotOptimize(lists.QuarterList.size() + scan.count);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PeerQuarterWalkAndScan)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// OK over the selection: a designation typed on one contour's field, unlocked for all.
void BM_EditorOk(benchmark::State& state) {
    const auto all = ProjectOfEditorBench(static_cast<int>(state.range(0)));
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<frmKontur>();
        w->RegisterPage(frmKontur::PageStep::Parcel, {nullptr, [&written](tavPolygon& c) {
                                                          c.Harakteristika = QStringLiteral("x");
                                                          ++written;
                                                      }});
        w->polygonsKontur = all;
        w->Load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(w->cmdPrinat_Click());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    if (written != static_cast<int>(state.iterations()) * all.Count()) state.SkipWithError("OK wrote too little");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EditorOk)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PeerSnapshots(benchmark::State& state) {
    const auto all = ProjectOfEditorBench(static_cast<int>(state.range(0)));
    if (!bench::Expect(state, KonturEditor::SnapshotContours(all).size() == static_cast<size_t>(all.Count()),
                       "not a copy of every contour"))
        return;
    for (auto _ : state) {
        auto copies = KonturEditor::SnapshotContours(all);
        benchmark::DoNotOptimize(copies.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PeerSnapshots)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// Unique lines: the set beside the list against a split of the whole list per call.
// The text of n distinct lines, each once: the length of a run that refused no line.
qsizetype UniqueLinesLength(qsizetype n) {
    qsizetype length = n - 1;  // the CRs
    for (qsizetype i = 0; i < n; ++i) length += QStringLiteral("50:20:0010101:%1").arg(i).size();
    return length;
}

void BM_UniqueLinesWithSet(benchmark::State& state) {
    {
        KonturEditor::UniqueLines lines;
        for (int i = 0; i < state.range(0); ++i) lines.Add(QStringLiteral("50:20:0010101:%1").arg(i));
        lines.Add(QStringLiteral("50:20:0010101:0"));
        if (!bench::Expect(state, lines.Text().size() == UniqueLinesLength(state.range(0)), "a line lost or doubled"))
            return;
    }
    for (auto _ : state) {
        KonturEditor::UniqueLines lines;
        for (int i = 0; i < state.range(0); ++i) lines.Add(QStringLiteral("50:20:0010101:%1").arg(i));
        benchmark::DoNotOptimize(lines.Text().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UniqueLinesWithSet)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_UniqueLinesSplitPerCall(benchmark::State& state) {
    {
        QString list;
        for (int i = 0; i < state.range(0); ++i) KonturEditor::AddUniqueLine(QStringLiteral("50:20:0010101:%1").arg(i), list);
        KonturEditor::AddUniqueLine(QStringLiteral("50:20:0010101:0"), list);
        if (!bench::Expect(state, list.size() == UniqueLinesLength(state.range(0)), "a line lost or doubled")) return;
    }
    for (auto _ : state) {
        QString list;
        for (int i = 0; i < state.range(0); ++i) KonturEditor::AddUniqueLine(QStringLiteral("50:20:0010101:%1").arg(i), list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UniqueLinesSplitPerCall)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
