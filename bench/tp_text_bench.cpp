// The technical plan's text part beside its anchor and the floors of the same cells in the same
// run: the whole text part of a project of 2 to 20 building blocks × 10 contours × 50 points (one
// location sheet per block) beside libzip packing the very entries of the document written (the
// anchor) and the same cells written straight into empty sheets of a new document and saved; the
// coordinate rows of one block of 1,000 to 10,000 points in two zones beside the same cells written
// straight into an empty sheet (the growth); the declaration of 1 to 10 blocks over a form whose
// three sheets hold 2,000 tag cells among 100,000 filled cells beside reading and writing back the
// same cells unchanged; the characteristics of 100 to 1,000 buildings (the growth).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "anchors.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/environment.h"
#include "reports/office/office_layer.h"
#include "reports/technical_plan/declaration.h"
#include "reports/technical_plan/ved_tp.h"

namespace {

// A program folder holding the shipped template; documents land in its Reports/.
struct TPBenchHome {
    QTemporaryDir dir;
    TPBenchHome() {
        qputenv("VEMORA_HOME", dir.path().toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("Templates/Text")));
        QFile::copy(QStringLiteral(VEMORA_SOURCE_DIR "/data/Templates/Text/TP.fods"),
                    dir.filePath(QStringLiteral("Templates/Text/TP.fods")));
        platform::setViewer([](const QString&) { return true; });
    }
    void Clean() const { QDir(dir.filePath(QStringLiteral("Reports"))).removeRecursively(); }
};

TPBenchHome& Home() {
    static TPBenchHome home;
    return home;
}

// A technical plan of blocks × contours building contours of points each, in two zones.
void TPBenchProject(int blocks, int contours, int points) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 0;
    p.bytCodeTypeTP = 0;
    p.bytCoordZoneProject = 1;
    for (int b = 0; b < blocks; ++b)
        for (int c = 0; c < contours; ++c) {
            auto contour = std::make_shared<tavPolygon>();
            contour->Name = QStringLiteral("%1-%2").arg(b).arg(c);
            contour->SetTipPod(35);
            contour->TreeLevel = c == 0 ? 0 : 1;
            for (int i = 0; i < points; ++i)
                contour->AddTochka(QString::number(i + 1), 400000 + b * 100 + c * 5 + (i % 2) * 3,
                                   2200000 + i * 0.5, false);
            p.collPolygons.Add(contour, contour->Name);
        }
}

// The cells of one contour's point rows written in place: A the number, B the name, C and D the
// coordinates, E "-", F the accuracy, H the position text, J and K the heights.
void TPBenchFloorRows(office::Sheet* sheet, int& row, const tavPolygon& contour, bool first) {
    const qsizetype n = contour.objTochki->Count();
    for (qsizetype j = 1; j <= n + 1; ++j) {
        const tavTochka& pt = *contour.objTochki->Item(j <= n ? j : 1);
        ++row;
        if (j == 1 && first) Servis::SetCellValue(sheet, row, 1, contour.TempNumberKontur.str());
        Servis::SetCellValue(sheet, row, 2, pt.NameFullOKS());
        Servis::SetCellValue(sheet, row, 3, pt.X2(0));
        Servis::SetCellValue(sheet, row, 4, pt.Y2(0));
        Servis::SetCellValue(sheet, row, 5, QStringLiteral("-"));
        Servis::SetCellValue(sheet, row, 6, pt.SKPtoDoc(&contour, false));
        if (j == 1) Servis::SetCellValue(sheet, row, 8, contour.UndergroundText());
        Servis::SetCellValue(sheet, row, 10, pt.H1str());
        Servis::SetCellValue(sheet, row, 11, pt.H2str());
    }
}

void BM_TPWholeTextPart(benchmark::State& state) {
    const TPBenchHome& home = Home();
    TPBenchProject(int(state.range(0)), 10, 50);
    for (auto _ : state) {
        const QStringList written = VedTP::MakeTP(false);
        if (written.size() != 1) std::abort();
        state.PauseTiming();
        home.Clean();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 10 * 50);
}

// The anchor: libzip packing the very entries of the text part written.
void BM_TPWholeTextPartAnchorLibzip(benchmark::State& state) {
    Home();
    TPBenchProject(int(state.range(0)), 10, 50);
    const QStringList written = VedTP::MakeTP(false);
    if (written.size() != 1) std::abort();
    bench::LibzipAnchor(state, written.first());
}

// The floor: each block's cells written straight into a sheet of its own, and the document saved.
void BM_TPWholeTextPartFloor(benchmark::State& state) {
    const TPBenchHome& home = Home();
    TPBenchProject(int(state.range(0)), 10, 50);
    Servis::BuildOKSColl(false, true, false);
    const QString path = home.dir.filePath(QStringLiteral("floor.ods"));
    for (auto _ : state) {
        auto book = office::newWorkbook();
        int b = 0;
        for (const auto& block : *Servis::project().collOKS) {
            office::Sheet* sheet = book->addSheet(QStringLiteral("Местоположение (%1)").arg(++b));
            int row = 9;
            for (const auto& contour : block->collPolygonsON) TPBenchFloorRows(sheet, row, *contour, true);
        }
        QString reason;
        if (!office::saveOds(*book, path, reason)) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 10 * 50);
}

// One block of 20 contours, their points in two zones, into the template's location sheet.
void BM_TPCoordinateRows(benchmark::State& state) {
    Home();
    TPBenchProject(1, 20, int(state.range(0) / 20));
    Servis::BuildOKSColl(false, true, false);
    tavOKS& block = *Servis::project().collOKS->Item(1);
    block.FirstPolygon->Zones->Add(1);
    block.FirstPolygon->Zones->Add(2);
    for (auto _ : state) {
        state.PauseTiming();
        office::Sheet* sheet = nullptr;
        auto book = Servis::OfficeOpenWorkbook(sheet, 0, QString::fromLatin1(VedTP::kTemplateTP), 0,
                                               QStringLiteral("Местоположение"));
        state.ResumeTiming();
        int row = 9;
        VedTP::AddOksKoorRows(sheet, block, row, 9, 2, 1, false, false);
        if (row < state.range(0)) std::abort();
        benchmark::DoNotOptimize(row);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// The floor: the same cells written straight, the second zone below the first.
void BM_TPCoordinateRowsFloor(benchmark::State& state) {
    Home();
    TPBenchProject(1, 20, int(state.range(0) / 20));
    Servis::BuildOKSColl(false, true, false);
    const tavOKS& block = *Servis::project().collOKS->Item(1);
    for (auto _ : state) {
        auto book = office::newWorkbook();
        office::Sheet* sheet = book->sheet(1);
        int row = 9;
        for (int zone = 0; zone < 2; ++zone) {
            row += zone * 4;
            for (const auto& contour : block.collPolygonsON) {
                ++row;
                Servis::SetCellValue(sheet, row, 1, contour->TempNumberKontur.str());
                TPBenchFloorRows(sheet, row, *contour, true);
            }
        }
        benchmark::DoNotOptimize(row);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// A declaration form of three sheets, 200 rows × 167 columns filled each, every 50th cell a tag.
constexpr int kFormRows = 200, kFormColumns = 167, kFormTagEvery = 50;

void TPBenchForm() {
    auto book = office::newWorkbook();
    book->addSheet(QStringLiteral("Лист2"));
    book->addSheet(QStringLiteral("Лист3"));
    static const char* const tags[] = {"#B#", "#AREA#", "#NAME_OKS#", "#DECLARANT_PERSON_SURNAME#", "#STREET#",
                                       "Стены: #W1# #W3#"};
    int k = 0;
    for (int i = 1; i <= 3; ++i)
        for (int r = 1; r <= kFormRows; ++r)
            for (int c = 1; c <= kFormColumns; ++c, ++k)
                Servis::SetCellValue(book->sheet(i), r, c,
                                     k % kFormTagEvery == 0 ? QString::fromUtf8(tags[(k / kFormTagEvery) % 6])
                                                            : QStringLiteral("текст %1").arg(k));
    QString reason;
    if (!office::saveOds(*book, Home().dir.filePath(QStringLiteral("Templates/Text/Declaration.ods")), reason)) std::abort();
}

void BM_TPDeclaration(benchmark::State& state) {
    const TPBenchHome& home = Home();
    TPBenchProject(int(state.range(0)), 1, 4);
    TPBenchForm();
    for (auto _ : state) {
        const QStringList written = VedTP::MakeDeclaration(false, 0);
        if (written.size() != state.range(0)) std::abort();
        state.PauseTiming();
        home.Clean();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: per block the same form opened, its three rectangles read once, the same tag cells
// written back unchanged, and the document written.
void BM_TPDeclarationFloor(benchmark::State& state) {
    const TPBenchHome& home = Home();
    TPBenchProject(int(state.range(0)), 1, 4);
    TPBenchForm();
    for (auto _ : state) {
        for (int b = 0; b < state.range(0); ++b) {
            office::Sheet* sheet = nullptr;
            auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(VedTP::kTemplateDeclaration), 0);
            for (int i = 1; i <= 3; ++i) {
                office::Sheet* s = book->sheet(i);
                const auto cells = Servis::GetRangeValues(s, 1, 1, 500, 200);
                for (int r = 1; r <= kFormRows; ++r)
                    for (int c = 1; c <= kFormColumns; ++c) {
                        const QString text = cells[size_t(r)][size_t(c)].toString();
                        if (text.contains(u'#')) Servis::SetCellValue(s, r, c, text);
                    }
            }
            if (Servis::OfficeFinishWorkbook(book, 1, QString()).isEmpty()) std::abort();
        }
        state.PauseTiming();
        home.Clean();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TPCharacteristics(benchmark::State& state) {
    Home();
    TPBenchProject(int(state.range(0)), 1, 4);
    VedTP::TPReport report;
    VedTP::InitTPReport(report);
    for (auto _ : state) {
        state.PauseTiming();
        office::Sheet* sheet = nullptr;
        auto book = Servis::OfficeOpenWorkbook(sheet, 0, QString::fromLatin1(VedTP::kTemplateTP), 0,
                                               QStringLiteral("Характеристики"));
        state.ResumeTiming();
        VedTP::FillCharacteristics(report, sheet, 0);
        benchmark::DoNotOptimize(sheet);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_TPDeclaration)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TPDeclarationFloor)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TPCharacteristics)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TPWholeTextPart)->Arg(2)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TPWholeTextPartAnchorLibzip)->Arg(2)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TPWholeTextPartFloor)->Arg(2)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TPCoordinateRows)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TPCoordinateRowsFloor)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
