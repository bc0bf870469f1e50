#pragma once
// The customer frame "fraClient": the fields of one customer (tavClient) with its documents and
// addresses, laid out for the project type and the customer's kind. The customer editor embeds
// it beside its list; the map-plan's applicant editor embeds it alone.
//
// The frame edits the customer its owner names through Current(), read afresh on every change:
// each edit is written into that customer at once in its stored form (trimmed texts, "-" for an
// empty surname, the dictionary's code for a governance row), so the owner only decides when the
// customer goes back to the project. A change of a name field or of the kind is announced by
// ListTextChanged, for an owner whose list shows the customer's name.
//
// The layout is a map of control states (client_layout.h) kept for a showing and put on the
// controls after every change; the owner runs its steps in the order its window opens:
// ResetLayout, FillGovernanceList, LoadClientToFra, SelectionLayout, ApplyProjectTypeRules.
// The identity document, the power of attorney and the two addresses open the document list
// editor and the address editor of this library modally and change the customer only when they
// are accepted.

#include <QGroupBox>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "common/collection.h"
#include "view/records/client_layout.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class tavClient;
class tavText;

// The frame's controls, under their names. The customer editor carries the same pointers, so
// its callers reach the frame's controls as the window's own.
struct ClientFrameControls {
    QComboBox *cboType = nullptr, *cboPredstavitel = nullptr, *cboDov = nullptr, *cboGovernance_Code = nullptr;
    QLineEdit *txtSurname = nullptr, *txtFirst = nullptr, *txtPatronymic = nullptr, *txtName = nullptr;
    QLineEdit *txtAppointment = nullptr, *txtSNILS = nullptr, *txtCountry = nullptr, *txtRegNumber = nullptr;
    QLineEdit *txtINN = nullptr, *txtCode_OGRN = nullptr, *txtEmail = nullptr, *txtTelephone = nullptr;
    tavText* txtRegDate = nullptr;
    QCheckBox *chkDeclarant = nullptr, *chkKPnotAgent = nullptr;
    QPushButton *cmdDocument = nullptr, *cmdDocumentDov = nullptr, *cmdAddress = nullptr, *cmdAddressUr = nullptr;
};

class ClientFrame : public QGroupBox, public ClientFrameControls {
    Q_OBJECT
public:
    using Clients = OrderedCollection<std::shared_ptr<tavClient>>;

    // current names the customer the frame edits (none: edits go nowhere).
    ClientFrame(std::function<std::shared_ptr<tavClient>()> current, QWidget* parent = nullptr);
    ~ClientFrame() override;

    // The steps of a showing, in the order a window runs them (see above).
    void ResetLayout();
    void FillGovernanceList();
    // Shows the current customer; the representative and power-of-attorney lists offer the
    // texts of all (the current one among them), each once.
    void LoadClientToFra(const Clients& all);
    // The owner's selection: every control takes the frame's state, an enabled frame then the
    // button states; complex works fix the kind.
    void SelectionLayout(bool frameEnabled);
    // The project's rules, once a window opens, after the first customer's layout.
    void ApplyProjectTypeRules();

    // A person's consent to the processing of personal data, made by the owner; unset: the
    // button stays disabled.
    std::function<void()> consent;

    // The layout as the rules left it.
    const Records::ClientLayout& layout() const { return layout_; }

    // The handlers (the tests call them as the user's actions would).
    void cboType_Click();
    void txtName_LostFocus();
    void cmdDocument_Click();
    void cmdDocumentDov_Click();
    void cmdAddress_Click();
    void cmdAddressUr_Click();

signals:
    // A name field or the kind changed: the customer's list text may read otherwise.
    void ListTextChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void ShowGovernance(const QString& code);
    void ApplyLayout();
    void Relayout(void (*rule)(Records::ClientLayout&, const Records::ClientLayoutFacts&,
                               const Records::ClientCaptionFacts&));
    // Runs a field's store on the current customer, when there is one.
    void Store(void (*write)(tavClient&, ClientFrame&));
    // Edits one of the customer's documents (identity: status 1; power of attorney: 11).
    void EditDocument(bool dov);
    // Edits one of the customer's addresses in place.
    void EditAddress(bool ur);
    Records::ClientLayoutFacts Facts() const;
    Records::ClientCaptionFacts Captions() const;

    std::function<std::shared_ptr<tavClient>()> current_;
    Records::ClientLayout layout_;
    QHash<QString, QWidget*> controls_;
    QGridLayout* frameGrid_ = nullptr;
    // The governance list's extra item for a code the dictionary lacks (its code); empty: none.
    QString extraGovernance_;
};
