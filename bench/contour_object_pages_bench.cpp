// The contour editor's building page: opening a building of a technical plan of 2,000 object
// blocks, whose prelude rebuilds the blocks each time. Peers: the rebuilding of the blocks alone,
// and the window built without opening (its widgets), the two parts of an opening.

#include <benchmark/benchmark.h>

#include "common/predicates.h"
#include "common/project_state.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "view/contour/frm_kontur.h"

namespace {

// A technical plan of n buildings, each the head of its own block (four points each).
std::shared_ptr<tavPolygon> ObjectPagesBenchProject(int n) {
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 0;
    p.bytCodeTypeTP = 1;
    p.collPolygons = {};
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<tavPolygon>();
        c->SetTipPod(35);
        c->Name = QStringLiteral("ОКС%1").arg(i + 1);
        const double x = 100.0 * i;
        c->AddTochka(QStringLiteral("1"), x, 0);
        c->AddTochka(QStringLiteral("2"), x, 20);
        c->AddTochka(QStringLiteral("3"), x + 20, 20);
        c->AddTochka(QStringLiteral("4"), x + 20, 0);
        c->Wall = QStringLiteral("Кирпичные");
        c->Area = 400;
        p.collPolygons.Add(c);
    }
    return p.collPolygons.Item(n / 2);
}

void BM_OpenBuildingOfManyBlocks(benchmark::State& state) {
    const auto building = ObjectPagesBenchProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        frmKontur w;
        w.polygonsKontur.Add(building);
        benchmark::DoNotOptimize(w.Load());
    }
    frmKontur check;
    check.polygonsKontur.Add(building);
    const auto& blocks = Servis::project().collOKS;
    if (!check.Load() || check.pageState() != KonturEditor::PageBuilding || !blocks ||
        blocks->Count() != state.range(0) || !building->IsFirstONinTree())
        state.SkipWithError("the building did not open as the head of its block");
}
BENCHMARK(BM_OpenBuildingOfManyBlocks)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PeerBuildBlocks(benchmark::State& state) {
    ObjectPagesBenchProject(static_cast<int>(state.range(0)));
    for (auto _ : state) Servis::BuildOKSColl();
    const auto& blocks = Servis::project().collOKS;
    if (!blocks || blocks->Count() != state.range(0)) state.SkipWithError("blocks not built");
}
BENCHMARK(BM_PeerBuildBlocks)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PeerBuildWindow(benchmark::State& state) {
    int built = 0;
    for (auto _ : state) {
        frmKontur w;
        benchmark::DoNotOptimize(w.Controls().size());
        ++built;
    }
    if (built != static_cast<int>(state.iterations())) state.SkipWithError("window not built");
}
BENCHMARK(BM_PeerBuildWindow)->Unit(benchmark::kMillisecond);

}  // namespace
