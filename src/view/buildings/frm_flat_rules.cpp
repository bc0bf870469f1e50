// The premises editor's field rules: enabling and colouring, the unlocking of one locked field by
// a click for mass editing, the purpose and object-kind rules, the address captions and the
// parking-space wording.
//
// A field is editable only when every rule allows it: the selection (one entry, or the field
// unlocked by a click while several are selected), the object kind and schema, the purpose of the
// current record, and for the buttons of linked editors the opener table. A barred field stays
// locked with one entry selected and cannot be unlocked by a click.

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "common/predicates.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "view/buildings/frm_flat.h"

namespace {

bool FlatRulesKeepColour(const QString& prefix) {
    static const QStringList keep{QStringLiteral("lbl"), QStringLiteral("fra"), QStringLiteral("Lab"),
                                  QStringLiteral("cmd"), QStringLiteral("opt"), QStringLiteral("chk")};
    return keep.contains(prefix);
}

QString FlatAddressText(const AddressPtr& a) { return a ? a->StringToTxt(true, true, true, false) : QString(); }

}  // namespace

bool frmFlat::IsControlEnabled(const QWidget* control) const {
    if (const auto* t = qobject_cast<const tavText*>(control)) return t->Enabled();
    return control->isEnabled();
}

void frmFlat::SetControlEnabled(QWidget* control, bool enabled) {
    const QString prefix = control->objectName().left(3);
    if (!FlatRulesKeepColour(prefix)) {
        const QColor colour = enabled ? txtUnvisible->palette().color(QPalette::Base) : palette().color(QPalette::Window);
        if (auto* t = qobject_cast<tavText*>(control)) {
            t->setBackColor(colour);
        } else {
            QWidget* surface = control;
            if (auto* g = qobject_cast<GridControl*>(control)) surface = g->fg();
            QPalette p = surface->palette();
            p.setColor(QPalette::Base, colour);
            surface->setPalette(p);
        }
    }
    if (prefix == QLatin1String("fra")) return;
    if (auto* t = qobject_cast<tavText*>(control)) t->setEnabled(enabled);
    else control->setEnabled(enabled);
    // A linked editor that is not in this build says so on its button.
    const auto& o = Servis::openers();
    std::optional<bool> slotSet;
    if (control == cmdAddress || control == cmdAddressOKS) slotSet = static_cast<bool>(o.address);
    else if (control == cmdSubsFlat) slotSet = static_cast<bool>(o.subs);
    else if (control == cmdOldNumbers || control == cmdOldNumbersOKS) slotSet = static_cast<bool>(o.oldNumbers);
    else if (control == cmdPosition) slotSet = static_cast<bool>(o.position);
    if (slotSet) {
        Servis::EnableForOpener(control, *slotSet);
        control->setEnabled(enabled && *slotSet);
    }
}

void frmFlat::SetFrameEnabled(QWidget* frame, bool enabled) {
    for (QWidget* control : controls_) {
        if (control->parentWidget() != frame) continue;
        SetControlEnabled(control, enabled && Allowed(control));
        if (control->objectName().startsWith(QLatin1String("fra"), Qt::CaseInsensitive)) SetFrameEnabled(control, enabled);
    }
}

bool frmFlat::Allowed(const QWidget* control) const {
    const bool kindFlag = objectKind_ == 4 || objectKind_ == 6;
    const bool newSchema = Servis::IsNewSchema();
    const auto& o = Servis::openers();
    if (control == cmdSubsFlat) return kindFlag && static_cast<bool>(o.subs);
    if (control == txtKvartal) return kindFlag;
    if (control == optFlatOKS[0]) return newSchema || kindFlag;
    if (control == optFlatOKS[1] || control == optFlatOKS[2]) return !newSchema && kindFlag;
    if (control == cmdOldNumbersOKS) return !newSchema && kindFlag && static_cast<bool>(o.oldNumbers);
    if (control == cmdAddressOKS) return !newSchema && kindFlag && static_cast<bool>(o.address);
    if (control == cmdAddress) return static_cast<bool>(o.address);
    if (control == cmdOldNumbers) return static_cast<bool>(o.oldNumbers);
    if (control == cmdPosition) return static_cast<bool>(o.position);
    if (control == txtKNroomFlat || control == txtNumberRoom) {
        if (IsMM) return false;  // a parking space has no rooms (the fields are hidden)
        const FlatPtr current = CurrentFlat();
        return current && current->strAssignation_Code_Flat == QLatin1String("205002000000") && objectKind_ == 4;
    }
    return true;
}

bool frmFlat::CanUnlockControl(QWidget* control) const {
    const QString name = control->objectName();
    return SelectedCount() >= 2 && !name.startsWith(QLatin1String("mnu")) && name != QLatin1String("txtKNflat") &&
           Allowed(control);
}

void frmFlat::UnlockControlAt(QWidget* frame, const QPointF& pos) {
    if (lstFlats->count() < 2) return;
    for (QWidget* control : controls_) {
        if (control->parentWidget() != frame || IsControlEnabled(control) || !control->isVisibleTo(frame)) continue;
        // A caption has nothing to edit.
        if (qobject_cast<QLabel*>(control)) continue;
        if (!Servis::PointInControl(control, pos.x(), pos.y()) || !CanUnlockControl(control)) continue;
        SetControlEnabled(control, true);
        return;
    }
}

void frmFlat::ApplyPurposeRules(const tavFlat& record) {
    const bool common = record.strAssignation_Code_Flat == QLatin1String("206001000000");
    chkCommon->setVisible(common);
    chkAncillary->setVisible(common);
    lblSpecialTypeFlat->setVisible(!common);
    cboSpecialTypeFlat->setVisible(!common);
    const bool single = SelectedCount() == 1;
    for (QWidget* room : std::initializer_list<QWidget*>{txtKNroomFlat, txtNumberRoom})
        SetControlEnabled(room, single && Allowed(room));
}

void frmFlat::ApplyKindRules() {
    const bool single = SelectedCount() == 1;
    for (QWidget* c : std::initializer_list<QWidget*>{cmdSubsFlat, txtKvartal, optFlatOKS[0], optFlatOKS[1], optFlatOKS[2],
                                                      cmdOldNumbersOKS, cmdAddressOKS})
        SetControlEnabled(c, single && Allowed(c));
}

void frmFlat::ShowAddressCaptions() {
    QString text = FlatAddressText(objAddressFlat);
    if (text.isEmpty()) text = FlatAddressText(Servis::project().objAddress);
    cmdAddress->setText(text.isEmpty() ? QStringLiteral("Адрес не установлен") : text);
    cmdAddressOKS->setText(FlatAddressText(objAddressOKS).isEmpty() ? QStringLiteral("Адрес ОКС не установлен")
                                                                     : QStringLiteral("Изменить адрес ОКС"));
}

void frmFlat::SetParkingCaptions() {
    const auto reword = [](QString text, int replacements) {
        static const std::pair<const char*, const char*> pairs[] = {{"помещение", "машино-место"},
                                                                   {"помещения", "машино-места"},
                                                                   {"Помещение", "Машино-место"},
                                                                   {"Помещения", "Машино-места"}};
        for (int i = 0; i < replacements; ++i)
            text.replace(QString::fromUtf8(pairs[i].first), QString::fromUtf8(pairs[i].second), Qt::CaseSensitive);
        return text;
    };
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString prefix = w->objectName().left(3);
        if (prefix == QLatin1String("lbl")) {
            if (auto* l = qobject_cast<QLabel*>(w)) l->setText(reword(l->text(), 4));
        } else if (prefix == QLatin1String("fra")) {
            if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(reword(g->title(), 4));
        }
        if (!w->toolTip().isEmpty()) w->setToolTip(reword(w->toolTip(), 2));
    }
}

int frmFlat::SelectedOption() const {
    return Servis::GetCheckedIndex({optFlatOKS[0], optFlatOKS[1], optFlatOKS[2]});
}
