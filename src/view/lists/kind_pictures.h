#pragma once
// The kind pictures of the contour list (the image list ImageListFG): one small picture per kind
// that has one and per combination of its two display flags, under the key
// "pic_" + kind + "_" + in the document (1/0) + "_" + shown on the map (1/0). The pictures are
// drawn here from the kind's map colour: a filled square for areal kinds, a stroke for lines,
// dots for point kinds; a contour left out of the documents gets a red mark, one hidden on the
// map a faded, dashed figure.

#include <QList>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

namespace Lists {

// The kind codes that have pictures (32 of them: 128 pictures).
const QList<qint32>& PictureKinds();
// The picture under the key; a null pixmap for an unknown key.
QPixmap KindPicture(const QString& key);
// Every key of the image list.
QStringList KindPictureKeys();

}  // namespace Lists
