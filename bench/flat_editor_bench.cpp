// The premises editor over 500 to 2,000 premises: opening it on the text (the records read, the
// list filled, the first one shown), OK (every record written back), and one keystroke in the
// name box, unlocked by a click while every entry is selected (the name goes into every record). Beside each,
// the peer: reading the text alone, joining the lines alone, and assigning the name to every
// record in a plain loop; the counter "ratio" is the editor's time over the peer's.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QGroupBox>

#include "bench_support.h"
#include "common/dictionaries.h"
#include "model/records/address.h"
#include "model/buildings/flat.h"
#include "model/records/record_lists.h"
#include "view/buildings/frm_flat.h"

namespace {

QString PremisesText(int count) {
    auto& d = tavXSD::dicts();
    if (d.dicAssFlat.Rows() == 0) {
        d.dicAssFlat = Array2D(2, 2);
        d.dicAssFlat(0, 0) = QStringLiteral("-");
        d.dicAssFlat(0, 1) = QStringLiteral("-");
        d.dicAssFlat(1, 0) = QStringLiteral("Жилое помещение");
        d.dicAssFlat(1, 1) = QStringLiteral("205001000000");
    }
    QStringList lines;
    for (int k = 0; k < count; ++k) {
        tavFlat flat;
        flat.dblAreaFlat = 40 + k * 0.1;
        flat.strKNflat = QStringLiteral("50:01:0101:7:%1").arg(k);
        flat.strLevelsFlat = QStringLiteral("01\t%1\tплан.jpg¶1:100\t%2\t\t10¶5,5¶0").arg(k % 9 + 1).arg(k);
        flat.AddressObj->ApartmentName = QString::number(k + 1);
        flat.strName = QStringLiteral("Квартира %1").arg(k);
        lines << flat.Save();
    }
    return lines.join(QChar(29));
}

double Seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

void Report(benchmark::State& state, double editor, double peer) {
    state.counters["ratio"] = peer > 0 ? editor / peer : 0;
    state.SetComplexityN(state.range(0));
}

void BM_FlatEditorOpen(benchmark::State& state) {
    const QString text = PremisesText(static_cast<int>(state.range(0)));
    {
        frmFlat w;
        w.strFlatsCache = text;
        w.Form_Load();
        if (!bench::Expect(state, w.lstFlats->count() == state.range(0), "not every premises listed")) return;
    }
    double editor = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frmFlat w;
        w.strFlatsCache = text;
        w.Form_Load();
        editor += Seconds(t);
        state.PauseTiming();
        t.restart();
        Servis::FlatList read;
        Servis::GetFlatsColl(text, read);
        benchmark::DoNotOptimize(read.Count());
        peer += Seconds(t);
        state.ResumeTiming();
    }
    Report(state, editor, peer);
}

void BM_FlatEditorOk(benchmark::State& state) {
    const QString text = PremisesText(static_cast<int>(state.range(0)));
    frmFlat w;
    w.strFlatsCache = text;
    w.Form_Load();
    {
        w.cmdPrinat_Click();
        QString joined;
        Servis::CollToString29(w.Flats(), joined);
        if (!bench::Expect(state, joined == w.strFlatsCache, "OK wrote another text")) return;
    }
    double editor = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.cmdPrinat_Click();
        editor += Seconds(t);
        state.PauseTiming();
        t.restart();
        QString joined;
        Servis::CollToString29(w.Flats(), joined);
        peer += Seconds(t);
        state.ResumeTiming();
    }
    Report(state, editor, peer);
}

void BM_FlatEditorKeystroke(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    frmFlat w;
    w.strFlatsCache = PremisesText(n);
    w.Form_Load();
    w.show();
    w.lstFlats->selectAll();
    w.UnlockControlAt(w.fraRegisterFlat, QPointF(w.txtName->geometry().center()));
    if (!w.txtName->isEnabled()) {
        state.SkipWithError("the name box was not unlocked");
        return;
    }
    // A keystroke writes the name into every selected record.
    w.txtName->clear();
    w.txtName->insert(QStringLiteral("a"));
    bool written = true;
    for (const auto& f : w.Flats()) written = written && f->strName == QStringLiteral("a");
    if (!bench::Expect(state, written, "the keystroke missed a record")) return;
    w.txtName->clear();
    double editor = 0, peer = 0;
    int typed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.txtName->insert(QStringLiteral("a"));
        editor += Seconds(t);
        ++typed;
        state.PauseTiming();
        const QString name = w.txtName->text().trimmed();
        t.restart();
        for (const auto& f : w.Flats()) f->strName = name;
        peer += Seconds(t);
        if (typed >= 200) {
            w.txtName->clear();
            typed = 0;
        }
        state.ResumeTiming();
    }
    Report(state, editor, peer);
}

}  // namespace

BENCHMARK(BM_FlatEditorOpen)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FlatEditorOk)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FlatEditorKeystroke)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();
