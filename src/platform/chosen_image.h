#pragma once
// A picture the user or another program chose (a raster named in its registration file, a
// picture placed in a drawing), read through OpenChosenFile: a FIFO or a device named as a
// picture never holds the program, and a file past the cap is never handed to the decoder.

#include <QFile>
#include <QImageReader>
#include <QString>

#include "platform/chosen_file.h"

namespace platform {

class ChosenImage {
public:
    // The reader has the opened file as its device, the format guessed from the suffix first;
    // a refused file leaves it without one (size() invalid, read() a null image) and why set.
    ChosenImage(const QString& path, qint64 most);
    ChosenImage(const ChosenImage&) = delete;
    ChosenImage& operator=(const ChosenImage&) = delete;

    QImageReader& reader() { return reader_; }
    const ChosenFileRefusal& why() const { return why_; }

private:
    QFile file_;
    QImageReader reader_;
    ChosenFileRefusal why_;
};

}  // namespace platform
