// The boundary plan written whole through its root for a division into N formed parcels of 50
// points (sort, document collections, every section, the remarks, the file saved), the formed
// parcels section alone for up to 2,000 parcels, and the related parcels section for up to 500
// neighbours whose boundary moves (each inserted before the approximal parcels).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"

namespace {

constexpr int kRootPoints = 50;

// N formed parcels of a division of one source parcel, rings of 50 points 100 m apart.
void RootProject(int parcels) { bench::DivisionProject(parcels, kRootPoints, QStringLiteral("50:12:0101010:2")); }

void BM_BoundaryPlanRoot(benchmark::State& state) {
    const int parcels = int(state.range(0));
    RootProject(parcels);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("out"));
    const QString path = folder + QStringLiteral("/GKUZU.xml");
    const auto write = [&] {
        QDir().mkpath(folder + QStringLiteral("/App"));
        ExportContext context;
        context.strDirXMLfull = folder;
        context.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        return context.tavSaveMPxml(path);
    };
    {
        platform::XmlDocument doc;
        if (!bench::Expect(state, write() && doc.load(path), "not written")) return;
        if (!bench::Expect(state, doc.selectNodes(QStringLiteral("MP/Package/FormParcels/NewParcel")).size() == parcels,
                           "parcels missing"))
            return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(write());
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_BoundaryPlanRoot)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FormParcels(benchmark::State& state) {
    const int parcels = int(state.range(0));
    RootProject(parcels);
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours();
    const auto write = [&](platform::XmlDocument& doc) {
        ExportContext context;
        platform::XmlNode parent = doc.setDocumentElement(doc.createElement(QStringLiteral("Package")));
        PolygonList changed;
        context.AddFormParcels(parent, changed);
        return parent;
    };
    {
        platform::XmlDocument doc;
        const platform::XmlNode section = write(doc);
        if (!bench::Expect(state, section.selectNodes(QStringLiteral("NewParcel")).size() == parcels,
                           "parcels missing"))
            return;
    }
    for (auto _ : state) {
        platform::XmlDocument doc;
        benchmark::DoNotOptimize(write(doc).hasChildNodes());
    }
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_FormParcels)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// N registered neighbours of 50 points whose every fifth point moves (ten stretches each), and
// one approximal parcel listed first.
void BM_RelatedParcels(benchmark::State& state) {
    const int neighbours = int(state.range(0));
    Servis::ResetState();
    Servis::project().bytProjectType = 0;
    Servis::settings().bytVersionSchema = 6;
    PolygonList changed;
    auto approximal = bench::Ring(kRootPoints, 20, -500, -500, 0, QStringLiteral("50:12:0101010:9999"));
    approximal->IsSpecifyParcelApproximal = true;
    for (const auto& point : *approximal->objTochki) point->SetOldData(*point);
    changed.Add(approximal);
    for (int i = 0; i < neighbours; ++i) {
        auto neighbour = bench::Ring(kRootPoints, 20, 100.0 * (i % 100), 100.0 * (i / 100), 20,
                                     QStringLiteral("50:12:0101010:%1").arg(i + 1));
        qsizetype k = 0;
        for (const auto& point : *neighbour->objTochki) {
            point->SetOldData(*point);
            point->IsNew = false;
            if (++k % 5 == 0) {
                point->X += 0.5;
                point->IsNew = true;
            }
        }
        neighbour->KalkMaxMin(true);
        changed.Add(neighbour);
    }
    const auto write = [&](platform::XmlDocument& doc) {
        ExportContext context;
        const platform::XmlNode parent = doc.setDocumentElement(doc.createElement(QStringLiteral("FormParcels")));
        context.AddRelatedParcelsSection(parent, false, changed);
        return parent;
    };
    {
        platform::XmlDocument doc;
        const platform::XmlNode section = write(doc);
        const qsizetype related = section.selectNodes(QStringLiteral("SpecifyRelatedParcel")).size();
        if (!bench::Expect(state, related >= neighbours, "neighbours missing")) return;
        if (!bench::Expect(state, section.childElements().last().name() == QStringLiteral("SpecifyParcelApproximal"),
                           "approximal parcel not last"))
            return;
    }
    for (auto _ : state) {
        platform::XmlDocument doc;
        benchmark::DoNotOptimize(write(doc).hasChildNodes());
    }
    state.SetComplexityN(neighbours);
}
BENCHMARK(BM_RelatedParcels)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
