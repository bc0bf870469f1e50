#pragma once
// The address editor "Описание местоположения (адрес)": one tavAddress edited field by field,
// with the classifier codes, the region, the ten levels with their types, the planning-structure
// element, the two free texts, the choice between an address and a location description, and the
// basis document. The caller sets objAddress (and blnNotDocument, blnKP for this showing), shows
// the window and reads blnOk; on true the edited values are already in objAddress, the very
// object given. A failed OK leaves objAddress as it was and the window open.
//
// The layout follows the project facts (common/project_facts.h); the type lists come from the
// address-object types file under the newest schemas, else from the classifiers.

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class tavAddress;
class tavDocument;
class tavText;

class frmAddress : public QDialog {
    Q_OBJECT
public:
    explicit frmAddress(QWidget* parent = nullptr);
    ~frmAddress() override;

    std::shared_ptr<tavAddress> objAddress;
    bool blnNotDocument = false;
    bool blnKP = false;
    bool blnOk = false;

    // Loads the window, shows it modally (through controls::ShowModal) and unloads it.
    int Show();

    // Puts an address into the controls: 0 everything, 1 only the codes, 2 everything but the
    // codes. Nothing happens for no address.
    void LoadToFra(const std::shared_ptr<tavAddress>& objAddressTemp, quint8 bytType);

    // The eleven type boxes, in the order of the address's levels.
    enum TypeBox { District, City, UrbanDistrict, SovietVillage, Locality, PlanningElement, Street, Level1, Level2, Level3, Apartment, TypeBoxCount };

    // The controls, under their names.
    QLineEdit *txtOKATO = nullptr, *txtOKTMO = nullptr, *txtKLADR = nullptr, *txtFIAS = nullptr, *txtPostal = nullptr;
    QCheckBox* chkRF = nullptr;
    QComboBox* cboRegionKod = nullptr;
    QComboBox* cboType[TypeBoxCount] = {};
    QLineEdit* txtName[TypeBoxCount] = {};
    QGroupBox *fraStructure = nullptr, *fraIsAddress = nullptr, *fraPlanningElement = nullptr, *fraStreet = nullptr;
    QGroupBox *fraLevel1 = nullptr, *fraLevel2 = nullptr, *fraLevel3 = nullptr, *fraApartment = nullptr;
    QPlainTextEdit *txtOther = nullptr, *txtNote = nullptr;
    QLabel *lblOther = nullptr, *lblNote = nullptr, *lblIsAddressDate = nullptr;
    QRadioButton* optIsAddress[2] = {nullptr, nullptr};
    tavText* txtIsAddressDate = nullptr;
    QPushButton *cmdDocument = nullptr, *cmdPrinat = nullptr, *cmdClose = nullptr, *cmdSave = nullptr, *cmdLoad = nullptr;
    QPushButton *cmdClear = nullptr, *cmdFromProject = nullptr, *cmdKLADR = nullptr, *cmdFindByCode = nullptr;
    QToolButton *cmdRegionSave = nullptr, *cmdUpdateNote = nullptr;

    // The handlers (the tests call them as the user's actions would).
    void cmdPrinat_Click();
    void cmdClose_Click();
    void cmdClear_Click();
    void cmdFromProject_Click();
    void cmdSave_Click();
    void cmdLoad_Click();
    void cmdRegionSave_Click();
    void cmdDocument_Click();
    void cmdUpdateNote_Click();
    void txtPostal_LostFocus();
    void cboType_GotFocus(int index);
    void cboType_LostFocus(int index);
    void optIsAddress_Click();
    // "Выбрать коды..." (the classifier's picker) and "Найти онлайн", through the opener table.
    void cmdKLADR_Click();
    void cmdFindByCode_Click();
    // The editor's fields as one line (for the online search).
    QString FieldsText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void FillTypeLists(bool newSchema);
    // The type lists from the registry's classifiers (older schemas, or no types file).
    void FillClassifierTypes();
    void SaveFromFra(tavAddress& address);
    void SetCaptionDocument();
    void EnableFinders();
    void MarkLengths();
    void MarkTypeName(int index);
    QString TypeText(int index) const;
    void SetTypeText(int index, const QString& text);
    std::shared_ptr<tavDocument> workDoc_;
    quint8 projectType_ = 0;  // the editor's project type
    bool newSchema_ = false;
    QString rememberedType_[TypeBoxCount];
};
