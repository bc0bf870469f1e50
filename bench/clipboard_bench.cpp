// Pasting contours from the clipboard text: the reading and adding alone (every pasted name clashes,
// so every contour is named anew) with the sort after it, and the whole command of the main window
// (reading, adding, the undo snapshot, the list's rebuild, the sort and the redraw).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include "app/tav2.h"
#include "bench_support.h"
#include "common/project_state.h"
#include "model/rules/kind_step.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/heap.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_clipboard";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir home;
    static bool once = [] {
        qputenv("VEMORA_HOME", home.path().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }();
    (void)once;
    static QApplication app(argc, argv);
    return app;
}

PolygonList Contours(int n) {
    PolygonList out;
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<tavPolygon>();
        c->TipPod = i % 2 ? 40 : 5;
        c->Name = QStringLiteral("ЗУ%1").arg(i + 1);
        for (int k = 0; k < 4; ++k) c->AddTochka(QString::number(k + 1), 1000 + 10 * i + (k & 1) * 5, 2000 + (k >> 1) * 5);
        c->KalkMaxMin(true);
        out.Add(c, c->Name);
    }
    return out;
}

void BM_PasteContoursModel(benchmark::State& state) {
    const PolygonList source = Contours(static_cast<int>(state.range(0)));
    const QString text = Servis::PolygonsToClipboardText(source);
    // Every pasted contour is added, under a name of its own.
    Servis::project().collPolygons = Contours(static_cast<int>(state.range(0)));
    Servis::AppendPastedPolygons(Servis::PolygonsFromClipboardText(text));
    if (!bench::Expect(state, Servis::project().collPolygons.Count() == 2 * state.range(0), "not every contour pasted")) return;
    for (auto _ : state) {
        state.PauseTiming();
        Servis::project().collPolygons = Contours(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        Servis::AppendPastedPolygons(Servis::PolygonsFromClipboardText(text));
        Servis::PolygonsSort(true);
        benchmark::DoNotOptimize(Servis::project().collPolygons.Count());
    }
}
BENCHMARK(BM_PasteContoursModel)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PasteContoursCommand(benchmark::State& state) {
    App();
    const int n = static_cast<int>(state.range(0));
    TAV2 w;
    w.resize(1200, 800);
    QGuiApplication::clipboard()->setText(Servis::PolygonsToClipboardText(Contours(n)));
    Servis::project().collPolygons = Contours(state.range(1) ? n : 0);
    w.fgKontur_Update(false, true, true, true, false);
    w.mnuTipPodPaste_Click();
    if (!bench::Expect(state, Servis::project().collPolygons.Count() == (state.range(1) ? 2 : 1) * n, "not every contour pasted"))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        Servis::project().collPolygons = Contours(state.range(1) ? n : 0);
        w.fgKontur_Update(false, true, true, true, false);
        state.ResumeTiming();
        w.mnuTipPodPaste_Click();
        benchmark::DoNotOptimize(Servis::project().collPolygons.Count());
    }
}
// Into an empty project, and into one holding the same names.
BENCHMARK(BM_PasteContoursCommand)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

// The program's heap settings, before the benchmarks allocate.
const bool kProgramHeap = (platform::ApplyHeapSettings(), true);

BENCHMARK_MAIN();
