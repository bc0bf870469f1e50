// Filling a grid of 100,000 rows by 6 columns from grid text and reading it back.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <memory>

#include "controls/grid/grid_control.h"

namespace {

QString BigGridText(int rows, int cols) {
    QString text;
    text.reserve(static_cast<qsizetype>(rows) * cols * 10);
    for (int r = 0; r < rows; ++r) {
        if (r) text += u'\r';
        text += QStringLiteral("н%1").arg(r + 1);
        for (int c = 1; c < cols; ++c) {
            text += u'\t';
            text += QString::number(r * 1.25 + c, 'f', 2);
        }
    }
    return text;
}

void BM_GridFillFromText(benchmark::State& state) {
    const QString text = BigGridText(static_cast<int>(state.range(0)), 6);
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<tavGrid>();
        g->resize(800, 600);
        state.ResumeTiming();
        g->Clip(text);
        benchmark::DoNotOptimize(g->Rows());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridFillFromText)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole life of a dialog's grid: created, filled, read back once, closed.
void BM_GridCreateFillReadClose(benchmark::State& state) {
    const QString text = BigGridText(static_cast<int>(state.range(0)), 6);
    for (auto _ : state) {
        tavGrid g;
        g.resize(800, 600);
        g.Clip(text);
        benchmark::DoNotOptimize(g.Clip2().size());
    }
}
BENCHMARK(BM_GridCreateFillReadClose)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GridReadBackText(benchmark::State& state) {
    const QString text = BigGridText(static_cast<int>(state.range(0)), 6);
    tavGrid g;
    g.Clip(text);
    for (auto _ : state) {
        QString back = g.Clip2();
        benchmark::DoNotOptimize(back.size());
    }
}
BENCHMARK(BM_GridReadBackText)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
