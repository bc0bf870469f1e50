// The levels and plans editor (see frm_position.h).

#include "view/buildings/frm_position.h"
#include "view/buildings/list_moves.h"

#include <QApplication>
#include <QClipboard>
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
#include <cmath>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/validators.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "model/records/record_lists.h"
#include "model/buildings/skp_tp.h"
#include "platform/ui.h"
#include "view/buildings/frm_skp_tp.h"

namespace {

const QString& SkpCaption() {
    static const QString c = QStringLiteral("Расчет СКП.");
    return c;
}

QPushButton* PositionToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

}  // namespace

frmPosition::frmPosition(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPosition"));
    setWindowTitle(QStringLiteral("Расположение"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    fraLevels = new QGroupBox(QStringLiteral("Уровни"), this);
    fraLevels->setObjectName(QStringLiteral("fraLevels"));
    auto* levels = new QGridLayout(fraLevels);
    lstLevels = new QListWidget(fraLevels);
    lstLevels->setObjectName(QStringLiteral("lstLevels"));
    lstLevels->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstLevels->setMinimumHeight(110);
    auto* listButtons = new QVBoxLayout;
    cmdAdd = PositionToolButton(fraLevels, QStringLiteral("cmdAdd"), QStringLiteral("+"), QStringLiteral("Добавить уровень"));
    cmdUp = PositionToolButton(fraLevels, QStringLiteral("cmdUp"), QStringLiteral("↑"), QStringLiteral("Вверх по списку"));
    cmdDown = PositionToolButton(fraLevels, QStringLiteral("cmdDown"), QStringLiteral("↓"), QStringLiteral("Вниз по списку"));
    cmdDel = PositionToolButton(fraLevels, QStringLiteral("cmdDel"), QStringLiteral("−"), QStringLiteral("Удалить уровень"));
    for (QPushButton* b : {cmdAdd, cmdUp, cmdDown, cmdDel}) {
        b->setFixedWidth(32);
        listButtons->addWidget(b);
    }
    listButtons->addStretch(1);
    lblType = new QLabel(QStringLiteral("Тип этажа"), fraLevels);
    lblType->setObjectName(QStringLiteral("lblType"));
    cboType = new QComboBox(fraLevels);
    cboType->setObjectName(QStringLiteral("cboType"));
    lblNumber = new QLabel(QStringLiteral("Номер этажа"), fraLevels);
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    txtNumber = new QLineEdit(fraLevels);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    levels->addWidget(lstLevels, 0, 0, 1, 4);
    levels->addLayout(listButtons, 0, 4);
    levels->addWidget(lblType, 1, 0);
    levels->addWidget(cboType, 1, 1);
    levels->addWidget(lblNumber, 1, 2);
    levels->addWidget(txtNumber, 1, 3);
    levels->setColumnStretch(1, 2);
    levels->setColumnStretch(3, 1);
    root->addWidget(fraLevels);

    fraPosition = new QGroupBox(QStringLiteral("Расположение в пределах здания (этажа)"), this);
    fraPosition->setObjectName(QStringLiteral("fraPosition"));
    auto* position = new QGridLayout(fraPosition);
    lblPlans = new QLabel(QStringLiteral("Планы этажа:"), fraPosition);
    lblPlans->setObjectName(QStringLiteral("lblPlans"));
    tavFGplans = new tavGrid(fraPosition);
    tavFGplans->setObjectName(QStringLiteral("tavFGplans"));
    tavFGplans->setMinimumHeight(120);
    lblNumberOnPlan = new QLabel(QStringLiteral("Номер на плане*:"), fraPosition);
    lblNumberOnPlan->setObjectName(QStringLiteral("lblNumberOnPlan"));
    txtNumberOnPlan = new QLineEdit(fraPosition);
    txtNumberOnPlan->setObjectName(QStringLiteral("txtNumberOnPlan"));
    lblDescription = new QLabel(QStringLiteral("Описание расположения на плане:"), fraPosition);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    txtDescription = new QPlainTextEdit(fraPosition);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setMaximumHeight(70);
    cmdSKP = new QPushButton(SkpCaption(), fraPosition);
    cmdSKP->setObjectName(QStringLiteral("cmdSKP"));
    position->addWidget(lblPlans, 0, 0, 1, 2);
    position->addWidget(tavFGplans, 1, 0, 1, 2);
    position->addWidget(lblNumberOnPlan, 2, 0);
    position->addWidget(txtNumberOnPlan, 2, 1);
    position->addWidget(lblDescription, 3, 0, 1, 2);
    position->addWidget(txtDescription, 4, 0, 1, 2);
    position->addWidget(cmdSKP, 5, 0, 1, 2);
    position->setColumnStretch(1, 1);
    root->addWidget(fraPosition, 1);

    auto* buttons = new QHBoxLayout;
    cmdCopy = new QPushButton(QStringLiteral("Копировать формулу"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdCopy->setToolTip(QStringLiteral("Копировать формулу в буфер обмена"));
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdCopy);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    resize(640, 560);

    const auto selectionMoved = [this] {
        if (!listBusy_) Servis::RunCommand([this] { lstLevels_Click(); });
    };
    connect(lstLevels, &QListWidget::itemSelectionChanged, this, selectionMoved);
    connect(lstLevels, &QListWidget::currentRowChanged, this, selectionMoved);
    connect(cboType, &QComboBox::activated, this, [this] {
        if (blnLoading) return;
        typeChosen_ = true;
        Servis::RunCommand([this] { StoreLevel(); });
    });
    connect(txtNumber, &QLineEdit::textChanged, this, [this] {
        if (!blnLoading) Servis::RunCommand([this] { StoreLevel(); });
    });
    connect(txtNumberOnPlan, &QLineEdit::textChanged, this, [this] { Servis::MarkTextLength(*txtNumberOnPlan, 200, 0); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdSKP, &QPushButton::clicked, this, [this] { cmdSKP_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmPosition::~frmPosition() = default;

int frmPosition::Show() {
    blnOk = false;
    if (!Servis::RunCommand([this] { Form_Load(); })) {
        Form_Unload();
        return QDialog::Rejected;
    }
    const int result = controls::ShowModal(*this);
    Form_Unload();
    return result;
}

void frmPosition::Form_Unload() {
    blnOneLevel = false;
    blnNoNumberOnPlan = false;
}

void frmPosition::Form_Load() {
    Servis::ScaleForm(this);
    blnLoading = true;
    collLevels = LevelList();
    Servis::FillComboFromDict(tavXSD::dicts().dicTypeStorey, cboType, 25, false, false);
    tavFGplans->Cols(3);
    tavFGplans->FormatString(QStringLiteral(" |<Путь к файлу с планом*|<Масштаб*"));
    tavFGplans->ColWidth(1, 6800);
    tavFGplans->ColWidth(2, 1000);
    tavFGplans->FormatColumn(1, 6);
    tavFGplans->FormatColumn(2, 2, QStringLiteral("1:100"));
    tavFGplans->CboStyle(0);
    auto scales = std::make_shared<OrderedCollection<QString>>(Servis::StringToColl(QStringLiteral("1:100\r1:200"), QStringLiteral("\r")));
    tavFGplans->CollCboListUpdate(QStringLiteral("2"), scales);
    tavFGplans->Filter(QStringLiteral("*.jpg"));
    tavFGplans->IsConfirm(true);
    LoadLevels(true);
    lstLevels_Click();
    if (Servis::IsPlanDocument()) EnableControl(txtDescription, false);
    if (blnNoNumberOnPlan) {
        lblNumberOnPlan->setVisible(false);
        txtNumberOnPlan->setVisible(false);
        tavFGplans->NoAddNew();
    }
    blnLoading = false;
}

void frmPosition::LoadLevels(bool blnFromStr) {
    blnLoading = true;
    if (blnFromStr) collLevels = Servis::GetLevelsColl(strLevelsCache);
    if (collLevels.Count() == 0) collLevels.Add(std::make_shared<tavLevel>());
    listBusy_ = true;
    intCurrentLevel = -1;
    lstLevels->clear();
    for (const auto& level : collLevels) lstLevels->addItem(level->StringToList());
    lstLevels->setCurrentRow(0);
    lstLevels->item(0)->setSelected(true);
    listBusy_ = false;
    blnLoading = false;
}

int frmPosition::SelectedCount() const { return static_cast<int>(lstLevels->selectedItems().size()); }

void frmPosition::EnableControl(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    const QString prefix = control->objectName().left(3);
    if (prefix == QLatin1String("lbl") || prefix == QLatin1String("fra") || prefix == QLatin1String("cmd")) return;
    QPalette p = control->palette();
    p.setColor(QPalette::Base, enabled ? QApplication::palette().color(QPalette::Base) : palette().color(QPalette::Window));
    control->setPalette(p);
}

void frmPosition::lstLevels_Click() {
    if (!blnLoading) StoreLevel();
    intCurrentLevel = -1;
    const int selected = SelectedCount();
    const bool single = selected == 1;
    if (single) {
        const bool was = blnLoading;
        blnLoading = true;
        ShowLevel();
        blnLoading = was;
        intCurrentLevel = lstLevels->currentRow();
    }
    for (QPushButton* b : {cmdDel, cmdUp, cmdDown}) b->setEnabled(selected > 0);
    // The frame's own state greys its caption; its controls follow it, each coloured.
    fraPosition->setEnabled(single);
    for (QWidget* c : std::initializer_list<QWidget*>{tavFGplans, lblPlans, txtNumberOnPlan, lblNumberOnPlan, txtDescription,
                                                      lblDescription, cmdSKP})
        EnableControl(c, single);
    if (Servis::IsPlanDocument()) EnableControl(txtDescription, false);
    cmdCopy->setEnabled(selected > 0);
    EnableControl(txtNumber, single);
    EnableControl(cboType, single);
    UpdateSKPCaption();
}

void frmPosition::StoreLevel() {
    if (intCurrentLevel < 0 || blnLoading || intCurrentLevel >= collLevels.Count()) return;
    const LevelPtr& level = collLevels.Item(intCurrentLevel + 1);
    // A type is taken from the combo only once the user picked one: showing a level whose code
    // the classifier lacks selects row 0 and must not replace the code by row 0's.
    if (typeChosen_) level->strType = tavXSD::dicts().dicTypeStorey.At(cboType->currentIndex(), 1);
    level->strNumber = txtNumber->text();
    level->strPlans = tavFGplans->Clip2();
    level->strNumberOnPlan = txtNumberOnPlan->text();
    level->strDescription = txtDescription->toPlainText();
    if (QListWidgetItem* item = lstLevels->item(intCurrentLevel)) item->setText(level->StringToList());
}

void frmPosition::ShowLevel() {
    if (SelectedCount() != 1) return;
    const int row = lstLevels->currentRow();
    if (row < 0 || row >= collLevels.Count()) return;
    const LevelPtr& level = collLevels.Item(row + 1);
    qint32 typeRow = 0;
    tavXSD::CodeToText(tavXSD::dicts().dicTypeStorey, level->strType, &typeRow);
    Servis::SetComboIndex(cboType, typeRow);
    typeChosen_ = false;
    txtNumber->setText(level->strNumber);
    txtNumberOnPlan->setText(level->strNumberOnPlan);
    Servis::MarkTextLength(*txtNumberOnPlan, 200, 0);
    txtDescription->setPlainText(level->strDescription);
    tavFGplans->Clip(level->strPlans);
    // Declaring the columns again marks the files and gives an empty last row its scale.
    tavFGplans->FormatColumn(1, 6);
    tavFGplans->FormatColumn(2, 2, QStringLiteral("1:100"));
    Servis::MarkRequired(lblNumber, collLevels.Count() > 1);
}

void frmPosition::UpdateSKPCaption() {
    LevelList selected;
    for (int i = 0; i < lstLevels->count() && i < collLevels.Count(); ++i)
        if (lstLevels->item(i)->isSelected()) selected.Add(collLevels.Item(i + 1));
    if (selected.Count() == 0) {
        cmdSKP->setText(SkpCaption());
        return;
    }
    tavSkpTpObject object;
    object.SetLevelsFromColl(selected);
    cmdSKP->setText(SkpCaption() + QStringLiteral(" (СКП выделенных в списке уровней: ") + object.SKPtoDoc() + u')');
    strSKPFormula = object.Formula(true, true);
}

QString frmPosition::NextLevelNumber() const {
    if (collLevels.Count() <= 1) return QStringLiteral("1");
    const QString previous = collLevels.Item(collLevels.Count() - 1)->strNumber;
    double value = 0;
    if (!previous.trimmed().isEmpty() && Servis::TryStrToDbl(previous, value))
        return QString::number(static_cast<qint64>(std::nearbyint(value)) + 1);
    return previous + u'1';
}

void frmPosition::AppendLevel() {
    blnLoading = true;
    listBusy_ = true;
    auto level = std::make_shared<tavLevel>();
    collLevels.Add(level);
    lstLevels->addItem(level->StringToList());
    Servis::ListBoxUnselectAll(lstLevels);
    lstLevels->setCurrentRow(lstLevels->count() - 1);
    lstLevels->item(lstLevels->count() - 1)->setSelected(true);
    listBusy_ = false;
    blnLoading = false;
    intCurrentLevel = -1;
    lstLevels_Click();
    txtNumber->setText(NextLevelNumber());
}

void frmPosition::cmdAdd_Click() {
    Servis::RunCommand([this] {
        if (blnOneLevel && collLevels.Count() >= 1) {
            platform::MsgBox(QStringLiteral("Допускается не более одного уровня"), platform::vbOKOnly);
            return;
        }
        StoreLevel();
        AppendLevel();
    });
}

void frmPosition::cmdDel_Click() {
    Servis::RunCommand([this] {
        if (lstLevels->currentRow() < 0 || !lstLevels->currentItem() || lstLevels->currentItem()->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите уровень"), platform::vbOKOnly);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные уровни?"), platform::vbQuestion | platform::vbYesNo) !=
            platform::vbYes)
            return;
        intCurrentLevel = -1;
        listBusy_ = true;
        Buildings::RemoveSelectedRows(lstLevels, collLevels);
        listBusy_ = false;
        if (collLevels.Count() == 0) {
            AppendLevel();
            return;
        }
        blnLoading = true;
        listBusy_ = true;
        lstLevels->setCurrentRow(0);
        listBusy_ = false;
        lstLevels_Click();
        blnLoading = false;
    });
}

void frmPosition::MoveSelected(int step) {
    if (!Buildings::CanMoveSelectedRows(lstLevels, collLevels, step)) return;
    // The shown level keeps what was typed since it was last stored.
    StoreLevel();
    intCurrentLevel = -1;
    listBusy_ = true;
    Buildings::MoveSelectedRows(lstLevels, collLevels, step);
    listBusy_ = false;
    blnLoading = true;
    lstLevels_Click();
    blnLoading = false;
}

void frmPosition::cmdUp_Click() {
    try {
        MoveSelected(-1);
    } catch (const AppError&) {
    }
}

void frmPosition::cmdDown_Click() {
    try {
        MoveSelected(+1);
    } catch (const AppError&) {
    }
}

void frmPosition::cmdSKP_Click() {
    Servis::RunCommand([this] {
        const int row = lstLevels->currentRow();
        if (row < 0 || row >= collLevels.Count()) return;
        const LevelPtr& level = collLevels.Item(row + 1);
        if (!level->objSkpTpFloor) level->objSkpTpFloor = std::make_shared<tavSkpTPfloor>();
        frmSkpTP skp(this);
        skp.strSkpTp = level->objSkpTpFloor->Save(false);
        skp.Show();
        level->objSkpTpFloor->Import(skp.strSkpTp, false);
        UpdateSKPCaption();
    });
}

void frmPosition::cmdCopy_Click() {
    Servis::RunCommand([this] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(strSKPFormula);
    });
}

void frmPosition::cmdPrinat_Click() {
    try {
        StoreLevel();
        QString result = Servis::CollToStringCR(collLevels);
        tavLevel untouched;
        untouched.strPlans = QStringLiteral("\t1:100");
        if (result == untouched.Save()) result.clear();
        strLevelsCache = result;
        controls::mainWindow().SetModified(true);
        blnOk = true;
        accept();
    } catch (const AppError& e) {
        if (e.number() == Err::OutOfRange)
            platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == Err::TypeMismatch)
            platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else
            Servis::ShowError(e);
    }
}

void frmPosition::cmdClose_Click() { reject(); }

#include "moc_frm_position.cpp"
