// The coordinate exports and the MapInfo reader as the program runs them: ТехноКад and MapInfo
// export and MapInfo import of 500 to 2,000 contours of 100 points (with the growth), and the
// ТехноКад export of multi-contour objects, whose first member walks the whole project for its
// other members. Each checks what it wrote or read once, outside the timed loop.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/coord_export.h"
#include "exchange/exchange_text.h"
#include "exchange/mif.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"

namespace {

// n contours of 100 points each (kind 5, or multi-contour members of kind 7 in pairs).
void CoordExportBenchProject(int n, bool pairs) {
    auto& pr = Servis::project();
    pr.collPolygons.Clear();
    for (int c = 0; c < n; ++c) {
        auto pol = std::make_shared<tavPolygon>();
        const int object = pairs ? c / 2 : c;
        pol->Name = pairs ? QStringLiteral("50:21:0100101:%1(%2)").arg(object + 1).arg(c % 2 + 1) : QStringLiteral("P%1").arg(c + 1);
        pol->SetTipPod(pairs ? 7 : 5);
        const double x0 = 400000 + (c % 50) * 300, y0 = 1200000 + (c / 50) * 300;
        for (int i = 0; i < 100; ++i) {
            const double a = -2 * M_PI * i / 100;
            pol->AddTochka(QString::number(c * 100 + i + 1), x0 + 100 * std::cos(a), y0 + 100 * std::sin(a), false);
        }
        pr.collPolygons.Add(pol, pol->Name);
    }
    Servis::PolygonsSort(true);
}

void BM_TechnoCadExport(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool pairs = state.range(1) != 0;
    CoordExportBenchProject(n, pairs);
    Servis::settings().bytCSVformat = 1;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    if (!bench::Expect(state, Exchange::SaveEGRZ(1, folder) == (pairs ? n / 2 : n), "not every object written")) return;
    for (auto _ : state) benchmark::DoNotOptimize(Exchange::SaveEGRZ(1, folder));
    state.SetComplexityN(n);
}
BENCHMARK(BM_TechnoCadExport)->ArgsProduct({{500, 1000, 2000}, {0}})->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TechnoCadExport)->ArgsProduct({{500, 1000, 2000}, {1}})->Unit(benchmark::kMillisecond)->Complexity();

void BM_MapInfoExport(benchmark::State& state) {
    const int n = int(state.range(0));
    CoordExportBenchProject(n, false);
    auto& s = Servis::settings();
    s.blnMifMid = false;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const auto save = [&folder] { return Exchange::SaveMapInfo(folder, {399900, 1199900, 415100, 1212100}, QStringLiteral("b")); };
    if (!bench::Expect(state, save() == 1, "the MapInfo file not written")) return;
    for (auto _ : state) benchmark::DoNotOptimize(save());
    state.SetComplexityN(n);
}
BENCHMARK(BM_MapInfoExport)->RangeMultiplier(2)->Range(500, 2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_MapInfoImport(benchmark::State& state) {
    const int n = int(state.range(0));
    CoordExportBenchProject(n, false);
    Servis::settings().blnMifMid = false;
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    Exchange::SaveMapInfo(folder, {399900, 1199900, 415100, 1212100}, QStringLiteral("b"));
    const QString path = folder + QStringLiteral("b.MIF");
    const auto read = [&path] {
        QStringList lines;
        Exchange::ReadTextFile(path, &lines);
        tavMIF mif;
        mif.TextImport(path, lines);
        return mif.polygons;
    };
    const auto polygons = read();
    if (!bench::Expect(state, polygons.size() == n && polygons.last()->objTochki->Count() == 100, "not every contour read")) return;
    for (auto _ : state) benchmark::DoNotOptimize(read());
    state.SetComplexityN(n);
}
BENCHMARK(BM_MapInfoImport)->RangeMultiplier(2)->Range(500, 2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
