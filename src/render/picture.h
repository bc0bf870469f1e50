#pragma once
// Saving a picture of the map (or of any drawing) as an image file, its format chosen by the
// file's extension.

#include <QImage>
#include <QString>

namespace tavPNG2 {

// Writes the image by the path's extension, compared in lower case: ".bmp" a 24-bit bitmap,
// ".jpg" JPEG at the quality (0 to 100), ".png" PNG; a path without extension gets ".jpg". Any
// other extension raises AppError 5 and writes nothing; a file that cannot be written raises
// (AppError 75 with the reason) and keeps what it held. Answers the path written.
QString SavePictureAs(const QString& path, const QImage& image, int quality);

}  // namespace tavPNG2
