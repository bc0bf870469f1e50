#pragma once
// Message boxes, input boxes and the file, colour and font dialogs.
// Every call goes through one replaceable Ui object: the program installs the Qt one,
// tests install a scripted one, so no test ever waits on a modal window.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

// Buttons, icons and default-button flags of a message box, combined by addition,
// and the answers it gives.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The program's own title for message boxes that name none.
QString defaultTitle();

// Texts shown hold no markup: the program writes none, and a name or message from a file, a
// certificate or a server must never turn into layout, hidden text or a link.
// - A message box shows its text as plain text, each CR, LF or CR LF one line break
//   (MessageLines: the program breaks its lines with CR).
// - KeepShownTextsPlain (once, after the application exists) makes every label of the program
//   plain text, whatever it was given, and shows a tooltip that Qt would take for markup as the
//   text it is (PlainToolTip).
QString MessageLines(const QString& text);
QString PlainToolTip(const QString& text);
void KeepShownTextsPlain();

struct FileDialogRequest {
    QString title;
    QString initialDir;
    QString defaultName;
    QStringList filters;   // Qt form: "Проекты (*.tv3)"
    int filterIndex = 1;   // 1-based
    QString defaultSuffix; // save dialog only
    bool multiSelect = false;
};

struct FileDialogResult {
    QStringList files;    // empty when cancelled
    int filterIndex = 1;  // the filter chosen, 1-based
    bool cancelled() const { return files.isEmpty(); }
};

// A font and the colour its texts are drawn in, as the font dialog gives them.
struct FontChoice {
    QFont font;
    QColor color;
};

class Ui {
public:
    virtual ~Ui() = default;
    // buttons: a sum of MsgBoxStyle values; the result is a MsgBoxResult.
    virtual int messageBox(const QString& text, int buttons, const QString& title) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    virtual FileDialogResult openFile(const FileDialogRequest& request) = 0;
    virtual FileDialogResult saveFile(const FileDialogRequest& request) = 0;
    // Empty when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& initialDir) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    virtual std::optional<FontChoice> chooseFont(const QFont& initial, const QColor& color) = 0;
    // The certificate chooser: a modal list of one line per certificate (a line may hold line
    // breaks); the 0-based index of the chosen line, nullopt when cancelled.
    virtual std::optional<int> chooseCertificate(const QString& title, const QString& prompt, const QStringList& lines);
    // A password, typed masked; nullopt when cancelled.
    virtual std::optional<QString> askPassword(const QString& title, const QString& prompt);
};

// The Ui in force; a Qt one when none was installed.
Ui& ui();
// Installs another Ui and returns the one it replaces.
std::unique_ptr<Ui> setUi(std::unique_ptr<Ui> next);
// The window that dialogs of the Qt Ui are parented to (the main window once it exists).
void setDialogParent(QWidget* parent);

// Loads Qt's own Russian texts (qtbase_ru) so that the standard dialogs and buttons (file dialogs,
// the overwrite prompt, colour and font dialogs) speak the program's language whatever the
// machine's locale. Needs a QCoreApplication; false when the translation is not installed.
bool installStandardDialogTranslations();

// Runs before every message box and input box of the shorthands below, whatever Ui is in force
// (the splash window closes itself so that no question hides behind it); nullptr removes it.
void setBeforePrompt(std::function<void()> hook);

// Shorthands with the defaults the program uses everywhere.
int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = QString());
// The entered text, or the empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

}  // namespace platform
