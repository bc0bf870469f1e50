// The contour list refilled with 2,000 contours (the model reset that a full refill is, and the
// refill with the contours' sort before it), beside a peer that fills a QStandardItemModel with
// the same names and pictures; the name sort of 10,000 names (half numbers, half designations),
// beside a plain std::stable_sort of the same keys that ignores the insertion rule.

#include <benchmark/benchmark.h>

#include <QGroupBox>
#include <QStandardItemModel>
#include <algorithm>

#include "bench_support.h"
#include "common/project_state.h"
#include "model/rules/contour_list.h"
#include "model/rules/name_sort.h"
#include "model/polygon/polygon.h"
#include "platform/codec.h"
#include "view/lists/kind_pictures.h"
#include "view/lists/kontur_list.h"
#include "view/lists/tav2_lists.h"

namespace {

void FillProject(int n) {
    auto& coll = Servis::project().collPolygons;
    coll.Clear();
    const qint32 kinds[] = {5, 40, 10, 80, 92};
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<tavPolygon>();
        c->TipPod = kinds[i % 5];
        c->Name = QStringLiteral("ЗУ%1").arg(i + 1);
        for (int k = 0; k < 4; ++k) c->AddTochka(QString::number(k + 1), 1000 + 10 * i + (k & 1) * 5, 2000 + (k >> 1) * 5);
        c->KalkMaxMin(true);
        coll.Add(c, c->Name);
    }
}

QStringList Names(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) {
        const int v = (i * 7919) % n;
        out << (i % 2 ? QString::number(v) : QStringLiteral("ЗУ%1").arg(v));
    }
    return out;
}

void BM_KonturListRefill(benchmark::State& state) {
    FillProject(static_cast<int>(state.range(0)));
    QWidget window;
    QGroupBox main, obr;
    TAV2Lists lists(&window, nullptr);
    lists.BuildMain(&main);
    lists.BuildObr(&obr);
    const bool sort = state.range(1) != 0;
    lists.fgKontur_Update(false, sort, true, true, false);
    if (!bench::Expect(state, lists.fgKontur->rowCount() == state.range(0), "not a row per contour")) return;
    for (auto _ : state) {
        lists.fgKontur_Update(false, sort, true, true, false);
        benchmark::DoNotOptimize(lists.fgKontur->rowCount());
    }
}
BENCHMARK(BM_KonturListRefill)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

void FillItemModel(QStandardItemModel& model) {
    for (const auto& c : Servis::project().collPolygons)
        model.appendRow(new QStandardItem(QIcon(Lists::KindPicture(Servis::KonturPictureKey(*c))), c->Name));
}

void BM_PeerItemModelFill(benchmark::State& state) {
    FillProject(static_cast<int>(state.range(0)));
    {
        QStandardItemModel model;
        FillItemModel(model);
        if (!bench::Expect(state,
                           model.rowCount() == state.range(0) &&
                               model.item(model.rowCount() - 1)->text() == QStringLiteral("ЗУ%1").arg(state.range(0)) &&
                               !model.item(0)->icon().isNull(),
                           "not a named row with its picture per contour"))
            return;
    }
    for (auto _ : state) {
        QStandardItemModel model;
        FillItemModel(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PeerItemModelFill)->Arg(2000)->Unit(benchmark::kMillisecond);

// An order of the names: each position once, the numbers (every odd position) first and by value.
bool OrderHolds(benchmark::State& state, const QStringList& names, const QList<qsizetype>& order) {
    bool holds = order.size() == names.size();
    QList<bool> seen(names.size(), false);
    double last = -1;
    for (qsizetype k = 0; holds && k < order.size(); ++k) {
        const qsizetype at = order[k];
        holds = at >= 0 && at < names.size() && !seen[at];
        if (!holds) break;
        seen[at] = true;
        const bool number = k < names.size() / 2;
        holds = (at % 2 == 1) == number;
        if (number) holds = holds && names[at].toDouble() >= last, last = names[at].toDouble();
    }
    return bench::Expect(state, holds, "not the names in order");
}

void BM_NameSort(benchmark::State& state) {
    const QStringList names = Names(static_cast<int>(state.range(0)));
    if (!OrderHolds(state, names, Servis::NameSortOrder(names))) return;
    for (auto _ : state) benchmark::DoNotOptimize(Servis::NameSortOrder(names));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NameSort)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

QList<qsizetype> PlainSortOrder(const QStringList& names) {
    struct Key {
        bool text;
        double value;
        QByteArray codes;
        qsizetype at;
    };
    QList<Key> keys;
    for (qsizetype i = 0; i < names.size(); ++i) {
        double v = 0;
        if (Servis::NameSortNumber(names[i], v)) keys.append({false, v, {}, i});
        else keys.append({true, 0, platform::toCp1251(names[i].toLower()), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.text != b.text) return !a.text;
        return a.text ? a.codes < b.codes : a.value < b.value;
    });
    QList<qsizetype> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.append(k.at);
    return order;
}

void BM_PeerStableSortOfKeys(benchmark::State& state) {
    const QStringList names = Names(static_cast<int>(state.range(0)));
    if (!OrderHolds(state, names, PlainSortOrder(names))) return;
    for (auto _ : state) benchmark::DoNotOptimize(PlainSortOrder(names));
}
BENCHMARK(BM_PeerStableSortOfKeys)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
