#include "online/pkk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>

#include "common/error.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/state.h"
#include "online/pkk_protocol.h"
#include "online/rosreestr.h"
#include "online/tile_images.h"
#include "online/wms.h"
#include "settings/global/pkk_layers.h"
#include "settings/setting_file.h"

namespace {

constexpr int kImagePixels = 1024;
// More images than a screen of any size shows at its zoom: an area placed wrongly.
constexpr qint64 kMaxImages = 1024;
const char* const kImageUrlKey = "strPKKimageUrl";

QString ImageService() {
    QString base = tavXML::GetSettingXML(QStringLiteral("Online"), QString::fromLatin1(kImageUrlKey)).trimmed();
    if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
    return base;
}

void Status(const QString& text) {
    if (const auto& sink = Servis::startup().StatusTextSink) sink(text);
}

// The request of one tile's image, the layers as switched on now.
online::PkkImageRequest Request(const tavWMS::TileGrid& grid, qint64 x, qint64 y) {
    const auto& s = Servis::settings();
    online::PkkImageRequest r;
    r.minE = grid.West(x);
    r.maxE = grid.West(x + 1);
    r.maxN = grid.North(y);
    r.minN = grid.North(y + 1);
    r.size = kImagePixels;
    r.layers = Servis::GetPKKLayers(true);
    r.zones = s.blnPKKzones;
    r.zonesTerr = s.blnPKKzonesTerr;
    r.bounds = s.blnPKKbounds;
    r.anno = s.blnPKKanno;
    return r;
}

// The cache file of a tile's image: the layers asked are part of its name, so another choice of
// layers is another file.
QString ImageFile(quint8 zoom, qint64 x, qint64 y, const online::PkkImageRequest& r) {
    const QString layers = r.layers.join(u'_') + QStringLiteral("_%1%2%3%4").arg(int(r.zones)).arg(int(r.zonesTerr))
                                                      .arg(int(r.bounds)).arg(int(r.anno));
    const QByteArray key = QCryptographicHash::hash(layers.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
    return Servis::GetPKKCacheFolder() + QStringLiteral("%1/%2/%3_").arg(zoom).arg(x).arg(y) + QString::fromLatin1(key) +
           QStringLiteral(".png");
}

}  // namespace

void tavPKK::Initialize(const tavWMS& view, bool isCAD, double scaleFactor, bool isPrint, bool toGray) {
    (void)isPrint;
    bound_ = false;
    images_.clear();
    isCAD_ = isCAD;
    toGray_ = toGray;
    downloader_ = view.DownLoad();
    Zadachi::XY corner1, corner2;
    if (!view.PlacedArea(corner1, corner2)) return;
    const auto& v = Servis::view();
    width_ = Servis::RoundPixel(v.dblPixelsPerMMX * v.ViewWidth);
    height_ = Servis::RoundPixel(v.dblPixelsPerMMY * v.ViewHeight);
    angle_ = isCAD ? 0 : v.dblTileAngle;
    const quint8 zoom = tavWMS::GetZoom(scaleFactor, nullptr);
    const QString service = ImageService();
    const online::PkkProtocol protocol;
    try {
        const tavWMS::TileGrid grid = tavWMS::Grid(corner1, corner2, zoom, false, 0, 0, 0, width_, height_);
        if (grid.Count() > kMaxImages) return;
        for (qint64 y = grid.y1; y <= grid.y2; ++y)
            for (qint64 x = grid.x1; x <= grid.x2; ++x) {
                const online::PkkImageRequest r = Request(grid, x, y);
                images_.append({ImageFile(zoom, x, y, r), r.Empty() ? QString() : service + protocol.ImagePath(r),
                                grid.Place(x, y)});
            }
    } catch (const AppError&) {
        images_.clear();
        return;
    }
    bound_ = true;
}

void tavPKK::DownloadTiles() {
    if (!bound_ || images_.isEmpty()) return;
    if (ImageService().isEmpty()) {
        Status(online::MissingAddressTip(QString::fromLatin1(kImageUrlKey)));
        return;
    }
    if (images_.first().url.isEmpty()) return;  // every layer switched off
    Servis::CheckCacheFolder();
    const qint16 days = Servis::settings().intPKKupdate;
    const quint8 method = Servis::settings().bytDownloadPKKtype;
    tavWMS drawer;
    drawer.SetDownLoad(downloader_);
    for (const Image& image : images_) {
        if (tavZIP::FileExists(image.file, days)) continue;
        if (!QDir().mkpath(tavZIP::GetFolder(image.file))) continue;
        drawer.DownloadFile(image.url, image.file, 0, method);
    }
}

void tavPKK::ShowTiles(QPainter& painter, bool, const tavTochka*, const tavTochka*) {
    if (!bound_ || images_.isEmpty()) return;
    QStringList files;
    for (const Image& image : images_) files << image.file;
    const QList<QImage> decoded = online::LayerImages(files);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isCAD_ && painter.device()) {
        // The device is the area: the layer stretched onto it.
        painter.scale(double(painter.device()->width()) / width_, double(painter.device()->height()) / height_);
    } else if (angle_ != 0) {
        painter.translate(width_ / 2.0, height_ / 2.0);
        painter.rotate(-angle_);
        painter.translate(-width_ / 2.0, -height_ / 2.0);
    }
    for (qsizetype i = 0; i < images_.size(); ++i) {
        const QImage& image = decoded[i];
        if (image.isNull()) continue;
        painter.drawImage(images_[i].place, toGray_ ? Gray(image) : image, QRectF(image.rect()));
    }
    painter.restore();
}

void tavPKK::RemoveTiles() {
    for (const Image& image : images_) QFile::remove(image.file);
}

QStringList tavPKK::Files() const {
    QStringList files;
    for (const Image& image : images_) files << image.file;
    return files;
}

QImage tavPKK::Gray(const QImage& image) {
    QImage gray = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < gray.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(gray.scanLine(y));
        for (int x = 0; x < gray.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return gray;
}
