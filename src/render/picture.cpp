#include "render/picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include "common/file_bytes.h"
#include "platform/error.h"

namespace tavPNG2 {

QString SavePictureAs(const QString& path, const QImage& image, int quality) {
    QString target = path;
    QString ext = QFileInfo(path).suffix().toLower();
    if (ext.isEmpty()) {
        if (!target.endsWith(u'.')) target += u'.';
        target += QStringLiteral("jpg");
        ext = QStringLiteral("jpg");
    }
    QByteArray format;
    QImage picture;
    if (ext == QStringLiteral("bmp")) format = "BMP", picture = image.convertToFormat(QImage::Format_RGB888);
    else if (ext == QStringLiteral("jpg")) format = "JPEG", picture = image.convertToFormat(QImage::Format_RGB32);
    else if (ext == QStringLiteral("png")) format = "PNG", picture = image;
    else
        throw AppError(5, QStringLiteral("формат файла .%1 не поддерживается, допустимы JPG, BMP и PNG").arg(ext));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "JPEG") writer.setQuality(quality);
    if (!writer.write(picture))
        throw AppError(5, QStringLiteral("не удалось записать изображение: ") + writer.errorString());
    tavSignature::SaveBytes(target, bytes);
    return target;
}

}  // namespace tavPNG2
