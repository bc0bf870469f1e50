#include "print/preview/print_screen.h"

#include <QPainter>
#include <atomic>

namespace {
std::atomic<int> gLiveImages{0};
}

tavPrintScreen::~tavPrintScreen() { DeleteVirtualPrinterDC(); }

int tavPrintScreen::LiveImages() { return gLiveImages.load(); }

void tavPrintScreen::Save(const QImage& surface, qint32 width, qint32 height) {
    DeleteVirtualPrinterDC();
    Width = width;
    Height = height;
    if (width <= 0 || height <= 0) return;
    QImage copy;
    if (width == surface.width() && height == surface.height()) {
        copy = surface;  // shared until either is drawn on
    } else if (width <= surface.width() && height <= surface.height()) {
        copy = surface.copy(0, 0, width, height);
    } else {
        copy = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        if (!copy.isNull()) {
            copy.setDotsPerMeterX(surface.dotsPerMeterX());
            copy.setDotsPerMeterY(surface.dotsPerMeterY());
            copy.fill(Qt::white);
            QPainter p(&copy);
            p.drawImage(0, 0, surface);
        }
    }
    if (copy.isNull()) return;  // no memory for it: the snapshot holds nothing, as a failed bitmap
    image_ = std::move(copy);
    ++gLiveImages;
}

void tavPrintScreen::Load(QImage& surface) const {
    if (image_.isNull() || surface.isNull()) return;
    QPainter p(&surface);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
}

void tavPrintScreen::DeleteVirtualPrinterDC() {
    if (image_.isNull()) return;
    image_ = QImage();
    --gLiveImages;
}
