// The free-format statement as the program writes it (number, X, Y, direction and length of every
// point of every contour, into a new workbook written into Reports/) beside the CSV coordinate
// export of the same points and libzip packing the very entries of the report, in the same run:
// 100, 300 and 1,000 contours of 100 points.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

#include "anchors.h"
#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/coord_export.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/environment.h"
#include "reports/free_report.h"

namespace {

void FreeReportBenchProject(int n) {
    auto& pr = Servis::project();
    pr.collPolygons.Clear();
    for (int c = 0; c < n; ++c) {
        auto pol = bench::Ring(100, 100, 400000 + (c % 50) * 300, 1200000 + (c / 50) * 300, 5,
                               QStringLiteral(":ЗУ%1").arg(c + 1));
        pr.collPolygons.Add(pol, pol->Name);
    }
    Servis::PolygonsSort(true);
}

// The program's folders in a temporary folder, nothing opened in a viewer.
struct FreeReportBenchHome {
    QTemporaryDir dir;
    platform::Viewer viewer = platform::setViewer([](const QString&) { return true; });
    FreeReportBenchHome() { qputenv("VEMORA_HOME", dir.path().toUtf8()); }
    ~FreeReportBenchHome() {
        platform::setViewer(viewer);
        qunsetenv("VEMORA_HOME");
    }
};

// The report's columns: number, X, Y, direction and length.
const reports::FreeColumns& FreeReportBenchColumns() {
    static const reports::FreeColumns columns = reports::ColumnsFromClip(QStringLiteral(
        "Номер точки\tНомер\rКоордината X\tX\rКоордината Y\tY\rДирекционный угол\t\rДлина линии\t"));
    return columns;
}

void BM_FreeReport(benchmark::State& state) {
    const int n = int(state.range(0));
    FreeReportBenchHome home;
    FreeReportBenchProject(n);
    const reports::FreeColumns& columns = FreeReportBenchColumns();
    if (!bench::Expect(state, !reports::MakeFreeReport(columns, QString()).isEmpty(), "no report written")) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reports::MakeFreeReport(columns, QString()));
        state.PauseTiming();
        QDir(home.dir.filePath(QStringLiteral("Reports"))).removeRecursively();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_FreeReport)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// The anchor: libzip packing the very entries of the report written (as the report's own package).
void BM_FreeReportAnchorLibzip(benchmark::State& state) {
    const int n = int(state.range(0));
    FreeReportBenchHome home;
    FreeReportBenchProject(n);
    const QString written = reports::MakeFreeReport(FreeReportBenchColumns(), QString());
    if (!bench::Expect(state, !written.isEmpty(), "no report written")) return;
    bench::LibzipAnchor(state, written);
    state.SetComplexityN(n);
}
BENCHMARK(BM_FreeReportAnchorLibzip)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// Peer: the CSV export of the same points.
void BM_FreeReportPeer_CsvExport(benchmark::State& state) {
    const int n = int(state.range(0));
    FreeReportBenchProject(n);
    Servis::settings().bytCSVformat = 0;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    if (!bench::Expect(state, Exchange::SaveEGRZ(1, folder) == n, "not every contour written")) return;
    for (auto _ : state) benchmark::DoNotOptimize(Exchange::SaveEGRZ(1, folder));
    state.SetComplexityN(n);
}
BENCHMARK(BM_FreeReportPeer_CsvExport)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
