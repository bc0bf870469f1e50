// The previous numbers editor (see frm_old_number.h): the window, the list and the fields of one
// entry. The clipboard is in frm_old_number_clipboard.cpp, the numbers from the project and the
// public map in frm_old_number_fill.cpp.

#include "view/buildings/frm_old_number.h"
#include "view/buildings/list_moves.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/record_lists.h"
#include "online/rosreestr.h"
#include "platform/ui.h"

namespace {

QPushButton* OldNumberButton(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
}

template <class W>
W* OldNumberNamed(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Filters the list's right-button release into the context menu.
class OldNumbersMenuFilter : public QObject {
public:
    OldNumbersMenuFilter(QObject* parent, std::function<void()> show) : QObject(parent), show_(std::move(show)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            show_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> show_;
};

}  // namespace

frmOldNumber::frmOldNumber(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOldNumber"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lstOldNumbers = OldNumberNamed(new QListWidget(this), "lstOldNumbers");
    lstOldNumbers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstOldNumbers->setMinimumSize(360, 140);
    auto* listButtons = new QVBoxLayout;
    cmdAdd = OldNumberButton(this, "cmdAdd", QStringLiteral("+"), QStringLiteral("Добавить"));
    cmdUp = OldNumberButton(this, "cmdUp", QStringLiteral("↑"), QStringLiteral("Вверх по списку"));
    cmdDown = OldNumberButton(this, "cmdDown", QStringLiteral("↓"), QStringLiteral("Вниз по списку"));
    cmdDel = OldNumberButton(this, "cmdDel", QStringLiteral("−"), QStringLiteral("Удалить"));
    cmdFindInPKK = OldNumberButton(this, "cmdFindInPKK", QStringLiteral("ПКК"),
                                   QStringLiteral("Найти ОКСы на ПКК, расположенные в пределах участка. Проверить кадастровые номера."));
    cmdAutoInner = OldNumberButton(this, "cmdAutoInner", QStringLiteral("Авто"),
                                   QStringLiteral("Найти кадастровые номера ОКС, расположенных на выбранном участке"));
    for (QPushButton* b : {cmdAdd, cmdUp, cmdDown, cmdDel, cmdFindInPKK, cmdAutoInner}) {
        b->setFixedWidth(48);
        listButtons->addWidget(b);
    }
    listButtons->addStretch(1);
    top->addWidget(lstOldNumbers, 1);
    top->addLayout(listButtons);
    root->addLayout(top, 1);

    fraOKS = OldNumberNamed(new QGroupBox(this), "fraOKS");
    auto* oks = new QGridLayout(fraOKS);
    lblTypeOKS = OldNumberNamed(new QLabel(QStringLiteral("Тип объекта"), fraOKS), "lblTypeOKS");
    cboTypeOKS = OldNumberNamed(new QComboBox(fraOKS), "cboTypeOKS");
    linTypeOKS = OldNumberNamed(new QFrame(fraOKS), "linTypeOKS");
    linTypeOKS->setFrameShape(QFrame::HLine);
    linTypeOKS->setFrameShadow(QFrame::Sunken);
    optTypeKN[0] = OldNumberNamed(new QRadioButton(QStringLiteral("Кадастровый номер"), fraOKS), "optTypeKN(0)");
    optTypeKN[1] = OldNumberNamed(new QRadioButton(fraOKS), "optTypeKN(1)");
    optTypeKN[2] = OldNumberNamed(new QRadioButton(QStringLiteral("Ранее присвоенный номер"), fraOKS), "optTypeKN(2)");
    txtKN = OldNumberNamed(new QLineEdit(fraOKS), "txtKN");
    txtKN->setToolTip(QStringLiteral("Номер"));
    cmdInfoWMS = OldNumberButton(fraOKS, "cmdInfoWMS", QStringLiteral("?"), QStringLiteral("Справка онлайн по кадастровому номеру"));
    cmdInfoWMS->setFixedWidth(32);
    fraOldNumber = OldNumberNamed(new QFrame(fraOKS), "fraOldNumber");
    auto* old = new QGridLayout(fraOldNumber);
    old->setContentsMargins(0, 0, 0, 0);
    cboType = OldNumberNamed(new QComboBox(fraOldNumber), "cboType");
    cboType->setToolTip(QStringLiteral("Тип"));
    lblNumber = OldNumberNamed(new QLabel(QStringLiteral("Номер*"), fraOldNumber), "lblNumber");
    txtNumber = OldNumberNamed(new QLineEdit(fraOldNumber), "txtNumber");
    txtNumber->setToolTip(QStringLiteral("Номер"));
    lblDate = OldNumberNamed(new QLabel(QStringLiteral("Дата"), fraOldNumber), "lblDate");
    txtDate = OldNumberNamed(new tavText(fraOldNumber), "txtDate");
    lblOrgan = OldNumberNamed(new QLabel(QStringLiteral("Организация:"), fraOldNumber), "lblOrgan");
    txtOrgan = OldNumberNamed(new QLineEdit(fraOldNumber), "txtOrgan");
    txtOrgan->setToolTip(QStringLiteral("Организация, присвоившая номер"));
    old->addWidget(cboType, 0, 0, 1, 4);
    old->addWidget(lblNumber, 1, 0);
    old->addWidget(txtNumber, 1, 1);
    old->addWidget(lblDate, 1, 2);
    old->addWidget(txtDate, 1, 3);
    old->addWidget(lblOrgan, 2, 0);
    old->addWidget(txtOrgan, 2, 1, 1, 3);
    old->setColumnStretch(1, 1);
    cmdAddress = OldNumberButton(fraOKS, "cmdAddress", QStringLiteral("Адрес не установлен"), QString());
    txtDefinition = OldNumberNamed(new QLineEdit(fraOKS), "txtDefinition");
    txtDefinition->setToolTip(QStringLiteral("Номер"));
    oks->addWidget(lblTypeOKS, 0, 0);
    oks->addWidget(cboTypeOKS, 0, 1, 1, 2);
    oks->addWidget(linTypeOKS, 1, 0, 1, 3);
    oks->addWidget(optTypeKN[0], 2, 0);
    oks->addWidget(txtKN, 2, 1);
    oks->addWidget(cmdInfoWMS, 2, 2);
    oks->addWidget(optTypeKN[2], 3, 0, Qt::AlignTop);
    oks->addWidget(fraOldNumber, 3, 1, 1, 2);
    oks->addWidget(optTypeKN[1], 4, 0);
    oks->addWidget(cmdAddress, 4, 1, 1, 2);
    oks->addWidget(txtDefinition, 5, 1, 1, 2);
    oks->setColumnStretch(1, 1);
    root->addWidget(fraOKS);

    auto* buttons = new QHBoxLayout;
    cmdPrinat = OldNumberButton(this, "cmdPrinat", QStringLiteral("OK"), QString());
    cmdClose = OldNumberButton(this, "cmdClose", QStringLiteral("Отмена"), QString());
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    mnuLst = OldNumberNamed(new QMenu(this), "mnuLst");
    mnuLstCopy = mnuLst->addAction(QStringLiteral("Копировать"));
    mnuLstCopy->setObjectName(QStringLiteral("mnuLstCopy"));
    mnuLstPaste = mnuLst->addAction(QStringLiteral("Вставить"));
    mnuLstPaste->setObjectName(QStringLiteral("mnuLstPaste"));
    mnuLstImportKN = mnuLst->addAction(QStringLiteral("Импортировать кадастровые номера из буфера обмена"));
    mnuLstImportKN->setObjectName(QStringLiteral("mnuLstImportKN"));
    lstOldNumbers->viewport()->installEventFilter(new OldNumbersMenuFilter(this, [this] { ShowOldNumbersMenu(); }));

    const auto selectionMoved = [this] {
        if (!listBusy_) lstOldNumbers_Click();
    };
    connect(lstOldNumbers, &QListWidget::itemSelectionChanged, this, selectionMoved);
    connect(lstOldNumbers, &QListWidget::currentRowChanged, this, selectionMoved);
    // A field's change goes into the current entry unless the program is filling the field.
    const auto store = [this](const std::function<void(tavOldNumber&)>& write, bool refresh) {
        if (blnShowing) return;
        Servis::RunCommand([this, &write, refresh] {
            const OldNumberPtr e = CurrentOldNumber();
            if (!e) return;
            write(*e);
            if (refresh) RefreshOldNumberLine();
        });
    };
    connect(txtNumber, &QLineEdit::textChanged, this,
            [this, store] { store([this](tavOldNumber& e) { e.Number = Servis::CleanString(txtNumber->text()); }, true); });
    connect(txtDate, &tavText::Change, this,
            [this, store] { store([this](tavOldNumber& e) { e.DateN = txtDate->TextDate(); }, false); });
    connect(txtOrgan, &QLineEdit::textChanged, this,
            [this, store] { store([this](tavOldNumber& e) { e.Organ = Servis::CleanString(txtOrgan->text()); }, false); });
    connect(txtKN, &QLineEdit::textChanged, this,
            [this, store] { store([this](tavOldNumber& e) { e.KN = Servis::CleanString(txtKN->text()); }, true); });
    connect(txtDefinition, &QLineEdit::textChanged, this, [this, store] {
        store([this](tavOldNumber& e) { e.Definition = Servis::CleanString(txtDefinition->text()); }, true);
    });
    connect(cboType, &QComboBox::activated, this, [this] { cboType_Click(); });
    connect(cboTypeOKS, &QComboBox::activated, this, [this] { cboTypeOKS_Click(); });
    for (int i = 0; i < 3; ++i) connect(optTypeKN[i], &QRadioButton::clicked, this, [this, i] { optTypeKN_Click(i); });
    connect(cmdAddress, &QPushButton::clicked, this, [this] { cmdAddress_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdFindInPKK, &QPushButton::clicked, this, [this] { cmdFindInPKK_Click(); });
    connect(cmdAutoInner, &QPushButton::clicked, this, [this] { cmdAutoInner_Click(); });
    connect(cmdInfoWMS, &QPushButton::clicked, this, [this] { cmdInfoWMS_Click(); });
    connect(mnuLstCopy, &QAction::triggered, this, [this] { mnuLstCopy_Click(); });
    connect(mnuLstPaste, &QAction::triggered, this, [this] { mnuLstPaste_Click(); });
    connect(mnuLstImportKN, &QAction::triggered, this, [this] { mnuLstImportKN_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmOldNumber::~frmOldNumber() = default;

int frmOldNumber::Show(const QString& caption) {
    blnOk = false;
    if (!Servis::RunCommand([this] { Form_Load(); })) {
        Form_Unload();
        return QDialog::Rejected;
    }
    if (!caption.isEmpty()) setWindowTitle(caption);
    const int result = controls::ShowModal(*this);
    Form_Unload();
    return result;
}

void frmOldNumber::Form_Unload() { IsFormatMP = false; }

void frmOldNumber::Form_Load() {
    Servis::ScaleForm(this);
    const bool kkr = Servis::IsKKR();
    cboType->clear();
    Servis::FillComboFromDict(tavXSD::dicts().dicOldNumber, cboType, 0, false, false);
    txtDate->setTextType(1);
    cboTypeOKS->clear();
    cboTypeOKS->addItem(QStringLiteral("Объект капитального строительства (обычный)"));
    cboTypeOKS->addItem(QStringLiteral("Многоквартирный дом"));
    if (!kkr) cboTypeOKS->addItem(QStringLiteral("Предприятие как имущественный комплекс"));
    optTypeKN[1]->setText(kkr ? QStringLiteral("Обозначение") : QStringLiteral("Адрес много- квартирного дома"));
    if (IsFormatMP) {
        fraOKS->setTitle(QStringLiteral("Кадастровый номер, ранее присвоенный номер, адрес"));
        setWindowTitle(QStringLiteral("Кадастровые номера, ранее присвоенные номера, адреса"));
    } else {
        fraOKS->setTitle(QStringLiteral("Ранее присвоенный номер"));
        setWindowTitle(QStringLiteral("Ранее присвоенные номера"));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lblTypeOKS, cboTypeOKS, linTypeOKS, optTypeKN[0], optTypeKN[1],
                                                      optTypeKN[2], txtKN, cmdInfoWMS, cmdAutoInner, cmdFindInPKK})
        w->setVisible(IsFormatMP);
    cmdAddress->setVisible(IsFormatMP && !kkr);
    txtDefinition->setVisible(IsFormatMP && kkr);
    FillOldNumbersList(true);
    UpdateOnlineButtons();
}

void frmOldNumber::FillOldNumbersList(bool reload) {
    if (reload) collOldNumbers = Servis::GetOldNumbersColl(strOldNumbers);
    listBusy_ = true;
    lstOldNumbers->clear();
    for (const auto& e : collOldNumbers) lstOldNumbers->addItem(e->StringToList());
    if (lstOldNumbers->count() > 0) {
        lstOldNumbers->setCurrentRow(0);
        lstOldNumbers->item(0)->setSelected(true);
    }
    listBusy_ = false;
    lstOldNumbers_Click();
}

int frmOldNumber::SelectedCount() const { return static_cast<int>(lstOldNumbers->selectedItems().size()); }

int frmOldNumber::CurrentOldNumberIndex() const { return lstOldNumbers->currentRow() + 1; }

OldNumberPtr frmOldNumber::CurrentOldNumber() const {
    const int index = CurrentOldNumberIndex();
    if (index < 1 || index > collOldNumbers.Count()) return nullptr;
    return collOldNumbers.Item(index);
}

void frmOldNumber::lstOldNumbers_Click() {
    Servis::RunCommand([this] {
        const int selected = SelectedCount();
        cmdDel->setEnabled(selected > 0);
        const bool single = selected == 1 && CurrentOldNumber() != nullptr;
        fraOKS->setEnabled(single);
        EnableOldNumberFrame(fraOKS);
        if (single) ShowOldNumber();
        UpdateOnlineButtons();
    });
}

void frmOldNumber::EnableOldNumberControl(QWidget* control, bool enabled) {
    if (control == linTypeOKS) return;
    control->setEnabled(enabled);
    if (qobject_cast<QLabel*>(control) || qobject_cast<QGroupBox*>(control) || qobject_cast<QAbstractButton*>(control) ||
        control == fraOldNumber)
        return;
    const QColor back = enabled ? QApplication::palette().color(QPalette::Base) : palette().color(QPalette::Window);
    if (auto* t = qobject_cast<tavText*>(control)) {
        t->setBackColor(back);
        return;
    }
    QPalette p = control->palette();
    p.setColor(QPalette::Base, back);
    control->setPalette(p);
}

void frmOldNumber::EnableOldNumberFrame(QWidget* frame) {
    const bool enabled = frame->isEnabled();
    for (QObject* child : frame->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        EnableOldNumberControl(w, enabled);
        if (w == fraOldNumber) EnableOldNumberFrame(w);
    }
    if (IsFormatMP) {
        EnableOldNumberControl(txtDate, false);
        EnableOldNumberControl(txtOrgan, false);
    }
}

void frmOldNumber::EnableFieldsByTypeKN() {
    QList<QAbstractButton*> options{optTypeKN[0], optTypeKN[1], optTypeKN[2]};
    const int kind = Servis::GetCheckedIndex(options);
    fraOldNumber->setEnabled(kind == 2);
    EnableOldNumberFrame(fraOldNumber);
    EnableOldNumberControl(txtKN, kind == 0);
    EnableOldNumberControl(cmdInfoWMS, kind == 0);
    EnableOldNumberControl(cmdAddress, kind == 1);
    EnableOldNumberControl(txtDefinition, kind == 1);
    EnableOldNumberControl(cboTypeOKS, true);
    UpdateOnlineButtons();
}

void frmOldNumber::ShowOldNumber() {
    if (SelectedCount() != 1) return;
    const OldNumberPtr e = CurrentOldNumber();
    if (!e) return;
    blnShowing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{blnShowing};
    // A type or kind of object the lists lack is shown as row 0 and kept as it is.
    qint32 row = 0;
    tavXSD::CodeToText(tavXSD::dicts().dicOldNumber, e->TypeN, &row);
    Servis::SetComboIndex(cboType, row < 0 ? 0 : row);
    txtNumber->setText(e->Number);
    txtDate->setTextDate(e->DateN);
    txtOrgan->setText(e->Organ);
    for (int i = 0; i < 3; ++i) optTypeKN[i]->setChecked(e->TypeKN == i);
    EnableFieldsByTypeKN();
    Servis::SetComboIndex(cboTypeOKS, e->TypeOKS < cboTypeOKS->count() ? e->TypeOKS : 0);
    txtKN->setText(e->KN);
    addrOldNumber = e->Address;
    ShowOldNumberAddress();
    txtDefinition->setText(e->Definition);
}

void frmOldNumber::ShowOldNumberAddress() {
    const QString text = addrOldNumber ? addrOldNumber->StringToTxt(true, true, true, false) : QString();
    cmdAddress->setText(text.isEmpty() ? QStringLiteral("Адрес не установлен") : text);
}

void frmOldNumber::RefreshOldNumberLine() {
    const OldNumberPtr e = CurrentOldNumber();
    if (!e) return;
    if (QListWidgetItem* item = lstOldNumbers->currentItem()) item->setText(e->StringToList());
}

void frmOldNumber::cboType_Click() {
    Servis::RunCommand([this] {
        const OldNumberPtr e = CurrentOldNumber();
        const int row = cboType->currentIndex();
        if (!e || row < 0) return;
        e->TypeN = tavXSD::dicts().dicOldNumber.At(row, 1);
        cboType->setToolTip(cboType->currentText());
        RefreshOldNumberLine();
    });
}

void frmOldNumber::cboTypeOKS_Click() {
    Servis::RunCommand([this] {
        const OldNumberPtr e = CurrentOldNumber();
        if (!e || cboTypeOKS->currentIndex() < 0) return;
        e->TypeOKS = static_cast<quint8>(cboTypeOKS->currentIndex());
        RefreshOldNumberLine();
    });
}

void frmOldNumber::optTypeKN_Click(int index) {
    Servis::RunCommand([this, index] {
        optTypeKN[index]->setChecked(true);
        const OldNumberPtr e = CurrentOldNumber();
        if (!e) return;
        e->TypeKN = static_cast<quint8>(Servis::GetCheckedIndex({optTypeKN[0], optTypeKN[1], optTypeKN[2]}));
        EnableFieldsByTypeKN();
        RefreshOldNumberLine();
    });
}

void frmOldNumber::cmdAddress_Click() {
    Servis::RunCommand([this] {
        const OldNumberPtr e = CurrentOldNumber();
        const auto& open = Servis::openers().address;
        if (!e || !open) return;
        if (!e->Address) e->Address = std::make_shared<tavAddress>();
        addrOldNumber = e->Address;
        Servis::AddressCall call;
        call.objAddress = addrOldNumber;
        open(call);
        ShowOldNumberAddress();
        RefreshOldNumberLine();
    });
}

void frmOldNumber::AddOldNumber(const QString& text, bool asDefinition) {
    listBusy_ = true;
    Servis::ListBoxUnselectAll(lstOldNumbers);
    auto e = std::make_shared<tavOldNumber>();
    if (asDefinition) {
        e->TypeKN = 1;
        e->Definition = text;
    } else {
        if (IsFormatMP) e->TypeKN = 0;
        e->KN = text;
    }
    collOldNumbers.Add(e);
    lstOldNumbers->addItem(e->StringToList());
    lstOldNumbers->setCurrentRow(lstOldNumbers->count() - 1);
    lstOldNumbers->item(lstOldNumbers->count() - 1)->setSelected(true);
    listBusy_ = false;
    lstOldNumbers_Click();
    if (txtNumber->isEnabled()) txtNumber->setFocus();
    else if (txtKN->isEnabled()) txtKN->setFocus();
    else if (cmdAddress->isEnabled() && cmdAddress->isVisibleTo(this)) cmdAddress->setFocus();
    else if (txtDefinition->isVisibleTo(this)) txtDefinition->setFocus();
}

void frmOldNumber::cmdAdd_Click() {
    try {
        AddOldNumber(QString(), false);
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmOldNumber::cmdDel_Click() {
    Servis::RunCommand([this] {
        if (lstOldNumbers->currentRow() < 0 || !lstOldNumbers->currentItem()) {
            platform::MsgBox(QStringLiteral("Выберите строку в списке"), platform::vbCritical | platform::vbOKOnly);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные строки?"), platform::vbQuestion | platform::vbYesNo) !=
            platform::vbYes)
            return;
        listBusy_ = true;
        Buildings::RemoveSelectedRows(lstOldNumbers, collOldNumbers);
        listBusy_ = false;
        lstOldNumbers_Click();
    });
    listBusy_ = false;
}

void frmOldNumber::MoveSelected(int step) {
    if (!Buildings::CanMoveSelectedRows(lstOldNumbers, collOldNumbers, step)) return;
    listBusy_ = true;
    Buildings::MoveSelectedRows(lstOldNumbers, collOldNumbers, step);
    listBusy_ = false;
    lstOldNumbers_Click();
}

void frmOldNumber::cmdUp_Click() {
    try {
        MoveSelected(-1);
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmOldNumber::cmdDown_Click() {
    try {
        MoveSelected(1);
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmOldNumber::cmdPrinat_Click() {
    try {
        strOldNumbers = Servis::CollToStringCR(collOldNumbers);
        blnOk = true;
        accept();
    } catch (const AppError& e) {
        if (e.number() == 9) platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == 13) platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else Servis::ShowError(e);
    }
}

void frmOldNumber::cmdClose_Click() { reject(); }

void frmOldNumber::UpdateOnlineButtons() {
    if (!IsFormatMP) return;
    // Both wait for an address of the online services.
    const tavRosreestr& client = online::rosreestr();
    const struct {
        QPushButton* button;
        const char* tip;
        bool available;
        QString reason;
    } buttons[] = {{cmdFindInPKK, "Найти ОКСы на ПКК, расположенные в пределах участка. Проверить кадастровые номера.",
                    client.ChecksAvailable(), QStringLiteral("\n") + online::MissingAddressTip(QStringLiteral("strPKKurl"))},
                   {cmdInfoWMS, "Справка онлайн по кадастровому номеру", client.Available(),
                    QStringLiteral("\n") + online::MissingAddressTip(QStringLiteral("strPKKurl"))}};
    for (const auto& b : buttons) {
        b.button->setToolTip(QString::fromUtf8(b.tip) + (b.available ? QString() : b.reason));
        if (!b.available) b.button->setEnabled(false);
    }
}

#include "moc_frm_old_number.cpp"
