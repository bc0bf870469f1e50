// libFuzzer target of the streaming reader of the newer plan of territory over a memory buffer:
// every input is read whole or refused with AppError, the project unchanged then.

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "registry/import/sax_reader.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Servis::ResetState();
    try {
        tavSAX::ImportBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const AppError&) {
        // A refusal adds nothing.
        if (Servis::project().collPolygons.Count() != 0) __builtin_trap();
    }
    return 0;
}
