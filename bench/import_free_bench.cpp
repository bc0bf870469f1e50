// The free-format import window end to end on a CSV of 10,000 to 1,000,000 points (name, X, Y):
// the file opened, its first lines shown, the separator chosen, the columns given their roles and
// OK pressed, the points handed to the pool as the main window takes them. Beside it, a from_chars line
// reader of the same file. Each checks its result once and reports the peak of that first run.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"
#include "view/exchange/frm_import_free.h"

namespace {

// The CSV of n points, made once per size.
const QString& ImportFreeCsv(int n) {
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    QString& path = made[n];
    if (!path.isEmpty()) return path;
    path = dir.filePath(QStringLiteral("p%1.csv").arg(n));
    QByteArray bytes;
    bytes.reserve(qsizetype(n) * 32);
    for (int i = 1; i <= n; ++i)
        bytes += QByteArray::number(i) + ',' + QByteArray::number(400000 + i * 0.125, 'f', 3) + ',' +
                 QByteArray::number(1200000 + i * 0.5, 'f', 2) + "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
    return path;
}

// The open dialog answers with the file; nothing else is asked.
class ImportFreeBenchUi : public platform::Ui {
public:
    QString file;
    int messageBox(const QString&, int, const QString&) override { return platform::vbYes; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    platform::FileDialogResult openFile(const platform::FileDialogRequest&) override {
        platform::FileDialogResult r;
        r.files = {file};
        return r;
    }
    platform::FileDialogResult saveFile(const platform::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<platform::FontChoice> chooseFont(const QFont&, const QColor&) override { return std::nullopt; }
};

// The main window's part, as the program's: clones of a contour's points into the pool, or the
// points themselves when the window made them for it.
class ImportFreeBenchMain : public controls::MainWindow {
public:
    ImportFreeBenchMain() { controls::setMainWindow(this); }
    ~ImportFreeBenchMain() override { controls::setMainWindow(nullptr); }
    void AddToPolAll(const tavPolygon& pol) override {
        for (const auto& p : *pol.objTochki) Pool().AddObjTochka(p->Clone(nullptr, false));
    }
    void TakeIntoPolAll(const tavPolygon& pol) override {
        tavPolygon& pool = Pool();
        if (pool.objTochki->isEmpty()) {
            *pool.objTochki = *pol.objTochki;  // an empty pool takes the list itself
            return;
        }
        for (const auto& p : *pol.objTochki) pool.AddObjTochka(p);
    }

private:
    static tavPolygon& Pool() {
        auto& pool = Servis::project().PolAll;
        if (!pool) pool = std::make_shared<tavPolygon>();
        return *pool;
    }
};

qsizetype ImportFreeOnce(const QString& path) {
    Servis::ResetState();
    auto* ui = new ImportFreeBenchUi;
    ui->file = path;
    auto previous = platform::setUi(std::unique_ptr<platform::Ui>(ui));
    ImportFreeBenchMain main;
    {
        frmImportFree w;
        w.Form_Activate();
        w.optSep[4]->setChecked(true);  // ", "
        w.tavFG->ColsData(QStringLiteral("0123"));
        w.cmdOK_Click();
    }
    platform::setUi(std::move(previous));
    const auto& pool = Servis::project().PolAll;
    return pool ? pool->objTochki->Count() : 0;
}

void BM_ImportFreeWindow(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString& path = ImportFreeCsv(n);
    qsizetype read = 0;
    const double peak = bench::PeakGrowthMb([&] { read = ImportFreeOnce(path); });
    const auto& pool = Servis::project().PolAll;
    const bool right = read == n && pool->objTochki->Item(n)->Name() == QString::number(n) &&
                       pool->objTochki->Item(n)->X == 400000 + n * 0.125;
    Servis::ResetState();
    if (!bench::Expect(state, right, "not every point imported")) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImportFreeOnce(path));
        state.PauseTiming();
        Servis::ResetState();  // the project's release is not the import's time
        state.ResumeTiming();
    }
    state.counters["peak_mb"] = peak;
    state.counters["peak_b/point"] = peak * 1048576.0 / n;
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportFreeWindow)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The peer: the file read a megabyte at a time, each line's first field kept as a string, the
// second and third read by from_chars.
struct PeerPoint {
    std::string name;
    double x = 0, y = 0;
};

std::vector<PeerPoint> PeerReadCsv(const QString& path) {
    std::vector<PeerPoint> points;
    bench::ForEachFileLine(QFile::encodeName(path).constData(), [&](const char* b, const char* le) {
        const char* c1 = static_cast<const char*>(std::memchr(b, ',', size_t(le - b)));
        const char* c2 = c1 ? static_cast<const char*>(std::memchr(c1 + 1, ',', size_t(le - c1 - 1))) : nullptr;
        if (!c2) return;
        PeerPoint p{std::string(b, c1), 0, 0};
        std::from_chars(c1 + 1, c2, p.x);
        std::from_chars(c2 + 1, le, p.y);
        points.push_back(std::move(p));
    });
    return points;
}

void BM_ImportFreePeerLineReader(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString& path = ImportFreeCsv(n);
    std::vector<PeerPoint> points;
    const double peak = bench::PeakGrowthMb([&] { points = PeerReadCsv(path); });
    if (!bench::Expect(state, qsizetype(points.size()) == n && points.back().name == std::to_string(n) &&
                                  points.back().x == 400000 + n * 0.125,
                       "not every point read"))
        return;
    points = {};
    for (auto _ : state) benchmark::DoNotOptimize(PeerReadCsv(path));
    state.counters["peak_mb"] = peak;
    state.counters["peak_b/point"] = peak * 1048576.0 / n;
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportFreePeerLineReader)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
