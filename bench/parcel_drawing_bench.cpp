// The boundary description's drawing of a parcel of 10,000 points with 20 parts, beside the plain
// DXF export of the same contours (tavExportDXF) in the same loop: the ratio of the two.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_support.h"
#include "cad/drawings/parcel_drawing.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/export_dxf.h"
#include "model/polygon.h"
#include "platform/environment.h"

namespace {

void BuildParcel() {
    Servis::ResetState();
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    pr.lngAcadMashtab = 1000;
    // 10,000 points on a circle of 500 m, 20 parts of 12 points inside it.
    auto parcel = bench::Ring(10000, 500, 400000, 1200000, 5, QStringLiteral("ЗУ1"));
    parcel->ToDoc = true;
    parcel->Chasti = std::make_shared<PolygonList>();
    pr.collPolygons.Add(parcel, parcel->Name);
    pr.collPolygonsUch.Add(parcel, parcel->Name);
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("чзу%1").arg(i + 1);
        auto part = bench::Ring(12, 20, 400000 - 200 + (i % 5) * 100.0, 1200000 - 200 + (i / 5) * 100.0, 45, name);
        for (auto& t : *part->objTochki) t->SetName(QStringLiteral("%1-%2").arg(i + 1).arg(t->Name()));
        part->ToDoc = true;
        parcel->Chasti->Add(part, name);
        pr.collPolygons.Add(part, name);
    }
}

void BM_ParcelDrawing10000Points(benchmark::State& state) {
    QTemporaryDir home;
    const bool hadHome = qEnvironmentVariableIsSet("VEMORA_HOME");
    const QByteArray previousHome = qgetenv("VEMORA_HOME");
    qputenv("VEMORA_HOME", home.path().toLocal8Bit());
    QFile::copy(QStringLiteral(VEMORA_DATA_DIR "/Cherteg.dxf"), home.filePath(QStringLiteral("Cherteg.dxf")));
    BuildParcel();
    QString written;
    const auto previousViewer = platform::setViewer([&written](const QString& path) {
        written = path;
        return true;
    });
    const QString plain = home.filePath(QStringLiteral("plain.dxf"));
    ACad::MakeCherteg();
    const qint64 size = QFileInfo(written).size();
    if (bench::Expect(state, size > 1000000, "no drawing written")) {
        QFile::remove(written);
        double drawing = 0, peer = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            ACad::MakeCherteg();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            drawing += ms;
            state.SetIterationTime(ms / 1000);
            QFile::remove(written);
            t.start();
            tavExportDXF().WriteDXF(plain);
            peer += double(t.nsecsElapsed()) / 1e6;
        }
        state.counters["export_ms"] = peer / double(state.iterations());
        state.counters["ratio"] = drawing / peer;
        state.counters["drawing_mb"] = double(size) / 1e6;
    }
    platform::setViewer(previousViewer);
    if (hadHome) qputenv("VEMORA_HOME", previousHome);
    else qunsetenv("VEMORA_HOME");
}
BENCHMARK(BM_ParcelDrawing10000Points)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
