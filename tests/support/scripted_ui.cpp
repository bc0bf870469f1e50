#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {
const char* kindName(ScriptedUi::Kind k) {
    switch (k) {
        case ScriptedUi::Kind::Message: return "message box";
        case ScriptedUi::Kind::Input: return "input box";
        case ScriptedUi::Kind::OpenFile: return "open-file dialog";
        case ScriptedUi::Kind::SaveFile: return "save-file dialog";
        case ScriptedUi::Kind::Folder: return "folder dialog";
        case ScriptedUi::Kind::Color: return "colour dialog";
        case ScriptedUi::Kind::Font: return "font dialog";
        case ScriptedUi::Kind::Certificate: return "certificate chooser";
        case ScriptedUi::Kind::Password: return "password prompt";
    }
    return "prompt";
}
}  // namespace

ScriptedUi::~ScriptedUi() {
    for (const Step& s : steps_)
        ADD_FAILURE() << "expected " << kindName(s.kind) << " containing \"" << s.containing.toStdString()
                      << "\" was never shown";
}

ScriptedUi& ScriptedUi::ExpectMessage(const QString& containing, int reply) {
    steps_.append(Step{Kind::Message, containing, reply, {}, {}, {}, {}});
    return *this;
}
ScriptedUi& ScriptedUi::ExpectInput(const QString& containing, std::optional<QString> reply) {
    steps_.append(Step{Kind::Input, containing, 0, std::move(reply), {}, {}, {}});
    return *this;
}
ScriptedUi& ScriptedUi::ExpectOpenFile(QStringList files) {
    steps_.append(Step{Kind::OpenFile, QString(), 0, {}, std::move(files), {}, {}});
    return *this;
}
ScriptedUi& ScriptedUi::ExpectSaveFile(const QString& file) {
    steps_.append(Step{Kind::SaveFile, QString(), 0, {}, file.isEmpty() ? QStringList() : QStringList{file}, {}, {}});
    return *this;
}
ScriptedUi& ScriptedUi::ExpectFolder(const QString& folder) {
    steps_.append(Step{Kind::Folder, QString(), 0, folder, {}, {}, {}});
    return *this;
}
ScriptedUi& ScriptedUi::ExpectColor(std::optional<QColor> color) {
    steps_.append(Step{Kind::Color, QString(), 0, {}, {}, color, {}});
    return *this;
}
ScriptedUi& ScriptedUi::ExpectFont(std::optional<QFont> font, std::optional<QColor> color) {
    steps_.append(Step{Kind::Font, QString(), 0, {}, {}, color, std::move(font)});
    return *this;
}

ScriptedUi& ScriptedUi::ExpectCertificate(const QString& containing, std::optional<int> choice) {
    steps_.append(Step{Kind::Certificate, containing, choice.value_or(-1), {}, {}, {}, {}});
    return *this;
}
ScriptedUi& ScriptedUi::ExpectPassword(const QString& containing, std::optional<QString> password) {
    steps_.append(Step{Kind::Password, containing, 0, std::move(password), {}, {}, {}});
    return *this;
}

const ScriptedUi::Step* ScriptedUi::next(Kind kind, const QString& text, const QString& title, int buttons) {
    shown_.append(Shown{kind, text, title, buttons, QString(), {}});
    if (steps_.isEmpty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": \"" << text.toStdString() << "\"";
        return nullptr;
    }
    const Step& s = steps_.first();
    if (s.kind != kind || (!s.containing.isEmpty() && !text.contains(s.containing))) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": \"" << text.toStdString() << "\"; expected "
                      << kindName(s.kind) << " containing \"" << s.containing.toStdString() << "\"";
        return nullptr;
    }
    current_ = steps_.takeFirst();
    return &current_;
}

int ScriptedUi::messageBox(const QString& text, int buttons, const QString& title) {
    const Step* s = next(Kind::Message, text, title, buttons);
    if (!s) return (buttons & 0x7) == platform::vbOKOnly ? platform::vbOK : platform::vbCancel;
    return s->reply;
}

std::optional<QString> ScriptedUi::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const Step* s = next(Kind::Input, prompt, title, 0);
    shown_.last().defaultText = defaultText;
    return s ? s->text : std::nullopt;
}

platform::FileDialogResult ScriptedUi::openFile(const platform::FileDialogRequest& r) {
    lastFileRequest_ = r;
    const Step* s = next(Kind::OpenFile, r.title, r.title, 0);
    platform::FileDialogResult res;
    if (s) res.files = s->files;
    res.filterIndex = r.filterIndex;
    return res;
}

platform::FileDialogResult ScriptedUi::saveFile(const platform::FileDialogRequest& r) {
    lastFileRequest_ = r;
    const Step* s = next(Kind::SaveFile, r.title, r.title, 0);
    platform::FileDialogResult res;
    if (s) res.files = s->files;
    res.filterIndex = r.filterIndex;
    return res;
}

QString ScriptedUi::chooseFolder(const QString& title, const QString&) {
    const Step* s = next(Kind::Folder, title, title, 0);
    return s && s->text ? *s->text : QString();
}

std::optional<QColor> ScriptedUi::chooseColor(const QColor&) {
    const Step* s = next(Kind::Color, QString(), QString(), 0);
    return s ? s->color : std::nullopt;
}

std::optional<platform::FontChoice> ScriptedUi::chooseFont(const QFont&, const QColor& color) {
    const Step* s = next(Kind::Font, QString(), QString(), 0);
    if (!s || !s->font) return std::nullopt;
    return platform::FontChoice{*s->font, s->color.value_or(color)};
}

std::optional<int> ScriptedUi::chooseCertificate(const QString& title, const QString& prompt, const QStringList& lines) {
    const Step* s = next(Kind::Certificate, prompt, title, 0);
    shown_.last().lines = lines;
    if (!s || s->reply < 0) return std::nullopt;
    return s->reply;
}

std::optional<QString> ScriptedUi::askPassword(const QString& title, const QString& prompt) {
    const Step* s = next(Kind::Password, prompt, title, 0);
    return s ? s->text : std::nullopt;
}

ScopedScriptedUi::ScopedScriptedUi() {
    auto ui = std::make_unique<ScriptedUi>();
    ui_ = ui.get();
    previous_ = platform::setUi(std::move(ui));
}

ScopedScriptedUi::~ScopedScriptedUi() { platform::setUi(std::move(previous_)); }

}  // namespace testing_support
