// The tile drawer of a view's web basemap: the zoom of a scale, the area of the view in Web
// Mercator, the tiles of that area fetched into the cache and drawn at their pixel places.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

#include "common/downloads.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/services/tiles.h"
#include "online/download.h"
#include "online/tile_images.h"
#include "online/win_http.h"
#include "online/wms.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "settings/global/wms_setting.h"

namespace {

constexpr double kEarthRadius = 6378137.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfWorld = kPi * kEarthRadius;  // Web Mercator's easting of 180°
constexpr int kTilePixels = 256;
// More tiles than a screen of any size shows at its zoom: an area placed wrongly.
constexpr qint64 kMaxTiles = 4096;

void TileStatus(const QString& text) {
    if (const auto& sink = Servis::startup().StatusTextSink) sink(text);
}

// The plane point's Web Mercator metres; raises for a point the transformation cannot place.
Zadachi::XY PlaneToMercator(Zadachi::XY p, bool ellipsoid) {
    double lat = p.X, lon = p.Y;
    tavCoordinatesConvert::LocalToWGS(lat, lon);
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) >= 90) Servis::Raise(Err::InvalidCall);
    return tavWMS::ToMercator(lat, lon, ellipsoid);
}

bool Templated(const QString& pattern) {
    for (const char* key : {"{X}", "{Y}", "{Z}"})
        if (!pattern.contains(QLatin1String(key), Qt::CaseInsensitive)) return false;
    return true;
}

}  // namespace

Zadachi::XY tavWMS::ToMercator(double lat, double lon, bool ellipsoid) {
    const double phi = lat * kPi / 180;
    double northing = kEarthRadius * std::log(std::tan(kPi / 4 + phi / 2));
    if (ellipsoid) {
        const double e = std::sqrt(1 - std::pow(1 - 1 / 298.257223563, 2));
        const double es = e * std::sin(phi);
        northing += kEarthRadius * (e / 2) * std::log((1 - es) / (1 + es));
    }
    return {kEarthRadius * lon * kPi / 180, northing};
}

quint8 tavWMS::GetZoom(double k, const tavWMSsetting* source) {
    quint8 zoom;
    if (k <= 1) zoom = 19;
    else if (k > 100000) zoom = 2;
    else zoom = quint8(std::lround(std::log2(500000.0 / k)));
    if (source) {
        qint32 max = 0;
        if (Servis::IsLongText(source->ZoomMax.trimmed(), max) && max < zoom) zoom = quint8(max);
    }
    return zoom;
}

bool tavWMS::GetLimits(bool isCAD, Zadachi::XY& corner1, Zadachi::XY& corner2) {
    area_ = Area();
    const auto& v = Servis::view();
    if (!isCAD) {
        if (v.ViewScale == 0) return false;
        corner1 = {Servis::ScreenWorldX(0, true), Servis::ScreenWorldY(0, true)};
        corner2 = {Servis::ScreenWorldX(v.ViewHeight, true), Servis::ScreenWorldY(v.ViewWidth, true)};
    }
    if (!tavCoordinatesConvert::CheckWGSParams(false, false)) return false;
    try {
        // The layer's angle: where the grid's north lies on the web map, at the area's centre.
        const Zadachi::XY centre{(corner1.X + corner2.X) / 2, (corner1.Y + corner2.Y) / 2};
        const double step = std::max(1.0, std::fabs(corner1.X - corner2.X) / 10);
        const Zadachi::XY a = PlaneToMercator(centre, false);
        const Zadachi::XY b = PlaneToMercator({centre.X + step, centre.Y}, false);
        double angle = std::atan2(b.X - a.X, b.Y - a.Y) * 180 / kPi;
        if (angle < 0) angle += 360;
        if (std::fabs(angle) < 1e-9 || std::fabs(angle - 360) < 1e-9) angle = 0;
        Servis::view().dblTileAngle = angle;
        PlaneToMercator(corner1, false);
        PlaneToMercator(corner2, false);
    } catch (const AppError&) {
        return false;
    }
    area_ = {corner1, corner2, isCAD, true};
    return true;
}

QString tavWMS::CacheKey(const QString& pattern) {
    QString host = pattern;
    host.remove(QRegularExpression(QStringLiteral("^[A-Za-z]+://")));
    host = host.section(u'/', 0, 0).remove(QStringLiteral("{S}."), Qt::CaseInsensitive);
    host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QByteArray hash = QCryptographicHash::hash(pattern.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
    return host.left(60) + u'_' + QString::fromLatin1(hash);
}

QString tavWMS::TileFile(const QString& folder, quint8 zoom, qint64 x, qint64 y, const QString& ext) {
    return folder + QStringLiteral("%1/%2/%3.").arg(zoom).arg(x).arg(y) + (ext.isEmpty() ? QStringLiteral("png") : ext);
}

QString tavWMS::TileUrl(const QString& pattern, quint8 zoom, qint64 x, qint64 y) {
    static const QString letters = QStringLiteral("abc");
    QString url = pattern;
    if (url.contains(QLatin1String("{S}"), Qt::CaseInsensitive)) {
        url.replace(QStringLiteral("{S}"), letters.at(serverLetter_), Qt::CaseInsensitive);
        serverLetter_ = (serverLetter_ + 1) % 3;
    }
    url.replace(QStringLiteral("{Z}"), QString::number(zoom), Qt::CaseInsensitive);
    url.replace(QStringLiteral("{X}"), QString::number(x), Qt::CaseInsensitive);
    url.replace(QStringLiteral("{Y}"), QString::number(y), Qt::CaseInsensitive);
    return url;
}

bool tavWMS::DownloadFile(const QString& url, const QString& file, qint32 tries, quint8 method) {
    if (method == 0) {
        if (!objDownload) return false;
        if (!objDownload->DownLoad(url, file, tries)) return false;
        Servis::startup().lngDownloadPending = 1;
        return true;
    }
    if (method == 4) {
        if (!winHttp_) winHttp_ = std::make_unique<tavWinHttp>();
        return winHttp_->DownloadFile(url, file);
    }
    return tavZIP::DownLoadXmlHttp(url, file);
}

bool tavWMS::GetPNGfromPoleOSM(QImage& dest, const tavWMSsetting& source, qint32& errors, bool isDownload, bool isShow,
                               bool isPrint) {
    try {
        if (!area_.placed) return false;
        const quint8 zoom = GetZoom(Servis::view().ViewScale, &source);
        QString folder = Servis::settings().strCacheDir;
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
        folder += QStringLiteral("Tiles/") + CacheKey(source.Connection) + u'/';
        return LoadAndShowTiles(area_.corner1, area_.corner2, zoom, source, area_.isCAD, folder, &dest, isDownload, isShow,
                                isPrint, errors);
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')');
        return false;
    }
}

bool tavWMS::LoadAndShowTiles(const Zadachi::XY& corner1, const Zadachi::XY& corner2, quint8 zoom,
                              const tavWMSsetting& source, bool, const QString& folder, QImage* dest, bool isDownload,
                              bool isShow, bool isPrint, qint32& errors) {
    if (!Templated(source.Connection)) {
        TileStatus(QStringLiteral("В шаблоне адреса подложки \"") + source.Name +
               QStringLiteral("\" нет {X}, {Y} или {Z}: подложка не показана"));
        return false;
    }
    const bool ellipsoid = source.Ellipsoid.trimmed() == QLatin1String("1");
    const auto& tiles = Servis::project().objTiles;
    double moveX = 0, moveY = 0;
    if (tiles) {
        moveX = isPrint ? tiles->MoveXprint() : tiles->MoveX();
        moveY = isPrint ? tiles->MoveYprint() : tiles->MoveY();
    }
    const bool shifted = moveX != 0 || moveY != 0;
    const bool show = dest && isShow && dest->width() > 0 && dest->height() > 0;
    const TileGrid grid = Grid(corner1, corner2, zoom, ellipsoid, moveX, moveY, shifted ? 1 : 0, show ? dest->width() : 0,
                               show ? dest->height() : 0);
    if (grid.x2 < grid.x1 || grid.y2 < grid.y1) return true;
    if (grid.Count() > kMaxTiles) {
        TileStatus(QStringLiteral("Слишком много фрагментов подложки для этого вида"));
        return false;
    }
    const QString ext = source.TileExt.trimmed();
    bool folderReady = QDir().mkpath(folder);
    if (!folderReady) TileStatus(QStringLiteral("Не удалось создать папку кэша подложки: ") + folder);
    const quint8 method = Servis::settings().bytDownloadPKKtype;
    std::unique_ptr<QPainter> painter;
    if (grid.perPixel > 0) {
        painter = std::make_unique<QPainter>(dest);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // The cached tiles decoded first (side by side, or kept from an earlier drawing); a cached
    // file that is no image is deleted there, so that it is fetched again below.
    QStringList files;
    for (qint64 y = grid.y1; y <= grid.y2; ++y)
        for (qint64 x = grid.x1; x <= grid.x2; ++x) files << TileFile(folder, zoom, x, y, ext);
    const QList<QImage> cached = online::LayerImages(files, 2 * kTilePixels);
    qsizetype index = 0;
    for (qint64 y = grid.y1; y <= grid.y2; ++y) {
        for (qint64 x = grid.x1; x <= grid.x2; ++x, ++index) {
            const QString& file = files[index];
            QImage tile = cached[index];
            if (tile.isNull() && isDownload && folderReady) {
                QDir().mkpath(file.left(file.lastIndexOf(u'/')));
                if (DownloadFile(TileUrl(source.Connection, zoom, x, y), file, 0, method) && method != 0)
                    tile = online::LayerImage(file, 2 * kTilePixels);
                if (tile.isNull() && method != 0) ++errors;
            }
            if (tile.isNull() || !painter) continue;
            painter->drawImage(grid.Place(x, y), tile, QRectF(0, 0, tile.width(), tile.height()));
        }
    }
    return true;
}

tavWMS::TileGrid tavWMS::Grid(const Zadachi::XY& corner1, const Zadachi::XY& corner2, quint8 zoom, bool ellipsoid,
                              double moveX, double moveY, qint64 margin, int width, int height) {
    // The area's plane points moved back by the shift: the picture found there is drawn here.
    const auto mercator = [&](double x, double y) { return PlaneToMercator({x - moveX, y - moveY}, ellipsoid); };
    TileGrid g;
    g.zoom = zoom;
    double minE = 1e300, maxE = -1e300, minN = 1e300, maxN = -1e300;
    for (const Zadachi::XY& c : {corner1, corner2, Zadachi::XY{corner1.X, corner2.Y}, Zadachi::XY{corner2.X, corner1.Y}}) {
        const Zadachi::XY m = mercator(c.X, c.Y);
        minE = std::min(minE, m.X);
        maxE = std::max(maxE, m.X);
        minN = std::min(minN, m.Y);
        maxN = std::max(maxN, m.Y);
    }
    const qint64 count = qint64(1) << zoom;
    g.tileMetres = 2 * kHalfWorld / double(count);
    const auto column = [&](double e) { return qint64(std::floor((e + kHalfWorld) / g.tileMetres)); };
    const auto row = [&](double n) { return qint64(std::floor((kHalfWorld - n) / g.tileMetres)); };
    g.x1 = std::max<qint64>(0, column(minE) - margin);
    g.x2 = std::min(count - 1, column(maxE) + margin);
    g.y1 = std::max<qint64>(0, row(maxN) - margin);
    g.y2 = std::min(count - 1, row(minN) + margin);
    // The layer: north up on the web map, its centre at the area's centre; metres of the web map
    // per layer pixel along the plane's east.
    if (width > 0 && height > 0) {
        g.width = width;
        g.height = height;
        const Zadachi::XY centre{(corner1.X + corner2.X) / 2, (corner1.Y + corner2.Y) / 2};
        const double planePerPixel = (corner2.Y - corner1.Y) / width;
        g.centreM = mercator(centre.X, centre.Y);
        const Zadachi::XY east = mercator(centre.X, centre.Y + planePerPixel * 100);
        g.perPixel = std::hypot(east.X - g.centreM.X, east.Y - g.centreM.Y) / 100;
    }
    return g;
}

qint64 tavWMS::TileGrid::Count() const { return x2 < x1 || y2 < y1 ? 0 : (x2 - x1 + 1) * (y2 - y1 + 1); }

double tavWMS::TileGrid::West(qint64 x) const { return double(x) * tileMetres - kHalfWorld; }

double tavWMS::TileGrid::North(qint64 y) const { return kHalfWorld - double(y) * tileMetres; }

QRectF tavWMS::TileGrid::Place(qint64 x, qint64 y) const {
    if (perPixel <= 0) return {};
    const double side = tileMetres / perPixel;
    return {double(width) / 2 + (West(x) - centreM.X) / perPixel, double(height) / 2 + (centreM.Y - North(y)) / perPixel,
            side, side};
}

bool tavWMS::PlacedArea(Zadachi::XY& corner1, Zadachi::XY& corner2) const {
    if (!area_.placed) return false;
    corner1 = area_.corner1;
    corner2 = area_.corner2;
    return true;
}

tavWMS::tavWMS() = default;
tavWMS::~tavWMS() = default;
