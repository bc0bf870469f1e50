// libFuzzer target of the record lines of documents, addresses and customers and of the list
// readers: any bytes, read as Windows-1251 text. Each must read or refuse the text, never crash,
// hang or leak.

#include <QByteArray>
#include <QCoreApplication>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/record_lists.h"
#include "platform/codec.h"
#include "platform/ui.h"

namespace {

// Answers every message (the customers' and the documents list's errors) with OK.
class SilentUi : public platform::Ui {
public:
    int messageBox(const QString&, int, const QString&) override { return platform::vbOK; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    platform::FileDialogResult openFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult saveFile(const platform::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
};

template <class F>
void Refused(F&& read) {
    try {
        read();
    } catch (const AppError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    platform::setUi(std::make_unique<SilentUi>());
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
