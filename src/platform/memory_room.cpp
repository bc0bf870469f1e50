#include "platform/memory_room.h"

#include <algorithm>
#include <utility>

#include "platform/error.h"
#include "platform/heap.h"

namespace platform {

qint64 MemoryRoom() {
    const long long left = MemoryLeft();
    return left < 0 ? -1 : std::max<qint64>(0, left - kMemoryMarginBytes);
}

QString MemorySizeText(qint64 bytes) {
    constexpr qint64 kGigabyte = qint64(1) << 30;
    // Rounded to the nearest megabyte; a need of a few kilobytes is no «0 МБ».
    if (bytes < kGigabyte) return QString::number(bytes > 0 ? std::max<qint64>(1, (bytes + (qint64(1) << 19)) >> 20) : 0) + QStringLiteral(" МБ");
    return QString::number(double(bytes) / double(kGigabyte), 'f', 1).replace(u'.', u',') + QStringLiteral(" ГБ");
}

QString MemoryShortfall(const QString& what, qint64 need, qint64 room) {
    if (room < 0 || need <= room) return {};
    return what + QStringLiteral(" около %1 памяти, а программе сейчас доступно %2").arg(MemorySizeText(need), MemorySizeText(room));
}

void RefuseWhenShort(const QString& what, qint64 need, qint64 room, int number) {
    if (room < 0 || need <= room) return;
    throw AppError(number, MemoryShortfall(what, need, room));
}

MemoryWatch::MemoryWatch(QString text, qint64 keep, qint64 every) : text_(std::move(text)), keep_(keep), every_(every) {}

void MemoryWatch::Look() const {
    const long long left = MemoryLeft();
    if (left >= 0 && left < kMemoryMarginBytes / 2 + keep_) throw AppError(kMemoryShortError, text_);
}

}  // namespace platform
