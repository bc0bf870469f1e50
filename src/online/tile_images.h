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
// An image larger than largestSide on a side (a tile is 256 pixels, a public-map image 1024) is
// scaled down to it as it is decoded; the images of one call hold at most kLayerImagesBytes
// together, files past that are left undecoded (null, the file kept). What the decodings under
// way hold counts as well: a format Qt decodes whole before scaling it (GIF, BMP) counts at its
// own size, so such tiles are decoded a few at a time, and one whose whole picture alone passes
// the budget is never decoded (null, the file kept). A file that is missing
// but whose image was kept in memory (KeepLayerImage) gives that image.
QList<QImage> LayerImages(const QStringList& files, int largestSide = 1024);
// One file's image, as above.
QImage LayerImage(const QString& file, int largestSide = 1024);
// Decodes the bytes of a file that could not be written (a read-only or full cache) and keeps the
// image in memory under the file's name, so that the layer is drawn without the file; false when
// the bytes are no image.
bool KeepLayerImage(const QString& file, const QByteArray& bytes, int largestSide = 1024);
// Forgets every decoded image (tests, benchmarks).
void ForgetLayerImages();
// How many decodings since the start found no room while no other decoding was under way to give
// some back, and were left undone instead of waiting for good (none when the budget is kept right).
int LayerImageStalls();

// The memory the decoded images may hold.
inline constexpr qint64 kLayerImagesBytes = 160LL * 1024 * 1024;

}  // namespace online
