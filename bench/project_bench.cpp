// Writing and reading a project of 2,000 contours and 200,000 points.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>

#include "common/project_state.h"
#include "common/state.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "model/polygon.h"

namespace {

// A full address line as the address record writes it: every field filled, with a basis document.
QString FullAddressLine() {
    const QChar rs(30);
    const QStringList doc = {QStringLiteral("558502029900"), QStringLiteral("Постановление"), QString(),
                             QStringLiteral("1234"), QStringLiteral("12.05.2020"), QStringLiteral("Администрация"),
                             QString(), QStringLiteral("0:00:00"), QString(), QString(), QString(),
                             QStringLiteral("0:00:00"), QStringLiteral("0:00:00"), QStringLiteral("C:\\scan.pdf"),
                             QString(), QString(), QString(), QStringLiteral("0:00:00"), QStringLiteral("0:00:00"),
                             QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")};
    const QStringList f = {
        QStringLiteral("46228000000"), QStringLiteral("5000002400000"), QStringLiteral("142100"), QStringLiteral("50"),
        QStringLiteral("р-н"), QStringLiteral("Подольский"), QStringLiteral("г."), QStringLiteral("Подольск"),
        QStringLiteral("101"), QString(), QStringLiteral("102"), QString(), QStringLiteral("д."),
        QStringLiteral("Борисовка"), QStringLiteral("ул."), QStringLiteral("Лесная"), QStringLiteral("104"),
        QStringLiteral("5"), QStringLiteral("105"), QStringLiteral("2"), QStringLiteral("106"), QStringLiteral("1"),
        QStringLiteral("107"), QStringLiteral("12"), QStringLiteral("около пруда"),
        QStringLiteral("Московская область, г. Подольск, д. Борисовка, ул. Лесная, д. 5"), QString(), doc.join(rs),
        QStringLiteral("46760000"), QStringLiteral("1"), QStringLiteral("01.02.2021"),
        QStringLiteral("0c5b2444-70a0-4932-980c-b4dc0d3f02b5"), QStringLiteral("1"), QStringLiteral("мкр."),
        QStringLiteral("Южный")};
    return f.join(QChar(9));
}

void FillBigProject(bool withAddresses = false) {
    Servis::ResetState();
    const QString address = FullAddressLine();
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
        if (withAddresses) pol->AddressObj->Import(address);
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

// The same project with a full address in every contour.
void BM_ProjectWriteAddresses(benchmark::State& state) {
    FillBigProject(true);
    for (auto _ : state) {
        const QByteArray bytes = ProjectFile::ProjectFileBytes();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ProjectWriteAddresses)->Unit(benchmark::kMillisecond);

void BM_ProjectReadAddresses(benchmark::State& state) {
    FillBigProject(true);
    const QByteArray bytes = ProjectFile::ProjectFileBytes();
    for (auto _ : state) {
        const bool ok = ProjectFile::ParseProject(ProjectFile::SplitFileLines(bytes));
        if (!ok) state.SkipWithError("not read");
    }
}
BENCHMARK(BM_ProjectReadAddresses)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
