#pragma once
// "Расположение": the levels (floors) on which a building, a part or a premises lies. For each
// level: its type from the storey-type classifier, its number, the floor plans with their
// scales, the number on the plan, a description and the simple figures of its area error.
//
// One window per opening: the caller sets strLevelsCache (the level lines joined by CR) and the
// two flags, calls Show() and reads blnOk and strLevelsCache afterwards. OK writes the edited
// list back (the empty text for one untouched new level) and marks the project modified;
// "Отмена" and the close box leave strLevelsCache as the caller set it.
//
// The fields of the shown level are stored into it on every change of the selection, before a
// level is added or moved, on a change of its type or number, and on OK. A level whose type the
// classifier lacks keeps its code until the user picks a type.

#include <QDialog>
#include <QString>

#include "model/buildings/level.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class tavGrid;

class frmPosition : public QDialog {
    Q_OBJECT
public:
    explicit frmPosition(QWidget* parent = nullptr);
    ~frmPosition() override;

    QString strLevelsCache;
    bool blnOneLevel = false;        // at most one level (parking spaces)
    bool blnNoNumberOnPlan = false;  // no number on plan; the plans grid takes no new rows
    bool blnOk = false;              // closed with OK

    // Loads the window, shows it modally and unloads it; answers the result code.
    int Show();
    void Form_Load();
    // Rebuilds the list (from strLevelsCache with blnFromStr); never leaves it empty.
    void LoadLevels(bool blnFromStr);

    // The handlers, as the user's actions call them.
    void lstLevels_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdSKP_Click();
    void cmdCopy_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();

    // The working levels, in list order.
    const LevelList& Levels() const { return collLevels; }
    QString SKPFormula() const { return strSKPFormula; }

    QGroupBox *fraLevels = nullptr, *fraPosition = nullptr;
    QListWidget* lstLevels = nullptr;
    QLabel *lblType = nullptr, *lblNumber = nullptr, *lblPlans = nullptr, *lblNumberOnPlan = nullptr,
           *lblDescription = nullptr;
    QComboBox* cboType = nullptr;
    QLineEdit* txtNumber = nullptr;
    tavGrid* tavFGplans = nullptr;
    QLineEdit* txtNumberOnPlan = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdUp = nullptr, *cmdDown = nullptr, *cmdDel = nullptr, *cmdSKP = nullptr,
                *cmdCopy = nullptr, *cmdPrinat = nullptr, *cmdClose = nullptr;

private:
    void StoreLevel();
    void ShowLevel();
    void UpdateSKPCaption();
    void EnableControl(QWidget* control, bool enabled);
    // Moves the selected rows one place up (-1) or down (+1) with their levels.
    void MoveSelected(int step);
    void AppendLevel();
    QString NextLevelNumber() const;
    void Form_Unload();
    int SelectedCount() const;

    LevelList collLevels;
    bool blnLoading = false;
    int intCurrentLevel = -1;
    QString strSKPFormula;
    // The user picked a type for the shown level since it was shown.
    bool typeChosen_ = false;
    // The list is being changed by the program: its selection signals wait for the end.
    bool listBusy_ = false;
};
