// libFuzzer target of the receiver stream decoder: the bytes fed in chunks whose sizes come from
// the input itself, then read as NMEA text. The decoder must drop what it cannot read, never crash,
// hang or grow without bound.

#include <QByteArray>
#include <QCoreApplication>

#include "gnss/gps.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const qsizetype chunk = 1 + data[0] % 64;
    tavGPS g;
    for (qsizetype i = 0; i < bytes.size(); i += chunk) g.LoadInput(QByteArrayView(bytes).sliced(i, qMin(chunk, bytes.size() - i)));
    g.LoadInputNMEA(QString::fromLatin1(bytes));
    return 0;
}
