#pragma once
// What the contour list and the point lists share: the selected rows in ascending order, and the
// program's number of a mouse button (1 left, 2 right, 4 middle).

#include <QItemSelectionModel>
#include <QList>
#include <algorithm>

namespace Lists {

inline QList<int> SortedSelectedRows(const QItemSelectionModel* selection) {
    QList<int> rows;
    for (const QModelIndex& i : selection->selectedIndexes()) rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

inline int ButtonNumber(Qt::MouseButton button) {
    return button == Qt::RightButton ? 2 : (button == Qt::MiddleButton ? 4 : 1);
}

}  // namespace Lists
