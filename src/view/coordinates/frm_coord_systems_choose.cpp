#include "view/coordinates/frm_coord_systems_choose.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/wgs_convert.h"
#include "platform/ui.h"
#include "view/coordinates/coord_system_combo.h"
#include "view/coordinates/frm_coord_systems.h"

namespace {

// Runs a handler; a failure is shown as "Ошибка: description(number)" and the window stays.
template <class F>
void Guarded(F&& handler) {
    try {
        handler();
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
}

}  // namespace

frmCoordSystemsChoose::frmCoordSystemsChoose(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmCoordSystemsChoose"));
    setWindowTitle(QStringLiteral("Выбор системы координат"));

    fraProject = new QGroupBox(QStringLiteral("Система координат"), this);
    fraProject->setObjectName(QStringLiteral("fraProject"));
    const QStringList options = {QStringLiteral("Использовать параметры системы координат проекта"),
                                 QStringLiteral("Использовать отдельные параметры")};
    for (int i = 0; i < options.size(); ++i) {
        auto* o = new QRadioButton(options[i], fraProject);
        o->setObjectName(QStringLiteral("optChoose(%1)").arg(i));
        connect(o, &QRadioButton::clicked, this, [this, i] { optChoose_Click(i); });
        optChoose << o;
    }
    cboCoordSystem = new QComboBox(fraProject);
    cboCoordSystem->setObjectName(QStringLiteral("cboCoordSystem"));
    cboCoordSystem->setToolTip(QStringLiteral("Список систем координат"));
    cboCoordSystem->setMinimumWidth(320);
    connect(cboCoordSystem, &QComboBox::activated, this, [this] { cboCoordSystem_Click(); });
    cboCoordZone = new QComboBox(fraProject);
    cboCoordZone->setObjectName(QStringLiteral("cboCoordZone"));
    cboCoordZone->setToolTip(QStringLiteral("Зона, в которой указаны координаты точек по-умолчанию (базовые координаты)"));
    cboCoordZone->addItem(QStringLiteral("[не установлена]"));
    for (int n = 1; n <= 10; ++n) cboCoordZone->addItem(QString::number(n));
    connect(cboCoordZone, &QComboBox::activated, this, [this] { cboCoordZone_Click(); });
    cmdEditCoordSystem = new QPushButton(QStringLiteral("Настройка систем координат..."), fraProject);
    cmdEditCoordSystem->setObjectName(QStringLiteral("cmdEditCoordSystem"));
    cmdEditCoordSystem->setToolTip(QStringLiteral("Редактировать системы координат"));
    cmdEditCoordSystem->setMinimumHeight(48);
    cmdEditCoordSystem->setAutoDefault(false);
    connect(cmdEditCoordSystem, &QPushButton::clicked, this, [this] { cmdEditCoordSystem_Click(); });

    auto* frame = new QGridLayout(fraProject);
    frame->addWidget(optChoose[0], 0, 0, 1, 2);
    frame->addWidget(optChoose[1], 1, 0, 1, 2);
    auto* lblSystem = new QLabel(QStringLiteral("Наименование системы координат"), fraProject);
    lblSystem->setBuddy(cboCoordSystem);
    auto* lblZone = new QLabel(QStringLiteral("Номер основной зоны"), fraProject);
    lblZone->setBuddy(cboCoordZone);
    frame->addWidget(lblSystem, 2, 0);
    frame->addWidget(cboCoordSystem, 2, 1);
    frame->addWidget(lblZone, 3, 0);
    frame->addWidget(cboCoordZone, 3, 1);
    frame->addWidget(cmdEditCoordSystem, 4, 0, 1, 2);

    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setAutoDefault(false);
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    auto* top = new QVBoxLayout(this);
    top->addWidget(fraProject);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
}

frmCoordSystemsChoose::~frmCoordSystemsChoose() = default;

bool frmCoordSystemsChoose::Show() {
    Form_Load();
    controls::ShowModal(*this);
    return blnOk;
}

QString frmCoordSystemsChoose::ZoneNumberToList(quint8 Number) {
    return Number == 0 ? QStringLiteral("0 (без зоны)") : QString::number(Number);
}

quint8 frmCoordSystemsChoose::GetZoneNumber() const {
    qint32 n = 0;
    if (!Servis::IsLongText(cboCoordZone->currentText(), n, true) || n > 255) return 0;
    return static_cast<quint8>(n);
}

quint8 frmCoordSystemsChoose::OptionZone() const {
    const QList<QAbstractButton*> buttons(optChoose.begin(), optChoose.end());
    return Servis::GetCheckedIndex(buttons, 0) == 0 ? Servis::project().bytCoordZoneProject : bytCZ;
}

void frmCoordSystemsChoose::FillSystems() {
    QString name;
    Servis::FillCoordSystemCombo(cboCoordSystem, false, true, name);
}

void frmCoordSystemsChoose::Form_Load() {
    Guarded([&] {
        Servis::ScaleForm(this, true);
        blnOk = false;
        FillSystems();
        const int option = bytType == 1 ? 1 : 0;
        optChoose[option]->setChecked(true);
        optChoose_Click(option);
    });
}

void frmCoordSystemsChoose::optChoose_Click(int Index) {
    Guarded([&] {
        const auto& project = Servis::project();
        const QString system = Index == 0 ? project.strCoordSystemProject : strCS;
        const quint8 zone = Index == 0 ? project.bytCoordZoneProject : bytCZ;
        if (cboCoordSystem->count() > 0) {
            Servis::SelectComboByText(cboCoordSystem, 0, system);
            cboCoordSystem_Click();
        }
        Servis::SelectComboByText(cboCoordZone, 0, ZoneNumberToList(zone));
        cboCoordZone_Click();
    });
}

void frmCoordSystemsChoose::cboCoordSystem_Click() {
    Guarded([&] {
        const auto& project = Servis::project();
        cboCoordZone->clear();
        bool projectZoneFound = false;
        if (const auto system = Servis::FindCoordSystem(cboCoordSystem->currentText(), false)) {
            for (const auto& zone : system->collZones) {
                if (!zone) continue;
                cboCoordZone->addItem(zone->StringToList());
                if (zone->Number == project.bytCoordZoneProject) projectZoneFound = true;
            }
        }
        // The project's zone stays selectable even when its system lacks it.
        if (cboCoordSystem->currentText() == project.strCoordSystemProject && !projectZoneFound)
            cboCoordZone->addItem(ZoneNumberToList(project.bytCoordZoneProject));
        Servis::SelectComboByText(cboCoordZone, 0, ZoneNumberToList(OptionZone()));
        TestWGSconvert();
    });
}

void frmCoordSystemsChoose::cboCoordZone_Click() {
    Guarded([&] { TestWGSconvert(); });
}

std::shared_ptr<tavWGSconvert> frmCoordSystemsChoose::TestWGSconvert() {
    std::shared_ptr<tavWGSconvert> w;
    if (cboCoordZone->currentIndex() >= 0 && !cboCoordSystem->currentText().isEmpty()) {
        if (const auto system = Servis::FindCoordSystem(cboCoordSystem->currentText(), false))
            if (const auto zone = system->GetZoneObj(GetZoneNumber())) w = zone->objWGSconvert;
    }
    QString status, action = QStringLiteral("Изменить...");
    bool usable = false;
    if (!w) {
        status = QStringLiteral("Отсутствуют параметры перехода в WGS-84");
        action = QStringLiteral("Перейти к настройке...");
    } else if (w->IsBadSettings()) {
        status = QStringLiteral("Некорректные параметры перехода в WGS-84");
    } else {
        status = QStringLiteral("Параметры перехода в WGS-84 указаны");
        usable = true;
    }
    cmdPrinat->setEnabled(usable);
    cmdEditCoordSystem->setText(status + QStringLiteral("\r\n") + action);
    return w;
}

void frmCoordSystemsChoose::cmdEditCoordSystem_Click() {
    Guarded([&] {
        frmCoordSystems editor(this);
        editor.strCS = cboCoordSystem->currentText();
        editor.bytCZ = GetZoneNumber();
        editor.Show();
        if (!editor.blnOk) return;
        FillSystems();
        if (cboCoordSystem->count() > 0) {
            Servis::SelectComboByText(cboCoordSystem, 0, editor.strCS);
            cboCoordSystem_Click();
        }
        Servis::SelectComboByText(cboCoordZone, 0, ZoneNumberToList(editor.bytCZ));
        TestWGSconvert();
    });
}

void frmCoordSystemsChoose::cmdPrinat_Click() {
    Guarded([&] {
        const QList<QAbstractButton*> buttons(optChoose.begin(), optChoose.end());
        bytType = static_cast<quint8>(Servis::GetCheckedIndex(buttons, 0));
        const QString system = cboCoordSystem->currentText();
        const quint8 zone = GetZoneNumber();
        if (bytType == 0) {
            auto& project = Servis::project();
            const bool changed = project.strCoordSystemProject != system || project.bytCoordZoneProject != zone;
            project.strCoordSystemProject = system;
            project.bytCoordZoneProject = zone;
            Servis::SetCoordSystemProject();
            // The system and zone are stored in the project file: closing must not lose them.
            if (changed) controls::mainWindow().SetModified(true);
        } else {
            strCS = system;
            bytCZ = zone;
        }
        blnOk = true;
        accept();
    });
}

void frmCoordSystemsChoose::cmdClose_Click() { reject(); }

#include "moc_frm_coord_systems_choose.cpp"
