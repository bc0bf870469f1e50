// The agreement entries editor (see frm_coordination.h).

#include "view/landuse/frm_coordination.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/record_list_frame.h"
#include "view/landuse/landuse_form_utils.h"

frmCoordination::frmCoordination(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCoordination"));
    setWindowTitle(QStringLiteral("Сведения о согласованиях карты(плана) объекта землеустройства"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    fraChanges = new controls::RecordListFrame(QStringLiteral("Согласования"), QStringLiteral("fraChanges"),
                                               QStringLiteral("lstCoordinations"),
                                               QStringLiteral("TAV_CB_COORDINATIONS"), this);
    fraChanges->SetOps(controls::RecordListOpsOver(collCoordinations));
    root->addWidget(fraChanges, 1);

    fraCoordination = new QGroupBox(QStringLiteral("Данные выбранного согласования"), this);
    fraCoordination->setObjectName(QStringLiteral("fraCoordination"));
    auto* g = new QGridLayout(fraCoordination);
    const auto line = [this](const char* name, const QString& tip) {
        auto* t = new QLineEdit(fraCoordination);
        t->setObjectName(QString::fromLatin1(name));
        t->setToolTip(tip);
        return t;
    };
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, fraCoordination);
        l->setObjectName(QStringLiteral("Label"));
        return l;
    };
    optCoordination[0] = new QRadioButton(QStringLiteral("Наименование органа (организации)"), fraCoordination);
    optCoordination[0]->setObjectName(QStringLiteral("optCoordination(0)"));
    txtName = line("txtName", QStringLiteral("Полное наименование юридического лица"));
    txtFamilyName = line("txtFamilyName", QStringLiteral("Фамилия представителя"));
    txtFirstName = line("txtFirstName", QStringLiteral("Имя представителя"));
    txtPatronymic = line("txtPatronymic", QStringLiteral("Отчество представителя"));
    txtAppointment = line("txtAppointment", QStringLiteral("Должность представителя"));
    optCoordination[1] = new QRadioButton(QStringLiteral("Письмо"), fraCoordination);
    optCoordination[1]->setObjectName(QStringLiteral("optCoordination(1)"));
    cmdDocument = new QPushButton(QStringLiteral("Реквизиты письма..."), fraCoordination);
    cmdDocument->setObjectName(QStringLiteral("cmdDocument"));
    cmdDocument->setMinimumHeight(60);
    g->addWidget(optCoordination[0], 0, 0, 1, 3);
    g->addWidget(txtName, 1, 0, 1, 3);
    g->addWidget(label(QStringLiteral("Фамилия представителя")), 2, 0);
    g->addWidget(label(QStringLiteral("Имя")), 2, 1);
    g->addWidget(label(QStringLiteral("Отчество")), 2, 2);
    g->addWidget(txtFamilyName, 3, 0);
    g->addWidget(txtFirstName, 3, 1);
    g->addWidget(txtPatronymic, 3, 2);
    auto* appointment = new QHBoxLayout;
    QLabel* lblAppointment = label(QStringLiteral("Должность"));
    lblAppointment->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    appointment->addWidget(lblAppointment);
    appointment->addWidget(txtAppointment, 1);
    g->addLayout(appointment, 4, 0, 1, 3);
    g->addWidget(optCoordination[1], 5, 0, 1, 3);
    g->addWidget(cmdDocument, 6, 0, 1, 3);
    root->addWidget(fraCoordination);

    txtUnvisible = new QLineEdit(this);
    txtUnvisible->setObjectName(QStringLiteral("txtUnvisible"));
    txtUnvisible->hide();
    auto* bar = new QHBoxLayout;
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    bar->addStretch(1);
    bar->addWidget(cmdPrinat);
    bar->addWidget(cmdClose);
    root->addLayout(bar);
    resize(620, 470);

    connect(fraChanges, &controls::RecordListFrame::SelectionStep, this, [this] { lstCoordinations_Click(); });
    connect(fraChanges, &controls::RecordListFrame::Added, this, [this] { txtName->setFocus(); });
    for (QLineEdit* t : {txtName, txtFamilyName, txtFirstName, txtPatronymic, txtAppointment})
        connect(t, &QLineEdit::textChanged, this, [this, t] { StoreField(t); });
    for (int i = 0; i < 2; ++i)
        connect(optCoordination[i], &QRadioButton::clicked, this, [this, i] { optCoordination_Click(i); });
    connect(cmdDocument, &QPushButton::clicked, this, [this] { cmdDocument_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmCoordination::~frmCoordination() = default;

int frmCoordination::Show() {
    blnOk = false;
    Form_Load();
    return controls::ShowModal(*this);
}

void frmCoordination::Form_Load() {
    Servis::ScaleForm(this, true);
    LoadCoordinationsToList(true);
}

void frmCoordination::LoadCoordinationsToList(bool blnFromStr) {
    if (blnFromStr)
        controls::ReadRecordListText(collCoordinations, cmdPrinat,
                                     [this] { return Servis::GetCoordinationColl(strCoordinationsCache); });
    fraChanges->Fill();
}

CoordinationPtr frmCoordination::CurrentCoordination() const {
    if (fraChanges->SelectedCount() < 1) return nullptr;
    const int i = fraChanges->CurrentIndex();
    return i < 0 ? nullptr : collCoordinations.Item(i + 1);
}

int frmCoordination::CheckedOption() const { return optCoordination[1]->isChecked() ? 1 : 0; }

void frmCoordination::SetControlEnabled(QWidget* control, bool enabled) {
    LandUseForms::SetControlEnabled(this, txtUnvisible, control, enabled, {QStringLiteral("o"), QStringLiteral("l")});
}

void frmCoordination::lstCoordinations_Click() {
    Servis::RunCommand([this] {
        const bool single = fraChanges->IsSingle();
        if (single) ShowCoordination();
        fraCoordination->setEnabled(single);
        fraChanges->cmdDel->setEnabled(fraChanges->SelectedCount() > 0);
        for (QWidget* c : fraCoordination->findChildren<QWidget*>()) SetControlEnabled(c, single);
        if (single) EnableByKind();
    });
}

void frmCoordination::ShowCoordination() {
    const CoordinationPtr c = CurrentCoordination();
    if (!c || !fraChanges->IsSingle()) return;
    blnShowing = true;
    try {
        optCoordination[c->bytCoordination == 1 ? 1 : 0]->setChecked(true);
        txtName->setText(c->strName());
        txtFamilyName->setText(c->strFamilyName);
        txtFirstName->setText(c->strFirstName);
        txtPatronymic->setText(c->strPatronymic);
        txtAppointment->setText(c->strAppointment);
        ShowDocumentCaption();
    } catch (...) {
        blnShowing = false;
        throw;
    }
    blnShowing = false;
}

void frmCoordination::EnableByKind() {
    const bool organ = CheckedOption() == 0;
    for (QWidget* t : std::initializer_list<QWidget*>{txtName, txtFamilyName, txtFirstName, txtPatronymic, txtAppointment})
        SetControlEnabled(t, organ);
    SetControlEnabled(cmdDocument, !organ);
}

void frmCoordination::StoreField(QLineEdit* box) {
    if (blnShowing) return;
    Servis::RunCommand([this, box] {
        const CoordinationPtr c = CurrentCoordination();
        if (!c || !fraChanges->IsSingle()) return;
        const QString text = box->text().trimmed();
        if (box == txtName) c->SetName(text);
        else if (box == txtFamilyName) c->strFamilyName = text;
        else if (box == txtFirstName) c->strFirstName = text;
        else if (box == txtPatronymic) c->strPatronymic = text;
        else c->strAppointment = text;
        fraChanges->RefreshCurrentLine();
    });
}

void frmCoordination::optCoordination_Click(int index) {
    Servis::RunCommand([this, index] {
        optCoordination[index]->setChecked(true);
        EnableByKind();
        if (const CoordinationPtr c = CurrentCoordination(); c && fraChanges->IsSingle()) {
            c->bytCoordination = static_cast<quint8>(CheckedOption());
            fraChanges->RefreshCurrentLine();
        }
    });
}

void frmCoordination::ShowDocumentCaption() {
    const CoordinationPtr c = CurrentCoordination();
    cmdDocument->setText(c && c->Document && c->Document->IsNameOrNumber() ? c->Document->StringToList()
                                                                           : QStringLiteral("Реквизиты письма..."));
}

void frmCoordination::cmdDocument_Click() {
    Servis::RunCommand([this] {
        const CoordinationPtr c = CurrentCoordination();
        if (!c || !Servis::openers().documents) return;
        Servis::DocumentsCall call;
        auto copy = std::make_shared<tavDocument>();
        copy->bytStatus = c->Document ? c->Document->bytStatus : 6;
        if (c->Document) copy->Import(c->Document->Save());
        call.collDocuments.Add(copy);
        call.bytStatus = 10;
        Servis::openers().documents(call);
        if (call.bytStatus == 101) {
            if (call.collDocuments.Count() > 0) {
                c->Document = call.collDocuments.Item(1);
            } else {
                c->Document = std::make_shared<tavDocument>();
                c->Document->bytStatus = 6;
            }
        }
        fraChanges->RefreshCurrentLine();
        ShowDocumentCaption();
    });
}

void frmCoordination::cmdPrinat_Click() {
    controls::RunRecordOk([this] {
        strCoordinationsCache = fraChanges->Joined(QString(QChar(29)));
        blnOk = true;
        accept();
    });
}

void frmCoordination::cmdClose_Click() { reject(); }

#include "moc_frm_coordination.cpp"
