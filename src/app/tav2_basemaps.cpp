// The main window's basemaps: the drop-down of the button "WMS" and the choice of a source, the
// sources dialog, the manual shift of a tile basemap, the background layers of a redraw and the
// events of the window's downloader.

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>

#include "app/tav2.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/services/tiles.h"
#include "online/download.h"
#include "online/pkk.h"
#include "online/rasters.h"
#include "online/wms.h"
#include "platform/ui.h"
#include "render/polapi.h"
#include "render/raster.h"
#include "settings/global/coord_slots.h"
#include "settings/global/pkk_layers.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "view/online/frm_wms_settings.h"

namespace {

const QString kTileMove0 = QStringLiteral("mnuVidTileMove(0)");
const QString kTileMove1 = QStringLiteral("mnuVidTileMove(1)");

tavWMSsetting& CurrentSource() {
    auto& pr = Servis::project();
    if (!pr.objWMSsetting) pr.objWMSsetting = std::make_shared<tavWMSsetting>();
    return *pr.objWMSsetting;
}

bool TileVisible() {
    const auto& tiles = Servis::project().objTiles;
    return tiles && tiles->IsTileVisible(CurrentSource().IsEmpty());
}

}  // namespace

void TAV2::InstallBasemaps() {
    objDownload = new tavDownload(this);
    objDownload->setObjectName(QStringLiteral("objDownload"));
    connect(objDownload, &tavDownload::Finished, this, &TAV2::objDownload_Finished);
    connect(objDownload, &tavDownload::Failed, this, &TAV2::objDownload_Failed);
    connect(objDownload, &tavDownload::ProgressAll, this, &TAV2::objDownload_ProgressAll);
    connect(objDownload, &tavDownload::FinishedAll, this, &TAV2::objDownload_FinishedAll);
    connect(Menu(QStringLiteral("mnuVidWMSsettings")), &QAction::triggered, this, &TAV2::mnuVidWMSsettings_Click);
    // The item's own toggle is undone: the command sets the mark.
    connect(Menu(kTileMove0), &QAction::triggered, this, [this] {
        Menu(kTileMove0)->setChecked(!Menu(kTileMove0)->isChecked());
        mnuVidTileMove_Click(0);
    });
    connect(Menu(kTileMove1), &QAction::triggered, this, [this] { mnuVidTileMove_Click(1); });
    if (QAction* b = Button(QStringLiteral("WMS"))) {
        b->setEnabled(true);
        const QList<QAction*> entries = b->menu()->actions();
        for (int i = 0; i < entries.size(); ++i)
            connect(entries[i], &QAction::triggered, this, [this, i] { WMSlist_Click(i + 1); });
        entries.first()->setEnabled(true);
    }
    BackgroundLayers = [this](QPainter& painter, bool, bool blnDownload) { DrawBasemaps(painter, blnDownload); };
    if (!tavXML::settingsLists().collWMSsettings.isEmpty()) WMSsettingToButtons();
    InstallPKK();
    // The window's first showing draws the map.
    mnuVidTileMove_Update(false);
}

void TAV2::WMSsettingToButtons() {
    Servis::RunCommand([this] {
        QAction* b = Button(QStringLiteral("WMS"));
        if (!b) return;
        const QList<QAction*> entries = b->menu()->actions();
        const auto& sources = tavXML::settingsLists().collWMSsettings;
        for (int i = 2; i <= entries.size(); ++i) {
            QAction* entry = entries[i - 1];
            if (sources.Count() < i - 1 || sources.Item(i - 1)->IsEmpty()) {
                entry->setVisible(false);
                continue;
            }
            entry->setText(sources.Item(i - 1)->Name);
            entry->setVisible(true);
        }
    });
}

void TAV2::WMSlist_Click(int index) {
    Servis::RunCommand([&] {
        auto& pr = Servis::project();
        pr.objWMSsetting = std::make_shared<tavWMSsetting>();
        pr.objTiles->SetTile(0);
        pr.objRasters = std::make_shared<tavRasters>();
        const auto& sources = tavXML::settingsLists().collWMSsettings;
        if (index > 1 && sources.Count() >= index - 1) {
            pr.objTiles->SetTile(quint8(index + 9));
            pr.objWMSsetting = sources.Item(index - 1);
            const tavWMSsetting& s = *pr.objWMSsetting;
            if (s.IsRaster()) pr.objRasters->LoadDir(s.FileRaster, false, s.TransparentRaster, s.CutRaster);
        }
        mnuVidTileMove_Update(true);
    });
}

void TAV2::mnuVidWMSsettings_Click() {
    Servis::RunCommand([this] {
        frmWMSsettings f(this);
        f.Show();
        WMSsettingToButtons();
    });
}

void TAV2::mnuVidTileMove_Update(bool Redraw) {
    Servis::RunCommand([&] {
        const bool chosen = Servis::project().objTiles && Servis::project().objTiles->Tile() != 0;
        EnableItem(kTileMove0, chosen);
        EnableItem(kTileMove1, chosen);
        const auto& pr = Servis::project();
        if (Redraw && pr.PolAc) Draw(true, true);
    });
}

void TAV2::mnuVidTileMove_Click(int Index) {
    Servis::RunCommand([&] {
        auto& tiles = *Servis::project().objTiles;
        QAction* item = Menu(kTileMove0);
        if (Index == 1) {
            if (!tiles.IsTileMove()) return;
            tiles.SetMoveX(0);
            tiles.SetMoveY(0);
            Draw(true, true);
            return;
        }
        if (Index != 0) return;
        if (item->isChecked()) {
            ResetEditTools();
            SetStatus(QStringLiteral("Смещение подложки отменено"));
            return;
        }
        ResetViewTools();
        ResetEditTools();
        item->setChecked(true);
        if (tiles.Tile() != 0) {
            TochkaTileFrom.reset();
            TochkaTileTo.reset();
            SetStatus(QStringLiteral("Укажите точку на подложке, которую требуется сместить"));
        } else {
            platform::MsgBox(QStringLiteral("Сначала выберите вид подложки"), platform::vbOKOnly);
            item->setChecked(false);
        }
    });
}

void TAV2::ReleaseTileMove(const tavTochka& cursor) {
    if (!Menu(kTileMove0)->isChecked() || !TileVisible()) return;
    if (!TochkaTileFrom) {
        TochkaTileFrom = std::make_shared<tavTochka>();
        TochkaTileFrom->X = cursor.X;
        TochkaTileFrom->Y = cursor.Y;
        SetStatus(QStringLiteral("Укажите целевую точку"));
        return;
    }
    TochkaTileTo = std::make_shared<tavTochka>();
    TochkaTileTo->X = cursor.X;
    TochkaTileTo->Y = cursor.Y;
    auto& tiles = *Servis::project().objTiles;
    tiles.SetMoveX(tiles.MoveX() + TochkaTileTo->X - TochkaTileFrom->X);
    tiles.SetMoveY(tiles.MoveY() + TochkaTileTo->Y - TochkaTileFrom->Y);
    if (tiles.IsTileMove()) Draw(true, true);
    Menu(kTileMove0)->setChecked(false);
    SetStatus(QStringLiteral("Подложка смещена"));
    SetModified(true);
}

void TAV2::DrawBasemaps(QPainter& painter, bool blnDownload) {
    auto& pr = Servis::project();
    const tavWMSsetting& source = CurrentSource();
    const bool tiles = TileVisible(), pkk = Servis::blnPKK();
    if (!tiles && !pkk) return;
    PolAPI::CreateMemDC();
    const bool raster = tiles && source.IsRaster();
    if (raster) {
        if (!pr.objRasters) pr.objRasters = std::make_shared<tavRasters>();
        pr.objRasters->DrawRasters(painter, false, {}, {});
        if (!pkk) return;
    }
    Servis::LoadWGSConvert(0, true);
    if (!tavCoordinatesConvert::CheckWGSParams(false, false)) return;
    objWMS = std::make_unique<tavWMS>();
    const auto done = qScopeGuard([this] { objWMS.reset(); });
    objWMS->SetDownLoad(objDownload);
    Zadachi::XY corner1, corner2;
    if (!objWMS->GetLimits(false, corner1, corner2)) return;
    QImage& layer = PolAPI::state().memLayer;
    if (tiles && !raster && !layer.isNull() && !source.IsEmpty()) {
        qint32 errors = 0;
        if (objWMS->GetPNGfromPoleOSM(layer, source, errors, blnDownload, true, false))
            PolAPI::DrawRaster(painter, 0, 0, 0, 0, layer, 0, 0, layer.width(), layer.height(),
                               Servis::view().dblTileAngle, false, false, 0);
    }
    if (!pkk) return;
    // The public map: bound and asked with downloads, shown now unless downloads are under way
    // (their end redraws the map); without downloads shown as last bound.
    if (!objPKK) objPKK = std::make_unique<tavPKK>();
    if (blnDownload) {
        objPKK->Initialize(*objWMS, false, Servis::view().ViewScale, false, false);
        objPKK->DownloadTiles();
        if (objDownload->CurrentCount() > 0) return;
    }
    objPKK->ShowTiles(painter, !tiles, nullptr, nullptr);
}

void TAV2::objDownload_Finished(const QString& file, qint32 errors) {
    SetStatus(QStringLiteral("Загружен файл: ") + file + QStringLiteral(". Попыток: ") + QString::number(errors + 1));
}

void TAV2::objDownload_Failed(const QString& file, qint32 errors) {
    SetStatus(QStringLiteral("Ошибка загрузки файла: ") + file + QStringLiteral(". Попыток: ") + QString::number(errors + 1));
}

void TAV2::objDownload_ProgressAll(float percent) {
    QProgressBar* bar = pole->ProgressBar1;
    if (!bar->isVisible()) ProgressStart();
    bar->setValue(qRound(percent));
}

void TAV2::objDownload_FinishedAll() {
    if (Servis::startup().lngDownloadPending == 1) {
        Draw(true, false);
        Servis::startup().lngDownloadPending = 0;
    }
    SetStatus(QStringLiteral("Загрузка данных с геопорталов завершена"));
    pole->ProgressBar1->setVisible(false);
}
