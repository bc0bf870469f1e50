// The spatial description of a boundary plan: one formed parcel of N points, and N formed parcels
// of 50 points each written into one document (units, ordinates and borders).

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"

namespace {

void RegistryBoundaryPlan() {
    Servis::ResetState();
    Servis::project().bytProjectType = 0;
    Servis::settings().bytVersionSchema = 6;
}

// The units and borders written must be those of every point: a broken path must not look fast.
bool RegistryWrittenWhole(benchmark::State& state, const platform::XmlNode& root, qsizetype units, qsizetype borders) {
    return bench::Expect(state,
                         root.selectNodes(QStringLiteral("//SpelementUnit")).size() == units &&
                             root.selectNodes(QStringLiteral("//Border")).size() == borders,
                         "units or borders missing");
}

void BM_EntitySpatialOfOneContour(benchmark::State& state) {
    RegistryBoundaryPlan();
    const int n = int(state.range(0));
    const auto contour = bench::Ring(n, 500, 10000, 10000);
    {
        ExportContext context;
        platform::XmlDocument doc;
        const auto root = doc.setDocumentElement(doc.createElement(QStringLiteral("NewParcel")));
        context.AddEntitySpatial(contour, root);
        if (!RegistryWrittenWhole(state, root, n + 1, n)) return;
    }
    for (auto _ : state) {
        ExportContext context;
        platform::XmlDocument doc;
        const auto root = doc.setDocumentElement(doc.createElement(QStringLiteral("NewParcel")));
        context.AddEntitySpatial(contour, root);
        benchmark::DoNotOptimize(root.hasChildNodes());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_EntitySpatialOfOneContour)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_EntitySpatialOfManyParcels(benchmark::State& state) {
    RegistryBoundaryPlan();
    const int parcels = int(state.range(0));
    std::vector<std::shared_ptr<tavPolygon>> contours;
    for (int i = 0; i < parcels; ++i)
        contours.push_back(bench::Ring(50, 20, 100.0 * (i % 100), 100.0 * (i / 100), 5, QStringLiteral(":ЗУ%1").arg(i + 1)));
    auto writeAll = [&](const platform::XmlNode& root) {
        ExportContext context;
        for (const auto& contour : contours) {
            const platform::XmlNode parcel = platform::XmlNode(root).appendElement(QStringLiteral("NewParcel"));
            context.AddEntitySpatial(contour, parcel);
        }
    };
    {
        platform::XmlDocument doc;
        const auto root = doc.setDocumentElement(doc.createElement(QStringLiteral("FormParcels")));
        writeAll(root);
        if (!RegistryWrittenWhole(state, root, qsizetype(parcels) * 51, qsizetype(parcels) * 50)) return;
    }
    for (auto _ : state) {
        platform::XmlDocument doc;
        const auto root = doc.setDocumentElement(doc.createElement(QStringLiteral("FormParcels")));
        writeAll(root);
        benchmark::DoNotOptimize(root.hasChildNodes());
    }
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_EntitySpatialOfManyParcels)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
