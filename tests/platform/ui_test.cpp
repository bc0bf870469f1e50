#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolTip>
#include <functional>

#include "platform/file_dialogs.h"
#include "platform/ui.h"
#include "platform/locale_scope.h"
#include "platform/paths.h"
#include "support/answers_dialogs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ScopedScriptedUi;
using testing_support::ScriptedUi;

TEST(ScriptedUi, AnswersMessageBoxesAndInputBoxesFromTheScript) {
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Сохранить текущий проект?"), platform::vbNo)
        .ExpectInput(QStringLiteral("Введите"), QStringLiteral("ЗУ5"))
        .ExpectInput(QStringLiteral("Введите"), std::nullopt);
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Сохранить текущий проект?"), platform::vbYesNoCancel + platform::vbQuestion),
              platform::vbNo);
    EXPECT_EQ(platform::InputBox(QStringLiteral("Введите имя")), QStringLiteral("ЗУ5"));
    EXPECT_EQ(platform::InputBox(QStringLiteral("Введите имя")), QString());
    ASSERT_EQ(ui->shown().size(), 3);
    EXPECT_EQ(ui->shown()[0].buttons, platform::vbYesNoCancel + platform::vbQuestion);
    EXPECT_EQ(ui->pending(), 0);
}

TEST(ScriptedUi, AnUnexpectedPromptFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            EXPECT_EQ(ui.messageBox(QStringLiteral("Удалить выбранные строки?"), platform::vbYesNo, QString()),
                      platform::vbCancel);
        },
        "unexpected message box");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            ui.ExpectMessage(QStringLiteral("Файл отсутствует"));
            ui.messageBox(QStringLiteral("Введите значение"), platform::vbOKOnly, QString());
            ui.Clear();
        },
        "expected message box containing");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            ui.ExpectMessage(QStringLiteral("Файл отсутствует"));
        },
        "was never shown");
}

TEST(ScriptedUi, TheDefaultTitleIsTheProgramName) { EXPECT_EQ(platform::defaultTitle(), QStringLiteral("Вемора")); }

TEST(StandardDialogs, SpeakRussian) {
    ASSERT_TRUE(platform::installStandardDialogTranslations()) << "qtbase_ru is not installed (scripts/setup)";
    QFileDialog dlg(nullptr, QStringLiteral("Сохранить как"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = dlg.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Save), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Сохранить"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));
    // The overwrite prompt of the save dialog.
    const QString prompt = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    EXPECT_TRUE(prompt.contains(QStringLiteral("существует"))) << prompt.toStdString();
}

// The file list's type column: folders and the file types by name, in Russian, whatever the
// system's locale (the type names come from the desktop's type database in the default locale).
TEST(StandardDialogs, TheTypeColumnSpeaksRussian) {
    ASSERT_TRUE(platform::installStandardDialogTranslations());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Проекты")));
    QFile text(dir.filePath(QStringLiteral("заметки.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("текст\n");
    text.close();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        const platform::RussianLocaleScope russian;
        QFileSystemModel model;
        const QModelIndex root = model.setRootPath(dir.path());
        testing_support::ProcessEventsUntil([&] { return model.rowCount(root) >= 2 && !model.canFetchMore(root); });
        ASSERT_EQ(model.rowCount(root), 2);
        QStringList types;
        for (int r = 0; r < model.rowCount(root); ++r) types << model.index(r, 2, root).data().toString();
        types.sort();
        EXPECT_EQ(types, (QStringList{QStringLiteral("Папка"), QStringLiteral("Текстовый документ")}));
    }
    EXPECT_EQ(QLocale().language(), QLocale::English) << "the scope gives the locale back";
    QLocale::setDefault(before);
}

namespace {

// Runs show with the Qt Ui in force (not the test's scripted one) and answers what the first
// message box showed: its text and the text's format. The box is closed by its first button.
std::pair<QString, Qt::TextFormat> ShownInAQtBox(const std::function<void()>& show) {
    std::unique_ptr<platform::Ui> scripted = platform::setUi(nullptr);
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    {
        testing_support::AnswersDialogs<QMessageBox> answers([&](QMessageBox& box) {
            if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                text = label->text();
                format = label->textFormat();
            }
            box.buttons().first()->click();
        });
        show();
        EXPECT_EQ(answers.shown, 1);
    }
    platform::setUi(std::move(scripted));
    return {text, format};
}

}  // namespace

// A certificate's name, a file name or a server's text in a message box is shown as the text it
// is: no tag, comment or link of it takes effect, and each CR the program breaks its lines with
// is one line break (so a text holding a tag before its first LF is still plain).
TEST(QtMessageBoxes, TextFromOutsideIsShownAsPlainText) {
    const QString cr(QChar(13));
    for (const QString& name : {QStringLiteral("Иванов Иван Иванович<b></b><!--"),
                                QStringLiteral("<a href=\"https://example.org/\">Иванов Иван</a>")}) {
        SCOPED_TRACE(name.toStdString());
        const QString text = QStringLiteral("Подпись файла: \"a.xml\" корректна.") + cr + QStringLiteral("Подписано: ") + name +
                             u'.' + cr + QStringLiteral("Сертификат действителен до: 01.01.2027.") + QStringLiteral("\r\n") +
                             QStringLiteral("(сертификат не подтверждён)");
        const auto [shown, format] = ShownInAQtBox([&] { platform::MsgBox(text); });
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shown, QStringLiteral("Подпись файла: \"a.xml\" корректна.\nПодписано: ") + name +
                             QStringLiteral(".\nСертификат действителен до: 01.01.2027.\n(сертификат не подтверждён)"));
    }
}

// Every label and tooltip of the program shows its text as it stands once the program keeps them
// plain (its start does, as the tests' main): a label given a tag, a status line's tooltip
// holding a link.
TEST(QtMessageBoxes, LabelsAndTooltipsShowTextAsItStands) {
    QWidget window;
    auto* label = new QLabel(&window);
    label->setText(QStringLiteral("Файл <a href=\"https://example.org/\">план</a><!-- скрыто"));
    auto* status = new QLabel(QStringLiteral("Готово"), &window);
    status->setToolTip(QStringLiteral("Сервер ответил: <b>ошибка</b><!-- скрыто"));
    status->move(0, 40);
    window.resize(300, 100);
    window.show();
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), status->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(status, &help);
    EXPECT_EQ(QToolTip::text(), platform::PlainToolTip(status->toolTip()));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("&lt;b&gt;ошибка&lt;/b&gt;&lt;!--"))) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

namespace {

// Shows one file dialog of the program's Qt Ui and answers it as the engineer would: the folder it
// opened in, and the file chosen there (none: cancelled).
struct QtFileDialog {
    QString openedIn;
    platform::FileDialogResult Run(const platform::FileDialogRequest& request, const QString& choose, bool save = false) {
        auto previous = platform::setUi(nullptr);  // the Qt one
        platform::FileDialogResult result;
        {
            testing_support::AnswersDialogs<QFileDialog> answers([&](QFileDialog& dialog) {
                openedIn = dialog.directory().absolutePath();
                if (choose.isEmpty()) {
                    dialog.reject();
                } else {
                    dialog.selectFile(choose);
                    static_cast<QDialog&>(dialog).accept();
                }
            });
            result = save ? platform::ui().saveFile(request) : platform::ui().openFile(request);
            EXPECT_EQ(answers.shown, 1);
        }
        platform::setUi(std::move(previous));
        return result;
    }
};
}  // namespace

// The file dialogs start where the engineer's files are: at first in the documents folder, never in
// the working folder the program runs in nor in its own folder, then in the last folder a dialog
// of the same kind of file was accepted in, after a restart too.
TEST(FileDialogs, StartInTheLastFolderOfTheirKindAndAtFirstInTheDocuments) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QString oldCurrent = QDir::currentPath();
    qputenv("HOME", home.path().toLocal8Bit());
    QDir root(home.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Documents")) && root.mkpath(QStringLiteral("Работы/Участок 5")) &&
                root.mkpath(QStringLiteral("checkout")));
    const QString documents = root.filePath(QStringLiteral("Documents"));
    const QString job = root.filePath(QStringLiteral("Работы/Участок 5"));
    QFile project(job + QStringLiteral("/Участок.tv3"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    QDir::setCurrent(root.filePath(QStringLiteral("checkout")));

    const QString kind = platform::fileDialogKind({QStringLiteral("Проекты (*.tv3)"), QStringLiteral("Все файлы (*.*)")});
    EXPECT_EQ(kind, QStringLiteral("проекты"));
    EXPECT_EQ(platform::fileDialogKind({QStringLiteral("*.top *.kat"), QStringLiteral("Все файлы (*)")}), QStringLiteral("kat_top"));
    EXPECT_EQ(platform::fileDialogKind({}), QStringLiteral("folder"));
    // A kind of file is one memory whatever extensions its dialog lists this time: the document
    // images of a boundary plan, of an old and of a new technical plan.
    for (const char* images : {"*.pdf *.sig", "*.pdf *.jpg *.sig", "*.pdf *.sig *.xml *.zip *.dxf *.rvt *.pln *.skp"})
        EXPECT_EQ(platform::fileDialogKind({QStringLiteral("Образы документов (") + QString::fromLatin1(images) + u')'}),
                  QStringLiteral("образы_документов"));
    for (const QString& given : {QString(), QDir::currentPath(), QStringLiteral("."), platform::programFolder(),
                                 platform::programFolder() + QStringLiteral("/XSD"), root.filePath(QStringLiteral("нет"))})
        EXPECT_EQ(platform::fileDialogFolder(kind, given), documents) << given.toStdString();
    EXPECT_EQ(platform::fileDialogFolder(kind, job), job);  // a folder of the engineer's that the caller names

    platform::FileDialogRequest request;
    request.filters = {QStringLiteral("Проекты (*.tv3)")};
    request.initialDir = QFileInfo(QString()).absolutePath();  // a caller without a project: the working folder
    QtFileDialog dialog;
    dialog.Run(request, QString());
    EXPECT_EQ(dialog.openedIn, documents);
    const platform::FileDialogResult chosen = dialog.Run(request, project.fileName());
    EXPECT_EQ(chosen.files, QStringList{project.fileName()});
    // The next dialog for projects, saving too, and one after a restart (the store is read anew) start there.
    dialog.Run(request, QString(), true);
    EXPECT_EQ(dialog.openedIn, job);
    EXPECT_EQ(platform::fileDialogFolder(kind, QString()), job);
    // Another kind of file still starts in the documents.
    request.filters = {QStringLiteral("Каталоги (*.kat)")};
    dialog.Run(request, QString());
    EXPECT_EQ(dialog.openedIn, documents);

    QDir::setCurrent(oldCurrent);
    qputenv("HOME", oldHome);
}
