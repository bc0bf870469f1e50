// The coordinates table of 10,000 points: opening (rows, formats, lists) and accepting (rows read
// and written back into their points), beside a peer that fills a Qt item model with the same
// cells. And the same-coordinates pass of OK against 250 to 2,000 document contours that all
// overlap the edited rows, beside the plain pass that compares every row with every point of
// every contour: the indexed pass grows with the points, the plain one with rows × points.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "model/rules/koor_izm.h"
#include "model/polygon/polygon.h"
#include "settings/xsd_dictionaries.h"
#include "view/coordinates/frm_koor_izm.h"

namespace {

struct Home {
    QTemporaryDir dir;
    Home() {
        qputenv("VEMORA_HOME", dir.path().toLocal8Bit());
        QFile::link(QStringLiteral(VEMORA_XSD_DIR), dir.filePath(QStringLiteral("XSD")));
        tavXSD::LoadDictionaries();
    }
};

// The point cache of n points on a 1 km square, with names and attributes.
void PointCache(int n) {
    auto& p = Servis::project();
    p.PolAll = std::make_shared<tavPolygon>();
    p.PolAc = std::make_shared<tavPolygon>();
    QRandomGenerator rng(34);
    for (int i = 1; i <= n; ++i) {
        auto t = p.PolAll->AddTochka(QStringLiteral("н%1").arg(i), 450000 + rng.bounded(1000000) / 1000.0,
                                     2200000 + rng.bounded(1000000) / 1000.0);
        t->SKP = 0.1;
        t->SetMZ(QStringLiteral("Долговременный межевой знак"));
    }
}

// The table holds a row per point, the last one the last point's cells.
bool TableHolds(benchmark::State& state, tavGrid2& grid) {
    const auto& points = *Servis::project().PolAll->objTochki;
    const auto last = static_cast<qint32>(points.Count());
    return bench::Expect(state,
                         grid.Rows() == last + 1 &&
                             grid.TextMatrix(last, KoorIzm::ColX) == KoorIzm::RowTexts(*points.Item(last))[KoorIzm::ColX],
                         "not a row per point");
}

void BM_KoorIzmOpen(benchmark::State& state) {
    Home home;
    PointCache(static_cast<int>(state.range(0)));
    {
        frmKoorIzm w;
        w.PolChange = Servis::project().PolAll;
        w.Form_Load();
        if (!TableHolds(state, *w.tavFG)) return;
    }
    for (auto _ : state) {
        frmKoorIzm w;
        w.PolChange = Servis::project().PolAll;
        w.Form_Load();
        benchmark::DoNotOptimize(w.tavFG->Rows());
    }
}
BENCHMARK(BM_KoorIzmOpen)->Arg(10000)->Unit(benchmark::kMillisecond);

void FillItemModel(QStandardItemModel& model) {
    for (const auto& p : *Servis::project().PolAll->objTochki) {
        QList<QStandardItem*> items;
        for (const QString& cell : KoorIzm::RowTexts(*p)) items.append(new QStandardItem(cell));
        model.appendRow(items);
    }
}

void BM_PeerCellsIntoItemModel(benchmark::State& state) {
    PointCache(static_cast<int>(state.range(0)));
    {
        QStandardItemModel model;
        FillItemModel(model);
        const auto& last = *Servis::project().PolAll->objTochki->Item(state.range(0));
        if (!bench::Expect(state,
                           model.rowCount() == state.range(0) &&
                               model.item(model.rowCount() - 1, KoorIzm::ColX)->text() == KoorIzm::RowTexts(last)[KoorIzm::ColX],
                           "not a row per point"))
            return;
    }
    for (auto _ : state) {
        QStandardItemModel model;
        FillItemModel(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PeerCellsIntoItemModel)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_KoorIzmAccept(benchmark::State& state) {
    Home home;
    PointCache(static_cast<int>(state.range(0)));
    {
        frmKoorIzm w;
        w.PolChange = Servis::project().PolAll;
        w.Form_Load();
        w.tavFG->TextMatrix(5000, KoorIzm::ColX, QStringLiteral("450500,125"));
        w.cmdPrinat_Click();
        if (!bench::Expect(state,
                           w.result() == QDialog::Accepted && Servis::project().PolAll->objTochki->Item(5000)->X == 450500.125,
                           "the edited row was not written"))
            return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        frmKoorIzm w;
        w.PolChange = Servis::project().PolAll;
        w.Form_Load();
        w.tavFG->TextMatrix(5000, KoorIzm::ColX, QStringLiteral("450500,125"));
        state.ResumeTiming();
        w.cmdPrinat_Click();
        benchmark::DoNotOptimize(w.result());
    }
}
BENCHMARK(BM_KoorIzmAccept)->Arg(10000)->Unit(benchmark::kMillisecond);

// 1,000 edited rows and n document contours of 8 points over the same square; every contour's
// first point lies on a row. The pass runs inside OK's apply step (the rows are written too).
struct PassFixture {
    std::shared_ptr<tavPolygon> rows;
    explicit PassFixture(int contours) {
        auto& p = Servis::project();
        p.collPolygons.Clear();
        p.PolAc = std::make_shared<tavPolygon>();
        QRandomGenerator rng(7);
        auto coord = [&rng] { return rng.bounded(100000) / 100.0; };
        rows = std::make_shared<tavPolygon>();
        for (int i = 0; i < 1000; ++i) rows->AddTochka(QStringLiteral("%1").arg(i), coord(), coord());
        rows->KalkMaxMin(false);
        for (int c = 0; c < contours; ++c) {
            auto k = std::make_shared<tavPolygon>();
            const auto& on = rows->objTochki->Item(1 + rng.bounded(1000));
            k->AddTochka(QString(), on->X, on->Y);
            for (int i = 1; i < 8; ++i) k->AddTochka(QString(), coord(), coord());
            k->KalkMaxMin(false);
            p.collPolygons.Add(k);
        }
    }
};

// Every document contour's first point lies on a row and took its name from it.
bool FirstPointsNamed(benchmark::State& state) {
    qsizetype named = 0;
    for (const auto& c : Servis::project().collPolygons) named += !c->objTochki->Item(1)->Name().isEmpty();
    return bench::Expect(state, named == Servis::project().collPolygons.Count(), "a point on a row kept its own name");
}

void BM_SameCoordinatesApply(benchmark::State& state) {
    PassFixture f(static_cast<int>(state.range(0)));
    QList<KoorIzm::RowValues> values;
    for (const auto& p : *f.rows->objTochki) {
        KoorIzm::RowValues v;
        v.Name = p->Name();
        v.X = p->X;
        v.Y = p->Y;
        v.point = p;
        values.append(v);
    }
    Servis::project().PolAll = f.rows;
    KoorIzm::Apply(f.rows, values, true);
    if (!FirstPointsNamed(state)) return;
    for (auto _ : state) KoorIzm::Apply(f.rows, values, true);
}
BENCHMARK(BM_SameCoordinatesApply)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PeerSameCoordinatesPlain(benchmark::State& state) {
    PassFixture f(static_cast<int>(state.range(0)));
    const auto pass = [&f] {
        for (const auto& c : Servis::project().collPolygons) {
            if (!f.rows->IsCrossPre(*c)) continue;
            for (const auto& p : *f.rows->objTochki)
                c->CopyAttribute(p->X, p->Y, p->IsNew, p->MZ(), p->Gran(), p->Name(), p->SKP, true, p->GeopointOpred(),
                                 p->Formula(), static_cast<qint16>(p->PointType), static_cast<qint16>(p->GranType));
        }
    };
    pass();
    if (!FirstPointsNamed(state)) return;
    for (auto _ : state) pass();
}
BENCHMARK(BM_PeerSameCoordinatesPlain)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
