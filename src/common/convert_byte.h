#pragma once
// Byte converters of the receiver stream and the tile keys: big-endian integers and reals read
// from the start of a byte sequence, bytes to Windows-1251 text, and a left shift within 32 bits.
// A sequence shorter than the value raises 9 (subscript out of range).

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace tavConvertByte {

qint16 BytesToInteger(QByteArrayView bytes);  // 2 bytes, byte 0 the high byte
qint32 BytesToLong(QByteArrayView bytes);     // 4 bytes
float BytesToSingle(QByteArrayView bytes);    // 4 bytes, IEEE single
double BytesToDouble(QByteArrayView bytes);   // 8 bytes, IEEE double
// One character per byte, Windows-1251, in order.
QString BytesToText(QByteArrayView bytes);
// value shifted left by count within 32 bits: bit 30 moves into the sign bit, higher bits are
// lost, nothing overflows; counts of 32 or more give 0.
qint32 ShiftLeft(qint32 value, quint8 count);

}  // namespace tavConvertByte
