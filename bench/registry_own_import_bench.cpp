// The program's own boundary plan read back: a division into N formed parcels of 100 points
// written by the boundary-plan writer (once, not timed), then detection and the dispatcher into
// an empty project, as the import command runs them. 500 parcels are 50,000 points.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"

namespace {

constexpr int kOwnPoints = 100;

// Writes the plan of N formed parcels; answers whether it was written.
bool OwnWritePlan(int parcels, const QString& folder, const QString& path) {
    bench::DivisionProject(parcels, kOwnPoints);
    QDir().mkpath(folder + QStringLiteral("/App"));
    ExportContext context;
    context.strDirXMLfull = folder;
    context.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    return context.tavSaveMPxml(path);
}

bool OwnImport(const QString& path) {
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    return tavXML::ImportRegistryXML(dom, loaded, found, path, false).read;
}

void BM_OwnBoundaryPlanImport(benchmark::State& state) {
    const int parcels = int(state.range(0));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("out"));
    const QString path = folder + QStringLiteral("/GKUZU.xml");
    if (!bench::Expect(state, OwnWritePlan(parcels, folder, path), "not written")) return;
    Servis::ResetState();
    if (!bench::Expect(state, OwnImport(path) && Servis::project().collPolygons.Count() == parcels, "parcels missing"))
        return;
    qsizetype points = 0;
    for (const auto& c : Servis::project().collPolygons) points += c->objTochki->Count();
    if (!bench::Expect(state, points == qsizetype(parcels) * kOwnPoints, "points missing")) return;
    for (auto _ : state) {
        state.PauseTiming();
        Servis::project().collPolygons.Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(OwnImport(path));
    }
    state.counters["points"] = double(points);
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_OwnBoundaryPlanImport)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
