// The source-point catalogue of 10,000 rows in the reference-list editor: opening (Setting.xml
// read, grid filled and formatted), filtering by a find text and clearing it, and accepting
// (the catalogue stored back). Each beside a peer on the same rows: the settings read and split
// into a Qt item model; a bare lower-case search over the row texts; the settings write alone.

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>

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

struct Home {
    QTemporaryDir dir;
    explicit Home(int rows) {
        qputenv("VEMORA_HOME", dir.path().toLocal8Bit());
        Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), Catalogue(rows));
        Servis::refLists().bytGridKind = 23;
    }
};

void BM_CatalogueOpen(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    frmGrid w;
    for (auto _ : state) {
        w.Form_Load();
        benchmark::DoNotOptimize(w.tavFG->Rows());
    }
}
BENCHMARK(BM_CatalogueOpen)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PeerReadIntoItemModel(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QString text = Servis::LoadSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"));
        QStandardItemModel model;
        for (const QString& row : text.split(u'\r')) {
            QList<QStandardItem*> items;
            for (const QString& cell : row.split(u'\t')) items.append(new QStandardItem(cell));
            model.appendRow(items);
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PeerReadIntoItemModel)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CatalogueFilter(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    frmGrid w;
    w.IsFind = true;
    w.Form_Load();
    for (auto _ : state) {
        w.txtFind->setText(QStringLiteral("п9999"));
        w.txtFind->clear();
    }
}
BENCHMARK(BM_CatalogueFilter)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PeerSearchRowTexts(benchmark::State& state) {
    const QStringList rows = Catalogue(static_cast<int>(state.range(0))).split(u'\r');
    for (auto _ : state) {
        int shown = 0;
        for (const QString& find : {QStringLiteral("п9999"), QString()})
            for (const QString& row : rows) {
                const QString t = QString(row).remove(u'\t').toLower();
                shown += !t.isEmpty() && t.contains(find);
            }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_PeerSearchRowTexts)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CatalogueAccept(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    frmGrid w;
    for (auto _ : state) {
        state.PauseTiming();
        w.Form_Load();
        w.tavFG->TextMatrix(5000, 10, QStringLiteral("ю"));
        state.ResumeTiming();
        w.cmdPrinat_Click();
    }
}
BENCHMARK(BM_CatalogueAccept)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PeerStoreSetting(benchmark::State& state) {
    Home home(static_cast<int>(state.range(0)));
    const QString text = Catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) tavXML::SaveSettingXML(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), Servis::EncodeCR(text));
}
BENCHMARK(BM_PeerStoreSetting)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
