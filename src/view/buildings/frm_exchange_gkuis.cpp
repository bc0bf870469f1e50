// The change list editor (see frm_exchange_gkuis.h).

#include "view/buildings/frm_exchange_gkuis.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/error.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "platform/ui.h"

namespace {

const QString kPartSeparator = QStringLiteral("\r");

QListWidget* ChangeListPartList(QWidget* parent, const char* name, const QString& tip) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(tip);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

}  // namespace

// ---- The grid

ChangesGrid::ChangesGrid(QWidget* parent) : QTableWidget(parent) {
    setColumnCount(1);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    verticalHeader()->viewport()->installEventFilter(this);
}

bool ChangesGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == verticalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (event->type() == QEvent::MouseButtonRelease && MouseUp) MouseUp(Qt::RightButton);
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

int ChangesGrid::RowSel() const { return currentRow(); }

int ChangesGrid::Row() const {
    // The current row is the moving end of the selection; the row it started from is the other.
    const int current = currentRow();
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (current < 0 || ranges.isEmpty()) return current;
    const QTableWidgetSelectionRange& r = ranges.first();
    if (current == r.topRow()) return r.bottomRow();
    if (current == r.bottomRow()) return r.topRow();
    return current;
}

bool ChangesGrid::IsTicked(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell && cell->checkState() == Qt::Checked;
}

void ChangesGrid::SetTicked(int row, bool ticked) {
    if (QTableWidgetItem* cell = item(row, 0)) cell->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void ChangesGrid::mousePressEvent(QMouseEvent* event) {
    // A right press leaves the current row and the selection as they are.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && currentRow() >= 0 && BeforeEdit) BeforeEdit();
}

void ChangesGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) QTableWidget::mouseReleaseEvent(event);
    else event->accept();
    if (MouseUp) MouseUp(event->button());
}

// ---- The window

frmExchangeGKUIS::frmExchangeGKUIS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmExchangeGKUIS"));
    setWindowTitle(QStringLiteral("Перечень изменений"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;

    fraParcel = new QGroupBox(QStringLiteral("Изменяемые характеристики"), this);
    fraParcel->setObjectName(QStringLiteral("fraParcel"));
    auto* left = new QVBoxLayout(fraParcel);
    fgChanges = new ChangesGrid(fraParcel);
    fgChanges->setObjectName(QStringLiteral("fgChanges"));
    left->addWidget(fgChanges);
    frames->addWidget(fraParcel, 5);

    fraParts = new QGroupBox(QStringLiteral("Список частей"), this);
    fraParts->setObjectName(QStringLiteral("fraParts"));
    auto* right = new QGridLayout(fraParts);
    lstAllParts = ChangeListPartList(fraParts, "lstAllParts", QStringLiteral("Список всех частей объекта недвижимости"));
    lstNewPart = ChangeListPartList(fraParts, "lstNewPart", QStringLiteral("Образование (создание) части объекта недвижимости"));
    lstChangePart = ChangeListPartList(fraParts, "lstChangePart", QStringLiteral("Изменение части объекта недвижимости"));
    lstArchivePart = ChangeListPartList(fraParts, "lstArchivePart",
                                        QStringLiteral("Прекращение существования части объекта недвижимости"));
    const struct {
        QLabel** label;
        const char* labelName;
        const char* caption;
        QListWidget* list;
        const char* addTip;
        const char* removeTip;
    } pairs[] = {
        {&Label1, "Label1", "Образуемые", lstNewPart, "Добавить часть в список образуемых",
         "Удалить часть из списка образуемых"},
        {&Label2, "Label2", "Изменяемые", lstChangePart, "Добавить часть в список изменяемых",
         "Удалить часть из списка изменяемых"},
        {&Label3, "Label3", "Прекращ. сущ.", lstArchivePart, "Добавить часть в список прекращающих существование",
         "Удалить часть из списка прекращающих существование"},
    };
    right->addWidget(lstAllParts, 0, 0, 6, 1);
    for (int i = 0; i < 3; ++i) {
        const auto& p = pairs[i];
        *p.label = new QLabel(QString::fromUtf8(p.caption), fraParts);
        (*p.label)->setObjectName(QString::fromLatin1(p.labelName));
        (*p.label)->setToolTip(p.list->toolTip());
        auto* buttons = new QVBoxLayout;
        for (const int index : {i, 10 + i}) {
            auto* b = new QPushButton(index < 10 ? QStringLiteral(">") : QStringLiteral("<"), fraParts);
            b->setObjectName(QStringLiteral("cmdFromParts(%1)").arg(index));
            b->setToolTip(QString::fromUtf8(index < 10 ? p.addTip : p.removeTip));
            b->setFixedWidth(32);
            buttons->addWidget(b);
            cmdFromParts.insert(index, b);
            connect(b, &QPushButton::clicked, this, [this, index] { cmdFromParts_Click(index); });
        }
        buttons->addStretch(1);
        right->addWidget(*p.label, 2 * i, 2);
        right->addLayout(buttons, 2 * i + 1, 1);
        right->addWidget(p.list, 2 * i + 1, 2);
        connect(p.list, &QListWidget::itemDoubleClicked, this, [this, i] { cmdFromParts_Click(10 + i); });
    }
    right->setColumnStretch(0, 1);
    right->setColumnStretch(2, 1);
    frames->addWidget(fraParts, 6);
    root->addLayout(frames, 1);

    auto* strip = new QHBoxLayout;
    cmdAuto = new QPushButton(QStringLiteral("Заполнить автоматически"), this);
    cmdAuto->setObjectName(QStringLiteral("cmdAuto"));
    cmdAuto->setToolTip(QStringLiteral("Автоматически заполнить изменяемые сведения на основе данных проекта"));
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    strip->addWidget(cmdAuto);
    strip->addStretch(1);
    strip->addWidget(cmdPrinat);
    strip->addWidget(cmdCancel);
    root->addLayout(strip);
    setFixedSize(720, 440);

    fgChanges->BeforeEdit = [this] { fgChanges_BeforeEdit(); };
    fgChanges->MouseUp = [this](Qt::MouseButton button) { fgChanges_MouseUp(button); };
    connect(cmdAuto, &QPushButton::clicked, this, [this] { cmdAuto_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmExchangeGKUIS::~frmExchangeGKUIS() = default;

int frmExchangeGKUIS::Show() {
    blnOk = false;
    Form_Load();
    return controls::ShowModal(*this);
}

void frmExchangeGKUIS::Form_Load() {
    Servis::ScaleForm(this);
    found_ = {};
    ShowChanges();
    const Servis::Project& p = Servis::project();
    StringToPartList(p.strNewPart, lstNewPart);
    StringToPartList(p.strChangePart, lstChangePart);
    StringToPartList(p.strArchivePart, lstArchivePart);
    found_ = ChangeLists::Classify();
    for (const QString& designation : std::as_const(found_.offered)) AddToAllParts(designation);
    setWindowTitle(ChangeLists::Caption(found_));
}

void frmExchangeGKUIS::ShowChanges() {
    if (const QString* list = ChangeLists::ListInForce(Servis::project())) ChangesToGrid(*list);
}

void frmExchangeGKUIS::ChangesToGrid(const QString& text) {
    if (text.isEmpty()) return;
    const QList<ChangeLists::Row> rows = ChangeLists::ParseRows(text);
    fgChanges->clearContents();
    fgChanges->setRowCount(0);
    fgChanges->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        fgChanges->setVerticalHeaderItem(r, new QTableWidgetItem(rows[r].caption));
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(rows[r].changed ? Qt::Checked : Qt::Unchecked);
        tick->setData(Qt::UserRole, rows[r].key);
        fgChanges->setItem(r, 0, tick);
        fgChanges->setRowHidden(r, rows[r].key == ChangeLists::kPartsKey);
    }
}

QString frmExchangeGKUIS::GridToChanges() const {
    QList<ChangeLists::Row> rows;
    for (int r = 0; r < fgChanges->rowCount(); ++r) {
        const QTableWidgetItem* header = fgChanges->verticalHeaderItem(r);
        const QTableWidgetItem* tick = fgChanges->item(r, 0);
        rows.append({header ? header->text() : QString(), tick ? tick->data(Qt::UserRole).toString() : QString(),
                     fgChanges->IsTicked(r)});
    }
    return ChangeLists::JoinRows(rows);
}

void frmExchangeGKUIS::StringToPartList(const QString& text, QListWidget* list) {
    Servis::FillListFromColl(list, Servis::StringToColl(text, kPartSeparator), false);
}

void frmExchangeGKUIS::MoveSelectedParts(QListWidget* source, QListWidget* target) {
    if (!source || !target || source->count() == 0) return;
    // Selected entries go to the end of the target in their order; nothing is looked up there.
    for (int i = 0; i < source->count();) {
        if (!source->item(i)->isSelected()) {
            ++i;
            continue;
        }
        QListWidgetItem* moved = source->takeItem(i);
        target->addItem(moved->text());
        delete moved;
    }
}

void frmExchangeGKUIS::AddToAllParts(const QString& designation) {
    if (IsInList(lstNewPart, designation) || IsInList(lstChangePart, designation) ||
        IsInList(lstArchivePart, designation))
        return;
    lstAllParts->addItem(designation);
}

void frmExchangeGKUIS::RemoveFromAllParts(const QStringList& designations) {
    for (const QString& designation : designations) {
        if (lstAllParts->count() == 0) return;
        for (int i = 0; i < lstAllParts->count(); ++i)
            if (lstAllParts->item(i)->text() == designation) {
                delete lstAllParts->takeItem(i);
                break;
            }
    }
}

bool frmExchangeGKUIS::IsInList(const QListWidget* list, const QString& text) {
    for (int i = 0; list && i < list->count(); ++i)
        if (list->item(i)->text() == text) return true;
    return false;
}

void frmExchangeGKUIS::cmdFromParts_Click(int index) {
    QListWidget* const lists[] = {lstNewPart, lstChangePart, lstArchivePart};
    if (index >= 0 && index <= 2) MoveSelectedParts(lstAllParts, lists[index]);
    else if (index >= 10 && index <= 12) MoveSelectedParts(lists[index - 10], lstAllParts);
}

void frmExchangeGKUIS::cmdAuto_Click() {
    Servis::RunCommand([this] {
        ChangesToGrid(ChangeLists::Fill(found_));
        const std::pair<QListWidget*, const QStringList*> lists[] = {{lstNewPart, &found_.collNewPart},
                                                                      {lstChangePart, &found_.collChangePart},
                                                                      {lstArchivePart, &found_.collArchivePart}};
        for (const auto& [list, designations] : lists) {
            Servis::FillListFromColl(list, Servis::ArrayToColl(*designations), true);
            RemoveFromAllParts(*designations);
        }
    });
}

void frmExchangeGKUIS::cmdPrinat_Click() {
    Servis::Project& p = Servis::project();
    bool changed = false;
    const auto store = [&changed](QString& value, const QString& edited) {
        if (value == edited) return;
        value = edited;
        changed = true;
    };
    try {
        // With no change list in force (a complex, a parking space) the grid's text is dropped.
        if (QString* list = ChangeLists::ListInForce(p)) store(*list, GridToChanges());
        store(p.strNewPart, Servis::ListToString(lstNewPart, kPartSeparator));
        store(p.strChangePart, Servis::ListToString(lstChangePart, kPartSeparator));
        store(p.strArchivePart, Servis::ListToString(lstArchivePart, kPartSeparator));
    } catch (const AppError& e) {
        // What was stored stays stored, and counts as a change of the project.
        if (changed) controls::mainWindow().SetModified(true);
        platform::MsgBox(e.description());
        return;
    }
    if (changed) controls::mainWindow().SetModified(true);
    blnOk = true;
    accept();
}

void frmExchangeGKUIS::cmdCancel_Click() {
    Servis::RunCommand([this] { reject(); });
}

void frmExchangeGKUIS::fgChanges_BeforeEdit() { blnRowChecked = fgChanges->IsTicked(fgChanges->Row()); }

void frmExchangeGKUIS::fgChanges_MouseUp(Qt::MouseButton button) {
    if (fgChanges->rowCount() == 0 || fgChanges->currentRow() < 0 || fgChanges->currentColumn() != 0) return;
    const int row = fgChanges->Row();
    const int end = fgChanges->RowSel();
    if (button == Qt::RightButton) {
        // Every row between the two ends of the selection, whichever way it was drawn.
        for (int r = std::min(row, end); r <= std::max(row, end); ++r) fgChanges->SetTicked(r, !blnRowChecked);
    } else if (button == Qt::LeftButton && row == end) {
        fgChanges->SetTicked(row, !blnRowChecked);
    }
}

#include "moc_frm_exchange_gkuis.cpp"
