// The customer editor's frame: its controls, showing the selected customer, storing each change
// in its stored form at once, the layout map put on the controls, and the document and address
// buttons.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <algorithm>
#include <functional>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_facts.h"
#include "common/validators.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/client.h"
#include "view/records/frm_client.h"
#include "view/records/record_openers.h"

namespace {

// Runs one step of showing a customer; a failing step is passed over.
void ClientStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError&) {
    }
}

}  // namespace

// ---- building ------------------------------------------------------------------------------------

void frmClient::buildFrame() {
    fraClient = new QGroupBox(QStringLiteral("Заказчик "), this);
    fraClient->setObjectName(QStringLiteral("fraClient"));
    frameGrid_ = new QGridLayout(fraClient);
    const auto keep = [this](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        controls_.insert(w->objectName(), w);
    };
    const auto label = [&](const char* name) {
        auto* l = new QLabel(fraClient);
        keep(l, name);
        return l;
    };
    const auto line = [&](const char* name) {
        auto* e = new QLineEdit(fraClient);
        keep(e, name);
        return e;
    };
    const auto combo = [&](const char* name, bool typing) {
        auto* c = new QComboBox(fraClient);
        c->setEditable(typing);
        if (typing) c->setInsertPolicy(QComboBox::NoInsert);
        keep(c, name);
        return c;
    };
    const auto push = [&](const char* name) {
        auto* b = new QPushButton(fraClient);
        b->setAutoDefault(false);
        keep(b, name);
        return b;
    };
    const auto check = [&](const char* name) {
        auto* b = new QCheckBox(fraClient);
        keep(b, name);
        return b;
    };

    cboType = combo("cboType", false);
    cboType->addItems({QStringLiteral("Физическое лицо; Индивидуальный предприниматель"), QStringLiteral("Юридическое лицо"),
                       QStringLiteral("Орган гос.власти, местного самоуправления"),
                       QStringLiteral("Иностранное юридическое лицо")});
    txtSurname = line("txtSurname");
    txtFirst = line("txtFirst");
    txtPatronymic = line("txtPatronymic");
    txtName = line("txtName");
    txtName->installEventFilter(this);
    txtAppointment = line("txtAppointment");
    txtSNILS = line("txtSNILS");
    txtSNILS->setInputMask(QStringLiteral("999-999-999 99"));
    txtCountry = line("txtCountry");
    txtRegNumber = line("txtRegNumber");
    cboPredstavitel = combo("cboPredstavitel", true);
    cboDov = combo("cboDov", true);
    cboGovernance_Code = combo("cboGovernance_Code", false);
    cboGovernance_Code->setMinimumContentsLength(20);
    cboGovernance_Code->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txtINN = line("txtINN");
    txtCode_OGRN = line("txtCode_OGRN");
    txtRegDate = new tavText(fraClient);
    keep(txtRegDate, "txtRegDate");
    txtEmail = line("txtEmail");
    txtTelephone = line("txtTelephone");
    chkDeclarant = check("chkDeclarant");
    chkKPnotAgent = check("chkKPnotAgent");
    cmdDocument = push("cmdDocument");
    cmdDocumentDov = push("cmdDocumentDov");
    cmdAddress = push("cmdAddress");
    cmdAddressUr = push("cmdAddressUr");

    // Rows of label and box pairs, two pairs to a row; the wide boxes take the whole row.
    QGridLayout& g = *frameGrid_;
    g.addWidget(cboType, 0, 0, 1, 4);
    g.addWidget(label("lblName"), 1, 0);
    g.addWidget(txtName, 1, 1, 1, 3);
    g.addWidget(label("lblSurname"), 2, 0);
    g.addWidget(txtSurname, 2, 1);
    g.addWidget(label("lblFirst"), 2, 2);
    g.addWidget(txtFirst, 2, 3);
    g.addWidget(label("lblPatronymic"), 3, 0);
    g.addWidget(txtPatronymic, 3, 1);
    g.addWidget(label("lblAppointment"), 3, 2);
    g.addWidget(txtAppointment, 3, 3);
    g.addWidget(txtSNILS, 3, 3);
    g.addWidget(label("lblCountry"), 4, 0);
    g.addWidget(txtCountry, 4, 1);
    g.addWidget(label("lblRegNumber"), 4, 2);
    g.addWidget(txtRegNumber, 4, 3);
    g.addWidget(label("lblINN"), 5, 0);
    g.addWidget(txtINN, 5, 1);
    g.addWidget(label("lblCode_OGRN"), 5, 2);
    g.addWidget(txtCode_OGRN, 5, 3);
    g.addWidget(label("lblRegDate"), 6, 0);
    g.addWidget(txtRegDate, 6, 1);
    g.addWidget(label("lblGovernance_Code"), 7, 0);
    g.addWidget(cboGovernance_Code, 7, 1, 1, 3);
    g.addWidget(label("lblPredstavitel"), 8, 0);
    g.addWidget(cboPredstavitel, 8, 1, 1, 3);
    g.addWidget(label("lblDov"), 9, 0);
    g.addWidget(cboDov, 9, 1, 1, 3);
    g.addWidget(label("lblEmail"), 10, 0);
    g.addWidget(txtEmail, 10, 1);
    g.addWidget(label("lblTelephone"), 10, 2);
    g.addWidget(txtTelephone, 10, 3);
    g.addWidget(chkDeclarant, 11, 0, 1, 4);
    g.addWidget(chkKPnotAgent, 12, 0, 1, 4);
    g.addWidget(cmdDocument, 13, 0, 1, 4);
    g.addWidget(cmdDocumentDov, 14, 0, 1, 4);
    g.addWidget(cmdAddress, 15, 0, 1, 4);
    g.addWidget(cmdAddressUr, 16, 0, 1, 4);
    g.setColumnStretch(1, 1);
    g.setColumnStretch(3, 1);
    g.setRowStretch(17, 1);

    layout_ = Records::InitialClientLayout();
    ApplyLayout();

    // Each change is stored at once in its stored form.
    const auto onText = [this](QLineEdit* e, void (*write)(tavClient&, frmClient&), bool relist) {
        connect(e, &QLineEdit::textChanged, this, [this, write, relist] {
            Store(write);
            if (relist) UpdateListItem();
        });
    };
    onText(txtSurname, [](tavClient& c, frmClient& f) {
        const QString t = f.txtSurname->text().trimmed();
        c.Surname = t.isEmpty() ? QStringLiteral("-") : t;
    }, true);
    onText(txtFirst, [](tavClient& c, frmClient& f) { c.First = f.txtFirst->text().trimmed(); }, true);
    onText(txtPatronymic, [](tavClient& c, frmClient& f) { c.Patronymic = f.txtPatronymic->text().trimmed(); }, true);
    onText(txtName, [](tavClient& c, frmClient& f) { c.Name = f.txtName->text().trimmed(); }, true);
    onText(txtAppointment, [](tavClient& c, frmClient& f) { c.Appointment = f.txtAppointment->text().trimmed(); }, false);
    onText(txtSNILS, [](tavClient& c, frmClient& f) {
        // The mask's own characters alone are no number.
        static const QRegularExpression digit(QStringLiteral("\\d"));
        const QString t = f.txtSNILS->text().trimmed();
        c.SNILS = t.contains(digit) ? t : QString();
    }, false);
    onText(txtCountry, [](tavClient& c, frmClient& f) { c.Country = f.txtCountry->text().trimmed(); }, true);
    onText(txtRegNumber, [](tavClient& c, frmClient& f) { c.RegNumber = f.txtRegNumber->text().trimmed(); }, false);
    onText(txtINN, [](tavClient& c, frmClient& f) { c.INN = f.txtINN->text(); }, false);
    onText(txtCode_OGRN, [](tavClient& c, frmClient& f) { c.Code_OGRN = f.txtCode_OGRN->text(); }, false);
    onText(txtEmail, [](tavClient& c, frmClient& f) { c.Email = f.txtEmail->text(); }, false);
    onText(txtTelephone, [](tavClient& c, frmClient& f) { c.Telephone = f.txtTelephone->text(); }, false);
    connect(txtCode_OGRN, &QLineEdit::textChanged, this, [this] { Servis::MarkOgrnText(*txtCode_OGRN); });
    connect(txtEmail, &QLineEdit::textChanged, this, [this] { Servis::MarkEmailText(*txtEmail); });
    connect(cboPredstavitel, &QComboBox::editTextChanged, this, [this] {
        Store([](tavClient& c, frmClient& f) { c.Predstavitel = f.cboPredstavitel->currentText().trimmed(); });
    });
    connect(cboDov, &QComboBox::editTextChanged, this, [this] {
        Store([](tavClient& c, frmClient& f) { c.Dov = f.cboDov->currentText().trimmed(); });
    });
    connect(cboGovernance_Code, &QComboBox::currentIndexChanged, this, [this] {
        Store([](tavClient& c, frmClient& f) {
            const int pos = f.cboGovernance_Code->currentIndex();
            const Array2D& table = tavXSD::dicts().dicGovernanceCode;
            // The extra item holds a code the dictionary lacks: it stays until the user chooses.
            if (pos >= 0 && pos < table.Rows()) c.Governance_Code = table(pos, 1);
        });
    });
    connect(txtRegDate, &tavText::Change, this, [this] {
        Store([](tavClient& c, frmClient& f) { c.RegDate = f.txtRegDate->TextDate(); });
    });
    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { cboType_Click(); });
    connect(chkDeclarant, &QCheckBox::toggled, this, [this] {
        if (Facts().P != 1) return;
        Store([](tavClient& c, frmClient& f) { c.IsDeclarant = f.chkDeclarant->isChecked(); });
        Relayout(&Records::SetVisibleDov);
    });
    connect(chkKPnotAgent, &QCheckBox::toggled, this, [this] {
        Relayout(&Records::SetEnabledButtons);
        if (Facts().P == 3) Store([](tavClient& c, frmClient& f) { c.KPnotAgent = f.chkKPnotAgent->isChecked(); });
    });
    connect(cmdDocument, &QPushButton::clicked, this, [this] { cmdDocument_Click(); });
    connect(cmdDocumentDov, &QPushButton::clicked, this, [this] { cmdDocumentDov_Click(); });
    connect(cmdAddress, &QPushButton::clicked, this, [this] { cmdAddress_Click(); });
    connect(cmdAddressUr, &QPushButton::clicked, this, [this] { cmdAddressUr_Click(); });
}

bool frmClient::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtName && event->type() == QEvent::FocusOut) txtName_LostFocus();
    return QDialog::eventFilter(watched, event);
}

// ---- the layout -------------------------------------------------------------------------------------

Records::ClientLayoutFacts frmClient::Facts() const {
    const Servis::ProjectFacts p = Servis::CurrentProjectFacts();
    Records::ClientLayoutFacts f;
    f.P = p.bytProjectType;
    f.akt = p.bytProjectType == 1 && p.bytCodeTypeTP == 3;
    f.K = static_cast<quint8>(std::max(0, cboType->currentIndex()));
    f.declarant = chkDeclarant->isChecked();
    return f;
}

Records::ClientCaptionFacts frmClient::Captions() const { return Records::CaptionFactsOf(Current().get()); }

void frmClient::Relayout(void (*rule)(Records::ClientLayout&, const Records::ClientLayoutFacts&,
                                      const Records::ClientCaptionFacts&)) {
    rule(layout_, Facts(), Captions());
    ApplyLayout();
}

void frmClient::ApplyLayout() {
    for (auto it = layout_.cbegin(); it != layout_.cend(); ++it) {
        QWidget* w = controls_.value(it.key());
        if (!w) continue;
        const Records::ControlLayout& s = *it;
        if (auto* t = qobject_cast<tavText*>(w)) {
            t->setEnabled(s.enabled);
            t->setToolTip(s.tip);
        } else {
            w->setEnabled(s.enabled);
            w->setToolTip(s.tip);
        }
        if (!s.text.isEmpty()) {
            if (auto* l = qobject_cast<QLabel*>(w)) l->setText(s.text);
            else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(s.text);
        }
        if (!s.place.isEmpty()) {
            // Takes the other control's cell (the two are never shown together).
            QWidget* target = controls_.value(s.place);
            const int at = target ? frameGrid_->indexOf(target) : -1;
            int row = 0, col = 0, rows = 0, cols = 0;
            if (at >= 0) frameGrid_->getItemPosition(at, &row, &col, &rows, &cols);
            const int mine = frameGrid_->indexOf(w);
            int myRow = -1, myCol = -1, r2 = 0, c2 = 0;
            if (mine >= 0) frameGrid_->getItemPosition(mine, &myRow, &myCol, &r2, &c2);
            if (at >= 0 && (myRow != row || myCol != col)) {
                frameGrid_->removeWidget(w);
                frameGrid_->addWidget(w, row, col, rows, cols);
            }
        }
        w->setHidden(!s.visible);
    }
}

// ---- showing a customer -----------------------------------------------------------------------------

void frmClient::Store(void (*write)(tavClient&, frmClient&)) {
    if (const auto c = Current()) write(*c, *this);
}

void frmClient::ShowGovernance(const QString& code) {
    const QSignalBlocker block(cboGovernance_Code);
    if (!extraGovernance_.isEmpty()) {
        cboGovernance_Code->removeItem(cboGovernance_Code->count() - 1);
        extraGovernance_.clear();
    }
    qint32 row = 0;
    bool notFound = true;
    tavXSD::CodeToText(tavXSD::dicts().dicGovernanceCode, code, &row, &notFound);
    if (!notFound) {
        cboGovernance_Code->setCurrentIndex(row);
        return;
    }
    // A code the dictionary lacks (an older project, another schema) is shown as it is and kept.
    extraGovernance_ = code;
    cboGovernance_Code->addItem(code + QStringLiteral(" (нет в классификаторе)"));
    cboGovernance_Code->setCurrentIndex(cboGovernance_Code->count() - 1);
}

void frmClient::LoadClientToFra() {
    const auto c = Current();
    if (!c) return;
    const Records::ClientLayoutFacts facts = Facts();
    ClientStep([&] {
        const QSignalBlocker b1(cboPredstavitel), b2(cboDov);
        cboPredstavitel->clear();
        cboDov->clear();
        const auto add = [](QComboBox* box, const QString& text) {
            if (!text.isEmpty() && box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) box->addItem(text);
        };
        for (const auto& other : data().collClients) {
            if (!other) continue;
            add(cboPredstavitel, other->Predstavitel);
            add(cboDov, other->Dov);
        }
        cboPredstavitel->setEditText(QString());
        cboDov->setEditText(QString());
    });
    ClientStep([&] {
        {
            const QSignalBlocker block(cboType);
            cboType->setCurrentIndex(facts.P == 4 ? 2 : std::min<int>(c->ClientType, cboType->count() - 1));
        }
        cboType_Click();
    });
    ClientStep([&] {
        txtSurname->setText(c->Surname);
        txtFirst->setText(c->First);
        txtPatronymic->setText(c->Patronymic);
        txtName->setText(c->Name);
        txtAppointment->setText(c->Appointment);
        txtSNILS->setText(c->SNILS);
        txtCountry->setText(c->Country);
        txtRegNumber->setText(c->RegNumber);
        cboPredstavitel->setEditText(c->Predstavitel);
        cboDov->setEditText(c->Dov);
    });
    if (facts.P == 1 || facts.P == 3) ClientStep([&] { ShowGovernance(c->Governance_Code); });
    ClientStep([&] {
        txtINN->setText(c->INN);
        txtCode_OGRN->setText(c->Code_OGRN);
        txtRegDate->setTextType(1);
        txtRegDate->setTextDate(c->RegDate);
        chkKPnotAgent->setChecked(c->KPnotAgent);
        chkDeclarant->setChecked(c->IsDeclarant);
        txtEmail->setText(c->Email);
        txtTelephone->setText(c->Telephone);
        Servis::MarkOgrnText(*txtCode_OGRN);
        Servis::MarkEmailText(*txtEmail);
    });
    ClientStep([&] {
        Records::SetCaptions(layout_, Facts(), Captions());
        Records::SetEnabledButtons(layout_, Facts(), Captions());
        ApplyLayout();
    });
}

void frmClient::cboType_Click() {
    Servis::RunCommand([&] {
        const int k = cboType->currentIndex();
        if (k < 0) return;
        if (const auto c = Current()) c->ClientType = static_cast<quint8>(k);
        UpdateListItem();
        Relayout(&Records::SetVisibleByType);
    });
}

void frmClient::txtName_LostFocus() {
    if (txtName->text().isEmpty()) txtName->setText(QStringLiteral("-"));
}

// ---- documents and addresses ------------------------------------------------------------------------

void frmClient::cmdDocument_Click() {
    Servis::RunCommand([&] {
        const auto c = Current();
        if (!c) return;
        auto copy = std::make_shared<tavDocument>();
        if (c->Document) {
            copy->bytStatus = c->Document->bytStatus;
            copy->Import(c->Document->Save());
        }
        Servis::DocumentsCall call;
        call.bytStatus = 1;
        call.collDocuments.Add(copy);
        Records::OpenDocuments(call);
        if (call.bytStatus == 101)
            c->Document = call.collDocuments.Count() > 0 ? call.collDocuments.Item(1) : std::make_shared<tavDocument>();
        Relayout(&Records::SetCaptions);
    });
}

void frmClient::cmdDocumentDov_Click() {
    Servis::RunCommand([&] {
        const auto c = Current();
        if (!c) return;
        auto copy = std::make_shared<tavDocument>();
        if (c->DocumentDov) {
            copy->bytStatus = c->DocumentDov->bytStatus;
            copy->Import(c->DocumentDov->Save());
        }
        Servis::DocumentsCall call;
        call.bytStatus = 11;
        call.collDocuments.Add(copy);
        Records::OpenDocuments(call);
        if (call.bytStatus == 101) {
            if (call.collDocuments.Count() > 0) c->DocumentDov = call.collDocuments.Item(1);
            else c->NewDocumentDov();
        }
        Relayout(&Records::SetCaptions);
    });
}

void frmClient::cmdAddress_Click() {
    Servis::RunCommand([&] {
        const auto c = Current();
        if (!c) return;
        if (!c->objAdresClient) c->objAdresClient = std::make_shared<tavAddress>();
        Servis::AddressCall call;
        call.objAddress = c->objAdresClient;
        call.blnNotDocument = true;
        Records::OpenAddress(call);
        Relayout(&Records::SetCaptions);
    });
}

void frmClient::cmdAddressUr_Click() {
    Servis::RunCommand([&] {
        const auto c = Current();
        // A person's button makes the consent, which comes with the office documents.
        if (!c || c->ClientType == 0) return;
        if (!c->objAdresClientUr) c->objAdresClientUr = std::make_shared<tavAddress>();
        Servis::AddressCall call;
        call.objAddress = c->objAdresClientUr;
        call.blnNotDocument = true;
        Records::OpenAddress(call);
        Relayout(&Records::SetCaptions);
    });
}
