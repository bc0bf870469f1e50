// The print form's hover pick (SelectObjectAt: the first registered label under the pointer, its
// status text and its red mark on the full-page picture), run on every pointer move over the
// preview, on a sheet of 5,000 and 20,000 registered labels (60 x 14 pixels on a grid of 200
// columns, a tenth of them turned), beside a scan of the same boxes with QRect::contains
// (counter ratio = ours / peer).
//
// Two pointer paths of 512 moves each: "sweep" crosses the labels in steps of 3 pixels, as a
// hand moves the mouse (most moves stay on one label or one gap); "jumps" lands on a new place
// every move (every hit is a new label: the page is reloaded and the mark drawn each time).

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QRect>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/preview/print_preview.h"
#include "model/print/print_object.h"
#include "model/print/print_view.h"
#include "view/print/frm_print.h"

namespace {

void BM_SheetHoverPick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool sweep = state.range(1) == 0;
    Servis::ResetState();
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    pr.objPrintView = std::make_shared<tavPrintView>();
    frmPrint f;
    f.tochkaCentr = std::make_shared<tavTochka>();
    f.Form_Load();
    f.tavPP->Document().setZoom(2);
    f.Form_Activate();
    f.cboCherteg->setCurrentIndex(f.cboCherteg->findData(0));
    f.cboCherteg_Click();
    f.chkTools[1]->click();

    tavPrintView& view = *pr.objPrintView;
    view.DeleteAllPrintObjects();
    QList<QRect> boxes;
    const auto labels = bench::SheetLabels(n, boxes);
    for (int i = 0; i < n; ++i) {
        labels[i]->Text = QStringLiteral("н%1").arg(i);
        labels[i]->TypeObject = i % 3 == 0 ? tavPrintObject::kDesignation : tavPrintObject::kSideLabel;
        view.RegisterPrintObject(labels[i]);
    }
    const int rows = (n + 199) / 200;
    QList<QPoint> pointer;
    for (int k = 0; k < 512; ++k) {
        if (sweep) pointer << QPoint(k * 3, 20 * (rows / 2) + 7);
        else pointer << QPoint((k * 7919) % (200 * 70), (k * 104729) % (rows * 20));
    }
    auto& doc = f.tavPP->Document();
    QList<QPointF> cm;
    for (const QPoint& p : pointer) cm << QPointF(doc.ScaleX(p.x(), 3, 7), doc.ScaleY(p.y(), 3, 7));
    int hits = 0;
    for (const QPointF& p : cm) {
        f.SelectObjectAt(float(p.x()), float(p.y()));
        hits += f.objPrintObject ? 1 : 0;
    }
    if (!bench::Expect(state, hits > 0, "no label under the pointer")) return;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (const QPointF& p : cm) f.SelectObjectAt(float(p.x()), float(p.y()));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        ours += ms;
        state.SetIterationTime(ms / 1000);
        t.start();
        const int found = bench::FirstBoxHits(boxes, pointer);
        benchmark::DoNotOptimize(found);
        peer += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["hits"] = hits;
    state.counters["contains_ms"] = peer / double(state.iterations());
    state.counters["ratio"] = ours / peer;
    f.Form_Unload();
}
BENCHMARK(BM_SheetHoverPick)
    ->ArgNames({"labels", "jumps"})
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
