#pragma once
// "Помещения": the premises of a building, or in the parking-space mode its parking spaces, in a
// list with extended selection beside the record view of the current one.
//
// One window per opening: the caller sets strFlatsCache (tavFlat lines joined by the character
// 29), IsMM and, for the one parking space of a parking-space contour, IsPolMM; calls Show() and
// reads IsOk and strFlatsCache afterwards. OK writes every record back; "Отмена" and the close
// box leave strFlatsCache as the caller set it.
//
// Every change of a field goes at once into the selected records. With one entry selected the
// record view is editable as far as the project's object kind, the schema and the purpose allow;
// with several selected it is locked, and a click on a locked field unlocks that one field for
// all of them (never the premises' cadastral number, never a field those rules bar). The view
// follows every change of the selection or of the current row.
//
// The contour mode edits one record: a text of several keeps the records after the first
// unchanged on OK, and a paste there replaces the record by the first one pasted.

#include <QDialog>
#include <QPointF>
#include <QString>

#include "model/buildings/flat.h"
#include "model/records/record_lists.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class tavGrid;
class tavText;

class frmFlat : public QDialog {
    Q_OBJECT
public:
    using FlatList = Servis::FlatList;

    explicit frmFlat(QWidget* parent = nullptr);
    ~frmFlat() override;

    QString strFlatsCache;
    bool IsMM = false;     // parking spaces
    bool IsPolMM = false;  // the parking space of one parking-space contour (with IsMM)
    bool IsOk = false;     // closed with OK

    // Loads the window, shows it modally and unloads it; answers the result code.
    int Show();
    void Form_Load();
    void LoadFlatsToList(bool blnFromStr);

    // ---- The handlers, as the user's actions call them.
    void cmdPrinat_Click();
    void cmdClose_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    // The six linked editors on the current record (through the opener table).
    void cmdPosition_Click();
    void cmdSubsFlat_Click();
    void cmdOldNumbers_Click();
    void cmdOldNumbersOKS_Click();
    void cmdAddress_Click();
    void cmdAddressOKS_Click();
    // The list's context menu at the pointer, and its items.
    void ShowListMenu();
    void mnuLstCopy_Click();
    void mnuLstPaste_Click();
    void mnuLstImportJPG_Click();
    // A button release over a frame of the record view: unlocks the locked field under it.
    void UnlockControlAt(QWidget* frame, const QPointF& pos);

    // ---- What the commands are made of.
    // The clipboard text of the selected records: "TAV_CB_FLATS", then CR LF and a record line each.
    QString CopyText() const;
    // Reads a clipboard text; with add, appends its records (select: and selects them). A text
    // without the header line, a record line that does not read, or a No in the contour mode
    // reads nothing and changes nothing.
    FlatList PasteText(const QString& text, bool select, bool add);
    // Attaches a plan file to the matching level of the record (see frm_flat_plans.cpp).
    bool AddPlanToFlat(tavFlat& record, const QString& path, const QString& numberOnPlan, const QString& levelNumber);
    bool TryPlanByName(tavFlat& record, const QString& path, const QString& baseName, const QString& separator,
                       bool removeFloorWords);
    // Attaches the files of a folder to the premises their names give (the import's work).
    void ImportPlansFromFolder(const QString& folder);
    bool CanUnlockControl(QWidget* control) const;
    // The record shown in the view: the one of the current row while any row is selected.
    FlatPtr CurrentFlat() const;
    double ShowAreaSum();

    // The working records, in list order.
    const FlatList& Flats() const { return collFlats; }
    int SelectedCount() const;
    // The one parking space of a parking-space contour.
    bool ContourMode() const { return IsMM && IsPolMM; }

    // ---- The controls, under their names.
    QListWidget* lstFlats = nullptr;
    QGroupBox *fraChanges = nullptr, *fraFlat = nullptr, *fraRegisterFlat = nullptr, *fraOKS = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDel = nullptr, *cmdUp = nullptr, *cmdDown = nullptr;
    QComboBox *cboAssignation_Code = nullptr, *cboMethod = nullptr, *cboSpecialTypeFlat = nullptr;
    tavText* txtArea = nullptr;
    QLineEdit *txtKNflat = nullptr, *txtKNflatOKS = nullptr, *txtKNroomFlat = nullptr, *txtKvartal = nullptr,
              *txtNumberRoom = nullptr, *txtName = nullptr, *txtUnvisible = nullptr;
    tavGrid *tavFGCad_Number_Prev = nullptr, *tavFGUtilization = nullptr, *tavFGmm = nullptr;
    QRadioButton* optFlatOKS[3] = {nullptr, nullptr, nullptr};
    QCheckBox *chkCommon = nullptr, *chkAncillary = nullptr;
    QLabel *lblAssignation_Code = nullptr, *lblAreaTP = nullptr, *lblKNflat = nullptr, *lblMethod = nullptr,
           *Label40 = nullptr, *lblKNflatOKS = nullptr, *lblKNroomFlat = nullptr, *lblKvartal = nullptr,
           *lblNumberRoom = nullptr, *lblName = nullptr, *lblUtilization = nullptr, *lblSpecialTypeFlat = nullptr,
           *lblFGmm = nullptr;
    QPushButton *cmdPosition = nullptr, *cmdSubsFlat = nullptr, *cmdOldNumbers = nullptr, *cmdOldNumbersOKS = nullptr,
                *cmdAddress = nullptr, *cmdAddressOKS = nullptr;
    QPushButton *cmdPrinat = nullptr, *cmdClose = nullptr;
    QMenu* mnuLst = nullptr;
    QAction *mnuLstCopy = nullptr, *mnuLstPaste = nullptr, *mnuLstImportJPG = nullptr;

private:
    void buildControls();
    void connectControls();
    void Form_Unload();
    void RefreshSelection();
    void ShowFlat();
    void ApplyEdit(QWidget* control);
    void ApplyRecordEdit(QWidget* control, tavFlat& record, bool single);
    void OpenLinkedEditor(QWidget* button, const FlatPtr& current);
    void RefreshListTexts();
    // The rules of the record view (frm_flat_rules.cpp).
    void SetControlEnabled(QWidget* control, bool enabled);
    void SetFrameEnabled(QWidget* frame, bool enabled);
    // Whether the project's object kind, the schema, the current purpose and the opener table
    // let the control be edited at all.
    bool Allowed(const QWidget* control) const;
    bool IsControlEnabled(const QWidget* control) const;
    void ApplyPurposeRules(const tavFlat& record);
    void ApplyKindRules();
    void ShowAddressCaptions();
    void SetParkingCaptions();
    int SelectedOption() const;
    // The list commands' shared moves (frm_flat_list.cpp).
    void MoveSelected(int step);
    void SelectOnly(int first, int last);

    FlatList collFlats;
    // Records after the first of a contour-mode text, kept for OK.
    FlatList keptAfterFirst_;
    bool blnLoading = false;
    // The list is being changed by the program: its selection signals wait for the end.
    bool listBusy_ = false;
    AddressPtr objAddressFlat, objAddressOKS;
    quint8 objectKind_ = 0;   // the project's object kind as the project dialog has it
    quint8 codeTypeTP_ = 0;   // the technical plan's registration kind
    // The controls of the record view in the dialog's order, each placed in its frame.
    QList<QWidget*> controls_;
};
