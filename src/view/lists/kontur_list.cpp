#include "view/lists/kontur_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "common/project_state.h"
#include "common/sized_list.h"
#include "model/rules/contour_list.h"
#include "view/lists/list_rows.h"
#include "model/polygon/polygon.h"
#include "view/lists/kind_pictures.h"

namespace Lists {

namespace {

constexpr int kIndent = 14;

// Indents outline rows by their level and draws the tree's lines in the indentation.
class OutlineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const KonturListModel*>(index.model());
        const int level = model->Outline() ? index.data(KonturListModel::LevelRole).toInt() : 0;
        if (level <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + level * kIndent);
        QStyledItemDelegate::paint(painter, shifted, index);
        painter->save();
        painter->setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
        const QRect r = option.rect;
        const int x = r.left() + (level - 1) * kIndent + kIndent / 2;
        const int below = index.row() + 1 < model->rowCount() ? model->Level(index.row() + 1) : 0;
        painter->drawLine(x, r.top(), x, below >= level ? r.bottom() : r.center().y());
        painter->drawLine(x, r.center().y(), r.left() + level * kIndent, r.center().y());
        painter->restore();
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        const auto* model = static_cast<const KonturListModel*>(index.model());
        const int level = model->Outline() ? index.data(KonturListModel::LevelRole).toInt() : 0;
        if (level > 0) editor->setGeometry(editor->geometry().adjusted(level * kIndent, 0, 0, 0));
    }
};

}  // namespace

// ---- Model

int KonturListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

std::shared_ptr<tavPolygon> KonturListModel::Contour(int row) const {
    const auto& coll = Servis::project().collPolygons;
    if (row < 0 || row >= shown_ || row >= coll.Count()) return nullptr;
    return coll.Item(row + 1);
}

QVariant KonturListModel::data(const QModelIndex& index, int role) const {
    const auto c = Contour(index.row());
    if (!c) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c->Name;
    case Qt::DecorationRole: {
        const QPixmap pm = KindPicture(Servis::KonturPictureKey(*c));
        return pm.isNull() ? QVariant() : QVariant(pm);
    }
    case LevelRole:
        return Level(index.row());
    default:
        return {};
    }
}

bool KonturListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !Contour(index.row()) || !Rename) return false;
    QString text = value.toString();
    const bool renamed = Rename(index.row(), text);
    // Refused or not, the row shows the contour's name.
    emit dataChanged(index, index);
    return renamed;
}

Qt::ItemFlags KonturListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void KonturListModel::Refill() {
    beginResetModel();
    shown_ = static_cast<int>(Servis::project().collPolygons.Count());
    levels_ = Servis::SizedList<int>(shown_, 0);
    endResetModel();
}

void KonturListModel::AppendNew() {
    const int n = static_cast<int>(Servis::project().collPolygons.Count());
    if (n <= shown_) return;
    beginInsertRows(QModelIndex(), shown_, n - 1);
    shown_ = n;
    levels_.resize(n, 0);
    endInsertRows();
}

void KonturListModel::MoveRow(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= shown_ || to >= shown_) return;
    // Qt counts the destination before the move: below the source it is one further.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to)) return;
    Servis::MoveCollectionItem(Servis::project().collPolygons, from + 1, to + 1);
    levels_.move(from, to);
    endMoveRows();
}

void KonturListModel::RowChanged(int row) {
    if (row < 0 || row >= shown_) return;
    emit dataChanged(index(row), index(row));
}

int KonturListModel::Level(int row) const { return row >= 0 && row < levels_.size() ? levels_[row] : 0; }

void KonturListModel::SetLevel(int row, int level) {
    if (row < 0 || row >= levels_.size() || levels_[row] == level) return;
    levels_[row] = level;
    RowChanged(row);
    RowChanged(row - 1);
}

void KonturListModel::SetOutline(bool on) {
    if (outline_ == on) return;
    outline_ = on;
    if (shown_ > 0) emit dataChanged(index(0), index(shown_ - 1));
}

// ---- View

KonturList::KonturList(QWidget* parent) : QListView(parent), model_(new KonturListModel(this)) {
    setModel(model_);
    setItemDelegate(new OutlineDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
}

QList<int> KonturList::SelectedRowList() const { return SortedSelectedRows(selectionModel()); }

qsizetype KonturList::SelectedRows() const { return SelectedRowList().size(); }

qsizetype KonturList::SelectedRow(qsizetype i) const { return SelectedRowList().value(i, -1); }

bool KonturList::IsSelected(qsizetype row) const {
    return row >= 0 && row < model_->rowCount() && selectionModel()->isSelected(model_->index(static_cast<int>(row)));
}

void KonturList::Select(qsizetype row, bool toggle) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex i = model_->index(static_cast<int>(row));
    if (toggle) selectionModel()->setCurrentIndex(i, QItemSelectionModel::Toggle);
    else selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

qsizetype KonturList::Row() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void KonturList::SetRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex i = model_->index(row);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i, QAbstractItemView::PositionAtTop);
}

void KonturList::AddSelected(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    selectionModel()->select(model_->index(row), QItemSelectionModel::Select);
}

void KonturList::ClearSelection() { selectionModel()->clearSelection(); }

void KonturList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && state() != QAbstractItemView::EditingState) {
        emit SpaceDown();
        return;
    }
    QListView::keyPressEvent(event);
}

void KonturList::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState && !event->isAutoRepeat()) {
        emit DeleteUp();
        return;
    }
    QListView::keyReleaseEvent(event);
}

void KonturList::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    emit MouseUp(ButtonNumber(event->button()), event->globalPosition().toPoint());
}

void KonturList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit DoubleClicked();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

}  // namespace Lists

#include "moc_kontur_list.cpp"
