// The basemap picture of a drawing: phase 1 queues what is missing (tiles, the public map's
// images), phase 2 composes the drawing's paper area, north up, and saves it as JPEG beside the
// project. The picture covers Wg × Hg metres from the area's lower-left corner, which the drawing
// builder takes as the raster's insertion point.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "cad/drawings/document_drawing.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/tav_cad.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/print/drawing_scales.h"
#include "model/point/point.h"
#include "online/pkk.h"
#include "online/rasters.h"
#include "online/wms.h"
#include "platform/paths.h"
#include "render/picture.h"
#include "render/polapi.h"
#include "render/raster.h"
#include "settings/global/coord_slots.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "view/cad/frm_cad.h"

const tavWMSsetting* frmCAD::Source() const {
    const qint32 n = tavCAD::options().lngCADaddTiles;
    const auto& sources = tavXML::settingsLists().collWMSsettings;
    if (n < 2 || n - 1 > sources.Count()) return nullptr;
    return sources.Item(n - 1).get();
}

// The kinds drawn in world metres about their real centre, the floor plan aside: 2, 3, 5, 6, 20, 40.
bool frmCAD::KindTakesBasemap() const { return Index != 4 && tavCAD::IsRealCentreKind(Index); }

bool frmCAD::IsRasterSource() const {
    const tavWMSsetting* s = Source();
    return s && s->IsRaster();
}

bool frmCAD::IsRasterOnly() const { return !tavCAD::options().blnCADaddPKK && IsRasterSource(); }

QString frmCAD::RastersFolder() {
    const QString project = Servis::project().strInitDir;
    if (project.isEmpty()) return platform::programPath(platform::Place::User, QStringLiteral("Rasters"));
    return QFileInfo(project).absolutePath() + QStringLiteral("/Rasters");
}

QString frmCAD::RasterFileName(const QString& folder) {
    QString path = folder + QStringLiteral("/Raster.jpg");
    // Every earlier drawing may still refer to its picture: none is written over.
    for (qint64 n = 1; QFileInfo::exists(path); ++n) path = folder + QStringLiteral("/Raster%1.jpg").arg(n);
    return path;
}

void frmCAD::MakeBasemapImage(bool showStatus, bool draw) {
    tavCAD::DrawingOptions& o = tavCAD::options();
    if (!KindTakesBasemap() || !(o.lngCADaddTiles > 1 || o.blnCADaddPKK)) return;
    const bool rasterOnly = IsRasterOnly();
    if (!rasterOnly) {
        Servis::LoadWGSConvert(0, true);
        if (!tavCoordinatesConvert::CheckWGSParams(false, false)) return;
    }
    const QString folder = RastersFolder();
    if (!QDir().mkpath(folder)) return;
    if (showStatus) SetStatus(QStringLiteral("Загрузка данных геопорталов..."));

    const auto& v = Servis::view();
    const double k = Servis::GetMashtabCAD(Index);
    const double W0 = Servis::RoundDecimal(o.lngCADwidth * k * v.dblPixelsPerMMX, 0, true);
    const double H0 = Servis::RoundDecimal(o.lngCADheight * k * v.dblPixelsPerMMY, 0, true);
    if (!(W0 > 0) || !(H0 > 0)) return;
    const double L = optCADquality[1]->isChecked() ? 1500 : 4000;
    const double t = W0 > H0 ? L / W0 : L / H0;
    const int W = int(Servis::RoundDecimal(W0 * t, 0, true));
    const int H = int(Servis::RoundDecimal(H0 * t, 0, true));
    PolAPI::state().lngUnderlayWidth = W;
    PolAPI::state().lngUnderlayHeight = H;
    o.dblCADpixelFactor = t;

    QImage layer, composite;
    if (draw) {
        layer = QImage(W, H, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        composite = QImage(W, H, QImage::Format_RGB32);
        composite.fill(Qt::white);
    }
    tavWMS view;
    view.SetDownLoad(objDownload);
    const tavCAD::DrawingContours& d = tavCAD::drawing();
    const auto C = tavCAD::GetDrawingCentre(d.dblChertegMinX, d.dblChertegMinY, d.dblChertegMaxX, d.dblChertegMaxY,
                                            Index, 0, 0);
    const double Wg = o.lngCADwidth * k, Hg = o.lngCADheight * k;
    const Zadachi::XY upLeft{C->X + Hg / 2, C->Y - Wg / 2};
    const Zadachi::XY downRight{C->X - Hg / 2, C->Y + Wg / 2};
    tavTochka lowerLeft;
    lowerLeft.X = C->X - Hg / 2;
    lowerLeft.Y = C->Y - Wg / 2;
    bool placed = false;
    if (!rasterOnly) {
        Zadachi::XY c1 = upLeft, c2 = downRight;
        placed = view.GetLimits(true, c1, c2);
    }
    if (o.blnCADaddPKK && showStatus && placed) {
        if (!objPKK) objPKK = std::make_unique<tavPKK>();
        objPKK->Initialize(view, true, k, false, chkToGray->isChecked());
        objPKK->DownloadTiles();
    }
    const tavWMSsetting* source = Source();
    if (source && !source->IsRaster()) {
        if (placed) {
            QString cache = Servis::settings().strCacheDir;
            if (!cache.isEmpty() && !cache.endsWith(u'/') && !cache.endsWith(u'\\')) cache += u'/';
            cache += QStringLiteral("Tiles/") + tavWMS::CacheKey(source->Connection) + u'/';
            qint32 errors = 0;
            view.LoadAndShowTiles(upLeft, downRight, tavWMS::GetZoom(k, source), *source, true, cache,
                                  draw ? &layer : nullptr, showStatus, draw, false, errors);
        }
    } else if (draw && source) {
        auto& pr = Servis::project();
        std::shared_ptr<tavRasters> rasters;
        if (pr.objRasters && pr.objWMSsetting && pr.objWMSsetting->FileRaster == source->FileRaster) {
            rasters = pr.objRasters;
        } else {
            rasters = std::make_shared<tavRasters>();
            rasters->LoadDir(source->FileRaster, false, source->TransparentRaster, source->CutRaster);
        }
        layer.fill(Qt::white);
        QPainter p(&layer);
        rasters->DrawRasters(p, true, upLeft, downRight);
    }
    if (!draw) return;
    {
        QPainter p(&composite);
        if (o.lngCADaddTiles > 1 && source) {
            const bool raster = source->IsRaster();
            PolAPI::DrawRaster(p, 0, 0, W, H, layer, 0, 0, W, H, raster ? 0 : Servis::view().dblTileAngle, false, raster,
                               0);
        }
        if (o.blnCADaddPKK && placed) {
            if (!objPKK) {
                objPKK = std::make_unique<tavPKK>();
                objPKK->Initialize(view, true, k, false, chkToGray->isChecked());
            }
            objPKK->ShowTiles(p, false, C.get(), &lowerLeft);
        }
    }
    const QString path = RasterFileName(folder);
    tavPNG2::SavePictureAs(path, composite, 100);
    o.strCADrasterFile = path;
}
