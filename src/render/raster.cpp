// The one blit of a basemap layer.

#include "render/raster.h"

#include <QImage>
#include <QPainter>

#include "common/numbers.h"
#include "common/state.h"
#include "render/polapi.h"

namespace PolAPI {

void DrawRaster(QPainter& dest, qint32 xDest, qint32 yDest, qint32 wDest, qint32 hDest, const QImage& src,
                qint32 xSrc, qint32 ySrc, qint32 wSrc, qint32 hSrc, double angle, bool blnUnderlaySize,
                bool blnStretch, quint8 alpha, qint32 xCentre, qint32 yCentre, qint32 crTransparent) {
    if (src.isNull()) return;
    if (wDest == 0) {
        if (blnUnderlaySize) {
            wDest = wSrc = state().lngUnderlayWidth;
            hDest = hSrc = state().lngUnderlayHeight;
        } else {
            const auto& v = Servis::view();
            wDest = wSrc = Servis::RoundPixel(v.dblPixelsPerMMX * v.ViewWidth);
            hDest = hSrc = Servis::RoundPixel(v.dblPixelsPerMMY * v.ViewHeight);
        }
    }
    if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0) return;
    if (xCentre == kRasterDefault && yCentre == kRasterDefault) {
        xCentre = wDest / 2;
        yCentre = hDest / 2;
    }
    // The whole source is shared, not copied (a change below detaches it).
    QImage layer = xSrc == 0 && ySrc == 0 && wSrc == src.width() && hSrc == src.height() ? src
                                                                                       : src.copy(xSrc, ySrc, wSrc, hSrc);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    qreal opacity = 1.0;
    if (blnStretch) {
        if (crTransparent != kRasterDefault) {
            layer = layer.convertToFormat(QImage::Format_ARGB32);
            const QRgb key = ToQColor(crTransparent).rgb() & 0xFFFFFF;
            for (int y = 0; y < layer.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
                for (int x = 0; x < layer.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
            }
        } else {
            mode = QPainter::CompositionMode_Source;
        }
    } else if (alpha > 0) {
        // A constant opacity over the layer's colours, its own alpha left out.
        layer = layer.convertToFormat(QImage::Format_RGB32);
        opacity = alpha / 255.0;
    }
    dest.save();
    dest.setCompositionMode(mode);
    dest.setOpacity(opacity);
    dest.translate(xCentre, yCentre);
    if (angle != 0) dest.rotate(-angle);
    dest.setRenderHint(QPainter::SmoothPixmapTransform, false);
    dest.drawImage(QRect(xDest - xCentre, yDest - yCentre, wDest, hDest), layer);
    dest.restore();
}

}  // namespace PolAPI
