#include "view/map/map_picture.h"

#include <QPainter>

#include "view/map/map_pole.h"

namespace MapView {

QImage MapPicture(const MapPole& pole) {
    const int w = qMax(1, int(pole.WidthMM() * pole.PixelsPerMMX()));
    const int h = qMax(1, int(pole.HeightMM() * pole.PixelsPerMMY()));
    QImage frame = pole.Frame();
    if (frame.width() == w && frame.height() == h) return frame;
    QImage sized(w, h, QImage::Format_RGB32);
    sized.fill(Qt::white);
    frame.setDevicePixelRatio(1);
    QPainter p(&sized);
    p.drawImage(0, 0, frame);
    p.end();
    return sized;
}

}  // namespace MapView
