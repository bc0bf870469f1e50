// The customer editor: building the window, opening it, the list with its commands (add, delete,
// the archive, the clipboard), OK and Cancel. The frame is ClientFrame (frm_client_frame.cpp).

#include "view/records/frm_client.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/predicates.h"
#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "model/records/client.h"
#include "model/records/record_lists.h"
#include "platform/ui.h"
#include "reports/template_sheets.h"
#include "view/records/record_form_utils.h"
#include "view/reflists/frm_grid.h"

namespace {

const QString kClientsHead = QStringLiteral("TAV_CB_CLIENTS");

// The date of the works' acceptance is offered where the project's documents carry it.
bool TakesAcceptanceDate(const Servis::ProjectFacts& f) {
    return f.bytProjectType == 3 || f.bytProjectType == 0 || (f.bytProjectType == 1 && f.bytCodeTypeTP != 3);
}

}  // namespace

frmClient::Data& frmClient::data() {
    static Data d;
    return d;
}

frmClient::frmClient(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmClient"));
    setWindowTitle(QStringLiteral("Заказчик"));
    setSizeGripEnabled(true);
    buildControls();
}

frmClient::~frmClient() = default;

void frmClient::buildControls() {
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    main->addLayout(top, 1);

    auto* left = new QVBoxLayout();
    top->addLayout(left, 2);
    lstClients = new QListWidget(this);
    lstClients->setObjectName(QStringLiteral("lstClients"));
    lstClients->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstClients->setContextMenuPolicy(Qt::CustomContextMenu);
    lstClients->setMinimumWidth(qRound(3600 / 15.0));
    connect(lstClients, &QListWidget::itemSelectionChanged, this, [this] {
        if (!inSelection_) lstClients_Click();
    });
    connect(lstClients, &QWidget::customContextMenuRequested, this, [this] { ShowLstMenu(); });
    left->addWidget(lstClients, 1);
    const auto button = [this](const char* name, const QString& caption, const QString& tip = QString()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        if (!tip.isEmpty()) b->setToolTip(tip);
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("Добавить"));
    cmdDel = button("cmdDel", QStringLiteral("Удалить"));
    cmdSave = button("cmdSave", QStringLiteral("Сохранить в шаблоны"), QStringLiteral("Сохранить в список постоянных заказчиков"));
    cmdLoad = button("cmdLoad", QStringLiteral("Загрузить..."), QStringLiteral("Загрузить из списка постоянных заказчиков"));
    auto* listButtons = new QGridLayout();
    listButtons->addWidget(cmdAdd, 0, 0);
    listButtons->addWidget(cmdDel, 0, 1);
    listButtons->addWidget(cmdSave, 1, 0);
    listButtons->addWidget(cmdLoad, 1, 1);
    left->addLayout(listButtons);
    auto* dateRow = new QHBoxLayout();
    lblDate = new QLabel(QStringLiteral("Дата приемки работ*"), this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    txtDate = new tavText(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    dateRow->addWidget(lblDate);
    dateRow->addWidget(txtDate, 1);
    left->addLayout(dateRow);
    lblDate->hide();
    txtDate->hide();

    fraClient = new ClientFrame([this] { return Current(); }, this);
    fraClient->consent = [this] { MakeAgreement(); };
    connect(fraClient, &ClientFrame::ListTextChanged, this, [this] { UpdateListItem(); });
    top->addWidget(fraClient, 3);
    static_cast<ClientFrameControls&>(*this) = *fraClient;

    auto* bottom = new QHBoxLayout();
    cmdPrinat = button("cmdPrinat", QStringLiteral("OK"));
    cmdClose = button("cmdClose", QStringLiteral("Отмена"));
    bottom->addStretch();
    bottom->addWidget(cmdPrinat);
    bottom->addWidget(cmdClose);
    main->addLayout(bottom);

    mnuLst = new QMenu(this);
    mnuLst->setObjectName(QStringLiteral("mnuLst"));
    mnuLstCopy = mnuLst->addAction(QStringLiteral("Копировать"));
    mnuLstCopy->setObjectName(QStringLiteral("mnuLstCopy"));
    mnuLstPaste = mnuLst->addAction(QStringLiteral("Вставить"));
    mnuLstPaste->setObjectName(QStringLiteral("mnuLstPaste"));

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(mnuLstCopy, &QAction::triggered, this, [this] { mnuLstCopy_Click(); });
    connect(mnuLstPaste, &QAction::triggered, this, [this] { mnuLstPaste_Click(); });
}

int frmClient::Show() {
    Servis::RunCommand([&] { Form_Load(); });
    return controls::ShowModal(*this);
}

// ---- opening ------------------------------------------------------------------------------------

void frmClient::Form_Load() {
    Servis::ScaleForm(this, true);
    blnOk = false;
    dateFilled_ = false;
    fraClient->ResetLayout();
    fraClient->FillGovernanceList();
    LoadClientToList(true);
    const Servis::ProjectFacts facts = Servis::CurrentProjectFacts();
    if (TakesAcceptanceDate(facts)) {
        txtDate->setTextType(1);
        txtDate->setTextDate(Servis::project().dateAcceptance);
        txtDate->show();
        lblDate->show();
        dateFilled_ = true;
    }
    fraClient->ApplyProjectTypeRules();
    if (Servis::IsPlanDocument()) {
        lblDate->hide();
        txtDate->hide();
    }
}

// ---- the list -------------------------------------------------------------------------------------

qint32 frmClient::ClientIndex() const { return lstClients->currentRow() + 1; }

std::shared_ptr<tavClient> frmClient::Current() const {
    const qint32 i = ClientIndex();
    if (i < 1 || i > data().collClients.Count()) return nullptr;
    return data().collClients.Item(i);
}

void frmClient::LoadClientToList(bool blnFromStr) {
    inSelection_ = true;
    lstClients->clear();
    if (blnFromStr) data().collClients = Servis::GetClientsColl(false);
    for (const auto& c : data().collClients) lstClients->addItem(c ? c->StringToList(true) : QString());
    if (lstClients->count() > 0) {
        lstClients->setCurrentRow(0);
        lstClients->item(0)->setSelected(true);
    }
    inSelection_ = false;
    lstClients_Click();
}

void frmClient::Select(qsizetype first, qsizetype last) {
    inSelection_ = true;
    lstClients->clearSelection();
    if (first <= last && first >= 0) {
        lstClients->setCurrentRow(static_cast<int>(first), QItemSelectionModel::NoUpdate);
        for (qsizetype r = first; r <= last && r < lstClients->count(); ++r) lstClients->item(static_cast<int>(r))->setSelected(true);
    }
    inSelection_ = false;
}

void frmClient::lstClients_Click() {
    try {
        const QList<QListWidgetItem*> selected = lstClients->selectedItems();
        const bool one = selected.size() == 1;
        if (one) {
            // The one selected entry is the current one.
            inSelection_ = true;
            lstClients->setCurrentItem(selected.first(), QItemSelectionModel::NoUpdate);
            inSelection_ = false;
            fraClient->setEnabled(true);
            fraClient->LoadClientToFra(data().collClients);
        } else {
            fraClient->setEnabled(false);
        }
        cmdDel->setEnabled(!selected.isEmpty());
        cmdSave->setEnabled(!selected.isEmpty());
        fraClient->SelectionLayout(one);
    } catch (const AppError&) {
        // The selection's handling ends silently.
    }
}

void frmClient::UpdateListItem() {
    const auto c = Current();
    const int row = lstClients->currentRow();
    if (c && row >= 0) lstClients->item(row)->setText(c->StringToList(false));
}

void frmClient::cmdAdd_Click() {
    try {
        auto c = std::make_shared<tavClient>();
        data().collClients.Add(c);
        inSelection_ = true;
        lstClients->clearSelection();
        lstClients->addItem(c->StringToList(true));
        inSelection_ = false;
        Select(lstClients->count() - 1, lstClients->count() - 1);
        lstClients_Click();
        txtSurname->setFocus();
    } catch (const AppError&) {
    }
}

void frmClient::cmdDel_Click() {
    Servis::RunCommand([&] {
        if (lstClients->currentRow() < 0) {
            platform::MsgBox(QStringLiteral("Выберите заказчика"), platform::vbCritical);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные строки?"), platform::vbYesNo | platform::vbQuestion) !=
            platform::vbYes)
            return;
        inSelection_ = true;
        for (int i = lstClients->count() - 1; i >= 0; --i) {
            if (!lstClients->item(i)->isSelected()) continue;
            data().collClients.Remove(i + 1);
            delete lstClients->takeItem(i);
        }
        inSelection_ = false;
        lstClients_Click();
    });
}

void frmClient::cmdSave_Click() {
    Servis::RunCommand([&] {
        if (lstClients->currentRow() < 0) {
            platform::MsgBox(QStringLiteral("Выберите заказчика"));
            return;
        }
        QString& archive = Servis::settings().strClientsT;
        for (int i = lstClients->count() - 1; i >= 0; --i) {
            if (!lstClients->item(i)->isSelected()) continue;
            if (!archive.isEmpty()) archive += u'\r';
            archive += data().collClients.Item(i + 1)->Save();
        }
    });
}

void frmClient::cmdLoad_Click() {
    Servis::RunCommand([&] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 25;
        grid.targets.clients = [this](const QList<std::shared_ptr<tavClient>>& chosen) {
            for (const auto& c : chosen) data().collClients.Add(c);
            LoadClientToList(false);
        };
        grid.Show();
    });
}

// ---- the clipboard ----------------------------------------------------------------------------------

QString frmClient::ClientsToClipboard() const {
    QString text = kClientsHead;
    for (int i = 0; i < lstClients->count(); ++i)
        if (lstClients->item(i)->isSelected()) text += QStringLiteral("\r\n") + data().collClients.Item(i + 1)->Save();
    return text;
}

void frmClient::ShowLstMenu() {
    mnuLstCopy->setEnabled(!lstClients->selectedItems().isEmpty());
    mnuLstPaste->setEnabled(QGuiApplication::clipboard()->text().startsWith(kClientsHead));
    controls::ShowPopupMenu(*mnuLst, QCursor::pos());
}

void frmClient::mnuLstCopy_Click() {
    Servis::RunCommand([&] {
        QClipboard* clip = QGuiApplication::clipboard();
        clip->clear();
        clip->setText(ClientsToClipboard());
    });
}

void frmClient::mnuLstPaste_Click() {
    try {
        PasteClients(QGuiApplication::clipboard()->text());
    } catch (const AppError&) {
        // Paste ends silently.
    }
}

qsizetype frmClient::PasteClients(const QString& text) {
    if (text.isEmpty()) return 0;
    // Lines end at CR LF, CR or LF, as other programs write them; blank lines bring nothing.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList parts = text.split(lineEnd);
    if (parts.first() != kClientsHead) return 0;
    QList<std::shared_ptr<tavClient>> pasted;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].trimmed().isEmpty()) continue;
        auto c = std::make_shared<tavClient>();
        c->Import(parts[i]);  // a line that does not read in full is taken with what it gave
        pasted.append(c);
    }
    if (pasted.isEmpty()) return 0;
    const qsizetype first = lstClients->count();
    inSelection_ = true;
    for (const auto& c : pasted) {
        data().collClients.Add(c);
        lstClients->addItem(c->StringToList(false));
    }
    inSelection_ = false;
    Select(first, lstClients->count() - 1);
    lstClients_Click();
    return pasted.size();
}

// ---- OK and Cancel ----------------------------------------------------------------------------------

void frmClient::MakeAgreement() {
    try {
        TemplateSheets::MakeAgreement(data().collClients, ClientIndex());
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
}

void frmClient::SaveClientsToProject() {
    QStringList lines;
    for (const auto& c : data().collClients)
        if (c && !c->IsEmpty()) lines.append(c->Save());
    Servis::project().strClients = lines.join(u'\r');
}

void frmClient::cmdPrinat_Click() {
    try {
        SaveClientsToProject();
        if (dateFilled_) Servis::project().dateAcceptance = txtDate->TextDate();
        controls::mainWindow().SetModified(true);
        blnOk = true;
        accept();
    } catch (const AppError& e) {
        Records::ShowOkError(e);
    }
}

void frmClient::cmdClose_Click() { reject(); }

// ---- the frame's handlers ---------------------------------------------------------------------------

void frmClient::txtName_LostFocus() { fraClient->txtName_LostFocus(); }
void frmClient::cmdDocument_Click() { fraClient->cmdDocument_Click(); }
void frmClient::cmdDocumentDov_Click() { fraClient->cmdDocumentDov_Click(); }
void frmClient::cmdAddress_Click() { fraClient->cmdAddress_Click(); }
void frmClient::cmdAddressUr_Click() { fraClient->cmdAddressUr_Click(); }

#include "moc_frm_client.cpp"
