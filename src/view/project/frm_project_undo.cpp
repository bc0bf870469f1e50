// The project dialog's own undo and redo. A step keeps one control's value text from before an
// edit; the table below names the recorded controls and the description their steps show.
//
// A restore is all or nothing: the value being replaced is pushed onto the other stack only
// after the step's value was put back, and the loading flag is cleared however the restore ends.

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/dates.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "model/records/record_lists.h"
#include "platform/ui.h"
#include "project/undo.h"
#include "view/project/frm_project.h"

namespace {

// The recorded controls and their step descriptions.
struct ProjectUndoTag {
    const char* name;
    const char* tag;
};
constexpr ProjectUndoTag kProjectUndoTags[] = {
    {"txtVidRabot", "Изменение описания вида работ"},
    {"txtPurpose", "Изменение описания цели работ"},
    {"txtNotes", "Изменение заметок"},
    {"txtNameKP", "Редактирование наименования объекта землеустройства"},
    {"txtInformationNumberReg", "Редактирование регистрационного номера"},
    {"txtInformationNameArchive", "Редактирование наименования органа, осуществляющего хранение"},
    {"txtNomerDogovor", "Редактирование номера документа, на основании которого выполняются кадастровые работы"},
    {"txtProjectAccountNumber", "Редактирование регистрационного номера"},
    {"txtPZ", "Изменение заключения (пояснительной записки)"},
    {"txtZakluchPM", "Изменение заключения проекта межевания"},
    {"txtVidRabotTP", "Изменение описания вида работ"},
    {"txtAreaKP", "Редактирование площади объекта землеустройства"},
    {"txtDopuskKP", "Редактирование допуска площади объекта землеустройства"},
    {"txtDateGeodesicBase", "Редактирование даты обследования"},
    {"txtDateDogovor", "Редактирование даты документа, на основании которого выполняются кадастровые работы"},
    {"txtInformationDateReg", "Редактирование даты передачи в фонд данных"},
    {"txtSKPproject", "Изменение значения СКП"},
    {"chkAutoAreaKP", "Изменение автоматического расчета площади"},
    {"chkRightInEGRN", "Изменение сведений о регистрации прав в ЕГРН"},
    {"cboProjectType", "Изменение типа проекта"},
    {"cboVidRabot", "Изменение вида работ"},
    {"cboZemli", "Изменение категории земель"},
    {"cboMetodProject", "Изменение метода определения координат"},
    {"cboKIproject", "Изменение кадастрового инженера"},
    {"cboCoordZone", "Изменение основной зоны картографической проекции"},
    {"cboKP", "Изменение типа объекта недвижимости"},
    {"cboTP", "Изменение типа объекта недвижимости"},
    {"cboCodeTypeTP", "Изменение типа программы технического плана"},
    {"cboConstraction", "Изменение типа сооружения"},
    {"cboPZ", "Изменение раздела пояснительной записки"},
    {"cboVisit_Purpose", ""},
    {"cboMashtabACadPM", "Изменение масштаба проектного плана (проект межевания)"},
    {"cboCoordSystem", "Изменение системы координат"},
    {"cboNameDogovor", "Редактирование наименования документа, на основании которого выполняются кадастровые работы"},
    {"cboSKPformulaProject", "Изменение формулы СКП"},
    {"optPribor", "Изменение сведений о средствах измерений"},
    {"optIsMapPlanOrTerritory", "Изменение формата документа (Карта (план) или Описание границ)"},
    {"tavFGish", "Редактирование исходных пунктов"},
    {"tavFGdocumentsPM", "Редактирование списка использованных документов проекта межевания"},
    {"tavFGScheme_Geodesic_Plotting", "Редактирование таблицы изображаний чертежей технического плана"},
    {"tavFGScheme_Disposition_Parcels",
     "Редактирование таблицы изображаний схем геодезических построений технического плана"},
    {"tavFGDiagram_Parcels_SubParcels", "Редактирование таблицы изображаний схем расположения технического плана"},
    {"tavFGAgreement_Document", "Редактирование таблицы изображаний схем геодезических построений технического плана"},
    {"tavFGNodalPointSchemes", "Редактирование таблицы изображаний схем расположения технического плана"},
    {"tavFGschemeDispositionTP", "Редактирование таблицы изображаний схем расположения технического плана"},
    {"tavFGdiagramKP",
     "Редактирование информации о передачи карты (плана) в государственный фонд данных, полученных в результате "
     "проведения землеустройства"},
    {"tavFGKvartalKKR", "Редактирование списка кадастровых кварталов"},
    {"cmdAddress", "Изменение адреса"},
    {"cmdClient", "Изменение данных заказчика"},
    {"cmdFlats", "Изменение сведений о помещениях"},
    {"cmdMM", "Изменение сведений о машино-местах"},
    {"cmdDocCategory", "Изменение документа, подтвержадющего категорию земель"},
    {"cmdCoordinations", "Изменение сведений о согласованиях карты (плана)"},
    {"cmdDeclarantKP", "Изменение данных заявителя"},
    {"cmdDocumentTitleKP", "Изменение реквизитов XML-документа"},
    {"cmdDocumentMapPlan", "Изменение реквизитов карты (плана) объекта землеустройства"},
    {"cmdSchemaParcels", "Редактирование данных схемы расположения на КПТ"},
    {"cmdLandUse", "Изменение вида разрешенного использования"},
    {"cmdDocument(0)", "Изменение реквизитов документа-основания выполнения комплексных кадастровых работ"},
    {"cmdDocument(1)", "Изменение документа об утверждении карты-плана территории"},
};

QString ProjectBaseName(const QWidget* c) {
    const QString n = c->objectName();
    const int p = n.indexOf(u'(');
    return p < 0 ? n : n.left(p);
}

QString ProjectDateText(const QDate& d) { return Servis::StoredDateText(d); }

// Runs body; an error is shown by its description alone and the edit goes on.
void ProjectUndoTrap(const std::function<void()>& body) {
    try {
        body();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

}  // namespace

QString frmProject::UndoTag(const QString& name) {
    for (const ProjectUndoTag& t : kProjectUndoTags)
        if (name == QString::fromUtf8(t.name)) return QString::fromUtf8(t.tag);
    return QString();
}

QString* frmProject::GridSlot(const tavGrid* g) {
    return const_cast<QString*>(static_cast<const frmProject*>(this)->GridSlot(g));
}

const QString* frmProject::GridSlot(const tavGrid* g) const {
    if (g == tavFGish) return &strIshPunktyMem;
    if (g == tavFGdocuments || g == tavFGdocumentsPM) return &strDocumentsPMMem;
    if (g == tavFGScheme_Geodesic_Plotting) return &strSchemeGeodesicPlottingMem;
    if (g == tavFGScheme_Disposition_Parcels) return &strSchemeDispositionParcelsMem;
    if (g == tavFGDiagram_Parcels_SubParcels || g == tavFGdiagramKP) return &strDiagramParcelsSubParcelsMem;
    if (g == tavFGAgreement_Document) return &strAgreementDocumentMem;
    if (g == tavFGNodalPointSchemes) return &strNodalPointSchemesMem;
    if (g == tavFGschemeDispositionTP) return &strSchemeDispositionTPMem;
    if (g == tavFGKvartalKKR) return &strKvartalKKRMem;
    return nullptr;
}

QWidget* frmProject::ControlByName(const QString& name, int index) const {
    const QString full = index >= 0 ? QStringLiteral("%1(%2)").arg(name).arg(index) : name;
    return findChild<QWidget*>(full);
}

// ---- value texts ------------------------------------------------------------------------------------

QString frmProject::UndoValueText(QWidget* c) const {
    const QString prefix = c->objectName().left(3);
    const Servis::Project& p = Servis::project();
    if (prefix == QStringLiteral("cbo")) {
        auto* combo = qobject_cast<QComboBox*>(c);
        return combo->isEditable() ? combo->currentText() : QString::number(combo->currentIndex());
    }
    if (prefix == QStringLiteral("tav")) {
        const QString* slot = GridSlot(qobject_cast<tavGrid*>(c));
        return slot ? *slot : QString();
    }
    if (prefix == QStringLiteral("chk")) return qobject_cast<QCheckBox*>(c)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (prefix == QStringLiteral("opt")) {
        int index = 0;
        Servis::GetControlIndex(c, index);
        if (ProjectBaseName(c) == QStringLiteral("optPribor")) return QString::number(index) + strPriborServis;
        return QString::number(index);
    }
    if (prefix == QStringLiteral("cmd")) {
        const QString n = c->objectName();
        if (n == QStringLiteral("cmdAddress")) return p.objAddress ? p.objAddress->Save() : QString();
        if (n == QStringLiteral("cmdClient")) return p.strClients;
        if (n == QStringLiteral("cmdFlats")) return p.strFlatsProject;
        if (n == QStringLiteral("cmdMM")) return p.strMMProject;
        if (n == QStringLiteral("cmdDocCategory")) return strCategoryDocumentServis;
        if (n == QStringLiteral("cmdCoordinations")) return p.strCoordinations;
        if (n == QStringLiteral("cmdDeclarantKP")) return p.strDeclarant;
        if (n == QStringLiteral("cmdDocumentTitleKP")) return strDocumentTitleKPServis;
        if (n == QStringLiteral("cmdDocumentMapPlan")) return strDocumentMapPlanServis;
        if (n == QStringLiteral("cmdSchemaParcels")) return p.strSchemaParcels;
        if (n == QStringLiteral("cmdLandUse")) return objLandUseServis ? objLandUseServis->Save() : QString();
        if (n == QStringLiteral("cmdDocument(0)")) return QStringLiteral("0") + strDocumentTitleKPServis;
        if (n == QStringLiteral("cmdDocument(1)")) return QStringLiteral("1") + strDocumentMapPlanServis;
        return QString();
    }
    if (auto* t = qobject_cast<tavText*>(c)) return t->Text();
    if (auto* pl = qobject_cast<QPlainTextEdit*>(c)) return BoxText(pl);
    if (auto* l = qobject_cast<QLineEdit*>(c)) return l->text();
    return QString();
}

// ---- remember and record ----------------------------------------------------------------------------

void frmProject::RememberUndoValue(QWidget* c) {
    ProjectUndoTrap([&] {
        if (blnGridChanged || !c) return;
        strUndoValue = UndoValueText(c);
        strUndoVidRabot = BoxText(txtVidRabot);
        strUndoDate = ProjectDateText(Servis::project().dateAcceptance);
        blnUndoReady = true;
    });
}

void frmProject::RememberComboUndoValue(QComboBox* c) {
    ProjectUndoTrap([&] {
        RememberUndoValue(c);
        if (strUndoValue != strDropDownText && !strDropDownText.isEmpty()) {
            // The list was opened and an item chosen before the box had the focus: the step keeps
            // the text shown when the list opened.
            const QString now = UndoValueText(c);
            strUndoValue = strDropDownText;
            if (now != strUndoValue) AddUndo(c);
        }
        strDropDownText.clear();
    });
}

void frmProject::ComboDropDown(QComboBox* c) { strDropDownText = c->currentText(); }

void frmProject::AddUndo(QWidget* c) {
    ProjectUndoTrap([&] {
        if (!c || blnLoading || !blnUndoReady) return;
        const QString v = UndoValueText(c);
        if (v == strUndoValue && !blnGridChanged) return;
        collUndo_.Add(NewUndoStep(c));
        collRedo_ = OrderedCollection<std::shared_ptr<tavUndo>>();
        UpdateUndoButtons();
        blnUndoReady = false;
    });
}

std::shared_ptr<tavUndo> frmProject::NewUndoStep(QWidget* c) {
    auto s = std::make_shared<tavUndo>();
    if (c->objectName() == QStringLiteral("cboVidRabot")) s->ValueStr2 = strUndoVidRabot;
    if (c->objectName() == QStringLiteral("cmdClient")) s->ValueStr3 = strUndoDate;
    s->ValueStr = strUndoValue;
    s->SetToolTip(UndoTag(c->objectName()));
    s->CtrlName = ProjectBaseName(c);
    int index = 0;
    if (Servis::GetControlIndex(c, index)) s->IndexCtrl = index;
    return s;
}

void frmProject::Grid_BeforeChange(tavGrid* g) {
    if (blnGridChanged || blnLoading) return;
    RememberUndoValue(g);
    blnGridChanged = true;
    AddUndo(g);
}

void frmProject::Grid_LostFocus(tavGrid* g) {
    if (QString* slot = GridSlot(g)) *slot = g->Clip2();
    blnGridChanged = false;
}

void frmProject::UpdateUndoButtons() {
    cmdUndo->setEnabled(collUndo_.Count() > 0);
    if (collUndo_.Count() > 0) cmdUndo->setToolTip(QStringLiteral("Отменить: ") + collUndo_.Item(collUndo_.Count())->ToolTip());
    cmdRedo->setEnabled(collRedo_.Count() > 0);
    if (collRedo_.Count() > 0)
        cmdRedo->setToolTip(QStringLiteral("Восстановить: ") + collRedo_.Item(collRedo_.Count())->ToolTip());
}

// ---- undo, redo, restore ----------------------------------------------------------------------------

namespace {

// One step back (from undo to redo) or forth.
void ProjectUndoMove(frmProject& f, OrderedCollection<std::shared_ptr<tavUndo>>& from,
                     OrderedCollection<std::shared_ptr<tavUndo>>& to) {
    const qsizetype n = from.Count();
    if (n == 0) return;
    const std::shared_ptr<tavUndo> s = from.Item(n);
    QWidget* c = nullptr;
    if (s->CtrlName == QStringLiteral("optPribor"))
        c = f.optPribor[Servis::GetCheckedIndex({f.optPribor[0], f.optPribor[1]}, 0)];
    else
        c = f.ControlByName(s->CtrlName, s->IsIndexCtrl() ? s->IndexCtrl : -1);
    if (!c) Servis::Raise(Err::ObjectNotSet);
    f.RememberUndoValue(c);
    const std::shared_ptr<tavUndo> replaced = f.NewUndoStep(c);
    f.RestoreUndo(*s);  // raises before anything is pushed or removed
    to.Add(replaced);
    from.Remove(n);
    f.UpdateUndoButtons();
}

}  // namespace

void frmProject::cmdUndo_Click() {
    Servis::RunCommand([&] { ProjectUndoMove(*this, collUndo_, collRedo_); });
}

void frmProject::cmdRedo_Click() {
    Servis::RunCommand([&] { ProjectUndoMove(*this, collRedo_, collUndo_); });
}

void frmProject::RestoreUndo(const tavUndo& s) {
    struct LoadingGuard {
        bool& flag;
        bool before;
        ~LoadingGuard() { flag = before; }
    } guard{blnLoading, blnLoading};
    blnLoading = true;
    Servis::Project& p = Servis::project();
    const QString& v = s.ValueStr;
    QWidget* c = s.CtrlName == QStringLiteral("optPribor")
                     ? static_cast<QWidget*>(optPribor[v.left(1) == QStringLiteral("1") ? 1 : 0])
                     : ControlByName(s.CtrlName, s.IsIndexCtrl() ? s.IndexCtrl : -1);
    if (!c) Servis::Raise(Err::ObjectNotSet);
    const QString prefix = s.CtrlName.left(3);
    if (prefix == QStringLiteral("cbo")) {
        auto* combo = qobject_cast<QComboBox*>(c);
        if (combo->isEditable()) {
            combo->setEditText(v);
        } else {
            bool ok = false;
            const int i = v.toInt(&ok);
            if (ok && i <= combo->count() - 1) {
                combo->setCurrentIndex(i);
                if (combo == cboVidRabot) txtVidRabot->setPlainText(s.ValueStr2);
            }
        }
    } else if (prefix == QStringLiteral("tav")) {
        auto* g = qobject_cast<tavGrid*>(c);
        g->Clip(v);
        if (QString* slot = GridSlot(g)) *slot = g->Clip2();
    } else if (prefix == QStringLiteral("chk")) {
        qobject_cast<QCheckBox*>(c)->setChecked(v == QStringLiteral("1"));
    } else if (prefix == QStringLiteral("opt")) {
        if (s.CtrlName == QStringLiteral("optPribor")) {
            strPriborServis = v.mid(1);
            qobject_cast<QRadioButton*>(c)->setChecked(true);
            SetPriborCaption();
        } else {
            optIsMapPlanOrTerritory[v == QStringLiteral("1") ? 1 : 0]->setChecked(true);
            LayoutMapPlan();
        }
    } else if (prefix == QStringLiteral("cmd")) {
        const QString n = c->objectName();
        if (n == QStringLiteral("cmdAddress")) {
            auto a = std::make_shared<tavAddress>();
            a->Import(v);  // raises before the project's address is replaced
            p.objAddress = a;
            txtAdres->setPlainText(a->StringToTxt());
            controls::mainWindow().SetModified(true);
        } else if (n == QStringLiteral("cmdClient")) {
            const QDate d = Servis::ReadStoredDate(s.ValueStr3);
            p.strClients = v;
            p.dateAcceptance = d;
            txtZakazchik->setPlainText(Servis::ClientsToText(true, false, false, false, false, false, 0));
            controls::mainWindow().SetModified(true);
        } else if (n == QStringLiteral("cmdFlats") || n == QStringLiteral("cmdMM")) {
            (n == QStringLiteral("cmdFlats") ? p.strFlatsProject : p.strMMProject) = v;
            SetFlatsCaptions();
            controls::mainWindow().SetModified(true);
        } else if (n == QStringLiteral("cmdDocCategory")) {
            strCategoryDocumentServis = v;
            SetCaptionDocument();
        } else if (n == QStringLiteral("cmdCoordinations")) {
            p.strCoordinations = v;
            SetCaptionCoordinations();
            controls::mainWindow().SetModified(true);
        } else if (n == QStringLiteral("cmdDeclarantKP")) {
            p.strDeclarant = v;
            SetCaptionKP();
            controls::mainWindow().SetModified(true);
        } else if (n == QStringLiteral("cmdDocumentTitleKP")) {
            strDocumentTitleKPServis = v;
            SetCaptionKP();
        } else if (n == QStringLiteral("cmdDocumentMapPlan")) {
            strDocumentMapPlanServis = v;
            SetCaptionKP();
        } else if (n == QStringLiteral("cmdSchemaParcels")) {
            p.strSchemaParcels = v;
            controls::mainWindow().SetModified(true);
        } else if (n == QStringLiteral("cmdLandUse")) {
            auto l = std::make_shared<tavLandUse>();
            l->Import(v);
            objLandUseServis = l;
            SetCaptionDocument();
        } else if (n.startsWith(QStringLiteral("cmdDocument("))) {
            (v.left(1) == QStringLiteral("0") ? strDocumentTitleKPServis : strDocumentMapPlanServis) = v.mid(1);
            SetCaptionDocument();
        }
    } else if (auto* t = qobject_cast<tavText*>(c)) {
        t->setText(v);
        if (t == txtAreaKP) chkAutoAreaKP->setVisible(txtAreaKP->TextDouble() == 0);
    } else if (auto* pl = qobject_cast<QPlainTextEdit*>(c)) {
        pl->setPlainText(v);
        if (pl == txtPZ) {
            if (IsTypeKKR()) {
                const int i = cboPZ->currentIndex();
                if (i >= 0 && i < 10) strPZKKRServis[i] = v;
            } else {
                strPZServis = v;
            }
        }
    } else if (auto* l = qobject_cast<QLineEdit*>(c)) {
        l->setText(v);
    }
}
