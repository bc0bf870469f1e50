// Archives and base64 as the program runs them: ZipFolder and UnZip of a folder of 2,000 files
// (200 MB, half of each file random, half text-like) beside `zip -rm` and `unzip` on the same
// files in the same run; EncodeBase64 and DecodeBase64 over 100 MB beside Qt's plain codec.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdlib>

#include "common/file_bytes.h"
#include "common/zip.h"

namespace {

// The source folder, made once: `files` files of `fileBytes` bytes in 20 subfolders.
const QString& ZipBenchSource(int files, int fileBytes) {
    static QTemporaryDir dir;
    static QString made;
    if (!made.isEmpty()) return made;
    made = dir.filePath(QStringLiteral("source"));
    QRandomGenerator rng(11);
    for (int i = 0; i < files; ++i) {
        const QString sub = made + QStringLiteral("/part%1").arg(i % 20);
        QDir().mkpath(sub);
        QByteArray bytes(fileBytes, '\0');
        for (int k = 0; k < fileBytes / 2; ++k) bytes[k] = char(rng.bounded(256));
        for (int k = fileBytes / 2; k < fileBytes; ++k) bytes[k] = "0123456789 ;\r\n"[k % 14];
        QFile f(sub + QStringLiteral("/file%1.bin").arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
    }
    return made;
}

void ZipBenchCopy(const QString& from, const QString& to) {
    QProcess p;
    p.start(QStringLiteral("cp"), {QStringLiteral("-r"), from, to});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) std::abort();
}

int ZipBenchRun(const QString& program, const QStringList& args, const QString& cwd) {
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(program, args);
    p.waitForFinished(-1);
    return p.exitCode();
}

constexpr int kZipBenchFiles = 2000, kZipBenchBytes = 100 * 1000;

void BM_ZipFolder(benchmark::State& state) {
    const QString source = ZipBenchSource(kZipBenchFiles, kZipBenchBytes);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("pack"));
        ZipBenchCopy(source, folder);
        state.ResumeTiming();
        if (tavZIP::ZipFolder(folder, true).isEmpty()) std::abort();
    }
    state.SetBytesProcessed(state.iterations() * qint64(kZipBenchFiles) * kZipBenchBytes);
}

// `zip -m` deletes what it packed, as ZipFolder deletes the folder: both work on a copy.
void BM_ZipCommand(benchmark::State& state) {
    const QString source = ZipBenchSource(kZipBenchFiles, kZipBenchBytes);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("pack"));
        ZipBenchCopy(source, folder);
        state.ResumeTiming();
        if (ZipBenchRun(QStringLiteral("zip"), {QStringLiteral("-qrm"), work.filePath(QStringLiteral("pack.zip")), QStringLiteral(".")},
                        folder) != 0)
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * qint64(kZipBenchFiles) * kZipBenchBytes);
}

// The archive both unpackers read, made once by `zip`.
const QString& ZipBenchArchive() {
    static QTemporaryDir dir;
    static QString made;
    if (made.isEmpty()) {
        made = dir.filePath(QStringLiteral("pack.zip"));
        if (ZipBenchRun(QStringLiteral("zip"), {QStringLiteral("-qr"), made, QStringLiteral(".")},
                        ZipBenchSource(kZipBenchFiles, kZipBenchBytes)) != 0)
            std::abort();
    }
    return made;
}

void BM_UnZip(benchmark::State& state) {
    const QString archive = ZipBenchArchive();
    for (auto _ : state) {
        QTemporaryDir work;
        QString folder = work.path();
        if (!tavZIP::UnZip(archive, folder).isEmpty()) std::abort();
    }
    state.SetBytesProcessed(state.iterations() * qint64(kZipBenchFiles) * kZipBenchBytes);
}

void BM_UnzipCommand(benchmark::State& state) {
    const QString archive = ZipBenchArchive();
    for (auto _ : state) {
        QTemporaryDir work;
        if (ZipBenchRun(QStringLiteral("unzip"), {QStringLiteral("-q"), archive}, work.path()) != 0) std::abort();
    }
    state.SetBytesProcessed(state.iterations() * qint64(kZipBenchFiles) * kZipBenchBytes);
}

QByteArray ZipBenchBytes(qint64 size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator rng(5);
    rng.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

void BM_EncodeBase64(benchmark::State& state) {
    const QByteArray bytes = ZipBenchBytes(state.range(0) << 20);
    if (tavSignature::DecodeBase64(tavSignature::EncodeBase64(bytes)) != bytes) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(tavSignature::EncodeBase64(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DecodeBase64(benchmark::State& state) {
    const QByteArray bytes = ZipBenchBytes(state.range(0) << 20);
    const QString text = tavSignature::EncodeBase64(bytes);
    if (tavSignature::DecodeBase64(text) != bytes) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(tavSignature::DecodeBase64(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The peer: Qt's codec on bytes, without the program's text and checks around it.
void BM_QtBase64Both(benchmark::State& state) {
    const QByteArray bytes = ZipBenchBytes(state.range(0) << 20);
    if (QByteArray::fromBase64(bytes.toBase64()) != bytes) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(QByteArray::fromBase64(bytes.toBase64()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

}  // namespace

BENCHMARK(BM_ZipFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZipCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnZip)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnzipCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EncodeBase64)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBase64)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtBase64Both)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
