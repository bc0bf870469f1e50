#pragma once
// The customer editor "Заказчик": the project's customers and declarants, a list on the left
// and the selected customer's fields in the frame fraClient on the right.
//
// The working copy collClients lives in one program-wide record (frmClient::data()), built
// anew from the project's strClients each time the window opens; every edit of the frame goes
// into the selected customer at once, and only OK writes the copy back to the project (leaving
// out customers without any name, OGRN or INN) with the works-acceptance date. "Сохранить в
// шаблоны" and the regular-customers list change the archive strClientsT at once.
//
// The frame's layout for the project type and the customer's kind is a map of control states
// (client_layout.h) that the window keeps for a showing and puts on its controls.

#include <QDialog>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "view/records/client_layout.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class tavClient;
class tavText;

class frmClient : public QDialog {
    Q_OBJECT
public:
    struct Data {
        OrderedCollection<std::shared_ptr<tavClient>> collClients;
    };
    static Data& data();

    explicit frmClient(QWidget* parent = nullptr);
    ~frmClient() override;

    // Loads the window, shows it modally (through controls::ShowModal) and unloads it; blnOk
    // tells whether OK wrote the customers to the project.
    int Show();
    bool blnOk = false;

    // Rebuilds the list from collClients (first from the project's strClients with blnFromStr)
    // and selects the first entry.
    void LoadClientToList(bool blnFromStr);
    // The selected customer's position in collClients (from 1); 0 when the list has no current entry.
    qint32 ClientIndex() const;
    // The clipboard text of the selected customers.
    QString ClientsToClipboard() const;
    // Appends the customers of a clipboard text and selects exactly them; answers how many.
    qsizetype PasteClients(const QString& text);
    // The frame's layout as the rules left it.
    const Records::ClientLayout& layout() const { return layout_; }

    // The controls, under their names.
    QListWidget* lstClients = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDel = nullptr, *cmdSave = nullptr, *cmdLoad = nullptr;
    QPushButton *cmdPrinat = nullptr, *cmdClose = nullptr;
    tavText* txtDate = nullptr;
    QLabel* lblDate = nullptr;
    QMenu* mnuLst = nullptr;
    QAction *mnuLstCopy = nullptr, *mnuLstPaste = nullptr;
    QGroupBox* fraClient = nullptr;
    QComboBox *cboType = nullptr, *cboPredstavitel = nullptr, *cboDov = nullptr, *cboGovernance_Code = nullptr;
    QLineEdit *txtSurname = nullptr, *txtFirst = nullptr, *txtPatronymic = nullptr, *txtName = nullptr;
    QLineEdit *txtAppointment = nullptr, *txtSNILS = nullptr, *txtCountry = nullptr, *txtRegNumber = nullptr;
    QLineEdit *txtINN = nullptr, *txtCode_OGRN = nullptr, *txtEmail = nullptr, *txtTelephone = nullptr;
    tavText* txtRegDate = nullptr;
    QCheckBox *chkDeclarant = nullptr, *chkKPnotAgent = nullptr;
    QPushButton *cmdDocument = nullptr, *cmdDocumentDov = nullptr, *cmdAddress = nullptr, *cmdAddressUr = nullptr;

    // The handlers (the tests call them as the user's actions would).
    void lstClients_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdSave_Click();
    void cmdLoad_Click();
    void ShowLstMenu();
    void mnuLstCopy_Click();
    void mnuLstPaste_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void cboType_Click();
    void txtName_LostFocus();
    void cmdDocument_Click();
    void cmdDocumentDov_Click();
    void cmdAddress_Click();
    void cmdAddressUr_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildFrame();
    void Form_Load();
    void LoadClientToFra();
    void UpdateListItem();
    void SaveClientsToProject();
    void ShowGovernance(const QString& code);
    void ApplyLayout();
    void Relayout(void (*rule)(Records::ClientLayout&, const Records::ClientLayoutFacts&,
                               const Records::ClientCaptionFacts&));
    // The selected customer, or none.
    std::shared_ptr<tavClient> Current() const;
    // Runs a field's store on the selected customer, when there is one.
    void Store(void (*write)(tavClient&, frmClient&));
    Records::ClientLayoutFacts Facts() const;
    Records::ClientCaptionFacts Captions() const;
    void Select(qsizetype first, qsizetype last);

    Records::ClientLayout layout_;
    QHash<QString, QWidget*> controls_;
    QGridLayout* frameGrid_ = nullptr;
    bool dateFilled_ = false;
    bool inSelection_ = false;
    // The governance list's extra item for a code the dictionary lacks (its code); empty: none.
    QString extraGovernance_;
};
