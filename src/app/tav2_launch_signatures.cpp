// The File menu's signature commands: sign files with a certificate of the user's store, check
// ".sig" files. The files are taken from the last chosen to the first; one certificate, chosen
// for the first file signed, signs them all.

#include <QAction>
#include <QFileInfo>

#include "app/tav2.h"
#include "common/error.h"
#include "controls/user_controls.h"
#include "registry/signature.h"

namespace {

// The chosen files of an open dialog with several files, or none when cancelled (the dialog
// raises Cancel, which the command runner shows as nothing).
QStringList signatureChooseFiles(const QString& filter, const QString& title, const QString& initDir) {
    UserControls dlg;
    dlg.CancelError = true;
    dlg.Filter = filter;
    dlg.FilterIndex = 1;
    if (!initDir.isEmpty()) dlg.InitialDir = QFileInfo(initDir).absolutePath();
    dlg.MultiSelect = true;
    dlg.DialogTitle = title;
    dlg.ShowOpen();
    QStringList files;
    if (dlg.cFileName)
        for (qsizetype i = 1; i <= dlg.cFileName->Count(); ++i) files << dlg.cFileName->Item(i);
    return files;
}

}  // namespace

void TAV2::InstallSignatureCommands() {
    QAction* sign = Menu(QStringLiteral("mnuFileToSign"));
    QAction* verify = Menu(QStringLiteral("mnuFileVerify"));
    connect(sign, &QAction::triggered, this, &TAV2::mnuFileToSign_Click);
    connect(verify, &QAction::triggered, this, &TAV2::mnuFileVerify_Click);
    sign->setEnabled(true);
    verify->setEnabled(true);
}

void TAV2::mnuFileToSign_Click() {
    Servis::RunCommand([this] {
        const QStringList files = signatureChooseFiles(QStringLiteral("Все файлы (*.*)|*.*|"),
                                                       QStringLiteral("Выберите файлы для подписи"), strInitDir());
        tavSignature::CertificateRef certificate;
        for (qsizetype i = files.size() - 1; i >= 0; --i) {
            bool checkName = false;
            bool second = false;
            QString errorText;
            if (!tavSignature::SignFile(files[i], certificate, checkName, QStringLiteral("Выбор сертификата"),
                                        QStringLiteral("Выберите сертификат для создания подписи"), second, true,
                                        errorText)) {
                SetStatus(QStringLiteral("Ошибка при создании подписи файла: \"") + files[i] + u'"');
                return;
            }
        }
        SetStatus(QStringLiteral("Все выбранные файлы подписаны успешно"));
    });
}

void TAV2::mnuFileVerify_Click() {
    Servis::RunCommand([this] {
        const QStringList files =
            signatureChooseFiles(QStringLiteral("Файлы подписи (*.sig)|*.sig|Все файлы (*.*)|*.*|"),
                                 QStringLiteral("Выберите файлы подписи"), strInitDir());
        for (qsizetype i = files.size() - 1; i >= 0; --i) tavSignature::VerifyFile(files[i]);
    });
}
