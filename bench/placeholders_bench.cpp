// The placeholders walked over a template's cells beside the floor of the same walk that reads
// every cell and writes it back unchanged, in the same run: 51 × 11 filled cells (a third of them
// holding placeholders, as a letter's or a label's sheet does) on 25, 100 and 400 sheets.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "common/engineers.h"
#include "common/project_state.h"
#include "reports/office/office_layer.h"
#include "reports/placeholders.h"

namespace {

std::unique_ptr<office::Workbook> PlaceholderBenchBook(int sheets) {
    auto book = office::newWorkbook();
    office::Sheet* s = book->sheet(1);
    for (int c = 1; c <= 11; ++c)
        for (int r = 1; r <= 51; ++r) {
            const int k = (r * 11 + c) % 3;
            Servis::SetCellValue(s, r, c,
                                 k == 0   ? QStringLiteral("Кадастровый инженер #KAD_ING_FIO#, номер #KN_ALL#")
                                 : k == 1 ? QStringLiteral("Текст письма без ключей, строка %1").arg(r)
                                          : QStringLiteral("Дата: #NOW_DATE#; #PROJECT_TYPE#"));
        }
    for (int i = 2; i <= sheets; ++i) tavOffice::CopySheet(book.get(), s, QStringLiteral("Лист %1").arg(i));
    return book;
}

void PlaceholderBenchProject() {
    QStringList cells(Servis::kKIFields);
    cells[0] = QStringLiteral("Иванов");
    cells[1] = QStringLiteral("Иван");
    cells[2] = QStringLiteral("Иванович");
    cells[10] = QStringLiteral("0");
    Servis::engineers().SetRow(0, cells);
}

template <class Walk>
void PlaceholderBenchRun(benchmark::State& state, Walk walk) {
    PlaceholderBenchProject();
    const int sheets = int(state.range(0));
    const auto shape = PlaceholderBenchBook(sheets);
    const QByteArray bytes = office::writeOds(*shape);
    for (auto _ : state) {
        state.PauseTiming();
        auto book = office::readWorkbookBytes(bytes, QStringLiteral("bench"));
        state.ResumeTiming();
        for (int i = 1; i <= sheets; ++i) walk(book->sheet(i));
        benchmark::DoNotOptimize(book.get());
    }
    state.SetItemsProcessed(state.iterations() * sheets * 51 * 11);
}

void BM_ReplaceInRange(benchmark::State& state) {
    tavOffice::TagArguments a;
    a.number = QStringLiteral("50:01:0010203:15");
    {
        PlaceholderBenchProject();
        auto check = PlaceholderBenchBook(1);
        tavOffice::ReplaceInRange(check->sheet(1), 1, 50, 1, 10, a);
        if (Servis::GetCellValue(check->sheet(1), 1, 1).toString() != QStringLiteral("Кадастровый инженер Иванов И.И., номер 50:01:0010203:15"))
            std::abort();
    }
    PlaceholderBenchRun(state, [&a](office::Sheet* s) { tavOffice::ReplaceInRange(s, 1, 50, 1, 10, a); });
}

// The floor: every cell of the rectangle read and written back as it is.
void BM_ReadWriteCellsFloor(benchmark::State& state) {
    PlaceholderBenchRun(state, [](office::Sheet* s) {
        for (int c = 1; c <= 11; ++c)
            for (int r = 1; r <= 51; ++r) Servis::SetCellValue(s, r, c, Servis::GetCellValue(s, r, c).toString());
    });
}

}  // namespace

BENCHMARK(BM_ReplaceInRange)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWriteCellsFloor)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
