// The main window's basemaps: the drop-down of "WMS" built from the sources, the choice of a
// source, the manual shift and its removal, the downloader's events; the sources dialog.

#include <gtest/gtest.h>

#include <QAction>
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
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon.h"
#include "model/polygons_sort.h"
#include "model/tiles.h"
#include "online/download.h"
#include "online/rasters.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "settings/setting_file.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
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
