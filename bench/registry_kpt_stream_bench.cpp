// The streaming reader of the newer cadastral plan of territory beside a minimal libxml2 SAX2
// reader of the same file with the same parser options (callbacks that count elements and text
// bytes), on generated plans of about 50, 200 and 500 MB; the document reader on the 50 MB plan.
// Counters: MB/s (bytes_per_second), contours, the process's peak resident memory and the heap the
// project holds after the import; first_ms and first_cpu_ms: the first import of the process, the
// one an engineer waits for, which builds the model in memory the process never touched (the later
// rounds reuse what the previous model left); later_ms: the mean of the later rounds. Peak memory
// is per process: run one size per process (--benchmark_filter=.../200) to read it. The import
// parses on threads of its own while the calling thread builds the model, so the main thread's
// processor time no longer measures the work:
// both readers are timed on the wall clock (MB/s is per wall second), and cpu_ms beside it is the
// processor time of the whole process per round (first_cpu_ms the same for the first import). The
// generated files live in a temporary folder under the system's one and go with the process.
// BM_NewRecordHeap: the heap of one new contour and of one new point.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <map>
#include <vector>

#include <libxml/parser.h>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "kpt_generator.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"
#include "registry/import/sax_reader.h"

namespace {

struct KptFile {
    QString path;
    qint64 bytes = 0;
    bench::KptFigures figures;
};

// A generated plan of about mb megabytes (the records per megabyte measured on a small one).
const KptFile& KptOfSize(int mb) {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vemora-kpt-stream-XXXXXX"));
    static std::map<int, KptFile> files;
    auto it = files.find(mb);
    if (it != files.end()) return it->second;
    static double recordsPerMb = 0;
    if (recordsPerMb == 0) {
        const QString probe = dir.filePath(QStringLiteral("probe.xml"));
        bench::WriteKpt(probe, 4000);
        recordsPerMb = 4000.0 / (double(QFileInfo(probe).size()) / 1e6);
        QFile::remove(probe);
    }
    KptFile f;
    f.path = dir.filePath(QStringLiteral("kpt%1.xml").arg(mb));
    if (!bench::WriteKpt(f.path, int(mb * recordsPerMb), &f.figures)) f.path.clear();
    f.bytes = QFileInfo(f.path).size();
    return files.emplace(mb, f).first->second;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double HeapMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1e6;
}

// ---- The minimal reader: the same push parse, chunk size and options, counting only.

struct Counts {
    qint64 elements = 0;
    qint64 textBytes = 0;
};

void CountStart(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                const xmlChar**) {
    ++static_cast<Counts*>(ctx)->elements;
}
void CountEnd(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void CountText(void* ctx, const xmlChar*, int length) { static_cast<Counts*>(ctx)->textBytes += length; }

Counts CountFile(const QString& path) {
    Counts counts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return counts;
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = CountStart;
    sax.endElementNs = CountEnd;
    sax.characters = CountText;
    xmlParserCtxtPtr parser = xmlCreatePushParserCtxt(&sax, &counts, nullptr, 0, nullptr);
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOWARNING);
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const qint64 n = file.read(buffer.data(), qint64(buffer.size()));
        if (n < 0) break;
        if (xmlParseChunk(parser, buffer.data(), int(n), n == 0 ? 1 : 0) != 0 || n == 0) break;
    }
    xmlFreeParserCtxt(parser);
    return counts;
}

qint64 ExpectedContours(const bench::KptFigures& f) {
    return f.landRecords + f.holes + f.buildings + 2 * f.blocks + f.zones + f.boundaries;
}

void BM_KptMinimalSax(benchmark::State& state) {
    const KptFile& f = KptOfSize(int(state.range(0)));
    if (!bench::Expect(state, !f.path.isEmpty() && CountFile(f.path).elements > 0, "no plan")) return;
    Counts c;
    double cpuMs = 0;
    for (auto _ : state) {
        const double cpu = ProcessCpuMs();
        c = CountFile(f.path);
        cpuMs += ProcessCpuMs() - cpu;
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
    state.counters["elements"] = double(c.elements);
    state.counters["file_mb"] = double(f.bytes) / 1e6;
}

// Imports the plan into an empty project at each iteration; the project of the last one gives
// the counters.
template <class ImportStep>
void TimeImport(benchmark::State& state, ImportStep import) {
    const KptFile& f = KptOfSize(int(state.range(0)));
    if (!bench::Expect(state, !f.path.isEmpty(), "no plan")) return;
    double heap = 0;
    qint64 contours = 0;
    double firstMs = -1, firstCpuMs = -1, cpuMs = 0, laterMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Servis::ResetState();
        const double before = HeapMegabytes();
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = ProcessCpuMs();
        state.ResumeTiming();
        import(f.path);
        state.PauseTiming();
        const double used = ProcessCpuMs() - cpu;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
        cpuMs += used;
        if (firstMs < 0) {
            firstMs = ms;
            firstCpuMs = used;
        } else {
            laterMs += ms;
        }
        contours = Servis::project().collPolygons.Count();
        heap = HeapMegabytes() - before;
        state.ResumeTiming();
    }
    bench::Expect(state, contours == ExpectedContours(f.figures), "the plan was not read whole");
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["contours"] = double(contours);
    state.counters["project_heap_mb"] = heap;
    state.counters["peak_rss_mb"] = bench::PeakResidentMb();
    state.counters["file_mb"] = double(f.bytes) / 1e6;
    state.counters["first_ms"] = firstMs;
    state.counters["first_cpu_ms"] = firstCpuMs;
    if (state.iterations() > 1) state.counters["later_ms"] = laterMs / double(state.iterations() - 1);
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
}

void BM_KptStreamImport(benchmark::State& state) {
    TimeImport(state, [](const QString& path) { tavSAX::Import(path); });
}

void BM_KptDomImport(benchmark::State& state) {
    TimeImport(state, [](const QString& path) {
        // A document already loaded goes to the document reader whatever "ImportXMLsax" says.
        platform::XmlDocument dom;
        const tavXML::XMLKind found = tavXML::GetXMLKind(path);
        dom.load(path);
        tavXML::ImportRegistryXML(dom, true, found, path, false);
    });
}

// The heap a new contour takes with the objects it makes for itself, and a new point: what every
// ring and every ordinate of the plan costs before a value of its own is stored.
void BM_NewRecordHeap(benchmark::State& state) {
    constexpr int n = 20000;
    double contourBytes = 0, pointBytes = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<tavPolygon>> contours;
        std::vector<std::shared_ptr<tavTochka>> points;
        contours.reserve(n);
        points.reserve(n);
        const double before = HeapMegabytes();
        for (int i = 0; i < n; ++i) contours.push_back(std::make_shared<tavPolygon>());
        const double middle = HeapMegabytes();
        for (int i = 0; i < n; ++i) points.push_back(std::make_shared<tavTochka>());
        contourBytes = (middle - before) * 1e6 / n;
        pointBytes = (HeapMegabytes() - middle) * 1e6 / n;
    }
    state.counters["contour_bytes"] = contourBytes;
    state.counters["point_bytes"] = pointBytes;
}

BENCHMARK(BM_NewRecordHeap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KptMinimalSax)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_KptStreamImport)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_KptDomImport)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
