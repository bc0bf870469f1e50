// The registry XML import: the kind of a 1 KB file and of a generated 500 MB cadastral plan of
// territory (the streaming test stops after the first element, so both cost the same), beside
// reading the file's first 4 KB; and the merge of a new neighbour into 1,000 to 10,000 neighbours,
// beside a plain walk comparing number and name.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/neighbours/smegnik.h"
#include "registry/import/kind_detection.h"
#include "registry/import/rights_extract.h"

namespace {

// A kind-33 file of about kb kilobytes, made once per size.
QString ImportBenchFile(qint64 kb) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kpt%1.xml").arg(kb));
    if (QFile::exists(path)) return path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<extract_cadastral_plan_territory>\n");
    QByteArray block;
    while (block.size() < 64 * 1024)
        block += "<land_record><object><common_data><cad_number>50:01:0010101:1</cad_number></common_data></object></land_record>\n";
    for (qint64 written = 0; written < kb * 1024; written += block.size()) f.write(block.left(int(std::min<qint64>(block.size(), kb * 1024 - written))));
    f.write("</extract_cadastral_plan_territory>\n");
    return path;
}

void BM_GetXMLKind(benchmark::State& state) {
    const QString path = ImportBenchFile(state.range(0));
    if (!bench::Expect(state, tavXML::GetXMLKind(path).kind == 33, "kind 33 not found")) return;
    for (auto _ : state) benchmark::DoNotOptimize(tavXML::GetXMLKind(path));
}
BENCHMARK(BM_GetXMLKind)->Arg(1)->Arg(500 * 1024)->Unit(benchmark::kMicrosecond);

QByteArray FirstBlock(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(4096);
}

void BM_FirstBlockPeer(benchmark::State& state) {
    const QString path = ImportBenchFile(state.range(0));
    const QByteArray first = FirstBlock(path);
    if (!bench::Expect(state, first.size() == std::min<qint64>(4096, QFileInfo(path).size()) && first.startsWith("<?xml"),
                       "not the file's first block"))
        return;
    for (auto _ : state) benchmark::DoNotOptimize(FirstBlock(path));
}
BENCHMARK(BM_FirstBlockPeer)->Arg(1)->Arg(500 * 1024)->Unit(benchmark::kMicrosecond);

// n neighbours, each with one registration document.
void ImportBenchNeighbours(int n) {
    Servis::ResetState();
    auto& list = Servis::project().collSmegniki;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<tavSmegnik>();
        s->KN = QStringLiteral("50:01:0010101:%1").arg(i);
        s->Name = QStringLiteral("Владелец %1").arg(i);
        auto d = std::make_shared<tavDocument>();
        d->strNumberReg = QStringLiteral("R-%1").arg(i);
        s->Documents.Add(d);
        list.Add(s);
    }
}

SmegnikPtr ImportBenchNewcomer() {
    auto s = std::make_shared<tavSmegnik>();
    s->KN = QStringLiteral("50:01:0010101:%1").arg(7);
    s->Name = QStringLiteral("Новый владелец");
    auto d = std::make_shared<tavDocument>();
    d->strNumberReg = QStringLiteral("R-new");
    s->Documents.Add(d);
    return s;
}

void BM_MergeNeighbourSmegnik(benchmark::State& state) {
    const int n = int(state.range(0));
    ImportBenchNeighbours(n);
    auto& list = Servis::project().collSmegniki;
    const SmegnikPtr newcomer = ImportBenchNewcomer();
    {
        SmegnikPtr s = newcomer;
        const bool added = tavXML::MergeNeighbourSmegnik(s, *newcomer, false);
        if (!bench::Expect(state, added && list.Count() == n + 1, "the new neighbour was not added")) return;
        list.Remove(list.Count());
    }
    for (auto _ : state) {
        SmegnikPtr s = newcomer;
        tavXML::MergeNeighbourSmegnik(s, *newcomer, false);
        state.PauseTiming();
        list.Remove(list.Count());
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_MergeNeighbourSmegnik)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_MergeWalkPeer(benchmark::State& state) {
    const int n = int(state.range(0));
    ImportBenchNeighbours(n);
    const auto& list = Servis::project().collSmegniki;
    const SmegnikPtr newcomer = ImportBenchNewcomer();
    const auto walk = [&list](const tavSmegnik& offer) {
        bool found = false;
        for (const auto& e : list) found = found || (e->KN == offer.KN && e->Name == offer.Name);
        return found;
    };
    if (!bench::Expect(state, !walk(*newcomer) && walk(*list.Item(n / 2)), "a new neighbour found or a present one missed"))
        return;
    for (auto _ : state) benchmark::DoNotOptimize(walk(*newcomer));
    state.SetComplexityN(n);
}
BENCHMARK(BM_MergeWalkPeer)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
