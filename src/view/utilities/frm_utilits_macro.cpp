// The macro frame of the utilities window: the list of operations with their switches, their
// order, saving it and running it (see frm_utilits.h, utilits_macro.h).

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/text.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "view/utilities/frm_utilits.h"

namespace {

constexpr int kCodeRole = Qt::UserRole;

// The rows that hold a selection, ascending.
QList<int> SelectedRows(const QTableWidget* grid) {
    QList<int> rows;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows()) rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Exchanges two rows, their selection going with them.
void SwapRows(QTableWidget* grid, int a, int b) {
    const bool selA = grid->selectionModel()->isRowSelected(a, {});
    const bool selB = grid->selectionModel()->isRowSelected(b, {});
    for (int c = 0; c < grid->columnCount(); ++c) {
        QTableWidgetItem* itemA = grid->takeItem(a, c);
        QTableWidgetItem* itemB = grid->takeItem(b, c);
        grid->setItem(a, c, itemB);
        grid->setItem(b, c, itemA);
    }
    const auto select = [grid](int row, bool on) {
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                           QItemSelectionModel::Rows);
    };
    select(a, selB);
    select(b, selA);
}

}  // namespace

void frmUtilits::buildMacroFrame() {
    Frame2 = new QGroupBox(QStringLiteral("Автоматизация утилит"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setMinimumWidth(380);
    fgMacro = new QTableWidget(0, 2, Frame2);
    fgMacro->setObjectName(QStringLiteral("fgMacro"));
    fgMacro->horizontalHeader()->hide();
    fgMacro->verticalHeader()->hide();
    fgMacro->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    fgMacro->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    fgMacro->setColumnWidth(1, 28);
    fgMacro->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgMacro->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fgMacro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgMacro->setWordWrap(false);
    fgMacro->viewport()->installEventFilter(this);

    const auto picture = [this](QPushButton*& b, const char* name, QStyle::StandardPixmap icon, const char* tip) {
        b = new QPushButton(Frame2);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoDefault(false);
    };
    picture(cmdMacroUp, "cmdMacroUp", QStyle::SP_ArrowUp, "Вверх по списку");
    picture(cmdMacroDown, "cmdMacroDown", QStyle::SP_ArrowDown, "Вниз по списку");
    picture(cmdMacroSave, "cmdMacroSave", QStyle::SP_DialogSaveButton, "Запомнить порядок");
    cmdMacroRun = new QPushButton(QStringLiteral("Запустить"), Frame2);
    cmdMacroRun->setObjectName(QStringLiteral("cmdMacroRun"));
    cmdMacroRun->setToolTip(QStringLiteral("Запустить утилиты в укзанном выше порядке"));
    cmdMacroRun->setAutoDefault(false);
    connect(cmdMacroUp, &QPushButton::clicked, this, [this] { cmdMacroUp_Click(); });
    connect(cmdMacroDown, &QPushButton::clicked, this, [this] { cmdMacroDown_Click(); });
    connect(cmdMacroSave, &QPushButton::clicked, this, [this] { cmdMacroSave_Click(); });
    connect(cmdMacroRun, &QPushButton::clicked, this, [this] { cmdMacroRun_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdMacroUp);
    buttons->addWidget(cmdMacroDown);
    buttons->addWidget(cmdMacroSave);
    buttons->addStretch(1);
    buttons->addWidget(cmdMacroRun);
    auto* box = new QVBoxLayout(Frame2);
    box->addWidget(fgMacro, 1);
    box->addLayout(buttons);
}

QAbstractButton* frmUtilits::GetControlByTag(const QString& code) const {
    for (QAbstractButton* b : utilityButtons_) {
        const QString tag = b->property("Tag").toString();
        if (!tag.isEmpty() && tag == code) return b;
    }
    return nullptr;
}

void frmUtilits::LoadMacro() {
    fgMacro->setRowCount(0);
    QStringList codes;
    for (const QAbstractButton* b : utilityButtons_) codes << b->property("Tag").toString();
    const QString stored = tavXML::GetSettingXML(QStringLiteral("Utilits"), QStringLiteral("Macro"), Utilits::MacroDefault());
    for (const Utilits::MacroRow& r : Utilits::ParseMacro(Servis::DecodeCR(stored), codes)) addMacroRow(r.code, r.on);
    fgMacro->resizeRowsToContents();
}

void frmUtilits::addMacroRow(const QString& code, bool on) {
    const int row = fgMacro->rowCount();
    fgMacro->insertRow(row);
    auto* caption = new QTableWidgetItem(GetControlByTag(code)->text());
    caption->setData(kCodeRole, code);
    caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    caption->setToolTip(caption->text());
    fgMacro->setItem(row, 0, caption);
    auto* box = new QTableWidgetItem;
    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    fgMacro->setItem(row, 1, box);
    setMacroRowOn(row, on);
}

void frmUtilits::setMacroRowOn(int row, bool on) {
    fgMacro->item(row, 1)->setData(Qt::CheckStateRole, on ? Qt::Checked : Qt::Unchecked);
}

QList<Utilits::MacroRow> frmUtilits::MacroRows() const {
    QList<Utilits::MacroRow> rows;
    for (int r = 0; r < fgMacro->rowCount(); ++r)
        rows.append({fgMacro->item(r, 0)->data(kCodeRole).toString(),
                     fgMacro->item(r, 1)->data(Qt::CheckStateRole).toInt() == Qt::Checked});
    return rows;
}

// The grid never toggles a box by itself: a left press records the row's state, the release
// sets the box to the other one; a right release gives every selected row the state the last
// left click set.
void frmUtilits::MacroBoxPressed(int row) {
    if (row < 0 || row >= fgMacro->rowCount()) return;
    blnMacroChecked = fgMacro->item(row, 1)->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void frmUtilits::MacroBoxReleased(int row, bool rightButton) {
    if (row < 0 || row >= fgMacro->rowCount()) return;
    if (rightButton) {
        for (int r : SelectedRows(fgMacro)) setMacroRowOn(r, !blnMacroChecked);
    } else if (SelectedRows(fgMacro) == QList<int>{row}) {
        setMacroRowOn(row, !blnMacroChecked);
    }
}

void frmUtilits::cmdMacroUp_Click() {
    const QList<int> rows = SelectedRows(fgMacro);
    if (rows.isEmpty() || rows.first() == 0) return;
    for (int r : rows) SwapRows(fgMacro, r, r - 1);
}

void frmUtilits::cmdMacroDown_Click() {
    const QList<int> rows = SelectedRows(fgMacro);
    if (rows.isEmpty() || rows.last() == fgMacro->rowCount() - 1) return;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) SwapRows(fgMacro, *it, *it + 1);
}

void frmUtilits::cmdMacroSave_Click() {
    const QList<Utilits::MacroRow> rows = MacroRows();
    if (rows.isEmpty()) return;
    tavXML::SaveSettingXML(QStringLiteral("Utilits"), QStringLiteral("Macro"), Servis::EncodeCR(Utilits::MacroText(rows)));
}

void frmUtilits::cmdMacroRun_Click() {
    if (IsBusy()) return;
    if (platform::MsgBox(QStringLiteral("Запустить выбранные утилиты в установленном порядке?"), platform::vbYesNo) !=
        platform::vbYes)
        return;
    // The rows as they stand, saved or not; each operation reads the project afresh.
    const QList<Utilits::MacroRow> rows = MacroRows();
    enterBusy();
    for (const Utilits::MacroRow& r : rows) {
        if (closePending_) break;
        if (r.on) RunUtilit(r.code, true);
    }
    leaveBusy();
}
