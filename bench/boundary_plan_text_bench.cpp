// The boundary plan's text part beside the floor of its cells, in the same run (each at three sizes
// over ten times; every benchmark makes its own project, so that they run in any order):
// - BM_TextPart: every section of the whole text part filled into the MP template's workbook
//   (sections as MakeMP runs them, the workbook not written) for N formed parcels of 100 points
//   with two formed parts each; BM_TextPartFloor writes the cells that run leaves, sheet by sheet,
//   straight into an empty workbook (no inserts, no copies).
// - BM_KoorTable: AddKoorTable of one contour of N points into the parts sheet;
//   BM_KoorTableFloor writes the same cells into an empty sheet.
// - BM_FormedSheet: the formed parcels' sheet of N parcels of 100 points with 20 neighbour lines
//   each; BM_Act: the act of one parcel of 1,000 points with N neighbour lines of two sides each,
//   one row per side (blnActAgreementManyRows); each beside its floor (BM_FormedSheetFloor,
//   BM_ActFloor), the cells it leaves written into an empty sheet.
// Counter rows: the rows the run inserted (the cells' rows for the floor).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/neighbours/smegnik.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/office/office_layer.h"

namespace {

struct TextBenchWorld {
    QTemporaryDir dir;
    TextBenchWorld() {
        qputenv("VEMORA_HOME", dir.path().toLocal8Bit());
        QDir().mkpath(dir.filePath(QStringLiteral("Templates/Text")));
        QFile::link(QStringLiteral(VEMORA_DATA_DIR "/Templates/Text/MP.fods"),
                    dir.filePath(QStringLiteral("Templates/Text/MP.fods")));
    }
    // N formed parcels of 100 points, each with two formed parts of 5 m inside it. Made anew every
    // time: the other benchmarks, run in any order, make projects of their own.
    void Project(int n) {
        bench::DivisionProject(n, 100);
        auto& p = Servis::project();
        for (int i = 0; i < n; ++i) {
            const double x = 100.0 * (i % 100), y = 100.0 * (i / 100);
            for (int k = 0; k < 2; ++k) {
                const QString name = QStringLiteral("чзу%1").arg(2 * i + k + 1);
                p.collPolygons.Add(bench::Square(40, name, x - 8 + 10 * k, y - 2, 5), name);
            }
        }
        Servis::PolygonsSort(true);
    }
};

TextBenchWorld& World() {
    static TextBenchWorld w;
    return w;
}

using Book = std::unique_ptr<office::Workbook>;

// The sections of the whole text part filled into the template's workbook, as MakeMP fills them.
Book FillTextPart() {
    office::Sheet* sheet = nullptr;
    Book book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(VedMP::kTemplateMP), 0);
    VedMP::CollectDocContours(false, false);
    for (int j : {0, 2, 3, 4, 6, 8}) {
        VedMP::FillMPSheet(j, true, book, QString());
        if (!book) return nullptr;
    }
    return book;
}

struct CellValue {
    int row, column;
    QVariant value;
};
using SheetCells = std::vector<CellValue>;

SheetCells CellsOf(office::Sheet* s) {
    SheetCells out;
    const int rows = s->usedRows();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 12; ++c)
            if (const office::Cell* cell = s->findCell(r, c); cell && !cell->text.isEmpty())
                out.push_back({r, c, Servis::GetCellValue(s, r, c)});
    return out;
}

// The floor's writing: the sheet listed down to the last row first (a sheet grown one row past its
// listed rows at a time counts its rows again on every row), then every cell in row order.
void WriteCells(office::Sheet* s, const SheetCells& cells) {
    if (cells.empty()) return;
    Servis::SetCellValue(s, cells.back().row, cells.back().column, cells.back().value);
    for (const auto& c : cells) Servis::SetCellValue(s, c.row, c.column, c.value);
}

int RowsOf(const std::vector<SheetCells>& sheets) {
    int rows = 0;
    for (const auto& s : sheets) rows += s.empty() ? 0 : s.back().row;
    return rows;
}

std::vector<SheetCells> TextPartCells(benchmark::State& state, int n) {
    World().Project(n);
    std::vector<SheetCells> out;
    Book book = FillTextPart();
    if (!bench::Expect(state, book && book->findSheet(QStringLiteral("Части (%1)").arg(n)), "every parcel's parts sheet"))
        return out;
    for (int i = 1; i <= book->sheetCount(); ++i) out.push_back(CellsOf(book->sheet(i)));
    return out;
}

void BM_TextPart(benchmark::State& state) {
    const auto cells = TextPartCells(state, int(state.range(0)));
    if (cells.empty()) return;
    for (auto _ : state) {
        Book book = FillTextPart();
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["rows"] = RowsOf(cells);
}

void BM_TextPartFloor(benchmark::State& state) {
    const auto cells = TextPartCells(state, int(state.range(0)));
    if (cells.empty()) return;
    for (auto _ : state) {
        Book book = office::newWorkbook();
        for (size_t i = 0; i < cells.size(); ++i) {
            office::Sheet* s = i == 0 ? book->sheet(1) : book->addSheet(QStringLiteral("Лист %1").arg(i + 1));
            WriteCells(s, cells[i]);
        }
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["rows"] = RowsOf(cells);
}

std::shared_ptr<tavPolygon> KoorContour(int n) { return bench::Ring(n, 500, 451000, 2200000, 5, QStringLiteral("ЗУ1")); }

Book KoorTable(const std::shared_ptr<tavPolygon>& contour) {
    office::Sheet* sheet = nullptr;
    Book book = Servis::OfficeOpenWorkbook(sheet, 0, QString::fromLatin1(VedMP::kTemplateMP), 0, VedMP::MPSheetKey(8));
    int row = 10, templateRow = 6, blocks = 0;
    VedMP::AddKoorTable(sheet, contour, row, templateRow, 1, blocks, QStringLiteral("E"), 5, {});
    return book;
}

void BM_KoorTable(benchmark::State& state) {
    const int n = int(state.range(0));
    World();
    Servis::ResetState();
    const auto contour = KoorContour(n);
    {
        Book check = KoorTable(contour);
        const office::Sheet* s = check ? check->findSheet(VedMP::MPSheetKey(8)) : nullptr;
        const office::Cell* first = s ? s->findCell(11, 1) : nullptr;
        const office::Cell* last = s ? s->findCell(11 + n, 1) : nullptr;
        if (!bench::Expect(state, first && last && !first->text.isEmpty() && last->text == first->text,
                           "the closing row repeats point 1"))
            return;
    }
    for (auto _ : state) {
        Book book = KoorTable(contour);
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["rows"] = n + 1;
}

void BM_KoorTableFloor(benchmark::State& state) {
    const int n = int(state.range(0));
    World();
    Servis::ResetState();
    const auto contour = KoorContour(n);
    SheetCells cells;
    {
        Book filled = KoorTable(contour);
        cells = CellsOf(filled->findSheet(VedMP::MPSheetKey(8)));
    }
    for (auto _ : state) {
        Book book = office::newWorkbook();
        office::Sheet* s = book->sheet(1);
        WriteCells(s, cells);
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["rows"] = n + 1;
}

// ---- The formed parcels' sheet and the act

// N formed parcels of 100 points, each with 20 neighbour lines naming 20 neighbours.
void NeighbourProject(int n, int lines, int points) {
    bench::DivisionProject(n, points);
    auto& p = Servis::project();
    for (int k = 1; k <= 100; ++k) {
        auto s = std::make_shared<tavSmegnik>();
        s->Name = QStringLiteral("Смежник %1").arg(k);
        s->KN = QStringLiteral("50:12:0101010:%1").arg(k + 100);
        s->VidPrava = QStringLiteral("собственность");
        s->Propiska = QStringLiteral("г. Москва");
        p.collSmegniki.Add(s);
    }
    for (const auto& parcel : p.collPolygons) {
        QStringList clip;
        const int step = std::max(1, points / lines);
        for (int i = 0; i < lines; ++i) {
            const int from = 1 + i * step, to = std::min(points, from + 2);
            clip << QStringLiteral("н%1\tн%2\t").arg(from).arg(to) + p.collSmegniki.Item(1 + i % 100)->NameToList();
        }
        parcel->SmegnikiClip = clip.join(u'\r');
    }
    Servis::PolygonsSort(true);
}

Book SheetFilled(int section, const std::function<void(office::Workbook*, office::Sheet*)>& fill) {
    office::Sheet* sheet = nullptr;
    Book book = Servis::OfficeOpenWorkbook(sheet, 0, QString::fromLatin1(VedMP::kTemplateMP), 0, VedMP::MPSheetKey(section));
    VedMP::CollectDocContours(false, false);
    fill(book.get(), sheet);
    return book;
}

template <class Fill>
void SheetBench(benchmark::State& state, int section, Fill fill, bool floor) {
    SheetCells cells;
    {
        Book check = SheetFilled(section, fill);
        office::Sheet* s = check ? check->findSheet(VedMP::MPSheetKey(section)) : nullptr;
        if (!bench::Expect(state, s && s->usedRows() > 40, "the sheet filled")) return;
        cells = CellsOf(s);
    }
    for (auto _ : state) {
        Book book;
        if (floor) {
            book = office::newWorkbook();
            WriteCells(book->sheet(1), cells);
        } else {
            book = SheetFilled(section, fill);
        }
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["rows"] = cells.empty() ? 0 : cells.back().row;
}

void FormedSheet(benchmark::State& state, bool floor) {
    World();
    NeighbourProject(int(state.range(0)), 20, 100);
    SheetBench(state, 4, [](office::Workbook*, office::Sheet* s) { VedMP::FillObrazuemye(s, 0); }, floor);
}
void BM_FormedSheet(benchmark::State& state) { FormedSheet(state, false); }
void BM_FormedSheetFloor(benchmark::State& state) { FormedSheet(state, true); }

void Act(benchmark::State& state, bool floor) {
    World();
    NeighbourProject(1, int(state.range(0)), 1000);
    Servis::project().collPolygons.Item(1)->TipPod = 0;
    Servis::PolygonsSort(true);
    Servis::settings().blnActAgreementManyRows = true;
    SheetBench(state, 10, [](office::Workbook* b, office::Sheet* s) { VedMP::FillSoglasovaniya(b, s); }, floor);
}
void BM_Act(benchmark::State& state) { Act(state, false); }
void BM_ActFloor(benchmark::State& state) { Act(state, true); }

}  // namespace

BENCHMARK(BM_TextPart)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPartFloor)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KoorTable)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KoorTableFloor)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormedSheet)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormedSheetFloor)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Act)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActFloor)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);
