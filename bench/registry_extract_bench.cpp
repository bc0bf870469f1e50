// The older parcel extracts: reading a generated unversioned extract of 1,000 to 10,000 parcels,
// each with two sub-parcels and two owners, through the dispatcher; and adding a neighbour once
// into 1,000 to 10,000 neighbours (the import's index on number, name, right and address) beside
// the walk that compares every neighbour.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/neighbours/smegnik.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"

namespace {

QByteArray ExtractBenchRing(double x, double y, double size) {
    QByteArray out;
    const double xs[5] = {x, x + size, x + size, x, x};
    const double ys[5] = {y, y, y + size, y + size, y};
    for (int k = 0; k < 5; ++k)
        out += "<Spelement_Unit Su_Nmb=\"" + QByteArray::number(k % 4 + 1) + "\"><Ordinate X=\"" + QByteArray::number(xs[k], 'f', 2) +
               "\" Y=\"" + QByteArray::number(ys[k], 'f', 2) + "\" Num_Geopoint=\"" + QByteArray::number(k % 4 + 1) + "\"/></Spelement_Unit>";
    return out;
}

// An unversioned extract of n parcels, made once per size.
QString ExtractBenchFile(int n) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vidimus%1.xml").arg(n));
    if (QFile::exists(path)) return path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Region_Cadastr_Vidimus><Package><Federal><Cadastral_Regions><Cadastral_Region>"
            "<Cadastral_Districts><Cadastral_District><Cadastral_Blocks><Cadastral_Block><Parcels>\n");
    for (int i = 0; i < n; ++i) {
        const double x = 500000 + (i / 100) * 50.0, y = 2200000 + (i % 100) * 50.0;
        QByteArray p = "<Parcel CadastralNumber=\"50:01:0010101:" + QByteArray::number(i + 1) + "\"><Name>01</Name>"
                       "<Areas><Area><Area>1600</Area></Area></Areas><Location><Address><Note>участок " + QByteArray::number(i) +
                       "</Note></Address></Location><Rights><Right><Name>Собственность</Name><Owner><Person><FIO><Surname>Иванов" +
                       QByteArray::number(i) + "</Surname></FIO></Person></Owner></Right><Right><Name>Аренда</Name><Owner>"
                       "<Organization><Name>ООО " + QByteArray::number(i) + "</Name></Organization></Owner></Right></Rights>"
                       "<Entity_Spatial><Spatial_Element>" + ExtractBenchRing(x, y, 40) + "</Spatial_Element></Entity_Spatial><SubParcels>";
        for (int s = 0; s < 2; ++s)
            p += "<SubParcel Number_PP=\"" + QByteArray::number(s + 1) + "\"><Encumbrances><Encumbrance><Type>022001000000</Type>"
                 "<Name>ЛЭП</Name></Encumbrance></Encumbrances><Entity_Spatial><Spatial_Element>" +
                 ExtractBenchRing(x + 1 + s * 10, y + 1, 5) + "</Spatial_Element></Entity_Spatial></SubParcel>";
        p += "</SubParcels></Parcel>\n";
        f.write(p);
    }
    f.write("</Parcels></Cadastral_Block></Cadastral_Blocks></Cadastral_District></Cadastral_Districts></Cadastral_Region>"
            "</Cadastral_Regions></Federal></Package></Region_Cadastr_Vidimus>\n");
    return path;
}

qsizetype ExtractBenchImport(const QString& path) {
    Servis::ResetState();
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    tavXML::ImportRegistryXML(dom, loaded, found, path, false);
    return Servis::project().collPolygons.Count();
}

void BM_ImportParcelExtract(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString path = ExtractBenchFile(n);
    if (!bench::Expect(state, ExtractBenchImport(path) == 3 * n, "not every parcel and sub-parcel was read")) return;
    for (auto _ : state) benchmark::DoNotOptimize(ExtractBenchImport(path));
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportParcelExtract)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond)->Iterations(2);

SmegnikPtr ExtractBenchNeighbour(int i) {
    auto s = std::make_shared<tavSmegnik>();
    s->KN = QStringLiteral("50:01:0010101:%1").arg(i);
    s->Name = QStringLiteral("Владелец %1").arg(i);
    s->VidPrava = QStringLiteral("Собственность");
    s->AdresUch = QStringLiteral("д. Липки, %1").arg(i);
    return s;
}

// n neighbours and the index of an import that saw them; every iteration adds one new neighbour
// and offers one that is there already.
void BM_AddSmegnikUnique(benchmark::State& state) {
    const int n = int(state.range(0));
    Servis::ResetState();
    auto& list = Servis::project().collSmegniki;
    for (int i = 0; i < n; ++i) list.Add(ExtractBenchNeighbour(i));
    tavXML::ImportContext context;
    if (!bench::Expect(state, !tavXML::AddSmegnikUnique(context, ExtractBenchNeighbour(n / 2)) &&
                                  tavXML::AddSmegnikUnique(context, ExtractBenchNeighbour(n)) && list.Count() == n + 1,
                       "an equal neighbour was added or a new one was not"))
        return;
    int next = n + 1;
    for (auto _ : state) {
        state.PauseTiming();
        const SmegnikPtr fresh = ExtractBenchNeighbour(next++);
        const SmegnikPtr again = ExtractBenchNeighbour(next % n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(tavXML::AddSmegnikUnique(context, fresh));
        benchmark::DoNotOptimize(tavXML::AddSmegnikUnique(context, again));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_AddSmegnikUnique)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

// The same two offers as a walk over every neighbour with tavSmegnik::IsEqual.
bool WalkFinds(const tavSmegnik& offer) {
    for (const auto& e : Servis::project().collSmegniki)
        if (e->IsEqual(offer)) return true;
    return false;
}

void BM_AddSmegnikWalkPeer(benchmark::State& state) {
    const int n = int(state.range(0));
    Servis::ResetState();
    auto& list = Servis::project().collSmegniki;
    for (int i = 0; i < n; ++i) list.Add(ExtractBenchNeighbour(i));
    const SmegnikPtr fresh = ExtractBenchNeighbour(n + 1);
    const SmegnikPtr again = ExtractBenchNeighbour(n / 2);
    if (!bench::Expect(state, !WalkFinds(*fresh) && WalkFinds(*again), "a new neighbour found or an equal one missed"))
        return;
    for (auto _ : state) {
        for (const SmegnikPtr& offer : {fresh, again}) benchmark::DoNotOptimize(WalkFinds(*offer));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_AddSmegnikWalkPeer)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
