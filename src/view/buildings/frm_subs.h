#pragma once
// "Данные частей объекта недвижимости": the parts (parts without coordinates) of a building, a
// structure, an unfinished object or a premises, in a list with extended selection beside the
// fields of the current part: its main characteristic (structures only), value, encumbrance,
// description, its own designation and the levels it lies on (through the levels editor).
//
// One window per opening: the caller sets strSubsCache (tavSub lines joined by the character
// 31), calls Show() and reads blnOk and strSubsCache afterwards. OK writes every part back (the
// empty text for none); "Отмена" and the close box leave strSubsCache as the caller set it.
//
// Every edit goes at once into the working parts. Showing a part rewrites none of its values: a
// main characteristic the classifier lacks is shown as row 0 and kept until the user picks one.

#include <QDialog>
#include <QString>

#include "model/records/record_lists.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class tavText;

class frmSubs : public QDialog {
    Q_OBJECT
public:
    explicit frmSubs(QWidget* parent = nullptr);
    ~frmSubs() override;

    QString strSubsCache;
    bool blnOk = false;  // closed with OK

    // Loads the window, shows it modally and unloads it; answers the result code.
    int Show();
    void Form_Load();
    // Rebuilds the list (from strSubsCache with blnFromStr).
    void LoadSubsToList(bool blnFromStr);

    // The handlers, as the user's actions call them.
    void lstSubs_Click();
    void cboAssignation_Code_Click();
    void chkObozn_Click();
    void cmdPosition_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();

    // The working parts, in list order.
    const Servis::SubList& Subs() const { return collSubs; }

    QGroupBox *fraSubs = nullptr, *fraSub = nullptr;
    QListWidget* lstSubs = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdUp = nullptr, *cmdDown = nullptr, *cmdDel = nullptr, *cmdPosition = nullptr,
                *cmdPrinat = nullptr, *cmdClose = nullptr;
    QLabel *lblAssignation_Code = nullptr, *lblArea = nullptr, *lblEncumbrance = nullptr, *lblDescription = nullptr,
           *lblAttention = nullptr;
    QComboBox* cboAssignation_Code = nullptr;
    tavText* txtArea = nullptr;
    QPlainTextEdit *txtEncumbrance = nullptr, *txtDescription = nullptr;
    QCheckBox* chkObozn = nullptr;
    QLineEdit* txtObozn2 = nullptr;

private:
    SubPtr CurrentSub() const;
    void ShowSub();
    void RefreshSubRow();
    void UpdateObozn2State();
    // The value box's decimals and label by the object kind and the chosen characteristic; with
    // roundValue the present value is rounded to them too.
    void SetValueFormat(bool roundValue);
    void EnableControl(QWidget* control, bool enabled);
    void MoveSelected(int step);
    int SelectedCount() const;
    static bool IsStructure();

    Servis::SubList collSubs;
    // Fields are being filled by the program: their change handlers store nothing.
    bool blnShowing = false;
    // The list is being changed by the program: its selection signals wait for the end.
    bool listBusy_ = false;
};
