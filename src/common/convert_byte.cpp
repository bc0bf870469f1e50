#include "common/convert_byte.h"

#include <bit>
#include <cstring>

#include "common/error.h"
#include "platform/codec.h"

namespace tavConvertByte {

namespace {

quint64 bigEndian(QByteArrayView bytes, int width) {
    if (bytes.size() < width) Servis::Raise(Err::OutOfRange);
    quint64 v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | static_cast<quint8>(bytes[i]);
    return v;
}

}  // namespace

qint16 BytesToInteger(QByteArrayView bytes) { return static_cast<qint16>(static_cast<quint16>(bigEndian(bytes, 2))); }

qint32 BytesToLong(QByteArrayView bytes) { return static_cast<qint32>(static_cast<quint32>(bigEndian(bytes, 4))); }

float BytesToSingle(QByteArrayView bytes) { return std::bit_cast<float>(static_cast<quint32>(bigEndian(bytes, 4))); }

double BytesToDouble(QByteArrayView bytes) { return std::bit_cast<double>(bigEndian(bytes, 8)); }

QString BytesToText(QByteArrayView bytes) { return platform::fromCp1251(bytes.toByteArray()); }

qint32 ShiftLeft(qint32 value, quint8 count) {
    if (count >= 32) return 0;
    return static_cast<qint32>(static_cast<quint32>(value) << count);
}

}  // namespace tavConvertByte
