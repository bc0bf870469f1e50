// The print form's basemaps (frm_print.h): the virtual page, the basemap drawing of a sheet, the
// source list, "ПКК", "В оттенках серого" and the events of the form's own downloader.
//
// The virtual page holds the whole paper at the preview's resolution. A composition that asks
// for it redraws the basemaps there (white, then the source blended at the sheet's opacity, then
// the public map); every composition, the printer run included, stretches its printable field
// onto the page being composed before the contours, so that recompositions of other options
// neither reload nor redraw a basemap.

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QScopeGuard>
#include <QSlider>
#include <cmath>
#include <utility>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/preview/print_preview.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/print/print_setting.h"
#include "online/download.h"
#include "online/pkk.h"
#include "online/rasters.h"
#include "online/wms.h"
#include "render/polapi.h"
#include "render/raster.h"
#include "settings/global/coord_slots.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "view/print/frm_print.h"

namespace {

constexpr qint32 kUnitCm = 7, kUnitPx = 3;  // the preview control's scale modes

tavPrintSetting& SheetSetting() {
    auto& p = Servis::project().objPrintSetting;
    if (!p) p = std::make_shared<tavPrintSetting>();
    return *p;
}

// While it lives, the status texts of the basemap code (skipped rasters, tile folders) go to the
// form's own status bar rather than to the main window's under it.
class BasemapStatus {
public:
    explicit BasemapStatus(frmPrint& form) : previous_(std::move(Servis::startup().StatusTextSink)) {
        Servis::startup().StatusTextSink = [&form](const QString& text) { form.ShowStatus(text); };
    }
    ~BasemapStatus() { Servis::startup().StatusTextSink = std::move(previous_); }
    BasemapStatus(const BasemapStatus&) = delete;
    BasemapStatus& operator=(const BasemapStatus&) = delete;

private:
    std::function<void(const QString&)> previous_;
};

}  // namespace

void frmPrint::BuildBasemaps() {
    objWMSsetting = std::make_shared<tavWMSsetting>();
    objDownload = new tavDownload(this);
    objDownload->setObjectName(QStringLiteral("objDownload"));
    connect(objDownload, &tavDownload::Finished, this, &frmPrint::objDownload_Finished);
    connect(objDownload, &tavDownload::FinishedAll, this, &frmPrint::objDownload_FinishedAll);
    // A selection set by the program is a Click too (the kind's settings choose the source).
    connect(cboCADaddTiles, &QComboBox::currentIndexChanged, this, [this] { cboCADaddTiles_Click(); });
    connect(chkPKK, &QCheckBox::clicked, this, &frmPrint::chkPKK_Click);
    // Whoever sets "ПКК", "В оттенках серого" follows it, also while the form sets its controls.
    connect(chkPKK, &QCheckBox::toggled, this, [this](bool on) { EnableControl(chkToGray, on); });
    connect(chkToGray, &QCheckBox::clicked, this, &frmPrint::chkToGray_Click);
    EnableControl(chkToGray, chkPKK->isChecked());
}

void frmPrint::ReleaseBasemaps() {
    // A closed form draws no more: what is still being fetched for it is given up.
    if (objDownload) objDownload->CancelAll();
    objPKK.reset();
    objRastersPrint.reset();
    DeleteVirtualPrinterDC();
}

qint32 frmPrint::GetPageWidthPx() const {
    const auto& v = Servis::view();
    return Servis::RoundPixel(v.dblPixelsPerMMX * v.ViewWidth);
}

qint32 frmPrint::GetPageHeightPx() const {
    const auto& v = Servis::view();
    return Servis::RoundPixel(v.dblPixelsPerMMY * v.ViewHeight);
}

void frmPrint::CreateVirtualPrinterDC() {
    // Made by the first basemap drawn into it: without one a white page would change nothing
    // (an A0 page is 54 MB).
    DeleteVirtualPrinterDC();
}

void frmPrint::DeleteVirtualPrinterDC() {
    hdcVirtual = QImage();
    virtualDrawn_ = false;
}

void frmPrint::DrawPodlogka(QImage& hDC, bool blnZapros) {
    const BasemapStatus status(*this);
    const qint32 w = GetPageWidthPx(), h = GetPageHeightPx();
    const bool virtualPage = &hDC == &hdcVirtual;
    if (virtualPage) virtualDrawn_ = false;
    const bool pkk = chkPKK->isChecked();
    const auto& v = Servis::view();
    const bool basemap = (cboCADaddTiles->currentIndex() > 0 || pkk) && v.ViewWidth > 0 && v.ViewHeight > 0;
    // No basemap: the virtual page is not kept (a white one would change nothing).
    if (virtualPage && !basemap) {
        hDC = QImage();
        return;
    }
    // The page of the current geometry, white.
    if (hDC.width() != std::max(w, 0) || hDC.height() != std::max(h, 0))
        hDC = w > 0 && h > 0 ? QImage(w, h, QImage::Format_RGB32) : QImage();
    if (hDC.isNull()) return;
    hDC.fill(Qt::white);
    if (!basemap) return;

    PolAPI::CreateMemDC();
    const auto freeLayer = qScopeGuard([] { PolAPI::FreeMemDC(); });
    QImage& layer = PolAPI::state().memLayer;
    if (layer.isNull()) return;
    ++layerImages;
    if (virtualPage) virtualDrawn_ = true;
    // White and opaque: the layer is blended whole at the sheet's opacity, so it needs no alpha
    // of its own (and the blend no copy without it).
    layer.reinterpretAsFormat(QImage::Format_RGB32);
    layer.fill(Qt::white);
    if (!objWMSsetting) objWMSsetting = std::make_shared<tavWMSsetting>();
    const tavWMSsetting& source = *objWMSsetting;
    QPainter page(&hDC);
    // The layer at the sheet's opacity over the white page, turned about the page's centre. The
    // page under it is white, so the layer is whitened by the rest of the opacity first and then
    // laid whole: the same pixels as a blend at that opacity, without blending while turning.
    const auto blend = [&](double angle) {
        if (bytTransparency > 0 && bytTransparency < 255) {
            QPainter whiten(&layer);
            whiten.setOpacity(1 - bytTransparency / 255.0);
            whiten.fillRect(layer.rect(), Qt::white);
        }
        PolAPI::DrawRaster(page, 0, 0, 0, 0, layer, 0, 0, layer.width(), layer.height(), angle, false, false, 0);
    };

    if (source.IsRaster()) {
        ShowStatus(QStringLiteral("Загрузка растровых подложек..."));
        if (!objRastersPrint) objRastersPrint = std::make_shared<tavRasters>();
        {
            QPainter painter(&layer);
            objRastersPrint->DrawRasters(painter, false, {}, {});
        }
        blend(0);
        ShowStatus(QStringLiteral("Растровые подложки загружены"));
    }
    if (!pkk && source.IsRaster()) return;

    // The web layers: the project's WGS-84 transformation, asked for once when it is missing.
    Servis::LoadWGSConvert(0, true);
    if (!tavCoordinatesConvert::CheckWGSParams(false, false)) return;
    tavWMS wms;
    wms.SetDownLoad(objDownload);
    Zadachi::XY corner1, corner2;
    if (!wms.GetLimits(false, corner1, corner2)) return;
    if (!source.IsRaster() && !source.IsEmpty()) {
        ShowStatus(QStringLiteral("Загрузка подложек геопорталов..."));
        qint32 errors = 0;
        if (wms.GetPNGfromPoleOSM(layer, source, errors, blnZapros, true, true)) blend(v.dblTileAngle);
        ShowStatus(QStringLiteral("Подложки геопорталов загружены"));
    }
    if (!pkk) return;
    if (!objPKK) objPKK = std::make_shared<tavPKK>();
    bool show = true;
    if (blnZapros) {
        ShowStatus(QStringLiteral("Загрузка подложек ПКК..."));
        objPKK->Initialize(wms, false, v.ViewScale, true, chkToGray->isChecked());
        objPKK->DownloadTiles();
        // Shown once every image is in: the end of the downloads draws the sheet again.
        show = objDownload->CurrentCount() == 0;
        ShowStatus(QStringLiteral("Подложки ПКК загружены"));
    }
    if (show) objPKK->ShowTiles(page, false, nullptr, nullptr);
}

void frmPrint::TransferVirtualPage(QPainter& painter, double offX, double offY) {
    // A white page onto the white page changes nothing.
    if (!virtualDrawn_ || hdcVirtual.isNull() || pxPerCmX <= 0 || pxPerCmY <= 0) return;
    auto& doc = tavPP->Document();
    const double left = doc.MarginLeft(), top = doc.MarginTop();
    const double width = doc.PageWidth() - left - doc.MarginRight();
    const double height = doc.PageHeight() - top - doc.MarginBottom();
    if (width <= 0 || height <= 0) return;
    // The printable field of the last preview, onto the same field of the target.
    const QRect source(Servis::RoundPixel(pxPerCmX * left), Servis::RoundPixel(pxPerCmY * top),
                       Servis::RoundPixel(pxPerCmX * width), Servis::RoundPixel(pxPerCmY * height));
    const QRect dest(Servis::RoundPixel(doc.ScaleX(left - offX, kUnitCm, kUnitPx)),
                     Servis::RoundPixel(doc.ScaleY(top - offY, kUnitCm, kUnitPx)),
                     Servis::RoundPixel(doc.ScaleX(width, kUnitCm, kUnitPx)),
                     Servis::RoundPixel(doc.ScaleY(height, kUnitCm, kUnitPx)));
    if (source.isEmpty() || dest.isEmpty()) return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (source.size() != dest.size()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(dest, hdcVirtual, source);
    painter.restore();
}

void frmPrint::cboCADaddTiles_Click() {
    try {
        const BasemapStatus status(*this);
        const int i = cboCADaddTiles->currentIndex();
        cboCADaddTiles->setToolTip(cboCADaddTiles->currentText());
        Servis::startup().lngTilesPrint = i;
        const auto& sources = tavXML::settingsLists().collWMSsettings;
        if (i > 0) {
            std::shared_ptr<tavWMSsetting> chosen = i <= sources.Count() ? sources.Item(i) : nullptr;
            objWMSsetting = chosen ? chosen : std::make_shared<tavWMSsetting>();
            if (objWMSsetting->IsRaster()) {
                objRastersPrint = std::make_shared<tavRasters>();
                objRastersPrint->LoadDir(objWMSsetting->FileRaster, false, objWMSsetting->TransparentRaster,
                                         objWMSsetting->CutRaster);
            } else {
                objRastersPrint.reset();
            }
        } else {
            objWMSsetting = std::make_shared<tavWMSsetting>();
        }
        if (blnLoading) return;
        CreateDoc(i > 0, true);
        SheetSetting().Tiles = static_cast<qint16>(i);
    } catch (const std::exception& e) {
        Report("Tiles", e);
    }
}

void frmPrint::chkPKK_Click() {
    try {
        const bool on = chkPKK->isChecked();
        if (!blnLoading) {
            SheetSetting().IsPKK = on;
            CreateDoc(on, true);
        }
        EnableControl(chkToGray, on);
    } catch (const std::exception& e) {
        Report("PKK", e);
    }
}

void frmPrint::chkToGray_Click() {
    if (blnLoading) return;
    try {
        const bool on = chkToGray->isChecked();
        if (!objPKK) objPKK = std::make_shared<tavPKK>();
        objPKK->SetToGray(on);
        SheetSetting().IsToGray = on;
        CreateDoc(false, true);
    } catch (const std::exception& e) {
        Report("ToGray", e);
    }
}

void frmPrint::objDownload_Finished(const QString& File, qint32 Errors) {
    ShowStatus(QStringLiteral("Загружен файл: ") + File + QStringLiteral(". Попыток: ") + QString::number(Errors + 1));
}

void frmPrint::objDownload_FinishedAll() {
    auto& st = Servis::startup();
    // The sheet drawn once more from the filled caches, nothing asked again.
    if (st.lngDownloadPending == 1) CreateDoc(false, true);
    st.lngDownloadPending = 0;
    ShowStatus(QStringLiteral("Загрузка данных с геопорталов завершена"));
}
