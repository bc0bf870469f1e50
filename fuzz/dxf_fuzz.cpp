// libFuzzer target of the drawing reader: any bytes, read as a DXF file. Each must be read or
// refused with a reason, never crash, hang or leak; a file that reads gives its entities and writes
// back the bytes it was read from.

#include <QByteArray>

#include <cstdlib>

#include "cad/dxf/dxf_document.h"
#include "cad/dxf/dxf_entities.h"
#include "platform/error.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const dxf::Document doc = dxf::Document::Parse(bytes, QStringLiteral("fuzz.dxf"));
        (void)dxf::ActiveLayoutEntities(doc);
        if (doc.Bytes() != bytes) std::abort();
    } catch (const AppError&) {
    }
    return 0;
}
