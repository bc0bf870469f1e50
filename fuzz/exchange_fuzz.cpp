// libFuzzer target of the coordinate file readers (see exchange_fuzz_input.h): a reader must read
// or refuse with AppError, never crash, hang or grow without bound.

#include "exchange_fuzz_input.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExchangeFuzzInput(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
