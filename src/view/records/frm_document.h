#pragma once
// The document list editor "Документ": the one dialog in which every window that holds documents
// edits them, a list of documents or a single one, in a context given by the one-byte code
// bytStatus (the table in document_contexts.h says, for each, the mode, where the documents
// come from, where OK puts them, which frames show and which file types the images take).
//
// The public members live in one program-wide record (frmDocument::data()) that outlives a
// showing: the opener sets bytStatus and its input (collDocuments or strDocumentsCurrent, and
// optionally strFilter), shows a new frmDocument and reads the record after it closed. OK sets
// bytStatus to 101 in single-document contexts and IsOk in all; closing clears strFilter.
//
// While blnLoading is set the program itself fills the list or the fields: field changes are not
// written into the document then. A document's fields are shown and editable exactly while one
// line is selected.

#include <QDialog>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;
class tavDocument;
class tavGrid;
class tavText;

class frmDocument : public QDialog {
    Q_OBJECT
public:
    struct Data {
        OrderedCollection<std::shared_ptr<tavDocument>> collDocuments;
        QString strDocumentsCurrent;
        quint8 bytStatus = 0;
        bool IsOk = false;
        QString strFilter;
    };
    // The program-wide public members (fresh after Servis::ResetState() is not needed: the
    // opener sets them before every showing).
    static Data& data();

    explicit frmDocument(QWidget* parent = nullptr);
    ~frmDocument() override;

    // Loads the window, shows it modally (through controls::ShowModal) and unloads it.
    int Show();

    // The contexts' facts for the current bytStatus.
    static bool IsStatusSingle();
    static bool IsStatus2014();
    static bool IsNotImage();

    // Rebuilds the list from collDocuments; with blnFromStr first rebuilds collDocuments from the
    // context's source (the project's source or request documents, or strDocumentsCurrent).
    void LoadDocuments(bool blnFromStr);

    // The controls, under their names.
    QListWidget* lstDocuments = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDel = nullptr, *cmdUp = nullptr, *cmdDown = nullptr;
    QPushButton *cmdSave = nullptr, *cmdLoad = nullptr, *cmdPrinat = nullptr, *cmdClose = nullptr;
    QGroupBox *fraDoc = nullptr, *fraTxt = nullptr, *fraKart = nullptr;
    QComboBox* cboCode = nullptr;
    QToolButton* cmdFind = nullptr;
    QToolButton* cmdFindTempate[2] = {nullptr, nullptr};
    QLineEdit *txtName = nullptr, *txtSeries = nullptr, *txtNumber = nullptr, *txtIssueOrgan = nullptr;
    QLineEdit *txtRegister = nullptr, *txtDesc = nullptr, *txtListov = nullptr, *txtScale = nullptr, *txtForm = nullptr;
    QLabel *lblDate1 = nullptr, *lblIssueOrgan = nullptr, *lblRegister = nullptr, *lblForm = nullptr;
    tavText *txtDate1 = nullptr, *txtDateCreate = nullptr, *txtDateUpdate = nullptr;
    tavGrid* tavFGimage = nullptr;
    QCheckBox *chkNotSign = nullptr, *chkToIsh = nullptr, *chkToDeclaration = nullptr;
    QMenu* mnuLstDocuments = nullptr;
    QAction *mnuLstDocumentsCopy = nullptr, *mnuLstDocumentsPaste = nullptr, *mnuLstDocumentsFromXML = nullptr;
    QMenu* mnuLstDocumentsExportTo = nullptr;
    QAction* mnuLstDocumentsExport[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

    // The handlers, under their events (the tests call them as the user's actions would).
    void lstDocuments_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void cboCode_Click();
    void FieldChanged();
    void tavFGimage_LostFocus();
    // Templates, frequent values, kind search, clipboard, basis (frm_document_commands.cpp).
    void cmdFind_Click();
    void cmdFindTempate_Click(int index);
    void cmdFindTempate_MouseUp(int index, int button);
    void cmdSave_Click();
    void cmdLoad_Click();
    void mnuLstDocumentsCopy_Click();
    void mnuLstDocumentsPaste_Click();
    void mnuLstDocumentsExport_Click(int index);
    // The details of registry extracts chosen in the open dialog (frm_document_xml.cpp).
    void mnuLstDocumentsFromXML_Click();
    // Sets the menu items' states and pops the menu up at the pointer.
    void ShowListMenu();
    // The clipboard text of the selected documents.
    QString ClipboardText() const;

    // The kind list's position of a dictionary row; the extra item of a code the list lacks.
    int KindItemCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void FillKinds();
    void ApplyLocks();
    void RefreshSelection();
    void StoreFields(bool keepLine);
    void ShowFields();
    void ShowKind(const QString& code);
    QString ChosenCode() const;
    int SelectedCount() const;
    bool blnLoading = false;
    qint32 lngCurrent = -1;
    // Per kind-list position: the dictionary row it shows, or -1 for the extra item holding a
    // code the list lacks (its code in extraCode_).
    QList<int> kindRows_;
    QString extraCode_;
};
