// The contour editor's parcel page, headless: OK over 250 to 1,000 selected two-contour parcels of a
// project of 5,000 parcels (10,000 for the last figure), the quarter unlocked and typed, so that
// every contour of each selected parcel is written once. Peer: the parcel group alone (one index by
// NameMK per OK, the written set by name).

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>

#include "common/project_state.h"
#include "model/rules/parcel_group.h"
#include "model/polygon/polygon.h"
#include "view/contour/frm_kontur.h"

namespace {

// parcels two-contour parcels "N(1)", "N(2)" (kind 2) in the sorted parcel list; answers the first
// contours of the first selected parcels.
KonturEditor::ContourList ProjectOfParcelBench(int parcels, int selected) {
    Servis::project().bytProjectType = 0;
    auto& list = Servis::project().collPolygonsUch;
    list = {};
    KonturEditor::ContourList out;
    for (int i = 0; i < parcels; ++i)
        for (int part = 1; part <= 2; ++part) {
            auto c = std::make_shared<tavPolygon>();
            c->SetTipPod(2);
            c->Name = QStringLiteral("%1(%2)").arg(i + 1).arg(part);
            list.Add(c);
            if (part == 1 && i < selected) out.Add(c);
        }
    return out;
}

void BM_ParcelPageOkOverGroups(benchmark::State& state) {
    const int selected = static_cast<int>(state.range(0));
    const auto chosen = ProjectOfParcelBench(static_cast<int>(state.range(1)) / 2, selected);
    const QString quarter = QStringLiteral("50:20:0010101");
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<frmKontur>();
        w->polygonsKontur = chosen;
        w->Load();
        auto* box = w->Ctl<QComboBox>(QStringLiteral("cboKvartal"));
        w->SetControlEnabled(box, true);
        box->setEditText(quarter);
        w->MarkChanged(box);
        state.ResumeTiming();
        benchmark::DoNotOptimize(w->cmdPrinat_Click());
        state.PauseTiming();
        w.reset();
        for (const auto& c : Servis::project().collPolygonsUch) c->Kvartal.clear();
        state.ResumeTiming();
    }
    // Every contour of the selected parcels, and no other, received the quarter.
    frmKontur check;
    check.polygonsKontur = chosen;
    check.Load();
    auto* box = check.Ctl<QComboBox>(QStringLiteral("cboKvartal"));
    check.SetControlEnabled(box, true);
    box->setEditText(quarter);
    check.MarkChanged(box);
    check.cmdPrinat_Click();
    int written = 0;
    for (const auto& c : Servis::project().collPolygonsUch) written += c->Kvartal == quarter ? 1 : 0;
    if (written != 2 * selected) state.SkipWithError("OK reached the wrong contours");
    state.SetComplexityN(selected);
}
BENCHMARK(BM_ParcelPageOkOverGroups)
    ->Args({250, 5000})
    ->Args({500, 5000})
    ->Args({1000, 5000})
    ->Args({1000, 10000})
    ->Unit(benchmark::kMillisecond);

void BM_PeerParcelGroups(benchmark::State& state) {
    const int selected = static_cast<int>(state.range(0));
    const auto chosen = ProjectOfParcelBench(5000 / 2, selected);
    qsizetype members = 0;
    for (auto _ : state) {
        Servis::ParcelGroupWriter writer(Servis::project().collPolygonsUch);
        members = 0;
        for (const auto& c : chosen) members += writer.TakeUnwritten(c).size();
        benchmark::DoNotOptimize(members);
    }
    if (members != 2 * selected) state.SkipWithError("wrong groups");
    state.SetComplexityN(selected);
}
BENCHMARK(BM_PeerParcelGroups)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
