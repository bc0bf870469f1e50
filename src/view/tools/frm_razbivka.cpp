// The plot-grid dialog (see frm_razbivka.h).

#include "view/tools/frm_razbivka.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "model/spatial/buffer_zone.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "settings/setting_report.h"

namespace {

const QString kSection = QStringLiteral("Razbivka");

double StoredNumber(const QString& key, const QString& byDefault) {
    double v = 0;
    if (!Servis::TryStrToDbl(tavXML::GetSettingXML(kSection, key, byDefault), v)) Servis::TryStrToDbl(byDefault, v);
    return v;
}

void Refuse(const QString& text) { platform::MsgBox(text, platform::vbExclamation); }

}  // namespace

frmRazbivka::frmRazbivka(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRazbivka"));
    setWindowTitle(QStringLiteral("Параметры новых участков"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout;
    const auto field = [&](QLineEdit*& edit, const char* name, const QString& label, const QString& tip, int row) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(tip);
        edit->installEventFilter(this);
        edit->setMaximumWidth(90);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
    };
    field(txtShirina, "txtShirina", QStringLiteral("Ширина"), QStringLiteral("Ширина участков (вдоль указаной линии)"), 0);
    field(txtDlina, "txtDlina", QStringLiteral("Длина"), QStringLiteral("Длина участков (перпендикулярно к указаной линии)"), 1);
    field(txtCountShirina, "txtCountShirina", QStringLiteral("Количество вдоль линии"),
          QStringLiteral("Количество участков, расположенных вдоль указаной линии"), 2);
    field(txtCountDlina, "txtCountDlina", QStringLiteral("Количество перпендикулярно линии"),
          QStringLiteral("Количество участков, расположенных перпендикулярно к указаной линии"), 3);
    chkMemory = new QCheckBox(QStringLiteral("Запомнить установленные значения"), this);
    chkMemory->setObjectName(QStringLiteral("chkMemory"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addWidget(chkMemory);
    root->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

bool frmRazbivka::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

int frmRazbivka::Show() {
    if (!Servis::RunCommand([this] { Form_Load(); })) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

void frmRazbivka::Form_Load() {
    Servis::ScaleForm(this);
    blnOk = false;
    txtShirina->setText(tavXML::GetSettingXML(kSection, QStringLiteral("Shirina"), QStringLiteral("25")));
    txtDlina->setText(tavXML::GetSettingXML(kSection, QStringLiteral("Dlina"), QStringLiteral("40")));
    // The count along from the line's length; none for a stored width that cannot divide it.
    const double width = StoredNumber(QStringLiteral("Shirina"), QStringLiteral("25"));
    QString along;
    if (width > 0 && TochkaStart && TochkaEnd)
        along = Servis::NumText(Servis::RoundBySetting(Zadachi::RasstDirr(*TochkaStart, *TochkaEnd, true) / width, 0));
    txtCountShirina->setText(along);
    txtCountDlina->setText(tavXML::GetSettingXML(kSection, QStringLiteral("CountDlina"), QStringLiteral("2")));
}

bool frmRazbivka::cmdOK_Click() {
    double length = 0, width = 0;
    if (!Servis::TryStrToDbl(txtDlina->text().trimmed(), length)) {
        Refuse(QStringLiteral("Значение длины участка не число"));
        return false;
    }
    if (!Servis::TryStrToDbl(txtShirina->text().trimmed(), width)) {
        Refuse(QStringLiteral("Значение ширины участка не число"));
        return false;
    }
    if (!(length > 0) || !(length <= tavTochka::kMaxCoordinate)) {
        Refuse(QStringLiteral("Длина участка должна быть больше нуля"));
        return false;
    }
    if (!(width > 0) || !(width <= tavTochka::kMaxCoordinate)) {
        Refuse(QStringLiteral("Ширина участка должна быть больше нуля"));
        return false;
    }
    qint32 across = 0, along = 0;
    if (!Servis::IsLongText(txtCountDlina->text(), across)) {
        Refuse(QStringLiteral("Количество участков перпендикулярно линии не число"));
        return false;
    }
    if (!Servis::IsLongText(txtCountShirina->text(), along)) {
        Refuse(QStringLiteral("Количество участков вдоль линии не число"));
        return false;
    }
    if (static_cast<qint64>(across) * along > kMaxPlots) {
        Refuse(QStringLiteral("Слишком много участков: не более ") + QString::number(kMaxPlots));
        return false;
    }
    try {
        if (!TochkaStart || !TochkaEnd) Servis::Raise(Err::ObjectNotSet);
        // The grid steps along the line by its Length and across by its Width.
        const PolygonList plots = Zadachi::SetkaUchastkov(*TochkaStart, *TochkaEnd, length, width, across, along);
        if (plots.Count() > 0) {
            controls::mainWindow().AddUndo(5, 31);
            auto& contours = Servis::project().collPolygons;
            qint32 counter = 1;
            for (const auto& plot : plots) {
                plot->GetFreeName(counter);
                contours.Add(plot, plot->Name);
            }
            blnOk = true;
        }
        if (chkMemory->isChecked()) {
            tavXML::SettingWriteReport report;  // one message for the three keys
            tavXML::SaveSettingXML(kSection, QStringLiteral("Shirina"), Servis::NumText(width));
            tavXML::SaveSettingXML(kSection, QStringLiteral("Dlina"), Servis::NumText(length));
            tavXML::SaveSettingXML(kSection, QStringLiteral("CountDlina"), QString::number(across));
        }
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
        return false;
    }
    accept();
    return true;
}

void frmRazbivka::cmdCancel_Click() { reject(); }

#include "moc_frm_razbivka.cpp"
