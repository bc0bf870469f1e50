// The public cadastral map's layer against a fake image service on 127.0.0.1: the layer list
// and the cache folder, which images are asked and kept by their age, what is drawn where and
// in grey; the query of the map's objects at a click.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QUrlQuery>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/services/tiles.h"
#include "online/download.h"
#include "online/pkk.h"
#include "online/rosreestr.h"
#include "online/tile_images.h"
#include "online/wms.h"
#include "settings/global/pkk_layers.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"
#include "support/png_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::Answered;
using testing_support::FakeHttpServer;
using testing_support::ScopedScriptedUi;
using testing_support::SeenRequest;
using testing_support::TempHome;

namespace {

std::string Png(QColor colour, int side = 1024) { return testing_support::SolidPng(colour, side); }

// The layer flags as the test sets them: every layer on, or the ones named.
void SetLayers(bool l17, bool l21, bool l25, bool zones, bool terr, bool bounds, bool anno) {
    Servis::blnPKKsettings(17) = l17;
    Servis::blnPKKsettings(21) = l21;
    Servis::blnPKKsettings(25) = l25;
    auto& s = Servis::settings();
    s.blnPKKzones = zones;
    s.blnPKKzonesTerr = terr;
    s.blnPKKbounds = bounds;
    s.blnPKKanno = anno;
}

// A view of 100 × 80 mm at 1:1000 near Moscow (a transverse Mercator of WGS-84), the image
// service a fake answering red images, the cache in the temporary home.
struct PkkView {
    TempHome home;
    FakeHttpServer server;
    tavDownload downloader;
    tavPKK layer;
    PkkView() {
        tavCoordinatesConvert::ResetState();
        tavCoordinatesConvert::SetParams(6378137, 298.257223563, 6378137, 298.257223563, 0, 0, 0, 0, 0, 0, 0, 0, 500000,
                                         1, 0, 37, 0, 0, 0, 0, 0, 0);
        auto& v = Servis::view();
        v.ViewScale = 1;
        v.ViewScreenX0 = v.ViewScreenY0 = 0;
        v.ViewWorldX0 = 6183000;
        v.ViewWorldY0 = 500000;
        v.ViewWidth = 100;
        v.ViewHeight = 80;
        v.dblPixelsPerMMX = v.dblPixelsPerMMY = 96 / 25.4;
        v.dblTileAngle = 0;
        auto& s = Servis::settings();
        s.strCacheDir = home.path() + QStringLiteral("/cache/");
        s.bytDownloadPKKtype = 0;
        s.intPKKupdate = 7;
        Servis::startup().WorkFolder = home.path() + QStringLiteral("/work/");
        Servis::startup().lngDownloadPending = 0;
        SetLayers(true, true, true, true, true, false, false);
        tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKimageUrl"), server.Base() + "/arcgis");
        server.AnswerBy([](const SeenRequest&) { return Answered(200, Png(Qt::red), "image/png"); });
    }
    ~PkkView() { online::ForgetLayerImages(); }
    // One drawing with downloads: bound, asked, waited for.
    void Fetch() {
        tavWMS wms;
        wms.SetDownLoad(&downloader);
        Zadachi::XY c1, c2;
        ASSERT_TRUE(wms.GetLimits(false, c1, c2));
        layer.Initialize(wms, false, 1, false, false);
        layer.DownloadTiles();
        if (downloader.CurrentCount() > 0) {
            QEventLoop loop;
            QObject::connect(&downloader, &tavDownload::FinishedAll, &loop, &QEventLoop::quit);
            // Waited for however long it takes: the test's own time-out ends a wait that never does.
            loop.exec();
        }
    }
    QImage Shown() {
        QImage view(int(std::lround(100 * 96 / 25.4)), int(std::lround(80 * 96 / 25.4)), QImage::Format_RGB32);
        view.fill(Qt::white);
        QPainter painter(&view);
        layer.ShowTiles(painter, true, nullptr, nullptr);
        return view;
    }
    size_t Asked() { return server.Requests().size(); }
};

}  // namespace

TEST(PkkSettings, LayerTextsAndTheFlagArray) {
    TempHome home;
    const struct {
        bool l17, l21, l25;
        QStringList detailed, plain;
    } cases[] = {
        {false, true, false, {QStringLiteral("27,24,23,22")}, {QStringLiteral("21")}},
        {false, false, false, {}, {}},
        {true, true, true,
         {QStringLiteral("17,8,0"), QStringLiteral("27,24,23,22"), QStringLiteral("30,35")},
         {QStringLiteral("17"), QStringLiteral("21"), QStringLiteral("25")}},
    };
    for (const auto& c : cases) {
        SetLayers(c.l17, c.l21, c.l25, false, false, false, false);
        EXPECT_EQ(Servis::GetPKKLayers(true), c.detailed);
        EXPECT_EQ(Servis::GetPKKLayers(false), c.plain);
    }
    // 17, 21 and 25 are the stored settings; the others live apart; outside 0 to 256 an error.
    Servis::blnPKKsettings(21) = false;
    EXPECT_FALSE(Servis::settings().blnPKKsettings21);
    Servis::blnPKKsettings(100) = true;
    EXPECT_TRUE(Servis::blnPKKsettings(100));
    EXPECT_THROW(Servis::blnPKKsettings(257), AppError);
}

TEST(PkkSettings, AnUnusableCacheFolderBecomesTheWorkFolderWithOneMessage) {
    TempHome home;
    QFile file(home.path() + QStringLiteral("/plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString work = home.path() + QStringLiteral("/work/");
    for (const QString& folder : {home.path() + QStringLiteral("/plain-file/cache/"), QString(), QStringLiteral("cache/")}) {
        SCOPED_TRACE(folder.toStdString());
        Servis::settings().strCacheDir = folder;
        Servis::startup().WorkFolder = work;
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Нет доступа к папке, указанной для хранения кэша:"));
        Servis::CheckCacheFolder();
        EXPECT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown().first().text.contains(QStringLiteral("Папка кэша автоматически изменена на: \r") + work));
        EXPECT_EQ(Servis::settings().strCacheDir, work);
        EXPECT_TRUE(QDir(work).exists());
        // Usable now: no second message.
        Servis::CheckCacheFolder();
        EXPECT_EQ(ui->shown().size(), 1);
    }
}

TEST(PkkLayer, ImagesAreAskedPerTileCachedAndDrawnInPlace) {
    PkkView p;
    p.Fetch();
    const QStringList files = p.layer.Files();
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(p.Asked(), size_t(files.size()));
    EXPECT_EQ(Servis::startup().lngDownloadPending, 1);
    for (const QString& f : files) {
        EXPECT_TRUE(f.startsWith(Servis::GetPKKCacheFolder() + QStringLiteral("19/"))) << f.toStdString();
        EXPECT_TRUE(QFile::exists(f));
    }
    // The request: the tile's Web Mercator box, 1024 pixels, the layers and flags switched on.
    const SeenRequest first = p.server.Requests().front();
    EXPECT_EQ(first.path, "/arcgis/export");
    const QUrlQuery q(QUrl(QString::fromStdString(first.target)).query());
    EXPECT_EQ(q.queryItemValue(QStringLiteral("size")), QStringLiteral("1024,1024"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("layers")), QStringLiteral("show:17,8,0,27,24,23,22,30,35"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("zones")), QStringLiteral("1"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("bounds")), QStringLiteral("0"));
    const QStringList box = q.queryItemValue(QStringLiteral("bbox")).split(u',');
    ASSERT_EQ(box.size(), 4);
    const double tile = 2 * M_PI * 6378137 / (1 << 19);
    EXPECT_NEAR(box[2].toDouble() - box[0].toDouble(), tile, 1e-2);
    EXPECT_NEAR(box[3].toDouble() - box[1].toDouble(), tile, 1e-2);
    // Drawn from the cache: the whole view red; nothing asked again.
    const QImage shown = p.Shown();
    for (const QPoint at : {QPoint(5, 5), QPoint(shown.width() / 2, shown.height() / 2), QPoint(shown.width() - 5, shown.height() - 5)})
        EXPECT_EQ(shown.pixel(at), qRgb(255, 0, 0)) << at.x() << "," << at.y();
    p.Fetch();
    EXPECT_EQ(p.Asked(), size_t(files.size()));
}

TEST(PkkLayer, TheLifetimeDecidesWhichCachedImagesAreAskedAgain) {
    const struct {
        qint16 lifetime;
        int ageDays;
        bool asked;
    } cases[] = {{7, 3, false}, {7, 8, true}, {0, 0, true}, {500, 1000, false}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lifetime << " days, image " << c.ageDays << " days old");
        PkkView p;
        p.Fetch();
        const size_t first = p.Asked();
        for (const QString& f : p.layer.Files()) ASSERT_TRUE(testing_support::SetFileAge(f, c.ageDays));
        Servis::settings().intPKKupdate = c.lifetime;
        p.Fetch();
        EXPECT_EQ(p.Asked(), c.asked ? 2 * first : first);
        for (const QString& f : p.layer.Files()) EXPECT_TRUE(QFile::exists(f));
    }
}

TEST(PkkLayer, NothingIsAskedWithoutLayersOrAddress) {
    {
        PkkView p;
        SetLayers(false, false, false, false, false, false, false);
        p.Fetch();
        EXPECT_EQ(p.Asked(), 0u);
    }
    PkkView p;
    tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKimageUrl"), QString());
    QString status;
    Servis::startup().StatusTextSink = [&](const QString& t) { status = t; };
    p.Fetch();
    Servis::startup().StatusTextSink = nullptr;
    EXPECT_EQ(p.Asked(), 0u);
    EXPECT_TRUE(status.contains(QStringLiteral("strPKKimageUrl")));
    // An object never bound draws nothing.
    tavPKK unbound;
    QImage view(50, 50, QImage::Format_RGB32);
    view.fill(Qt::white);
    QPainter painter(&view);
    unbound.ShowTiles(painter, true, nullptr, nullptr);
    painter.end();
    EXPECT_EQ(view.pixel(25, 25), qRgb(255, 255, 255));
}

TEST(PkkLayer, AFailedOrBrokenImageLeavesNothingDrawn) {
    const struct {
        const char* what;
        int status;
        std::string body;
    } cases[] = {{"404", 404, "<html>нет</html>"}, {"not an image", 200, "<html>not an image</html>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PkkView p;
        const int status = c.status;
        const std::string body = c.body;
        p.server.AnswerBy([status, body](const SeenRequest&) { return Answered(status, body, "text/html"); });
        p.Fetch();
        const QImage shown = p.Shown();
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), qRgb(255, 255, 255));
        for (const QString& f : p.layer.Files()) EXPECT_FALSE(QFile::exists(f));
    }
}

TEST(PkkLayer, GreyAndRemoved) {
    PkkView p;
    p.Fetch();
    p.layer.SetToGray(true);
    const QImage shown = p.Shown();
    const QRgb c = shown.pixel(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(qRed(c), qGray(qRgb(255, 0, 0)));
    EXPECT_EQ(qRed(c), qGreen(c));
    EXPECT_EQ(qRed(c), qBlue(c));
    // A half-transparent pixel keeps its transparency.
    QImage half(2, 2, QImage::Format_ARGB32);
    half.fill(qRgba(255, 0, 0, 128));
    EXPECT_EQ(qAlpha(tavPKK::Gray(half).pixel(1, 1)), 128);
    p.layer.RemoveTiles();
    for (const QString& f : p.layer.Files()) EXPECT_FALSE(QFile::exists(f));
}

TEST(PkkQuery, OneAreaQueryPerLayerSwitchedOnWithTheFailuresCounted) {
    PkkView p;
    tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKurl"), p.server.Base());
    SetLayers(true, true, true, true, false, true, false);  // parcels, buildings, zones, boundaries
    p.server.AnswerBy([](const SeenRequest& r) {
        if (r.path == "/api/features/5") return Answered(500, "oops");
        return Answered(200, R"({"features":[{"type":1,"attrs":{"cn":"50:01:0010203:5"}}]})", "application/json");
    });
    tavRosreestr client;
    client.dblPacingSec = 0;
    QStringList shown;
    const auto previous = online::SetStatusWindow([&shown](const QString& text) { shown << text; });
    qint32 errors = 0;
    const QString report = client.GetInfoFromCoordinates(50, 40, errors, 0, 0, true, false);
    online::SetStatusWindow(previous);
    std::multiset<std::string> kinds;
    for (const auto& r : p.server.Requests()) kinds.insert(r.path);
    // Buildings failed and were tried once more.
    EXPECT_EQ(kinds, (std::multiset<std::string>{"/api/features/1", "/api/features/5", "/api/features/5",
                                                   "/api/features/10", "/api/features/7"}));
    EXPECT_EQ(errors, 2);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), report);
    EXPECT_TRUE(report.startsWith(QStringLiteral("Земельные участки\t50:01:0010203:5\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Объекты капитального строительства\t-\r\n")));
    EXPECT_FALSE(report.contains(QStringLiteral("Территориальные зоны")));
}
