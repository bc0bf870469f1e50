// Filling a grid of 100,000 rows by 6 columns from grid text and reading it back; a contour
// from 100,000 rows of coordinates beside a bare loop that reads the same numbers; the colours
// of 1,000 file cells beside 1,000 bare existence tests of the same files.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QString>
#include <memory>

#include "bench_support.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace {

QString BigGridText(int rows, int cols) {
    QString text;
    text.reserve(static_cast<qsizetype>(rows) * cols * 10);
    for (int r = 0; r < rows; ++r) {
        if (r) text += u'\r';
        text += QStringLiteral("н%1").arg(r + 1);
        for (int c = 1; c < cols; ++c) {
            text += u'\t';
            text += QString::number(r * 1.25 + c, 'f', 2);
        }
    }
    return text;
}

void BM_GridFillFromText(benchmark::State& state) {
    const QString text = BigGridText(static_cast<int>(state.range(0)), 6);
    {
        // A row of the grid for each line, below the title row.
        tavGrid g;
        g.Clip(text);
        if (!bench::Expect(state, g.Rows() == state.range(0) + 1, "not a row for each line")) return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<tavGrid>();
        g->resize(800, 600);
        state.ResumeTiming();
        g->Clip(text);
        benchmark::DoNotOptimize(g->Rows());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridFillFromText)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole life of a dialog's grid: created, filled, read back once, closed.
void BM_GridCreateFillReadClose(benchmark::State& state) {
    const QString text = BigGridText(static_cast<int>(state.range(0)), 6);
    {
        tavGrid g;
        g.Clip(text);
        if (!bench::Expect(state, g.Clip2().count(u'\r') >= state.range(0) - 1, "not every line read back")) return;
    }
    for (auto _ : state) {
        tavGrid g;
        g.resize(800, 600);
        g.Clip(text);
        benchmark::DoNotOptimize(g.Clip2().size());
    }
}
BENCHMARK(BM_GridCreateFillReadClose)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GridReadBackText(benchmark::State& state) {
    const QString text = BigGridText(static_cast<int>(state.range(0)), 6);
    tavGrid g;
    g.Clip(text);
    if (!bench::Expect(state, g.Clip2().count(u'\r') >= state.range(0) - 1, "not every line read back")) return;
    for (auto _ : state) {
        QString back = g.Clip2();
        benchmark::DoNotOptimize(back.size());
    }
}
BENCHMARK(BM_GridReadBackText)->Arg(100000)->Unit(benchmark::kMillisecond);

// Rows of an unnamed point each (names come from the project's free numbers), X and Y.
QString CoordinateRows(int rows) {
    QString text;
    text.reserve(static_cast<qsizetype>(rows) * 24);
    for (int r = 0; r < rows; ++r) {
        if (r) text += u'\r';
        text += QStringLiteral("\t%1\t%2").arg(400000 + r * 0.25, 0, 'f', 2).arg(2200000 + r * 0.5, 0, 'f', 2);
    }
    return text;
}

void BM_GridPolygon(benchmark::State& state) {
    tavGrid g;
    g.Clip(CoordinateRows(static_cast<int>(state.range(0))));
    g.ColsData(QStringLiteral("0123"));
    if (!bench::Expect(state, g.Polygon()->objTochki->Count() == state.range(0), "not a point for each row")) return;
    for (auto _ : state) {
        auto contour = g.Polygon();
        benchmark::DoNotOptimize(contour->objTochki->Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridPolygon)->Arg(100000)->Unit(benchmark::kMillisecond);

// The peer: the same cells read as numbers into bare points, no grid and no names.
void BM_PeerReadCoordinates(benchmark::State& state) {
    tavGrid g;
    g.Clip(CoordinateRows(static_cast<int>(state.range(0))));
    auto read = [&g] {
        std::vector<std::shared_ptr<tavTochka>> points;
        for (int r = 1; r < g.Rows(); ++r) {
            double x = 0, y = 0;
            if (!Servis::TryStrToDbl(g.model()->text(r, 2).trimmed(), x) ||
                !Servis::TryStrToDbl(g.model()->text(r, 3).trimmed(), y))
                continue;
            auto p = std::make_shared<tavTochka>();
            p->X = x;
            p->Y = y;
            points.push_back(std::move(p));
        }
        return points.size();
    };
    if (!bench::Expect(state, static_cast<qint64>(read()) == state.range(0), "not a point for each row")) return;
    for (auto _ : state) benchmark::DoNotOptimize(read());
}
BENCHMARK(BM_PeerReadCoordinates)->Arg(100000)->Unit(benchmark::kMillisecond);

// 1,000 file cells in the project's relative form, half of the files present, a quarter signed.
struct FileCells {
    QTemporaryDir dir;
    QString text;
    QStringList absolute;
    explicit FileCells(int n) {
        QDir().mkpath(dir.filePath(QStringLiteral("scan")));
        Servis::project().strInitDir = dir.filePath(QStringLiteral("plan.tv3"));
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("scan/f%1.pdf").arg(i);
            absolute.append(dir.filePath(name));
            if (i % 2 == 0) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
            if (i % 4 == 0) QFile(dir.filePath(name + QStringLiteral(".sig"))).open(QIODevice::WriteOnly);
            if (i) text += u'\r';
            text += QStringLiteral("\\scan\\f%1.pdf").arg(i);
        }
    }
};

void BM_GridColorFileCells(benchmark::State& state) {
    FileCells files(static_cast<int>(state.range(0)));
    tavGrid g;
    g.Clip(files.text);
    g.FormatColumn(1, 6);
    // Missing, present and signed files each in a colour of their own.
    g.ColorFileCells(1);
    QSet<QRgb> colours;
    for (int r = g.model()->fixedRows(); r < g.model()->rows(); ++r) colours.insert(g.model()->style(r, 1).fore.rgb());
    if (!bench::Expect(state, colours.size() == 3, "not three colours of file cells")) return;
    for (auto _ : state) g.ColorFileCells(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridColorFileCells)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PeerFileExists(benchmark::State& state) {
    FileCells files(static_cast<int>(state.range(0)));
    auto count = [&files] {
        int present = 0;
        for (const QString& f : files.absolute)
            if (QFileInfo::exists(f)) present += QFileInfo::exists(f + QStringLiteral(".sig")) ? 2 : 1;
        return present;
    };
    // Half present, a quarter signed as well.
    if (!bench::Expect(state, count() == state.range(0) / 2 + state.range(0) / 4, "not the files made")) return;
    for (auto _ : state) benchmark::DoNotOptimize(count());
}
BENCHMARK(BM_PeerFileExists)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
