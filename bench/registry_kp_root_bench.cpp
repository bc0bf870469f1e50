// The map-plan package of one special-use zone through its root: a formed zone of N points (a
// ring), written as the outer ZoneToGKN document and the inner MapPlan, saved to a folder.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "registry/export/export_context.h"

namespace {

void KpZoneOfPoints(int points) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 3;
    p.bytObjectKP = 0;
    p.bytVisitPurpose = 0;
    p.blnIsMapPlan = true;
    p.strNameKP = QStringLiteral("Охранная зона");
    p.dblAreaKP = 5000;
    p.dblDopuskKP = 25;
    Servis::settings().blnAutoAreaKP = false;
    Servis::settings().bytVersionSchemaKP2 = 1;
    auto zone = bench::Ring(points, 5000, 10000, 20000, 5, QStringLiteral("Зона"));
    zone->ToDoc = true;
    zone->Cadastral_District = QStringLiteral("50:08");
    zone->CodeZone = QStringLiteral("218020010001");
    zone->NameZone = QStringLiteral("Охранная зона");
    p.collPolygons.Add(zone, zone->Name);
}

void BM_MapPlanOfAZone(benchmark::State& state) {
    const int points = int(state.range(0));
    KpZoneOfPoints(points);
    QTemporaryDir dir;
    ExportContext context;
    context.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    context.strGUID2 = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
    context.strDirXMLfull = dir.filePath(QStringLiteral("out"));
    const QString path = context.strDirXMLfull + QStringLiteral("/ZoneToGKN.xml");
    const QString inner = context.strDirXMLfull + QStringLiteral("/MapPlan_") + context.strGUID2 + QStringLiteral(".xml");
    const auto write = [&] {
        QDir().mkpath(context.strDirXMLfull + QStringLiteral("/App"));
        return context.tavSaveKPxml2014(path);
    };
    if (!bench::Expect(state, write() && QFileInfo(path).size() > 0 && QFileInfo(inner).size() > points * 50,
                       "the package was not written whole"))
        return;
    for (auto _ : state) benchmark::DoNotOptimize(write());
    state.SetComplexityN(points);
}
BENCHMARK(BM_MapPlanOfAZone)
    ->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
