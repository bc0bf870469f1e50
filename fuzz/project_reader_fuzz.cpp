// libFuzzer target of the project-file reader: any bytes, read as a project file's lines.
// The reader must refuse or read them, never crash, hang, leak or allocate from a count.

#include <QByteArray>
#include <QCoreApplication>

#include "common/state.h"
#include "project/project_reader.h"
#include "platform/ui.h"

namespace {

// Answers every prompt (the newer-version warning) with OK.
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    platform::setUi(std::make_unique<SilentUi>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Servis::ResetState();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ProjectFile::ParseProject(ProjectFile::SplitFileLines(bytes));
    return 0;
}
