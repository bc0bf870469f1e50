// The complex works' text part beside the floor of the same cells in the same run: the whole
// workbook of 50 to 500 specified parcels × 50 points and 20 to 200 buildings × 10 points (the
// growth) beside libzip packing the very entries of the workbook written (the anchor) and the same
// cells written straight into empty sheets of a new document and saved.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "anchors.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/environment.h"
#include "reports/complex_works/ved_kkr.h"
#include "reports/office/office_layer.h"

namespace {

// A program folder holding the shipped template; documents land in its Reports/.
struct KKRBenchHome {
    QTemporaryDir dir;
    KKRBenchHome() {
        qputenv("VEMORA_HOME", dir.path().toUtf8());
        QDir().mkpath(dir.filePath(QStringLiteral("Templates/Text")));
        QFile::copy(QStringLiteral(VEMORA_SOURCE_DIR "/data/Templates/Text/KKR.fods"),
                    dir.filePath(QStringLiteral("Templates/Text/KKR.fods")));
        platform::setViewer([](const QString&) { return true; });
    }
    void Clean() const { QDir(dir.filePath(QStringLiteral("Reports"))).removeRecursively(); }
};

KKRBenchHome& Home() {
    static KKRBenchHome home;
    return home;
}

// A contour of the kind with its points on a circle about (x, y).
std::shared_ptr<tavPolygon> KKRBenchContour(qint32 kind, const QString& name, double x, double y, int points,
                                            double radius) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    c->TreeLevel = 0;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * i / points;
        c->AddTochka(QString::number(i + 1), x + radius * std::cos(a), y + radius * std::sin(a), false);
    }
    Servis::project().collPolygons.Add(c, name);
    return c;
}

// Complex works of n specified parcels of 50 points, each of the first 2n/5 with a building.
void KKRBenchProject(int parcels) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 4;
    p.strKvartalKKR = QStringLiteral("50:01:0101001");
    for (int i = 0; i < parcels; ++i) {
        const double x = 400000 + (i % 50) * 100, y = 2200000 + (i / 50) * 100;
        KKRBenchContour(0, QStringLiteral("50:01:0101001:%1").arg(i + 1), x, y, 50, 40);
        if (i < parcels * 2 / 5)
            KKRBenchContour(35, QStringLiteral("50:01:0101001:%1").arg(10000 + i), x, y, 10, 8);
    }
    Servis::PolygonsSort(true);
}

// The cells of one contour's point rows and boundary rows written in place.
void KKRBenchFloorParcel(office::Sheet* sheet, int& row, tavPolygon& contour) {
    const qsizetype n = contour.objTochki->Count();
    Servis::SetCellValue(sheet, row, 8, contour.OboznT(true));
    for (qsizetype j = 1; j <= n + 1; ++j) {
        const tavTochka& pt = *contour.objTochki->Item(j <= n ? j : 1);
        ++row;
        Servis::SetCellValue(sheet, row, 1, pt.NameFullUch());
        for (int column : {2, 3}) Servis::SetCellValue(sheet, row, column, QStringLiteral("-"));
        Servis::SetCellValue(sheet, row, 4, pt.X2_2str(0));
        Servis::SetCellValue(sheet, row, 5, pt.Y2_2str(0));
        Servis::SetCellValue(sheet, row, 6, pt.GeopointOpredToDoc(&contour));
        Servis::SetCellValue(sheet, row, 7, pt.SKPtoDoc(&contour, false));
        Servis::SetCellValue(sheet, row, 8, pt.FormulaToDoc(&contour));
    }
    for (qsizetype i = 1; i <= n; ++i) {
        ++row;
        Servis::SetCellValue(sheet, row, 1, contour.objTochki->Item(i)->NameFullUch());
        Servis::SetCellValue(sheet, row, 2, contour.objTochki->Item(i < n ? i + 1 : 1)->NameFullUch());
        Servis::SetCellValue(sheet, row, 3, contour.Rasst(i, true));
        Servis::SetCellValue(sheet, row, 4, QStringLiteral("-"));
        Servis::SetCellValue(sheet, row, 7, QStringLiteral("-"));
    }
    for (int k = 0; k < 10; ++k) Servis::SetCellValue(sheet, ++row, 7, QStringLiteral("-"));
}

void KKRBenchFloorBuilding(office::Sheet* sheet, int& row, tavPolygon& contour) {
    const qsizetype n = contour.objTochki->Count();
    for (qsizetype j = 1; j <= n + 1; ++j) {
        const tavTochka& pt = *contour.objTochki->Item(j <= n ? j : 1);
        ++row;
        Servis::SetCellValue(sheet, row, 2, pt.NameFullOKS());
        for (int column : {3, 4, 5, 8}) Servis::SetCellValue(sheet, row, column, QStringLiteral("-"));
        Servis::SetCellValue(sheet, row, 6, pt.X2_2str(0));
        Servis::SetCellValue(sheet, row, 7, pt.Y2_2str(0));
        Servis::SetCellValue(sheet, row, 9, pt.GeopointOpredToDoc(&contour));
        Servis::SetCellValue(sheet, row, 10, pt.SKPtoDoc(&contour, false));
        Servis::SetCellValue(sheet, row, 11, pt.FormulaToDoc(&contour));
    }
    for (int k = 0; k < 8; ++k) Servis::SetCellValue(sheet, ++row, 9, QStringLiteral("-"));
}

void BM_KKRWholeTextPart(benchmark::State& state) {
    const KKRBenchHome& home = Home();
    KKRBenchProject(int(state.range(0)));
    for (auto _ : state) {
        if (VedKKR::MakeKKR().isEmpty()) std::abort();
        state.PauseTiming();
        home.Clean();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The anchor: libzip packing the very entries of the text part written.
void BM_KKRWholeTextPartAnchorLibzip(benchmark::State& state) {
    Home();
    KKRBenchProject(int(state.range(0)));
    const QString written = VedKKR::MakeKKR();
    if (written.isEmpty()) std::abort();
    bench::LibzipAnchor(state, written);
}

// The floor: the parcels' and the buildings' cells written straight into two sheets, and saved.
void BM_KKRWholeTextPartFloor(benchmark::State& state) {
    const KKRBenchHome& home = Home();
    KKRBenchProject(int(state.range(0)));
    VedMP::CollectDocContours(true, false);
    Servis::BuildOKSColl(false, true, true, false);
    const QString path = home.dir.filePath(QStringLiteral("floor.ods"));
    for (auto _ : state) {
        auto book = office::newWorkbook();
        office::Sheet* parcels = book->sheet(1);
        int row = 2;
        for (const auto& p : *Servis::project().collPolygonsUtochn) KKRBenchFloorParcel(parcels, row, *p);
        office::Sheet* buildings = book->addSheet(QStringLiteral("ОКСы"));
        row = 2;
        for (const auto& b : *Servis::project().collOKS) KKRBenchFloorBuilding(buildings, row, *b->FirstPolygon);
        QString reason;
        if (!office::saveOds(*book, path, reason)) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_KKRWholeTextPart)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KKRWholeTextPartAnchorLibzip)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KKRWholeTextPartFloor)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);
