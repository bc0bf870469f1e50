// The premises editor: its controls, the load, the record view and the edits, OK and Cancel (see
// frm_flat.h). The field rules are in frm_flat_rules.cpp, the list commands, linked editors and
// clipboard in frm_flat_list.cpp, the floor-plan import in frm_flat_plans.cpp.

#include "view/buildings/frm_flat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_facts.h"
#include "controls/form_utils.h"
#include "controls/frame_unlock.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "model/buildings/oks_blocks.h"
#include "platform/ui.h"

namespace {

template <class W>
W* FlatNamed(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* FlatLabel(QWidget* parent, const char* name, const QString& caption) {
    return FlatNamed(new QLabel(caption, parent), name);
}

QString ComboCode(const Array2D& table, const QComboBox* combo) { return table.At(combo->currentIndex(), 1); }

void SelectComboCode(const Array2D& table, QComboBox* combo, const QString& code) {
    qint32 row = 0;
    tavXSD::CodeToText(table, code, &row);
    Servis::SetComboIndex(combo, row);
}

}  // namespace

frmFlat::frmFlat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFlat"));
    setWindowTitle(QStringLiteral("Помещения"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    connectControls();
}

frmFlat::~frmFlat() = default;

void frmFlat::buildControls() {
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    fraChanges = FlatNamed(new QGroupBox(QStringLiteral("Помещения"), this), "fraChanges");
    auto* changes = new QVBoxLayout(fraChanges);
    lstFlats = FlatNamed(new QListWidget(fraChanges), "lstFlats");
    lstFlats->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFlats->setContextMenuPolicy(Qt::CustomContextMenu);
    lstFlats->setMinimumWidth(300);
    changes->addWidget(lstFlats, 1);
    auto* listButtons = new QHBoxLayout;
    cmdAdd = FlatNamed(new QPushButton(QStringLiteral("Добавить"), fraChanges), "cmdAdd");
    cmdDel = FlatNamed(new QPushButton(QStringLiteral("Удалить"), fraChanges), "cmdDel");
    cmdUp = FlatNamed(new QPushButton(QStringLiteral("↑"), fraChanges), "cmdUp");
    cmdDown = FlatNamed(new QPushButton(QStringLiteral("↓"), fraChanges), "cmdDown");
    cmdUp->setToolTip(QStringLiteral("Вверх по списку"));
    cmdDown->setToolTip(QStringLiteral("Вниз по списку"));
    for (QPushButton* b : {cmdAdd, cmdDel, cmdUp, cmdDown}) listButtons->addWidget(b);
    changes->addLayout(listButtons);
    body->addWidget(fraChanges, 2);

    // The record view: fraFlat holds fraRegisterFlat, which holds fraOKS.
    fraFlat = FlatNamed(new QGroupBox(QStringLiteral("Данные выбранного помещения"), this), "fraFlat");
    auto* flat = new QGridLayout(fraFlat);
    lblAssignation_Code = FlatLabel(fraFlat, "lblAssignation_Code", QStringLiteral("Назначение*"));
    cboAssignation_Code = FlatNamed(new QComboBox(fraFlat), "cboAssignation_Code");
    lblAreaTP = FlatLabel(fraFlat, "lblAreaTP", QStringLiteral("Площадь (кв.м.)*"));
    txtArea = FlatNamed(new tavText(fraFlat), "txtArea");
    cmdPosition = FlatNamed(new QPushButton(QStringLiteral("Расположение...*"), fraFlat), "cmdPosition");
    cmdSubsFlat = FlatNamed(new QPushButton(QStringLiteral("Части..."), fraFlat), "cmdSubsFlat");
    cmdAddress = FlatNamed(new QPushButton(QStringLiteral("Адрес..."), fraFlat), "cmdAddress");
    flat->addWidget(lblAssignation_Code, 0, 0);
    flat->addWidget(cboAssignation_Code, 0, 1, 1, 3);
    flat->addWidget(lblAreaTP, 1, 0);
    flat->addWidget(txtArea, 1, 1);
    flat->addWidget(cmdPosition, 1, 2);
    flat->addWidget(cmdSubsFlat, 1, 3);
    flat->addWidget(cmdAddress, 2, 0, 1, 4);

    fraRegisterFlat = FlatNamed(new QGroupBox(QStringLiteral("Реестр"), fraFlat), "fraRegisterFlat");
    auto* reg = new QGridLayout(fraRegisterFlat);
    lblKNflat = FlatLabel(fraRegisterFlat, "lblKNflat", QStringLiteral("Кадастровый номер*"));
    txtKNflat = FlatNamed(new QLineEdit(fraRegisterFlat), "txtKNflat");
    lblMethod = FlatLabel(fraRegisterFlat, "lblMethod", QStringLiteral("Способ образования"));
    cboMethod = FlatNamed(new QComboBox(fraRegisterFlat), "cboMethod");
    Label40 = FlatLabel(fraRegisterFlat, "Label40", QStringLiteral("K№ объектов недвижимости из которых образовано помещение"));
    Label40->setWordWrap(true);
    tavFGCad_Number_Prev = FlatNamed(new tavGrid(fraRegisterFlat), "tavFGCad_Number_Prev");
    lblKvartal = FlatLabel(fraRegisterFlat, "lblKvartal", QStringLiteral("Квартал"));
    txtKvartal = FlatNamed(new QLineEdit(fraRegisterFlat), "txtKvartal");
    lblKNroomFlat = FlatLabel(fraRegisterFlat, "lblKNroomFlat", QStringLiteral("К№ квартиры"));
    txtKNroomFlat = FlatNamed(new QLineEdit(fraRegisterFlat), "txtKNroomFlat");
    lblNumberRoom = FlatLabel(fraRegisterFlat, "lblNumberRoom", QStringLiteral("Номер комнаты"));
    txtNumberRoom = FlatNamed(new QLineEdit(fraRegisterFlat), "txtNumberRoom");
    lblName = FlatLabel(fraRegisterFlat, "lblName", QStringLiteral("Наименование помещения"));
    txtName = FlatNamed(new QLineEdit(fraRegisterFlat), "txtName");
    chkCommon = FlatNamed(new QCheckBox(QStringLiteral("Общее имущество в многоквартирном доме"), fraRegisterFlat), "chkCommon");
    chkAncillary =
        FlatNamed(new QCheckBox(QStringLiteral("Помещение вспомогательного использования"), fraRegisterFlat), "chkAncillary");
    lblSpecialTypeFlat = FlatLabel(fraRegisterFlat, "lblSpecialTypeFlat", QStringLiteral("Вид по справочнику"));
    cboSpecialTypeFlat = FlatNamed(new QComboBox(fraRegisterFlat), "cboSpecialTypeFlat");
    lblUtilization = FlatLabel(fraRegisterFlat, "lblUtilization", QStringLiteral("Виды разрешенного использования"));
    tavFGUtilization = FlatNamed(new tavGrid(fraRegisterFlat), "tavFGUtilization");
    lblFGmm = FlatLabel(fraRegisterFlat, "lblFGmm", QStringLiteral("Расстояния между точками"));
    tavFGmm = FlatNamed(new tavGrid(fraRegisterFlat), "tavFGmm");
    cmdOldNumbers =
        FlatNamed(new QPushButton(QStringLiteral("Ранее присвоенные рег.номера..."), fraRegisterFlat), "cmdOldNumbers");
    for (tavGrid* g : {tavFGCad_Number_Prev, tavFGUtilization, tavFGmm}) g->setMinimumHeight(70);
    int r = 0;
    reg->addWidget(lblKNflat, r, 0);
    reg->addWidget(txtKNflat, r++, 1);
    reg->addWidget(lblMethod, r, 0);
    reg->addWidget(cboMethod, r++, 1);
    reg->addWidget(Label40, r, 0);
    reg->addWidget(tavFGCad_Number_Prev, r++, 1);
    reg->addWidget(lblKvartal, r, 0);
    reg->addWidget(txtKvartal, r++, 1);
    reg->addWidget(lblKNroomFlat, r, 0);
    reg->addWidget(txtKNroomFlat, r++, 1);
    reg->addWidget(lblNumberRoom, r, 0);
    reg->addWidget(txtNumberRoom, r++, 1);
    reg->addWidget(lblName, r, 0);
    reg->addWidget(txtName, r++, 1);
    reg->addWidget(chkCommon, r++, 0, 1, 2);
    reg->addWidget(chkAncillary, r++, 0, 1, 2);
    reg->addWidget(lblSpecialTypeFlat, r, 0);
    reg->addWidget(cboSpecialTypeFlat, r++, 1);
    reg->addWidget(lblUtilization, r, 0);
    reg->addWidget(tavFGUtilization, r++, 1);
    reg->addWidget(lblFGmm, r, 0);
    reg->addWidget(tavFGmm, r++, 1);
    reg->addWidget(cmdOldNumbers, r++, 0, 1, 2);

    fraOKS = FlatNamed(new QGroupBox(QStringLiteral("ОКС, в котором находится помещение"), fraRegisterFlat), "fraOKS");
    auto* oks = new QGridLayout(fraOKS);
    for (int i = 0; i < 3; ++i) {
        optFlatOKS[i] = new QRadioButton(fraOKS);
        optFlatOKS[i]->setObjectName(QStringLiteral("optFlatOKS(%1)").arg(i));
        oks->addWidget(optFlatOKS[i], i, 0);
    }
    lblKNflatOKS = FlatLabel(fraOKS, "lblKNflatOKS", QStringLiteral("Кадастровый номер ОКС"));
    txtKNflatOKS = FlatNamed(new QLineEdit(fraOKS), "txtKNflatOKS");
    cmdOldNumbersOKS = FlatNamed(new QPushButton(QStringLiteral("Ранее присвоенные номера ОКС..."), fraOKS), "cmdOldNumbersOKS");
    cmdAddressOKS = FlatNamed(new QPushButton(QStringLiteral("Адрес ОКС..."), fraOKS), "cmdAddressOKS");
    oks->addWidget(lblKNflatOKS, 0, 1);
    oks->addWidget(txtKNflatOKS, 0, 2);
    oks->addWidget(cmdOldNumbersOKS, 1, 1, 1, 2);
    oks->addWidget(cmdAddressOKS, 2, 1, 1, 2);
    oks->setColumnStretch(2, 1);
    reg->addWidget(fraOKS, r++, 0, 1, 2);
    reg->setColumnStretch(1, 1);
    flat->addWidget(fraRegisterFlat, 3, 0, 1, 4);
    flat->setColumnStretch(1, 1);
    body->addWidget(fraFlat, 3);

    // The reference box whose background an enabled field takes.
    txtUnvisible = FlatNamed(new QLineEdit(QStringLiteral("TextUnvisible"), this), "txtUnvisible");
    txtUnvisible->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrinat = FlatNamed(new QPushButton(QStringLiteral("OK"), this), "cmdPrinat");
    cmdClose = FlatNamed(new QPushButton(QStringLiteral("Отмена"), this), "cmdClose");
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    mnuLst = FlatNamed(new QMenu(this), "mnuLst");
    mnuLstCopy = mnuLst->addAction(QStringLiteral("Копировать"));
    mnuLstCopy->setObjectName(QStringLiteral("mnuLstCopy"));
    mnuLstPaste = mnuLst->addAction(QStringLiteral("Вставить"));
    mnuLstPaste->setObjectName(QStringLiteral("mnuLstPaste"));
    mnuLst->addSeparator()->setObjectName(QStringLiteral("mnuLstSep1"));
    mnuLstImportJPG = mnuLst->addAction(QStringLiteral("Загрузить планы этажа из папки..."));
    mnuLstImportJPG->setObjectName(QStringLiteral("mnuLstImportJPG"));

    // The record view's controls in the dialog's order, each in its frame.
    controls_ = {cmdAddress, cboAssignation_Code, cmdSubsFlat, cmdPosition, txtArea, lblAssignation_Code, lblAreaTP,
                 fraRegisterFlat, txtName, chkCommon, cmdOldNumbers, tavFGCad_Number_Prev, txtNumberRoom, txtKNroomFlat,
                 tavFGUtilization, chkAncillary, cboSpecialTypeFlat, txtKvartal, txtKNflat, cboMethod, tavFGmm,
                 lblKNflat, lblMethod, Label40, lblKvartal, lblKNroomFlat, lblNumberRoom, lblName, lblSpecialTypeFlat,
                 lblUtilization, lblFGmm, fraOKS, optFlatOKS[0], optFlatOKS[1], optFlatOKS[2], cmdOldNumbersOKS,
                 txtKNflatOKS, cmdAddressOKS, lblKNflatOKS};
    resize(1000, 700);
}

void frmFlat::connectControls() {
    const auto selectionMoved = [this] {
        if (!listBusy_) RefreshSelection();
    };
    connect(lstFlats, &QListWidget::itemSelectionChanged, this, selectionMoved);
    connect(lstFlats, &QListWidget::currentRowChanged, this, selectionMoved);
    connect(lstFlats, &QWidget::customContextMenuRequested, this, [this] { ShowListMenu(); });
    for (QComboBox* c : {cboAssignation_Code, cboMethod, cboSpecialTypeFlat})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { ApplyEdit(c); });
    for (QLineEdit* t : {txtKNflat, txtKNflatOKS, txtKNroomFlat, txtKvartal, txtNumberRoom, txtName})
        connect(t, &QLineEdit::textChanged, this, [this, t] { ApplyEdit(t); });
    connect(txtArea, &tavText::Change, this, [this] { ApplyEdit(txtArea); });
    connect(txtArea, &tavText::MouseUp, this, [this] { SetControlEnabled(txtArea, true); });
    for (QCheckBox* c : {chkCommon, chkAncillary}) connect(c, &QCheckBox::toggled, this, [this, c] { ApplyEdit(c); });
    for (QRadioButton* o : optFlatOKS)
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            if (on) ApplyEdit(o);
        });
    for (tavGrid* g : {tavFGCad_Number_Prev, tavFGUtilization, tavFGmm})
        connect(g, &GridControl::LostFocusMy, this, [this, g] { ApplyEdit(g); });
    connect(cmdPosition, &QPushButton::clicked, this, [this] { cmdPosition_Click(); });
    connect(cmdSubsFlat, &QPushButton::clicked, this, [this] { cmdSubsFlat_Click(); });
    connect(cmdOldNumbers, &QPushButton::clicked, this, [this] { cmdOldNumbers_Click(); });
    connect(cmdOldNumbersOKS, &QPushButton::clicked, this, [this] { cmdOldNumbersOKS_Click(); });
    connect(cmdAddress, &QPushButton::clicked, this, [this] { cmdAddress_Click(); });
    connect(cmdAddressOKS, &QPushButton::clicked, this, [this] { cmdAddressOKS_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(mnuLstCopy, &QAction::triggered, this, [this] { mnuLstCopy_Click(); });
    connect(mnuLstPaste, &QAction::triggered, this, [this] { mnuLstPaste_Click(); });
    connect(mnuLstImportJPG, &QAction::triggered, this, [this] { mnuLstImportJPG_Click(); });
    for (QGroupBox* frame : {fraFlat, fraRegisterFlat, fraOKS})
        controls::FrameClickFilter::Install(frame, [this](QWidget* f, const QPointF& p) { UnlockControlAt(f, p); });
}

int frmFlat::Show() {
    IsOk = false;
    if (!Servis::RunCommand([this] { Form_Load(); })) {
        Form_Unload();
        return QDialog::Rejected;
    }
    const int result = controls::ShowModal(*this);
    Form_Unload();
    return result;
}

void frmFlat::Form_Unload() {
    IsMM = false;
    IsPolMM = false;
}

void frmFlat::Form_Load() {
    Servis::ScaleForm(this);
    blnLoading = true;
    const auto& d = tavXSD::dicts();
    Servis::FillComboFromDict(d.dicAssFlat, cboAssignation_Code, 0, false, false);
    Servis::FillComboFromDict(d.dicMethodFormation, cboMethod, 0, false, false);
    Servis::FillComboFromDict(d.dicSpecialTypeFlat, cboSpecialTypeFlat, 11, false, false);
    txtArea->setTextType(0);
    txtArea->intOkrugl = 1;
    txtArea->IsHideZero = true;
    for (tavGrid* g : {tavFGCad_Number_Prev, tavFGUtilization}) {
        g->RowNoHead(true);
        g->Cols(2);
        g->ColWidth(1, 2500);
    }

    const Servis::ProjectFacts facts = Servis::CurrentProjectFacts();
    objectKind_ = facts.bytTipTP;
    codeTypeTP_ = facts.bytCodeTypeTP;
    const bool formation = (objectKind_ == 4 || objectKind_ == 6) && codeTypeTP_ == 0;
    cboMethod->setVisible(formation);
    lblMethod->setVisible(formation);
    txtKNflat->setVisible(!formation);
    lblKNflat->setVisible(!formation);
    const bool required = codeTypeTP_ != 2;
    for (QWidget* w : std::initializer_list<QWidget*>{lblAssignation_Code, lblAreaTP, cmdPosition})
        Servis::MarkRequired(w, required);
    ApplyKindRules();
    if (objectKind_ != 4 && !IsMM)
        for (QWidget* w : std::initializer_list<QWidget*>{lblKvartal, txtKvartal, txtKNroomFlat, lblKNroomFlat, txtNumberRoom,
                                                          lblNumberRoom})
            w->setVisible(false);

    // The distances grid edits strDist of a parking space, or the marks of a contour's one.
    tavFGmm->setVisible(IsMM);
    lblFGmm->setVisible(IsMM);
    if (IsMM) {
        setWindowTitle(QStringLiteral("Данные машино-мест"));
        for (QWidget* w : std::initializer_list<QWidget*>{lblAssignation_Code, cboAssignation_Code, lblKNroomFlat,
                                                          txtKNroomFlat, lblNumberRoom, txtNumberRoom, lblUtilization,
                                                          tavFGUtilization, lblName, txtName, cmdSubsFlat,
                                                          lblSpecialTypeFlat, cboSpecialTypeFlat})
            w->setVisible(false);
        SetParkingCaptions();
        if (ContourMode()) {
            for (QPushButton* b : {cmdAdd, cmdDel, cmdUp, cmdDown}) SetControlEnabled(b, false);
            lblFGmm->setText(QStringLiteral("Расстояния от специальных меток"));
            tavFGmm->Cols(2);
            tavFGmm->FormatString(QStringLiteral(" |<Спец.метка"));
            tavFGmm->ColWidth(1, 5500);
            tavFGmm->FormatColumn(1, 2);
            tavFGmm->CboStyle(0);
            tavFGmm->CollCboListUpdate(QStringLiteral("1"),
                                       std::make_shared<OrderedCollection<QString>>(Servis::GetMetkiNames()));
            tavFGmm->ShowMnuCopy(true);
            tavFGmm->ToolTipTextFG(QStringLiteral("Специальные метки и характерные точки помещения, связанные с машино-местом"));
        } else {
            tavFGmm->Cols(3);
            tavFGmm->FormatString(QStringLiteral(" |<№ п/п точки|<Расстояние до следующей точки, м"));
            tavFGmm->ColWidth(1, 1500);
            tavFGmm->ColWidth(2, 4000);
            tavFGmm->FormatColumn(1, 2);
            tavFGmm->FormatColumn(2, 3);
            tavFGmm->CboStyle(0);
            const QString cr = QStringLiteral("\r");
            tavFGmm->CollCboListUpdate(QStringLiteral("1"), std::make_shared<OrderedCollection<QString>>(
                                                                Servis::StringToColl(QStringLiteral("1\r2\r3\r4"), cr)));
            tavFGmm->CollCboListUpdate(QStringLiteral("2"),
                                       std::make_shared<OrderedCollection<QString>>(Servis::StringToColl(
                                           QStringLiteral("2.5\r3\r3.6\r4\r5\r5.3\r6\r6.2"), cr)));
            tavFGmm->ShowMnuCopy(true);
            tavFGmm->ToolTipTextFG(QStringLiteral("Сведения о расстояниях между характерными точками границ машино-места"));
        }
    }
    blnLoading = false;
    LoadFlatsToList(true);
}

void frmFlat::LoadFlatsToList(bool blnFromStr) {
    listBusy_ = true;
    lstFlats->clear();
    if (blnFromStr) {
        collFlats = FlatList();
        keptAfterFirst_ = FlatList();
        Servis::GetFlatsColl(strFlatsCache, collFlats);
    }
    if (ContourMode()) {
        // One record: a new one for an empty text; of several, the first, the others kept for OK.
        if (collFlats.Count() == 0) {
            auto record = std::make_shared<tavFlat>();
            record->IsMM = true;
            collFlats.Add(record);
        } else if (collFlats.Count() > 1) {
            FlatList first;
            first.Add(collFlats.Item(1));
            for (qsizetype i = 2; i <= collFlats.Count(); ++i) keptAfterFirst_.Add(collFlats.Item(i));
            collFlats = first;
        }
    }
    for (const auto& record : collFlats) lstFlats->addItem(record->StringToList(true));
    if (lstFlats->count() > 0) {
        lstFlats->setCurrentRow(0);
        lstFlats->item(0)->setSelected(true);
    }
    listBusy_ = false;
    RefreshSelection();
}

int frmFlat::SelectedCount() const { return static_cast<int>(lstFlats->selectedItems().size()); }

FlatPtr frmFlat::CurrentFlat() const {
    if (SelectedCount() < 1) return nullptr;
    const int row = lstFlats->currentRow();
    if (row < 0 || row >= collFlats.Count()) return nullptr;
    return collFlats.Item(row + 1);
}

void frmFlat::RefreshSelection() {
    const bool was = blnLoading;
    blnLoading = true;
    try {
        const int selected = SelectedCount();
        if (selected >= 1) ShowFlat();
        cmdDel->setEnabled(!ContourMode() && selected >= 1);
        ApplyKindRules();
        SetFrameEnabled(fraFlat, selected == 1);
        ShowAreaSum();
    } catch (const AppError&) {
    }
    blnLoading = was;
}

void frmFlat::ShowFlat() {
    const FlatPtr record = CurrentFlat();
    if (!record) return;
    const auto& d = tavXSD::dicts();
    SelectComboCode(d.dicAssFlat, cboAssignation_Code, record->strAssignation_Code_Flat);
    txtArea->setTextDouble(record->dblAreaFlat);
    txtKNflat->setText(record->strKNflat);
    SelectComboCode(d.dicMethodFormation, cboMethod, record->strMethodFlat);
    tavFGCad_Number_Prev->Clip(record->strCad_Number_Prev_Flat);
    if (record->bytFlatOKS < 3) optFlatOKS[record->bytFlatOKS]->setChecked(true);
    txtKNflatOKS->setText(record->strKNflatOKS);
    txtKNroomFlat->setText(record->strKNroomFlat);
    txtKvartal->setText(record->strKvartal);
    chkCommon->setChecked(record->blnCommon);
    txtNumberRoom->setText(record->strNumberRoom);
    txtName->setText(record->strName);
    tavFGUtilization->Clip(record->strUtilization);
    chkAncillary->setChecked(record->blnAncillary);
    SelectComboCode(d.dicSpecialTypeFlat, cboSpecialTypeFlat, record->strSpecialTypeFlat);
    if (IsMM) tavFGmm->Clip(ContourMode() ? record->strMetki : record->strDist);
    objAddressFlat = record->AddressObj;
    if (!IsMM) ApplyPurposeRules(*record);
    objAddressOKS = record->AddressOKSObj;
    ShowAddressCaptions();
}

void frmFlat::ApplyEdit(QWidget* control) {
    if (blnLoading) return;
    const QListWidgetItem* currentItem = lstFlats->currentItem();
    if (!currentItem || currentItem->text().isEmpty()) return;
    Servis::RunCommand([this, control] {
        const bool single = SelectedCount() == 1;
        const QString name = control->objectName();
        if (name.startsWith(QLatin1String("cmd"))) {
            if (const FlatPtr current = CurrentFlat()) OpenLinkedEditor(control, current);
            return;
        }
        if (name.startsWith(QLatin1String("optFlatOKS")) && single) {
            const bool byNumber = SelectedOption() == 0;
            SetControlEnabled(txtKNflatOKS, byNumber && Allowed(txtKNflatOKS));
            SetControlEnabled(cmdOldNumbersOKS, !byNumber && Allowed(cmdOldNumbersOKS));
        }
        for (int i = 0; i < lstFlats->count() && i < collFlats.Count(); ++i)
            if (lstFlats->item(i)->isSelected()) ApplyRecordEdit(control, *collFlats.Item(i + 1), single);
        if (control == cboAssignation_Code) {
            RefreshListTexts();
            if (!IsMM && single)
                if (const FlatPtr current = CurrentFlat()) ApplyPurposeRules(*current);
        } else if (control == txtArea) {
            RefreshListTexts();
        } else if (control == cboSpecialTypeFlat) {
            cboSpecialTypeFlat->setToolTip(cboSpecialTypeFlat->currentText());
        } else if ((control == chkCommon || control == chkAncillary) && static_cast<QCheckBox*>(control)->isChecked()) {
            // The two flags exclude each other; the records took that already.
            QCheckBox* other = control == chkCommon ? chkAncillary : chkCommon;
            blnLoading = true;
            other->setChecked(false);
            blnLoading = false;
        }
    });
}

void frmFlat::ApplyRecordEdit(QWidget* control, tavFlat& record, bool single) {
    const auto& d = tavXSD::dicts();
    if (control == cboAssignation_Code) record.strAssignation_Code_Flat = ComboCode(d.dicAssFlat, cboAssignation_Code);
    else if (control == txtArea) record.dblAreaFlat = txtArea->TextDouble();
    else if (control == cboMethod) record.strMethodFlat = ComboCode(d.dicMethodFormation, cboMethod);
    else if (control == txtKNflat) {
        if (single) record.strKNflat = txtKNflat->text().trimmed();
    } else if (control == tavFGCad_Number_Prev) record.strCad_Number_Prev_Flat = tavFGCad_Number_Prev->Clip3();
    else if (control == txtKNflatOKS) record.strKNflatOKS = txtKNflatOKS->text().trimmed();
    else if (control == txtKNroomFlat) record.strKNroomFlat = txtKNroomFlat->text().trimmed();
    else if (control == txtKvartal) record.strKvartal = txtKvartal->text().trimmed();
    else if (control == chkCommon) {
        record.blnCommon = chkCommon->isChecked();
        if (record.blnCommon) record.blnAncillary = false;
    } else if (control == chkAncillary) {
        record.blnAncillary = chkAncillary->isChecked();
        if (record.blnAncillary) record.blnCommon = false;
    } else if (control == txtNumberRoom) record.strNumberRoom = txtNumberRoom->text().trimmed();
    else if (control == txtName) record.strName = txtName->text().trimmed();
    else if (control == tavFGUtilization) record.strUtilization = tavFGUtilization->Clip3();
    else if (control == cboSpecialTypeFlat) record.strSpecialTypeFlat = ComboCode(d.dicSpecialTypeFlat, cboSpecialTypeFlat);
    else if (control == tavFGmm) {
        if (IsMM) (ContourMode() ? record.strMetki : record.strDist) = tavFGmm->Clip3();
    } else if (control->objectName().startsWith(QLatin1String("optFlatOKS"))) {
        record.bytFlatOKS = static_cast<quint8>(SelectedOption());
    } else if (control == lstFlats) {
        // the list line is rewritten by RefreshListTexts
    }
}

void frmFlat::RefreshListTexts() {
    for (int i = 0; i < lstFlats->count() && i < collFlats.Count(); ++i)
        if (lstFlats->item(i)->isSelected()) lstFlats->item(i)->setText(collFlats.Item(i + 1)->StringToList(true));
}

double frmFlat::ShowAreaSum() {
    double sum = 0;
    for (int i = 0; i < lstFlats->count() && i < collFlats.Count(); ++i)
        if (lstFlats->item(i)->isSelected()) sum += collFlats.Item(i + 1)->dblAreaFlat;
    lstFlats->setToolTip(QStringLiteral("Сумма площадей выбранных помещений: ") + Servis::NumText(sum) + QStringLiteral(" кв.м."));
    return sum;
}

void frmFlat::cmdPrinat_Click() {
    try {
        FlatList all = collFlats;
        for (const auto& record : keptAfterFirst_) all.Add(record);
        QString text;
        Servis::CollToString29(all, text);
        strFlatsCache = text;
        IsOk = true;
        accept();
    } catch (const AppError& e) {
        if (e.number() == Err::OutOfRange) platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == Err::TypeMismatch)
            platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else Servis::ShowError(e);
    }
}

void frmFlat::cmdClose_Click() { reject(); }

#include "moc_frm_flat.cpp"
