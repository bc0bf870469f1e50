// The coordinate import's readers as the program runs them: a point catalogue and a FOD-1.1 text
// of 1,000 to 100,000 points (with the growth), the import command on a catalogue file of 10,000
// to 1,000,000 points beside a from_chars line reader of the same file (each with the peak of its
// first run), and the unpacking of a 100 MB archive of catalogues by the import's file list. Each
// checks what it read once, outside the timed loop.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <zip.h>

#include <QFileInfo>

#include "bench_support.h"
#include "exchange/catalogue.h"
#include "exchange/fod.h"
#include "exchange/import_command.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"

namespace {

QStringList ExchangeBenchKat(int n) {
    QStringList lines;
    lines.reserve(n);
    for (int i = 1; i <= n; ++i)
        lines << QString::number(i).leftJustified(10, u' ') + QStringLiteral("100     ") + QString::number(400000 + i * 0.125, 'f', 3) +
                     QStringLiteral("          ") + QString::number(1200000 + i * 0.5, 'f', 2) + QStringLiteral("           0");
    return lines;
}

// A FOD text: the table, then one parcel of four points for every four points.
QString ExchangeBenchFod(int n) {
    QString t = QStringLiteral("_ТАБЛИЦА_КООРДИНАТ [\r");
    for (int i = 0; i < n; ++i) t += QStringLiteral("[%1 %2 %3 0]\r").arg(i + 1).arg(400000 + i * 0.125).arg(1200000 + i * 0.5);
    t += QStringLiteral("]\r");
    for (int i = 0; i + 3 < n; i += 4)
        t += QStringLiteral("_участок [ _тип = 1 _контур [%1 %2 %3 %4] ]\r").arg(i).arg(i + 1).arg(i + 2).arg(i + 3);
    return t;
}

void BM_ReadKatTop(benchmark::State& state) {
    const int n = int(state.range(0));
    const QStringList lines = ExchangeBenchKat(n);
    if (!bench::Expect(state, Exchange::ReadKatTop(lines, QStringLiteral("a.kat")).points->objTochki->Count() == n,
                       "not every point read"))
        return;
    for (auto _ : state) {
        const auto data = Exchange::ReadKatTop(lines, QStringLiteral("a.kat"));
        benchmark::DoNotOptimize(data.points.get());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ReadKatTop)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FodTextImport(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString text = ExchangeBenchFod(n);
    {
        tavFOD fod(QStringLiteral("a.fo3"));
        fod.TextImport(text);
        if (!bench::Expect(state, fod.PolAll->objTochki->Count() == n && fod.polygons.size() == n / 4,
                           "not every point or parcel read"))
            return;
    }
    for (auto _ : state) {
        tavFOD fod(QStringLiteral("a.fo3"));
        fod.TextImport(text);
        benchmark::DoNotOptimize(fod.PolAll.get());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_FodTextImport)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// ---- The import command on a catalogue of 10,000 to 1,000,000 points, beside a line reader

// The catalogue file of n points as the export writes it (name padded to 10, code, X, Y, height),
// made once per size.
const QString& CatalogueFile(int n) {
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    QString& path = made[n];
    if (!path.isEmpty()) return path;
    path = dir.filePath(QStringLiteral("c%1.kat").arg(n));
    QByteArray bytes;
    for (const QString& line : ExchangeBenchKat(n)) bytes += line.toLatin1() + "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
    return path;
}

// The import command as the main window runs it on one dropped file, into an empty project.
qsizetype ImportCatalogueOnce(const QString& path) {
    Servis::ResetState();
    Exchange::ImportState st;
    st.collFilesImport = {path};
    Exchange::ImportKoor(st, false, Exchange::ImportHooks{});
    const auto& pool = Servis::project().PolAll;
    return pool ? pool->objTochki->Count() : 0;
}

void BM_ImportCatalogue(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString& path = CatalogueFile(n);
    qsizetype read = 0;
    const double peak = bench::PeakGrowthMb([&] { read = ImportCatalogueOnce(path); });
    Servis::ResetState();
    if (!bench::Expect(state, read == n, "not every point imported")) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImportCatalogueOnce(path));
        state.PauseTiming();
        Servis::ResetState();  // the project's release is not the import's time
        state.ResumeTiming();
    }
    state.counters["peak_mb"] = peak;
    state.counters["peak_b/point"] = peak * 1048576.0 / n;
    state.counters["file_mb"] = double(QFileInfo(path).size()) / 1e6;
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportCatalogue)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The peer: the file read a megabyte at a time, each line's name (its first nine characters,
// trimmed) kept as a string, X and Y (the second and third fields after it) read by from_chars.
struct PeerPoint {
    std::string name;
    double x = 0, y = 0;
};

std::vector<PeerPoint> PeerReadCatalogue(const QString& path) {
    std::vector<PeerPoint> points;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    bench::ForEachFileLine(QFile::encodeName(path).constData(), [&](const char* b, const char* le) {
        const char* name = b;
        const char* nameEnd = std::min(b + 9, le);
        while (name < nameEnd && blank(*name)) ++name;
        while (nameEnd > name && blank(nameEnd[-1])) --nameEnd;
        const char* p = std::min(b + 10, le);
        double xy[2] = {0, 0};
        for (int field = 0; field < 3; ++field) {
            while (p < le && blank(*p)) ++p;
            const char* q = p;
            while (q < le && !blank(*q)) ++q;
            if (field > 0) std::from_chars(p, q, xy[field - 1]);
            p = q;
        }
        points.push_back({std::string(name, nameEnd), xy[0], xy[1]});
    });
    return points;
}

void BM_ImportCataloguePeerLineReader(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString& path = CatalogueFile(n);
    std::vector<PeerPoint> points;
    const double peak = bench::PeakGrowthMb([&] { points = PeerReadCatalogue(path); });
    if (!bench::Expect(state, qsizetype(points.size()) == n && points.back().name == std::to_string(n) &&
                                  points.back().x == 400000 + n * 0.125,
                       "not every point read"))
        return;
    points = {};
    for (auto _ : state) benchmark::DoNotOptimize(PeerReadCatalogue(path));
    state.counters["peak_mb"] = peak;
    state.counters["peak_b/point"] = peak * 1048576.0 / n;
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportCataloguePeerLineReader)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// An archive of ten catalogues of 10 MB each, made once.
const QString& ExchangeBenchArchive() {
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty()) return path;
    path = dir.filePath(QStringLiteral("pack.zip"));
    static QList<QByteArray> files;
    QRandomGenerator rng(5);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) std::abort();
    for (int f = 0; f < 10; ++f) {
        QByteArray bytes;
        bytes.reserve(10 << 20);
        while (bytes.size() < (10 << 20))
            bytes += QByteArray::number(rng.bounded(100000)).leftJustified(10, ' ') + "100 " + QByteArray::number(rng.generateDouble() * 1e6, 'f', 3) +
                     ' ' + QByteArray::number(rng.generateDouble() * 1e6, 'f', 3) + " 0\r\n";
        files << bytes;
        zip_source_t* src = zip_source_buffer(za, files.last().constData(), zip_uint64_t(files.last().size()), 0);
        if (zip_file_add(za, QStringLiteral("k%1.kat").arg(f).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) std::abort();
    }
    if (zip_close(za) != 0) std::abort();
    return path;
}

void BM_UnpackImportArchive(benchmark::State& state) {
    const QString archive = ExchangeBenchArchive();
    // The unpacked catalogues in place of the archive when the unpacking succeeded.
    const auto unpack = [&archive] {
        QTemporaryDir work;
        Exchange::ImportState st;
        st.collFilesImport = {archive};
        return Exchange::CmnDlgImpKoor(st, work.filePath(QStringLiteral("run")), 0, false) ? st.collFilesImport.size() : -1;
    };
    if (!bench::Expect(state, unpack() == 10, "the archive's ten catalogues not unpacked")) return;
    for (auto _ : state) benchmark::DoNotOptimize(unpack());
    state.SetBytesProcessed(state.iterations() * qint64(100) * (1 << 20));
}
BENCHMARK(BM_UnpackImportArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
