// The basemaps of a sheet on the print form: the virtual page, a raster folder under the contours
// of a boundary-plan drawing printed to PDF, a tile source and the public map's layer from a fake
// server on 127.0.0.1 with the form's own downloader, grey, the loading guard, and a project
// without WGS-84 parameters.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include "common/file_bytes.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/preview/print_preview.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/print/print_setting.h"
#include "model/print/print_view.h"
#include "model/services/tiles.h"
#include "online/download.h"
#include "online/rasters.h"
#include "online/tile_images.h"
#include "platform/printers.h"
#include "settings/global/pkk_layers.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "settings/setting_file.h"
#include "sheet_project.h"
#include "support/fake_http_server.h"
#include "support/png_bytes.h"
#include "support/scripted_rosreestr.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/print/frm_print.h"
#include "view/print/print_sheet_seam.h"

using testing_support::Answered;
using testing_support::FakeAnswer;
using testing_support::ScopedScriptedUi;

namespace sheet_basemaps {

QString Ru(const char* utf8) { return QString::fromUtf8(utf8); }

// The plane point of the parcel's south-west corner: near Moscow in the zone of UseWGS.
constexpr double kX = 470000, kY = 2200000;

bool Near(QColor c, int r, int g, int b, int tolerance) {
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
           std::abs(c.blue() - b) <= tolerance;
}

// The share of the image's pixels the predicate holds for.
template <class P>
double Share(const QImage& image, P pred) {
    if (image.isNull()) return 0;
    qint64 n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += pred(QColor(image.pixel(x, y))) ? 1 : 0;
    return double(n) / (double(image.width()) * image.height());
}

bool White(QColor c) { return c.red() == 255 && c.green() == 255 && c.blue() == 255; }

// How the fake answers the tiles and the public map's images.
enum class Serve { Images, NotFound, Garbage, Silent };

// A boundary plan at 1:500 on A4 with 10 mm margins, the built-in "Файл PDF" printer, sources
// in the settings (a raster folder and a tile server), the public map's service and tiles on one
// fake server: the tiles solid blue, the public map's images solid red.
class SheetBasemaps : public ::testing::Test {
protected:
    void SetUp() override {
        PrintSheet::setPrinters(nullptr);
        platform::ResetPrinter();
        PrintSheet::ResetSheetRules();
        static const int font =
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        ASSERT_GE(font, 0);
        auto& g = Servis::settings();
        g.poleFontName = QStringLiteral("DejaVu Sans");
        g.strCacheDir = home.file(QStringLiteral("cache")) + u'/';
        g.bytDownloadPKKtype = 0;
        g.intPKKupdate = 7;
        Servis::blnPKKsettings(17) = Servis::blnPKKsettings(21) = Servis::blnPKKsettings(25) = true;
        g.blnPKKzones = g.blnPKKzonesTerr = g.blnPKKbounds = g.blnPKKanno = false;
        tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKimageUrl"), server.Base());
        Servis::startup().lngDownloadPending = 0;
        testing_support::UseWGS(true);

        print_test::SheetProject(kX, kY, false);
        auto& pr = Servis::project();
        pr.bytVidRabot = 0;
        pr.objTiles = std::make_shared<tavTiles>();
        auto parcel = std::make_shared<tavPolygon>();
        parcel->TipPod = 5;
        parcel->Name = Ru(":ЗУ1");
        const double corners[4][2] = {{kX + 40, kY}, {kX + 40, kY + 40}, {kX, kY + 40}, {kX, kY}};
        for (int i = 0; i < 4; ++i) {
            parcel->AddTochka(QString::number(i + 1), corners[i][0], corners[i][1]);
            parcel->objTochki->Item(i + 1)->IsNew = true;
        }
        parcel->KalkMaxMin(true);
        pr.collPolygons.Add(parcel, parcel->Name);

        WriteRasters();
        auto raster = std::make_shared<tavWMSsetting>();
        raster->Name = Ru("Растры");
        raster->TypeConnection = 1;
        raster->FileRaster = home.file(QStringLiteral("rasters"));
        auto tiles = std::make_shared<tavWMSsetting>();
        tiles->Name = Ru("Тайлы");
        tiles->Connection = server.Base() + QStringLiteral("/{Z}/{X}/{Y}.png");
        auto& sources = tavXML::settingsLists().collWMSsettings;
        sources.Add(raster);
        sources.Add(tiles);
        server.AnswerBy([this](const testing_support::SeenRequest& r) {
            const bool image = r.path == "/export";
            switch (serve) {
            case Serve::NotFound: return Answered(404, "");
            case Serve::Garbage: return Answered(200, "<html>no tile</html>", "image/png");
            case Serve::Silent: {
                FakeAnswer a;
                a.silent = true;
                return a;
            }
            case Serve::Images: break;
            }
            return image ? Answered(200, red, "image/png") : Answered(200, blue, "image/png");
        });
    }
    void TearDown() override {
        form.reset();
        tavXML::ResetSettingsLists();
        online::ForgetLayerImages();
        tavCoordinatesConvert::ResetState();
        PrintSheet::ResetSheetRules();
    }
    // A solid red PNG of 100 × 100 m centred on the parcel, with its table, and a table that
    // names no image.
    void WriteRasters() {
        const QString folder = home.file(QStringLiteral("rasters"));
        QDir().mkpath(folder);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        ASSERT_TRUE(image.save(folder + QStringLiteral("/red.png")));
        const auto point = [](double east, double north, int px, int py, int n) {
            return QStringLiteral(" (%1,%2) (%3,%4) Label \"%5\",\r\n").arg(east, 0, 'f', 1).arg(north, 0, 'f', 1).arg(px).arg(py).arg(n);
        };
        const QString tab = QStringLiteral("!table\r\n!version 300\r\nDefinition Table\r\n File \"red.png\"\r\n Type \"RASTER\"\r\n") +
                            point(kY - 30, kX + 70, 0, 0, 1) + point(kY + 70, kX + 70, 100, 0, 2) +
                            point(kY + 70, kX - 30, 100, 100, 3) + QStringLiteral(" CoordSys NonEarth Units \"m\"\r\n");
        tavSignature::SaveBytes(folder + QStringLiteral("/red.tab"), tab.toLatin1());
        tavSignature::SaveBytes(folder + QStringLiteral("/broken.tab"), "Definition Table\r\n File \"none.png\"\r\n");
    }
    // Opens the form on the boundary plan's drawing (kind 0), centred on the parcel.
    frmPrint& Open() {
        tavTochka c;
        c.X = kX + 20;
        c.Y = kY + 20;
        Servis::project().objPrintView->GetSetting(0, true)->SetCenter(c);
        form = std::make_unique<frmPrint>();
        form->tochkaCentr = std::make_shared<tavTochka>();
        form->Form_Load();
        form->Form_Activate();
        form->cboCherteg->setCurrentIndex(form->cboCherteg->findData(0));
        form->cboCherteg_Click();
        EXPECT_EQ(form->cboMashtab->currentText(), QStringLiteral("500"));
        return *form;
    }
    void WaitForDownloads() {
        if (form->objDownload->CurrentCount() == 0) return;
        QEventLoop loop;
        QObject::connect(form->objDownload, &tavDownload::FinishedAll, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // Waited for however long it takes: the test's own time-out ends a wait that never does.
        loop.exec();
    }
    QString Status() const { return form->statusPanel->text(); }
    QImage PrintedPage() {
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        {
            ScopedScriptedUi ui;
            ui->ExpectSaveFile(pdf);
            form->cmdPrint[0]->click();
        }
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QImage(dir.filePath(QStringLiteral("page.png")));
    }

    testing_support::TempHome home;
    testing_support::FakeHttpServer server;
    QTemporaryDir dir;
    Serve serve = Serve::Images;
    std::string red = testing_support::SolidPng(QColor(255, 0, 0), 1024);
    std::string blue = testing_support::SolidPng(QColor(0, 0, 255), 256);
    std::unique_ptr<frmPrint> form;
};

}  // namespace sheet_basemaps

using namespace sheet_basemaps;

TEST_F(SheetBasemaps, TheControlsAreOnAndNoBasemapMakesNoVirtualPage) {
    frmPrint& f = Open();
    for (QWidget* w : {static_cast<QWidget*>(f.cboCADaddTiles), static_cast<QWidget*>(f.chkPKK),
                       static_cast<QWidget*>(f.tavSlider)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f.cboCADaddTiles->count(), 3);
    EXPECT_FALSE(f.chkToGray->isEnabled());
    // No source, "ПКК" unticked: no layer and no virtual page made (a white one changes nothing).
    EXPECT_GT(f.compositions, 0);
    EXPECT_EQ(f.layerImages, 0);
    EXPECT_TRUE(f.hdcVirtual.isNull());
    EXPECT_TRUE(server.Requests().empty());
    // A page of no height stays empty, the raster source chosen or not.
    f.cboCADaddTiles->setCurrentIndex(1);
    const int layers = f.layerImages;
    ASSERT_GT(layers, 0);
    Servis::view().ViewHeight = 0;
    QImage page(10, 10, QImage::Format_RGB32);
    page.fill(Qt::black);
    f.DrawPodlogka(page, false);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(f.layerImages, layers);
}

TEST_F(SheetBasemaps, WhileLoadingTheListSetsTheSourceOnlyAndPkkStillSetsGrey) {
    frmPrint& f = Open();
    const int n = f.compositions;
    f.blnLoading = true;
    f.cboCADaddTiles->setCurrentIndex(1);
    EXPECT_EQ(f.objWMSsetting, tavXML::settingsLists().collWMSsettings.Item(1));
    EXPECT_EQ(Servis::startup().lngTilesPrint, 1);
    // The good table read, the broken one skipped with a status text.
    ASSERT_TRUE(f.objRastersPrint);
    EXPECT_EQ(f.objRastersPrint->Items().size(), 1);
    EXPECT_TRUE(Status().contains(Ru("broken.tab"))) << Status().toStdString();
    f.chkPKK->setChecked(true);
    EXPECT_TRUE(f.chkToGray->isEnabled());
    f.chkPKK->setChecked(false);
    EXPECT_FALSE(f.chkToGray->isEnabled());
    EXPECT_EQ(f.compositions, n);
    EXPECT_EQ(Servis::project().objPrintSetting->Tiles, 0);
    // The kind's stored settings choose the source and "ПКК" as the form sets its controls.
    f.blnLoading = false;
    auto& ps = *Servis::project().objPrintSetting;
    ps.Tiles = 2;
    ps.IsPKK = true;
    f.ShowSetting();
    EXPECT_EQ(f.objWMSsetting, tavXML::settingsLists().collWMSsettings.Item(2));
    EXPECT_FALSE(f.objRastersPrint);
    EXPECT_TRUE(f.chkToGray->isEnabled());
    EXPECT_EQ(f.compositions, n);
}

TEST_F(SheetBasemaps, RasterFolderUnderTheContoursOfThePrintedSheet) {
    frmPrint& f = Open();
    f.tavSlider->setValue(80);
    ASSERT_EQ(f.bytTransparency, 204);
    f.cboCADaddTiles->setCurrentIndex(1);
    EXPECT_EQ(Servis::project().objPrintSetting->Tiles, 1);
    EXPECT_EQ(Status(), Ru("Растровые подложки загружены"));
    EXPECT_TRUE(server.Requests().empty());  // a raster folder alone asks no server
    const QImage page = PrintedPage();
    ASSERT_FALSE(page.isNull());
    // At 254 dpi a millimetre is 10 pixels; the parcel's centre is the paper's middle and 1 m is
    // 2 mm. Inside the raster, off the contours (10 m north, 30 m east of the centre): red at 80 %.
    const QColor inside = page.pixelColor(1650, 1685);
    EXPECT_TRUE(Near(inside, 255, 51, 51, 3)) << inside.red() << "," << inside.green() << "," << inside.blue();
    // Outside the raster (the paper's margin) white. Over it the contours keep their own colours:
    // the parcel's east side its pure red, the point н2 at its north end its black.
    EXPECT_TRUE(Near(page.pixelColor(40, 1685), 255, 255, 255, 3));
    int greenest = 255, darkest = 255 * 3;
    for (int x = 1440; x <= 1460; ++x) greenest = std::min(greenest, page.pixelColor(x, 1300).green());
    for (int y = 1075; y <= 1095; ++y)
        for (int x = 1440; x <= 1460; ++x) {
            const QColor c = page.pixelColor(x, y);
            darkest = std::min(darkest, c.red() + c.green() + c.blue());
        }
    EXPECT_LT(greenest, 20);
    EXPECT_LT(darkest, 3 * 40);

    // Entry 0: the rasters stay loaded, none is drawn, no layer is made.
    const int layers = f.layerImages;
    f.cboCADaddTiles->setCurrentIndex(0);
    ASSERT_TRUE(f.objRastersPrint);
    EXPECT_EQ(f.objRastersPrint->Items().size(), 1);
    EXPECT_TRUE(f.hdcVirtual.isNull());
    EXPECT_EQ(f.layerImages, layers);
}

TEST_F(SheetBasemaps, TileSourceDownloadsThenTheSheetIsDrawnOnceFromTheCache) {
    frmPrint& f = Open();
    f.tavSlider->setValue(80);
    // The sheet reads the manual shift of its own source.
    Servis::project().objTiles->SetTile(quint8(tavTiles::TileOfPosition(2)));
    Servis::project().objTiles->SetMoveX(0.5);
    Servis::project().objTiles->SetTile(0);
    const int n = f.compositions;
    f.cboCADaddTiles->setCurrentIndex(2);
    EXPECT_EQ(Servis::project().objTiles->MoveXprint(), 0.5);
    EXPECT_EQ(f.compositions, n + 1);
    EXPECT_GT(f.objDownload->CurrentCount(), 0);
    EXPECT_EQ(Servis::startup().lngDownloadPending, 1);
    EXPECT_EQ(f.hdcVirtual.size(), QSize(794, 1123));  // the paper's preview pixels, once a basemap is on
    EXPECT_EQ(Share(f.hdcVirtual, White), 1.0);       // nothing cached yet
    WaitForDownloads();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.compositions, n + 2);
    EXPECT_EQ(Servis::startup().lngDownloadPending, 0);
    EXPECT_EQ(Status(), Ru("Загрузка данных с геопорталов завершена"));
    // Blue at 80 % over white, the layer turned by the grid's angle about the page's centre:
    // the page's corners are left white, the middles of its sides are covered.
    const QImage& page = f.hdcVirtual;
    const int w = page.width(), h = page.height();
    for (QPoint p : {QPoint(w / 2, h / 2), QPoint(2, h / 2), QPoint(w - 3, h / 2), QPoint(w / 2, 2)})
        EXPECT_TRUE(Near(page.pixelColor(p), 51, 51, 255, 2)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_TRUE(White(page.pixelColor(p))) << p.x() << "," << p.y();
    const size_t asked = server.Requests().size();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(f.compositions, n + 2);
    EXPECT_EQ(server.Requests().size(), asked);

    // With the flag clear the end of downloads only tells so; one file's end tells its attempts.
    f.ShowStatus(QString());
    f.objDownload_FinishedAll();
    EXPECT_EQ(f.compositions, n + 2);
    EXPECT_EQ(Status(), Ru("Загрузка данных с геопорталов завершена"));
    f.objDownload_Finished(QStringLiteral("19/1/2.png"), 0);
    EXPECT_EQ(Status(), Ru("Загружен файл: 19/1/2.png. Попыток: 1"));
}

TEST_F(SheetBasemaps, AFailingTileServerLeavesWhiteTilesAndRedrawsOnce) {
    for (Serve s : {Serve::NotFound, Serve::Garbage, Serve::Silent}) {
        SCOPED_TRACE(int(s));
        serve = s;
        Servis::project().objPrintView = std::make_shared<tavPrintView>();
        frmPrint& f = Open();
        qint64 now = 0;
        f.objDownload->Clock = [&now] { return now; };
        const int n = f.compositions;
        f.cboCADaddTiles->setCurrentIndex(2);
        ASSERT_GT(f.objDownload->CurrentCount(), 0);
        if (s == Serve::Silent) {
            // Nothing answers: the age check gives the requests up, a few at a time.
            while (f.objDownload->CurrentCount() > 0) {
                now += tavDownload::kMaxAgeMs + 1;
                f.objDownload->CancelOld();
                QCoreApplication::processEvents();
            }
        }
        WaitForDownloads();
        // The redraw after the downloads, however long it takes, and no other.
        testing_support::ProcessEventsUntil([&] { return f.compositions >= n + 2; });
        QCoreApplication::processEvents();
        EXPECT_EQ(f.compositions, n + 2);
        EXPECT_EQ(f.objDownload->CurrentCount(), 0);
        EXPECT_EQ(Share(f.hdcVirtual, White), 1.0);
        EXPECT_EQ(Status(), Ru("Загрузка данных с геопорталов завершена"));
        form.reset();
        online::ForgetLayerImages();
        QDir(home.file(QStringLiteral("cache"))).removeRecursively();
    }
    // Closed while the server is silent: what was still asked is given up, nothing is drawn.
    Servis::project().objPrintView = std::make_shared<tavPrintView>();
    frmPrint& f = Open();
    f.cboCADaddTiles->setCurrentIndex(2);
    ASSERT_GT(f.objDownload->CurrentCount(), 0);
    f.Form_Unload();
    const int n = f.compositions;
    EXPECT_EQ(f.objDownload->CurrentCount(), 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(f.compositions, n);
}

TEST_F(SheetBasemaps, PublicMapAfterItsDownloadsAndInGrey) {
    frmPrint& f = Open();
    f.chkPKK->click();
    EXPECT_TRUE(Servis::project().objPrintSetting->IsPKK);
    EXPECT_TRUE(f.chkToGray->isEnabled());
    // Images in flight: the layer is not shown yet.
    ASSERT_GT(f.objDownload->CurrentCount(), 0);
    const auto redShare = [&] { return Share(f.hdcVirtual, [](QColor c) { return Near(c, 255, 0, 0, 2); }); };
    EXPECT_EQ(redShare(), 0);
    WaitForDownloads();
    QCoreApplication::processEvents();
    EXPECT_GT(redShare(), 0.9);
    // Grey: drawn again without downloads, the layer's pixels grey.
    const size_t asked = server.Requests().size();
    f.chkToGray->click();
    EXPECT_TRUE(Servis::project().objPrintSetting->IsToGray);
    EXPECT_EQ(redShare(), 0);
    const QColor centre = f.hdcVirtual.pixelColor(f.hdcVirtual.width() / 2, f.hdcVirtual.height() / 2);
    EXPECT_TRUE(centre.red() == centre.green() && centre.green() == centre.blue() && centre.red() < 200)
        << centre.red() << "," << centre.green() << "," << centre.blue();
    EXPECT_EQ(server.Requests().size(), asked);
    // "ПКК" unticked: grey changes only the stored flag and draws the sheet again, all white.
    f.chkPKK->click();
    EXPECT_FALSE(f.chkToGray->isEnabled());
    const int n = f.compositions;
    f.chkToGray->setChecked(false);
    f.chkToGray_Click();
    EXPECT_FALSE(Servis::project().objPrintSetting->IsToGray);
    EXPECT_EQ(f.compositions, n + 1);
    EXPECT_TRUE(f.hdcVirtual.isNull());
}

TEST_F(SheetBasemaps, WithoutWgsParametersTheWebLayersAreLeftOutAndTheRasterDrawn) {
    testing_support::UseWGS(false);
    frmPrint& f = Open();
    f.blnLoading = true;
    f.cboCADaddTiles->setCurrentIndex(1);
    f.blnLoading = false;
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(Ru("Параметры перехода в систему WGS-84 не указаны"), platform::vbNo);
        f.chkPKK->click();
    }
    EXPECT_GT(Share(f.hdcVirtual, [](QColor c) { return c.red() > 200 && c.green() < 100 && c.blue() < 100; }), 0.3);
    EXPECT_EQ(f.objDownload->CurrentCount(), 0);
    EXPECT_TRUE(server.Requests().empty());
}

// The tools' compositions and the basemap: a boundary-kind click far from every side composes the
// sheet again without drawing its basemap anew; the shift by a drag draws it anew and downloads what
// the new place lacks.
TEST_F(SheetBasemaps, TheToolsComposeWithOrWithoutTheBasemap) {
    frmPrint& f = Open();
    f.cboCADaddTiles->setCurrentIndex(1);  // the raster folder
    const int layers = f.layerImages;
    ASSERT_GT(layers, 0);
    f.chkTools[6]->click();
    int n = f.compositions;
    PreviewPoleMoveArgs still{1, 0, 0, 0};
    emit f.tavPP->Document().PoleMove(still);
    PreviewMouseArgs far{1, 0, 3, 3};
    emit f.tavPP->Document().MouseUp(far);
    EXPECT_EQ(f.compositions, n + 1);
    EXPECT_EQ(f.layerImages, layers);

    // The tile source with its first tiles in: a shift of 100 mm (50 m at 1:500) asks for more.
    f.cboCADaddTiles->setCurrentIndex(2);
    WaitForDownloads();
    ASSERT_EQ(f.objDownload->CurrentCount(), 0);
    f.chkTools[4]->click();
    n = f.compositions;
    const int before = f.layerImages;
    PreviewPoleMoveArgs shift{1, 0, 100, 0};
    emit f.tavPP->Document().PoleMove(shift);
    EXPECT_EQ(f.compositions, n + 1);
    EXPECT_GT(f.layerImages, before);
    EXPECT_GT(f.objDownload->CurrentCount(), 0);
    WaitForDownloads();
}
