#pragma once
// "Схема расположения на кадастровом плане территории": the particulars of the document that
// approves the scheme of parcel layout, the territorial zone in which the parcels are formed and
// the files of the scheme's graphic part.
//
// The caller sets strSchemaParcelsCache (the scheme's record line, empty for none), calls Show()
// and takes strSchemaParcelsCache back: OK rewrites it, Cancel and the close box leave it as the
// caller set it. A record line that does not read is reported; OK is then disabled.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class tavGrid;
class tavText;

class frmSchemaParcels : public QDialog {
    Q_OBJECT
public:
    explicit frmSchemaParcels(QWidget* parent = nullptr);
    ~frmSchemaParcels() override;

    QString strSchemaParcelsCache;
    bool blnOk = false;

    int Show();
    void Form_Load();
    void cmdIssueOrgans_Click();
    void cmdTerritorialZone_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QLineEdit *txtName = nullptr, *txtNumber = nullptr, *txtAccountNumber = nullptr, *txtNameZone = nullptr,
              *txtRegisterNumberZone = nullptr;
    tavText* txtDate = nullptr;
    QPushButton *cmdIssueOrgans = nullptr, *cmdTerritorialZone = nullptr, *cmdPrinat = nullptr, *cmdClose = nullptr;
    tavGrid *tavFGIssueOrgans = nullptr, *tavFGParcelSchema_In_Block = nullptr;
};
