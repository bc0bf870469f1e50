// The preview document's page: StartDoc … EndDoc of an empty A4 page (about 3.6 MB at 96 dpi) and
// an A0 page (code 141, about 57 MB) in preview, beside the peer that fills a QImage of the same
// size white and copies it (the least a kept page costs); and the A0 page into a 600-dpi PDF,
// beside a QPdfWriter page with the same rectangle painted directly. Each reports the peak
// growth of resident memory of one run.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "platform/printers.h"
#include "print/preview/document.h"

namespace {

// The page image's size at 96 dpi for a paper code (the document's own rule: 567 twips a cm).
QSize PageSize(qint16 code) {
    return code == 141 ? QSize(3179, 4494) : QSize(794, 1123);
}

void Preview(benchmark::State& state, qint16 code) {
    platform::ResetPrinter();
    PrintPreviewDocument doc(96);
    doc.Initialize();
    doc.setPaperSize(code);
    const auto run = [&] {
        doc.StartDoc();
        doc.EndDoc();
    };
    const double peak = bench::PeakGrowthMb(run);
    if (!bench::Expect(state, doc.FullPage().size() == PageSize(code), "the page was not kept at its size")) return;
    for (auto _ : state) run();
    state.counters["MB"] = double(doc.FullPage().sizeInBytes()) / (1 << 20);
    state.counters["peak_growth_MB"] = peak;
}

void PreviewPeer(benchmark::State& state, qint16 code) {
    QImage kept;
    const auto run = [&] {
        QImage page(PageSize(code), QImage::Format_RGB32);
        page.fill(Qt::white);
        kept = page.copy();
    };
    const double peak = bench::PeakGrowthMb(run);
    for (auto _ : state) run();
    state.counters["MB"] = double(kept.sizeInBytes()) / (1 << 20);
    state.counters["peak_growth_MB"] = peak;
}

void BM_PreviewA4Page(benchmark::State& state) { Preview(state, 9); }
void BM_PreviewA4PagePeer(benchmark::State& state) { PreviewPeer(state, 9); }
void BM_PreviewA0Page(benchmark::State& state) { Preview(state, 141); }
void BM_PreviewA0PagePeer(benchmark::State& state) { PreviewPeer(state, 141); }
BENCHMARK(BM_PreviewA4Page)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewA4PagePeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewA0Page)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewA0PagePeer)->Unit(benchmark::kMillisecond);

void BM_PrintA0Pdf(benchmark::State& state) {
    platform::ResetPrinter();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a0.pdf"));
    PrintPreviewDocument doc(96);
    doc.Initialize();
    doc.setPaperSize(141);
    doc.setJobFactory([&](QSizeF mm, int dpi, const QString& title) {
        return std::make_unique<PrintPreviewSurfaces::PdfPrintJob>(path, mm, dpi, title);
    });
    const auto run = [&] {
        doc.setSendToPrinter(true);
        doc.setToPage(0);
        doc.StartDoc();
        doc.EndDoc();
    };
    const double peak = bench::PeakGrowthMb(run);
    if (!bench::Expect(state, QFileInfo(path).size() > 0, "no PDF was written")) return;
    for (auto _ : state) run();
    state.counters["peak_growth_MB"] = peak;
}
BENCHMARK(BM_PrintA0Pdf)->Unit(benchmark::kMillisecond);

void BM_PrintA0PdfPeer(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a0.pdf"));
    const auto run = [&] {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&file);
            writer.setResolution(600);
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(841, 1189), QPageSize::Millimeter),
                                             QPageLayout::Portrait, QMarginsF()));
            QPainter p(&writer);
            p.fillRect(QRect(QPoint(0, 0), QSize(19866, 28087)), Qt::white);
        }
        file.commit();
    };
    const double peak = bench::PeakGrowthMb(run);
    for (auto _ : state) run();
    state.counters["peak_growth_MB"] = peak;
}
BENCHMARK(BM_PrintA0PdfPeer)->Unit(benchmark::kMillisecond);

}  // namespace
