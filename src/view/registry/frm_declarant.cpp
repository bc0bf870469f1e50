// The map-plan's applicant (see frm_declarant.h).

#include "view/registry/frm_declarant.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "model/client.h"
#include "view/reflists/frm_grid.h"

namespace {
QLineEdit* Field(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}
}  // namespace

frmDeclarant::frmDeclarant(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDeclarant"));
    setWindowTitle(QStringLiteral("Заявитель"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    fraClient = new QGroupBox(QStringLiteral("Заявитель"), this);
    fraClient->setObjectName(QStringLiteral("fraClient"));
    auto* form = new QFormLayout(fraClient);
    cboType = new QComboBox(fraClient);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->addItems({QStringLiteral("Физическое лицо"), QStringLiteral("Юридическое лицо"),
                       QStringLiteral("Орган государственной власти, местного самоуправления"),
                       QStringLiteral("Иностранное юридическое лицо")});
    txtName = Field(fraClient, "txtName");
    txtSurname = Field(fraClient, "txtSurname");
    txtFirst = Field(fraClient, "txtFirst");
    txtPatronymic = Field(fraClient, "txtPatronymic");
    txtAppointment = Field(fraClient, "txtAppointment");
    txtINN = Field(fraClient, "txtINN");
    txtCode_OGRN = Field(fraClient, "txtCode_OGRN");
    txtSNILS = Field(fraClient, "txtSNILS");
    txtEmail = Field(fraClient, "txtEmail");
    txtTelephone = Field(fraClient, "txtTelephone");
    form->addRow(QStringLiteral("Вид:"), cboType);
    form->addRow(QStringLiteral("Наименование:"), txtName);
    form->addRow(QStringLiteral("Фамилия:"), txtSurname);
    form->addRow(QStringLiteral("Имя:"), txtFirst);
    form->addRow(QStringLiteral("Отчество:"), txtPatronymic);
    form->addRow(QStringLiteral("Должность:"), txtAppointment);
    form->addRow(QStringLiteral("ИНН:"), txtINN);
    form->addRow(QStringLiteral("ОГРН:"), txtCode_OGRN);
    form->addRow(QStringLiteral("СНИЛС:"), txtSNILS);
    form->addRow(QStringLiteral("Эл. почта:"), txtEmail);
    form->addRow(QStringLiteral("Телефон:"), txtTelephone);
    root->addWidget(fraClient);
    auto* strip = new QHBoxLayout;
    cmdLoad = new QPushButton(QStringLiteral("Загрузить..."), this);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdOK = new QPushButton(QStringLiteral("ОК"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    strip->addWidget(cmdLoad);
    strip->addStretch(1);
    strip->addWidget(cmdOK);
    strip->addWidget(cmdCancel);
    root->addLayout(strip);
    resize(460, 0);
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmDeclarant::~frmDeclarant() = default;

int frmDeclarant::Show() {
    if (!Servis::RunCommand([this] { Form_Load(); })) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

void frmDeclarant::Form_Load() {
    Servis::ScaleForm(this);
    objClient = std::make_shared<tavClient>();
    const QString& line = Servis::project().strDeclarant;
    if (line.isEmpty() || !objClient->Import(line)) {
        objClient = std::make_shared<tavClient>();
        objClient->ClientType = 2;
    }
    LoadClient();
}

void frmDeclarant::LoadClient() {
    if (!objClient) return;
    const tavClient& c = *objClient;
    cboType->setCurrentIndex(c.ClientType < cboType->count() ? c.ClientType : 0);
    txtSurname->setText(c.Surname);
    txtFirst->setText(c.First);
    txtPatronymic->setText(c.Patronymic);
    txtName->setText(c.Name);
    txtAppointment->setText(c.Appointment);
    txtINN->setText(c.INN);
    txtCode_OGRN->setText(c.Code_OGRN);
    txtSNILS->setText(c.SNILS);
    txtEmail->setText(c.Email);
    txtTelephone->setText(c.Telephone);
}

void frmDeclarant::StoreClient() {
    tavClient& c = *objClient;
    c.ClientType = quint8(std::max(0, cboType->currentIndex()));
    c.Surname = txtSurname->text().trimmed();
    c.First = txtFirst->text().trimmed();
    c.Patronymic = txtPatronymic->text().trimmed();
    c.Name = txtName->text().trimmed();
    c.Appointment = txtAppointment->text().trimmed();
    c.INN = txtINN->text().trimmed();
    c.Code_OGRN = txtCode_OGRN->text().trimmed();
    c.SNILS = txtSNILS->text().trimmed();
    c.Email = txtEmail->text().trimmed();
    c.Telephone = txtTelephone->text().trimmed();
}

void frmDeclarant::cmdLoad_Click() {
    Servis::RunCommand([&] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 39;
        grid.targets.declarant = [this](const std::shared_ptr<tavClient>& chosen) {
            if (!chosen) return;
            objClient = std::make_shared<tavClient>(*chosen);
            LoadClient();
        };
        grid.Show();
    });
}

void frmDeclarant::cmdOK_Click() {
    StoreClient();
    Servis::project().strDeclarant = objClient->Save();
    accept();
}

void frmDeclarant::cmdCancel_Click() { reject(); }
