// The cadastral plan of territory (KPT): a generated plan of 5,000 to 20,000 parcels, a building on
// every tenth parcel and 100 zones with a hole each, read through the dispatcher. The counter
// peak_rss_mb is the process's peak resident size after the first import of the size (run one
// size a process to compare them).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"

namespace {

QByteArray KptBenchRing(double x, double y, double size) {
    QByteArray out = "<ns3:SpatialElement>";
    const double xs[5] = {x, x + size, x + size, x, x};
    const double ys[5] = {y, y, y + size, y + size, y};
    for (int k = 0; k < 5; ++k)
        out += "<ns3:SpelementUnit SuNmb=\"" + QByteArray::number(k % 4 + 1) + "\"><ns3:Ordinate X=\"" +
               QByteArray::number(xs[k], 'f', 2) + "\" Y=\"" + QByteArray::number(ys[k], 'f', 2) + "\" NumGeopoint=\"" +
               QByteArray::number(k % 4 + 1) + "\"/></ns3:SpelementUnit>";
    return out + "</ns3:SpatialElement>";
}

// A KPT of n parcels in one block, made once per size.
QString KptBenchFile(int n) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kpt%1.xml").arg(n));
    if (QFile::exists(path)) return path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KPT xmlns:ns3=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/"
            "entity-spatial/5.0.1\"><CadastralBlocks><CadastralBlock CadastralNumber=\"50:01:0010101\"><Parcels>\n");
    auto at = [](int i, double& x, double& y) {
        x = 500000 + (i / 200) * 50.0;
        y = 2200000 + (i % 200) * 50.0;
    };
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        at(i, x, y);
        f.write("<Parcel CadastralNumber=\"50:01:0010101:" + QByteArray::number(i + 1) +
                "\" State=\"06\"><Name>01</Name><Area><Area>1600</Area></Area><Rights><Right><Name>Собственность</Name><Owners>"
                "<Owner><Person><FamilyName>Иванов" + QByteArray::number(i) + "</FamilyName></Person></Owner></Owners></Right>"
                "</Rights><EntitySpatial>" + KptBenchRing(x, y, 40) + "</EntitySpatial></Parcel>\n");
    }
    f.write("</Parcels><ObjectsRealty>\n");
    for (int i = 0; i < n; i += 10) {
        double x = 0, y = 0;
        at(i, x, y);
        f.write("<ObjectRealty><Building CadastralNumber=\"50:01:0010101:" + QByteArray::number(n + i + 1) +
                "\"><EntitySpatial>" + KptBenchRing(x + 5, y + 5, 10) + "</EntitySpatial></Building></ObjectRealty>\n");
    }
    f.write("</ObjectsRealty><Zones>\n");
    for (int z = 0; z < 100; ++z) {
        double x = 0, y = 0;
        at(z * (n / 100), x, y);
        f.write("<Zone><AccountNumber>50.01.2." + QByteArray::number(z + 1) + "</AccountNumber><SpecialZone><ContentRestrictions>"
                "Ограничения</ContentRestrictions></SpecialZone><EntitySpatial>" + KptBenchRing(x - 5, y - 5, 100) +
                KptBenchRing(x + 10, y + 10, 20) + "</EntitySpatial></Zone>\n");
    }
    f.write("</Zones></CadastralBlock></CadastralBlocks></KPT>\n");
    return path;
}

qsizetype KptBenchImport(const QString& path) {
    Servis::ResetState();
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    tavXML::ImportRegistryXML(dom, loaded, found, path, false);
    return Servis::project().collPolygons.Count();
}

void BM_ImportTerritoryPlan(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString path = KptBenchFile(n);
    // Parcels, buildings, zones and their holes.
    if (!bench::Expect(state, KptBenchImport(path) == n + n / 10 + 200, "not every object of the plan was read")) return;
    state.counters["peak_rss_mb"] = bench::PeakResidentMb();
    for (auto _ : state) benchmark::DoNotOptimize(KptBenchImport(path));
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportTerritoryPlan)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
