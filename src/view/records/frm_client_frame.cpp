// The customer frame (see frm_client_frame.h): its controls, showing the current customer,
// storing each change in its stored form at once, the layout map put on the controls, and the
// document and address buttons.

#include "view/records/frm_client_frame.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <algorithm>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_facts.h"
#include "common/validators.h"
#include "controls/form_utils.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/client.h"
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

ClientFrame::ClientFrame(std::function<std::shared_ptr<tavClient>()> current, QWidget* parent)
    : QGroupBox(QStringLiteral("Заказчик "), parent), current_(std::move(current)) {
    setObjectName(QStringLiteral("fraClient"));
    buildControls();
}

ClientFrame::~ClientFrame() = default;

// ---- building ------------------------------------------------------------------------------------

void ClientFrame::buildControls() {
    frameGrid_ = new QGridLayout(this);
    const auto keep = [this](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        controls_.insert(w->objectName(), w);
    };
    const auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        keep(l, name);
        return l;
    };
    const auto line = [&](const char* name) {
        auto* e = new QLineEdit(this);
        keep(e, name);
        return e;
    };
    const auto combo = [&](const char* name, bool typing) {
        auto* c = new QComboBox(this);
        c->setEditable(typing);
        if (typing) c->setInsertPolicy(QComboBox::NoInsert);
        keep(c, name);
        return c;
    };
    const auto push = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setAutoDefault(false);
        keep(b, name);
        return b;
    };
    const auto check = [&](const char* name) {
        auto* b = new QCheckBox(this);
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
    txtRegDate = new tavText(this);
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
    const auto onText = [this](QLineEdit* e, void (*write)(tavClient&, ClientFrame&), bool relist) {
        connect(e, &QLineEdit::textChanged, this, [this, write, relist] {
            Store(write);
            if (relist) emit ListTextChanged();
        });
    };
    onText(txtSurname, [](tavClient& c, ClientFrame& f) {
        const QString t = f.txtSurname->text().trimmed();
        c.Surname = t.isEmpty() ? QStringLiteral("-") : t;
    }, true);
    onText(txtFirst, [](tavClient& c, ClientFrame& f) { c.First = f.txtFirst->text().trimmed(); }, true);
    onText(txtPatronymic, [](tavClient& c, ClientFrame& f) { c.Patronymic = f.txtPatronymic->text().trimmed(); }, true);
    onText(txtName, [](tavClient& c, ClientFrame& f) { c.Name = f.txtName->text().trimmed(); }, true);
    onText(txtAppointment, [](tavClient& c, ClientFrame& f) { c.Appointment = f.txtAppointment->text().trimmed(); }, false);
    onText(txtSNILS, [](tavClient& c, ClientFrame& f) {
        // The mask's own characters alone are no number.
        static const QRegularExpression digit(QStringLiteral("\\d"));
        const QString t = f.txtSNILS->text().trimmed();
        c.SNILS = t.contains(digit) ? t : QString();
    }, false);
    onText(txtCountry, [](tavClient& c, ClientFrame& f) { c.Country = f.txtCountry->text().trimmed(); }, true);
    onText(txtRegNumber, [](tavClient& c, ClientFrame& f) { c.RegNumber = f.txtRegNumber->text().trimmed(); }, false);
    onText(txtINN, [](tavClient& c, ClientFrame& f) { c.INN = f.txtINN->text(); }, false);
    onText(txtCode_OGRN, [](tavClient& c, ClientFrame& f) { c.Code_OGRN = f.txtCode_OGRN->text(); }, false);
    onText(txtEmail, [](tavClient& c, ClientFrame& f) { c.Email = f.txtEmail->text(); }, false);
    onText(txtTelephone, [](tavClient& c, ClientFrame& f) { c.Telephone = f.txtTelephone->text(); }, false);
    connect(txtCode_OGRN, &QLineEdit::textChanged, this, [this] { Servis::MarkOgrnText(*txtCode_OGRN); });
    connect(txtEmail, &QLineEdit::textChanged, this, [this] { Servis::MarkEmailText(*txtEmail); });
    connect(cboPredstavitel, &QComboBox::editTextChanged, this, [this] {
        Store([](tavClient& c, ClientFrame& f) { c.Predstavitel = f.cboPredstavitel->currentText().trimmed(); });
    });
    connect(cboDov, &QComboBox::editTextChanged, this, [this] {
        Store([](tavClient& c, ClientFrame& f) { c.Dov = f.cboDov->currentText().trimmed(); });
    });
    connect(cboGovernance_Code, &QComboBox::currentIndexChanged, this, [this] {
        Store([](tavClient& c, ClientFrame& f) {
            const int pos = f.cboGovernance_Code->currentIndex();
            const Array2D& table = tavXSD::dicts().dicGovernanceCode;
            // The extra item holds a code the dictionary lacks: it stays until the user chooses.
            if (pos >= 0 && pos < table.Rows()) c.Governance_Code = table(pos, 1);
        });
    });
    connect(txtRegDate, &tavText::Change, this, [this] {
        Store([](tavClient& c, ClientFrame& f) { c.RegDate = f.txtRegDate->TextDate(); });
    });
    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { cboType_Click(); });
    connect(chkDeclarant, &QCheckBox::toggled, this, [this] {
        if (Facts().P != 1) return;
        Store([](tavClient& c, ClientFrame& f) { c.IsDeclarant = f.chkDeclarant->isChecked(); });
        Relayout(&Records::SetVisibleDov);
    });
    connect(chkKPnotAgent, &QCheckBox::toggled, this, [this] {
        Relayout(&Records::SetEnabledButtons);
        if (Facts().P == 3) Store([](tavClient& c, ClientFrame& f) { c.KPnotAgent = f.chkKPnotAgent->isChecked(); });
    });
    connect(cmdDocument, &QPushButton::clicked, this, [this] { cmdDocument_Click(); });
    connect(cmdDocumentDov, &QPushButton::clicked, this, [this] { cmdDocumentDov_Click(); });
    connect(cmdAddress, &QPushButton::clicked, this, [this] { cmdAddress_Click(); });
    connect(cmdAddressUr, &QPushButton::clicked, this, [this] { cmdAddressUr_Click(); });
}

bool ClientFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtName && event->type() == QEvent::FocusOut) txtName_LostFocus();
    return QGroupBox::eventFilter(watched, event);
}

// ---- the layout -------------------------------------------------------------------------------------

Records::ClientLayoutFacts ClientFrame::Facts() const {
    const Servis::ProjectFacts p = Servis::CurrentProjectFacts();
    Records::ClientLayoutFacts f;
    f.P = p.bytProjectType;
    f.akt = p.bytProjectType == 1 && p.bytCodeTypeTP == 3;
    f.K = static_cast<quint8>(std::max(0, cboType->currentIndex()));
    f.declarant = chkDeclarant->isChecked();
    f.consent = static_cast<bool>(consent);
    return f;
}

Records::ClientCaptionFacts ClientFrame::Captions() const { return Records::CaptionFactsOf(current_().get()); }

void ClientFrame::Relayout(void (*rule)(Records::ClientLayout&, const Records::ClientLayoutFacts&,
                                        const Records::ClientCaptionFacts&)) {
    rule(layout_, Facts(), Captions());
    ApplyLayout();
}

void ClientFrame::ResetLayout() { layout_ = Records::InitialClientLayout(); }

void ClientFrame::FillGovernanceList() {
    const QSignalBlocker block(cboGovernance_Code);
    extraGovernance_.clear();
    Servis::FillComboFromDict(tavXSD::dicts().dicGovernanceCode, cboGovernance_Code, 19, false, false);
}

void ClientFrame::SelectionLayout(bool frameEnabled) {
    Records::SelectionLayout(layout_, Facts(), Captions(), frameEnabled);
    ApplyLayout();
}

void ClientFrame::ApplyProjectTypeRules() {
    txtRegDate->setTextType(1);
    Records::ApplyProjectTypeRules(layout_, Facts());
    ApplyLayout();
}

void ClientFrame::ApplyLayout() {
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

void ClientFrame::Store(void (*write)(tavClient&, ClientFrame&)) {
    if (const auto c = current_()) write(*c, *this);
}

void ClientFrame::ShowGovernance(const QString& code) {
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

void ClientFrame::LoadClientToFra(const Clients& all) {
    const auto c = current_();
    if (!c) return;
    const Records::ClientLayoutFacts facts = Facts();
    ClientStep([&] {
        const QSignalBlocker b1(cboPredstavitel), b2(cboDov);
        cboPredstavitel->clear();
        cboDov->clear();
        const auto add = [](QComboBox* box, const QString& text) {
            if (!text.isEmpty() && box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) box->addItem(text);
        };
        for (const auto& other : all) {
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

void ClientFrame::cboType_Click() {
    Servis::RunCommand([&] {
        const int k = cboType->currentIndex();
        if (k < 0) return;
        if (const auto c = current_()) c->ClientType = static_cast<quint8>(k);
        emit ListTextChanged();
        Relayout(&Records::SetVisibleByType);
    });
}

void ClientFrame::txtName_LostFocus() {
    if (txtName->text().isEmpty()) txtName->setText(QStringLiteral("-"));
}

// ---- documents and addresses ------------------------------------------------------------------------

void ClientFrame::EditDocument(bool dov) {
    Servis::RunCommand([&] {
        const auto c = current_();
        if (!c) return;
        const DocumentPtr& own = dov ? c->DocumentDov : c->Document;
        auto copy = std::make_shared<tavDocument>();
        if (own) {
            copy->bytStatus = own->bytStatus;
            copy->Import(own->Save());
        }
        Servis::DocumentsCall call;
        call.bytStatus = dov ? 11 : 1;
        call.collDocuments.Add(copy);
        Records::OpenDocuments(call);
        if (call.bytStatus == 101) {
            // Accepted emptied: the identity document starts as a plain document record, the
            // power of attorney as the customer's default one.
            if (call.collDocuments.Count() > 0) (dov ? c->DocumentDov : c->Document) = call.collDocuments.Item(1);
            else if (dov) c->NewDocumentDov();
            else c->Document = std::make_shared<tavDocument>();
        }
        Relayout(&Records::SetCaptions);
    });
}

void ClientFrame::cmdDocument_Click() { EditDocument(false); }

void ClientFrame::cmdDocumentDov_Click() { EditDocument(true); }

void ClientFrame::EditAddress(bool ur) {
    Servis::RunCommand([&] {
        const auto c = current_();
        if (!c) return;
        // A person's legal-address button makes the consent, through the owner.
        if (ur && c->ClientType == 0) {
            if (consent) consent();
            return;
        }
        AddressPtr& address = ur ? c->objAdresClientUr : c->objAdresClient;
        if (!address) address = std::make_shared<tavAddress>();
        Servis::AddressCall call;
        call.objAddress = address;
        call.blnNotDocument = true;
        Records::OpenAddress(call);
        Relayout(&Records::SetCaptions);
    });
}

void ClientFrame::cmdAddress_Click() { EditAddress(false); }

void ClientFrame::cmdAddressUr_Click() { EditAddress(true); }

#include "moc_frm_client_frame.cpp"
