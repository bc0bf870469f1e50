// "Экспорт в XML..." without its window: the export run writing a boundary plan of N formed
// parcels of 50 points through its root and checking it against the boundary plan schema of
// data/XSD (output as a folder, so no packing), beside libxml2's xmlTextWriter writing the same
// elements, attributes and texts into a file in the same run (each side's file of the round before
// removed untimed, so that neither times the freeing of the old one).
//
// CPU time is the process's: the schema check, which runs on a second thread while the document
// is written, counts in it.
//
// Counters: doc_mb is the written document's size; rss_peak_mb the process's peak resident size
// after the runs; rss_rise_mb how far writing and checking lifted it above the resident size with
// the project built (the compiled schema and what the run holds of the document count in the
// rise); the peak only rises, so the rise means something for the first size and repetition of a
// process alone. For the peak of a process doing one size, run one benchmark alone under
// /usr/bin/time -v:
//   bench_registry_export_run --benchmark_filter='BM_ExportRun/2000/'

#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_run.h"
#include "settings/xsd_validation.h"
#include "support/mp_project.h"

namespace {

constexpr int kRunPoints = 50;

// The window of the run: the save dialog answers the bench's own file, nothing else is shown.
class RunBenchWindow : public ExportRunWindow {
public:
    QString path;
    void SetOkCaption(const QString&) override {}
    QString ChooseSavePath(const QString&, const QString&) override { return path; }
};

double RunBenchResidentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(getpagesize()) / (1024.0 * 1024.0) : 0;
}

// A division into N formed parcels with every particular the boundary plan schema asks for; the
// images are one small file.
void RunBenchProject(const QString& imageFolder, int parcels) {
    Servis::ResetState();
    const QString image = imageFolder + QStringLiteral("/scan.pdf");
    QFile file(image);
    if (file.open(QIODevice::WriteOnly)) file.write("%PDF-1.4 scan");
    file.close();
    registry_testing::FillBoundaryPlanParticulars([&](const QString&) { return image; });
    auto& p = Servis::project();
    p.dateCadastral = QDate(2024, 3, 1);
    for (int i = 0; i < parcels; ++i) {
        const QString name = QStringLiteral("ЗУ%1").arg(i + 1);
        auto parcel = bench::Ring(kRunPoints, 20, 1000 + 100.0 * (i % 100), 2000 + 100.0 * (i / 100), 5, name);
        for (const auto& point : *parcel->objTochki) point->SKP = 0.1;
        parcel->Kvartal = QStringLiteral("50:01:0010101");
        parcel->prev = QStringLiteral("50:01:0010101:10");
        parcel->Providing = QStringLiteral("50:01:0010101:7");
        p.collPolygons.Add(parcel, name);
    }
}

// How often tag occurs in the file, read in blocks.
int RunBenchCountTags(const QString& path, const QByteArray& tag) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    QByteArray tail;
    while (!file.atEnd()) {
        const QByteArray block = tail + file.read(1 << 20);
        for (qsizetype at = block.indexOf(tag); at >= 0; at = block.indexOf(tag, at + tag.size())) ++count;
        tail = block.right(tag.size() - 1);
    }
    return count;
}

struct RunBenchWorld {
    QTemporaryDir dir;
    RunBenchWindow window;
    int parcels = 0;

    RunBenchWorld() {
        qputenv("VEMORA_HOME", dir.path().toLocal8Bit());
        QFile::link(QStringLiteral(VEMORA_XSD_DIR), dir.filePath(QStringLiteral("XSD")));
        window.path = dir.filePath(QStringLiteral("out/GKUZU.xml"));
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        QDir().mkpath(dir.filePath(QStringLiteral("images")));
    }
    void Project(int n) {
        if (parcels == n) return;
        RunBenchProject(dir.filePath(QStringLiteral("images")), n);
        parcels = n;
    }
    // One run as OK does it, the options of the dialog's defaults but a folder for output. The
    // path of the document written, empty when the run wrote none.
    QString Run() {
        ExportContext context;
        context.txtDateRabot = Servis::project().dateCadastral;  // the dialog's date box
        ExportOptions options;
        options.chkCross = false;
        options.optZIP = 1;
        options.dateWorks = Servis::project().dateCadastral;
        if (RunExport(context, window, options) != RunOutcome::Finished) return QString();
        const QString written = context.strDirXMLfull + QStringLiteral("/GKUZU.xml");
        return QFileInfo::exists(written) ? written : QString();
    }
};

RunBenchWorld& RunBench() {
    static RunBenchWorld world;
    return world;
}

// A document written once, checked before anything is timed: parcels all there and the schema's
// verdict "valid", so that the timed runs never stop at a message.
QString RunBenchChecked(benchmark::State& state, int parcels) {
    auto& w = RunBench();
    w.Project(parcels);
    // Written through the root first: a document the schema refuses would stop a run at a message.
    const QString folder = w.dir.filePath(QStringLiteral("checked"));
    QDir().mkpath(folder + QStringLiteral("/App"));
    ExportContext context;
    context.strDirXMLfull = folder;
    context.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    context.txtDateRabot = Servis::project().dateCadastral;
    context.blnRunValidates = true;  // checked against the schema below, as the run does
    const QString path = folder + QStringLiteral("/GKUZU.xml");
    if (!bench::Expect(state, context.tavSaveMPxml(path), "the root wrote no document")) return QString();
    // The parcels counted in the text, a block at a time: no tree of the document lifts the
    // process's peak above the run's own.
    if (!bench::Expect(state, RunBenchCountTags(path, "<NewParcel ") == parcels, "parcels missing")) return QString();
    const tavXSD::SchemaVerdict verdict =
        tavXSD::ValidateFile(path, tavXSD::WrittenDocumentSchema(path, false));
    if (!verdict.valid) std::fprintf(stderr, "%s\n", verdict.reason.toUtf8().constData());
    if (!bench::Expect(state, verdict.valid, "the document is not valid")) return QString();
    const QString run = w.Run();
    if (!bench::Expect(state, !run.isEmpty() && QFileInfo(run).size() > QFileInfo(path).size() / 2,
                       "the run wrote no document"))
        return QString();
    QDir(QFileInfo(run).absolutePath()).removeRecursively();
    return path;
}

void BM_ExportRun(benchmark::State& state) {
    const int parcels = int(state.range(0));
    RunBench().Project(parcels);
    const double before = RunBenchResidentMb();
    const QString checked = RunBenchChecked(state, parcels);
    if (checked.isEmpty()) return;
    for (auto _ : state) {
        const QString path = RunBench().Run();
        if (path.isEmpty()) {
            state.SkipWithError("a run failed");
            return;
        }
        state.PauseTiming();
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["doc_mb"] = double(QFileInfo(checked).size()) / (1024.0 * 1024.0);
    state.counters["rss_peak_mb"] = bench::PeakResidentMb();
    state.counters["rss_rise_mb"] = bench::PeakResidentMb() - before;
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_ExportRun)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Complexity();

// The writing alone: the boundary plan's root writes the same document into its file as the run
// does (streamed, no read-back: the run's schema check reads it), without the run's checks and the
// schema check, beside the text writer below.
void BM_ExportRootWrite(benchmark::State& state) {
    const int parcels = int(state.range(0));
    const QString checked = RunBenchChecked(state, parcels);
    if (checked.isEmpty()) return;
    const QString folder = RunBench().dir.filePath(QStringLiteral("root"));
    const QString path = folder + QStringLiteral("/GKUZU.xml");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + QStringLiteral("/App"));
        ExportContext context;
        context.strDirXMLfull = folder;
        context.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        context.txtDateRabot = Servis::project().dateCadastral;
        context.blnRunValidates = true;
        state.ResumeTiming();
        if (!context.tavSaveMPxml(path)) {
            state.SkipWithError("the root wrote no document");
            return;
        }
    }
    state.counters["doc_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_ExportRootWrite)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Complexity();

// One node of the written document as the text writer takes it.
struct RunBenchEvent {
    enum Kind { Start, Text, End } kind;
    std::string name;  // element name, or the text
    std::vector<std::pair<std::string, std::string>> attributes;
};

void RunBenchFlatten(const platform::XmlNode& node, std::vector<RunBenchEvent>& events) {
    if (node.isElement()) {
        RunBenchEvent start{RunBenchEvent::Start, node.name().toStdString(), {}};
        for (const auto& [name, value] : node.attributes()) start.attributes.emplace_back(name.toStdString(), value.toStdString());
        events.push_back(std::move(start));
        for (platform::XmlNode child = node.firstChild(); child; child = child.nextSibling()) RunBenchFlatten(child, events);
        events.push_back({RunBenchEvent::End, {}, {}});
    } else if (node.kind() == platform::XmlNode::Kind::Text) {
        events.push_back({RunBenchEvent::Text, node.text().toStdString(), {}});
    }
}

const xmlChar* RunBenchX(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// The same elements, attributes and texts, indented, through xmlTextWriter into a file.
bool RunBenchTextWriter(const std::vector<RunBenchEvent>& events, const QString& path) {
    xmlTextWriterPtr writer = xmlNewTextWriterFilename(QFile::encodeName(path).constData(), 0);
    if (!writer) return false;
    xmlTextWriterSetIndent(writer, 1);
    xmlTextWriterSetIndentString(writer, reinterpret_cast<const xmlChar*>("  "));
    bool ok = xmlTextWriterStartDocument(writer, "1.0", "UTF-8", nullptr) >= 0;
    for (const RunBenchEvent& e : events) {
        if (!ok) break;
        switch (e.kind) {
        case RunBenchEvent::Start:
            ok = xmlTextWriterStartElement(writer, RunBenchX(e.name)) >= 0;
            for (const auto& [name, value] : e.attributes)
                ok = ok && xmlTextWriterWriteAttribute(writer, RunBenchX(name), RunBenchX(value)) >= 0;
            break;
        case RunBenchEvent::Text: ok = xmlTextWriterWriteString(writer, RunBenchX(e.name)) >= 0; break;
        case RunBenchEvent::End: ok = xmlTextWriterEndElement(writer) >= 0; break;
        }
    }
    ok = ok && xmlTextWriterEndDocument(writer) >= 0;
    xmlFreeTextWriter(writer);
    return ok;
}

void BM_TextWriterSameElements(benchmark::State& state) {
    const int parcels = int(state.range(0));
    const QString checked = RunBenchChecked(state, parcels);
    if (checked.isEmpty()) return;
    std::vector<RunBenchEvent> events;
    {
        platform::XmlDocument doc;
        doc.load(checked);
        RunBenchFlatten(doc.documentElement(), events);
    }
    const QString path = RunBench().dir.filePath(QStringLiteral("writer.xml"));
    for (auto _ : state) {
        // The file of the round before goes untimed, as the root's folder does.
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        if (!RunBenchTextWriter(events, path)) {
            state.SkipWithError("the text writer failed");
            return;
        }
    }
    state.counters["doc_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_TextWriterSameElements)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Complexity();

}  // namespace
