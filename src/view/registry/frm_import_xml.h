#pragma once
// "Настройки импорта из XML": how registry XML files are read into the project. Shown once per
// batch of imported files; the import runs only when the user leaves it with "Импорт". It loads
// the options into its boxes and on acceptance writes six of them into the program's globals and
// the others, in one save of Setting.xml, as keys of section "ImportXML". A save that fails is
// told, changes nothing and leaves the dialog open.

#include <QDialog>
#include <QString>
#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmImportXML : public QDialog {
    Q_OBJECT
public:
    explicit frmImportXML(QWidget* parent = nullptr);

    // Shows the dialog modally; answers blnOk.
    static bool ShowImportXML(QWidget* parent = nullptr);

    void Form_Load();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void chkImportXMLParcels_Click();

    // The number of the selected parcel kind (0 with none selected); the position of the first
    // entry of a number (0 when none has it).
    int UchTypeNumber() const;
    int UchTypeIndex(int number) const;

    bool blnOk = false;

    QGroupBox *fraEGRN = nullptr, *fraKPT = nullptr, *fraKPTLoad = nullptr, *fraEGRP = nullptr, *fraMP = nullptr,
              *fraCommon = nullptr;
    QCheckBox *chkXtoYxml = nullptr, *chkImportXMLReplace = nullptr, *chkImportXMLParcelsSubs = nullptr;
    QLabel* lblImportUchType = nullptr;
    QComboBox* cboImportUchType = nullptr;
    QCheckBox *chkXtoYxmlKPT = nullptr, *chkImportXMLSmeg = nullptr, *chkImportXMLdoubleKN = nullptr,
              *chkImportXMLVisibleOnly = nullptr, *chkImportXMLsax = nullptr;
    QCheckBox *chkImportXMLParcels = nullptr, *chkImportXMLtempory = nullptr, *chkImportXMLRealty = nullptr,
              *chkImportXMLBound = nullptr, *chkImportXMLSpecialZone = nullptr, *chkImportXMLTerritorialZone = nullptr,
              *chkImportXMLoms = nullptr;
    QCheckBox *chkImportCertificationEGRP = nullptr, *chkDeleteZeroEGRP = nullptr, *chkImportDocumentEGPR = nullptr;
    QCheckBox *chkXtoYxmlMP = nullptr, *chkImportXMLReplaceTP = nullptr;
    QCheckBox *chkNameToNomerXml = nullptr, *chkAddElaborationXML = nullptr, *chkVnutrToVnesh = nullptr,
              *chkImportVirtualKonturs = nullptr;
    QPushButton *cmdPrinat = nullptr, *cmdClose = nullptr;
};
