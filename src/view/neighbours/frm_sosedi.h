#pragma once
// The neighbours editor "Данные о смежных земельных участках": for one parcel (PolUch) the
// project's neighbours, the parcel's neighbours table (which boundary stretch borders which
// neighbour) and the boundary-agreement meeting, beside the archive of frequent neighbours kept
// in Setting.xml.
//
// The dialog works on copies: the lists, the commands and the undo live in Sosedi::SosediState,
// which the dialog binds to its controls; OK writes everything back at once, Cancel drops it.
// The frequent value lists behind the field combos and the absence phrase are saved as soon as
// they are edited, whatever the dialog's end.
//
// OK builds every value first, then writes the archive (the one write that can fail; a failure
// leaves the dialog open and the project as it was), then hands the neighbours, the table and the
// meeting data to the project together. A neighbour's list text is the key by which the contours'
// tables name it: a neighbour renamed here takes its rows along, in this table at once and in the
// other contours' tables at OK. An archive that could not be read at opening is told
// once and written back only when it was changed.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "model/neighbours/smeg_meeting.h"
#include "view/neighbours/sosedi_state.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class tavGrid;
class tavPolygon;
class tavText;

namespace Sosedi {
// A combo box that tells when its list opens.
class SmegCombo;
}  // namespace Sosedi

class frmSosedi : public QDialog, private Sosedi::SosediView {
    Q_OBJECT
public:
    explicit frmSosedi(QWidget* parent = nullptr);
    ~frmSosedi() override;

    // The parcel worked on; the caller sets it before Show().
    std::shared_ptr<tavPolygon> PolUch;

    // Loads, shows modally (controls::ShowModal) and unloads; QDialog::Accepted after OK.
    int Show();

    // The editor's working state (lists, rows, undo).
    Sosedi::SosediState& state() { return state_; }
    // The neighbours of the selected rows (the objects of the current list), for the reports.
    SmegnikList CollSmegSel() const { return state_.CollSmegSel(); }

    // The default frequent list i (0 to 7), values by CR.
    static QString DefaultSmegList(int index);
    // The default absence phrase.
    static QString DefaultNotPresent();

    // ---- handlers (the window's events; tests call them as the events would) --------------------
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkSmegCurrent_Click();
    void chkIzv_Click();
    void chkArj_Click();
    // The selection handler of the list.
    void lstSmeg_Click();
    void ShowSmegnik();
    void tavFG_GotFocus();
    void tavFG_LostFocus();
    void tavFG_Click(int col, int row, int button);
    void mnuList_Click(int k);
    // A field got the focus: its edit begins.
    void Field_GotFocus(const QString& name);
    // A field combo's list opened.
    void Field_DropDown(const QString& name);
    void cmdDocument_Click();
    void cmdCboListEdit_Click(int index);
    void cmdFind_Click();
    void ShowLstSmegMenu();
    void mnuLstSmegCopy_Click();
    void mnuLstSmegPaste_Click();
    void mnuLstSmegCopyToTable_Click();
    void mnuLstSmegToIshod_Click();
    void FillCboList(int index);
    void UndoButtonsRefresh();
    // The automatic search of neighbours and the meeting frame's commands.
    void cmdAutoFind_Click();
    void cmdIzvCopy_Click();
    void cmdIzvPaste_Click();
    void cmdUpdateOpis_Click();
    // "Печать публикации": the publication sheet of the boundary plan for this parcel.
    void cmdIzvPrint_Click();
    void cmdPrint_Click();

    // ---- controls ---------------------------------------------------------------------------------
    tavGrid* tavFG = nullptr;
    QGroupBox* fraIzv = nullptr;
    QComboBox* cboMesto = nullptr;
    QComboBox* cboTime = nullptr;
    tavText *txtDateSobr = nullptr, *txtDateVozrS = nullptr, *txtDateVozrPo = nullptr;
    QPlainTextEdit* txtOpis = nullptr;
    QPushButton *cmdIzvCopy = nullptr, *cmdIzvPaste = nullptr, *cmdUpdateOpis = nullptr, *cmdIzvPrint = nullptr;
    QPushButton* cmdAutoFind = nullptr;
    QCheckBox *chkSmegCurrent = nullptr, *chkIzv = nullptr, *chkArj = nullptr;
    QListWidget* lstSmeg = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDel = nullptr, *cmdClear = nullptr, *cmdCopyTo = nullptr, *cmdPrint = nullptr;
    QPushButton *cmdUp = nullptr, *cmdDown = nullptr, *cmdFind = nullptr;
    QGroupBox* fraSmeg = nullptr;
    QLineEdit *txtName = nullptr, *txtKN = nullptr, *txtPredstavitel = nullptr;
    QComboBox *cboVidPrava = nullptr, *cboAdresUch = nullptr, *cboPropiska = nullptr, *cboUdost = nullptr;
    QComboBox *cboDov = nullptr, *cboIzvSposob = nullptr, *cboEmail = nullptr;
    QLabel* lblDateIzv = nullptr;
    tavText* txtDateIzv = nullptr;
    QCheckBox *chkOut = nullptr, *chkGZK = nullptr, *chkAllProject = nullptr;
    QPushButton* cmdDocument = nullptr;
    // The "..." buttons of the frequent lists 0, 2 to 7, and 21 for the absence phrase.
    std::array<QPushButton*, 22> cmdCboListEdit{};
    std::array<QLabel*, 5> lbl{};
    QWidget* picButtons = nullptr;
    QPushButton *cmdUndo = nullptr, *cmdRedo = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    QCheckBox* chkNotClientToAct = nullptr;
    QLineEdit* txtUnvisible = nullptr;
    QMenu* mnuLstSmeg = nullptr;
    QAction *mnuLstSmegCopy = nullptr, *mnuLstSmegPaste = nullptr, *mnuLstSmegCopyToTable = nullptr,
            *mnuLstSmegToIshod = nullptr;
    QMenu* mnu = nullptr;
    std::array<QAction*, 26> mnuList{};
    // The texts the table's menu offered last.
    QStringList collSmegNames;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildMeeting();
    QWidget* BuildList();
    QGroupBox* BuildNeighbour();
    QWidget* BuildButtons();
    void ShowSmegPanel();
    void ArchiveDisplay();
    void RefreshSmegList();
    void ListSelectionFromWidget();
    void FieldChanged(const QString& name);
    void MeetingChanged(const QString& name);
    void ObjectionRule();
    void DisableControl(QWidget* control);
    void Relayout();
    QWidget* Control(const QString& name) const;
    // The documents button's caption.
    void ShowDocumentsCaptionNow();

    // SosediView
    QString ControlValue(const QString& name) const override;
    void SetControlValue(const QString& name, const QString& value) override;
    QString GridText() const override;
    void SetGridText(const QString& text) override;
    void ListChanged() override { RefreshSmegList(); }
    void ArchiveSwitched() override { ArchiveDisplay(); }
    void ShowDocumentsCaption() override { ShowDocumentsCaptionNow(); }
    void UndoButtonsChanged() override { UndoButtonsRefresh(); }

    Sosedi::SosediState state_;
    // What the notice sheets read while the editor is shown: the selected neighbours and the
    // meeting fields as they stand.
    class MeetingReader final : public SmegMeeting::Reader {
    public:
        explicit MeetingReader(const frmSosedi& form) : form_(form) {}
        SmegnikList CollSmegSel() const override { return form_.CollSmegSel(); }
        SmegMeeting::Values Meeting() const override;

    private:
        const frmSosedi& form_;
    };
    MeetingReader meetingReader_{*this};
    QWidget* tableArea_ = nullptr;
    QWidget* listArea_ = nullptr;
    // The table's text as the grid showed it after loading.
    QString strGridLoaded_;
    bool blnShowing_ = false;
    bool blnRule_ = false;
    bool blnLoaded_ = false;
    bool blnFgFocus_ = false;
    QHash<QObject*, QString> focusNames_;
};
