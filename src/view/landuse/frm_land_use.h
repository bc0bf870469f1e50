#pragma once
// "Вид разрешенного использования": one land use, handed in and back as its record line. Three
// descriptions, each in its own frame under its option: the old utilization classifier with the
// wording of the documents, one code of the allowed-use classifier, or a list of permitted uses
// under the town-planning regulation; below them the parcel size limits and the document that
// establishes the land use.
//
// The caller sets strLandUses, calls Show() and reads strLandUses: the edited line after OK, the
// empty text after Cancel or the close box (the caller then keeps its land use). A line that does
// not read is reported and leaves OK disabled.
//
// Showing rewrites no stored value: a utilization row of 0 or less shows no selection, and a code
// the loaded classifier lacks is shown as an extra item and kept until the user picks a row.

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

#include "model/land_use/land_use.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class tavText;

class frmLandUse : public QDialog {
    Q_OBJECT
public:
    explicit frmLandUse(QWidget* parent = nullptr);
    ~frmLandUse() override;

    QString strLandUses;
    std::shared_ptr<tavLandUse> objLandUse;

    int Show();
    void Form_Load();
    void SetCaptionDocument();
    void LoadLandUsePermitteds();

    void optUtilizationAllowedUse_Click(int index);
    void cboIspolz_Click();
    void cboPermittedUseText_Click();
    void cmdIspolz_Click(int index);
    void cmdIspolzFind_Click(int index);
    void cmdUtilization_Click(int index);
    void lstPermitUses_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdDocUtilization_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
    // Row `row` of the limit-size table into the size boxes (a question first over a number).
    void ApplyLimitSizesRow(int row);
    void StorePermittedUseEdits();

    std::array<QRadioButton*, 3> optUtilizationAllowedUse{};
    QGroupBox *fraUtilization = nullptr, *fraLandUse = nullptr, *fraPermitUses = nullptr, *fraPermitUse = nullptr,
              *fraOther = nullptr;
    QLabel *lblIspolz = nullptr, *Label13 = nullptr, *Label1 = nullptr, *lblPermittedUseText = nullptr;
    QComboBox *cboIspolz = nullptr, *cboUtilization = nullptr, *cboAllowedUse = nullptr,
              *cboPermittedAllowedUse = nullptr, *cboPermittedUseText = nullptr;
    std::array<QPushButton*, 2> cmdIspolz{}, cmdIspolzFind{};
    std::array<QPushButton*, 3> cmdUtilization{};
    QListWidget* lstPermitUses = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdUp = nullptr, *cmdDown = nullptr, *cmdDel = nullptr,
                *cmdDocUtilization = nullptr, *cmdPrinat = nullptr, *cmdClose = nullptr;
    tavText *txtMin_Area = nullptr, *txtMax_Area = nullptr;
    QLineEdit* txtUnvisible = nullptr;

private:
    void BuildForm();
    void FillLimitNamesCombo(int index);
    void ShowPermittedUse();
    void SetControlEnabled(QWidget* control, bool enabled);
    void SetContainerEnabled(QWidget* container, bool enabled);
    void MovePermitUses(int step);
    int SelectedCount() const;

    bool blnLoading = false;
    int intCurrent = -1;
};
