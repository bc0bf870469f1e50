// The source-point catalogue of 10,000 rows in the reference-list editor: opening (Setting.xml
// read, grid filled and formatted), filtering by a find text and clearing it, and accepting
// (the catalogue stored back). Each beside a peer on the same rows: the settings read and split
// into a Qt item model; a bare lower-case search over the row texts; the settings write alone.

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/grid/grid_control.h"
#include "settings/setting_file.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/setting_lists.h"

namespace {

QString Catalogue(int rows) {
    QStringList out;
    for (int i = 1; i <= rows; ++i)
        out.append(QStringLiteral("П%1\tпирамида\t3\t%2\t%3\tсохранился\t\t\t\tq")
                       .arg(i)
                       .arg(400000 + i * 1.5, 0, 'f', 2)
                       .arg(2200000 + i * 2.5, 0, 'f', 2));
    return out.join(u'\r');
}

// The grid column of a row's ninth field, empty in the catalogue, which the accept benchmark
// edits (column 0 is the grid's fixed column; the tenth field's column is not written back).
constexpr qint32 kEditedColumn = 9;

struct Home {
    QTemporaryDir dir;
    explicit Home(int rows) {
        qputenv("VEMORA_HOME", dir.path().toLocal8Bit());
        Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), Catalogue(rows));
        Servis::refLists().bytGridKind = 23;
    }
};

// The grid row holds a cell of exactly that text.
bool RowHolds(tavGrid& grid, qint32 row, const QString& text) {
    for (qint32 c = 0; c < grid.Cols(); ++c)
        if (grid.TextMatrix(row, c) == text) return true;
    return false;
}

// A row per catalogue row, the last one the last point's.
bool GridHolds(benchmark::State& state, tavGrid& grid, int rows) {
    return bench::Expect(state, grid.Rows() >= rows + 1 && RowHolds(grid, rows, QStringLiteral("П%1").arg(rows)),
                         "not a row per catalogue row");
}

// The rows the find filter shows.
int ShownRows(tavGrid& grid) {
    int shown = 0;
    for (qint32 r = 1; r < grid.Rows(); ++r) shown += grid.RowHeight(r) > 0;
    return shown;
}

void BM_CatalogueOpen(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    frmGrid w;
    w.Form_Load();
    if (!GridHolds(state, *w.tavFG, static_cast<int>(state.range(0)))) return;
    for (auto _ : state) {
        w.Form_Load();
        benchmark::DoNotOptimize(w.tavFG->Rows());
    }
}
BENCHMARK(BM_CatalogueOpen)->Arg(10000)->Unit(benchmark::kMillisecond);

void ReadIntoItemModel(QStandardItemModel& model) {
    const QString text = Servis::LoadSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"));
    for (const QString& row : text.split(u'\r')) {
        QList<QStandardItem*> items;
        for (const QString& cell : row.split(u'\t')) items.append(new QStandardItem(cell));
        model.appendRow(items);
    }
}

void BM_PeerReadIntoItemModel(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    {
        QStandardItemModel model;
        ReadIntoItemModel(model);
        if (!bench::Expect(state,
                           model.rowCount() == state.range(0) &&
                               model.item(model.rowCount() - 1, 0)->text() == QStringLiteral("П%1").arg(state.range(0)),
                           "not a row per catalogue row"))
            return;
    }
    for (auto _ : state) {
        QStandardItemModel model;
        ReadIntoItemModel(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PeerReadIntoItemModel)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CatalogueFilter(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    frmGrid w;
    w.IsFind = true;
    w.Form_Load();
    w.txtFind->setText(QStringLiteral("п9999"));
    const int found = ShownRows(*w.tavFG);
    w.txtFind->clear();
    if (!bench::Expect(state, found == 1 && ShownRows(*w.tavFG) == state.range(0), "the filter shows other rows"))
        return;
    for (auto _ : state) {
        w.txtFind->setText(QStringLiteral("п9999"));
        w.txtFind->clear();
    }
}
BENCHMARK(BM_CatalogueFilter)->Arg(10000)->Unit(benchmark::kMillisecond);

int PeerSearch(const QStringList& rows) {
    int shown = 0;
    for (const QString& find : {QStringLiteral("п9999"), QString()})
        for (const QString& row : rows) {
            const QString t = QString(row).remove(u'\t').toLower();
            shown += !t.isEmpty() && t.contains(find);
        }
    return shown;
}

void BM_PeerSearchRowTexts(benchmark::State& state) {
    const QStringList rows = Catalogue(static_cast<int>(state.range(0))).split(u'\r');
    if (!bench::Expect(state, PeerSearch(rows) == rows.size() + 1, "the search shows other rows")) return;
    for (auto _ : state) benchmark::DoNotOptimize(PeerSearch(rows));
}
BENCHMARK(BM_PeerSearchRowTexts)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CatalogueAccept(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    frmGrid w;
    {
        w.Form_Load();
        w.tavFG->TextMatrix(5000, kEditedColumn, QStringLiteral("ю"));
        w.cmdPrinat_Click();
        const QStringList stored = Servis::LoadSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3")).split(u'\r');
        if (!bench::Expect(state,
                           stored.size() == state.range(0) && stored[4999].startsWith(QStringLiteral("П5000\t")) &&
                               stored[4999].split(u'\t').value(8) == QStringLiteral("ю"),
                           "the edited catalogue was not stored"))
            return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.Form_Load();
        w.tavFG->TextMatrix(5000, kEditedColumn, QStringLiteral("ю"));
        state.ResumeTiming();
        w.cmdPrinat_Click();
    }
}
BENCHMARK(BM_CatalogueAccept)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PeerStoreSetting(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    const QString text = Catalogue(static_cast<int>(state.range(0)));
    tavXML::SaveSettingXML(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), Servis::EncodeCR(text));
    if (!bench::Expect(state, Servis::LoadSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3")) == text,
                       "the catalogue was not stored"))
        return;
    for (auto _ : state) tavXML::SaveSettingXML(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), Servis::EncodeCR(text));
}
BENCHMARK(BM_PeerStoreSetting)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
