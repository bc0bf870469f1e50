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
// The frame is ClientFrame (frm_client_frame.h), editing the selected customer; its controls are
// also reachable here under their names (ClientFrameControls).

#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "view/records/client_layout.h"
#include "view/records/frm_client_frame.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class tavClient;
class tavText;

class frmClient : public QDialog, public ClientFrameControls {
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
    const Records::ClientLayout& layout() const { return fraClient->layout(); }

    // The controls, under their names.
    QListWidget* lstClients = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDel = nullptr, *cmdSave = nullptr, *cmdLoad = nullptr;
    QPushButton *cmdPrinat = nullptr, *cmdClose = nullptr;
    tavText* txtDate = nullptr;
    QLabel* lblDate = nullptr;
    QMenu* mnuLst = nullptr;
    QAction *mnuLstCopy = nullptr, *mnuLstPaste = nullptr;
    ClientFrame* fraClient = nullptr;  // its controls are also this window's (ClientFrameControls)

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
    // The frame's handlers.
    void txtName_LostFocus();
    void cmdDocument_Click();
    void cmdDocumentDov_Click();
    void cmdAddress_Click();
    void cmdAddressUr_Click();
    // The consent of the selected customer to the processing of personal data, from the template
    // Templates/Text/Agreement over the working copy (unsaved edits included); the project's
    // customers are not touched.
    void MakeAgreement();

private:
    void buildControls();
    void Form_Load();
    void UpdateListItem();
    void SaveClientsToProject();
    // The selected customer, or none.
    std::shared_ptr<tavClient> Current() const;
    void Select(qsizetype first, qsizetype last);

    bool dateFilled_ = false;
    bool inSelection_ = false;
};
