// The parts editor (see frm_subs.h).

#include "view/buildings/frm_subs.h"
#include "view/buildings/list_moves.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_facts.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "platform/ui.h"
#include "view/buildings/frm_position.h"

namespace {

QPushButton* SubsToolButton(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setFixedWidth(32);
    return b;
}

const QString& SubsAreaCaption() {
    static const QString c = QStringLiteral("Площадь*");
    return c;
}

}  // namespace

frmSubs::frmSubs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSubs"));
    setWindowTitle(QStringLiteral("Данные частей объекта недвижимости"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    fraSubs = new QGroupBox(QStringLiteral("Части"), this);
    fraSubs->setObjectName(QStringLiteral("fraSubs"));
    auto* subs = new QHBoxLayout(fraSubs);
    lstSubs = new QListWidget(fraSubs);
    lstSubs->setObjectName(QStringLiteral("lstSubs"));
    lstSubs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSubs->setMinimumHeight(110);
    auto* listButtons = new QVBoxLayout;
    cmdAdd = SubsToolButton(fraSubs, "cmdAdd", QStringLiteral("+"), QStringLiteral("Добавить часть"));
    cmdUp = SubsToolButton(fraSubs, "cmdUp", QStringLiteral("↑"), QStringLiteral("Вверх по списку"));
    cmdDown = SubsToolButton(fraSubs, "cmdDown", QStringLiteral("↓"), QStringLiteral("Вниз по списку"));
    cmdDel = SubsToolButton(fraSubs, "cmdDel", QStringLiteral("−"), QStringLiteral("Удалить часть"));
    for (QPushButton* b : {cmdAdd, cmdUp, cmdDown, cmdDel}) listButtons->addWidget(b);
    listButtons->addStretch(1);
    subs->addWidget(lstSubs, 1);
    subs->addLayout(listButtons);
    root->addWidget(fraSubs, 1);

    fraSub = new QGroupBox(QStringLiteral("Данные части"), this);
    fraSub->setObjectName(QStringLiteral("fraSub"));
    auto* sub = new QGridLayout(fraSub);
    lblAssignation_Code = new QLabel(QStringLiteral("Основная характ-ка*"), fraSub);
    lblAssignation_Code->setObjectName(QStringLiteral("lblAssignation_Code"));
    cboAssignation_Code = new QComboBox(fraSub);
    cboAssignation_Code->setObjectName(QStringLiteral("cboAssignation_Code"));
    lblArea = new QLabel(SubsAreaCaption(), fraSub);
    lblArea->setObjectName(QStringLiteral("lblArea"));
    txtArea = new tavText(fraSub);
    txtArea->setObjectName(QStringLiteral("txtArea"));
    lblEncumbrance = new QLabel(QStringLiteral("Содержание ограничения:"), fraSub);
    lblEncumbrance->setObjectName(QStringLiteral("lblEncumbrance"));
    txtEncumbrance = new QPlainTextEdit(fraSub);
    txtEncumbrance->setObjectName(QStringLiteral("txtEncumbrance"));
    txtEncumbrance->setToolTip(QStringLiteral("Содержание ограничения (обременения) прав"));
    txtEncumbrance->setMaximumHeight(60);
    lblDescription = new QLabel(QStringLiteral("Иное описание местоположения части:"), fraSub);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    txtDescription = new QPlainTextEdit(fraSub);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setToolTip(QStringLiteral("Иное описание местоположения части"));
    txtDescription->setMaximumHeight(60);
    const QString oboznTip = QStringLiteral("Если обозначение не указано, оно будет присвоено автоматически, как образуемой части");
    chkObozn = new QCheckBox(QStringLiteral("Обозначение"), fraSub);
    chkObozn->setObjectName(QStringLiteral("chkObozn"));
    chkObozn->setToolTip(oboznTip);
    txtObozn2 = new QLineEdit(fraSub);
    txtObozn2->setObjectName(QStringLiteral("txtObozn2"));
    txtObozn2->setToolTip(oboznTip);
    cmdPosition = new QPushButton(QStringLiteral("Расположение*..."), fraSub);
    cmdPosition->setObjectName(QStringLiteral("cmdPosition"));
    sub->addWidget(lblAssignation_Code, 0, 0);
    sub->addWidget(cboAssignation_Code, 0, 1);
    sub->addWidget(lblArea, 1, 0);
    sub->addWidget(txtArea, 1, 1);
    sub->addWidget(lblEncumbrance, 2, 0, 1, 2);
    sub->addWidget(txtEncumbrance, 3, 0, 1, 2);
    sub->addWidget(lblDescription, 4, 0, 1, 2);
    sub->addWidget(txtDescription, 5, 0, 1, 2);
    sub->addWidget(chkObozn, 6, 0);
    sub->addWidget(txtObozn2, 6, 1);
    sub->addWidget(cmdPosition, 7, 0, 1, 2);
    sub->setColumnStretch(1, 1);
    root->addWidget(fraSub);

    lblAttention = new QLabel(QStringLiteral("Внимание! Сведения о частях не могут быть экспортированы в XML-файл 03 версии схемы."), this);
    lblAttention->setObjectName(QStringLiteral("lblAttention"));
    lblAttention->setStyleSheet(QStringLiteral("color: red"));
    lblAttention->setWordWrap(true);
    lblAttention->setVisible(false);
    root->addWidget(lblAttention);
    auto* buttons = new QHBoxLayout;
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    resize(560, 600);

    const auto selectionMoved = [this] {
        if (!listBusy_) lstSubs_Click();
    };
    connect(lstSubs, &QListWidget::itemSelectionChanged, this, selectionMoved);
    connect(lstSubs, &QListWidget::currentRowChanged, this, selectionMoved);
    connect(cboAssignation_Code, &QComboBox::activated, this, [this] { cboAssignation_Code_Click(); });
    connect(txtArea, &tavText::Change, this, [this] {
        if (blnShowing) return;
        Servis::RunCommand([this] {
            if (SubPtr s = CurrentSub()) {
                s->Area = txtArea->TextDouble();
                RefreshSubRow();
            }
        });
    });
    connect(txtEncumbrance, &QPlainTextEdit::textChanged, this, [this] {
        if (blnShowing) return;
        Servis::RunCommand([this] {
            if (SubPtr s = CurrentSub()) {
                s->Encumbrance = txtEncumbrance->toPlainText().trimmed();
                RefreshSubRow();
            }
        });
    });
    connect(txtDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (blnShowing) return;
        if (SubPtr s = CurrentSub()) s->Description = txtDescription->toPlainText().trimmed();
    });
    connect(chkObozn, &QCheckBox::clicked, this, [this] { chkObozn_Click(); });
    connect(txtObozn2, &QLineEdit::textChanged, this, [this] {
        if (blnShowing) return;
        Servis::RunCommand([this] {
            if (SubPtr s = CurrentSub()) {
                s->Obozn2 = txtObozn2->text().trimmed();
                RefreshSubRow();
            }
        });
    });
    connect(cmdPosition, &QPushButton::clicked, this, [this] { cmdPosition_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmSubs::~frmSubs() = default;

bool frmSubs::IsStructure() {
    const quint8 kind = Servis::CurrentProjectFacts().bytTipTP;
    return kind == 1 || kind == 3;
}

int frmSubs::Show() {
    blnOk = false;
    if (!Servis::RunCommand([this] { Form_Load(); })) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

void frmSubs::Form_Load() {
    Servis::ScaleForm(this);
    const bool structure = IsStructure();
    lblAssignation_Code->setVisible(structure);
    cboAssignation_Code->setVisible(structure);
    txtArea->setTextType(0);
    txtArea->intOkrugl = 1;
    LoadSubsToList(true);
    UpdateObozn2State();
    lblAttention->setVisible(Servis::settings().bytVersionSchemaTP == 1 && Servis::CurrentProjectFacts().bytTipTP == 0);
}

void frmSubs::LoadSubsToList(bool blnFromStr) {
    if (blnFromStr) collSubs = Servis::GetSubsColl(strSubsCache);
    listBusy_ = true;
    lstSubs->clear();
    for (const auto& s : collSubs) lstSubs->addItem(s->StringToList());
    if (lstSubs->count() > 0) {
        lstSubs->setCurrentRow(0);
        lstSubs->item(0)->setSelected(true);
    }
    listBusy_ = false;
    lstSubs_Click();
}

int frmSubs::SelectedCount() const { return static_cast<int>(lstSubs->selectedItems().size()); }

SubPtr frmSubs::CurrentSub() const {
    const int row = lstSubs->currentRow();
    if (row < 0 || row >= collSubs.Count() || SelectedCount() != 1) return nullptr;
    return collSubs.Item(row + 1);
}

void frmSubs::EnableControl(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    const QString prefix = control->objectName().left(3);
    if (prefix == QLatin1String("lbl") || prefix == QLatin1String("chk") || prefix == QLatin1String("cmd")) return;
    QPalette p = control->palette();
    p.setColor(QPalette::Base, enabled ? QApplication::palette().color(QPalette::Base) : palette().color(QPalette::Window));
    control->setPalette(p);
    if (auto* t = qobject_cast<tavText*>(control)) t->setBackColor(p.color(QPalette::Base));
}

void frmSubs::lstSubs_Click() {
    try {
        const int selected = SelectedCount();
        const bool single = selected == 1 && CurrentSub() != nullptr;
        if (single) ShowSub();
        cmdDel->setEnabled(selected > 0);
        fraSub->setEnabled(single);
        for (QWidget* c : std::initializer_list<QWidget*>{lblAssignation_Code, cboAssignation_Code, lblArea, txtArea,
                                                          lblEncumbrance, txtEncumbrance, lblDescription, txtDescription,
                                                          chkObozn, txtObozn2, cmdPosition})
            EnableControl(c, single);
        if (single) UpdateObozn2State();
    } catch (const AppError&) {
    }
}

void frmSubs::ShowSub() {
    Servis::RunCommand([this] {
        const SubPtr s = CurrentSub();
        if (!s) return;
        blnShowing = true;
        const auto& table = tavXSD::dicts().dicTypeParameterSub;
        cboAssignation_Code->clear();
        Servis::FillComboFromDict(table, cboAssignation_Code, 0, false, false);
        cboAssignation_Code->setCurrentIndex(-1);
        if (!s->Key_Parameter_Type.isEmpty()) {
            // A code the table lacks is shown as row 0 and kept until the user picks a row.
            qint32 row = 0;
            tavXSD::CodeToText(table, s->Key_Parameter_Type, &row);
            Servis::SetComboIndex(cboAssignation_Code, row < 0 ? 0 : row);
        }
        SetValueFormat(false);
        txtArea->setTextDouble(s->Area);
        txtEncumbrance->setPlainText(s->Encumbrance);
        txtDescription->setPlainText(s->Description);
        chkObozn->setChecked(Servis::BoolTo10(s->IsObozn2) != 0);
        txtObozn2->setText(s->Obozn2);
        blnShowing = false;
    });
    blnShowing = false;
}

void frmSubs::SetValueFormat(bool roundValue) {
    const int row = cboAssignation_Code->currentIndex();
    const bool structure = IsStructure();
    const bool whole = structure && (row == 1 || row == 3);
    txtArea->intOkrugl = whole ? 0 : 1;
    if (structure && row >= 0)
        lblArea->setText(QStringLiteral("Значение (") + Servis::AreaOrLengthUnit(row) + u')');
    else
        lblArea->setText(SubsAreaCaption());
    if (roundValue && !txtArea->Text().trimmed().isEmpty())
        txtArea->setTextDouble(Servis::RoundBySetting(txtArea->TextDouble(), txtArea->intOkrugl));
}

void frmSubs::RefreshSubRow() {
    const SubPtr s = CurrentSub();
    if (!s) return;
    if (QListWidgetItem* item = lstSubs->currentItem()) item->setText(s->StringToList());
}

void frmSubs::UpdateObozn2State() {
    const SubPtr s = CurrentSub();
    if (!s) return;
    EnableControl(txtObozn2, s->IsObozn2);
}

void frmSubs::cboAssignation_Code_Click() {
    Servis::RunCommand([this] {
        const SubPtr s = CurrentSub();
        const int row = cboAssignation_Code->currentIndex();
        if (!s || row < 0) return;
        s->Key_Parameter_Type = tavXSD::dicts().dicTypeParameterSub.At(row, 1);
        SetValueFormat(true);
        RefreshSubRow();
    });
}

void frmSubs::chkObozn_Click() {
    Servis::RunCommand([this] {
        const SubPtr s = CurrentSub();
        if (!s) return;
        s->IsObozn2 = chkObozn->isChecked();
        UpdateObozn2State();
        RefreshSubRow();
    });
}

void frmSubs::cmdPosition_Click() {
    Servis::RunCommand([this] {
        const SubPtr s = CurrentSub();
        if (!s) return;
        // The part keeps its levels with their CR; the record writes them on one line.
        frmPosition position(this);
        position.strLevelsCache = s->Levels;
        position.Show();
        s->Levels = position.strLevelsCache;
    });
}

void frmSubs::cmdAdd_Click() {
    try {
        listBusy_ = true;
        Servis::ListBoxUnselectAll(lstSubs);
        auto s = std::make_shared<tavSub>();
        collSubs.Add(s);
        lstSubs->addItem(s->StringToList());
        lstSubs->setCurrentRow(lstSubs->count() - 1);
        lstSubs->item(lstSubs->count() - 1)->setSelected(true);
        listBusy_ = false;
        lstSubs_Click();
        txtArea->txt->setFocus();
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmSubs::cmdDel_Click() {
    Servis::RunCommand([this] {
        if (lstSubs->currentRow() < 0 || !lstSubs->currentItem() || lstSubs->currentItem()->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите строку в списке"), platform::vbCritical | platform::vbOKOnly);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные строки?"), platform::vbQuestion | platform::vbYesNo) !=
            platform::vbYes)
            return;
        listBusy_ = true;
        Buildings::RemoveSelectedRows(lstSubs, collSubs);
        listBusy_ = false;
        lstSubs_Click();
    });
    listBusy_ = false;
}

void frmSubs::MoveSelected(int step) {
    if (!Buildings::CanMoveSelectedRows(lstSubs, collSubs, step)) return;
    listBusy_ = true;
    Buildings::MoveSelectedRows(lstSubs, collSubs, step);
    listBusy_ = false;
    lstSubs_Click();
}

void frmSubs::cmdUp_Click() {
    try {
        MoveSelected(-1);
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmSubs::cmdDown_Click() {
    try {
        MoveSelected(1);
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmSubs::cmdPrinat_Click() {
    try {
        strSubsCache = Servis::CollToString31(collSubs);
        blnOk = true;
        accept();
    } catch (const AppError& e) {
        if (e.number() == 9) platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == 13) platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else Servis::ShowError(e);
    }
}

void frmSubs::cmdClose_Click() { reject(); }

#include "moc_frm_subs.cpp"
