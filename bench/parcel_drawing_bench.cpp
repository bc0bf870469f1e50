// The boundary description's drawing of a parcel of 1,000, 3,000 and 10,000 points with 20 parts,
// beside fwrite of the drawing's own bytes (the anchor: ratio_fwrite) and the plain DXF export of
// the same contours (tavExportDXF: ratio), each in the same iteration.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "anchors.h"
#include "bench_support.h"
#include "cad/drawings/parcel_drawing.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/export_dxf.h"
#include "model/polygon/polygon.h"
#include "platform/environment.h"

namespace {

void BuildParcel(int points) {
    Servis::ResetState();
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    pr.lngAcadMashtab = 1000;
    // The points on a circle of 500 m, 20 parts of 12 points inside it.
    auto parcel = bench::Ring(points, 500, 400000, 1200000, 5, QStringLiteral("ЗУ1"));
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

void BM_ParcelDrawing(benchmark::State& state) {
    QTemporaryDir home;
    const bool hadHome = qEnvironmentVariableIsSet("VEMORA_HOME");
    const QByteArray previousHome = qgetenv("VEMORA_HOME");
    qputenv("VEMORA_HOME", home.path().toLocal8Bit());
    QFile::copy(QStringLiteral(VEMORA_DATA_DIR "/Cherteg.dxf"), home.filePath(QStringLiteral("Cherteg.dxf")));
    BuildParcel(int(state.range(0)));
    QString written;
    const auto previousViewer = platform::setViewer([&written](const QString& path) {
        written = path;
        return true;
    });
    const QString plain = home.filePath(QStringLiteral("plain.dxf"));
    ACad::MakeCherteg();
    const qint64 size = QFileInfo(written).size();
    if (bench::Expect(state, size > 100 * state.range(0), "no drawing written")) {
        // The anchor: fwrite of the drawing's own bytes into a file of its own.
        const QByteArray bytes = bench::FileBytes(written);
        const QString raw = home.filePath(QStringLiteral("raw.dxf"));
        QFile::remove(written);
        double drawing = 0, peer = 0, anchor = 0, fastestDrawing = 1e300, fastestPeer = 1e300;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            ACad::MakeCherteg();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            drawing += ms;
            fastestDrawing = std::min(fastestDrawing, ms);
            state.SetIterationTime(ms / 1000);
            QFile::remove(written);
            t.start();
            tavExportDXF().WriteDXF(plain);
            const double peerMs = double(t.nsecsElapsed()) / 1e6;
            peer += peerMs;
            fastestPeer = std::min(fastestPeer, peerMs);
            t.start();
            if (!bench::FwriteBytes(bytes, raw)) std::abort();
            anchor += double(t.nsecsElapsed()) / 1e6;
        }
        state.counters["fwrite_ms"] = anchor / double(state.iterations());
        state.counters["ratio_fwrite"] = drawing / anchor;
        state.counters["export_ms"] = peer / double(state.iterations());
        state.counters["ratio"] = drawing / peer;
        // On a shared machine the fastest runs of each say more than the sums.
        state.counters["ratio_fastest"] = fastestDrawing / fastestPeer;
        state.counters["drawing_mb"] = double(size) / 1e6;
    }
    platform::setViewer(previousViewer);
    if (hadHome) qputenv("VEMORA_HOME", previousHome);
    else qunsetenv("VEMORA_HOME");
}
BENCHMARK(BM_ParcelDrawing)->Arg(1000)->Arg(3000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
