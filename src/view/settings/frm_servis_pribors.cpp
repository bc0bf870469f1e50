// The instruments dialog (see frm_servis_pribors.h).

#include "view/settings/frm_servis_pribors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/record_list_frame.h"
#include "model/records/pribor.h"

frmServisPribors::frmServisPribors(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmServisPribors"));
    setWindowTitle(QStringLiteral("Средства измерения"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    fraPribors = new controls::RecordListFrame(QStringLiteral("Средства измерения"), QStringLiteral("fraPribors"),
                                               QStringLiteral("lstPribors"), QStringLiteral("TAV_CB_PRIBORS"), this);
    fraPribors->SetOps(controls::RecordListOpsOver(collPribors));
    root->addWidget(fraPribors, 1);

    fraPribor = new QGroupBox(QStringLiteral("Данные выбранного средства измерений"), this);
    fraPribor->setObjectName(QStringLiteral("fraPribor"));
    auto* v = new QVBoxLayout(fraPribor);
    const auto field = [this, v](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, fraPribor);
        l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
        auto* t = new QLineEdit(fraPribor);
        t->setObjectName(QString::fromLatin1(name));
        v->addWidget(l);
        v->addWidget(t);
        return t;
    };
    txtNameForList = field("txtNameForList", QStringLiteral("Имя для списка (не будет использовано в документах)"));
    txtName = field("txtName", QStringLiteral("Наименование прибора (инструмента, аппаратуры)"));
    txtCertificate = field("txtCertificate", QStringLiteral("Номер в Государственном реестре средств измерений"));
    txtDuration = field("txtDuration", QStringLiteral("Срок действия свидетельства об утверждении типа средства измерений"));
    txtCertificate_Verification =
        field("txtCertificate_Verification", QStringLiteral("Реквизиты свидетельства о поверке прибора (инструмента, аппаратуры)"));
    chkDefault = new QCheckBox(QStringLiteral("Использовать в проектах по-умолчанию"), fraPribor);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkDefault->setToolTip(QStringLiteral("Средство измерения будет использовано по-умолчанию, если в окне \"Данные проекта\" не задано иное."));
    v->addWidget(chkDefault);
    root->addWidget(fraPribor);

    auto* bar = new QHBoxLayout;
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    bar->addStretch(1);
    bar->addWidget(cmdPrinat);
    bar->addWidget(cmdClose);
    root->addLayout(bar);
    resize(600, 520);

    connect(fraPribors, &controls::RecordListFrame::SelectionStep, this, [this] { lstPribors_Click(); });
    connect(fraPribors, &controls::RecordListFrame::Added, this, [this] { txtName->setFocus(); });
    for (QLineEdit* t : {txtNameForList, txtName, txtCertificate, txtDuration, txtCertificate_Verification})
        connect(t, &QLineEdit::textChanged, this, [this, t] { StoreField(t); });
    connect(chkDefault, &QCheckBox::clicked, this, [this] { chkDefault_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmServisPribors::~frmServisPribors() = default;

int frmServisPribors::Show() {
    blnOk = false;
    Form_Load();
    return controls::ShowModal(*this);
}

void frmServisPribors::Form_Load() {
    Servis::ScaleForm(this, true);
    LoadPriborsToList(true);
}

void frmServisPribors::LoadPriborsToList(bool blnFromStr) {
    if (blnFromStr)
        controls::ReadRecordListText(collPribors, cmdPrinat, [this] { return Servis::GetPriborColl(strPriborsCache); });
    fraPribors->Fill();
}

std::shared_ptr<tavPribor> frmServisPribors::CurrentPribor() const {
    const int i = fraPribors->CurrentIndex();
    return i < 0 ? nullptr : collPribors.Item(i + 1);
}

void frmServisPribors::lstPribors_Click() {
    try {
        const bool single = fraPribors->IsSingle();
        if (single) ShowPribor();
        fraPribor->setEnabled(single);
        fraPribors->cmdDel->setEnabled(fraPribors->SelectedCount() > 0);
        for (QWidget* c : fraPribor->findChildren<QWidget*>()) c->setEnabled(single);
    } catch (const AppError&) {
    }
}

void frmServisPribors::ShowPribor() {
    Servis::RunCommand([this] {
        const auto p = CurrentPribor();
        if (!p) return;
        blnShowing = true;
        txtNameForList->setText(p->NameForList);
        txtName->setText(p->Name);
        txtCertificate->setText(p->Number);
        txtDuration->setText(p->Duration);
        txtCertificate_Verification->setText(p->Certificate_Verification);
        chkDefault->setChecked(p->blnDefault);
        blnShowing = false;
    });
    blnShowing = false;
}

void frmServisPribors::StoreField(QLineEdit* box) {
    if (blnShowing) return;
    Servis::RunCommand([this, box] {
        const auto p = CurrentPribor();
        if (!p || !fraPribors->IsSingle()) return;
        // The record never holds TAB or a line break from typing; the box keeps the text as typed.
        const QString text = Servis::CleanString(box->text());
        if (box == txtNameForList) p->NameForList = text;
        else if (box == txtName) p->Name = text;
        else if (box == txtCertificate) p->Number = text;
        else if (box == txtDuration) p->Duration = text;
        else p->Certificate_Verification = text;
        if (box != txtCertificate) fraPribors->RefreshCurrentLine();
    });
}

void frmServisPribors::chkDefault_Click() {
    Servis::RunCommand([this] {
        const auto p = CurrentPribor();
        if (!p || !fraPribors->IsSingle()) return;
        p->blnDefault = chkDefault->isChecked();
        fraPribors->RefreshCurrentLine();
    });
}

void frmServisPribors::cmdPrinat_Click() {
    controls::RunRecordOk([this] {
        strPriborsCache = fraPribors->Joined(QStringLiteral("\r"));
        blnOk = true;
        accept();
    });
}

void frmServisPribors::cmdClose_Click() { reject(); }

#include "moc_frm_servis_pribors.cpp"
