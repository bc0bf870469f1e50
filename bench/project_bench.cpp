// Writing and reading a project of 2,000 contours and 200,000 points.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "common/project_state.h"
#include "common/state.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "model/polygon.h"

namespace {

void FillBigProject() {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 0;
    for (int c = 0; c < 2000; ++c) {
        auto pol = std::make_shared<tavPolygon>();
        pol->Name = QStringLiteral("ЗУ%1").arg(c + 1);
        pol->TipPod = 5;
        for (int k = 0; k < 100; ++k)
            pol->AddTochka(QStringLiteral("н%1").arg(c * 100 + k + 1), 455000.0 + c * 10 + k * 0.125,
                           2201000.0 + c * 10 - k * 0.25);
        pol->KalkMaxMin(true);
        p.collPolygons.Add(pol, pol->Name);
    }
}

void BM_ProjectWrite(benchmark::State& state) {
    FillBigProject();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = ProjectFile::ProjectFileBytes();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_ProjectWrite)->Unit(benchmark::kMillisecond);

void BM_ProjectRead(benchmark::State& state) {
    FillBigProject();
    const QByteArray bytes = ProjectFile::ProjectFileBytes();
    for (auto _ : state) {
        const bool ok = ProjectFile::ParseProject(ProjectFile::SplitFileLines(bytes));
        if (!ok) state.SkipWithError("not read");
    }
}
BENCHMARK(BM_ProjectRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
