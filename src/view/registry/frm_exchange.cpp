// The registry portal's exchange window (see frm_exchange.h).

#include "view/registry/frm_exchange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"

frmExchange::frmExchange(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmExchange"));
    setWindowTitle(QStringLiteral("Прямое взаимодействие"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    lblRequest = new QLabel(this);
    lblRequest->setObjectName(QStringLiteral("lblRequest"));
    root->addWidget(lblRequest);
    auto* strip = new QHBoxLayout;
    cmdGKUIS = new QPushButton(QStringLiteral("Перечень изменений"), this);
    cmdGKUIS->setObjectName(QStringLiteral("cmdGKUIS"));
    cmdClose = new QPushButton(QStringLiteral("Закрыть"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    strip->addWidget(cmdGKUIS);
    strip->addStretch(1);
    strip->addWidget(cmdClose);
    root->addLayout(strip);
    resize(420, 110);
    connect(cmdGKUIS, &QPushButton::clicked, this, [this] { cmdGKUIS_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmExchange::~frmExchange() = default;

bool frmExchange::IsChangeListRequest() {
    const Servis::Project& p = Servis::project();
    if (p.bytProjectType == 0) return Servis::IsExistingObject();
    if (p.bytProjectType == 1) return Servis::IsExistingObject() && p.bytCodeTypeTP != 3;
    return false;
}

int frmExchange::Show() {
    if (!Servis::RunCommand([this] { Form_Load(); })) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

void frmExchange::Form_Load() {
    Servis::ScaleForm(this);
    // The request that carries the project's own plan.
    const quint8 type = Servis::project().bytProjectType;
    lblRequest->setText(type == 0   ? QStringLiteral("Межевой план")
                        : type == 1 ? QStringLiteral("Технический план")
                                    : QString());
    cmdGKUIS->setVisible(IsChangeListRequest());
    Servis::EnableForOpener(cmdGKUIS, static_cast<bool>(Servis::openers().changeList));
}

void frmExchange::cmdGKUIS_Click() {
    // The editor reads and writes the project's change lists itself.
    try {
        if (Servis::openers().changeList) Servis::openers().changeList();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmExchange::cmdClose_Click() { reject(); }
