#pragma once
// The decoded images of a map layer's cached files (web tiles, the public map's images). A
// redraw after an edit or a small pan draws the same files again, so decoded images are kept
// in memory between redraws while their file stays the same (same file node, size and
// modification time), up to a total size, the least recently drawn going first. Files not yet
// held are decoded side by side on several threads. A file that exists but is no image is
// deleted, so that it is fetched again.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace online {

// The images of the files, in their order; a null image for a file that is missing or no image.
QList<QImage> LayerImages(const QStringList& files);
// One file's image, as above.
QImage LayerImage(const QString& file);
// Forgets every decoded image (tests, benchmarks).
void ForgetLayerImages();

// The memory the decoded images may hold.
inline constexpr qint64 kLayerImagesBytes = 160LL * 1024 * 1024;

}  // namespace online
