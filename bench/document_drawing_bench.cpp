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
#include "cad/cad_document.h"
#include "cad/cad_entities.h"
#include "cad/cad_session.h"
#include "cad/drawings/document_drawing.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/dxf/dxf_document.h"
#include "cad/dxf/dxf_entities.h"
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

// The boundary plan's drawing (kind 0) of a parcel of 20 points made from a template that carries
// much more than the shipped one, on one sheet with a coordinate table's tag (so that the sheet
// check looks for the frame): 0 the shipped template with the tag alone; 1 and 60,000 short lines
// (an exploded hatch or logo); 2 and an ornament nesting 10 inserts 6 deep in one insert (10^6
// lines, the template some 10 KB larger). One drawing an iteration, and beside it in the same
// iteration the floor of the same work: opening the very template the drawing starts from (counter
// ratio_open = drawing / open; a drawing whose cost grows faster than its template's shows here).
// The label is the outcome without the file's path (the same for all three), the counters the
// template's size and both times. Run under /usr/bin/time -v, one case a run, for the peak memory.
QString LargeTemplate(const QString& home, int kind) {
    const QString folder = home + QStringLiteral("/Templates/Graphic");
    QDir().mkpath(folder);
    auto doc = cad::CadDocument::Open(QStringLiteral(VEMORA_DATA_DIR "/Templates/Graphic/ChertegMP.dxf"));
    dxf::Document& d = doc->dxf();
    const QString sheet = QStringLiteral("Чертеж");
    const auto handle = [&d](qsizetype i) { return dxf::Document::Handle(d.records()[size_t(i)]); };
    // The sheet's block record: the owner of its entities.
    const QByteArray owner = cad::Owner(d.records()[size_t(doc->Find(doc->PaperSpace(sheet).front()))]);
    const auto onSheet = [&owner](dxf::Record r) {
        cad::SetOwner(r, owner);
        r.pairs.insert(r.pairs.begin() + 2, dxf::Pair{QByteArray("1"), 67});
        return r;
    };
    doc->MoveToPaperSpace(handle(dxf::AddMText(d, QStringLiteral("0"), {QStringLiteral("COORDINATES"), 27, 150, 2.0, 60, 1, {}})), sheet);
    if (kind == 1) {
        std::vector<dxf::Record> lines;
        for (int i = 0; i < 60000; ++i) {
            const double x = 30 + (i % 300) * 0.5, y = 160 + (i / 300) * 0.5;
            lines.push_back(onSheet(dxf::MakeLine(d, QStringLiteral("0"), {x, y, 0}, {x + 0.3, y + 0.2, 0})));
        }
        dxf::AppendEntities(d, std::move(lines));
    } else if (kind == 2) {
        cad::EnsureBlock(*doc, QStringLiteral("ORN_0"));
        cad::MoveIntoBlock(*doc, {handle(dxf::AddLine(d, QStringLiteral("0"), {0, 0, 0}, {0.01, 0.01, 0}))}, QStringLiteral("ORN_0"));
        for (int k = 1; k <= 6; ++k) {
            const QString name = QStringLiteral("ORN_%1").arg(k);
            cad::EnsureBlock(*doc, name);
            std::vector<QByteArray> inserts;
            for (int i = 0; i < 10; ++i)
                inserts.push_back(handle(dxf::AddInsert(d, QStringLiteral("0"), QStringLiteral("ORN_%1").arg(k - 1), {0.02 * i, 0.003 * k, 0})));
            cad::MoveIntoBlock(*doc, inserts, name);
        }
        dxf::AppendEntities(d, {onSheet(dxf::MakeInsert(d, QStringLiteral("0"), QStringLiteral("ORN_6"), {27, 290, 0}))});
    }
    const QString path = folder + QStringLiteral("/ChertegMP.dxf");
    QFile::remove(path);
    d.Save(path);
    return path;
}

void BM_LargeTemplate(benchmark::State& state) {
    const int kind = int(state.range(0));
    QTemporaryDir home;
    qputenv("VEMORA_HOME", home.path().toLocal8Bit());
    const platform::Viewer previous = platform::setViewer([](const QString&) { return true; });
    Servis::ResetState();
    const QString path = LargeTemplate(home.path(), kind);
    bench::DivisionProject(1, 20);
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    pr.lngAcadMashtab = 1000;
    Servis::PolygonsSort(true);
    Servis::settings().blnACadExcel = true;
    QString outcome;
    double ms = 0, open = 0;
    for (auto _ : state) {
        QDir(cad::DrawingsFolder()).removeRecursively();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(cad::CadDocument::Open(path));
        open += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        tavCAD::CollectCADContours(0, false, false);
        const ChertegMPcad::DrawingResult result = ChertegMPcad::MakeDrawing(0);
        ms += double(t.nsecsElapsed()) / 1e6;
        outcome = result.outcome;
        outcome.replace(result.path, QStringLiteral("…"));
    }
    state.counters["drawing_ms"] = ms / double(state.iterations());
    state.counters["open_ms"] = open / double(state.iterations());
    state.counters["ratio_open"] = ms / open;
    state.counters["template_kb"] = double(QFileInfo(path).size()) / 1024;
    state.counters["peak_mb"] = bench::PeakResidentMb();
    state.SetLabel(outcome.toStdString());
    Servis::settings().blnACadExcel = false;
    platform::setViewer(previous);
    qunsetenv("VEMORA_HOME");
}
BENCHMARK(BM_LargeTemplate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
