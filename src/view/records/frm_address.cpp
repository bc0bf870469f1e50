// The address editor: building the window, the opening for the project facts, loading and
// writing an address, the commands and the checks while editing.

#include "view/records/frm_address.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"
#include "controls/elided_button.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "online/wms.h"
#include "platform/ui.h"
#include "settings/xsd_dictionaries.h"
#include "view/records/address_types.h"
#include "view/records/record_form_utils.h"
#include "view/records/record_openers.h"
#include "view/reflists/frm_grid.h"

namespace {

struct TypeBoxName {
    const char* type;
    const char* name;
    const char* frame;
    const char* caption;
};

constexpr TypeBoxName kTypeBoxes[frmAddress::TypeBoxCount] = {
    {"cboDistrictType", "txtDistrictName", "fraDistrict", "Район"},
    {"cboCityType", "txtCityName", "fraCity", "Муниципальное образование (Город)"},
    {"cboUrbanDistrictType", "txtUrbanDistrictName", "fraUrbanDistrict", "Городской район"},
    {"cboSovietVillageType", "txtSovietVillageName", "fraSovietVillage", "Сельсовет"},
    {"cboLocalityType", "txtLocalityName", "fraLocality", "Населенный пункт"},
    {"cboPlanningElementType", "txtPlanningElementName", "fraPlanningElement", "Элемент планировочной структуры"},
    {"cboStreetType", "txtStreetName", "fraStreet", "Улица"},
    {"cboLevel1Type", "txtLevel1Name", "fraLevel1", "Дом"},
    {"cboLevel2Type", "txtLevel2Name", "fraLevel2", "Корпус"},
    {"cboLevel3Type", "txtLevel3Name", "fraLevel3", "Строение"},
    {"cboApartmentType", "txtApartmentName", "fraApartment", "Квартира"},
};

// The address's type and name members of each box, in the order of the boxes.
struct Level {
    QString tavAddress::*type;
    QString tavAddress::*name;
};
const Level kLevels[frmAddress::TypeBoxCount] = {
    {&tavAddress::DistrictType, &tavAddress::DistrictName},
    {&tavAddress::CityType, &tavAddress::CityName},
    {&tavAddress::Urban_DistrictType, &tavAddress::Urban_DistrictName},
    {&tavAddress::Soviet_VillageType, &tavAddress::Soviet_VillageName},
    {&tavAddress::LocalityType, &tavAddress::LocalityName},
    {&tavAddress::PlanningElementType, &tavAddress::PlanningElementName},
    {&tavAddress::StreetType, &tavAddress::StreetName},
    {&tavAddress::Level1Type, &tavAddress::Level1Name},
    {&tavAddress::Level2Type, &tavAddress::Level2Name},
    {&tavAddress::Level3Type, &tavAddress::Level3Name},
    {&tavAddress::ApartmentType, &tavAddress::ApartmentName},
};

// The boxes whose type must come from the list where the schema asks it.
bool IsListedTypeBox(int i) {
    return i == frmAddress::District || i == frmAddress::City || i == frmAddress::Locality || i == frmAddress::Street;
}

void SetTextColour(QWidget* box, bool valid) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, Servis::MarkColor(valid));
    box->setPalette(p);
}

void FillFromCodes(QComboBox* combo, const Array2D& table, qint16 maxRows = 0) {
    Servis::FillComboFromDict(table, combo, 0, false, true);
    if (maxRows > 0 && combo->count() > 8) Servis::SetComboDropDown(combo, static_cast<qint16>(combo->count()), 0, maxRows);
}

void FillFromList(QComboBox* combo, const QStringList& items) {
    combo->clear();
    combo->addItems(items);
    if (items.size() >= 9) Servis::SetComboDropDown(combo, static_cast<qint16>(items.size()), 0, 20);
}

}  // namespace

frmAddress::frmAddress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddress"));
    setWindowTitle(QStringLiteral("Описание местоположения (адрес)"));
    setSizeGripEnabled(true);
    buildControls();
}

frmAddress::~frmAddress() = default;

void frmAddress::buildControls() {
    auto* main = new QVBoxLayout(this);
    const auto line = [](QWidget* parent, const char* name, const QString& tip = QString()) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        if (!tip.isEmpty()) e->setToolTip(tip);
        return e;
    };
    // A caption that shows data (the basis document) is cut to the room there is, never widening the window.
    const auto push = [this](const char* name, const QString& caption, const QString& tip) {
        QPushButton* b = new controls::ElidedButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };

    fraStructure = new QGroupBox(QStringLiteral("Структурированное описание"), this);
    fraStructure->setObjectName(QStringLiteral("fraStructure"));
    main->addWidget(fraStructure);
    auto* s = new QGridLayout(fraStructure);
    txtOKATO = line(fraStructure, "txtOKATO", QStringLiteral("11 цифр"));
    txtOKTMO = line(fraStructure, "txtOKTMO");
    txtKLADR = line(fraStructure, "txtKLADR");
    txtFIAS = line(fraStructure, "txtFIAS", QStringLiteral("36-значный код в формате GUID"));
    txtPostal = line(fraStructure, "txtPostal", QStringLiteral("6 цифр"));
    txtPostal->installEventFilter(this);
    int col = 0;
    for (const auto& [caption, box] : {std::pair{"ОКАТО", txtOKATO}, std::pair{"ОКТМО", txtOKTMO},
                                       std::pair{"Код КЛАДР*", txtKLADR}, std::pair{"Код ФИАС", txtFIAS},
                                       std::pair{"Индекс", txtPostal}}) {
        s->addWidget(new QLabel(QString::fromUtf8(caption), fraStructure), 0, col);
        s->addWidget(box, 1, col++);
    }
    s->setColumnStretch(3, 2);
    cmdKLADR = push("cmdKLADR", QStringLiteral("Выбрать коды..."),
                    QStringLiteral("Выбрать коды из базы данных КЛАДР на компьютере"));
    cmdFindByCode = push("cmdFindByCode(0)", QStringLiteral("Найти онлайн"),
                         QStringLiteral("Найти адресные данные в базе данных онлайн"));
    s->addWidget(cmdKLADR, 1, col++);
    s->addWidget(cmdFindByCode, 1, col++);

    auto* regionRow = new QHBoxLayout();
    chkRF = new QCheckBox(QStringLiteral("Российская Федерация"), fraStructure);
    chkRF->setObjectName(QStringLiteral("chkRF"));
    cboRegionKod = new QComboBox(fraStructure);
    cboRegionKod->setObjectName(QStringLiteral("cboRegionKod"));
    cboRegionKod->setMinimumContentsLength(40);
    cmdRegionSave = new QToolButton(fraStructure);
    cmdRegionSave->setObjectName(QStringLiteral("cmdRegionSave"));
    cmdRegionSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdRegionSave->setToolTip(QStringLiteral("Запомнить выбор"));
    regionRow->addWidget(chkRF);
    regionRow->addWidget(new QLabel(QStringLiteral("Регион*"), fraStructure));
    regionRow->addWidget(cboRegionKod, 1);
    regionRow->addWidget(cmdRegionSave);
    s->addLayout(regionRow, 2, 0, 1, 7);

    auto* levels = new QGridLayout();
    s->addLayout(levels, 3, 0, 1, 7);
    for (int i = 0; i < TypeBoxCount; ++i) {
        auto* frame = new QGroupBox(QString::fromUtf8(kTypeBoxes[i].caption), fraStructure);
        frame->setObjectName(QString::fromLatin1(kTypeBoxes[i].frame));
        auto* h = new QHBoxLayout(frame);
        cboType[i] = new QComboBox(frame);
        cboType[i]->setObjectName(QString::fromLatin1(kTypeBoxes[i].type));
        cboType[i]->setEditable(true);
        cboType[i]->setInsertPolicy(QComboBox::NoInsert);
        cboType[i]->setMinimumContentsLength(8);
        cboType[i]->installEventFilter(this);
        cboType[i]->lineEdit()->installEventFilter(this);
        txtName[i] = line(frame, kTypeBoxes[i].name);
        h->addWidget(cboType[i]);
        h->addWidget(txtName[i], 1);
        connect(cboType[i], &QComboBox::editTextChanged, this, [this, i] { MarkTypeName(i); });
        levels->addWidget(frame, i / 2, i % 2);
        if (i == PlanningElement) fraPlanningElement = frame;
        if (i == Street) fraStreet = frame;
        if (i == Level1) fraLevel1 = frame;
        if (i == Level2) fraLevel2 = frame;
        if (i == Level3) fraLevel3 = frame;
        if (i == Apartment) fraApartment = frame;
    }
    lblOther = new QLabel(QStringLiteral("Иное (Other)"), fraStructure);
    lblOther->setObjectName(QStringLiteral("lblOther"));
    txtOther = new QPlainTextEdit(fraStructure);
    txtOther->setObjectName(QStringLiteral("txtOther"));
    txtOther->setToolTip(QStringLiteral("Иное описание местоположения. Не более 2500 символов"));
    txtOther->setMaximumHeight(60);
    s->addWidget(lblOther, 4, 0);
    s->addWidget(txtOther, 4, 1, 1, 6);

    auto* noteRow = new QHBoxLayout();
    lblNote = new QLabel(QStringLiteral("Неформализованное описание (Note)"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    cmdUpdateNote = new QToolButton(this);
    cmdUpdateNote->setObjectName(QStringLiteral("cmdUpdateNote"));
    cmdUpdateNote->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdUpdateNote->setToolTip(QStringLiteral(
        "Заполинть неформализованное описание адреса на основе данных, указанных в структурированном описании"));
    noteRow->addWidget(lblNote, 1);
    noteRow->addWidget(cmdUpdateNote);
    main->addLayout(noteRow);
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setToolTip(QStringLiteral("Адрес по документу. Не более 4000 символов"));
    txtNote->setMaximumHeight(70);
    main->addWidget(txtNote);

    auto* lower = new QHBoxLayout();
    fraIsAddress = new QGroupBox(this);
    fraIsAddress->setObjectName(QStringLiteral("fraIsAddress"));
    auto* a = new QHBoxLayout(fraIsAddress);
    optIsAddress[0] = new QRadioButton(QStringLiteral("Адрес"), fraIsAddress);
    optIsAddress[0]->setToolTip(QStringLiteral("Адрес присвоен официально"));
    optIsAddress[1] = new QRadioButton(QStringLiteral("Описание местоположения"), fraIsAddress);
    optIsAddress[1]->setToolTip(QStringLiteral("В случае отсутствия официально присвоенного адреса"));
    for (int i = 0; i < 2; ++i) {
        optIsAddress[i]->setObjectName(QStringLiteral("optIsAddress(%1)").arg(i));
        connect(optIsAddress[i], &QRadioButton::clicked, this, [this] { optIsAddress_Click(); });
        a->addWidget(optIsAddress[i]);
    }
    lblIsAddressDate = new QLabel(QStringLiteral("Дата обновления"), fraIsAddress);
    lblIsAddressDate->setObjectName(QStringLiteral("lblIsAddressDate"));
    txtIsAddressDate = new tavText(fraIsAddress);
    txtIsAddressDate->setObjectName(QStringLiteral("txtIsAddressDate"));
    a->addWidget(lblIsAddressDate);
    a->addWidget(txtIsAddressDate);
    lower->addWidget(fraIsAddress);
    cmdDocument = push("cmdDocument", QStringLiteral("[Документ-основание не выбран]"),
                       QStringLiteral("Акт органа гос. власти или ОМС, уполномоченного присваивать адреса"));
    lower->addWidget(cmdDocument, 1);
    main->addLayout(lower);

    auto* buttons = new QHBoxLayout();
    cmdSave = push("cmdSave", QStringLiteral("Сохранить в шаблоны"), QStringLiteral("Сохранить адрес в список часто используемых"));
    cmdLoad = push("cmdLoad", QStringLiteral("Загрузить шаблон..."), QStringLiteral("Загрузить адрес из списка часто используемых"));
    cmdClear = push("cmdClear", QStringLiteral("Очистить данные"), QStringLiteral("Сбросить установленные параметры адреса"));
    cmdFromProject = push("cmdFromProject", QStringLiteral("Из проекта"), QStringLiteral("Скопировать адрес из проекта"));
    cmdPrinat = push("cmdPrinat", QStringLiteral("OK"), QString());
    cmdClose = push("cmdClose", QStringLiteral("Отмена"), QString());
    for (QPushButton* b : {cmdSave, cmdLoad, cmdClear, cmdFromProject}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    main->addLayout(buttons);

    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdFromProject, &QPushButton::clicked, this, [this] { cmdFromProject_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdRegionSave, &QToolButton::clicked, this, [this] { cmdRegionSave_Click(); });
    connect(cmdDocument, &QPushButton::clicked, this, [this] { cmdDocument_Click(); });
    connect(cmdUpdateNote, &QToolButton::clicked, this, [this] { cmdUpdateNote_Click(); });
    connect(cmdKLADR, &QPushButton::clicked, this, [this] { cmdKLADR_Click(); });
    connect(cmdFindByCode, &QPushButton::clicked, this, [this] { cmdFindByCode_Click(); });
    for (QLineEdit* e : {txtOKATO, txtOKTMO, txtKLADR, txtFIAS, txtPostal})
        connect(e, &QLineEdit::textChanged, this, [this] { MarkLengths(); });
    for (QPlainTextEdit* e : {txtOther, txtNote})
        connect(e, &QPlainTextEdit::textChanged, this, [this] { MarkLengths(); });
}

bool frmAddress::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t == QEvent::FocusOut && watched == txtPostal) txtPostal_LostFocus();
    if (t == QEvent::FocusIn || t == QEvent::FocusOut)
        for (int i = 0; i < TypeBoxCount; ++i)
            if (IsListedTypeBox(i) && (watched == cboType[i] || watched == cboType[i]->lineEdit())) {
                // Focus moving between the box and its own edit line is not leaving it, nor is
                // opening its list (the list takes the focus) or a message box over the dialog.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (t == QEvent::FocusIn) {
                    if (reason != Qt::PopupFocusReason) cboType_GotFocus(i);
                } else if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                           !cboType[i]->view()->isVisible() && !cboType[i]->isAncestorOf(QApplication::focusWidget()) &&
                           QApplication::focusWidget() != cboType[i]) {
                    cboType_LostFocus(i);
                }
            }
    return QDialog::eventFilter(watched, event);
}

int frmAddress::Show() {
    if (!Servis::RunCommand([&] { Form_Load(); })) {
        // The opening failed part way: the message was shown; the window still opens on what
        // was loaded, and only OK writes.
    }
    const int result = controls::ShowModal(*this);
    Form_Unload();
    return result;
}

// ---- opening ------------------------------------------------------------------------------------

void frmAddress::Form_Load() {
    Servis::ScaleForm(this);
    blnOk = false;
    const Servis::ProjectFacts facts = Servis::CurrentProjectFacts();
    tavXSD::LoadDictionaries(facts.bytProjectType, facts.bytProjectType == 1 ? facts.bytCodeTypeTP : facts.bytVidRabot,
                             facts.IsKPzone ? 1 : 0);
    Servis::FillComboFromDict(tavXSD::dicts().dicRegions, cboRegionKod, 25, true, false);
    const bool projectAddress = objAddress && objAddress == Servis::project().objAddress;
    projectType_ = projectAddress ? facts.bytProjectType : Servis::project().bytProjectType;
    newSchema_ = Servis::IsNewSchema();
    FillTypeLists(newSchema_);
    LoadToFra(objAddress, 0);
    if (Servis::settings().bytVersionSchema == 0 && facts.bytProjectType == 0) Records::Lock(fraStructure, true);
    txtIsAddressDate->setTextType(1);
    txtIsAddressDate->setToolTip(QStringLiteral("Дата последнего обновления записи в государственном адресном реестре"));
    if (facts.bytProjectType != 0 && facts.bytProjectType != 1 && facts.bytProjectType != 4) Records::Lock(fraIsAddress, true);
    if (Servis::IsMPSchemaAbove4() && facts.bytProjectType == 0)
        lblNote->setText(lblNote->text() + QStringLiteral(" (не используется в 06 версии XML-схемы)"));
    if (projectAddress) cmdFromProject->hide();
    EnableFinders();
    cmdDocument->setEnabled(!(projectType_ != 0 || newSchema_ || blnNotDocument));
    const bool planning = newSchema_ && projectType_ != 4;
    Records::Lock(txtFIAS, !planning);
    Records::Lock(fraPlanningElement, !planning);
    if (blnKP) {
        for (QWidget* w : std::initializer_list<QWidget*>{txtNote, lblNote, txtOther, lblOther, fraPlanningElement, fraStreet,
                                                          fraLevel1, fraLevel2, fraLevel3, fraApartment})
            Records::Lock(w, true);
    }
}

void frmAddress::Form_Unload() {
    blnNotDocument = false;
    blnKP = false;
}

void frmAddress::FillTypeLists(bool newSchema) {
    const tavXSD::Dictionaries& d = tavXSD::dicts();
    if (newSchema && projectType_ != 4) {
        QList<Records::AddressObjectType> types;
        QString why;
        const QString path = Records::AddressTypesPath();
        if (!Records::ReadAddressTypes(path, types, why)) {
            // Without the types file the lists come from the registry's classifiers, as for the
            // older schemas: a fresh install has none, and says nothing of it. A file that is
            // there and cannot be read is named once a run, with what mends it.
            static bool told = false;
            if (!told && QFileInfo::exists(path)) {
                told = true;
                platform::MsgBox(QStringLiteral("Файл типов адресных объектов ") + QDir::toNativeSeparators(path) +
                                     QStringLiteral(" не прочитан: ") + why +
                                     QStringLiteral(".\nИсправьте или удалите его; пока списки типов заполнены по "
                                                    "справочникам XML-схем."),
                                 platform::vbExclamation);
            }
            FillClassifierTypes();
            return;
        }
        FillFromList(cboType[District], Records::AddressTypesOf(types, {3}));
        FillFromList(cboType[City], Records::AddressTypesOf(types, {3}));
        FillFromList(cboType[UrbanDistrict], Records::AddressTypesOf(types, {4, 35}));
        FillFromList(cboType[Locality], Records::AddressTypesOf(types, {6}));
        FillFromList(cboType[PlanningElement], Records::AddressTypesOf(types, {65}));
        FillFromList(cboType[Street], Records::AddressTypesOf(types, {7}));
        FillFromList(cboType[Level1], Records::AddressTypesOf(types, {75, 8}));
        FillFromList(cboType[Level2], Records::AddressTypesOf(types, {8}));
        FillFromList(cboType[Level3], Records::AddressTypesOf(types, {8}));
        FillFromList(cboType[Apartment], Records::AddressTypesOf(types, {9}));
        FillFromCodes(cboType[SovietVillage], d.dicSovietVillage);
        return;
    }
    FillClassifierTypes();
}

void frmAddress::FillClassifierTypes() {
    const tavXSD::Dictionaries& d = tavXSD::dicts();
    FillFromCodes(cboType[Apartment], d.dicApartment);
    FillFromCodes(cboType[Level1], d.dicLocationLevel1);
    FillFromCodes(cboType[Level2], d.dicLocationLevel2);
    FillFromCodes(cboType[Level3], d.dicLocationLevel3);
    FillFromCodes(cboType[SovietVillage], d.dicSovietVillage);
    FillFromCodes(cboType[UrbanDistrict], d.dicUrbanDistrict);
    FillFromCodes(cboType[District], d.dicDistrict);
    FillFromCodes(cboType[City], d.dicCity, 16);
    FillFromCodes(cboType[Street], d.dicStreets, 16);
    FillFromCodes(cboType[Locality], d.dicInhabitedLocalities, 16);
    cboType[PlanningElement]->clear();
}

// ---- loading and writing an address -----------------------------------------------------------

QString frmAddress::TypeText(int index) const { return cboType[index]->currentText(); }

void frmAddress::SetTypeText(int index, const QString& text) {
    cboType[index]->setEditText(text);
    MarkTypeName(index);
}

void frmAddress::LoadToFra(const std::shared_ptr<tavAddress>& a, quint8 bytType) {
    if (!a) return;
    if (bytType == 0 || bytType == 1) {
        txtOKATO->setText(a->Code_OKATO);
        txtOKTMO->setText(a->OKTMO);
        txtKLADR->setText(a->Code_KLADR);
        txtFIAS->setText(a->FIAS);
        txtPostal->setText(a->Postal_Code);
    }
    if (bytType == 0 || bytType == 2) {
        qint32 row = 0;
        bool notFound = true;
        tavXSD::CodeToText(tavXSD::dicts().dicRegions, a->Region, &row, &notFound);
        Servis::SetComboIndex(cboRegionKod, notFound ? 0 : row);
        for (int i = 0; i < TypeBoxCount; ++i) {
            SetTypeText(i, (*a).*kLevels[i].type);
            txtName[i]->setText((*a).*kLevels[i].name);
        }
        txtOther->setPlainText(a->Other);
        txtNote->setPlainText(a->Note);
        chkRF->setChecked(a->RF);
        optIsAddress[a->IsAddressByte()]->setChecked(true);
        txtIsAddressDate->setTextType(1);
        txtIsAddressDate->setTextDate(a->IsAddressDate);
        optIsAddress_Click();
        workDoc_ = a->Document;
        SetCaptionDocument();
    }
    MarkLengths();
}

void frmAddress::SaveFromFra(tavAddress& a) {
    a.Code_OKATO = txtOKATO->text();
    a.OKTMO = txtOKTMO->text();
    a.Code_KLADR = txtKLADR->text();
    a.FIAS = txtFIAS->text();
    a.Postal_Code = txtPostal->text();
    for (int i = 0; i < TypeBoxCount; ++i) {
        a.*kLevels[i].type = TypeText(i);
        a.*kLevels[i].name = txtName[i]->text();
    }
    a.Other = txtOther->toPlainText();
    a.Note = txtNote->toPlainText();
    a.RF = chkRF->isChecked();
    const int region = cboRegionKod->currentIndex();
    if (region < 0) Servis::Raise(Err::OutOfRange);
    a.Region = tavXSD::dicts().dicRegions(region, 1);
    a.IsAddress = optIsAddress[0]->isChecked();
    a.IsAddressDate = txtIsAddressDate->TextDate();
    a.Document = workDoc_;
}

void frmAddress::SetCaptionDocument() {
    cmdDocument->setText(workDoc_ ? workDoc_->StringToList() : QStringLiteral("[Документ-основание не выбран]"));
}

// ---- commands ---------------------------------------------------------------------------------

void frmAddress::cmdPrinat_Click() {
    try {
        // The edited address is made apart and takes the place of the given one's values only
        // when it is complete, so a failed OK leaves the caller's address as it was.
        tavAddress edited;
        SaveFromFra(edited);
        if (objAddress) *objAddress = edited;
        controls::mainWindow().SetModified(true);
        blnOk = true;
        accept();
    } catch (const AppError& e) {
        Records::ShowOkError(e);
    }
}

void frmAddress::cmdClose_Click() { reject(); }

void frmAddress::EnableFinders() {
    Servis::EnableForOpener(cmdKLADR, bool(Servis::openers().kladr));
    const bool online = bool(Servis::openers().addressOnline);
    Servis::EnableForOpener(cmdFindByCode, online);
    if (online && !tavWMS::AddressServiceConfigured()) {
        cmdFindByCode->setEnabled(false);
        cmdFindByCode->setToolTip(QStringLiteral("Сервис адресов не настроен: укажите в файле настроек раздел AddressOnline, "
                                                 "ключи strURL (адрес сервиса) и strToken (ключ доступа)"));
    }
}

void frmAddress::cmdKLADR_Click() {
    if (Servis::openers().kladr) Servis::RunCommand([&] { Servis::openers().kladr(this); });
}

void frmAddress::cmdFindByCode_Click() {
    if (Servis::openers().addressOnline) Servis::RunCommand([&] { Servis::openers().addressOnline(this); });
    EnableFinders();
}

QString frmAddress::FieldsText() {
    tavAddress fields;
    SaveFromFra(fields);
    return fields.StringToTxt(false, false, true, true, false);
}

void frmAddress::cmdClear_Click() { Servis::RunCommand([&] { LoadToFra(std::make_shared<tavAddress>(), 0); }); }

void frmAddress::cmdFromProject_Click() {
    Servis::RunCommand([&] { LoadToFra(Servis::project().objAddress, 0); });
}

void frmAddress::cmdSave_Click() {
    Servis::RunCommand([&] {
        tavAddress a;
        SaveFromFra(a);
        QString& templates = Servis::settings().strAdresT2;
        if (!templates.isEmpty()) templates += u'\r';
        templates += Servis::EncodeRS(a.Save());
    });
}

void frmAddress::cmdLoad_Click() {
    Servis::RunCommand([&] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 5;
        grid.targets.address = [this](const std::shared_ptr<tavAddress>& a) { LoadToFra(a, 0); };
        grid.Show();
    });
}

void frmAddress::cmdRegionSave_Click() {
    Servis::RunCommand([&] {
        const int region = cboRegionKod->currentIndex();
        if (region < 0) Servis::Raise(Err::OutOfRange);
        const QString code = tavXSD::dicts().dicRegions(region, 1);
        QString& kn = Servis::settings().strKNdefault;
        kn = kn.size() > 2 ? code + kn.mid(2) : code + u':';
    });
}

void frmAddress::cmdDocument_Click() {
    Servis::RunCommand([&] {
        auto doc = std::make_shared<tavDocument>();
        doc->bytStatus = 5;
        if (!workDoc_) {
            doc->strCode = QStringLiteral("558221050000");
        } else {
            workDoc_->bytStatus = 5;
            doc->Import(workDoc_->Save());
        }
        Servis::DocumentsCall call;
        call.bytStatus = 5;
        call.collDocuments.Add(doc);
        Records::OpenDocuments(call);
        if (call.bytStatus == 101) workDoc_ = call.collDocuments.Count() > 0 ? call.collDocuments.Item(1) : nullptr;
        SetCaptionDocument();
    });
}

void frmAddress::cmdUpdateNote_Click() {
    Servis::RunCommand([&] {
        if (!txtNote->toPlainText().isEmpty() &&
            platform::MsgBox(QStringLiteral("Заменить значение неформализованного описания адреса?"), platform::vbYesNo) !=
                platform::vbYes)
            return;
        tavAddress a;
        SaveFromFra(a);
        // The note is rebuilt from the structure alone: a structure that gives no text (a region
        // without anything else) leaves the typed note as it is.
        a.Note.clear();
        if (a.IsEmpty()) return;
        txtNote->setPlainText(a.StringToTxt(true, false, true, !blnKP, true));
    });
}

// ---- checks while editing ---------------------------------------------------------------------

void frmAddress::MarkLengths() {
    const auto within = [](qsizetype n, qsizetype lo, qsizetype hi) { return n >= lo && n <= hi; };
    SetTextColour(txtKLADR, within(txtKLADR->text().size(), 0, 20));
    SetTextColour(txtFIAS, txtFIAS->text().size() == 36);
    SetTextColour(txtOKATO, txtOKATO->text().size() == 11);
    SetTextColour(txtOKTMO, within(txtOKTMO->text().size(), 0, 11));
    SetTextColour(txtPostal, txtPostal->text().size() == 6);
    SetTextColour(txtNote, within(txtNote->toPlainText().size(), 0, 4000));
    SetTextColour(txtOther, within(txtOther->toPlainText().size(), 0, 2500));
}

void frmAddress::MarkTypeName(int index) {
    SetTextColour(txtName[index], !cboType[index]->currentText().trimmed().isEmpty());
}

void frmAddress::txtPostal_LostFocus() {
    const QString t = txtPostal->text();
    if (!t.trimmed().isEmpty() && t.size() != 6)
        platform::MsgBox(QStringLiteral("Индекс должен содержать 6 символов"), platform::vbOKOnly);
}

void frmAddress::cboType_GotFocus(int index) { rememberedType_[index] = TypeText(index); }

void frmAddress::cboType_LostFocus(int index) {
    if (!IsListedTypeBox(index)) return;
    const bool fromList =
        projectType_ == 4 || (!newSchema_ && (Servis::IsPlanDocument() || projectType_ == 3 || projectType_ == 0));
    if (!fromList) return;
    const QString text = TypeText(index);
    for (int i = 0; i < cboType[index]->count(); ++i)
        if (cboType[index]->itemText(i) == text) return;
    platform::MsgBox(QStringLiteral("В выбранной версии XML-схемы адресный тип должен быть выбран из списка."),
                     platform::vbOKOnly);
    SetTypeText(index, rememberedType_[index]);
    if (!rememberedType_[index].isEmpty()) cboType[index]->setFocus();
}

void frmAddress::optIsAddress_Click() {
    if (!optIsAddress[0]->isEnabled()) return;
    const bool on = Servis::CurrentProjectFacts().bytProjectType == 1 && optIsAddress[0]->isChecked();
    txtIsAddressDate->setEnabled(on);
    lblIsAddressDate->setEnabled(on);
}

#include "moc_frm_address.cpp"
