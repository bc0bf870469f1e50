#pragma once
// "Виды разрешенного использования": the permitted uses of one territorial zone in a record list,
// and below it the fields of the one selected use: its kind, the use as text and by the
// utilization classifier, the parcel size limits and a grid of the ancillary uses.
//
// The caller sets strPermitedsCache (use lines joined by the character 29), calls Show() and
// reads strPermitedsCache back: OK rewrites it, Cancel and the close box leave it as the caller
// set it. A list text with a use that does not read is reported once; the list then stays empty
// and OK disabled.
//
// Showing a use rewrites none of its values: a classifier code the loaded table lacks is shown as
// an extra item and kept until the user picks a row; an ancillary use (kind 2, which only comes
// from outside) shows neither kind option checked and keeps its kind until the user picks one.

#include <QDialog>
#include <QString>
#include <array>

#include "model/land_use/permited.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class tavGrid;
class tavText;
namespace controls {
class RecordListFrame;
}

class frmPermited : public QDialog {
    Q_OBJECT
public:
    explicit frmPermited(QWidget* parent = nullptr);
    ~frmPermited() override;

    QString strPermitedsCache;
    bool blnOk = false;

    int Show();
    void Form_Load();
    void LoadPermitedsToList(bool blnFromStr);

    void lstPermiteds_Click();
    void optPermitedPrimary_Click(int index);
    void cboLandUse_Click();
    void cmdUtilization_Click();
    void tavFGPermitedAncillary_LostFocusMy();
    void cmdPrinat_Click();
    void cmdClose_Click();

    const PermitedList& Permiteds() const { return collPermiteds; }
    PermitedPtr CurrentPermited() const;
    int CheckedOption() const;

    controls::RecordListFrame* fraPermiteds = nullptr;
    QGroupBox *fraPermited = nullptr, *fraKind = nullptr, *fraSizes = nullptr;
    std::array<QRadioButton*, 2> optPermitedPrimary{};
    tavText *txtLimitSizeMin = nullptr, *txtLimitSizeMax = nullptr;
    QLabel *lblPermittedUse = nullptr, *lblLandUse = nullptr;
    QLineEdit *txtPermittedUse = nullptr, *txtUnvisible = nullptr;
    QComboBox* cboLandUse = nullptr;
    QPushButton *cmdUtilization = nullptr, *cmdPrinat = nullptr, *cmdClose = nullptr;
    tavGrid* tavFGPermitedAncillary = nullptr;

private:
    void ShowPermited();
    void StoreUse();
    void StoreSize(tavText* box);

    PermitedList collPermiteds;
    bool blnShowing = false;
};
