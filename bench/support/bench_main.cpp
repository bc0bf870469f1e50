// The main of every benchmark program: the Qt application the benchmarks need (chosen by the
// build: VEMORA_BENCH_WIDGETS, VEMORA_BENCH_GUI or neither), offscreen unless the caller picked
// a platform, then Google Benchmark, with the program's heap settings (one heap arena for every
// thread, as the program has).

#include <benchmark/benchmark.h>

#include "platform/heap.h"

#if defined(VEMORA_BENCH_WIDGETS)
#include <QApplication>
using BenchApp = QApplication;
#elif defined(VEMORA_BENCH_GUI)
#include <QGuiApplication>
using BenchApp = QGuiApplication;
#else
#include <QCoreApplication>
using BenchApp = QCoreApplication;
#endif

int main(int argc, char** argv) {
    // The program's own heap settings, and no others: a figure here is a figure of the program.
    if (platform::ApplyHeapSettings()) platform::UseOneHeapArena();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
