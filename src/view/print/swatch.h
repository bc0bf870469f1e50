#pragma once
// The colour swatches of the sheet windows: a button painted in a colour of the stored kind
// (RGB with red in the low byte), bordered grey.

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QtGlobal>

namespace PrintWindows {

inline void PaintSwatch(QPushButton* swatch, qint32 colour) {
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
}

}  // namespace PrintWindows
