// The area statement and the protocol of formation of parcels beside the floors of the same
// cells in the same run: the statement of one contour of 1,000 to 10,000 points filled into the
// shipped template's sheet, its floor every cell of the filled sheet written straight into an
// empty sheet; the protocol of 100 to 1,000 formed parcels each holding one whole old parcel
// (every old parcel's test point against every formed contour), its floor the same two texts
// joined from the designations and areas already known and written into an empty sheet.

#include <benchmark/benchmark.h>

#include <QFile>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "reports/boundary_plan/protocol.h"
#include "reports/office/office_layer.h"
#include "reports/statements/ved_excel.h"

namespace {

QByteArray StatementsTemplate(const char* file) {
    QFile f(QStringLiteral(VEMORA_DATA_DIR "/") + QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return office::writeOds(*office::readWorkbookBytes(f.readAll(), QString::fromLatin1(file)));
}

std::shared_ptr<tavPolygon> StatementsRing(qint32 kind, const QString& name, double x, double y, double radius, int n) {
    auto p = std::make_shared<tavPolygon>();
    p->SetTipPod(kind);
    p->Name = name;
    for (int i = 0; i < n; ++i) {
        const double a = -2 * M_PI * i / n;
        p->AddTochka(QString::number(i + 1), x + radius * std::cos(a), y + radius * std::sin(a), false);
    }
    p->KalkMaxMin(true);
    return p;
}

struct StatementsCell {
    int row, column;
    QVariant value;
};

void BM_AreaStatement(benchmark::State& state) {
    Servis::ResetState();
    const auto contour = StatementsRing(0, QStringLiteral("50:01:0101001:1"), 0, 0, 500, int(state.range(0)));
    const QByteArray bytes = StatementsTemplate("Ved.fods");
    for (auto _ : state) {
        state.PauseTiming();
        auto book = office::readWorkbookBytes(bytes, QStringLiteral("bench"));
        state.ResumeTiming();
        const int last = VedExcel::AddVedRows(book->sheet(1), *contour, 2, false);
        if (last != 2 * int(state.range(0)) + 4) std::abort();
        benchmark::DoNotOptimize(book.get());
    }
}

void BM_AreaStatementFloor(benchmark::State& state) {
    Servis::ResetState();
    const auto contour = StatementsRing(0, QStringLiteral("50:01:0101001:1"), 0, 0, 500, int(state.range(0)));
    auto filled = office::readWorkbookBytes(StatementsTemplate("Ved.fods"), QStringLiteral("bench"));
    office::Sheet* sheet = filled->sheet(1);
    const int last = VedExcel::AddVedRows(sheet, *contour, 2, false);
    std::vector<StatementsCell> cells;
    for (int r = 4; r <= last + 1; ++r)
        for (int c = 1; c <= 5; ++c)
            if (const office::Cell* cell = sheet->findCell(r, c); cell && cell->hasContent())
                cells.push_back({r, c, Servis::GetCellValue(sheet, r, c)});
    for (auto _ : state) {
        auto book = office::newWorkbook();
        office::Sheet* s = book->sheet(1);
        for (const auto& c : cells) Servis::SetCellValue(s, c.row, c.column, c.value);
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["cells"] = double(cells.size());
}

// n formed parcels on a grid, each holding one old parcel of kind 15 without pieces.
void ProtocolProject(int n) {
    Servis::ResetState();
    auto& p = Servis::project();
    for (int i = 0; i < n; ++i) {
        const double x = 100.0 * (i % 40), y = 100.0 * (i / 40);
        const QString formed = QStringLiteral(":ЗУ%1").arg(i + 1);
        const QString old = QStringLiteral("50:01:0101001:%1").arg(i + 1);
        p.collPolygons.Add(StatementsRing(5, formed, x, y, 40, 8), formed);
        p.collPolygons.Add(StatementsRing(15, old, x, y, 20, 8), old);
    }
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours(false);
}

void BM_Protocol(benchmark::State& state) {
    ProtocolProject(int(state.range(0)));
    const QByteArray bytes = StatementsTemplate("Protocol.fods");
    for (auto _ : state) {
        state.PauseTiming();
        auto book = office::readWorkbookBytes(bytes, QStringLiteral("bench"));
        state.ResumeTiming();
        VedMP::FillProtocol(book->sheet(1));
        benchmark::DoNotOptimize(book.get());
    }
    const QString text = VedMP::ProtocolText(false);
    if (text.count(QStringLiteral(" = ")) != 2 * int(state.range(0))) std::abort();
}

void BM_ProtocolFloor(benchmark::State& state) {
    ProtocolProject(int(state.range(0)));
    struct Entry {
        QString formed, old, area;
    };
    std::vector<Entry> entries;
    const auto& pr = Servis::project();
    for (qsizetype i = 1; i <= pr.collPolygonsPrekr.Count(); ++i) {
        const auto& old = pr.collPolygonsPrekr.Item(i);
        entries.push_back({pr.collPolygonsObr->Item(i)->OboznT(true, false, false), old->OboznT(false, false, false),
                           Servis::NumText(old->TAVtoDoc(0)) + QStringLiteral("кв.м.")});
    }
    for (auto _ : state) {
        QString oldText, newText;
        for (const Entry& e : entries) {
            if (!oldText.isEmpty()) oldText += u'\n';
            oldText += e.old + QStringLiteral(" = ") + e.old + u'\n' + e.old + QStringLiteral(" = ") + e.area;
            if (!newText.isEmpty()) newText += u'\n';
            newText += e.formed + QStringLiteral(" = ") + e.old + u'\n' + e.formed + QStringLiteral(" = ") + e.area;
        }
        auto book = office::newWorkbook();
        Servis::SetCellValue(book->sheet(1), 5, 1, oldText);
        Servis::SetCellValue(book->sheet(1), 5, 2, newText);
        benchmark::DoNotOptimize(book.get());
    }
}

BENCHMARK(BM_AreaStatement)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaStatementFloor)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Protocol)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProtocolFloor)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
