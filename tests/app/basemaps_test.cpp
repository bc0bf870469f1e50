// The main window's basemaps: the drop-down of "WMS" built from the sources, the choice of a
// source, the manual shift and its removal, the downloader's events; the sources dialog; the
// public cadastral map's layer, its items, the site jump and the query at a click.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <set>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>

#include "../controls/modal_runner.h"
#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/file_bytes.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/services/tiles.h"
#include "model/point/point.h"
#include "online/pkk.h"
#include "online/rosreestr.h"
#include "online/tile_images.h"
#include "online/wms.h"
#include "platform/environment.h"
#include "settings/global/coord_slots.h"
#include "settings/global/global_settings.h"
#include "settings/global/pkk_layers.h"
#include "support/fake_http_server.h"
#include "support/scripted_rosreestr.h"
#include "online/download.h"
#include "online/rasters.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "settings/setting_file.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/viewer_spy.h"
#include "view/map/map_pole.h"
#include "view/online/frm_wms_settings.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;

namespace basemap_window {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::shared_ptr<tavWMSsetting> TileSource(const QString& name, const QString& connection) {
    auto s = std::make_shared<tavWMSsetting>();
    s->Name = name;
    s->Connection = connection;
    return s;
}

class Basemaps : public ShownMainWindow {
protected:
    void SetUp() override {
        ShownMainWindow::SetUp();
        auto& pr = Servis::project();
        pr.collPolygons.Add(MakeContour(Rect(1000, 2000, 100, 80), 5));
        pr.PolAc = pr.collPolygons.Item(1);
        Servis::PolygonsSortLite();
        w->BackgroundLayers = [this](QPainter&, bool, bool download) {
            ++draws;
            lastDownload = download;
        };
        w->Draw(true, false);
        draws = 0;
    }
    void TearDown() override {
        tavXML::ResetSettingsLists();
        ShownMainWindow::TearDown();
    }
    void SetSources(const QList<std::shared_ptr<tavWMSsetting>>& list) {
        auto& sources = tavXML::settingsLists().collWMSsettings;
        sources = tavXML::WMSsettingList();
        for (const auto& s : list) sources.Add(s);
        w->WMSsettingToButtons();
    }
    QList<QAction*> Entries() const { return w->Button("WMS")->menu()->actions(); }
    QList<int> Shown() const {
        QList<int> shown;
        const QList<QAction*> entries = Entries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i]->isVisible()) shown << i + 1;
        return shown;
    }
    QString Status() const { return w->StatusPanel(QStringLiteral("status"))->text(); }
    // A click of the left button at the ground point (X, Y).
    void ClickAt(double X, double Y) {
        w->pole_MouseUp(1, 0, Servis::ScreenWorldY(Y, false), Servis::ScreenWorldX(X, false));
    }
    int draws = 0;
    bool lastDownload = false;
};

}  // namespace basemap_window

using namespace basemap_window;

TEST_F(Basemaps, TheDropDownFollowsTheSourcesAndTheChoice) {
    // Three sources: entries 1 to 4, named; the rest hidden.
    const QString folder = home.file(QStringLiteral("rasters"));
    QDir().mkpath(folder);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/a.png")));
    tavSignature::SaveBytes(folder + QStringLiteral("/a.tab"),
                            "Definition Table\r\n File \"a.png\"\r\n (0,10) (0,0) Label \"1\",\r\n (10,10) (10,0) Label "
                            "\"2\",\r\n (10,0) (10,10) Label \"3\"\r\n CoordSys NonEarth Units \"m\"\r\n");
    auto raster = std::make_shared<tavWMSsetting>();
    raster->Name = U("Растры");
    raster->TypeConnection = 1;
    raster->FileRaster = folder;
    auto osm = TileSource(U("Улицы"), QStringLiteral("http://{S}.tiles.example/{Z}/{X}/{Y}.png"));
    auto second = TileSource(U("Снимки"), QStringLiteral("http://img.example/{Z}/{X}/{Y}.jpg"));
    SetSources({osm, second, raster});
    EXPECT_EQ(Shown(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(Entries()[1]->text(), U("Улицы"));
    EXPECT_EQ(Entries()[3]->text(), U("Растры"));
    // An empty template is hidden; the later sources keep their places.
    second->Connection.clear();
    w->WMSsettingToButtons();
    EXPECT_EQ(Shown(), (QList<int>{1, 2, 4}));
    // More than 100: the 101st and later get no entry.
    QList<std::shared_ptr<tavWMSsetting>> many;
    for (int i = 1; i <= 105; ++i) many << TileSource(QString::number(i), QStringLiteral("http://t.example/{Z}/{X}/{Y}.png"));
    SetSources(many);
    EXPECT_EQ(Entries().size(), 101);
    EXPECT_EQ(Shown().size(), 101);
    EXPECT_EQ(Entries().last()->text(), QStringLiteral("100"));

    // Choosing the raster source loads its folder and redraws.
    SetSources({osm, second, raster});
    auto& pr = Servis::project();
    Entries()[3]->trigger();
    EXPECT_EQ(pr.objTiles->Tile(), 13);
    EXPECT_EQ(pr.objWMSsetting, raster);
    ASSERT_TRUE(pr.objRasters);
    EXPECT_EQ(pr.objRasters->Items().size(), 1);
    EXPECT_TRUE(w->Menu(QStringLiteral("mnuVidTileMove(0)"))->isEnabled());
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(lastDownload);
    // "[Без подложки]" leaves none.
    Entries()[0]->trigger();
    EXPECT_EQ(pr.objTiles->Tile(), 0);
    EXPECT_TRUE(pr.objWMSsetting->IsEmpty());
    EXPECT_TRUE(pr.objRasters->Items().isEmpty());
    EXPECT_FALSE(w->Menu(QStringLiteral("mnuVidTileMove(0)"))->isEnabled());
    EXPECT_EQ(draws, 2);
    // An entry whose source is gone leaves none too.
    SetSources({osm});
    w->WMSlist_Click(3);
    EXPECT_EQ(pr.objTiles->Tile(), 0);
}

TEST_F(Basemaps, TheManualShiftTakesTwoClicksAndIsRemovedOnlyWhenThere) {
    auto& pr = Servis::project();
    QAction* shift = w->Menu(QStringLiteral("mnuVidTileMove(0)"));
    {
        // No basemap: the question, and the item ends unchecked.
        ScopedScriptedUi ui;
        ui->ExpectMessage(U("Сначала выберите вид подложки"));
        w->mnuVidTileMove_Click(0);
        EXPECT_FALSE(shift->isChecked());
    }
    SetSources({TileSource(U("Улицы"), QStringLiteral("http://t.example/{Z}/{X}/{Y}.png"))});
    Entries()[1]->trigger();
    ASSERT_EQ(pr.objTiles->Tile(), 11);
    pr.boolSaveZapros = false;
    draws = 0;
    shift->trigger();
    EXPECT_TRUE(shift->isChecked());
    EXPECT_EQ(Status(), U("Укажите точку на подложке, которую требуется сместить"));
    ClickAt(1040, 2030);
    EXPECT_EQ(Status(), U("Укажите целевую точку"));
    EXPECT_EQ(pr.objTiles->MoveX(), 0);
    ClickAt(1043, 2025);
    EXPECT_NEAR(pr.objTiles->MoveX(), 3, 1e-6);
    EXPECT_NEAR(pr.objTiles->MoveY(), -5, 1e-6);
    EXPECT_EQ(Status(), U("Подложка смещена"));
    EXPECT_FALSE(shift->isChecked());
    EXPECT_TRUE(pr.boolSaveZapros);
    EXPECT_EQ(draws, 1);
    // A second shift adds to the first.
    shift->trigger();
    ClickAt(1000, 2000);
    ClickAt(1001, 2000);
    EXPECT_NEAR(pr.objTiles->MoveX(), 4, 1e-6);
    // Started and cancelled.
    shift->trigger();
    shift->trigger();
    EXPECT_FALSE(shift->isChecked());
    EXPECT_EQ(Status(), U("Смещение подложки отменено"));

    // Removing the shift redraws; removing an absent one does nothing, not even a redraw.
    draws = 0;
    w->Menu(QStringLiteral("mnuVidTileMove(1)"))->trigger();
    EXPECT_FALSE(pr.objTiles->IsTileMove());
    EXPECT_EQ(draws, 1);
    w->Menu(QStringLiteral("mnuVidTileMove(1)"))->trigger();
    EXPECT_EQ(draws, 1);
}

TEST_F(Basemaps, TheDownloadsEventsTellAndRedrawOnceWhenAllHaveEnded) {
    emit w->objDownload->Finished(QStringLiteral("/c/1.png"), 0);
    EXPECT_EQ(Status(), U("Загружен файл: /c/1.png. Попыток: 1"));
    emit w->objDownload->Failed(QStringLiteral("/c/2.png"), 2);
    EXPECT_EQ(Status(), U("Ошибка загрузки файла: /c/2.png. Попыток: 3"));
    emit w->objDownload->ProgressAll(50);
    EXPECT_TRUE(w->pole->ProgressBar1->isVisible());
    Servis::startup().lngDownloadPending = 1;
    emit w->objDownload->FinishedAll();
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(lastDownload);
    EXPECT_EQ(Servis::startup().lngDownloadPending, 0);
    EXPECT_EQ(Status(), U("Загрузка данных с геопорталов завершена"));
    EXPECT_FALSE(w->pole->ProgressBar1->isVisible());
    // Nothing queued by the basemap: no redraw.
    emit w->objDownload->FinishedAll();
    EXPECT_EQ(draws, 1);
}

TEST_F(Basemaps, TheSourcesDialogWritesOnOkAndNothingOnCancel) {
    SetSources({TileSource(QStringLiteral("OpenStreetMap"), QStringLiteral("http://{S}.t.example/{Z}/{X}/{Y}.png"))});
    const QString file = tavXML::SettingFilePath();
    const QByteArray before = QFile::exists(file) ? tavSignature::ReadBytes(file) : QByteArray();
    {
        // Cancel writes nothing, whatever was edited.
        frmWMSsettings f;
        f.cmdAdd_Click();
        f.cmdCancel_Click();
        EXPECT_EQ(QFile::exists(file) ? tavSignature::ReadBytes(file) : QByteArray(), before);
        EXPECT_EQ(tavXML::settingsLists().collWMSsettings.Count(), 1);
    }
    // Add a raster source, move it up, add and delete another; OK through the menu.
    ScopedModalRunner runner([](QDialog& d) {
        auto& f = static_cast<frmWMSsettings&>(d);
        f.cmdAdd_Click();
        f.txtName->setText(U("План"));
        emit f.txtName->textEdited(f.txtName->text());
        f.optType[1]->click();
        f.txtFileRaster->setText(QStringLiteral("/data/rasters"));
        emit f.txtFileRaster->textEdited(f.txtFileRaster->text());
        f.chkTransparent->click();
        f.cmdMove_Click(-1);
        f.cmdAdd_Click();
        f.cmdDelete_Click();
        EXPECT_EQ(f.lstWMS->count(), 2);
        EXPECT_EQ(f.lstWMS->item(0)->text(), U("План.  Растровая подложка: /data/rasters"));
        f.cmdOK_Click();
    });
    w->Menu(QStringLiteral("mnuVidWMSsettings"))->trigger();
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(Entries()[1]->text(), U("План"));
    EXPECT_EQ(Entries()[2]->text(), QStringLiteral("OpenStreetMap"));
    // Read back from the file.
    tavXML::ResetSettingsLists();
    tavXML::LoadWMSsettings();
    const auto& sources = tavXML::settingsLists().collWMSsettings;
    ASSERT_EQ(sources.Count(), 2);
    EXPECT_EQ(sources.Item(1)->Name, U("План"));
    EXPECT_TRUE(sources.Item(1)->IsRaster());
    EXPECT_EQ(sources.Item(1)->FileRaster, QStringLiteral("/data/rasters"));
    EXPECT_TRUE(sources.Item(1)->TransparentRaster);
    EXPECT_EQ(sources.Item(2)->Connection, QStringLiteral("http://{S}.t.example/{Z}/{X}/{Y}.png"));
}

// ---- The public cadastral map

namespace basemap_window {

std::string RedPng() {
    QImage image(1024, 1024, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The main window over the fake image and feature service, the web layers placed through the
// project's zone (MSK-50 near Moscow), every image and area query answered.
class PublicMap : public Basemaps {
protected:
    void SetUp() override {
        Basemaps::SetUp();
        // The project near Moscow in MSK-50 zone 2, the view fitted to it.
        auto& pr = Servis::project();
        pr.collPolygons.Clear();
        pr.collPolygons.Add(MakeContour(Rect(470000, 2200000, 100, 80), 5));
        pr.PolAc = pr.collPolygons.Item(1);
        Servis::PolygonsSortLite();
        Servis::view().ViewScale = 0;
        w->Draw(true, false);
        draws = 0;
        testing_support::UseWGS(true);
        auto& s = Servis::settings();
        s.strCacheDir = home.file(QStringLiteral("cache")) + u'/';
        s.bytDownloadPKKtype = 0;
        s.intPKKupdate = 7;
        Servis::blnPKKsettings(17) = Servis::blnPKKsettings(21) = Servis::blnPKKsettings(25) = true;
        s.blnPKKzones = s.blnPKKzonesTerr = true;
        s.blnPKKbounds = s.blnPKKanno = false;
        Servis::blnPKK() = false;
        w->PKKsettingToButtons();
        for (const char* key : {"strPKKimageUrl", "strPKKurl"})
            tavXML::SaveSettingXML(QStringLiteral("Online"), QString::fromLatin1(key), server.Base());
        server.AnswerBy([this](const testing_support::SeenRequest& r) {
            if (r.path == "/export") return testing_support::Answered(200, red, "image/png");
            if (failing.count(r.path)) return testing_support::Answered(500, "oops");
            return testing_support::Answered(200, R"({"features":[]})", "application/json");
        });
        online::rosreestr().dblPacingSec = 0;
    }
    void TearDown() override {
        Servis::blnPKK() = false;
        online::ForgetLayerImages();
        tavCoordinatesConvert::ResetState();
        Basemaps::TearDown();
    }
    // The real background pass, counted.
    void RealLayers() {
        w->BackgroundLayers = [this](QPainter& painter, bool, bool download) {
            ++draws;
            lastDownload = download;
            w->DrawBasemaps(painter, download);
        };
    }
    void WaitForDownloads() {
        if (w->objDownload->CurrentCount() == 0) return;
        QEventLoop loop;
        QObject::connect(w->objDownload, &tavDownload::FinishedAll, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // Waited for however long it takes: the test's own time-out ends a wait that never does.
        loop.exec();
    }
    std::multiset<std::string> Paths() {
        std::multiset<std::string> paths;
        for (const auto& r : server.Requests()) paths.insert(r.path);
        return paths;
    }
    QAction* Item(const QString& name) const { return w->Menu(name); }
    // The share of the map's pixels that are the images' red.
    double Red() const {
        const QImage picture = w->pole->Picture();
        qint64 red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) red += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        return double(red) / (double(picture.width()) * picture.height());
    }
    // A press and a release of the left button at surface millimetres.
    void Select(double x, double y, double xEnd, double yEnd) {
        w->pole_MouseDown(1, 0, x, y);
        w->pole_MouseUp(1, 0, xEnd, yEnd);
    }
    testing_support::FakeHttpServer server;
    std::string red = RedPng();
    std::set<std::string> failing;
};

}  // namespace basemap_window

TEST_F(PublicMap, TheImagesComeWithTheRedrawAfterTheDownloadsOnce) {
    RealLayers();
    Item(QStringLiteral("mnuVidPKK"))->trigger();
    EXPECT_TRUE(Servis::blnPKK());
    EXPECT_TRUE(Item(QStringLiteral("mnuVidPKK"))->isChecked());
    EXPECT_TRUE(w->Button(QStringLiteral("PKK"))->isChecked());
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(lastDownload);
    // Downloads under way: the pass showed nothing; their end redraws once, from the cache.
    ASSERT_GT(w->objDownload->CurrentCount(), 0);
    EXPECT_LT(Red(), 0.01);
    WaitForDownloads();
    QApplication::processEvents();
    const size_t asked = server.Requests().size();
    EXPECT_EQ(qsizetype(asked), w->objPKK->Files().size());
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(lastDownload);
    EXPECT_GT(Red(), 0.3);
    // All cached: a pan's redraw with downloads shows them at once and asks nothing.
    w->pole_MouseUp(2, 0, 10, 10);
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(server.Requests().size(), asked);
    EXPECT_GT(Red(), 0.3);
    // Off: the map without the images.
    w->Button(QStringLiteral("PKK"))->trigger();
    EXPECT_FALSE(Servis::blnPKK());
    EXPECT_FALSE(Item(QStringLiteral("mnuVidPKK"))->isChecked());
    EXPECT_LT(Red(), 0.01);
}

TEST_F(PublicMap, TheLayerAndCacheItems) {
    // A layer switched with the map off still redraws, with downloads.
    QAction* parcels = Item(QStringLiteral("mnuVidPKKsettings(21)"));
    EXPECT_TRUE(parcels->isChecked());
    parcels->trigger();
    EXPECT_FALSE(parcels->isChecked());
    EXPECT_FALSE(Servis::settings().blnPKKsettings21);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(lastDownload);
    Item(QStringLiteral("mnuVidPKKsettings(220)"))->trigger();
    EXPECT_TRUE(Servis::settings().blnPKKbounds);
    EXPECT_EQ(draws, 2);

    // "никогда" stores 0, checks only its item, redraws nothing; it survives a reload.
    Item(QStringLiteral("mnuVidWMScache(10)"))->trigger();
    EXPECT_EQ(Servis::settings().intPKKupdate, 0);
    EXPECT_EQ(draws, 2);
    for (const int i : {10, 11, 17, 40, 375, 510})
        EXPECT_EQ(Item(QStringLiteral("mnuVidWMScache(%1)").arg(i))->isChecked(), i == 10) << i;
    tavXML::SaveSettings();
    Servis::settings().intPKKupdate = 7;
    tavXML::LoadSettings();
    w->PKKsettingToButtons();
    EXPECT_TRUE(Item(QStringLiteral("mnuVidWMScache(10)"))->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("mnuVidWMScache(11)"))->isChecked());
    // A value of no item checks none and stays.
    Servis::settings().intPKKupdate = 3;
    w->PKKsettingToButtons();
    for (const int i : {10, 11, 17, 40, 375, 510}) EXPECT_FALSE(Item(QStringLiteral("mnuVidWMScache(%1)").arg(i))->isChecked());
    EXPECT_EQ(Servis::settings().intPKKupdate, 3);

    // The folder: only the chosen file's folder is taken; nothing is written.
    {
        ScopedScriptedUi ui;
        const QString chosen = home.file(QStringLiteral("elsewhere"));
        QDir().mkpath(chosen);
        ui->ExpectSaveFile(chosen + QStringLiteral("/Test.jpg"));
        Item(QStringLiteral("mnuVidWMScache(1)"))->trigger();
        EXPECT_EQ(Servis::settings().strCacheDir, chosen + u'/');
        EXPECT_FALSE(QFile::exists(chosen + QStringLiteral("/Test.jpg")));
    }
}

TEST_F(PublicMap, RefreshingAndDeletingTheCache) {
    RealLayers();
    Item(QStringLiteral("mnuVidPKK"))->trigger();
    WaitForDownloads();
    ASSERT_TRUE(w->objPKK);
    const QStringList files = w->objPKK->Files();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) ASSERT_TRUE(QFile::exists(f));
    // F5 with the map on: deleted and fetched again.
    const size_t asked = server.Requests().size();
    Item(QStringLiteral("mnuVidWMScache(1010)"))->trigger();
    WaitForDownloads();
    EXPECT_EQ(server.Requests().size(), 2 * asked);
    // F5 with the map off: the images of the area go, nothing is redrawn.
    w->Button(QStringLiteral("PKK"))->trigger();
    draws = 0;
    Item(QStringLiteral("mnuVidWMScache(1010)"))->trigger();
    for (const QString& f : files) EXPECT_FALSE(QFile::exists(f));
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(server.Requests().size(), 2 * asked);

    const QString cache = Servis::GetPKKCacheFolder();
    QDir().mkpath(cache);
    {
        // No: nothing deleted.
        ScopedScriptedUi ui;
        ui->ExpectMessage(U("Удалить все сохраненные на компьютере данные публичной кадастровой карты?"), platform::vbNo);
        Item(QStringLiteral("mnuVidWMScache(1000)"))->trigger();
        EXPECT_TRUE(QDir(cache).exists());
    }
    {
        // Yes: the folder goes; asked again with no folder, nothing happens.
        ScopedScriptedUi ui;
        ui->ExpectMessage(U("Удалить все"), platform::vbYes).ExpectMessage(U("Удалить все"), platform::vbYes);
        Item(QStringLiteral("mnuVidWMScache(1000)"))->trigger();
        EXPECT_FALSE(QDir(cache).exists());
        Item(QStringLiteral("mnuVidWMScache(1000)"))->trigger();
        EXPECT_EQ(draws, 0);
    }
    {
        // An empty cache folder (a hand-edited settings file): a "PKK" folder under the current
        // folder stays; the cache moves to the work folder.
        const QString current = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(home.path()));
        QDir().mkpath(QStringLiteral("PKK"));
        Servis::settings().strCacheDir.clear();
        Servis::startup().WorkFolder = home.file(QStringLiteral("work")) + u'/';
        ScopedScriptedUi ui;
        ui->ExpectMessage(U("Удалить все"), platform::vbYes).ExpectMessage(U("Нет доступа к папке"));
        Item(QStringLiteral("mnuVidWMScache(1000)"))->trigger();
        EXPECT_TRUE(QDir(home.file(QStringLiteral("PKK"))).exists());
        EXPECT_EQ(Servis::settings().strCacheDir, Servis::startup().WorkFolder);
        QDir::setCurrent(current);
    }
}

TEST_F(PublicMap, TheSiteJumpOpensThePointOrTheSite) {
    tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKsite"), QStringLiteral("https://map.example/"));
    QStringList opened;
    {
        testing_support::ViewerSpy viewer;
        w->mnuVidPKKweb_Click();
        // Without the parameters (a zone without them): the site.
        testing_support::UseWGS(false);
        ScopedScriptedUi ui;
        ui->ExpectMessage(U("Параметры перехода в систему WGS-84 не указаны"), platform::vbNo);
        w->mnuVidPKKweb_Click();
        opened = viewer.opened;
    }
    {
        // A desktop without a browser: the box gives the address.
        ScopedScriptedUi ui;
        ui->ExpectMessage(U("Параметры перехода в систему WGS-84 не указаны"), platform::vbNo)
            .ExpectMessage(U("Публичная кадастровая карта: https://map.example/\nНе найдена программа для открытия адреса."));
        w->mnuVidPKKweb_Click();
        EXPECT_EQ(ui->pending(), 0);
    }
    ASSERT_EQ(opened.size(), 2);
    const QRegularExpression point(QStringLiteral("^https://map\\.example/#/search/(\\d+\\.\\d+),(\\d+\\.\\d+)/(\\d+)/@470200$"));
    const auto m = point.match(opened[0]);
    ASSERT_TRUE(m.hasMatch()) << opened[0].toStdString();
    testing_support::UseWGS(true);
    Servis::LoadWGSConvert(0, false);
    const std::shared_ptr<tavTochka> centre = w->GetPositionCentr();
    centre->ConvertCoord(23);
    EXPECT_NEAR(m.captured(1).toDouble(), centre->X, 1e-9);
    EXPECT_NEAR(m.captured(2).toDouble(), centre->Y, 1e-9);
    EXPECT_EQ(m.captured(3).toInt(), tavWMS::GetZoom(Servis::view().ViewScale, nullptr));
    EXPECT_EQ(opened[1], QStringLiteral("https://map.example/"));
}

TEST_F(PublicMap, AClickOnNothingAsksTheMapForEachLayerOn) {
    w->Menu(QStringLiteral("mnuToolsSelect"))->setChecked(true);
    if (!w->ShowAll()) w->mnuVidVse_Click();
    Servis::LoadWGSConvert(0, false);
    const auto previous = online::SetStatusWindow([](const QString&) {});
    // Off: a click on nothing sends nothing.
    Select(3, 3, 3, 3);
    EXPECT_TRUE(server.Requests().empty());
    Servis::blnPKK() = true;
    // parcels, buildings, protection zones, territorial zones (boundaries off)
    Select(3, 3, 3, 3);
    EXPECT_EQ(Paths(), (std::multiset<std::string>{"/api/features/1", "/api/features/5", "/api/features/10",
                                                   "/api/features/6"}));
    EXPECT_EQ(Status(), U("Запрос данных завершен"));
    // Buildings failing (asked twice): " (2)".
    failing = {"/api/features/5"};
    Select(3, 3, 3, 3);
    EXPECT_EQ(Status(), U("Запрос данных завершен (2)"));
    // A rectangle over nothing asks for the rectangle: its corners are four points apart.
    failing.clear();
    const size_t before = server.Requests().size();
    Select(3, 3, 12, 9);
    ASSERT_EQ(server.Requests().size(), before + 4);
    const QString click = QUrl::fromPercentEncoding(QByteArray::fromStdString(server.Requests()[before - 1].target));
    const QString rect = QUrl::fromPercentEncoding(QByteArray::fromStdString(server.Requests()[before].target));
    const QRegularExpression number(QStringLiteral("\\[(-?[0-9.]+),(-?[0-9.]+)\\]"));
    const auto width = [&](const QString& query) {
        double lo = 1e9, hi = -1e9;
        for (auto it = number.globalMatch(query); it.hasNext();) {
            const double lon = it.next().captured(1).toDouble();
            lo = std::min(lo, lon);
            hi = std::max(hi, lon);
        }
        return hi - lo;
    };
    EXPECT_GT(width(rect), 5 * width(click));
    online::SetStatusWindow(previous);
}
