// The newer cadastral plan of territory read through the DOM: generated plans of 5,000, 20,000
// and 50,000 land records (with holes, buildings, zones, boundaries), time and the process's peak
// resident memory after the import.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "kpt_generator.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"

namespace {

QString KptBenchFile(int n, bench::KptFigures& figures) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kpt%1.xml").arg(n));
    if (!bench::WriteKpt(path, n, &figures)) return {};
    return path;
}

qsizetype KptBenchImport(const QString& path) {
    Servis::ResetState();
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    // A document already loaded goes to the document reader whatever "ImportXMLsax" says; the
    // streaming reader has its own benchmark.
    if (!loaded) dom.load(path);
    tavXML::ImportRegistryXML(dom, true, found, path, false);
    return Servis::project().collPolygons.Count();
}

void BM_ImportKptDom(benchmark::State& state) {
    const int n = int(state.range(0));
    bench::KptFigures f;
    const QString path = KptBenchFile(n, f);
    // Every record, hole, building, block contour with its hole, zone and boundary.
    const qsizetype expected = f.landRecords + f.holes + f.buildings + 2 * f.blocks + f.zones + f.boundaries;
    if (!bench::Expect(state, !path.isEmpty() && KptBenchImport(path) == expected, "the plan was not read whole")) return;
    for (auto _ : state) benchmark::DoNotOptimize(KptBenchImport(path));
    state.counters["peak_rss_mb"] = bench::PeakResidentMb();
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportKptDom)->Arg(5000)->Arg(20000)->Arg(50000)->Complexity()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
