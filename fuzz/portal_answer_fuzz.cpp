// libFuzzer target of the registry portal's answer reader (see portal_answer_fuzz_input.h): it
// must read or find nothing, never crash, hang or grow without bound.

#include "portal_answer_fuzz_input.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PortalAnswerFuzzInput(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
