#include "platform/chosen_image.h"

#include <QFileInfo>

namespace platform {

ChosenImage::ChosenImage(const QString& path, qint64 most) : file_(path) {
    if (OpenChosenFile(file_, most, why_)) reader_.setDevice(&file_);
    reader_.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
}

}  // namespace platform
