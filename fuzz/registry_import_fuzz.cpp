// libFuzzer target of the registry XML import: kind detection (streaming and whole) and the
// dispatcher over a memory buffer. See registry_import_fuzz_input.h.

#include "common/state.h"
#include "registry_import_fuzz_input.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Servis::ResetState();
    RegistryImportFuzzInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
