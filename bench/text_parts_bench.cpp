// The survey project's and the map-plan's text parts beside the floor of the same cells in the
// same run: the refined location sheet of a map-plan of 20 to 200 contours of 250 points, and the
// formed-parcels sheet of a survey project of 50 to 500 parcels, each filled into its shipped
// template sheet; the floor writes every cell the filled sheet holds straight into an empty sheet.

#include <benchmark/benchmark.h>

#include <QFile>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "reports/map_plan/ved_kp.h"
#include "reports/office/office_layer.h"
#include "reports/survey_project/ved_pm.h"

namespace {

// A closed ring of n points around (x, y), radius 40 m, of the kind and name given.
std::shared_ptr<tavPolygon> TextPartsRing(qint32 kind, const QString& name, double x, double y, int n) {
    auto p = std::make_shared<tavPolygon>();
    p->SetTipPod(kind);
    p->Name = name;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        p->AddTochka(QString::number(i + 1), x + 40 * std::cos(a), y + 40 * std::sin(a), false);
    }
    p->KalkMaxMin(true);
    return p;
}

// A project of the type with `count` contours of the kind on a grid, sorted, its document lists built.
void TextPartsProject(quint8 type, qint32 kind, int count, int points) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = type;
    p.blnIsMapPlan = true;
    p.bytVisitPurpose = 2;
    p.strNameKP = QStringLiteral("Зона");
    for (int i = 0; i < count; ++i) {
        const QString name = kind == 5 ? QStringLiteral(":ЗУ%1").arg(i + 1) : QStringLiteral("50:01:0101001:%1").arg(i + 1);
        auto c = TextPartsRing(kind, name, 100.0 * (i % 40), 100.0 * (i / 40), points);
        c->Sobstvenniki = QStringLiteral("Иванов И.И.\tчастная");
        p.collPolygons.Add(c, name);
    }
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours(false, false);
}

QByteArray TextPartsTemplate(const char* file) {
    QFile f(QStringLiteral(VEMORA_DATA_DIR "/") + QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return office::writeOds(*office::readWorkbookBytes(f.readAll(), QString::fromLatin1(file)));
}

// The cells a filled sheet holds, as (row, column, value).
struct TextPartsCell {
    int row, column;
    QVariant value;
};
std::vector<TextPartsCell> TextPartsCells(office::Sheet* sheet) {
    std::vector<TextPartsCell> cells;
    const int rows = sheet->rowCount();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 8; ++c)
            if (const office::Cell* cell = sheet->findCell(r, c); cell && cell->hasContent())
                cells.push_back({r, c, Servis::GetCellValue(sheet, r, c)});
    return cells;
}

template <class Fill>
void TextPartsRun(benchmark::State& state, const char* file, const QString& sheetName, Fill fill) {
    const QByteArray bytes = TextPartsTemplate(file);
    for (auto _ : state) {
        state.PauseTiming();
        auto book = office::readWorkbookBytes(bytes, QStringLiteral("bench"));
        office::Sheet* sheet = book->findSheet(sheetName);
        state.ResumeTiming();
        fill(sheet);
        benchmark::DoNotOptimize(book.get());
    }
}

// The floor: the filled sheet's cells written into an empty sheet, row by row.
template <class Fill>
void TextPartsFloor(benchmark::State& state, const char* file, const QString& sheetName, Fill fill) {
    const QByteArray bytes = TextPartsTemplate(file);
    auto filled = office::readWorkbookBytes(bytes, QStringLiteral("bench"));
    fill(filled->findSheet(sheetName));
    const auto cells = TextPartsCells(filled->findSheet(sheetName));
    for (auto _ : state) {
        auto book = office::newWorkbook();
        office::Sheet* s = book->sheet(1);
        for (const auto& c : cells) Servis::SetCellValue(s, c.row, c.column, c.value);
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["cells"] = double(cells.size());
}

void BM_KPRefinedLocation(benchmark::State& state) {
    TextPartsProject(3, 0, int(state.range(0)), 250);
    TextPartsRun(state, "KP.fods", VedKP::SheetKey(5), [](office::Sheet* s) { VedKP::FillLocation(s, true); });
}
void BM_KPRefinedLocationFloor(benchmark::State& state) {
    TextPartsProject(3, 0, int(state.range(0)), 250);
    TextPartsFloor(state, "KP.fods", VedKP::SheetKey(5), [](office::Sheet* s) { VedKP::FillLocation(s, true); });
}

void BM_PMFormedParcels(benchmark::State& state) {
    TextPartsProject(2, 5, int(state.range(0)), 8);
    TextPartsRun(state, "PM.fods", vedPM::PMSheetName(4), [](office::Sheet* s) { vedPM::FillObr(s); });
}
void BM_PMFormedParcelsFloor(benchmark::State& state) {
    TextPartsProject(2, 5, int(state.range(0)), 8);
    TextPartsFloor(state, "PM.fods", vedPM::PMSheetName(4), [](office::Sheet* s) { vedPM::FillObr(s); });
}

BENCHMARK(BM_KPRefinedLocation)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KPRefinedLocationFloor)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PMFormedParcels)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PMFormedParcelsFloor)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
