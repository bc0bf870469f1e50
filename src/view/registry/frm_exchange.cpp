// The registry portal's exchange window (see frm_exchange.h).

#include "view/registry/frm_exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/engineers.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "model/records/client.h"
#include "model/records/record_lists.h"
#include "platform/ui.h"
#include "platform/xml.h"
#include "registry/portal/exchange.h"
#include "settings/setting_file.h"
#include "settings/xsd_files.h"

namespace {

constexpr int kCadastralNumbersKept = 20;
const QString kRegionFile = QStringLiteral("REQ/KLADR.xml");

QString ExchangeSetting(const QString& key, const QString& defaultValue = QString()) {
    return tavXML::GetSettingXML(QStringLiteral("Exchange"), key, defaultValue);
}
void SaveExchangeSetting(const QString& key, const QString& value) {
    tavXML::SaveSettingXML(QStringLiteral("Exchange"), key, value);
}

QPushButton* Command(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

frmExchange::frmExchange(QWidget* parent) : QDialog(parent), exchange_(std::make_unique<tavExchange>()) {
    setObjectName(QStringLiteral("frmExchange"));
    setWindowTitle(QStringLiteral("Прямое взаимодействие"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    lblRequest = Named(new QLabel(this), "lblRequest");
    root->addWidget(lblRequest);

    auto* request = new QGroupBox(QStringLiteral("Заявление или запрос"), this);
    auto* form = new QFormLayout(request);
    cboDeclarant = Named(new QComboBox(request), "cboDeclarant");
    cboType = Named(new QComboBox(request), "cboType");
    cboObject = Named(new QComboBox(request), "cboObject");
    cboVersion = Named(new QComboBox(request), "cboVersion");
    cboBasis = Named(new QComboBox(request), "cboBasis");
    cboRegion = Named(new QComboBox(request), "cboRegion");
    cboDistrict = Named(new QComboBox(request), "cboDistrict");
    cboCadNum = Named(new QComboBox(request), "cboCadNum");
    cboCadNum->setEditable(true);
    cboCadNum->setInsertPolicy(QComboBox::NoInsert);
    dtpDate = Named(new QDateEdit(request), "dtpDate");
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    chkSaveBeforeSend = Named(new QCheckBox(QStringLiteral("Сохранить копию перед отправкой"), request), "chkSaveBeforeSend");
    form->addRow(QStringLiteral("Заявитель:"), cboDeclarant);
    form->addRow(QStringLiteral("Вид:"), cboType);
    form->addRow(QStringLiteral("Объект:"), cboObject);
    form->addRow(QStringLiteral("Версия схемы:"), cboVersion);
    form->addRow(QStringLiteral("Основание:"), cboBasis);
    form->addRow(QStringLiteral("Регион:"), cboRegion);
    form->addRow(QStringLiteral("Район:"), cboDistrict);
    form->addRow(QStringLiteral("Кадастровый номер:"), cboCadNum);
    form->addRow(QStringLiteral("Дата работ:"), dtpDate);
    form->addRow(QString(), chkSaveBeforeSend);
    auto* sendRow = new QHBoxLayout;
    cmdSend = Command(request, "cmdSend", QStringLiteral("Отправить"));
    cmdGKUIS = Command(request, "cmdGKUIS", QStringLiteral("Перечень изменений"));
    sendRow->addWidget(cmdGKUIS);
    sendRow->addStretch(1);
    sendRow->addWidget(cmdSend);
    form->addRow(sendRow);

    auto* requests = new QGroupBox(QStringLiteral("Заявки на портале"), this);
    auto* list = new QVBoxLayout(requests);
    lstRequests = Named(new QTreeWidget(requests), "lstRequests");
    lstRequests->setHeaderLabels({QStringLiteral("Номер"), QStringLiteral("Последнее состояние")});
    lstRequests->setRootIsDecorated(false);
    lstRequests->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->addWidget(lstRequests, 1);
    auto* stateRow = new QHBoxLayout;
    cmdRefresh = Command(requests, "cmdRefresh", QStringLiteral("Обновить"));
    cmdState = Command(requests, "cmdState", QStringLiteral("Состояние"));
    chkAll = Named(new QCheckBox(QStringLiteral("Все события"), requests), "chkAll");
    cmdSaveDocs = Command(requests, "cmdSaveDocs", QStringLiteral("Сохранить документы..."));
    cmdDelete = Command(requests, "cmdDelete", QStringLiteral("Удалить заявку"));
    for (QWidget* w : {static_cast<QWidget*>(cmdRefresh), static_cast<QWidget*>(cmdState), static_cast<QWidget*>(chkAll)})
        stateRow->addWidget(w);
    stateRow->addStretch(1);
    stateRow->addWidget(cmdSaveDocs);
    stateRow->addWidget(cmdDelete);
    list->addLayout(stateRow);
    txtState = Named(new QPlainTextEdit(requests), "txtState");
    txtState->setReadOnly(true);
    txtState->setMaximumHeight(90);
    list->addWidget(txtState);

    auto* top = new QHBoxLayout;
    top->addWidget(request, 1);
    top->addWidget(requests, 1);
    root->addLayout(top, 1);
    lstStatus = Named(new QListWidget(this), "lstStatus");
    lstStatus->setMinimumHeight(110);
    root->addWidget(lstStatus);
    prbWait = Named(new QProgressBar(this), "prbWait");
    prbWait->setRange(0, 100);
    prbWait->setVisible(false);
    root->addWidget(prbWait);
    auto* strip = new QHBoxLayout;
    cmdClose = Command(this, "cmdClose", QStringLiteral("Закрыть"));
    strip->addStretch(1);
    strip->addWidget(cmdClose);
    root->addLayout(strip);
    resize(900, 560);

    exchange_->Parent = this;
    exchange_->statusSink = [this](const QString& line) { AddStatus(line); };
    exchange_->waitProgress = [this](int percent) {
        prbWait->setVisible(percent >= 0);
        if (percent >= 0) prbWait->setValue(percent);
    };

    connect(cmdGKUIS, &QPushButton::clicked, this, [this] { cmdGKUIS_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdState, &QPushButton::clicked, this, [this] { cmdState_Click(); });
    connect(cmdSaveDocs, &QPushButton::clicked, this, [this] { cmdSaveDocs_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { cboType_Click(); });
    connect(cboRegion, &QComboBox::currentIndexChanged, this, [this] { cboRegion_Click(); });
    connect(cboVersion, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || busy_) return;
        SaveExchangeSetting(exchange_->IsRequestKind(RequestKind()) ? QStringLiteral("VersionSchemaReq")
                                                                     : QStringLiteral("VersionSchema"),
                            QString::number(index));
    });
    connect(lstRequests, &QTreeWidget::currentItemChanged, this, [this] { UpdateCommands(); });
}

frmExchange::~frmExchange() = default;

bool frmExchange::IsChangeListRequest() {
    const Servis::Project& p = Servis::project();
    if (p.bytProjectType == 0) return Servis::IsExistingObject();
    if (p.bytProjectType == 1) return Servis::IsExistingObject() && p.bytCodeTypeTP != 3;
    return false;
}

int frmExchange::Show() {
    if (!Servis::RunCommand([this] { Form_Load(); })) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

void frmExchange::Form_Load() {
    Servis::ScaleForm(this);
    const Servis::Project& p = Servis::project();
    // The request that carries the project's own plan.
    const quint8 type = p.bytProjectType;
    const QString plan = type == 0 ? QStringLiteral("Межевой план") : type == 1 ? QStringLiteral("Технический план") : QString();
    lblRequest->setText(plan);
    Servis::EnableForOpener(cmdGKUIS, static_cast<bool>(Servis::openers().changeList));

    const bool loading = std::exchange(busy_, true);
    // Declarants: the engineer in force, each card, each customer.
    cboDeclarant->clear();
    cboDeclarant->addItem(QStringLiteral("[КИ] ") + Servis::KIShortName(Servis::CurrentKIIndex()));
    for (int slot = 0; slot < Servis::kKISlots; ++slot)
        cboDeclarant->addItem(QStringLiteral("КИ: ") + Servis::KIShortName(quint8(slot)));
    for (const auto& customer : Servis::GetClientsColl(false))
        cboDeclarant->addItem(QStringLiteral("Заказчик: ") + (customer ? customer->StringToList() : QString()));
    cboDeclarant->setCurrentIndex(p.bytDeclarant < cboDeclarant->count() ? p.bytDeclarant : 0);

    // Request kinds (item data: kind × 10).
    cboType->clear();
    cboType->addItem(QStringLiteral("Кадастровый план территории"), 0);
    cboType->addItem(QStringLiteral("Кадастровая выписка"), 10);
    cboType->addItem(QStringLiteral("Кадастровый паспорт"), 20);
    if (type == 1) cboType->addItem(QStringLiteral("Технический план"), 110);
    else cboType->addItem(QStringLiteral("Межевой план"), 100);
    cboType->addItem(QStringLiteral("Дополнительные документы (межевой план)"), 600);
    cboType->addItem(QStringLiteral("Дополнительные документы (технический план)"), 610);
    cboType->setCurrentIndex(p.bytReqType < cboType->count() ? p.bytReqType : 0);

    cboObject->clear();
    cboObject->addItems({QStringLiteral("Земельный участок"), QStringLiteral("Здание"), QStringLiteral("Помещение"),
                         QStringLiteral("Сооружение"), QStringLiteral("Объект незавершённого строительства")});
    cboObject->setCurrentIndex(std::clamp(ExchangeSetting(QStringLiteral("OKS"), QStringLiteral("0")).toInt(), 0, 4));

    cboBasis->clear();
    for (const char* basis : {"", "FZ423", "ForestCodex", "FZ310", "FZ189"}) cboBasis->addItem(QString::fromLatin1(basis));
    cboBasis->setCurrentIndex(p.bytBasisConsideration < cboBasis->count() ? p.bytBasisConsideration : 0);

    cboCadNum->clear();
    for (const QString& number : p.strZaprosy.split(u'\r', Qt::SkipEmptyParts)) cboCadNum->addItem(number);
    cboCadNum->setCurrentIndex(cboCadNum->count() > 0 ? 0 : -1);

    dtpDate->setDate(p.dateCadastral.isValid() ? p.dateCadastral : QDate::currentDate());
    chkSaveBeforeSend->setChecked(ExchangeSetting(QStringLiteral("SaveBeforeSend"), QStringLiteral("1")) != QLatin1String("0"));
    busy_ = loading;
    FillVersions();
    LoadRegions();
    UpdateCommands();
}

quint8 frmExchange::RequestKind() const { return quint8(cboType->currentData().toInt() / 10); }

void frmExchange::FillVersions() {
    const bool loading = std::exchange(busy_, true);
    const bool request = exchange_->IsRequestKind(RequestKind());
    cboVersion->clear();
    if (request)
        cboVersion->addItems({QStringLiteral("Requests_GZK_ Realty(не актуальна)"), QStringLiteral("RequestGKN_v02 (не офиц.)"),
                              QStringLiteral("RequestGKN_v03"), QStringLiteral("RequestGKN_v04")});
    else
        cboVersion->addItems({QStringLiteral("Requests_GZK_ Realty(не актуальна)"), QStringLiteral("StatementGKN_v01"),
                              QStringLiteral("StatementGKN_v02")});
    const int stored = ExchangeSetting(request ? QStringLiteral("VersionSchemaReq") : QStringLiteral("VersionSchema"),
                                       QString::number(cboVersion->count() - 1))
                           .toInt();
    cboVersion->setCurrentIndex(std::clamp(stored, 0, int(cboVersion->count()) - 1));
    busy_ = loading;
}

void frmExchange::cboType_Click() {
    if (busy_) return;
    FillVersions();
    UpdateCommands();
}

void frmExchange::LoadRegions() {
    const bool loading = std::exchange(busy_, true);
    cboRegion->clear();
    cboDistrict->clear();
    regionsLoaded_ = false;
    regionFile_ = tavXSD::ResolveXsdPath(kRegionFile);
    platform::XmlDocument doc;
    if (regionFile_.isEmpty() || !doc.load(regionFile_)) {
        AddStatus(QStringLiteral("Не найден или не читается список регионов XSD/REQ/KLADR.xml: отправка недоступна"));
        busy_ = loading;
        return;
    }
    for (const platform::XmlNode& region : doc.documentElement().childElements(QStringLiteral("Region"))) {
        const QString code = region.attribute(QStringLiteral("CODE"));
        if (code.isEmpty()) continue;  // a region without its code cannot be sent
        cboRegion->addItem(region.attribute(QStringLiteral("NAME")), QStringList{code, region.attribute(QStringLiteral("OKATO"))});
    }
    regionsLoaded_ = cboRegion->count() > 0;
    const QString stored = ExchangeSetting(QStringLiteral("Region"));
    int at = 0;
    for (int i = 0; i < cboRegion->count(); ++i)
        if (cboRegion->itemData(i).toStringList().value(0) == stored) at = i;
    busy_ = loading;
    cboRegion->setCurrentIndex(-1);
    cboRegion->setCurrentIndex(regionsLoaded_ ? at : -1);
    const int district = cboDistrict->findText(ExchangeSetting(QStringLiteral("District")));
    if (district >= 0) cboDistrict->setCurrentIndex(district);
}

void frmExchange::cboRegion_Click() {
    if (busy_) return;
    cboDistrict->clear();
    const QString code = cboRegion->currentData().toStringList().value(0);
    if (code.isEmpty() || regionFile_.isEmpty()) return;
    platform::XmlDocument doc;
    if (!doc.load(regionFile_)) return;
    for (const platform::XmlNode& region : doc.documentElement().childElements(QStringLiteral("Region"))) {
        if (region.attribute(QStringLiteral("CODE")) != code) continue;
        for (const platform::XmlNode& district : region.childElements(QStringLiteral("District")))
            cboDistrict->addItem(district.attribute(QStringLiteral("NAME")), district.attribute(QStringLiteral("OKATO")));
        break;
    }
}

void frmExchange::UpdateCommands() {
    const QString problem = tavExchange::PortalSettingsProblem();
    const bool portal = problem.isEmpty() && !busy_;
    const bool chosen = lstRequests->currentItem() != nullptr;
    cmdSend->setEnabled(portal && regionsLoaded_);
    cmdRefresh->setEnabled(portal);
    cmdState->setEnabled(portal && chosen);
    cmdSaveDocs->setEnabled(portal && chosen);
    cmdDelete->setEnabled(portal && chosen);
    for (QPushButton* b : {cmdSend, cmdRefresh, cmdState, cmdSaveDocs, cmdDelete}) b->setToolTip(problem);
    if (problem.isEmpty() && !regionsLoaded_)
        cmdSend->setToolTip(QStringLiteral("Нет списка регионов XSD/REQ/KLADR.xml"));
    cmdClose->setEnabled(!busy_);
    // The change list goes with the plan sent, not with a request for data: shown while the kind
    // list names the boundary or technical plan.
    const quint8 kind = RequestKind();
    cmdGKUIS->setVisible(IsChangeListRequest() && (kind == 10 || kind == 11));
    cmdGKUIS->setEnabled(!busy_ && static_cast<bool>(Servis::openers().changeList));
}

void frmExchange::SetBusy(bool busy) {
    busy_ = busy;
    UpdateCommands();
}

void frmExchange::AddStatus(const QString& text) {
    lstStatus->addItem(text);
    lstStatus->scrollToBottom();
}

bool frmExchange::EnsureConnected() {
    if (connected_ && exchange_->ReadyState() != 0) return true;
    exchange_->Connection();
    connected_ = exchange_->WaitReadyStatus(exchange_->waitSeconds);
    if (!connected_) AddStatus(QStringLiteral("Сервер не готов"));
    return connected_;
}

QString frmExchange::ChosenRequest() const {
    const QTreeWidgetItem* item = lstRequests->currentItem();
    return item ? item->text(0) : QString();
}

void frmExchange::cmdSend_Click() {
    Servis::Project& p = Servis::project();
    const QString number = cboCadNum->currentText().trimmed();
    // Remembered on sending: the project's choices and the settings'.
    p.bytDeclarant = quint8(std::max(0, cboDeclarant->currentIndex()));
    p.bytReqType = quint8(std::max(0, cboType->currentIndex()));
    p.bytBasisConsideration = quint8(std::max(0, cboBasis->currentIndex()));
    if (!number.isEmpty()) {
        QStringList numbers = p.strZaprosy.split(u'\r', Qt::SkipEmptyParts);
        numbers.removeAll(number);
        numbers.prepend(number);
        p.strZaprosy = numbers.mid(0, kCadastralNumbersKept).join(u'\r');
    }
    controls::mainWindow().SetModified(true);
    const QStringList region = cboRegion->currentData().toStringList();
    const QString district = cboDistrict->currentData().toString();
    SaveExchangeSetting(QStringLiteral("OKS"), QString::number(cboObject->currentIndex()));
    SaveExchangeSetting(QStringLiteral("Region"), region.value(0));
    SaveExchangeSetting(QStringLiteral("District"), cboDistrict->currentText());

    SetBusy(true);
    Servis::RunCommand([&] {
        if (!EnsureConnected()) return;
        exchange_->cboDeclarant = cboDeclarant->currentIndex();
        QString result;
        bool saveCopy = chkSaveBeforeSend->isChecked();
        quint8 version = quint8(std::max(0, cboVersion->currentIndex()));
        QString basis = cboBasis->currentText();
        const bool ok = exchange_->CreateRequest(RequestKind(), number, dtpDate->date(), quint8(cboObject->currentIndex()),
                                                 region.value(0), district.isEmpty() ? region.value(1) : district, true,
                                                 result, saveCopy, version, basis);
        if (ok) AddStatus(QStringLiteral("Номер заявки: ") + result);
        else if (!result.isEmpty()) AddStatus(result);
    });
    SetBusy(false);
    const QString current = cboCadNum->currentText();
    const bool loading = std::exchange(busy_, true);
    cboCadNum->clear();
    for (const QString& n : p.strZaprosy.split(u'\r', Qt::SkipEmptyParts)) cboCadNum->addItem(n);
    cboCadNum->setEditText(current);
    busy_ = loading;
}

void frmExchange::cmdRefresh_Click() {
    SetBusy(true);
    Servis::RunCommand([&] {
        if (!EnsureConnected()) return;
        exchange_->ClearEvents();
        QList<std::shared_ptr<tavEvent>> events = exchange_->getAllRequestKI().values();
        // Newest first: the dates are ISO texts.
        std::stable_sort(events.begin(), events.end(),
                         [](const auto& a, const auto& b) { return a->StatusDate > b->StatusDate; });
        lstRequests->clear();
        for (const auto& e : events) {
            auto* item = new QTreeWidgetItem(lstRequests);
            item->setText(0, e->Number);
            item->setText(1, QString(e->StatusDate).replace(u'T', u' '));
        }
        if (lstRequests->topLevelItemCount() > 0) lstRequests->setCurrentItem(lstRequests->topLevelItem(0));
    });
    SetBusy(false);
}

void frmExchange::cmdState_Click() {
    const QString number = ChosenRequest();
    if (number.isEmpty()) return;
    SetBusy(true);
    Servis::RunCommand([&] {
        if (!EnsureConnected()) return;
        bool showAll = chkAll->isChecked();
        QString text = exchange_->getMessage(number, showAll);
        if (showAll) {
            const auto* found = exchange_->collRequests.Find(number);
            if (found) text += QStringLiteral("\n\nВсе события:\n") + QString((*found)->StatusAll).replace(u'\r', u'\n');
        }
        txtState->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
    SetBusy(false);
}

void frmExchange::cmdSaveDocs_Click() {
    const QString number = ChosenRequest();
    if (number.isEmpty()) return;
    SetBusy(true);
    Servis::RunCommand([&] {
        if (exchange_->Outdocs(number).isEmpty()) {
            // The documents come with the request's state.
            if (!EnsureConnected()) return;
            bool showAll = false;
            exchange_->getMessage(number, showAll);
        }
        if (exchange_->Outdocs(number).isEmpty()) {
            AddStatus(QStringLiteral("Нет документов по заявке ") + number);
            return;
        }
        const QString folder = platform::ui().chooseFolder(QStringLiteral("Папка для документов заявки"), QString());
        if (folder.isEmpty()) return;
        for (const QString& path : exchange_->SaveOutdocs(number, folder)) AddStatus(QStringLiteral("Сохранён ") + path);
    });
    SetBusy(false);
}

void frmExchange::cmdDelete_Click() {
    const QString number = ChosenRequest();
    if (number.isEmpty()) return;
    if (platform::MsgBox(QStringLiteral("Удалить события заявки %1 на портале?").arg(number),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    SetBusy(true);
    bool deleted = false;
    Servis::RunCommand([&] {
        if (!EnsureConnected()) return;
        deleted = exchange_->DeleteRequest(number);
    });
    SetBusy(false);
    if (deleted) delete lstRequests->currentItem();
    UpdateCommands();
}

void frmExchange::cmdGKUIS_Click() {
    // The editor reads and writes the project's change lists itself.
    try {
        if (Servis::openers().changeList) Servis::openers().changeList();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmExchange::cmdClose_Click() { reject(); }

void frmExchange::reject() {
    if (!busy_) QDialog::reject();
}

#include "moc_frm_exchange.cpp"
