// The print view's two hot paths beside a plain peer in the same run:
// - the hover pick of a sheet (the first registered label under the pointer, run on every pointer
//   move): 5,000 and 20,000 labels, a tenth of them turned, 256 pointer positions spread over the
//   sheet; peer: a scan of the same boxes with QRect::contains (counter ratio = ours / peer);
// - reading 1,000 and 5,000 user-text blocks of a project file into user objects; peer: copying
//   each block's lines as decoded texts (Servis::AllLines), what the program did before it read
//   them (counter ratio = ours / peer).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRect>

#include "bench_support.h"
#include "common/record_lines.h"
#include "common/state.h"
#include "model/print/print_view.h"
#include "platform/codec.h"

namespace {

void BM_HoverPick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Servis::ResetState();
    tavPrintView view;
    QList<QRect> boxes;
    for (const auto& o : bench::SheetLabels(n, boxes)) view.RegisterPrintObject(o);
    QList<QPoint> pointer;
    const int rows = (n + 199) / 200;
    for (int k = 0; k < 256; ++k) pointer << QPoint((k * 7919) % (200 * 70), (k * 104729) % (rows * 20));
    int hits = 0, peerHits = 0;
    for (const QPoint& p : pointer) hits += view.GetPrintObject(p.x(), p.y()) ? 1 : 0;
    if (!bench::Expect(state, hits > 0, "no label under the pointer")) return;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        int found = 0;
        for (const QPoint& p : pointer) found += view.GetPrintObject(p.x(), p.y()) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        ours += ms;
        state.SetIterationTime(ms / 1000);
        t.start();
        peerHits = bench::FirstBoxHits(boxes, pointer);
        benchmark::DoNotOptimize(peerHits);
        peer += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["contains_ms"] = peer / double(state.iterations());
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_HoverPick)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadUserBlocks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Servis::ResetState();
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        auto u = tavPrintObjectUser::Create(2);
        u->objPrintObject->Text = QStringLiteral("Земли общего\rпользования %1").arg(i);
        u->objPrintObject->Tochka->X = 455000.25 + i;
        u->objPrintObject->Tochka->Y = 2201000.5 + i;
        u->objPrintObject->FontHeight = 12;
        lines += u->BlockLines();
    }
    const QByteArray bytes = platform::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Each block: its tag and count lines, then 28 record lines.
    auto read = [&bytes, n](bool objects) {
        Servis::LineCursor cursor(bytes, Servis::LineCodec::Cp1251);
        tavPrintView view;
        qsizetype copied = 0;
        for (int b = 0; b < n; ++b) {
            const qsizetype i = cursor.Index();
            cursor.Next();
            cursor.Next();
            if (objects) view.ImportUsers(cursor, i + 29);
            else copied += Servis::AllLines(cursor, i + 29).size();
        }
        return objects ? view.Users().Count() : copied / 28;
    };
    if (!bench::Expect(state, read(true) == n && read(false) == n, "blocks lost")) return;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(read(true));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        ours += ms;
        state.SetIterationTime(ms / 1000);
        t.start();
        benchmark::DoNotOptimize(read(false));
        peer += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["copy_ms"] = peer / double(state.iterations());
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_ReadUserBlocks)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
