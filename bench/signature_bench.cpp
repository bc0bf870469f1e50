// Detached signatures as the program makes and checks them: SignFile (a remembered GOST
// certificate, no prompt) and VerifyFile over files of 10 MB and 1 GB, beside `openssl cms -sign`
// and `openssl cms -verify` (GOST engine) on the same files in the same run. The counter
// rss_growth_mb is how far the process's peak resident size rose during the benchmark: the files
// are read in pieces, so it stays near zero for both sizes.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "bench_support.h"
#include "platform/ui.h"
#include "registry/certificate_store.h"
#include "registry/signature.h"

namespace {

// Answers every message with OK; counts what it was shown.
class SignatureBenchUi : public platform::Ui {
public:
    int messageBox(const QString& text, int, const QString&) override {
        lastText = text;
        return platform::vbOK;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    platform::FileDialogResult openFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult saveFile(const platform::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<platform::FontChoice> chooseFont(const QFont&, const QColor&) override { return std::nullopt; }
    QString lastText;
};

struct SignatureBenchWorld {
    QTemporaryDir dir;
    QString cert, key;
    SignatureBenchUi* ui = nullptr;
    tavSignature::CertificateRef remembered;

    SignatureBenchWorld() {
        qputenv("VEMORA_HOME", dir.path().toLocal8Bit());
        const QString store = tavSignature::StoreFolder();
        key = store + QStringLiteral("/bench.key");
        cert = store + QStringLiteral("/bench.pem");
        if (bench::RunOpenssl({"genpkey", "-engine", "gost", "-algorithm", "gost2012_256", "-pkeyopt", "paramset:A",
                               "-out", key}) != 0 ||
            bench::RunOpenssl({"req", "-engine", "gost", "-new", "-x509", "-key", key, "-subj", "/CN=Bench", "-days",
                               "30", "-out", cert}) != 0)
            std::abort();
        QFile::copy(cert, tavSignature::RootsFolder() + QStringLiteral("/bench.pem"));
        auto owned = std::make_unique<SignatureBenchUi>();
        ui = owned.get();
        platform::setUi(std::move(owned));
        const auto list = tavSignature::LoadStore();
        if (list.size() != 1 || !tavSignature::LoadKey(*list[0])) std::abort();
        remembered = list[0];
    }
    // A file of the size, made once: a repeating pattern written in pieces.
    QString File(qint64 bytes) {
        const QString path = dir.filePath(QStringLiteral("data-%1.bin").arg(bytes));
        if (QFile::exists(path)) return path;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        QByteArray chunk(1 << 20, '\0');
        for (int i = 0; i < chunk.size(); ++i) chunk[i] = char((i * 131) ^ (i >> 7));
        for (qint64 left = bytes; left > 0; left -= chunk.size())
            if (f.write(chunk.constData(), std::min<qint64>(left, chunk.size())) < 0) std::abort();
        return path;
    }
};

SignatureBenchWorld& SignatureBench() {
    static SignatureBenchWorld world;
    return world;
}

void BM_SignFile(benchmark::State& state) {
    auto& w = SignatureBench();
    const QString path = w.File(state.range(0));
    const long before = bench::PeakResidentKb();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path + QStringLiteral(".sig"));
        state.ResumeTiming();
        bool check = false, second = false;
        QString error;
        if (!tavSignature::SignFile(path, w.remembered, check, QString(), QString(), second, true, error)) std::abort();
    }
    state.counters["rss_growth_mb"] = double(bench::PeakResidentKb() - before) / 1024.0;
    state.SetBytesProcessed(state.iterations() * state.range(0));
    // Checked once outside the timing: the peer accepts what we wrote.
    if (bench::RunOpenssl({"cms", "-verify", "-engine", "gost", "-binary", "-inform", "DER", "-in",
                           path + QStringLiteral(".sig"), "-content", path, "-CAfile", w.cert, "-out", "/dev/null"}) != 0)
        std::abort();
}

void BM_OpensslSign(benchmark::State& state) {
    auto& w = SignatureBench();
    const QString path = w.File(state.range(0));
    const QString out = path + QStringLiteral(".openssl.sig");
    for (auto _ : state)
        if (bench::RunOpenssl({"cms", "-sign", "-engine", "gost", "-binary", "-outform", "DER", "-in", path,
                               "-signer", w.cert, "-inkey", w.key, "-out", out}) != 0)
            std::abort();
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_VerifyFile(benchmark::State& state) {
    auto& w = SignatureBench();
    const QString path = w.File(state.range(0));
    const QString sig = path + QStringLiteral(".sig");
    if (!QFile::exists(sig)) {
        bool check = false, second = false;
        QString error;
        if (!tavSignature::SignFile(path, w.remembered, check, QString(), QString(), second, true, error)) std::abort();
    }
    const long before = bench::PeakResidentKb();
    for (auto _ : state)
        if (!tavSignature::VerifyFile(sig)) {
            fprintf(stderr, "%s\n", qPrintable(w.ui->lastText));
            std::abort();
        }
    state.counters["rss_growth_mb"] = double(bench::PeakResidentKb() - before) / 1024.0;
    state.SetBytesProcessed(state.iterations() * state.range(0));
    if (w.ui->lastText.contains(QStringLiteral("не подтверждён"))) {
        fprintf(stderr, "%s\n", qPrintable(w.ui->lastText));
        std::abort();
    }
}

void BM_OpensslVerify(benchmark::State& state) {
    auto& w = SignatureBench();
    const QString path = w.File(state.range(0));
    for (auto _ : state)
        if (bench::RunOpenssl({"cms", "-verify", "-engine", "gost", "-binary", "-inform", "DER", "-in",
                               path + QStringLiteral(".sig"), "-content", path, "-CAfile", w.cert, "-out",
                               "/dev/null"}) != 0)
            std::abort();
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr qint64 kSignatureBench10MB = 10LL << 20, kSignatureBench1GB = 1LL << 30;

}  // namespace

BENCHMARK(BM_SignFile)->Arg(kSignatureBench10MB)->Arg(kSignatureBench1GB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpensslSign)->Arg(kSignatureBench10MB)->Arg(kSignatureBench1GB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyFile)->Arg(kSignatureBench10MB)->Arg(kSignatureBench1GB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpensslVerify)->Arg(kSignatureBench10MB)->Arg(kSignatureBench1GB)->Unit(benchmark::kMillisecond)->UseRealTime();
