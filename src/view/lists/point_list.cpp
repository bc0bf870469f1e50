#include "view/lists/point_list.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "model/rules/contour_list.h"
#include "view/lists/list_rows.h"
#include "model/polygon/polygon.h"

namespace Lists {

int PointListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant PointListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !pol_ || index.row() < 0 || index.row() >= pol_->objTochki->Count()) return {};
    return pol_->objTochki->Item(index.row() + 1)->Name();
}

void PointListModel::Reset(const std::shared_ptr<tavPolygon>& pol) {
    beginResetModel();
    pol_ = pol;
    shown_ = pol ? static_cast<int>(pol->objTochki->Count()) : 0;
    endResetModel();
}

void PointListModel::MoveRow(int from, int to) {
    if (!pol_ || from == to || from < 0 || to < 0 || from >= shown_ || to >= shown_) return;
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to)) return;
    Servis::MoveCollectionItem(*pol_->objTochki, from + 1, to + 1);
    endMoveRows();
}

std::shared_ptr<tavTochka> PointListModel::TakeRow(int row) {
    if (!pol_ || row < 0 || row >= shown_) return nullptr;
    beginRemoveRows(QModelIndex(), row, row);
    auto p = pol_->objTochki->Item(row + 1);
    pol_->objTochki->Remove(row + 1);
    --shown_;
    endRemoveRows();
    return p;
}

void PointListModel::Append(std::shared_ptr<tavTochka> point) {
    if (!pol_ || !point) return;
    beginInsertRows(QModelIndex(), shown_, shown_);
    pol_->AddObjTochka(std::move(point));
    ++shown_;
    endInsertRows();
}

void PointListModel::AppendAll(const QList<std::shared_ptr<tavTochka>>& points) {
    if (!pol_ || points.isEmpty()) return;
    const int n = static_cast<int>(points.size());
    beginInsertRows(QModelIndex(), shown_, shown_ + n - 1);
    for (const auto& p : points) pol_->AddObjTochka(p);
    shown_ += n;
    endInsertRows();
}

PointList::PointList(QWidget* parent) : QListView(parent), model_(new PointListModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

QString PointList::Text(int row) const { return model_->index(row).data().toString(); }

void PointListModel::TakeAll(const tavPolygon& points) {
    const TochkaList& list = *points.objTochki;
    if (!pol_ || list.isEmpty()) return;
    if (!pol_->objTochki->isEmpty()) {
        AppendAll(list.values());
        return;
    }
    const int n = static_cast<int>(list.Count());
    beginInsertRows(QModelIndex(), 0, n - 1);
    *pol_->objTochki = list;  // shared, not copied
    shown_ = n;
    endInsertRows();
}

QList<int> PointList::SelectedRowList() const { return SortedSelectedRows(selectionModel()); }

bool PointList::IsSelected(int row) const {
    return row >= 0 && row < model_->rowCount() && selectionModel()->isSelected(model_->index(row));
}

void PointList::SelectRows(const QList<int>& rows) {
    selectionModel()->clearSelection();
    bool first = true;
    for (int r : rows) {
        if (r < 0 || r >= model_->rowCount()) continue;
        const QModelIndex i = model_->index(r);
        if (first) selectionModel()->setCurrentIndex(i, QItemSelectionModel::Select);
        else selectionModel()->select(i, QItemSelectionModel::Select);
        first = false;
    }
}

void PointList::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !event->isAutoRepeat()) {
        emit DeleteUp();
        return;
    }
    QListView::keyReleaseEvent(event);
}

void PointList::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    emit MouseUp(ButtonNumber(event->button()), event->globalPosition().toPoint());
}

void PointList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit DoubleClicked();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

}  // namespace Lists

#include "moc_point_list.cpp"
