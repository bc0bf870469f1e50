#include "online/rasters.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>
#include <optional>

#include "common/file_bytes.h"
#include "common/files.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "platform/chosen_image.h"
#include "platform/codec.h"
#include "platform/error.h"

namespace {

void RasterStatus(const QString& text) {
    if (const auto& sink = Servis::startup().StatusTextSink) sink(text);
}

enum class System { Unknown, Plane, LonLat, Mercator };

System SystemOf(const QString& line) {
    static const QRegularExpression nonEarth(QStringLiteral("^\\s*CoordSys\\s+NonEarth\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression earth(QStringLiteral("^\\s*CoordSys\\s+Earth\\s+Projection\\s+(\\d+)\\s*,\\s*(\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (nonEarth.match(line).hasMatch()) {
        // Metres only: other units would need a scale the program does not know here.
        static const QRegularExpression metres(QStringLiteral("Units\\s+\"m\""), QRegularExpression::CaseInsensitiveOption);
        return metres.match(line).hasMatch() ? System::Plane : System::Unknown;
    }
    const auto m = earth.match(line);
    if (!m.hasMatch()) return System::Unknown;
    const int projection = m.captured(1).toInt(), datum = m.captured(2).toInt();
    if (projection == 1 && datum == 104) return System::LonLat;
    if (projection == 10 && (datum == 157 || datum == 104)) return System::Mercator;
    return System::Unknown;
}

// The control point's plane coordinates from the table's x, y.
Zadachi::XY ToPlane(System system, double x, double y) {
    if (system == System::Plane) return {y, x};
    double lat = y, lon = x;
    if (system == System::Mercator) {
        double e = x, n = y;
        tavCoordinatesConvert::MercatorToWGS(e, n);
        lat = e;
        lon = n;
    }
    tavCoordinatesConvert::WGSToLocal(lat, lon);
    return {lat, lon};
}

// A raster's registration file is a few lines of text.
constexpr qint64 kTabFileMost = qint64(1) << 20;
// A raster's picture: a sheet scanned at 600 dpi and kept uncompressed is some hundreds of MB.
constexpr qint64 kRasterImageMost = qint64(2) << 30;

}  // namespace

std::optional<tavRasters::Raster> tavRasters::ReadTab(const QString& tabFile, QString& reason) {
    QString text;
    try {
        text = platform::fromCp1251(tavSignature::ReadBytes(tabFile, kTabFileMost));
    } catch (const AppError& e) {
        reason = e.description();
        return std::nullopt;
    }
    static const QRegularExpression fileLine(QStringLiteral("^\\s*File\\s+\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pointLine(
        QStringLiteral("^\\s*\\(\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)\\s*\\)\\s*\\(\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)\\s*\\)"));
    QString image;
    System system = System::Unknown;
    bool systemSeen = false;
    struct Point {
        double x, y, px, py;
    };
    QList<Point> points;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (const auto m = fileLine.match(line); m.hasMatch()) image = m.captured(1);
        else if (const auto p = pointLine.match(line); p.hasMatch())
            points.append({p.captured(1).toDouble(), p.captured(2).toDouble(), p.captured(3).toDouble(), p.captured(4).toDouble()});
        else if (line.trimmed().startsWith(QLatin1String("CoordSys"), Qt::CaseInsensitive)) {
            system = SystemOf(line);
            systemSeen = true;
        }
    }
    if (points.size() < 3) {
        reason = QStringLiteral("меньше трёх точек привязки");
        return std::nullopt;
    }
    if (!systemSeen || system == System::Unknown) {
        reason = QStringLiteral("неизвестная система координат");
        return std::nullopt;
    }
    if (system != System::Plane && !tavCoordinatesConvert::CheckWGSParams(false, false)) {
        reason = QStringLiteral("не заданы параметры пересчёта в WGS-84");
        return std::nullopt;
    }
    Raster r;
    r.tabFile = tabFile;
    image.replace(u'\\', u'/');
    r.imageFile = QFileInfo(image).isAbsolute() ? image : QFileInfo(tabFile).absolutePath() + u'/' + image;
    const QSize size = platform::ChosenImage(r.imageFile, kRasterImageMost).reader().size();
    if (image.isEmpty() || !size.isValid()) {
        reason = QStringLiteral("нет изображения ") + r.imageFile;
        return std::nullopt;
    }
    r.width = size.width();
    r.height = size.height();
    std::vector<Zadachi::OldNewXY> fit;
    try {
        for (const Point& p : points) {
            const Zadachi::XY plane = ToPlane(system, p.x, p.y);
            fit.push_back({p.py, p.px, plane.X, plane.Y});
        }
        double mp = 0;
        r.params = Zadachi::CalcAffinByOldNew(fit, mp, 6);
    } catch (const AppError&) {
        reason = QStringLiteral("точки привязки лежат на одной прямой или не пересчитываются");
        return std::nullopt;
    }
    return r;
}

Zadachi::XY tavRasters::PixelToPlane(const Raster& r, double px, double py) {
    const auto& a = r.params;
    return {a.b0 * px + a.b1 * py + a.b2, a.a0 * px + a.a1 * py + a.a2};
}

void tavRasters::LoadDir(const QString& folder, bool withSubfolders, bool transparent, bool cut) {
    rasters_.clear();
    blnCut = cut;
    const std::optional<QStringList> files = tavZIP::GetFiles(folder, withSubfolders);
    if (!files) return;
    for (const QString& file : *files) {
        if (tavZIP::GetExtension(file, true, true) != QLatin1String("tab")) continue;
        QString reason;
        std::optional<Raster> r = ReadTab(file, reason);
        if (!r) {
            RasterStatus(QStringLiteral("Растр пропущен: ") + tavZIP::GetFileName(file) + QStringLiteral(" (") + reason + u')');
            continue;
        }
        r->transparent = transparent;
        rasters_.append(*r);
    }
}

void tavRasters::DrawRasters(QPainter& painter, bool isCAD, const Zadachi::XY& cornerUpLeft,
                             const Zadachi::XY& cornerDownRight) {
    // The plane -> device map: x = ax Y + bx, y = -ay X + by.
    double ax, bx, ay, by;
    const QRectF target(0, 0, painter.device()->width(), painter.device()->height());
    if (isCAD) {
        const double dy = cornerDownRight.Y - cornerUpLeft.Y, dx = cornerUpLeft.X - cornerDownRight.X;
        if (dy == 0 || dx == 0) return;
        ax = target.width() / dy;
        bx = -cornerUpLeft.Y * ax;
        ay = target.height() / dx;
        by = cornerUpLeft.X * ay;
    } else {
        const auto& v = Servis::view();
        if (v.ViewScale == 0) return;
        ax = v.dblPixelsPerMMX / v.ViewScale;
        bx = (v.ViewScreenX0 - v.ViewWorldY0 / v.ViewScale) * v.dblPixelsPerMMX;
        ay = v.dblPixelsPerMMY / v.ViewScale;
        by = (v.ViewWorldX0 / v.ViewScale + v.ViewScreenY0) * v.dblPixelsPerMMY;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (Raster& r : rasters_) {
        const auto& a = r.params;
        const QTransform t(ax * a.a0, -ay * a.b0, ax * a.a1, -ay * a.b1, ax * a.a2 + bx, -ay * a.b2 + by);
        if (!t.mapRect(QRectF(0, 0, r.width, r.height)).intersects(target)) continue;
        if (r.image.isNull()) {
            QImage image = platform::ChosenImage(r.imageFile, kRasterImageMost).reader().read();
            if (image.isNull()) {
                RasterStatus(QStringLiteral("Растр не прочитан: ") + r.imageFile);
                continue;
            }
            if (r.transparent) {
                image = image.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < image.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                    for (int x = 0; x < image.width(); ++x)
                        if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
                }
            }
            r.image = image;
        }
        painter.setTransform(t);
        painter.drawImage(QPointF(0, 0), r.image);
    }
    painter.restore();
}
