// libFuzzer target of the project-file reader: any bytes, read as a project file's lines.
// The reader must refuse or read them, never crash, hang, leak or allocate from a count.

#include <QByteArray>

#include "common/state.h"
#include "project/project_reader.h"
#include "silent_ui.h"

// The newer-version warning is answered with OK.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Servis::ResetState();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ProjectFile::ParseProject(ProjectFile::SplitFileLines(bytes));
    return 0;
}
