// Drawings as the program reads them, each beside its peer in the same run:
// - reading a 100 MB DXF (the document and its active layout's entities) beside GDAL's DXF driver
//   reading the same file (`ogrinfo -ro -al -so`, a whole process; counter ratio = ours / GDAL);
// - importing one LWPOLYLINE of 100,000 vertices as a contour beside the catalogue reader making
//   the same contour from a catalogue of the same points (counter ratio = import / catalogue);
// - importing 20,000 LINEs with the window's events let through every 50 ms: the share of the
//   time spent in the events (counter events_share).
// - writing 5,000 contours of 50 points with a label per point through the drawing session (a
//   template opened, a polyline and 50 texts per contour, the drawing saved) beside the plain DXF
//   export writing the same contours (counter ratio = session / export).
// Each checks its result once, outside the timed loop.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "bench_support.h"
#include "cad/cad_import.h"
#include "cad/cad_session.h"
#include "cad/dxf/dxf_document.h"
#include "cad/dxf/dxf_entities.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/catalogue.h"
#include "exchange/export_dxf.h"
#include "model/point/point.h"

namespace {

QByteArray Head() { return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1251\n  0\nENDSEC\n"; }

// A drawing of lines and small closed polylines of about `bytes` bytes.
QByteArray Drawing(qint64 bytes) {
    QByteArray out = Head() + "  0\nSECTION\n  2\nENTITIES\n";
    out.reserve(bytes + 1024);
    qint64 i = 0;
    while (out.size() < bytes) {
        const QByteArray x = QByteArray::number(400000 + (i % 1000) * 0.125, 'f', 3);
        const QByteArray y = QByteArray::number(1200000 + (i / 1000) * 0.5, 'f', 2);
        if (i % 2 == 0) {
            out += "  0\nLINE\n  5\n" + QByteArray::number(i + 100, 16) + "\n100\nAcDbEntity\n  8\nГраницы\n100\nAcDbLine\n 10\n" +
                   x + "\n 20\n" + y + "\n 30\n0.0\n 11\n" + y + "\n 21\n" + x + "\n 31\n0.0\n";
        } else {
            out += "  0\nLWPOLYLINE\n  5\n" + QByteArray::number(i + 100, 16) +
                   "\n100\nAcDbEntity\n  8\nУчастки\n100\nAcDbPolyline\n 90\n4\n 70\n1\n";
            for (int v = 0; v < 4; ++v) out += " 10\n" + x + QByteArray::number(v) + "\n 20\n" + y + QByteArray::number(v) + "\n";
        }
        ++i;
    }
    out += "  0\nENDSEC\n  0\nEOF\n";
    return out;
}

const QString& DrawingFile() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("big.dxf"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(Drawing(100LL * 1024 * 1024));
    }
    return path;
}

double OgrInfoMs(const QString& path) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), path});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_ReadDxf100MB(benchmark::State& state) {
    const QString path = DrawingFile();
    if (!bench::Expect(state, dxf::ActiveLayoutEntities(dxf::Document::Read(path)).size() > 400000, "too few entities")) return;
    double ours = 0, gdal = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const dxf::Document doc = dxf::Document::Read(path);
        const auto entities = dxf::ActiveLayoutEntities(doc);
        benchmark::DoNotOptimize(entities.data());
        const double ms = double(t.nsecsElapsed()) / 1e6;
        ours += ms;
        state.SetIterationTime(ms / 1000);
        gdal += OgrInfoMs(path);
    }
    state.counters["ogrinfo_ms"] = gdal / double(state.iterations());
    state.counters["ratio"] = ours / gdal;
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ReadDxf100MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportLwPolyline100k(benchmark::State& state) {
    const int n = 100000;
    QByteArray dxfText = Head() + "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\n0\n 90\n" + QByteArray::number(n) + "\n 70\n1\n";
    QStringList kat;
    for (int i = 1; i <= n; ++i) {
        const QByteArray x = QByteArray::number(1200000 + i * 0.5, 'f', 2);
        const QByteArray y = QByteArray::number(400000 + i * 0.125, 'f', 3);
        dxfText += " 10\n" + x + "\n 20\n" + y + "\n";
        kat << QString::number(i).leftJustified(10, u' ') + QStringLiteral("100     ") + QString::fromLatin1(y) +
                   QStringLiteral("          ") + QString::fromLatin1(x) + QStringLiteral("           0");
    }
    dxfText += "  0\nENDSEC\n  0\nEOF\n";
    Servis::settings().intAcadRasstMin = 0;
    auto importOnce = [&dxfText] {
        Servis::ResetState();
        Servis::settings().intAcadRasstMin = 0;
        const dxf::Document doc = dxf::Document::Parse(dxfText, QStringLiteral("a.dxf"));
        cad::CadImport run;
        run.Run(doc, QStringLiteral("a.dxf"));
        return Servis::project().collPolygons.Count() == 1 ? Servis::project().collPolygons.Item(1)->objTochki->Count() : 0;
    };
    if (!bench::Expect(state, importOnce() == n, "not every vertex imported")) return;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(importOnce());
        const double ms = double(t.nsecsElapsed()) / 1e6;
        ours += ms;
        state.SetIterationTime(ms / 1000);
        t.start();
        const auto data = Exchange::ReadKatTop(kat, QStringLiteral("a.kat"));
        data.points->KalkMaxMin(true);
        benchmark::DoNotOptimize(data.points.get());
        peer += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["catalogue_ms"] = peer / double(state.iterations());
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_ImportLwPolyline100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportLines20kWithEvents(benchmark::State& state) {
    QByteArray dxfText = Head() + "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 20000; ++i) {
        const QByteArray a = QByteArray::number(i), b = QByteArray::number(i + 1);
        dxfText += "  0\nLINE\n  8\n0\n 10\n" + a + "\n 20\n" + a + "\n 11\n" + b + "\n 21\n" + b + "\n";
    }
    dxfText += "  0\nENDSEC\n  0\nEOF\n";
    const dxf::Document doc = dxf::Document::Parse(dxfText, QStringLiteral("a.dxf"));
    double inEvents = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Servis::ResetState();
        double spent = 0;
        Servis::startup().DoEventsHook = [&spent] {
            QElapsedTimer e;
            e.start();
            QCoreApplication::processEvents();
            spent += double(e.nsecsElapsed()) / 1e6;
        };
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        cad::CadImport run;
        run.Run(doc, QStringLiteral("a.dxf"));
        total += double(t.nsecsElapsed()) / 1e6;
        inEvents += spent;
        if (Servis::project().collPolygons.Count() != 20000) state.SkipWithError("not every line imported");
    }
    Servis::startup().DoEventsHook = nullptr;
    state.counters["events_share"] = inEvents / total;
}
BENCHMARK(BM_ImportLines20kWithEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SessionWrites5000Contours(benchmark::State& state) {
    Servis::ResetState();
    for (int i = 0; i < 5000; ++i) {
        auto ring = bench::Ring(50, 20, 400000 + (i / 100) * 100.0, 1200000 + (i % 100) * 100.0, 5, QStringLiteral(":%1").arg(i + 1));
        ring->ToDoc = true;
        Servis::project().collPolygons.Add(ring);
    }
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("session.dxf"));
    const QString plain = dir.filePath(QStringLiteral("plain.dxf"));
    const QString templ = QStringLiteral(VEMORA_DATA_DIR "/Templates/Graphic/ChertegMP.dxf");
    auto write = [&] {
        cad::CadApplication app;
        cad::CadDocument& doc = app.AddDocument(templ);
        dxf::Document& d = doc.dxf();
        std::vector<dxf::Vertex> ring;
        for (const auto& c : Servis::project().collPolygons) {
            ring.clear();
            for (const auto& t : *c->objTochki) ring.push_back({t->Y, t->X, 0});
            dxf::AddLwPolyline(d, QStringLiteral("NewLine"), ring, true);
            for (const auto& t : *c->objTochki) {
                dxf::TextSpec label;
                label.text = t->NameFull();
                label.x = t->Y + 0.5;
                label.y = t->X + 0.5;
                label.height = 1.5;
                dxf::AddText(d, QStringLiteral("Text"), label);
            }
        }
        d.Save(ours);
    };
    write();
    const auto written = dxf::ActiveLayoutEntities(dxf::Document::Read(ours));
    if (!bench::Expect(state, written.size() == 5000 * 51, "the drawing lacks entities")) return;
    double session = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        write();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        session += ms;
        state.SetIterationTime(ms / 1000);
        t.start();
        tavExportDXF().WriteDXF(plain);
        peer += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["export_ms"] = peer / double(state.iterations());
    state.counters["ratio"] = session / peer;
}
BENCHMARK(BM_SessionWrites5000Contours)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
