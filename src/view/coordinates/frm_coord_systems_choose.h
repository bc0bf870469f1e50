#pragma once
// "Выбор системы координат": in which coordinate system and zone lie the plane coordinates that a
// caller converts to or from WGS-84, either the project's own (kind 0) or a separately chosen
// system and zone of the user's list (kind 1). The status button tells whether the chosen zone
// has usable parameters of the transformation to WGS-84 and opens the coordinate systems editor;
// OK is available only while they are usable.
//
// The caller sets bytType, strCS and bytCZ, calls Show() and, when blnOk is true, reads them back.
// OK under kind 0 makes the chosen system and zone the project's; under kind 1 it changes only the
// dialog's fields. The memory slots are the callers' business.

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class tavWGSconvert;

class frmCoordSystemsChoose : public QDialog {
    Q_OBJECT
public:
    explicit frmCoordSystemsChoose(QWidget* parent = nullptr);
    ~frmCoordSystemsChoose() override;

    quint8 bytType = 0;  // 0 the project's system and zone; 1 strCS and bytCZ
    QString strCS;       // list text of the separate system
    quint8 bytCZ = 0;    // the separate zone; 0 no zone
    bool blnOk = false;  // true only after OK

    // Loads the window, shows it modally and answers blnOk.
    bool Show();

    // A zone number as the zone list shows it: its digits, 0 as "0 (без зоны)".
    static QString ZoneNumberToList(quint8 Number);
    // The zone combo's text as a zone number; any text that is not a whole number gives 0.
    quint8 GetZoneNumber() const;
    // Sets OK and the status button by the chosen zone's transformation, which it answers.
    std::shared_ptr<tavWGSconvert> TestWGSconvert();

    // --- handlers ------------------------------------------------------------------------------
    void Form_Load();
    void optChoose_Click(int Index);
    void cboCoordSystem_Click();
    void cboCoordZone_Click();
    void cmdEditCoordSystem_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();

    // --- controls --------------------------------------------------------------------------------
    QGroupBox* fraProject = nullptr;
    QList<QRadioButton*> optChoose;  // optChoose(0), optChoose(1)
    QComboBox* cboCoordSystem = nullptr;
    QComboBox* cboCoordZone = nullptr;
    QPushButton* cmdEditCoordSystem = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    // Refills the system list as on load (the project's name added when no system has it).
    void FillSystems();
    // The zone number of the chosen option: the project's for 0, bytCZ for 1.
    quint8 OptionZone() const;
};
