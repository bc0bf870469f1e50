// The print form's content options (frm_print.h): drawing kind, scale, opacity, the four check
// boxes of points and labels, the styles and the template, and EnableControl.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/openers.h"
#include "controls/preview/print_preview.h"
#include "model/print/print_setting.h"
#include "render/polapi.h"
#include "view/print/frm_print.h"

namespace {

tavPrintSetting& Setting() {
    auto& p = Servis::project().objPrintSetting;
    if (!p) p = std::make_shared<tavPrintSetting>();
    return *p;
}

// The item's text as a one-line name: line breaks become blanks.
QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

}  // namespace

void frmPrint::chkDrawCircle_Click() {
    const bool on = chkDrawCircle->isChecked();
    Servis::settings().blnDrawCircle = on;
    if (blnLoading) return;
    Setting().IsDrawCircle = on;
    CreateDoc(false, true);
}

void frmPrint::chkTochkiName_Click() {
    if (blnLoading) return;
    Setting().IsTochkiName = chkTochkiName->isChecked();
    CreateDoc(false, true);
}

void frmPrint::chkTochkiAuto_Click() {
    if (blnLoading) return;
    Setting().IsTochkiAuto = chkTochkiAuto->isChecked();
    CreateDoc(false, true);
}

void frmPrint::chkObozn_Click() {
    const bool on = chkObozn->isChecked();
    Servis::settings().blnOboznOnScreen = on;
    if (blnLoading) return;
    Setting().IsObozn = on;
    CreateDoc(false, true);
}

void frmPrint::cmdStyle_Click(int index) {
    const auto& open = Servis::openers().printStyle;
    if (open) open(index);
    if (!blnLoading) CreateDoc(false, true);
    if (cboCherteg->currentIndex() >= 0)
        Servis::project().bytPrintCherteg = static_cast<quint8>(Servis::GetComboItemData(cboCherteg));
}

void frmPrint::cboCherteg_Click() {
    try {
        if (!blnLoading) {
            ShowSetting();
            sheetGathered_ = false;
            auto& s = PolAPI::state();
            s.blnCherteg = cboCherteg->currentIndex() != 0;
            const quint8 kind = GetChertegKind();
            s.bytChertegKind = kind;
            Servis::project().bytDrawingKind = kind;
            // The point radius and the centre follow the mode just chosen.
            SetPixelsPerMM();
            chkTools[1]->setEnabled(s.blnCherteg);
            chkTools[2]->setEnabled(s.blnCherteg);
            chkTools[3]->setEnabled(s.blnCherteg);
            chkTools[6]->setEnabled(s.blnCherteg && !Servis::IsTP());
            CreateDoc(chkPKK->isChecked(), true);
            const QString name = OneLine(cboCherteg->currentText());
            setWindowTitle(name);
            cboCherteg->setToolTip(name);
            tavPP->Document().setDocName(name);
        }
        cmdTools->setToolTip(PolAPI::state().blnCherteg ? QStringLiteral("Показать всё")
                                                         : QStringLiteral("Показать исходное положение"));
    } catch (const std::exception& e) {
        blnLoading = false;
        Report("PKK", e);
    }
}

void frmPrint::cmdSaveSettings_Click() {
    try {
        Setting().SaveDefault();
    } catch (const std::exception& e) {
        Report("SaveSettings", e);
    }
}

void frmPrint::tavSlider_Change() {
    try {
        bytTransparency = Servis::SliderAlpha(tavSlider);
        if (blnLoading) return;
        CreateDoc(false, true);
        Setting().Transparency = bytTransparency;
    } catch (const std::exception& e) {
        Report("Transparent", e);
    }
}

void frmPrint::Mashtab() {
    if (blnLoading) return;
    try {
        qint32 value = 0;
        if (!Servis::IsLongText(cboMashtab->currentText(), value, true) || value <= 0) return;
        SetMashtab(value, true);
        CreateDoc(true, true);
        Setting().Mashtab = value;
    } catch (const std::exception& e) {
        Report("Mashtab", e);
    }
}

void frmPrint::SetMashtab(qint32 lngMashtab, bool blnCentr) {
    Servis::view().ViewScale = lngMashtab / 1000.0;
    if (blnCentr) CenterView();
}

void frmPrint::EnableControl(QWidget* control, bool blnEnable) {
    const QString prefix = control->objectName().left(3);
    static const QStringList plain = {QStringLiteral("lbl"), QStringLiteral("fra"), QStringLiteral("cmd"),
                                      QStringLiteral("opt"), QStringLiteral("chk")};
    if (!plain.contains(prefix)) {
        QPalette p = control->palette();
        p.setColor(QPalette::Base, (blnEnable ? txtUnvisible : static_cast<QWidget*>(this))->palette().color(
                                       blnEnable ? QPalette::Base : QPalette::Window));
        control->setPalette(p);
    }
    control->setEnabled(blnEnable);
}
