// The File menu's signature commands: files signed from the last chosen to the first with one
// certificate, the first failure ending the run; each chosen ".sig" checked.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>

#include "app/tav2.h"
#include "registry/certificate.h"
#include "support/answers_dialogs.h"
#include "support/scripted_ui.h"
#include "support/test_certificates.h"
#include "support/test_env.h"

using namespace testing_support;

namespace {

const QString kChooserPrompt = QStringLiteral("Выберите сертификат для создания подписи");

QStringList signatureMenuFiles(const QTemporaryDir& dir, std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) {
        out << dir.filePath(QString::fromLatin1(n));
        WriteTestFile(out.last(), n);
    }
    return out;
}

// The file dialog answered with one file, every message box the program's own Qt one.
class QtBoxesUi : public platform::Ui {
public:
    explicit QtBoxesUi(QString file) : file_(std::move(file)) {}
    std::unique_ptr<platform::Ui> qt;
    int messageBox(const QString& text, int buttons, const QString& title) override {
        return qt->messageBox(text, buttons, title);
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    platform::FileDialogResult openFile(const platform::FileDialogRequest&) override {
        platform::FileDialogResult r;
        r.files = {file_};
        return r;
    }
    platform::FileDialogResult saveFile(const platform::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<platform::FontChoice> chooseFont(const QFont&, const QColor&) override { return std::nullopt; }

private:
    QString file_;
};

}  // namespace

// A signer's name of 8,400 characters: the box of the check still shows the verdict and the trust
// remark, at a size the screen holds; the name is cut with "…". With VEMORA_SCREENSHOT_DIR set
// the box is saved there.
TEST(MainWindowSignatures, TheVerificationBoxKeepsItsVerdictInViewWithALongName) {
    TempHome home;
    TestCertificateSpec spec;
    spec.subject = {{QStringLiteral("C"), QStringLiteral("RU")},
                    {QStringLiteral("CN"), QStringLiteral("Мошенник Пётр Петрович") + QString(8378, u'Ж')}};
    PutPemPair(MakeTestCertificate(spec), QStringLiteral("long"));
    QTemporaryDir dir;
    TAV2 w;
    const QStringList files = signatureMenuFiles(dir, {"plan.xml"});
    {
        ScopedScriptedUi ui;
        ui->ExpectOpenFile(files).ExpectCertificate(kChooserPrompt, 0);
        w.Menu(QStringLiteral("mnuFileToSign"))->trigger();
    }
    ASSERT_TRUE(QFile::exists(files[0] + ".sig"));

    auto previous = platform::setUi(nullptr);
    (void)platform::ui();  // the Qt one
    auto boxes = std::make_unique<QtBoxesUi>(files[0] + ".sig");
    QtBoxesUi* shown = boxes.get();
    shown->qt = platform::setUi(std::move(boxes));
    QString text;
    QSize size;
    QRect screen;
    {
        // The box is answered from its own show event, however late it opens.
        testing_support::AnswersDialogs<QMessageBox> answers([&](QMessageBox& box) {
            QApplication::processEvents();
            text = box.text();
            size = box.size();
            screen = box.screen()->availableGeometry();
            const QString folder = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR");
            if (!folder.isEmpty()) box.grab().save(folder + QStringLiteral("/signature-check-long-name.png"));
            box.accept();
        });
        w.Menu(QStringLiteral("mnuFileVerify"))->trigger();
        EXPECT_EQ(answers.shown, 1);
    }
    platform::setUi(std::move(previous));
    EXPECT_TRUE(text.contains(QStringLiteral("корректна."))) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Подписано: Мошенник Пётр Петрович") + QString(tavSignature::kShownNameMost - 22, u'Ж') +
                                   QStringLiteral("….")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("(сертификат не подтверждён: корневой сертификат не входит в доверенные)")));
    EXPECT_GE(size.width(), 300) << size.width() << " x " << size.height();
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
}

TEST(MainWindowSignatures, SignsFromTheLastChosenAndStopsAtTheFirstFailure) {
    TempHome home;
    PutPemPair(TestC1(), QStringLiteral("c1"));
    QTemporaryDir dir;
    TAV2 w;
    QAction* item = w.Menu(QStringLiteral("mnuFileToSign"));
    ASSERT_TRUE(item->isEnabled());

    const QStringList files = signatureMenuFiles(dir, {"1.xml", "2.xml", "3.xml"});
    QFile::remove(files[1]);  // the second in processing order, gone after the choice
    ScopedScriptedUi ui;
    ui->ExpectOpenFile(files).ExpectCertificate(kChooserPrompt, 0).ExpectMessage(QStringLiteral("Ошибка при создании подписи: "));
    item->trigger();
    EXPECT_EQ(ui->shown().first().title, QStringLiteral("Выберите файлы для подписи"));
    EXPECT_TRUE(QFile::exists(files[2] + ".sig"));
    EXPECT_FALSE(QFile::exists(files[0] + ".sig"));
    EXPECT_EQ(w.StatusText(), QStringLiteral("Ошибка при создании подписи файла: \"") + files[1] + u'"');

    const QStringList good = signatureMenuFiles(dir, {"a.xml", "b.xml", "c.xml"});
    ui->ExpectOpenFile(good).ExpectCertificate(kChooserPrompt, 0);
    item->trigger();
    for (const QString& f : good) EXPECT_TRUE(QFile::exists(f + ".sig")) << f.toStdString();
    EXPECT_EQ(w.StatusText(), QStringLiteral("Все выбранные файлы подписаны успешно"));

    // Cancelled file dialog: nothing at all.
    ui->ExpectOpenFile({});
    item->trigger();
    EXPECT_EQ(ui->pending(), 0);
}

TEST(MainWindowSignatures, VerifiesEachChosenSignature) {
    TempHome home;
    PutPemPair(TestC1(), QStringLiteral("c1"));
    PutRoot(TestC1(), QStringLiteral("c1"));
    QTemporaryDir dir;
    TAV2 w;
    const QStringList files = signatureMenuFiles(dir, {"a.xml", "b.xml"});
    ScopedScriptedUi ui;
    ui->ExpectOpenFile(files).ExpectCertificate(kChooserPrompt, 0);
    w.Menu(QStringLiteral("mnuFileToSign"))->trigger();
    WriteTestFile(files[0], "changed");

    QAction* item = w.Menu(QStringLiteral("mnuFileVerify"));
    ASSERT_TRUE(item->isEnabled());
    ui->ExpectOpenFile({files[0] + ".sig", files[1] + ".sig"})
        .ExpectMessage(QStringLiteral("Подпись файла: \"") + files[1] + QStringLiteral("\" корректна."))
        .ExpectMessage(QStringLiteral("Ошибка при проверке подписи файла: \"") + files[0] + u'"');
    item->trigger();
    EXPECT_EQ(ui->shown()[ui->shown().size() - 3].title, QStringLiteral("Выберите файлы подписи"));
}
