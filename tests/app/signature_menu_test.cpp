// The File menu's signature commands: files signed from the last chosen to the first with one
// certificate, the first failure ending the run; each chosen ".sig" checked.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include "app/tav2.h"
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

}  // namespace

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
