#pragma once
// The picture of what the map shows, for saving it as an image file.

#include <QImage>

namespace MapView {

class MapPole;

// The surface's picture with its overlays, as many pixels across and down as the surface's
// width and height in millimetres times its pixels per millimetre (each cut to a whole number).
QImage MapPicture(const MapPole& pole);

}  // namespace MapView
