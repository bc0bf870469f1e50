#include "platform/ui.h"
#include "platform/locale_scope.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHash>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QFontDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "platform/file_dialogs.h"
#include "platform/paths.h"
#include "platform/user_settings.h"

namespace platform {
namespace {

QPointer<QWidget> g_parent;

// Qt's font dialog has no colour of its own: it is shown inside a dialog of ours with a colour
// button beside it.
std::optional<FontChoice> FontWithColorDialog(const QFont& initial, const QColor& color) {
    QDialog dlg(g_parent);
    dlg.setWindowTitle(QStringLiteral("Шрифт"));
    auto* fonts = new QFontDialog(initial, &dlg);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);  // a part of this dialog, no window of its own
    fonts->setVisible(true);
    auto* colorButton = new QPushButton(QStringLiteral("Цвет..."), &dlg);
    colorButton->setObjectName(QStringLiteral("cmdColor"));
    auto* swatch = new QLabel(&dlg);
    swatch->setObjectName(QStringLiteral("picColor"));
    swatch->setFixedSize(48, colorButton->sizeHint().height());
    swatch->setFrameShape(QFrame::Box);
    swatch->setAutoFillBackground(true);
    QColor chosen = color.isValid() ? color : QColor(Qt::black);
    auto paint = [swatch, &chosen] {
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, chosen);
        swatch->setPalette(p);
    };
    paint();
    QObject::connect(colorButton, &QPushButton::clicked, &dlg, [&] {
        const QColor c = QColorDialog::getColor(chosen, &dlg);
        if (!c.isValid()) return;
        chosen = c;
        paint();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Цвет текста:"), &dlg));
    colorRow->addWidget(swatch);
    colorRow->addWidget(colorButton);
    colorRow->addStretch(1);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return FontChoice{fonts->currentFont(), chosen};
}

// Shown texts hold no markup: every label and tooltip shows its text as it stands.
class PlainTexts final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* label = qobject_cast<QLabel*>(watched)) label->setTextFormat(Qt::PlainText);
        } else if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QString tip = widget->toolTip();
            if (!tip.isEmpty() && Qt::mightBeRichText(tip)) {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), PlainToolTip(tip), widget, QRect(),
                                   widget->toolTipDuration());
                return true;
            }
        }
        return false;
    }
};

class QtUi final : public Ui {
public:
    int messageBox(const QString& text, int buttons, const QString& title) override {
        QMessageBox box(g_parent);
        box.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
        box.setTextFormat(Qt::PlainText);
        box.setText(MessageLines(text));
        switch (buttons & 0x70) {
            case vbCritical: box.setIcon(QMessageBox::Critical); break;
            case vbQuestion: box.setIcon(QMessageBox::Question); break;
            case vbExclamation: box.setIcon(QMessageBox::Warning); break;
            case vbInformation: box.setIcon(QMessageBox::Information); break;
            default: break;
        }
        struct B { const char* caption; int result; QMessageBox::ButtonRole role; };
        QList<B> list;
        switch (buttons & 0x7) {
            case vbOKCancel: list = {{"ОК", vbOK, QMessageBox::AcceptRole}, {"Отмена", vbCancel, QMessageBox::RejectRole}}; break;
            case vbAbortRetryIgnore:
                list = {{"Прервать", vbAbort, QMessageBox::RejectRole}, {"Повтор", vbRetry, QMessageBox::AcceptRole},
                        {"Пропустить", vbIgnore, QMessageBox::AcceptRole}};
                break;
            case vbYesNoCancel:
                list = {{"Да", vbYes, QMessageBox::YesRole}, {"Нет", vbNo, QMessageBox::NoRole},
                        {"Отмена", vbCancel, QMessageBox::RejectRole}};
                break;
            case vbYesNo: list = {{"Да", vbYes, QMessageBox::YesRole}, {"Нет", vbNo, QMessageBox::NoRole}}; break;
            case vbRetryCancel: list = {{"Повтор", vbRetry, QMessageBox::AcceptRole}, {"Отмена", vbCancel, QMessageBox::RejectRole}}; break;
            default: list = {{"ОК", vbOK, QMessageBox::AcceptRole}}; break;
        }
        QList<QPushButton*> made;
        for (const B& b : list) made << box.addButton(QString::fromUtf8(b.caption), b.role);
        int def = (buttons >> 8) & 0x3;
        if (def < made.size()) box.setDefaultButton(made[def]);
        if (list.size() == 1) box.setEscapeButton(made[0]);
        for (int i = 0; i < list.size(); ++i)
            if (list[i].result == vbCancel) box.setEscapeButton(made[i]);
        box.exec();
        for (int i = 0; i < made.size(); ++i)
            if (box.clickedButton() == made[i]) return list[i].result;
        return list.size() == 1 ? list[0].result : vbCancel;
    }

    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        bool ok = false;
        QString s = QInputDialog::getText(g_parent, title.isEmpty() ? defaultTitle() : title, prompt, QLineEdit::Normal,
                                          defaultText, &ok);
        if (!ok) return std::nullopt;
        return s;
    }

    std::optional<int> chooseCertificate(const QString& title, const QString& prompt, const QStringList& lines) override {
        QDialog dlg(g_parent);
        dlg.setObjectName(QStringLiteral("frmCertificates"));
        dlg.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&dlg);
        auto* label = new QLabel(&dlg);
        label->setTextFormat(Qt::PlainText);
        label->setText(prompt);
        label->setWordWrap(true);
        layout->addWidget(label);
        auto* list = new QListWidget(&dlg);
        list->setObjectName(QStringLiteral("lstCertificates"));
        list->setAlternatingRowColors(true);
        for (const QString& line : lines) list->addItem(QString(line).replace(QChar(13), QChar(10)));
        if (!lines.isEmpty()) list->setCurrentRow(0);
        layout->addWidget(list);
        auto* buttons = new QDialogButtonBox(&dlg);
        buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
        dlg.resize(560, 320);
        if (dlg.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
        return list->currentRow();
    }

    std::optional<QString> askPassword(const QString& title, const QString& prompt) override {
        QInputDialog dlg(g_parent);
        dlg.setObjectName(QStringLiteral("frmPassword"));
        dlg.setWindowTitle(title);
        dlg.setLabelText(prompt);
        dlg.setTextEchoMode(QLineEdit::Password);
        dlg.setOkButtonText(QStringLiteral("ОК"));
        dlg.setCancelButtonText(QStringLiteral("Отмена"));
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        QString text = dlg.textValue();
        dlg.setTextValue(QString());
        return text;
    }

    FileDialogResult openFile(const FileDialogRequest& r) override {
        QFileDialog dlg(g_parent, r.title, fileDialogFolder(fileDialogKind(r.filters), r.initialDir));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        return run(dlg, r);
    }

    FileDialogResult saveFile(const FileDialogRequest& r) override {
        QFileDialog dlg(g_parent, r.title, fileDialogFolder(fileDialogKind(r.filters), r.initialDir));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!r.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(r.defaultSuffix);
        return run(dlg, r);
    }

    QString chooseFolder(const QString& title, const QString& initialDir) override {
        const QString kind = fileDialogKind({});
        const QString folder = QFileDialog::getExistingDirectory(g_parent, title, fileDialogFolder(kind, initialDir));
        if (!folder.isEmpty()) rememberFileDialogFolder(kind, folder);
        return folder;
    }

    std::optional<QColor> chooseColor(const QColor& initial) override {
        QColor c = QColorDialog::getColor(initial, g_parent);
        if (!c.isValid()) return std::nullopt;
        return c;
    }

    std::optional<FontChoice> chooseFont(const QFont& initial, const QColor& color) override {
        return FontWithColorDialog(initial, color);
    }

private:
    static FileDialogResult run(QFileDialog& dlg, const FileDialogRequest& r) {
        if (!r.filters.isEmpty()) {
            dlg.setNameFilters(r.filters);
            int i = r.filterIndex - 1;
            if (i >= 0 && i < r.filters.size()) dlg.selectNameFilter(r.filters[i]);
        }
        if (!r.defaultName.isEmpty()) dlg.selectFile(r.defaultName);
        FileDialogResult res;
        // The type column names file types in the default locale's language: Russian, as the
        // rest of the dialog, whatever the system's locale.
        const RussianLocaleScope russian;
        if (dlg.exec() != QDialog::Accepted) return res;
        res.files = dlg.selectedFiles();
        if (!res.files.isEmpty())
            rememberFileDialogFolder(fileDialogKind(r.filters), QFileInfo(res.files.first()).absolutePath());
        int idx = r.filters.indexOf(dlg.selectedNameFilter());
        res.filterIndex = idx >= 0 ? idx + 1 : 1;
        return res;
    }
};

// Texts of the standard dialogs that the installed Qt catalogue does not translate.
class MissingTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        static const QHash<QByteArray, QString> texts = {
            {"Folder", QStringLiteral("Папка")},   {"Drive", QStringLiteral("Диск")},
            {"File", QStringLiteral("Файл")},       {"File Folder", QStringLiteral("Папка")},
            {"Alias", QStringLiteral("Ссылка")},    {"Shortcut", QStringLiteral("Ярлык")},
            {"Unknown", QStringLiteral("Неизвестно")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileSystemModel") != 0) return {};
        return texts.value(QByteArray(sourceText));
    }
};

std::unique_ptr<Ui>& current() {
    static std::unique_ptr<Ui> u;
    return u;
}

}  // namespace

QString defaultTitle() { return QStringLiteral("Вемора"); }

QString MessageLines(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}

QString PlainToolTip(const QString& text) { return Qt::convertFromPlainText(MessageLines(text), Qt::WhiteSpacePre); }

void KeepShownTextsPlain() {
    static QPointer<PlainTexts> installed;
    if (installed || !QCoreApplication::instance()) return;
    installed = new PlainTexts(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

bool installStandardDialogTranslations() {
    static QPointer<QTranslator> installed;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    // Installed last, it is asked first; it answers only the texts the catalogue lacks.
    QCoreApplication::installTranslator(new MissingTexts(QCoreApplication::instance()));
    return true;
}

RussianLocaleScope::RussianLocaleScope() : previous_(QLocale()) { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
RussianLocaleScope::~RussianLocaleScope() { QLocale::setDefault(previous_); }

Ui& ui() {
    auto& u = current();
    if (!u) u = std::make_unique<QtUi>();
    return *u;
}

std::unique_ptr<Ui> setUi(std::unique_ptr<Ui> next) {
    auto& u = current();
    std::unique_ptr<Ui> prev = std::move(u);
    u = std::move(next);
    return prev;
}

void setDialogParent(QWidget* parent) { g_parent = parent; }

namespace {
std::function<void()>& beforePrompt() {
    static std::function<void()> hook;
    return hook;
}
void runBeforePrompt() {
    // A copy: the hook may remove itself.
    if (const std::function<void()> hook = beforePrompt()) hook();
}
}  // namespace

void setBeforePrompt(std::function<void()> hook) { beforePrompt() = std::move(hook); }

int MsgBox(const QString& text, int buttons, const QString& title) {
    runBeforePrompt();
    return ui().messageBox(text, buttons, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    runBeforePrompt();
    auto r = ui().inputBox(prompt, title, defaultText);
    return r ? *r : QString();
}

namespace {
// The store's section of the last folder of each kind of file.
const QString kDialogFolders = QStringLiteral("DialogFolders");

// A folder a dialog may start in: an existing one that is neither the program's folder (nor
// inside it) nor the working folder the program happens to run in.
bool engineersFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QFileInfo info(folder);
    if (!info.isAbsolute() || !info.isDir()) return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    if (path == QDir::cleanPath(QDir::currentPath())) return false;
    const QString program = QDir::cleanPath(programFolder());
    return path != program && !path.startsWith(program + u'/');
}
}  // namespace

QString fileDialogKind(const QStringList& filters) {
    // The words of the first filter's description ("Образы документов (*.pdf *.sig)"), whatever
    // extensions it lists: one dialog offers more of them for one project than for another.
    for (const QString& filter : filters) {
        const qsizetype open = filter.lastIndexOf(u'(');
        QString kind;
        for (const QChar c : (open >= 0 ? filter.left(open) : QString()).toLower()) {
            if (c.isLetterOrNumber()) kind += c;
            else if (!kind.isEmpty() && !kind.endsWith(u'_')) kind += u'_';
        }
        while (kind.endsWith(u'_')) kind.chop(1);
        if (!kind.isEmpty()) return kind;
        break;
    }
    // A filter without a description: its extensions, in order of name.
    QStringList kinds;
    for (const QString& filter : filters) {
        const qsizetype open = filter.lastIndexOf(u'(');
        const QString patterns = open >= 0 ? filter.mid(open + 1).section(u')', 0, 0) : filter;
        for (const QString& pattern : patterns.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts)) {
            QString kind;
            for (const QChar c : pattern.toLower())
                if (c.isLetterOrNumber()) kind += c;
            if (!kind.isEmpty() && !kinds.contains(kind)) kinds << kind;
        }
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds.isEmpty() ? QStringLiteral("folder") : kinds.join(u'_');
}

QString fileDialogFolder(const QString& kind, const QString& initialDir) {
    if (engineersFolder(initialDir)) return QDir::cleanPath(QFileInfo(initialDir).absoluteFilePath());
    const QString last = GetSetting(userStoreAppName(), kDialogFolders, kind);
    if (engineersFolder(last)) return QDir::cleanPath(last);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (engineersFolder(documents)) return QDir::cleanPath(documents);
    return QDir::homePath();
}

void rememberFileDialogFolder(const QString& kind, const QString& folder) {
    if (engineersFolder(folder)) SaveSetting(userStoreAppName(), kDialogFolders, kind, QDir::cleanPath(folder));
}

std::optional<int> Ui::chooseCertificate(const QString&, const QString&, const QStringList&) { return std::nullopt; }
std::optional<QString> Ui::askPassword(const QString&, const QString&) { return std::nullopt; }

}  // namespace platform
