// The basemap of a print sheet beside the main map's basemap drawing, in the same run: the print
// form's DrawPodlogka of a sheet at 1:500 near Moscow from a tile cache of 200 tiles (the virtual
// page made white, the tile layer drawn white-backed, blended at 80 % and turned by the grid's
// angle) beside the main map's pass over the same tiles into an image of the same pixel size
// (the view placed, the cached tiles drawn on a transparent layer, the layer laid turned onto the
// view by its own alpha). Papers A4 to A1 portrait give the growth; counter ratio = ours / peer,
// tiles = the tiles the sheet covers. The tiles are kept decoded between drawings in both, as
// the program keeps them; the first drawing (every tile decoded) is measured apart.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/print/print_setting.h"
#include "model/print/print_view.h"
#include "model/services/tiles.h"
#include "online/tile_images.h"
#include "online/wms.h"
#include "platform/printers.h"
#include "render/polapi.h"
#include "render/raster.h"
#include "settings/global/coord_slots.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "support/scripted_rosreestr.h"
#include "view/print/frm_print.h"
#include "view/print/print_sheet_seam.h"

namespace {

// The plane centre of the sheets (MSK-50 zone 2 near Moscow).
constexpr double kX = 470020, kY = 2200020;
constexpr int kCacheColumns = 10, kCacheRows = 20;

QImage BenchTile(int seed) {
    QImage image(256, 256, QImage::Format_RGB32);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) image.setPixel(c, r, qRgb((seed * 37 + c) % 256, (r * 3) % 256, (c ^ r) % 256));
    return image;
}

struct SheetBench {
    QTemporaryDir home;
    std::unique_ptr<frmPrint> form;
    std::shared_ptr<tavWMSsetting> source;
    QString folder;
    SheetBench() {
        qputenv("VEMORA_HOME", home.path().toLocal8Bit());
        PrintSheet::setPrinters(nullptr);
        platform::ResetPrinter();
        testing_support::UseWGS(true);
        auto& g = Servis::settings();
        g.strCacheDir = home.path() + QStringLiteral("/cache/");
        g.bytDownloadPKKtype = 0;
        auto& pr = Servis::project();
        pr.objTiles = std::make_shared<tavTiles>();
        pr.objPrintView = std::make_shared<tavPrintView>();
        pr.objPrintSetting = std::make_shared<tavPrintSetting>();
        pr.bytPrintCherteg = 255;
        // A source nobody answers: everything drawn comes from the cache.
        source = std::make_shared<tavWMSsetting>();
        source->Name = QStringLiteral("Тайлы");
        source->Connection = QStringLiteral("http://127.0.0.1:9/{Z}/{X}/{Y}.png");
        tavXML::settingsLists().collWMSsettings.Add(source);
        folder = g.strCacheDir + QStringLiteral("Tiles/") + tavWMS::CacheKey(source->Connection) + u'/';

        auto& v = Servis::view();
        v.ViewScale = 0.5;
        v.ViewWorldX0 = kX;
        v.ViewWorldY0 = kY;
        form = std::make_unique<frmPrint>();
        form->tochkaCentr = std::make_shared<tavTochka>();
        form->tochkaCentr->X = kX;
        form->tochkaCentr->Y = kY;
        form->Form_Load();
        form->blnLoading = true;
        form->cboCADaddTiles->setCurrentIndex(1);
        form->tavSlider->setValue(80);
        form->blnLoading = false;
        Paper(210, 297);
        Servis::LoadWGSConvert(0, false);
        FillCache();
    }
    // The view of a paper at 1:500, the sheet centred.
    void Paper(double widthMM, double heightMM) {
        auto& v = Servis::view();
        v.dblPixelsPerMMX = v.dblPixelsPerMMY = 96 / 25.4;
        v.ViewScale = 0.5;
        v.ViewWidth = widthMM;
        v.ViewHeight = heightMM;
        form->CenterView();
    }
    // 200 tiles of zoom 19 (10 columns, 20 rows) about the sheets' centre.
    void FillCache() {
        tavWMS wms;
        Zadachi::XY c1, c2;
        wms.GetLimits(false, c1, c2);
        const auto grid = tavWMS::Grid(c1, c2, 19, false, 0, 0, 0, 0, 0);
        const qint64 x0 = (grid.x1 + grid.x2) / 2 - kCacheColumns / 2, y0 = (grid.y1 + grid.y2) / 2 - kCacheRows / 2;
        for (qint64 y = y0; y < y0 + kCacheRows; ++y)
            for (qint64 x = x0; x < x0 + kCacheColumns; ++x) {
                const QString file = tavWMS::TileFile(folder, 19, x, y, QString());
                QDir().mkpath(QFileInfo(file).absolutePath());
                BenchTile(int(x * 7 + y)).save(file, "PNG");
            }
    }
    // The tiles the current view covers.
    qint64 Covered() {
        tavWMS wms;
        Zadachi::XY c1, c2;
        wms.GetLimits(false, c1, c2);
        return tavWMS::Grid(c1, c2, 19, false, 0, 0, 0, 0, 0).Count();
    }
    QImage Sheet() {
        QImage page;
        form->DrawPodlogka(page, false);
        return page;
    }
    // The main map's pass over the same view.
    QImage MainMap() {
        const auto& v = Servis::view();
        const int w = Servis::RoundPixel(v.dblPixelsPerMMX * v.ViewWidth), h = Servis::RoundPixel(v.dblPixelsPerMMY * v.ViewHeight);
        QImage view(w, h, QImage::Format_RGB32);
        view.fill(Qt::white);
        PolAPI::CreateMemDC();
        {
            QPainter painter(&view);
            tavWMS wms;
            Zadachi::XY c1, c2;
            wms.GetLimits(false, c1, c2);
            QImage& layer = PolAPI::state().memLayer;
            qint32 errors = 0;
            if (wms.GetPNGfromPoleOSM(layer, *source, errors, false, true, false))
                PolAPI::DrawRaster(painter, 0, 0, 0, 0, layer, 0, 0, layer.width(), layer.height(), v.dblTileAngle, false,
                                   false, 0);
        }
        PolAPI::FreeMemDC();
        return view;
    }
    // Made once and kept to the end: the form is a window and outlives no application.
    static SheetBench& Get() {
        static SheetBench* b = new SheetBench;
        return *b;
    }
};

// Papers by their number in the A series (4 = A4 … 1 = A1), portrait.
void SetPaper(SheetBench& b, int a) {
    double w = 210, h = 297;
    for (int i = 4; i > a; --i) {
        const double longer = 2 * w;
        w = h;
        h = longer;
    }
    b.Paper(w, h);
}

void Run(benchmark::State& state, bool firstDrawing) {
    auto& b = SheetBench::Get();
    SetPaper(b, int(state.range(0)));
    const qint64 covered = b.Covered();
    const QImage sheet = b.Sheet();
    // The sheet's tiles are drawn: no white left at the middle of the page.
    if (!bench::Expect(state, !sheet.isNull() && sheet.pixel(sheet.width() / 2, sheet.height() / 2) != qRgb(255, 255, 255),
                       "no tile on the sheet"))
        return;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        if (firstDrawing) online::ForgetLayerImages();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(b.Sheet());
        const double ms = double(t.nsecsElapsed()) / 1e6;
        ours += ms;
        state.SetIterationTime(ms / 1000);
        if (firstDrawing) online::ForgetLayerImages();
        t.start();
        benchmark::DoNotOptimize(b.MainMap());
        peer += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["main_map_ms"] = peer / double(state.iterations());
    state.counters["ratio"] = ours / peer;
    state.counters["tiles"] = double(covered);
    state.counters["pixels"] = double(sheet.width()) * sheet.height();
}

void BM_SheetBasemap(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_SheetBasemap)->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SheetBasemapFirstDrawing(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_SheetBasemapFirstDrawing)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
