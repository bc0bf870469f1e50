#include "view/reports/frm_soprovod.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "platform/ui.h"
#include "reports/cover_letter.h"

frmSoprovod::frmSoprovod(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSoprovod"));
    setWindowTitle(QStringLiteral("Сопроводительное письмо"));
    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Перечень документов, свидетельствующих о соблюдении порядка согласования границ "
                                       "(при наличии)"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdDocuments = new QPushButton(this);
    cmdDocuments->setObjectName(QStringLiteral("cmdDocuments"));
    cmdDocuments->setMinimumHeight(48);
    Label2 = new QLabel(QStringLiteral("Наименование органа, уполномоченного на осуществление государственного "
                                       "кадастрового учета"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    txtOKU = new QPlainTextEdit(this);
    txtOKU->setObjectName(QStringLiteral("txtOKU"));
    txtOKU->setTabChangesFocus(true);
    txtOKU->setMinimumHeight(72);
    cmdPrinat = new QPushButton(QStringLiteral("Сформировать"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Закрыть"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    v->addWidget(Label1);
    v->addWidget(cmdDocuments);
    v->addSpacing(8);
    v->addWidget(Label2);
    v->addWidget(txtOKU, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);
    resize(460, 300);
    connect(cmdDocuments, &QPushButton::clicked, this, [this] { cmdDocuments_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    Form_Load();
}

void frmSoprovod::ShowLetter(QWidget* parent) {
    frmSoprovod f(parent);
    controls::ShowModal(f);
}

void frmSoprovod::Form_Load() {
    Servis::ScaleForm(this, true);
    txtOKU->setPlainText(Soprovod::StoredOffice());
    Servis::EnableForOpener(cmdDocuments, static_cast<bool>(Servis::openers().documents));
    SetDocumentsCaption();
}

void frmSoprovod::SetDocumentsCaption() {
    cmdDocuments->setText(Servis::project().strDocumentsSoprovod.isEmpty() ? QStringLiteral("Создать перечень документов")
                                                                           : QStringLiteral("Изменить перечень документов"));
}

void frmSoprovod::cmdDocuments_Click() {
    try {
        if (!Servis::openers().documents) return;
        Servis::DocumentsCall call;
        call.bytStatus = 14;
        call.strDocumentsCurrent = Servis::project().strDocumentsSoprovod;
        Servis::openers().documents(call);
        Servis::project().strDocumentsSoprovod = call.strDocumentsCurrent;
        SetDocumentsCaption();
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
}

void frmSoprovod::cmdPrinat_Click() {
    try {
        if (Soprovod::MakeLetter(txtOKU->toPlainText()).isEmpty()) return;
        accept();
    } catch (const AppError& e) {
        if (e.number() == 9) platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == 13) platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
}

void frmSoprovod::cmdClose_Click() { reject(); }
