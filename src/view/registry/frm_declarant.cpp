// The map-plan's applicant (see frm_declarant.h).

#include "view/registry/frm_declarant.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "model/records/client.h"
#include "view/records/frm_client_frame.h"
#include "view/reflists/frm_grid.h"

frmDeclarant::frmDeclarant(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDeclarant"));
    setWindowTitle(QStringLiteral("Заявитель"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    fraClient = new ClientFrame([this] { return objClient; }, this);
    fraClient->setTitle(QStringLiteral("Заявитель"));
    root->addWidget(fraClient, 1);
    auto* strip = new QHBoxLayout;
    cmdLoad = new QPushButton(QStringLiteral("Загрузить..."), this);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdLoad->setToolTip(QStringLiteral("Загрузить из списка постоянных заказчиков"));
    cmdLoad->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("ОК"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    strip->addWidget(cmdLoad);
    strip->addStretch(1);
    strip->addWidget(cmdOK);
    strip->addWidget(cmdCancel);
    root->addLayout(strip);
    resize(560, 0);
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
    fraClient->ResetLayout();
    fraClient->FillGovernanceList();
    objClient = std::make_shared<tavClient>();
    const QString& line = Servis::project().strDeclarant;
    if (line.isEmpty() || !objClient->Import(line)) {
        objClient = std::make_shared<tavClient>();
        objClient->ClientType = 2;
    }
    LoadClient();
    fraClient->ApplyProjectTypeRules();
}

void frmDeclarant::LoadClient() {
    if (!objClient) return;
    // The representative and power-of-attorney lists offer the applicant's own texts.
    ClientFrame::Clients own;
    own.Add(objClient);
    fraClient->LoadClientToFra(own);
    fraClient->SelectionLayout(true);
}

void frmDeclarant::cmdLoad_Click() {
    Servis::RunCommand([&] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 39;
        grid.targets.declarant = [this](const std::shared_ptr<tavClient>& chosen) {
            if (!chosen) return;
            objClient = chosen;
            LoadClient();
        };
        grid.Show();
    });
}

void frmDeclarant::cmdOK_Click() {
    Servis::project().strDeclarant = objClient->Save();
    accept();
}

void frmDeclarant::cmdCancel_Click() { reject(); }

#include "moc_frm_declarant.cpp"
