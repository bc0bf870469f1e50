// libFuzzer target of the address-suggestion reader: any answer body is read into addresses or
// refused with AppError; never a crash, a hang or unbounded recursion.

#include <QByteArray>
#include <QCoreApplication>

#include "online/wms.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)tavWMS::ReadSuggestions(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const AppError&) {
    }
    return 0;
}
