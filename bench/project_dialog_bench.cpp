// Opening the project dialog on a boundary plan of 500 to 2,000 parcels: the load gathers the
// quarters of the existing parcels and the source numbers of the formed ones. Beside it, the
// peer: the same two gatherings alone, without the dialog, so the ratio shows what the dialog's
// own controls cost on top of them.

#include <benchmark/benchmark.h>

#include <QComboBox>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/cadastral_numbers.h"
#include "controls/grid/grid_control.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/documents/source_numbers.h"
#include "settings/xsd_dictionaries.h"
#include "view/project/frm_project.h"

namespace {

using bench::Expect;
using bench::Square;

// Half the parcels exist (numbers in 20 quarters), half are formed from one of them.
void FillProjectDialogProject(int n) {
    Servis::Project& p = Servis::project();
    p.collPolygons.Clear();
    p.bytProjectType = 0;
    p.bytVidRabot = 1;
    for (int i = 0; i < n; ++i) {
        const bool formed = i % 2 == 1;
        const QString quarter = QStringLiteral("50:20:01010%1").arg(10 + (i / 2) % 20);
        auto c = Square(formed ? 5 : 0, formed ? QStringLiteral(":ЗУ%1").arg(i) : quarter + QStringLiteral(":%1").arg(i),
                        1000.0 + 30 * (i % 50), 2000.0 + 30 * (i / 50), 20);
        if (formed) c->prev = quarter + QStringLiteral(":%1").arg(i - 1);
        p.collPolygons.Add(c, c->Name);
    }
    Servis::PolygonsSort();
}

void BM_ProjectDialogOpen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FillProjectDialogProject(n);
    int quarters = 0;
    for (auto _ : state) {
        frmProject f;
        f.Form_Load();
        quarters = f.tavFGKvartalKKR->Rows();
        benchmark::DoNotOptimize(quarters);
    }
    frmProject check;
    check.Form_Load();
    Expect(state, !check.LoadFailed() && Servis::project().collKNIsh.Count() == n / 2,
           "the load went through and gathered the source numbers");
    state.counters["parcels"] = n;
}
BENCHMARK(BM_ProjectDialogOpen)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ProjectDialogGatheringsAlone(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FillProjectDialogProject(n);
    qsizetype found = 0;
    for (auto _ : state) {
        OrderedCollection<QString> quarters;
        for (const auto& pol : Servis::project().collPolygonsUch) {
            if (!pol || pol->IsObr()) continue;
            QString name = pol->Name, tail;
            const QString q = Servis::SplitKNTail(name, tail, 0);
            if (!q.isEmpty() && !quarters.Exists(q)) quarters.Add(q, q);
        }
        quint8 works = 255;
        found = quarters.Count() + Servis::GetKNIshColl(works).Count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["gathered"] = static_cast<double>(found);
    Expect(state, found >= 20 + n / 2, "20 quarters and a source number per formed parcel");
}
BENCHMARK(BM_ProjectDialogGatheringsAlone)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
