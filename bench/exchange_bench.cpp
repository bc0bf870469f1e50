// The coordinate import's readers as the program runs them: a point catalogue and a FOD-1.1 text
// of 1,000 to 100,000 points (with the growth), and the unpacking of a 100 MB archive of
// catalogues by the import's file list. Each checks what it read once, outside the timed loop.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdlib>
#include <zip.h>

#include "bench_support.h"
#include "exchange/catalogue.h"
#include "exchange/fod.h"
#include "exchange/import_command.h"
#include "model/polygon.h"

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
