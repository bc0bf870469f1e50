// The project dialog's layout by project type, its predicates, the field handlers that keep
// dependent controls in step, and the instruments, engineers and document-format groups.

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/array2d.h"
#include "common/error.h"
#include "common/formulas.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/validators.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/help.h"
#include "controls/main_window.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "model/model_support.h"
#include "model/records/pribor.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "settings/xsd_dictionaries.h"
#include "view/project/frm_project.h"
#include "view/reflists/frm_grid.h"

namespace {

bool ProjectTextFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

// The work-kind texts turn red past the 4000 characters a document field takes.
void ProjectMarkLength(QPlainTextEdit* box) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, Servis::MarkColor(frmProject::BoxText(box).size() <= 4000));
    box->setPalette(pal);
}

}  // namespace

// ---- predicates -----------------------------------------------------------------------------------

bool frmProject::IsKPzone() const { return cboKP->currentIndex() <= 1; }
bool frmProject::IsTerritoryToGKN() const {
    if (Servis::settings().bytVersionSchemaKP2 != 1) return false;
    return cboKP->currentIndex() == 2 || (cboKP->currentIndex() == 0 && IsOpisanieGranicSelected());
}
bool frmProject::IsOG2018() const { return IsOpisanieGranicSelected() && cboKP->currentIndex() <= 3; }
bool frmProject::IsOGnotXML() const {
    return IsOpisanieGranicSelected() && (cboKP->currentIndex() == 1 || cboKP->currentIndex() == 3);
}
bool frmProject::IsTypeKP() const { return cboProjectType->currentIndex() == 3; }
bool frmProject::IsTypeKKR() const { return cboProjectType->currentIndex() == 4; }
bool frmProject::IsTypePM() const { return cboProjectType->currentIndex() == 2; }
bool frmProject::IsOpisanieGranicSelected() const { return optIsMapPlanOrTerritory[1]->isChecked(); }
bool frmProject::IsTPFlat() const { return cboTP->currentIndex() == 4; }
bool frmProject::IsTPENK() const { return cboTP->currentIndex() == 5; }
bool frmProject::IsTPMM() const { return cboTP->currentIndex() == 6; }

int frmProject::HelpTopic() const {
    static const int topics[7] = {8, 33, 32, 17, 31, 43, 47};
    const int tab = sstProject->currentIndex();
    if (tab < 0 || tab > 6) return 0;
    if (tab == 1 && IsTypeKKR()) return 65;
    return topics[tab];
}

void frmProject::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) return controls::ShowHelp(HelpTopic());
    QDialog::keyPressEvent(event);
}

// ---- layout by project type -----------------------------------------------------------------------

void frmProject::cboProjectType_Click() {
    Servis::RunCommand([&] {
        AddUndo(cboProjectType);
        LayoutByProjectType();
        const int t = cboProjectType->currentIndex();
        EnableFrame(fraIsh, t != 3);
        lblPZ->setText(t == 2   ? QStringLiteral("Пояснительная записка")
                       : t == 3 ? QStringLiteral("Особые отметки")
                       : t == 4 ? QStringLiteral("Пояснения к разделу")
                                : QStringLiteral("Заключение"));
        if (t == 4) {
            cboPZ->show();
            {
                const QSignalBlocker block(cboPZ);
                Servis::SetComboIndex(cboPZ, bytPZMem());
            }
            ShowPZText();
            EnableControl(cmdKIadditional, true);
        } else {
            cboPZ->hide();
            ShowPZText();
            EnableControl(cmdKIadditional, false);
        }
        fraIsh->setVisible(t != 3);
        for (QWidget* w : {static_cast<QWidget*>(cmdDeclarantKP), static_cast<QWidget*>(cmdDocumentTitleKP),
                           static_cast<QWidget*>(cmdDocumentMapPlan), static_cast<QWidget*>(fraIsMapPlanOrTerritory)})
            w->setVisible(t == 3);
        if (cboCodeTypeTP->currentIndex() >= 0)
            tavXSD::SelectDocumentsDictionary(static_cast<quint8>(std::max(0, t)),
                                              static_cast<quint8>(cboCodeTypeTP->currentIndex()));
        cmdSchemaParcels->setVisible(t == 0);
        fraDogovor->setVisible(t == 0 || t == 1);
        LayoutMapPlan();
    });
}

void frmProject::LayoutByProjectType() {
    const int t = cboProjectType->currentIndex();
    for (int i = 1; i <= 5; ++i) sstProject->setTabVisible(i, i == t + 1);
    if (t != 0 && t != 4) return;
    sstProject->setTabVisible(5, true);
    sstProject->setTabVisible(1, true);
    const bool K = t == 4;
    sstProject->setTabText(1, K ? QStringLiteral("Комплексные работы") : QStringLiteral("Межевой план"));
    picMP->setVisible(!K);
    txtProjectAccountNumber->setVisible(!K);
    lblProjectAccountNumber->setVisible(!K);
    tavFGNodalPointSchemes->setVisible(!K);
    picKKR->setVisible(K);
    // Qt's layout gives the agreement grid the room of the hidden nodal-point grid.
    tavFGScheme_Disposition_Parcels->FormatString(
        QStringLiteral(" |<") +
        (K ? QStringLiteral("Схема границ земельных участков*") : QStringLiteral("Схема расположения земельных участков")));
    tavFGDiagram_Parcels_SubParcels->FormatString(
        QStringLiteral(" |<") + (K ? QStringLiteral("Заключение (заключения) согласительной комиссии")
                                   : QStringLiteral("Чертеж земельных участков и их частей*")));
    tavFGAgreement_Document->FormatString(
        QStringLiteral(" |<") + (K ? QStringLiteral("Акт (акты) согласования местоположения границ земельных участков")
                                   : QStringLiteral("Акт согласования местоположения границы земельного участка")));
}

void frmProject::LayoutMapPlan() {
    cmdClient->show();
    txtZakazchik->show();
    QString attention;
    if (cboProjectType->currentIndex() != 3) {
        lblAttention->setText(attention);
        return;
    }
    lblPZ->setText(QStringLiteral("Особые отметки"));
    QPushButton* const four[] = {cmdDeclarantKP, cmdDocumentTitleKP, cmdDocumentMapPlan, cmdCoordinations};
    if (!IsOpisanieGranicSelected()) {
        sstProject->setTabText(4, QStringLiteral("Карта (План)"));
        fraInformation->show();
        for (QPushButton* b : four) b->show();
    } else {
        sstProject->setTabText(4, QStringLiteral("Описание границ"));
        fraInformation->hide();
        lblPZ->setText(QStringLiteral("Иные характеристики объекта"));
        if (IsOGnotXML()) {
            cmdClient->hide();
            txtZakazchik->hide();
            for (QPushButton* b : four) b->hide();
            attention = QStringLiteral("Внимание! Для выбранного объекта отсутствует XML-схема описания границ");
        } else {
            for (QPushButton* b : four) b->show();
            if (!IsTerritoryToGKN())
                attention = QStringLiteral("Внимание! Для выбранного объекта невозможно подготовить описание границ");
        }
    }
    lblAttention->setText(attention);
}

void frmProject::EnableFrame(QWidget* frame, bool flag) {
    frame->setEnabled(flag);
    for (QObject* child : frame->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->objectName().startsWith(QStringLiteral("mnu"))) continue;
        if (w->objectName().startsWith(QStringLiteral("fra"))) {
            w->setEnabled(frame->isEnabled());
            EnableFrame(w, flag);
        } else if (!w->objectName().isEmpty()) {
            EnableControl(w, flag);
        }
    }
}

void frmProject::EnableControl(QWidget* control, bool flag) {
    const QString n = control->objectName().left(1).toUpper();
    const bool keepsBackground = n == QStringLiteral("C") || n == QStringLiteral("O") || n == QStringLiteral("L");
    // Grids stay enabled so their click still arrives; they only stop taking edits.
    if (auto* g = qobject_cast<GridControl*>(control)) g->EnabledFG(flag);
    else control->setEnabled(flag);
    if (keepsBackground) return;
    QPalette pal = control->palette();
    const QColor back = flag ? txtUnvisible->palette().color(QPalette::Base) : palette().color(QPalette::Window);
    pal.setColor(QPalette::Base, back);
    control->setPalette(pal);
    control->setProperty("readOnlyLook", !flag);
}

// ---- field handlers -----------------------------------------------------------------------------

void frmProject::txtVidRabot_Change() {
    AddUndo(txtVidRabot);
    ProjectMarkLength(txtVidRabot);
}

void frmProject::txtVidRabotTP_Change() {
    AddUndo(txtVidRabotTP);
    ProjectMarkLength(txtVidRabotTP);
}

void frmProject::txtAreaKP_Change() {
    AddUndo(txtAreaKP);
    chkAutoAreaKP->setVisible(txtAreaKP->TextDouble() == 0);
}

void frmProject::txtPZ_Change() {
    if (blnLoading) return;
    AddUndo(txtPZ);
    if (IsTypeKKR()) {
        const int i = cboPZ->currentIndex();
        if (i >= 0 && i < 10) strPZKKRServis[i] = BoxText(txtPZ);
    } else {
        strPZServis = BoxText(txtPZ);
    }
}

void frmProject::ShowPZText() {
    QString text;
    if (IsTypeKKR()) {
        bytPZMem() = static_cast<quint8>(std::max(0, cboPZ->currentIndex()));
        if (bytPZMem() < strPZKKRServis.size()) text = strPZKKRServis[bytPZMem()];
    } else {
        text = strPZServis;
    }
    if (BoxText(txtPZ) == text) return;
    const bool loading = blnLoading;
    blnLoading = true;  // showing a working copy is no edit
    txtPZ->setPlainText(text);
    blnLoading = loading;
}

void frmProject::cboPZ_Click() {
    AddUndo(cboPZ);
    ShowPZText();
}

void frmProject::cboVidRabot_Click() {
    AddUndo(cboVidRabot);
    if (!blnLoading) cmdUpdateVidRabot_Click(false);  // the kind's step keeps the sentence from before
}

void frmProject::cboZemli_Click() {
    const Array2D& t = Servis::settings().arrKatZemli;
    const int i = cboZemli->currentIndex();
    lblMt->setText(QStringLiteral("Mt: ") + (t.Has(i, 2) ? t(i, 2) : QString()));
    AddUndo(cboZemli);
}

void frmProject::FillZemliCombo() {
    const QSignalBlocker block(cboZemli);
    cboZemli->clear();
    const Array2D& t = Servis::settings().arrKatZemli;
    for (qsizetype r = 0; r < t.Rows(); ++r) cboZemli->addItem(t.Has(r, 1) ? t(r, 1) : QString());
    Servis::SetComboIndex(cboZemli, bytZemliServis < cboZemli->count() ? bytZemliServis : 0);
    const int i = cboZemli->currentIndex();
    lblMt->setText(QStringLiteral("Mt: ") + (t.Has(i, 2) ? t(i, 2) : QString()));
}

void frmProject::cboKP_Click() {
    AddUndo(cboKP);
    LayoutMapPlan();
}

void frmProject::cboVisit_Purpose_Click() {
    AddUndo(cboVisit_Purpose);
    cboVisit_Purpose->setToolTip(cboVisit_Purpose->currentText());
}

void frmProject::cboSKPformulaProject_Click() {
    AddUndo(cboSKPformulaProject);
    const int n = cboSKPformulaProject->currentIndex();
    if (n <= 0) return;
    RememberUndoValue(txtSKPproject);
    Servis::ApplySKPFormulaValue(n - 1, txtSKPproject);
    AddUndo(txtSKPproject);
}

void frmProject::cboTP_Click() {
    AddUndo(cboTP);
    if (IsTPMM() || IsTPENK()) {
        EnableFrame(fraScheme, true);
        fraScheme->show();
        tavFGschemeDispositionTP->FormatString(IsTPMM()
                                                   ? QStringLiteral(" |<Файл образа схемы геодезических построений")
                                                   : QStringLiteral(" |<Файл образа схемы расположения на земельном участке"));
    } else {
        EnableFrame(fraScheme, false);
        fraScheme->hide();
    }
    cboCodeTypeTP_Click();
    if (!blnLoading && cboCodeTypeTP->currentIndex() != 3) cmdUpdateVidRabotTP_Click();
}

void frmProject::cboCodeTypeTP_Click() {
    AddUndo(cboCodeTypeTP);
    if (cboCodeTypeTP->currentIndex() == 3) {
        SetTechPlanLayout(false);
    } else {
        SetTechPlanLayout(true);
        EnableFlatsButtons();
        if (!blnLoading) cmdUpdateVidRabotTP_Click();
    }
    if (cboCodeTypeTP->currentIndex() >= 0)
        tavXSD::SelectDocumentsDictionary(static_cast<quint8>(std::max(0, cboProjectType->currentIndex())),
                                          static_cast<quint8>(cboCodeTypeTP->currentIndex()));
}

void frmProject::SetTechPlanLayout(bool techPlan) {
    // The premises editor is reached through its opener slot.
    const bool flats = static_cast<bool>(Servis::openers().flats);
    cmdFlats->setEnabled(techPlan && flats);
    cmdMM->setEnabled(techPlan && flats);
    cmdUpdateVidRabotTP->setEnabled(techPlan);
    cmdVidRabotTP->setEnabled(techPlan);
    EnableControl(tavFGschemeDispositionTP, techPlan);
    lblKN_IA->setText(techPlan ? QStringLiteral("В связи с:") : QStringLiteral("К№"));
    const int h = qRound((techPlan ? 960 : 480) / 15.0 * Servis::settings().koefInterface);
    txtVidRabotTP->setFixedHeight(h);
    chkRightInEGRN->setVisible(!techPlan);
}

void frmProject::EnableFlatsButtons() {
    const bool flats = static_cast<bool>(Servis::openers().flats);
    cmdFlats->setEnabled(flats && IsTPFlat());
    cmdMM->setEnabled(flats && IsTPMM());
}

void frmProject::SetFlatsCaptions() {
    const Servis::Project& p = Servis::project();
    cmdFlats->setText(ProjectTextFilled(p.strFlatsProject) ? QStringLiteral("Изменить помещения...")
                                                           : QStringLiteral("Добавить помещения..."));
    cmdMM->setText(ProjectTextFilled(p.strMMProject) ? QStringLiteral("Изменить машино-места...")
                                                     : QStringLiteral("Добавить машино-места..."));
}

// ---- captions of the record buttons ------------------------------------------------------------------

void frmProject::SetCaptionDocument() {
    cmdDocCategory->setText(strCategoryDocumentServis.isEmpty() ? QStringLiteral("Выбрать документ")
                                                                : QStringLiteral("Изменить документ"));
    if (!objLandUseServis || objLandUseServis->IsEmpty(true))
        cmdLandUse->setText(QStringLiteral("Выбрать вид разрешенного использования"));
    else
        cmdLandUse->setText(QStringLiteral("ВРИ: ") + objLandUseServis->StringToTxt(true));
    const auto listText = [](const QString& line) {
        tavDocument d;
        d.Import(line);
        return d.StringToList();
    };
    cmdDocument[0]->setText(
        strDocumentTitleKPServis.isEmpty()
            ? QStringLiteral("Добавить реквизиты документа-основания выполнения комплексных кадастровых работ...")
            : QStringLiteral("Изменить реквизиты документа-основания выполнения комплексных кадастровых работ: ") +
                  listText(strDocumentTitleKPServis));
    cmdDocument[1]->setText(strDocumentMapPlanServis.isEmpty()
                                ? QStringLiteral("Добавить сведения об утверждении карты-плана территории...")
                                : QStringLiteral("Изменить сведения об утверждении карты-плана территории: ") +
                                      listText(strDocumentMapPlanServis));
}

void frmProject::SetCaptionKP() {
    const auto listText = [](const QString& line) {
        tavDocument d;
        d.Import(line);
        return d.StringToList();
    };
    cmdDocumentTitleKP->setText(strDocumentTitleKPServis.isEmpty()
                                    ? QStringLiteral("Добавить реквизиты XML-документа...")
                                    : QStringLiteral("Изменить реквизиты XML-документа: ") +
                                          listText(strDocumentTitleKPServis));
    const QString& declarant = Servis::project().strDeclarant;
    if (declarant.isEmpty()) {
        cmdDeclarantKP->setText(QStringLiteral("Добавить данные заявителя..."));
    } else {
        tavClient c;
        c.Import(declarant);
        cmdDeclarantKP->setText(QStringLiteral("Изменить данные заявителя: ") + c.StringToList(true));
    }
    cmdDocumentMapPlan->setText(strDocumentMapPlanServis.isEmpty()
                                    ? QStringLiteral("Добавить реквизиты карты (плана) объекта землеустройства...")
                                    : QStringLiteral("Изменить реквизиты карты (плана) объекта землеустройства: ") +
                                          listText(strDocumentMapPlanServis));
}

void frmProject::SetCaptionCoordinations() {
    cmdCoordinations->setText(Servis::project().strCoordinations.isEmpty()
                                  ? QStringLiteral("Добавить сведения о согласованиях...")
                                  : QStringLiteral("Редактировать сведения о согласованиях..."));
}

// ---- instruments, engineers, document format ----------------------------------------------------

void frmProject::SetPriborCaption() {
    if (!strPriborServis.isEmpty())
        optPribor[1]->setText(QStringLiteral("Изменить средства измерения для проекта:\n") +
                              Servis::PriborsToList(strPriborServis).replace(u'\r', u'\n'));
    else
        optPribor[1]->setText(QStringLiteral("Средства измерения для проекта отсутствуют.\n\nВыбрать..."));
}

void frmProject::SetKIadditionalCaption() {
    cmdKIadditional->setText(Servis::project().strKIadditional.contains(QStringLiteral("ю"))
                                 ? QStringLiteral("Изменить дополнительных КИ...")
                                 : QStringLiteral("Добавить дополнительных КИ..."));
}

void frmProject::optPribor_LostFocus(int index) { bytOptMem() = static_cast<quint8>(index); }

void frmProject::optPribor_MouseUp(int index) {
    Servis::RunCommand([&] {
        RememberUndoValue(optPribor[bytOptMem() > 1 ? 0 : bytOptMem()]);
        if (index == 1) {
            Servis::refLists().bytGridKind = 32;
            frmGrid& grid = frmGrid::Default();
            grid.strPriborServis = strPriborServis;
            if (grid.Show() == QDialog::Accepted) {
                strPriborServis = grid.strPriborServis;
            } else if (strPriborServis.isEmpty()) {
                // Cancelled with no instruments of the project's own: the choice goes back to the
                // program's settings, never stays on an empty list.
                index = 0;
                optPribor[0]->setChecked(true);
            }
            SetPriborCaption();
        }
        AddUndo(optPribor[index]);
    });
}

void frmProject::optIsMapPlanOrTerritory_MouseDown() {
    RememberUndoValue(
        optIsMapPlanOrTerritory[Servis::GetCheckedIndex({optIsMapPlanOrTerritory[0], optIsMapPlanOrTerritory[1]}, 0)]);
}

void frmProject::optIsMapPlanOrTerritory_MouseUp(int index) {
    AddUndo(optIsMapPlanOrTerritory[index]);
    LayoutMapPlan();
}

void frmProject::cmdKIadditional_Click() {
    Servis::RunCommand([&] {
        const QString before = Servis::project().strKIadditional;
        Servis::refLists().bytGridKind = 48;
        frmGrid& grid = frmGrid::Default();
        grid.intKIproject = static_cast<qint16>(std::max(0, cboKIproject->currentIndex()));
        grid.Show();
        if (Servis::project().strKIadditional != before) controls::mainWindow().SetModified(true);
        SetKIadditionalCaption();
    });
}
