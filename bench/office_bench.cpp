// The program's spreadsheet documents beside the floors of the same work in the same run:
// writing 10,000 rows × 12 columns with three merges a row and styled cells beside libxml2's text
// writer putting the same plain cells into a ZIP, and saved into a file beside libzip packing the
// very entries of that file (the anchor); reading a template of about 1 MB beside one SAX
// pass of libxml2 over its content.xml; 2,500 to 10,000 single-row inserts into a sheet of 200
// rows with 35 named cells, the running row moving down as a report's does (the growth).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlwriter.h>
#include <zip.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "anchors.h"
#include "reports/office/office_layer.h"

namespace {

constexpr int kBenchRows = 10000, kBenchColumns = 12;

std::unique_ptr<office::Workbook> OfficeBenchBook(int rows) {
    auto book = office::newWorkbook();
    office::Sheet* s = book->sheet(1);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kBenchColumns; ++c) {
            if (c % 3 == 1) Servis::SetCellValue(s, r, c, QStringLiteral("Точка н%1").arg(r));
            else Servis::SetCellValue(s, r, c, r * 0.125 + c);
        }
        for (int m = 0; m < 3; ++m) {
            const QString a = tavOffice::LetterOfColumn(2 + 3 * m) + QString::number(r);
            const QString b = tavOffice::LetterOfColumn(3 + 3 * m) + QString::number(r);
            Servis::MergeCells(s, a, b);
        }
    }
    Servis::RangeBorders(s, QStringLiteral("A1"), QStringLiteral("L") + QString::number(rows), false, false, true, true, true);
    tavOffice::SetFontSize(s, QStringLiteral("A1"), QStringLiteral("L") + QString::number(rows), 9);
    return book;
}

void BM_OfficeWriteOds(benchmark::State& state) {
    const auto book = OfficeBenchBook(kBenchRows);
    const auto check = office::readWorkbookBytes(office::writeOds(*book), QStringLiteral("bench"));
    if (check->sheet(1)->mergedArea(kBenchRows, 2).col2 != 3) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(office::writeOds(*book));
    state.SetItemsProcessed(state.iterations() * kBenchRows * kBenchColumns);
}

// The document saved into a file as a report saves it, beside its anchor: libzip packing the very
// entries of that file into another.
QString OfficeBenchSaved() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.ods"));
}

void BM_OfficeSaveOds(benchmark::State& state) {
    const auto book = OfficeBenchBook(kBenchRows);
    QString reason;
    for (auto _ : state)
        if (!office::saveOds(*book, OfficeBenchSaved(), reason)) std::abort();
    state.SetItemsProcessed(state.iterations() * kBenchRows * kBenchColumns);
}

void BM_OfficeSaveOdsAnchorLibzip(benchmark::State& state) {
    QString reason;
    if (!office::saveOds(*OfficeBenchBook(kBenchRows), OfficeBenchSaved(), reason)) std::abort();
    bench::LibzipAnchor(state, OfficeBenchSaved());
    state.SetItemsProcessed(state.iterations() * kBenchRows * kBenchColumns);
}

// The floor: the same cells, plain, through libxml2's text writer into one deflated ZIP entry.
QByteArray OfficeBenchFloor() {
    xmlBufferPtr buf = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buf, 0);
    xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
    xmlTextWriterStartElement(w, BAD_CAST "table");
    for (int r = 1; r <= kBenchRows; ++r) {
        xmlTextWriterStartElement(w, BAD_CAST "row");
        for (int c = 1; c <= kBenchColumns; ++c) {
            xmlTextWriterStartElement(w, BAD_CAST "cell");
            const QByteArray text = c % 3 == 1 ? QStringLiteral("Точка н%1").arg(r).toUtf8() : QByteArray::number(r * 0.125 + c);
            xmlTextWriterWriteElement(w, BAD_CAST "p", BAD_CAST text.constData());
            xmlTextWriterEndElement(w);
        }
        xmlTextWriterEndElement(w);
    }
    xmlTextWriterEndDocument(w);
    xmlFreeTextWriter(w);
    const QByteArray xml(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    zip_file_add(z, "content.xml", zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0), 0);
    zip_close(z);
    zip_source_open(out);
    QByteArray bytes;
    char chunk[65536];
    zip_int64_t got;
    while ((got = zip_source_read(out, chunk, sizeof chunk)) > 0) bytes.append(chunk, qsizetype(got));
    zip_source_close(out);
    zip_source_free(out);
    return bytes;
}

void BM_OfficeWriteFloor(benchmark::State& state) {
    if (OfficeBenchFloor().isEmpty()) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(OfficeBenchFloor());
    state.SetItemsProcessed(state.iterations() * kBenchRows * kBenchColumns);
}

// A template of about 1 MB: 1,500 styled and merged rows.
const QByteArray& OfficeBenchTemplate() {
    static const QByteArray bytes = office::writeOds(*OfficeBenchBook(1500), true);
    return bytes;
}

void BM_OfficeReadTemplate(benchmark::State& state) {
    const QByteArray& bytes = OfficeBenchTemplate();
    if (office::readWorkbookBytes(bytes, QStringLiteral("bench"))->sheet(1)->usedRows() != 1500) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(office::readWorkbookBytes(bytes, QStringLiteral("bench")));
    state.counters["package_MB"] = double(bytes.size()) / (1 << 20);
}

// The floor: one SAX pass of libxml2 over the template's content.xml (inflated before timing).
void BM_OfficeReadFloor(benchmark::State& state) {
    zip_error_t err;
    zip_error_init(&err);
    const QByteArray& bytes = OfficeBenchTemplate();
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
    zip_file_t* f = zip_fopen(z, "content.xml", 0);
    QByteArray content;
    char chunk[65536];
    zip_int64_t got;
    while ((got = zip_fread(f, chunk, sizeof chunk)) > 0) content.append(chunk, qsizetype(got));
    zip_fclose(f);
    zip_discard(z);
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    long elements = 0;
    sax.startElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                            const xmlChar**) { ++*static_cast<long*>(ctx); };
    for (auto _ : state) {
        elements = 0;
        xmlSAXUserParseMemory(&sax, &elements, content.constData(), int(content.size()));
        benchmark::DoNotOptimize(elements);
    }
    state.counters["content_MB"] = double(content.size()) / (1 << 20);
}

void BM_OfficeInsertRows(benchmark::State& state) {
    const int inserts = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto book = office::newWorkbook();
        office::Sheet* s = book->sheet(1);
        for (int r = 1; r <= 200; ++r) Servis::SetCellValue(s, r, 1, r);
        for (int n = 0; n < 35; ++n) book->names.push_back({QStringLiteral("N%1").arg(n), s->name(), {20 + 5 * n, 2, 20 + 5 * n, 2}, QString()});
        state.ResumeTiming();
        int row = 10;
        for (int i = 0; i < inserts; ++i) {
            Servis::InsertRows(s, row, 1);
            Servis::SetCellValue(s, row, 2, i);
            ++row;
        }
        if (Servis::GetCellValue(s, row, 1).toDouble() != 10) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * inserts);
}

}  // namespace

BENCHMARK(BM_OfficeWriteOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeWriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeSaveOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeSaveOdsAnchorLibzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeReadTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfficeInsertRows)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
