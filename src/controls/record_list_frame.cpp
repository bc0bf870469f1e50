// The record-list frame of the list editors (see record_list_frame.h).

#include "controls/record_list_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/error.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "platform/ui.h"

namespace controls {

namespace {

QPushButton* RecordListButton(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setFixedSize(30, 30);
    return b;
}

// A clipboard that cannot be read counts as empty.
QString RecordListClipboardText() {
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

}  // namespace

RecordListFrame::RecordListFrame(const QString& caption, const QString& frameName, const QString& listName,
                                 const QString& clipHeader, QWidget* parent)
    : QGroupBox(caption, parent), header_(clipHeader) {
    setObjectName(frameName);
    auto* row = new QHBoxLayout(this);
    lst = new QListWidget(this);
    lst->setObjectName(listName);
    lst->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lst->setContextMenuPolicy(Qt::CustomContextMenu);
    lst->setMinimumHeight(100);
    auto* buttons = new QVBoxLayout;
    cmdAdd = RecordListButton(this, "cmdAdd", QStringLiteral("+"), QStringLiteral("Добавить"));
    cmdUp = RecordListButton(this, "cmdUp", QStringLiteral("↑"), QStringLiteral("Вверх по списку"));
    cmdDown = RecordListButton(this, "cmdDown", QStringLiteral("↓"), QStringLiteral("Вниз по списку"));
    cmdDel = RecordListButton(this, "cmdDel", QStringLiteral("−"), QStringLiteral("Удалить"));
    for (QPushButton* b : {cmdAdd, cmdUp, cmdDown, cmdDel}) buttons->addWidget(b);
    buttons->addStretch(1);
    row->addWidget(lst, 1);
    row->addLayout(buttons);

    mnuLst = new QMenu(this);
    mnuLst->setObjectName(QStringLiteral("mnuLst"));
    mnuLstCopy = mnuLst->addAction(QStringLiteral("Копировать"));
    mnuLstCopy->setObjectName(QStringLiteral("mnuLstCopy"));
    mnuLstPaste = mnuLst->addAction(QStringLiteral("Вставить"));
    mnuLstPaste->setObjectName(QStringLiteral("mnuLstPaste"));

    const auto changed = [this] {
        if (!busy_) emit SelectionStep();
    };
    connect(lst, &QListWidget::itemSelectionChanged, this, changed);
    connect(lst, &QListWidget::currentRowChanged, this, changed);
    connect(lst, &QListWidget::customContextMenuRequested, this, [this] { ShowListMenu(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(mnuLstCopy, &QAction::triggered, this, [this] { mnuLstCopy_Click(); });
    connect(mnuLstPaste, &QAction::triggered, this, [this] { mnuLstPaste_Click(); });
}

void RecordListFrame::EndCommand() {
    busy_ = false;
    emit SelectionStep();
}

void RecordListFrame::Fill() {
    busy_ = true;
    lst->clear();
    const int n = ops_.Count ? ops_.Count() : 0;
    for (int i = 0; i < n; ++i) lst->addItem(ops_.ListLine(i));
    if (n > 0) {
        lst->setCurrentRow(0);
        lst->item(0)->setSelected(true);
    }
    EndCommand();
}

int RecordListFrame::SelectedCount() const { return static_cast<int>(lst->selectedItems().size()); }

int RecordListFrame::CurrentIndex() const {
    const int row = lst->currentRow();
    if (row < 0 || !ops_.Count || row >= ops_.Count()) return -1;
    return row;
}

bool RecordListFrame::IsSingle() const { return SelectedCount() == 1 && CurrentIndex() >= 0; }

void RecordListFrame::RefreshCurrentLine() {
    const int i = CurrentIndex();
    if (i < 0) return;
    if (QListWidgetItem* item = lst->item(i)) item->setText(ops_.ListLine(i));
}

QString RecordListFrame::Joined(const QString& separator) const {
    QStringList lines;
    const int n = ops_.Count ? ops_.Count() : 0;
    for (int i = 0; i < n; ++i) lines.append(ops_.SaveLine(i));
    return lines.join(separator);
}

void RecordListFrame::cmdAdd_Click() {
    try {
        busy_ = true;
        Servis::ListBoxUnselectAll(lst);
        ops_.AddNew();
        const int last = ops_.Count() - 1;
        lst->addItem(ops_.ListLine(last));
        lst->setCurrentRow(last);
        lst->item(last)->setSelected(true);
        EndCommand();
        emit Added();
    } catch (const AppError&) {
        busy_ = false;
    }
}

void RecordListFrame::cmdDel_Click() {
    Servis::RunCommand([this] {
        const QListWidgetItem* current = lst->currentItem();
        if (!current || current->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите строку в списке"), platform::vbCritical | platform::vbOKOnly);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные строки?"), platform::vbQuestion | platform::vbYesNo) !=
            platform::vbYes)
            return;
        busy_ = true;
        for (int i = lst->count() - 1; i >= 0; --i) {
            if (!lst->item(i)->isSelected()) continue;
            ops_.Remove(i);
            delete lst->takeItem(i);
        }
        EndCommand();
    });
    busy_ = false;
}

void RecordListFrame::MoveSelected(int step) {
    const int n = lst->count();
    if (n == 0 || n != ops_.Count()) return;
    // With a selected line at the edge nothing moves at all.
    if (lst->item(step < 0 ? 0 : n - 1)->isSelected()) return;
    busy_ = true;
    int current = -1;
    for (int k = 0; k < n; ++k) {
        const int i = step < 0 ? k : n - 1 - k;
        if (!lst->item(i)->isSelected()) continue;
        try {
            ops_.Swap(i, i + step);
            QListWidgetItem* item = lst->takeItem(i);
            lst->insertItem(i + step, item);
            item->setSelected(true);
            current = i + step;
        } catch (const AppError&) {
        }
    }
    // The last line moved becomes the current one, so a single moved record stays shown.
    if (current >= 0) lst->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    EndCommand();
}

void RecordListFrame::cmdUp_Click() { MoveSelected(-1); }
void RecordListFrame::cmdDown_Click() { MoveSelected(1); }

void RecordListFrame::ShowListMenu() {
    mnuLstCopy->setEnabled(SelectedCount() > 0);
    mnuLstPaste->setEnabled(RecordListClipboardText().startsWith(header_));
    ShowPopupMenu(*mnuLst, QCursor::pos());
}

QString RecordListFrame::CopyText() const {
    QString text = header_;
    for (int i = 0; i < lst->count() && i < ops_.Count(); ++i)
        if (lst->item(i)->isSelected()) text += QStringLiteral("\r\n") + ops_.SaveLine(i);
    return text;
}

void RecordListFrame::mnuLstCopy_Click() {
    Servis::RunCommand([this] {
        const QString text = CopyText();
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(text);
    });
}

QStringList RecordListFrame::ClipLines(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool RecordListFrame::PasteText(const QString& text, bool select, bool append) {
    if (text.isEmpty()) return false;
    try {
        QStringList lines = ClipLines(text);
        if (lines.isEmpty() || lines.first() != header_) return false;
        lines.removeFirst();
        if (!append) return true;
        const int before = ops_.Count();
        ops_.AppendImported(lines);
        busy_ = true;
        if (select) Servis::ListBoxUnselectAll(lst);
        for (int i = before; i < ops_.Count(); ++i) {
            lst->addItem(ops_.ListLine(i));
            if (select) {
                lst->setCurrentRow(i, QItemSelectionModel::NoUpdate);
                lst->item(i)->setSelected(true);
            }
        }
        EndCommand();
        return true;
    } catch (const AppError&) {
        busy_ = false;
        return false;
    }
}

void RunRecordOk(const std::function<void()>& ok) {
    try {
        ok();
    } catch (const AppError& e) {
        if (e.number() == 9) platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == 13) platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else Servis::ShowError(e);
    }
}

void RecordListFrame::mnuLstPaste_Click() { PasteText(RecordListClipboardText(), true, true); }

}  // namespace controls

#include "moc_record_list_frame.cpp"
