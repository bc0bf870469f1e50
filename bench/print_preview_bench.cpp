// The preview document's page: StartDoc … EndDoc of an empty A4 page (about 3.6 MB at 96 dpi) and
// an A0 page (code 141, about 57 MB) in preview, beside the peer that fills a QImage of the same
// size white and copies it (the least a kept page costs); and the A0 page into a 600-dpi PDF,
// beside a QPdfWriter page with the same rectangle painted directly. Each reports the peak
// growth of resident memory of one run.
//
// Running text: a 2,000-word paragraph laid into a 10 cm column by Paragraph, beside QTextLayout
// breaking the same text at the same width, and breaking and drawing it onto kept pages; the same
// with words that seldom repeat, beside the same two peers; FitText
// over 500, 1,000 and 2,000 words (the time per word should stay flat) beside the wrap that
// measures everything gathered on every word; the frame of a sheet with a legend of 40 signs.
//
// The viewer: an A0 page shown at page width, one resize step after another, beside QPainter
// drawing the same stored image scaled to the same size; the thumbnails of 50 pages.
//
// Tables: EndTable of 5,000 rows × 6 wrapped columns over about 120 pages, beside Paragraph laying
// the same texts one after another (the table measures, fits and boxes every cell: at most 3×);
// listing the papers of the system's printers, figures only.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextLayout>
#include <optional>
#include <vector>

#include "bench_support.h"
#include "controls/preview/print_preview.h"
#include "platform/printers.h"
#include "print/conventional_sign.h"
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

// ---- running text and the sheet frame ----

// n words of a cadastral text, blanks between them.
QString Words(int n) {
    static const QStringList kWords = QStringLiteral(
        "граница земельного участка проходит по забору от точки н1 до точки н2 далее вдоль дороги общего "
        "пользования сведения о которой внесены в реестр недвижимости")
                                          .split(u' ');
    QStringList out;
    for (int i = 0; i < n; ++i) out << kWords[i % kWords.size()];
    return out.join(u' ');
}

// n words that seldom repeat: two to four syllables each, drawn by a fixed sequence, so that a
// paragraph's lines share few words (the cadastral text above repeats 22).
QString DistinctWords(int n) {
    static const QStringList kSyllables = QStringLiteral(
        "гра ни ца зе мель но го уча ст ка про хо дит по за бо ру от точ ки да лее вдоль до ро ги об ще "
        "поль зо ва ния све де ния ко то рой вне се ны рее стр не дви жи мо сти ка да ст ро вый но мер")
                                              .split(u' ');
    quint32 state = 12345;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    QStringList out;
    for (int i = 0; i < n; ++i) {
        QString word;
        for (quint32 k = 2 + next() % 3; k > 0; --k) word += kSyllables[static_cast<qsizetype>(next() % kSyllables.size())];
        out << word;
    }
    return out.join(u' ');
}

// A preview document in DejaVu Sans 10 with a text column of 10 cm.
std::unique_ptr<PrintPreviewDocument> TextDocument() {
    platform::ResetPrinter();
    auto doc = std::make_unique<PrintPreviewDocument>(96);
    doc->Initialize();
    doc->setMarginLeft(5.5);
    doc->setMarginRight(5.5);
    doc->setFooter(QString());
    return doc;
}

void StartText(PrintPreviewDocument& doc) {
    doc.StartDoc();
    doc.setFontName(QStringLiteral("DejaVu Sans"));
    doc.setFontSize(10);
}

// A paragraph laid into the 10 cm column, its pages kept.
void ParagraphOf(benchmark::State& state, const QString& text) {
    auto doc = TextDocument();
    const auto run = [&] {
        StartText(*doc);
        doc->Paragraph(text);
        doc->EndDoc();
    };
    run();
    if (!bench::Expect(state, doc->PageCount() >= 2, "the paragraph did not fill its pages")) return;
    for (auto _ : state) run();
    state.counters["pages"] = doc->PageCount();
    // Lines taken from the shaping of stretches of the paragraph (the rest are put together from
    // known words or shaped one by one).
    state.counters["run_lines"] =
        static_cast<double>(doc->Target()->runLines) / static_cast<double>(state.iterations() + 1);
}

void BM_Paragraph2000Words(benchmark::State& state) { ParagraphOf(state, Words(2000)); }
// The same with words that seldom repeat: most lines are shaped whole.
void BM_Paragraph2000DistinctWords(benchmark::State& state) { ParagraphOf(state, DistinctWords(2000)); }

// The peer: QTextLayout breaking the same text at the same width in the same font and resolution.
void LayoutPeer(benchmark::State& state, const QString& text) {
    QImage metrics(1, 1, QImage::Format_RGB32);
    metrics.setDotsPerMeterX(3780);
    metrics.setDotsPerMeterY(3780);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    const double width = 10 / 2.54 * 96;
    int lines = 0;
    const auto run = [&] {
        QTextLayout layout(text, font, &metrics);
        layout.beginLayout();
        lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    };
    run();
    if (!bench::Expect(state, lines > 100, "the text was not broken into lines")) return;
    for (auto _ : state) run();
    state.counters["lines"] = lines;
}

void BM_Paragraph2000WordsPeerTextLayout(benchmark::State& state) { LayoutPeer(state, Words(2000)); }
void BM_Paragraph2000DistinctWordsPeerTextLayout(benchmark::State& state) { LayoutPeer(state, DistinctWords(2000)); }

// A second peer, for the share of the figure that is drawing: QTextLayout breaking the same
// text and drawing its lines onto A4 pages of the preview's resolution, white, kept as the
// preview keeps them. The paragraph costs this much at the least, whatever its breaking.
void LayoutDrawnPeer(benchmark::State& state, const QString& text) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    const double width = 10 / 2.54 * 96, top = 96 / 2.54, bottom = 1123 - 96 / 2.54;
    QImage metrics(1, 1, QImage::Format_RGB32);
    metrics.setDotsPerMeterX(3780);
    metrics.setDotsPerMeterY(3780);
    std::vector<QImage> pages;
    const auto run = [&] {
        pages.clear();
        QImage page;
        std::optional<QPainter> painter;
        double y = bottom;
        QTextLayout layout(text, font, &metrics);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (y + line.height() > bottom) {
                painter.reset();
                if (!page.isNull()) pages.push_back(page);
                page = QImage(PageSize(9), QImage::Format_RGB32);
                page.setDotsPerMeterX(3780);
                page.setDotsPerMeterY(3780);
                page.fill(Qt::white);
                painter.emplace(&page);
                y = top;
            }
            line.setPosition(QPointF(0, 0));
            line.draw(&*painter, QPointF(208, y));
            y += line.height();
        }
        layout.endLayout();
        painter.reset();
        pages.push_back(page);
    };
    run();
    if (!bench::Expect(state, pages.size() >= 2, "the text did not fill its pages")) return;
    for (auto _ : state) run();
    state.counters["pages"] = static_cast<double>(pages.size());
}

void BM_Paragraph2000WordsPeerTextLayoutDrawn(benchmark::State& state) { LayoutDrawnPeer(state, Words(2000)); }
void BM_Paragraph2000DistinctWordsPeerTextLayoutDrawn(benchmark::State& state) {
    LayoutDrawnPeer(state, DistinctWords(2000));
}

// FitText wrapping n words into 10 cm: the time per word stays flat as the text grows.
void BM_FitTextWords(benchmark::State& state) {
    auto doc = TextDocument();
    StartText(*doc);
    const QString text = Words(static_cast<int>(state.range(0)));
    QString wrapped;
    for (auto _ : state) wrapped = doc->FitText(text, 10, QString());
    bench::Expect(state, wrapped.count(u'\r') > state.range(0) / 12, "the text was not wrapped");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    doc->EndDoc();
}

// The peer: the wrap measuring everything gathered so far on every word (the widest of its
// lines), whose time grows with the square of the text. Its result is FitText's.
void BM_FitTextWordsMeasuringAll(benchmark::State& state) {
    auto doc = TextDocument();
    StartText(*doc);
    const QString text = Words(static_cast<int>(state.range(0)));
    const auto wrap = [&] {
        QString result;
        qsizetype pos = 0;
        while (pos < text.size()) {
            const QString word = PrintPreviewDocument::NextWord(text, static_cast<qint16>(pos + 1));
            pos += word.size();
            if (result.isEmpty() || doc->TextWidth(result + word) < 10) result += word;
            else result += u'\r' + word;
        }
        return result;
    };
    if (!bench::Expect(state, wrap() == doc->FitText(text, 10, QString()), "the wraps differ")) return;
    for (auto _ : state) benchmark::DoNotOptimize(wrap());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    doc->EndDoc();
}

// The frame of an A4 sheet with a legend of 40 signs, on the preview page.
void BM_SheetFrame40Signs(benchmark::State& state) {
    auto doc = TextDocument();
    OrderedCollection<std::shared_ptr<tavUZ>> signs;
    const qint32 kinds[] = {1, 2, 3, 4, 6, 1500, 2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 5100, 5200, 600, 700, 800, 900};
    for (int i = 0; i < 40; ++i) {
        auto sign = std::make_shared<tavUZ>();
        sign->SetUZ(kinds[i % 20]);
        signs.Add(sign);
    }
    StartText(*doc);
    qint32 y2 = 0;
    for (auto _ : state) {
        qint32 x1 = 38, y1 = 38, x2 = 756, y2in = 1085;
        QString title = QStringLiteral("Чертеж земельных участков и их частей");
        doc->DrawRamka(x1, y1, x2, y2in, title, QStringLiteral("Масштаб 1:500"), signs);
        y2 = y2in;
    }
    bench::Expect(state, y2 < 1085 - 40 * 10, "the legend did not grow upwards");
    doc->EndDoc();
}

// ---- the viewer ----

// A control showing one A0 page at page width; each step resizes it by a pixel, which shows the
// page again (a fresh stretch of the stored image).
void ShowA0(PrintPreview& view) {
    platform::ResetPrinter();
    view.show();
    view->setPaperSize(141);
    view->StartDoc();
    view->EndDoc();
    view->setZoom(6);
}

void BM_ShowA0PageWidthPerResize(benchmark::State& state) {
    PrintPreview view;
    ShowA0(view);
    int step = 0;
    const auto run = [&] { view.resize(800 + (++step % 2), 600); };
    run();
    if (!bench::Expect(state, view.ShownImage().width() > 400 && view->FullPage().width() == 3179,
                       "the A0 page was not shown at page width")) return;
    for (auto _ : state) run();
    state.counters["shown_px"] = view.ShownImage().width();
}

// The peer: QPainter drawing the stored A0 image scaled, smoothly, into a picture of the shown size.
void BM_ShowA0PageWidthPeerDrawImage(benchmark::State& state) {
    PrintPreview view;
    ShowA0(view);
    view.resize(800, 600);
    const QImage stored = view->FullPage();
    const QSize size = view.ShownImage().size();
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), size), stored);
    }
    state.counters["shown_px"] = size.width();
}

// The thumbnails of a 50-page document (figures only).
void BM_Thumbnails50Pages(benchmark::State& state) {
    platform::ResetPrinter();
    PrintPreview view;
    view.show();
    view.resize(800, 600);
    view->StartDoc();
    for (int i = 1; i < 50; ++i) view->NewPage();
    view->EndDoc();
    const auto run = [&] {
        view->setZoom(7);
        view->setZoom(5);
    };
    view->setZoom(7);
    if (!bench::Expect(state, view.ThumbnailCount() == 50, "the thumbnails were not made")) return;
    for (auto _ : state) run();
}

BENCHMARK(BM_ShowA0PageWidthPerResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowA0PageWidthPeerDrawImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnails50Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paragraph2000Words)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paragraph2000WordsPeerTextLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paragraph2000WordsPeerTextLayoutDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paragraph2000DistinctWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paragraph2000DistinctWordsPeerTextLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paragraph2000DistinctWordsPeerTextLayoutDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitTextWords)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitTextWordsMeasuringAll)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetFrame40Signs)->Unit(benchmark::kMillisecond);


// ---- tables ----

// The texts of a table of 5,000 rows of 6 cells, each cell a few words (some wrap in its column).
QList<QStringList> TableTexts() {
    QList<QStringList> rows;
    for (int r = 0; r < 5000; ++r) {
        QStringList row{QStringLiteral("н%1").arg(r + 1)};
        for (int c = 1; c < 6; ++c) row << Words(1 + (r + c) % 7);
        rows << row;
    }
    return rows;
}

// EndTable of 5,000 rows × 6 columns with wrapping, about 120 pages kept, in the preview.
void BM_EndTable5000Rows(benchmark::State& state) {
    auto doc = TextDocument();
    doc->setMarginLeft(2);
    doc->setMarginRight(2);
    const QList<QStringList> rows = TableTexts();
    QString body;
    for (const QStringList& row : rows) body += row.join(u'|') + u';';
    const auto run = [&] {
        StartText(*doc);
        doc->setFontSize(8);
        doc->setTableBorder(9);
        doc->Table(QStringLiteral("<1.7|<3|<3|<3|<3|<3"), QStringLiteral("Номер|А|Б|В|Г|Д"), body);
        doc->EndTable();
        doc->EndDoc();
    };
    run();
    if (!bench::Expect(state, doc->PageCount() >= 60, "the table did not fill its pages")) return;
    for (auto _ : state) run();
    state.counters["pages"] = doc->PageCount();
}

// The peer: Paragraph of the same texts laid one after another into the same document.
void BM_EndTable5000RowsPeerParagraphs(benchmark::State& state) {
    auto doc = TextDocument();
    doc->setMarginLeft(2);
    doc->setMarginRight(2);
    const QList<QStringList> rows = TableTexts();
    const auto run = [&] {
        StartText(*doc);
        doc->setFontSize(8);
        for (const QStringList& row : rows)
            for (const QString& cell : row) doc->Paragraph(cell);
        doc->EndDoc();
    };
    run();
    for (auto _ : state) run();
    state.counters["pages"] = doc->PageCount();
}

// Listing the papers of the system's printers: "Файл PDF" and every installed queue (figures only).
void BM_ListPrinterPapers(benchmark::State& state) {
    auto printers = platform::MakeSystemPrinters();
    qsizetype n = 0;
    for (auto _ : state) {
        n = 0;
        for (const platform::PrinterInfo& p : printers->Installed()) n += printers->Papers(p.DeviceName).size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["papers"] = double(n);
}

BENCHMARK(BM_EndTable5000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EndTable5000RowsPeerParagraphs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListPrinterPapers)->Unit(benchmark::kMillisecond);

}  // namespace
