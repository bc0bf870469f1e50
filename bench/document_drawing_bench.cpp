// The drawing of a document as the drawing settings dialog has it made: the scheme on the
// cadastral plan (kind 6) of a boundary plan dividing a parcel into 300, 1,000 and 3,000 formed
// parcels of 20 points (the contours gathered, the template opened, every contour drawn with its
// marks, labels and designation, the tags filled, the file written) beside fwrite of the drawing's
// own bytes (the anchor: counter ratio_fwrite = drawing / fwrite) and the plain DXF export writing
// the same contours (counter ratio = drawing / export), each in the same iteration, with both
// files' sizes and the drawing's bytes per parcel (its growth). The drawing is checked once,
// outside the timed loop.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "anchors.h"
#include "bench_support.h"
#include "cad/cad_session.h"
#include "cad/drawings/document_drawing.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/dxf/dxf_document.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/export_dxf.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/environment.h"

namespace {

void BM_SchemeOnTheCadastralPlan(benchmark::State& state) {
    const int parcels = int(state.range(0));
    QTemporaryDir home;
    qputenv("VEMORA_HOME", home.path().toLocal8Bit());
    QFile::link(QStringLiteral(VEMORA_DATA_DIR "/ShemaKPT.dxf"), home.filePath(QStringLiteral("ShemaKPT.dxf")));
    const platform::Viewer previous = platform::setViewer([](const QString&) { return true; });
    Servis::ResetState();
    bench::DivisionProject(parcels, 20);
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    pr.lngAcadMashtabRasp = 2000;
    Servis::PolygonsSort(true);
    const QString plain = home.filePath(QStringLiteral("plain.dxf"));
    QString last;
    auto draw = [&] {
        tavCAD::CollectCADContours(6, false, false);
        last = ChertegMPcad::MakeDrawing(6).path;
    };
    draw();
    // The active layout is a paper space: the model's sides and marks are counted in the file.
    const dxf::Document written = dxf::Document::Read(last);
    qsizetype sides = 0, marks = 0;
    for (const dxf::Record& r : written.records()) {
        sides += r.is("LINE");
        marks += r.is("INSERT");
    }
    if (!bench::Expect(state, sides >= 20 * parcels && marks >= 20 * parcels, "the drawing lacks sides or marks")) return;
    // The anchor: fwrite of the drawing's own bytes into a file of its own.
    const QByteArray bytes = bench::FileBytes(last);
    const QString raw = home.filePath(QStringLiteral("raw.dxf"));
    double drawing = 0, peer = 0, anchor = 0;
    qint64 drawingBytes = 0;
    for (auto _ : state) {
        QDir(cad::DrawingsFolder()).removeRecursively();
        QElapsedTimer t;
        t.start();
        draw();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        drawing += ms;
        state.SetIterationTime(ms / 1000);
        drawingBytes = QFileInfo(last).size();
        t.start();
        tavExportDXF().WriteDXF(plain);
        peer += double(t.nsecsElapsed()) / 1e6;
        t.start();
        if (!bench::FwriteBytes(bytes, raw)) std::abort();
        anchor += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["export_ms"] = peer / double(state.iterations());
    state.counters["ratio"] = drawing / peer;
    state.counters["fwrite_ms"] = anchor / double(state.iterations());
    state.counters["ratio_fwrite"] = drawing / anchor;
    state.counters["drawing_mb"] = double(drawingBytes) / 1e6;
    state.counters["export_mb"] = double(QFileInfo(plain).size()) / 1e6;
    state.counters["bytes_per_parcel"] = double(drawingBytes) / parcels;
    platform::setViewer(previous);
    qunsetenv("VEMORA_HOME");
}
BENCHMARK(BM_SchemeOnTheCadastralPlan)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
