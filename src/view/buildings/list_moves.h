#pragma once
// Moving and removing the selected entries of a list that stands beside a collection of their records (the
// premises, levels, parts and previous-number editors).

#include <QListWidget>

#include "common/collection.h"

namespace Buildings {

// Whether the selected entries can move one place up (step -1) or down (+1): the list is not
// empty, it is in step with the collection, and no selected entry stands at that edge.
template <class T>
bool CanMoveSelectedRows(const QListWidget* list, const OrderedCollection<T>& coll, int step) {
    const int n = list->count();
    return n > 0 && n == coll.Count() && !list->item(step < 0 ? 0 : n - 1)->isSelected();
}

// Moves every selected entry one place with its record, keeping the selection; the last one
// moved becomes the current row.
template <class T>
void MoveSelectedRows(QListWidget* list, OrderedCollection<T>& coll, int step) {
    const int n = list->count();
    int current = -1;
    for (int k = 0; k < n; ++k) {
        const int i = step < 0 ? k : n - 1 - k;
        if (!list->item(i)->isSelected()) continue;
        QListWidgetItem* item = list->takeItem(i);
        list->insertItem(i + step, item);
        item->setSelected(true);
        T record = coll.Item(i + 1);
        coll.Remove(i + 1);
        if (i + step + 1 > coll.Count())
            coll.Add(record);
        else
            coll.AddBefore(record, i + step + 1);
        current = i + step;
    }
    if (current >= 0) list->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

// Removes every selected entry with its record.
template <class T>
void RemoveSelectedRows(QListWidget* list, OrderedCollection<T>& coll) {
    for (int i = list->count() - 1; i >= 0; --i) {
        if (!list->item(i)->isSelected()) continue;
        delete list->takeItem(i);
        coll.Remove(i + 1);
    }
}

}  // namespace Buildings
