#pragma once
// "Средства измерения": the engineer's measuring instruments in a record list, and below it the
// fields of the one selected instrument.
//
// The caller sets strPriborsCache (instrument lines joined by CR), calls Show() and reads
// strPriborsCache back: OK rewrites it, Cancel and the close box leave it as the caller set it.
// A list text with a line that does not read is reported once; the list then stays empty and OK
// disabled.

#include <QDialog>
#include <QString>

#include "model/records/record_lists.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace controls {
class RecordListFrame;
}

class frmServisPribors : public QDialog {
    Q_OBJECT
public:
    explicit frmServisPribors(QWidget* parent = nullptr);
    ~frmServisPribors() override;

    QString strPriborsCache;
    bool blnOk = false;

    int Show();
    void Form_Load();
    void LoadPriborsToList(bool blnFromStr);

    void lstPribors_Click();
    void chkDefault_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();

    const Servis::PriborList& Pribors() const { return collPribors; }
    std::shared_ptr<tavPribor> CurrentPribor() const;

    controls::RecordListFrame* fraPribors = nullptr;
    QGroupBox* fraPribor = nullptr;
    QLineEdit *txtNameForList = nullptr, *txtName = nullptr, *txtCertificate = nullptr, *txtDuration = nullptr,
              *txtCertificate_Verification = nullptr;
    QCheckBox* chkDefault = nullptr;
    QPushButton *cmdPrinat = nullptr, *cmdClose = nullptr;

private:
    void ShowPribor();
    void StoreField(QLineEdit* box);

    Servis::PriborList collPribors;
    bool blnShowing = false;
};
