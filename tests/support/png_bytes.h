#pragma once
// The bytes of a PNG image, as a fake server answers them.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <string>

namespace testing_support {

// A square image of one colour (its alpha kept), side × side pixels.
inline std::string SolidPng(QColor colour, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace testing_support
