// The exports for viewers, GIS, CAD and the mobile companion as the program runs them: 200 and
// 2,000 parcels of 100 points each written as KML, GeoJSON, the companion's file and DXF (with the
// growth), and the companion's keying of shared points over 10,000 and 100,000 points. Each run
// checks what it wrote once, outside the timed loop.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/export_dxf.h"
#include "exchange/geojson.h"
#include "exchange/kml.h"
#include "exchange/vemora_mobile.h"
#include "geometry/coords/coordinates_convert.h"

namespace {

// n parcels of 100 points in a row, in a zone whose transformation is WGS-84 transverse Mercator.
void VectorBenchProject(int n) {
    tavCoordinatesConvert::ResetState();
    tavCoordinatesConvert::SetParams(6378137, 298.257223563, 6378137, 298.257223563, 0, 0, 0, 0, 0, 0, 0, 0, 500000, 1,
                                     0, 39, 0, 0, 0, 0, 0, 0);
    auto& coll = Servis::project().collPolygons;
    coll.Clear();
    for (int i = 0; i < n; ++i) {
        const QString name = QString::number(i + 1);
        coll.Add(bench::Ring(100, 20, 6200000 + (i / 50) * 50.0, 500000 + (i % 50) * 50.0, 5, name), name);
    }
}

template <typename Write>
void VectorBenchWrite(benchmark::State& state, Write write, const char* marker, int perContour) {
    const int n = int(state.range(0));
    VectorBenchProject(n);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    write(path);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    if (!bench::Expect(state, f.readAll().count(marker) == qsizetype(n) * perContour, "the file does not hold every contour"))
        return;
    for (auto _ : state) write(path);
    state.SetComplexityN(n);
}

void BM_WriteKML(benchmark::State& state) {
    VectorBenchWrite(state, [](const QString& p) { tavKML().WriteKML(p, QStringLiteral("bench")); }, "<Placemark>", 1);
}
void BM_WriteGeoJson(benchmark::State& state) {
    VectorBenchWrite(state, [](const QString& p) { tavGeoJson().WriteGeoJson(p); }, "\"Feature\"", 1);
}
void BM_WriteTV3M(benchmark::State& state) {
    VectorBenchWrite(state, [](const QString& p) { tavVemoraMobile().WriteTV3M(p, nullptr); }, "<contour>", 1);
}
void BM_WriteDXF(benchmark::State& state) {
    VectorBenchWrite(state, [](const QString& p) { tavExportDXF().WriteDXF(p); }, "VERTEX", 100);
}
BENCHMARK(BM_WriteKML)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteGeoJson)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteTV3M)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteDXF)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One point set of n points, each written once: the keying is a hash, so the time grows with n.
void BM_TV3MPointKeying(benchmark::State& state) {
    const int n = int(state.range(0));
    VectorBenchProject(0);
    auto set = std::make_shared<tavPolygon>();
    set->TipPod = 92;
    for (int i = 0; i < n; ++i) set->AddTochka(QString::number(i + 1), 6200000 + (i / 1000) * 0.5, 500000 + (i % 1000) * 0.5);
    Servis::project().collPolygons.Add(set, QStringLiteral("T"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.tv3m"));
    tavVemoraMobile().WriteTV3M(path, nullptr);
    if (!bench::Expect(state, set->objTochki->Item(n)->Number == n - 1, "the points are not numbered apart")) return;
    for (auto _ : state) tavVemoraMobile().WriteTV3M(path, nullptr);
    state.SetComplexityN(n);
}
BENCHMARK(BM_TV3MPointKeying)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
