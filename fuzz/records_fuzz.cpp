// libFuzzer target of the record lines of documents, addresses and customers and of the list
// readers: any bytes, read as Windows-1251 text. Each must read or refuse the text, never crash,
// hang or leak.

#include <QByteArray>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/record_lists.h"
#include "platform/codec.h"
#include "silent_ui.h"

namespace {

template <class F>
void Refused(F&& read) {
    try {
        read();
    } catch (const AppError&) {
    }
}

}  // namespace

// The customers' and the documents list's errors are answered with OK.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Servis::ResetState();
    const QString text = platform::fromCp1251(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    Refused([&] { tavDocument().Import(text); });
    Refused([&] {
        tavDocument nested;
        nested.bytStatus = 5;
        nested.Import(text);
    });
    Refused([&] { tavDocument().ImportOld(text); });
    Refused([&] { tavAddress().Import(text); });
    tavClient().Import(text);
    Refused([&] { tavClient().ImportOld(text); });
    Servis::GetDocumentsColl(4, text);
    Servis::project().strClients = text;
    Servis::GetClientsColl(false);
    Refused([&] { Servis::GetPriborColl(text); });
    Refused([&] { Servis::ConvertOldDocuments(text); });
    return 0;
}
