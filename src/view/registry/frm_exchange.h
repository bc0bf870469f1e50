#pragma once
// "Прямое взаимодействие": the registry portal's exchange window. It owns one tavExchange and
// drives it: the declarant, the request kind, the object kind, the schema version, the basis,
// region and district (from the program's XSD/REQ/KLADR.xml, the user's copy first), the
// cadastral number (the last 20 sent) and the date of works; commands "Отправить", "Обновить",
// "Состояние", "Сохранить документы...", "Удалить заявку" and "Закрыть"; the status list and the
// wait's progress bar; and "Перечень изменений", shown while the kind list names the plan sent
// and the project's own plan concerns a registered object (the change list editor's opener).
//
// Without the portal settings (keys "Host" and "Namespace" of section "Exchange") the portal
// commands are disabled, their tooltip naming the keys; without the region file, sending is.
// The choices are remembered: the project's request declarant, kind, basis and cadastral numbers
// (set on sending; the project then counts as modified), the settings' "OKS", "Region",
// "District" and the schema index ("VersionSchemaReq" for requests, "VersionSchema" for
// statements).

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class tavExchange;

class frmExchange : public QDialog {
    Q_OBJECT
public:
    explicit frmExchange(QWidget* parent = nullptr);
    ~frmExchange() override;

    // Loads the window, shows it modally and answers the result code.
    int Show();
    void Form_Load();

    // Whether the request carrying the project's own plan takes a change list: a boundary plan
    // with works on an existing object, a technical plan of an existing object that is not an
    // inspection act.
    static bool IsChangeListRequest();

    // The handlers, as the user's actions call them.
    void cmdGKUIS_Click();
    void cmdClose_Click();
    void cmdSend_Click();
    void cmdRefresh_Click();
    void cmdState_Click();
    void cmdSaveDocs_Click();
    void cmdDelete_Click();
    void cboType_Click();
    void cboRegion_Click();

    // The request kind of the kind list's choice.
    quint8 RequestKind() const;
    tavExchange& Exchange() { return *exchange_; }
    // Not while a call runs: its wait is under way.
    void reject() override;

    QLabel* lblRequest = nullptr;
    QComboBox *cboDeclarant = nullptr, *cboType = nullptr, *cboObject = nullptr, *cboVersion = nullptr,
              *cboBasis = nullptr, *cboRegion = nullptr, *cboDistrict = nullptr, *cboCadNum = nullptr;
    QDateEdit* dtpDate = nullptr;
    QCheckBox *chkSaveBeforeSend = nullptr, *chkAll = nullptr;
    QListWidget* lstStatus = nullptr;
    QProgressBar* prbWait = nullptr;
    QTreeWidget* lstRequests = nullptr;
    QPlainTextEdit* txtState = nullptr;
    QPushButton *cmdSend = nullptr, *cmdRefresh = nullptr, *cmdState = nullptr, *cmdSaveDocs = nullptr,
                *cmdDelete = nullptr, *cmdGKUIS = nullptr, *cmdClose = nullptr;

private:
    void LoadRegions();
    void FillVersions();
    void UpdateCommands();
    void SetBusy(bool busy);
    bool EnsureConnected();
    QString ChosenRequest() const;
    void AddStatus(const QString& text);

    std::unique_ptr<tavExchange> exchange_;
    bool connected_ = false;
    bool busy_ = false;
    bool regionsLoaded_ = false;
    QString regionFile_;
};
