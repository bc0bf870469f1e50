// The registry portal's request package as the program builds it: a statement of additional
// documents whose images add up to 50, 100 and 200 MB, copied into the request folder, each file
// signed (a remembered GOST certificate, no prompt), the folder zipped and the archive's base64
// text kept. Counters: the package (the request ZIP) in MB, and how far the process's peak
// resident size rose above its level before the first package (sizes run in rising order, so
// each figure holds the largest package so far). Files live in a temporary folder under /tmp and
// go with it.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdlib>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "platform/ui.h"
#include "registry/certificate_store.h"
#include "registry/portal/exchange.h"

namespace {

class PortalBenchUi : public platform::Ui {
public:
    int messageBox(const QString& text, int, const QString&) override {
        fprintf(stderr, "message: %s\n", qPrintable(text));
        return platform::vbOK;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    platform::FileDialogResult openFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult saveFile(const platform::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<platform::FontChoice> chooseFont(const QFont&, const QColor&) override { return std::nullopt; }
};

struct PortalBenchWorld {
    QTemporaryDir dir;
    tavSignature::CertificateRef certificate;
    long startKb = 0;

    PortalBenchWorld() {
        qputenv("VEMORA_HOME", dir.path().toLocal8Bit());
        const QString store = tavSignature::StoreFolder();
        const QString key = store + QStringLiteral("/bench.key");
        const QString cert = store + QStringLiteral("/bench.pem");
        if (bench::RunOpenssl({"genpkey", "-engine", "gost", "-algorithm", "gost2012_256", "-pkeyopt", "paramset:A", "-out",
                            key}) != 0 ||
            bench::RunOpenssl({"req", "-engine", "gost", "-new", "-x509", "-key", key, "-subj", "/CN=Bench", "-days", "30",
                            "-out", cert}) != 0)
            std::abort();
        platform::setUi(std::make_unique<PortalBenchUi>());
        const auto list = tavSignature::LoadStore();
        if (list.size() != 1 || !tavSignature::LoadKey(*list[0])) std::abort();
        certificate = list[0];
        const QString work = dir.filePath(QStringLiteral("work"));
        if (!QDir().mkpath(work) || ::chmod(QFile::encodeName(work).constData(), 0700) != 0) std::abort();
        Servis::startup().WorkFolder = work + u'/';
        startKb = bench::PeakResidentKb();
    }
    // Four scanned images of megabytes / 4 each (random bytes: scans hardly compress), as the
    // project's documents.
    void Documents(qint64 megabytes) {
        QStringList lines;
        QByteArray chunk(1 << 20, '\0');
        for (int n = 1; n <= 4; ++n) {
            const QString path = dir.filePath(QStringLiteral("scan-%1-%2.pdf").arg(megabytes).arg(n));
            if (!QFile::exists(path)) {
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly)) std::abort();
                for (qint64 i = 0; i < megabytes / 4; ++i) {
                    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
                    if (f.write(chunk) != chunk.size()) std::abort();
                }
            }
            tavDocument d;
            d.strCode = QStringLiteral("558101010000");
            d.strName = QStringLiteral("Документ %1").arg(n);
            d.strNumber = QString::number(n);
            d.Date1 = QDate(2024, 1, n);
            d.strImage = path;
            lines << d.Save();
        }
        Servis::project().strDocuments = lines.join(u'\r');
    }
};

PortalBenchWorld& PortalBench() {
    static PortalBenchWorld world;
    return world;
}

void BM_RequestPackage(benchmark::State& state) {
    auto& w = PortalBench();
    w.Documents(state.range(0));
    tavExchange ex;
    ex.bytVersion = 2;
    double packageMb = 0;
    for (auto _ : state) {
        ex.objCertificate = w.certificate;
        bool saveCopy = false;
        if (!ex.BuildRequestPackage(60, QStringLiteral("50-01/2024-17"), QDate(2024, 3, 1), 0, saveCopy, QString()))
            std::abort();
        state.PauseTiming();
        packageMb = double(QFileInfo(ex.strZIPFile).size()) / (1 << 20);
        if (qint64(ex.strRequestData.size()) != (QFileInfo(ex.strZIPFile).size() + 2) / 3 * 4) std::abort();
        QFile::remove(ex.strZIPFile);
        ex.strRequestData.clear();
        ex.strRequestData.squeeze();
        state.ResumeTiming();
    }
    state.counters["package_mb"] = packageMb;
    state.counters["peak_rise_mb"] = double(bench::PeakResidentKb() - w.startKb) / 1024.0;
    state.SetBytesProcessed(state.iterations() * state.range(0) * (1 << 20));
}

}  // namespace

BENCHMARK(BM_RequestPackage)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
