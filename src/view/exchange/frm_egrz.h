#pragma once
// "Выберите папку": the folder and the options of the coordinate exports. Mode (bytStatus) 1 the
// CSV/TXT/ТехноКад lists, 2 MapInfo, 3 QNT. The folder is chosen in one tree of folders, with
// the chosen path shown below it and a new folder made under it. OK stores the options of the
// mode in the settings (written at exit) and gives the folder; a field separator that equals the
// decimal separator is refused and the dialog stays.

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

class frmEGRZ : public QDialog {
    Q_OBJECT
public:
    // status: 1, 2 or 3 as above; initDir: the project's path (its folder is shown first).
    frmEGRZ(quint8 status, const QString& initDir, QWidget* parent = nullptr);

    // Shows the dialog modally: the chosen folder ending in "/", empty when cancelled.
    static QString ShowEGRZ(quint8 status, const QString& initDir, QWidget* parent = nullptr);

    void Form_Load();
    void cboCSVformat_Click();
    void Dir1_Change(const QString& folder);
    void cmdNewDir_Click();
    // False when the options are refused (the dialog stays).
    bool cmdOK_Click();
    void cmdCancel_Click();

    // The folder shown in the tree.
    const QString& Folder() const { return folder_; }
    // The folder chosen on OK ("" until then).
    const QString& strInitDirExpEGRZ() const { return result_; }

    QTreeView* Dir1 = nullptr;
    QLabel* lblPath = nullptr;
    QLineEdit* txtNewDir = nullptr;
    QPushButton* cmdNewDir = nullptr;
    QLabel* lblCSVformat = nullptr;
    QComboBox* cboCSVformat = nullptr;
    QGroupBox* frmSeparate = nullptr;
    std::array<QRadioButton*, 5> optSep{};  // 1 to 4
    QGroupBox* frmCommaPointSep = nullptr;
    std::array<QRadioButton*, 3> optCommaPointSep{};
    QCheckBox* chkEGRZyx = nullptr;
    QCheckBox* chkMifMidTochki = nullptr;
    QCheckBox* chkExportWGS84 = nullptr;
    QCheckBox* chkMifMid = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    // Opens the tree at the shown folder and selects it.
    void Reveal();

    quint8 bytStatus_;
    QString strInitDir_;
    QString folder_;
    QString result_;
    QFileSystemModel* dirs_ = nullptr;
    bool revealing_ = false;
};
