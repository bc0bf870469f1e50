#pragma once
// "Настройка справочника КЛАДР": fills and empties the program's classifier database from the
// official dBASE files in a folder of the user's (section "KLADR", key "strKLADRpath"): lists the
// folder's regions and the districts of the chosen region, copies a region or a district, empties
// the database and compacts it, links to the download address of the files (key "strKLADRurl";
// without it the link is disabled). Two hidden commands export the regions and the
// abbreviations to XML. Before anything changes the database the picker's connection is closed
// (blnReSet becomes true; the picker reopens it afterwards). Copies and emptying run beside the
// window, which stays live.

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

#include "kladr/folder.h"

class QComboBox;
class QLabel;
class QPushButton;
class frmKLADR;

class frmKladrEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmKladrEdit(frmKLADR* picker, QWidget* parent = nullptr);
    ~frmKladrEdit() override;

    // Loads, shows modally (controls::ShowModal), stores the folder.
    int Show();

    bool blnReSet = false;
    QString strFolder;

    QLabel* lblDownload = nullptr;
    QPushButton *cmdSetFolder = nullptr, *cmdClearRows = nullptr, *cmdClear = nullptr;
    QComboBox *cboRegion = nullptr, *cboDistrict = nullptr;
    QPushButton *cmdAddRegion = nullptr, *cmdAddDistrict = nullptr;
    QPushButton* cmdToXML[2] = {nullptr, nullptr};

    void OpenKladrFolder();
    bool ChooseKladrFolder(bool blnSocr);
    void cboRegion_Click();
    void cboDistrict_Click();
    void cmdAddRegion_Click();
    void cmdAddDistrict_Click();
    void cmdClearRows_Click();
    void cmdSetFolder_Click();
    void cmdToXML_Click(int index);
    void lblDownload_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void ReleasePickerDB();
    // Copies the rows under the first `digits` of the code chosen in `combo` into the database,
    // beside the window, with `button` telling the work and then `done`.
    void CopyChosenPrefix(QComboBox* combo, int digits, QPushButton* button, const QString& done);
    // Runs the work beside the window (which stays live, its commands disabled) and raises what it raised.
    void RunBeside(const std::function<void()>& work);

    frmKLADR* picker_;
    std::optional<Kladr::FolderIndex> index_;
    std::vector<Kladr::Row> regions_, districts_;
    bool filling_ = false;
};
