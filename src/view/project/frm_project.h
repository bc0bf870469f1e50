#pragma once
// The project properties dialog "Данные проекта": the attributes of the whole project on seven
// tabs, laid out by the project type chosen in it, with an undo and redo of its own.
//
// Every opening is a fresh object: Show() loads the controls from the project, runs the dialog
// modally (controls::ShowModal) and ends with OK or Cancel. Nothing of the project changes while
// the dialog is open, except what its sub-dialogs store themselves (customers, address, used
// documents, the parcel-layout scheme, the additional engineers); each such write marks the
// project modified at once. OK checks every value before it writes any, then writes them all in
// one fixed order; a refused value is reported, focused, and nothing is written. A load that
// fails leaves OK disabled: only Cancel can end that opening.
//
// While shown, the dialog installs the project-facts provider (the record dialogs then follow the
// type and kinds it shows) and the opener table's hook projectCopies (its working copies).
//
// Undo: one step per control and visit. RememberUndoValue (on focus, or before a command rewrites
// a control) keeps the value; the control's change records a step when the value differs. The
// stacks live on in the project (collUndoProject/collRedoProject) from one OK to the next opening.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "common/collection.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class tavGrid;
class tavLandUse;
class tavText;
class tavUndo;

class frmProject : public QDialog {
    Q_OBJECT
public:
    explicit frmProject(QWidget* parent = nullptr);
    ~frmProject() override;

    // Loads, shows modally and unloads; QDialog::Accepted after OK.
    int Show();

    // ---- values kept for the program's lifetime (across openings and projects) ----
    static quint8& bytTabMem();
    static quint8& bytPZMem();
    static quint8& bytOptMem();

    // A stand-in failure of the load, for tests: called before each load step with its number.
    static std::function<void(int step)>& LoadStepHookForTests();

    // ---- public working copies ----
    QString strCategoryDocumentServis;
    QString strDocumentTitleKPServis;
    QString strDocumentMapPlanServis;
    std::shared_ptr<tavLandUse> objLandUseServis;
    QString strPriborServis;

    // ---- public predicates over the dialog's current choices ----
    bool IsKPzone() const;
    bool IsTerritoryToGKN() const;
    bool IsOG2018() const;
    bool IsOGnotXML() const;

    // ---- controls (objectName = the member's name; arrays "name(i)") ----
    QTabWidget* sstProject = nullptr;
    QPushButton *cmdUndo = nullptr, *cmdRedo = nullptr, *cmdClose = nullptr, *cmdPrinat = nullptr;
    QLineEdit* txtUnvisible = nullptr;
    // tab 0
    QComboBox* cboProjectType = nullptr;
    QPlainTextEdit *txtZakazchik = nullptr, *txtAdres = nullptr, *txtPZ = nullptr;
    QPushButton *cmdClient = nullptr, *cmdAddress = nullptr, *cmdPZ = nullptr, *cmdPZtoWord = nullptr;
    QComboBox* cboPZ = nullptr;
    QLabel *lblPZ = nullptr, *lblAttention = nullptr;
    QPushButton *cmdDeclarantKP = nullptr, *cmdDocumentTitleKP = nullptr, *cmdDocumentMapPlan = nullptr,
                *cmdSchemaParcels = nullptr;
    QGroupBox *fraDogovor = nullptr, *fraIsMapPlanOrTerritory = nullptr, *fraIsh = nullptr;
    QComboBox* cboNameDogovor = nullptr;
    QLineEdit* txtNomerDogovor = nullptr;
    tavText *txtDateDogovor = nullptr, *txtDateGeodesicBase = nullptr;
    std::array<QRadioButton*, 2> optIsMapPlanOrTerritory{};
    tavGrid* tavFGish = nullptr;
    // tab 1
    QGroupBox* fraDataMP = nullptr;
    QWidget *picMP = nullptr, *picKKR = nullptr;
    QComboBox *cboVidRabot = nullptr, *cboZemli = nullptr;
    QPlainTextEdit *txtVidRabot = nullptr, *txtPurpose = nullptr;
    QPushButton *cmdUpdateVidRabot = nullptr, *cmdZemli = nullptr, *cmdDocCategory = nullptr, *cmdLandUse = nullptr,
                *cmdDocumentsMP = nullptr;
    std::array<QPushButton*, 2> cmdDocument{};
    tavGrid *tavFGKvartalKKR = nullptr, *tavFGdocuments = nullptr;
    QLabel *lblMt = nullptr, *lblProjectAccountNumber = nullptr;
    QLineEdit* txtProjectAccountNumber = nullptr;
    // tab 2
    QComboBox *cboTP = nullptr, *cboCodeTypeTP = nullptr, *cboConstraction = nullptr;
    QLabel* lblKN_IA = nullptr;
    QPlainTextEdit* txtVidRabotTP = nullptr;
    QPushButton *cmdVidRabotTP = nullptr, *cmdUpdateVidRabotTP = nullptr, *cmdDocumentsTP = nullptr, *cmdFlats = nullptr,
                *cmdMM = nullptr;
    tavGrid *tavFGdocumentsTP = nullptr, *tavFGschemeDispositionTP = nullptr;
    QCheckBox* chkRightInEGRN = nullptr;
    QGroupBox *fraScheme = nullptr, *fraConstruction = nullptr;
    // tab 3
    QComboBox* cboMashtabACadPM = nullptr;
    QPlainTextEdit* txtZakluchPM = nullptr;
    QPushButton *cmdZakluchPM = nullptr, *cmdZakluchPMtoWord = nullptr, *cmdDocumentsPM = nullptr;
    tavGrid* tavFGdocumentsPM = nullptr;
    // tab 4
    QComboBox *cboKP = nullptr, *cboVisit_Purpose = nullptr;
    QLineEdit *txtNameKP = nullptr, *txtInformationNumberReg = nullptr, *txtInformationNameArchive = nullptr;
    tavText *txtAreaKP = nullptr, *txtDopuskKP = nullptr, *txtInformationDateReg = nullptr;
    QPushButton *cmdAreaKP = nullptr, *cmdDocumentsKP = nullptr, *cmdCoordinations = nullptr;
    QCheckBox* chkAutoAreaKP = nullptr;
    tavGrid *tavFGdiagramKP = nullptr, *tavFGdocumentsKP = nullptr;
    QGroupBox* fraInformation = nullptr;
    // tab 5
    QGroupBox* fra = nullptr;
    tavGrid *tavFGScheme_Geodesic_Plotting = nullptr, *tavFGScheme_Disposition_Parcels = nullptr,
            *tavFGDiagram_Parcels_SubParcels = nullptr, *tavFGAgreement_Document = nullptr,
            *tavFGNodalPointSchemes = nullptr;
    // tab 6
    QComboBox *cboMetodProject = nullptr, *cboSKPformulaProject = nullptr, *cboKIproject = nullptr,
              *cboCoordSystem = nullptr, *cboCoordZone = nullptr;
    tavText* txtSKPproject = nullptr;
    QPushButton *cmdKIadditional = nullptr, *cmdNotes = nullptr, *cmdSaveSettings = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QGroupBox *fraPribor = nullptr, *fraProject = nullptr;
    std::array<QRadioButton*, 2> optPribor{};

    // ---- load, OK, Cancel ----
    void Form_Load();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void reject() override;
    void cmdSaveSettings_Click();
    void cmdSchemaParcels_Click();
    bool LoadFailed() const { return loadFailed_; }

    // ---- layout by project type ----
    void cboProjectType_Click();
    void LayoutByProjectType();
    void LayoutMapPlan();
    void EnableFrame(QWidget* frame, bool flag);
    void EnableControl(QWidget* control, bool flag);
    // The help topic of the current tab.
    int HelpTopic() const;

    // ---- field handlers ----
    void cboTP_Click();
    void cboCodeTypeTP_Click();
    void cboKP_Click();
    void cboVisit_Purpose_Click();
    void cboSKPformulaProject_Click();
    void cboZemli_Click();
    void cboPZ_Click();
    void cboVidRabot_Click();
    void txtVidRabot_Change();
    void txtVidRabotTP_Change();
    void txtAreaKP_Change();
    void txtPZ_Change();
    void SetTechPlanLayout(bool techPlan);
    void EnableFlatsButtons();
    void SetFlatsCaptions();
    void FillZemliCombo();
    void ShowPZText();
    void SetCaptionDocument();
    void SetCaptionCoordinations();
    void SetCaptionKP();

    // ---- instruments, engineers, document format ----
    void SetPriborCaption();
    void SetKIadditionalCaption();
    void optPribor_MouseUp(int index);
    void optPribor_LostFocus(int index);
    void optIsMapPlanOrTerritory_MouseDown();
    void optIsMapPlanOrTerritory_MouseUp(int index);
    void cmdKIadditional_Click();

    // ---- sub-dialogs reached through the opener table ----
    void cmdClient_Click();
    void cmdAddress_Click();
    void cmdDocuments_Click(QPushButton* button);

    // ---- record buttons: requisites documents, land category, land use, agreements, applicant
    // (frm_project_records.cpp) ----
    void ConnectRecordButtons();
    void RefreshRecordButtons();
    void cmdDeclarantKP_Click();
    // cmdDocumentTitleKP (the first slot) or cmdDocumentMapPlan (the second).
    void cmdDocumentKP_Click(QPushButton* button);
    void cmdDocument_Click(int index);
    void cmdDocCategory_Click();
    void cmdLandUse_Click();
    void cmdCoordinations_Click();
    void cmdZemli_Click();

    // ---- undo and redo ----
    void RememberUndoValue(QWidget* c);
    void RememberComboUndoValue(QComboBox* c);
    void AddUndo(QWidget* c);
    std::shared_ptr<tavUndo> NewUndoStep(QWidget* c);
    QString UndoValueText(QWidget* c) const;
    void RestoreUndo(const tavUndo& s);
    void UpdateUndoButtons();
    void cmdUndo_Click();
    void cmdRedo_Click();
    // The DropDown of an editable combo box.
    void ComboDropDown(QComboBox* c);
    // A recorded grid's BeforeChange and focus loss.
    void Grid_BeforeChange(tavGrid* g);
    void Grid_LostFocus(tavGrid* g);
    // A multi-line box's text with its line breaks as CR LF, as the project keeps them.
    static QString BoxText(const QPlainTextEdit* box);
    // The undo description of a recorded control; empty for one without.
    static QString UndoTag(const QString& name);

    // ---- texts, templates, map-plan area, premises, small commands, source-point catalogue ----
    // (frm_project_texts.cpp, frm_project_files.cpp)
    QPushButton *cmdKatalog = nullptr, *cmdKatalogAuto = nullptr, *cmdDateGeodesicSave = nullptr,
                *cmdNameDogovorSave = nullptr, *cmdEditCoordSystem = nullptr;
    QMenu *mnuListIshPunktState = nullptr, *mnuListIshPunktRadius = nullptr;
    quint8 bytColMnu = 0;  // the grid column the state menu was opened for
    // remember: keep txtVidRabot for the undo first (the button); the kind's Click does not, its
    // step keeps the sentence from before.
    void cmdUpdateVidRabot_Click(bool remember = true);
    void cmdUpdateVidRabotTP_Click();
    void cmdPZ_Click();
    void cmdZakluchPM_Click();
    void cmdVidRabotTP_Click();
    void cmdNotes_Click();
    void cmdAreaKP_Click();
    void cmdFlats_Click();
    void cmdMM_Click();
    void cmdEditCoordSystem_Click();
    void cmdDateGeodesicSave_Click();
    void cmdNameDogovorSave_Click();
    void cmdKatalog_Click();
    void SelectIshPunktyAuto(double radius);
    void tavFGish_Click(quint8 col, qint32 row, qint16 button);
    void mnuListIshPunktState_Click(int index);
    void mnuListIshPunktRadius_Click(int index);
    void tavFGish_SaveToKatalog();
    void BuildTextsControls();
    void ConnectTextsHandlers();
    void ConnectCatalogueHandlers();
    void FlatsCommand(bool parkingPlaces);

    const OrderedCollection<std::shared_ptr<tavUndo>>& collUndo() const { return collUndo_; }
    const OrderedCollection<std::shared_ptr<tavUndo>>& collRedo() const { return collRedo_; }
    bool IsLoading() const { return blnLoading; }
    // The control of the dialog named by a step (arrays: "name" and the index).
    QWidget* ControlByName(const QString& name, int index = -1) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    void BuildTab0(QWidget* page);
    void BuildTab1(QWidget* page);
    void BuildTab2(QWidget* page);
    void BuildTab3(QWidget* page);
    void BuildTab4(QWidget* page);
    void BuildTab5(QWidget* page);
    void BuildTab6(QWidget* page);
    void ConnectHandlers();
    void WatchFocus(QWidget* control);
    // File grid set-up: caption, text; answers the remembered text.
    QString PrepareFileGrid(tavGrid* g, const QString& caption, const QString& text);
    void PrepareDocumentsGrid(tavGrid* g, const QList<int>& widths);
    QString DocumentsGridText() const;
    // Installs/removes the facts provider and the opener hook.
    void InstallHooks(bool on);
    void RefreshOpenerButtons();
    // The grid slot text of a recorded grid (nullptr: none).
    QString* GridSlot(const tavGrid* g);
    const QString* GridSlot(const tavGrid* g) const;
    bool IsTypeKP() const;
    bool IsTypeKKR() const;
    bool IsTypePM() const;
    bool IsOpisanieGranicSelected() const;
    bool IsTPFlat() const;
    bool IsTPENK() const;
    bool IsTPMM() const;

    bool blnLoading = false;
    bool loadFailed_ = false;
    bool blnUndoReady = false;
    bool blnGridChanged = false;
    QString strUndoValue, strUndoVidRabot, strUndoDate, strDropDownText;
    OrderedCollection<std::shared_ptr<tavUndo>> collUndo_, collRedo_;
    quint8 bytZemliServis = 0;
    QString strPZServis;
    std::array<QString, 10> strPZKKRServis;
    QString strIshPunktyMem, strSchemeGeodesicPlottingMem, strSchemeDispositionParcelsMem,
        strDiagramParcelsSubParcelsMem, strAgreementDocumentMem, strNodalPointSchemesMem, strSchemeDispositionTPMem,
        strKvartalKKRMem, strDocumentsPMMem;
    OrderedCollection<QString> collKvartaly_;
    bool hooksInstalled_ = false;
    std::function<void()> restoreFacts_;
    QHash<QObject*, QWidget*> focusOwner_;
};
