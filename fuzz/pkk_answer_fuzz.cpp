// libFuzzer target of the public map's and the object service's answer readers: any body is read
// or refused with AppError; never a crash, a hang or unbounded recursion.

#include <QByteArray>
#include <QCoreApplication>

#include "online/pkk_protocol.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const online::PkkProtocol protocol;
    const auto read = [](auto&& f) {
        try {
            f();
        } catch (const AppError&) {
        }
    };
    read([&] { (void)protocol.ReadFeature(body); });
    read([&] { (void)protocol.ReadFeatureList(body); });
    read([&] { (void)protocol.ReadObject(body); });
    return 0;
}
