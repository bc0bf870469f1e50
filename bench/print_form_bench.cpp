// The print form's sheet. The A4 preview (96 dpi) of a boundary plan's drawing of 1,000 and
// 10,000 formed parcels of 40 points at 1:500 and 1:10,000, composed whole by the form (the
// drawing's contours gathered, the frame, title and legend, the three passes, the mask of the
// margins, the page kept), beside the main map drawing the same contours into an image of the
// page's pixel size at the same scale and centre (the goal: at most 2×). At 1:500 and 1,000, 3,000
// and 10,000 parcels: the composition again, the form's first composition (made and composed, what
// opening it costs), the main map, and the anchor: QPainter into a QPdfWriter of an A4 page drawing
// the same contours. The peak growth of resident memory of composing the A0 sheet of the 10,000
// parcels at 1:500.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QComboBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/preview/print_preview.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/print/print_setting.h"
#include "model/print/print_view.h"
#include "platform/printers.h"
#include "print/preview/document.h"
#include "render/polapi.h"
#include "render/polygons_draw.h"
#include "view/print/frm_print.h"

namespace {

constexpr int kPoints = 40;

// The parcels 100 m apart, a hundred to a row: the parcel in the middle of the layout.
void Centre(int parcels, double& X, double& Y) {
    const int rows = (parcels + 99) / 100;
    X = 100.0 * 49;
    Y = 100.0 * ((rows - 1) / 2);
}

// A program folder of the run's own, so that the form's stored settings go nowhere else.
QTemporaryDir& Home() {
    static QTemporaryDir dir;
    static const bool set = qputenv("VEMORA_HOME", dir.path().toLocal8Bit());
    (void)set;
    return dir;
}

void Plan(int parcels) {
    Home();
    bench::DivisionProject(parcels, kPoints);
    // New boundaries: the parcels' outlines are red on the sheet and on the map.
    for (const auto& c : Servis::project().collPolygons) c->TochkiIsNew(true);
    PolAPI::ResetState();
    platform::ResetPrinter();
    auto& pr = Servis::project();
    pr.objPrintView = std::make_shared<tavPrintView>();
    pr.objPrintSetting = std::make_shared<tavPrintSetting>();
    pr.bytPrintCherteg = 255;
    Servis::PolygonsSort(true);
}

// The form open on the boundary plan's drawing (kind 0) at the scale, centred on the layout.
std::unique_ptr<frmPrint> Sheet(int parcels, int denominator) {
    Plan(parcels);
    tavTochka c;
    Centre(parcels, c.X, c.Y);
    Servis::project().objPrintView->GetSetting(0, true)->SetCenter(c);
    auto f = std::make_unique<frmPrint>();
    f->tochkaCentr = std::make_shared<tavTochka>(c);
    f->Form_Load();
    f->Form_Activate();
    f->cboCherteg->setCurrentIndex(f->cboCherteg->findData(0));
    f->cboCherteg_Click();
    f->cboMashtab->setCurrentText(QString::number(denominator));
    return f;
}

// The middle third of the page, where the parcel at the centre lies, is inked: the contours
// were drawn (the frame, title and legend lie outside it).
bool Drawn(benchmark::State& state, const QImage& img) {
    const QRect middle(img.width() / 3, img.height() / 3, img.width() / 3, img.height() / 3);
    return bench::Expect(state, bench::InkedShare(img.copy(middle)) > 0.001, "no parcel was drawn");
}

void Preview(benchmark::State& state, int parcels, int denominator) {
    auto f = Sheet(parcels, denominator);
    const int before = f->compositions;
    f->CreateDoc(false, false);
    const QImage& page = f->tavPP->Document().PagePicture();
    if (!bench::Expect(state, f->compositions == before + 1 && page.size() == QSize(794, 1123),
                       "the A4 page was not composed"))
        return;
    if (!Drawn(state, page)) return;
    for (auto _ : state) f->CreateDoc(false, false);
    state.counters["parcels"] = parcels;
    state.counters["contours_drawn"] = double(PolAPI::state().sheetContours.Count());
}

// The main map: the same transform, the map's whole drawing into an image of the page's size.
void MapPeer(benchmark::State& state, int parcels, int denominator) {
    Plan(parcels);
    auto& v = Servis::view();
    double X = 0, Y = 0;
    Centre(parcels, X, Y);
    v.dblPixelsPerMMX = v.dblPixelsPerMMY = 96 / 25.4;
    v.ViewWidth = 210;
    v.ViewHeight = 297;
    v.ViewScale = denominator / 1000.0;
    v.ViewWorldX0 = X;
    v.ViewWorldY0 = Y;
    v.ViewScreenX0 = v.ViewWidth / 2;
    v.ViewScreenY0 = v.ViewHeight / 2;
    QImage img(794, 1123, QImage::Format_RGB32);
    const auto draw = [&] {
        img.fill(Qt::white);
        QPainter p(&img);
        PolAPI::DrawPolygons(p, false, true, 0);
    };
    draw();
    if (!Drawn(state, img)) return;
    for (auto _ : state) draw();
    state.counters["parcels"] = parcels;
}

// The anchor: QPainter into a QPdfWriter of an A4 page drawing the same contours outlined at the
// same scale and centre (those whose extent meets the page), the PDF written into memory.
void PdfPeer(benchmark::State& state, int parcels, int denominator) {
    Plan(parcels);
    double X = 0, Y = 0;
    Centre(parcels, X, Y);
    // Millimetres on paper per metre on the ground; the page's centre over the layout's centre.
    const double k = 1000.0 / denominator, w = 210, h = 297;
    std::vector<QPolygonF> rings;
    for (const auto& c : Servis::project().collPolygons) {
        QPolygonF ring;
        for (const auto& t : *c->objTochki) ring << QPointF(w / 2 + (t->Y - Y) * k, h / 2 - (t->X - X) * k);
        if (ring.boundingRect().intersects(QRectF(0, 0, w, h))) rings.push_back(ring);
    }
    const auto draw = [&] {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&out);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(1200);
        QPainter p(&pdf);
        p.scale(pdf.resolution() / 25.4, pdf.resolution() / 25.4);
        p.setPen(QPen(Qt::red, 0.2));
        for (const QPolygonF& r : rings) p.drawPolygon(r);
        p.end();
        return out.size();
    };
    if (!bench::Expect(state, !rings.empty() && draw() > 1000, "no contour on the page")) return;
    for (auto _ : state) benchmark::DoNotOptimize(draw());
    state.counters["contours_drawn"] = double(rings.size());
}

// What the engineer waits for on opening the form: the form made and its first composition.
void FirstComposition(benchmark::State& state, int parcels, int denominator) {
    Plan(parcels);
    for (auto _ : state) {
        state.PauseTiming();
        Plan(parcels);
        state.ResumeTiming();
        auto f = Sheet(parcels, denominator);
        f->CreateDoc(false, false);
        benchmark::DoNotOptimize(f->tavPP->Document().PagePicture().constBits());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

// At three sizes over ten times at 1:500: the composition again (as after a setting changed),
// the form's first composition, the main map's drawing and the anchor.
void BM_SheetA4At500(benchmark::State& s) { Preview(s, int(s.range(0)), 500); }
void BM_SheetA4At500First(benchmark::State& s) { FirstComposition(s, int(s.range(0)), 500); }
void BM_SheetA4At500MapPeer(benchmark::State& s) { MapPeer(s, int(s.range(0)), 500); }
void BM_SheetA4At500AnchorPdfWriter(benchmark::State& s) { PdfPeer(s, int(s.range(0)), 500); }
BENCHMARK(BM_SheetA4At500)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4At500First)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4At500MapPeer)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4At500AnchorPdfWriter)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SheetA4_1000_500(benchmark::State& s) { Preview(s, 1000, 500); }
void BM_SheetA4_1000_500_MapPeer(benchmark::State& s) { MapPeer(s, 1000, 500); }
void BM_SheetA4_1000_10000(benchmark::State& s) { Preview(s, 1000, 10000); }
void BM_SheetA4_1000_10000_MapPeer(benchmark::State& s) { MapPeer(s, 1000, 10000); }
void BM_SheetA4_10000_500(benchmark::State& s) { Preview(s, 10000, 500); }
void BM_SheetA4_10000_500_MapPeer(benchmark::State& s) { MapPeer(s, 10000, 500); }
void BM_SheetA4_10000_10000(benchmark::State& s) { Preview(s, 10000, 10000); }
void BM_SheetA4_10000_10000_MapPeer(benchmark::State& s) { MapPeer(s, 10000, 10000); }
BENCHMARK(BM_SheetA4_1000_500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4_1000_500_MapPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4_1000_10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4_1000_10000_MapPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4_10000_500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4_10000_500_MapPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4_10000_10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetA4_10000_10000_MapPeer)->Unit(benchmark::kMillisecond);

// The A0 sheet: the paper chosen on the open form composes it; its peak growth of resident
// memory, then the time of a composition.
void BM_SheetA0_10000_500(benchmark::State& state) {
    auto f = Sheet(10000, 500);
    const int a0 = f->cboFormat->findData(141);
    if (!bench::Expect(state, a0 >= 0, "no A0 paper")) return;
    f->cboFormat->setCurrentIndex(a0);
    const double peak = bench::PeakGrowthMb([&] { f->cboFormat_Click(); });
    const QImage& page = f->tavPP->Document().PagePicture();
    if (!bench::Expect(state, page.width() > 3000 && page.height() > 4400, "the A0 page was not composed")) return;
    if (!Drawn(state, page)) return;
    for (auto _ : state) f->CreateDoc(false, false);
    state.counters["peak_growth_MB"] = peak;
    state.counters["page_MB"] = double(page.sizeInBytes()) / (1 << 20);
}
BENCHMARK(BM_SheetA0_10000_500)->Unit(benchmark::kMillisecond);

}  // namespace
