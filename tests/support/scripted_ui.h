#pragma once
// A Ui that answers from a script: each expected prompt names its kind and a part of its text,
// and carries the reply. A prompt that was not expected fails the test and is answered
// with Cancel (or OK for a message box that offers only OK); expectations left over when the
// script is destroyed fail the test too.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/ui.h"

namespace testing_support {

class ScriptedUi : public platform::Ui {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder, Color, Font, Certificate, Password };
    struct Step {
        Kind kind;
        QString containing;  // a part of the prompt; empty matches any
        int reply = platform::vbOK;
        std::optional<QString> text;
        QStringList files;
        std::optional<QColor> color;
        std::optional<QFont> font;
    };
    struct Shown {
        Kind kind;
        QString text;
        QString title;
        int buttons = 0;
        QString defaultText;  // an input box's offered answer
        QStringList lines;    // the certificate chooser's lines
    };

    ~ScriptedUi() override;

    ScriptedUi& ExpectMessage(const QString& containing, int reply = platform::vbOK);
    ScriptedUi& ExpectInput(const QString& containing, std::optional<QString> reply);
    ScriptedUi& ExpectOpenFile(QStringList files);
    ScriptedUi& ExpectSaveFile(const QString& file);
    ScriptedUi& ExpectFolder(const QString& folder);
    ScriptedUi& ExpectColor(std::optional<QColor> color);
    // The font dialog's reply: the font, and its colour (the one offered when none is given).
    ScriptedUi& ExpectFont(std::optional<QFont> font, std::optional<QColor> color = std::nullopt);
    // The certificate chooser whose prompt holds `containing`: the 0-based line chosen, or
    // nullopt to cancel.
    ScriptedUi& ExpectCertificate(const QString& containing, std::optional<int> choice);
    // The password prompt holding `containing`: the password typed, or nullopt to cancel.
    ScriptedUi& ExpectPassword(const QString& containing, std::optional<QString> password);

    // Every prompt shown so far, in order.
    const QList<Shown>& shown() const { return shown_; }
    qsizetype pending() const { return steps_.size(); }
    // Forgets what is left of the script without failing.
    void Clear() { steps_.clear(); }
    // What the last open or save dialog was asked with.
    const platform::FileDialogRequest& lastFileRequest() const { return lastFileRequest_; }

    int messageBox(const QString& text, int buttons, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    platform::FileDialogResult openFile(const platform::FileDialogRequest& request) override;
    platform::FileDialogResult saveFile(const platform::FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& initialDir) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<platform::FontChoice> chooseFont(const QFont& initial, const QColor& color) override;
    std::optional<int> chooseCertificate(const QString& title, const QString& prompt, const QStringList& lines) override;
    std::optional<QString> askPassword(const QString& title, const QString& prompt) override;

private:
    const Step* next(Kind kind, const QString& text, const QString& title, int buttons);
    QList<Step> steps_;
    QList<Shown> shown_;
    Step current_;
    platform::FileDialogRequest lastFileRequest_;
};

// Installs a ScriptedUi for the scope and puts the previous Ui back afterwards.
class ScopedScriptedUi {
public:
    ScopedScriptedUi();
    ~ScopedScriptedUi();
    ScriptedUi& operator*() { return *ui_; }
    ScriptedUi* operator->() { return ui_; }

private:
    ScriptedUi* ui_;
    std::unique_ptr<platform::Ui> previous_;
};

}  // namespace testing_support
