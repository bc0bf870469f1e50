#include "view/lists/frm_replace_coord_zone.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/error.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "platform/ui.h"

frmReplaceCoordZone::frmReplaceCoordZone(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmReplaceCoordZone"));
    setWindowTitle(QStringLiteral("Заменить координаты?"));
    auto* grid = new QGridLayout(this);
    Label7 = new QLabel(QStringLiteral("Зона, координаты которой будут заменены:"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setToolTip(QStringLiteral("Зона, в которой указаны координаты точек по-умолчанию (базовые координаты)"));
    cboCoordZone = new QComboBox(this);
    cboCoordZone->setObjectName(QStringLiteral("cboCoordZone"));
    cboCoordZone->setMinimumWidth(260);
    connect(cboCoordZone, &QComboBox::activated, this, [this] { cboCoordZone_Click(); });
    lblDelta = new QLabel(QStringLiteral("Количество точек в контурах отличается!"), this);
    lblDelta->setObjectName(QStringLiteral("lblDelta"));
    lblDelta->setAlignment(Qt::AlignCenter);
    lblDelta->setStyleSheet(QStringLiteral("color: red;"));
    lblDelta->setVisible(false);
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    grid->addWidget(Label7, 0, 0, 1, 3);
    grid->addWidget(cboCoordZone, 1, 0, 1, 3);
    grid->addWidget(lblDelta, 2, 0, 1, 3);
    grid->addWidget(cmdPrinat, 3, 1);
    grid->addWidget(cmdClose, 3, 2);
    grid->setColumnStretch(0, 1);
}

int frmReplaceCoordZone::Show() {
    Form_Load();
    controls::ShowModal(*this);
    return Zone;
}

void frmReplaceCoordZone::Form_Load() {
    Zone = -1;
    try {
        Servis::ScaleForm(this, true);
        setWindowTitle(strTitle);
        cboCoordZone->clear();
        cboCoordZone->addItem(QStringLiteral("Заменить координаты всех зон"));
        const int own = Servis::project().bytCoordZoneProject;
        for (int n = 1; n <= 10; ++n)
            cboCoordZone->addItem(QStringLiteral("Зона № %1").arg(n) + (n == own ? QStringLiteral(" (основная зона проекта)") : QString()));
        cboCoordZone->setCurrentIndex(0);
        cboCoordZone->setMaxVisibleItems(11);
        lblDelta->setVisible(false);
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
}

void frmReplaceCoordZone::cboCoordZone_Click() {
    const int i = cboCoordZone->currentIndex();
    lblDelta->setVisible(blnDelta && i >= 1 && i <= 10);
}

void frmReplaceCoordZone::cmdPrinat_Click() {
    Zone = cboCoordZone->currentIndex();
    accept();
}

void frmReplaceCoordZone::cmdClose_Click() {
    Zone = -1;
    reject();
}

#include "moc_frm_replace_coord_zone.cpp"
