// The start of the fuzz targets that reach a message: a Qt application and a user interface
// that answers every message with OK and every other request with nothing.

#pragma once

#include <QCoreApplication>
#include <memory>

#include "platform/ui.h"

namespace fuzz {

class SilentUi : public platform::Ui {
public:
    int messageBox(const QString&, int, const QString&) override { return platform::vbOK; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    platform::FileDialogResult openFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult saveFile(const platform::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<platform::FontChoice> chooseFont(const QFont&, const QColor&) override { return std::nullopt; }
};

// For LLVMFuzzerInitialize.
inline void StartSilently(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    platform::setUi(std::make_unique<SilentUi>());
}

}  // namespace fuzz
