// Opening the settings dialog with twelve filled engineer slots, the authority-type dictionary
// and a formula list: the pages built, every control loaded, the card shown.

#include <benchmark/benchmark.h>

#include <QDialog>
#include <QLineEdit>
#include <algorithm>

#include "bench_support.h"
#include "common/dictionaries.h"
#include "common/engineers.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/modal.h"
#include "view/settings/frm_servis.h"

namespace {

void Fill() {
    Servis::ResetState();
    auto& s = Servis::settings();
    for (int i = 0; i < Servis::kKISlots; ++i) {
        QStringList cells;
        for (int c = 0; c < Servis::kKIFields; ++c) cells << QStringLiteral("Поле %1 исполнителя %2").arg(c).arg(i);
        cells[10] = QString::number(i % 4);
        cells[16] = cells[24] = QStringLiteral("01.02.2020");
        cells[17] = QStringLiteral("007001001003");
        cells[18] = QStringLiteral("123-456-789 01");
        cells[20] = QStringLiteral("1027700132195");
        s.KI.SetRow(i, cells);
    }
    Array2D gov(400, 2);
    for (int r = 0; r < 400; ++r) {
        gov(r, 0) = QStringLiteral("Орган власти номер %1").arg(r);
        gov(r, 1) = QStringLiteral("0070010%1").arg(r, 5, 10, QLatin1Char('0'));
    }
    gov(3, 1) = QStringLiteral("007001001003");
    tavXSD::dicts().dicGovernanceCode = gov;
    QStringList formulas;
    for (int r = 0; r < 20; ++r) formulas << QStringLiteral("Mt=SQR(m0^2+m%1^2)\t0,%1").arg(r + 1);
    s.strSKPformulaValue = formulas.join(u'\r');
    s.strKodCredo = Servis::DefaultKodCredo();
}

void BM_OpenSettingsDialog(benchmark::State& state) {
    Fill();
    controls::SetModalRunner([](QDialog& d) { return d.result(); });
    {
        // The engineers' slots reach their controls.
        frmServis w;
        w.Show();
        const auto edits = w.findChildren<QLineEdit*>();
        const bool loaded = std::any_of(edits.begin(), edits.end(), [](const QLineEdit* e) {
            return e->text() == QStringLiteral("Поле 1 исполнителя 0");
        });
        if (!bench::Expect(state, loaded, "the engineers' slots are not loaded")) {
            controls::SetModalRunner(nullptr);
            return;
        }
    }
    for (auto _ : state) {
        frmServis w;
        w.Show();
        benchmark::DoNotOptimize(w.cmdOK);
    }
    controls::SetModalRunner(nullptr);
}
BENCHMARK(BM_OpenSettingsDialog)->Unit(benchmark::kMillisecond);

}  // namespace
