#pragma once
// Basemap layers are composed off-screen (the memory layer of polapi.h, north up, at the view's
// pixel size) and copied onto the target in one blit: scaled to the destination rectangle,
// turned about a centre, and either copied, copied with one colour made transparent, or blended
// with a constant opacity or the source's own alpha.

#include <QtGlobal>

class QImage;
class QPainter;

namespace PolAPI {

// The value no position or colour takes: "the centre of the destination", "no transparent colour".
inline constexpr qint32 kRasterDefault = 10000000;

// wDest 0 takes the whole layer at the view's pixel size (the underlay size with
// blnUnderlaySize). angle turns the raster counter-clockwise on the page about (xCentre,
// yCentre). blnStretch copies (crTransparent, a COLORREF, left out); otherwise the layer is
// blended with the constant alpha 1 to 255, or with its own per-pixel alpha when alpha is 0.
// The painter's transform and composition are as before afterwards.
void DrawRaster(QPainter& dest, qint32 xDest, qint32 yDest, qint32 wDest, qint32 hDest, const QImage& src,
                qint32 xSrc, qint32 ySrc, qint32 wSrc, qint32 hSrc, double angle, bool blnUnderlaySize,
                bool blnStretch, quint8 alpha, qint32 xCentre = kRasterDefault, qint32 yCentre = kRasterDefault,
                qint32 crTransparent = kRasterDefault);

}  // namespace PolAPI
