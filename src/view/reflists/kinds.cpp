// The table of list kinds and the grid settings the kinds share.

#include "view/reflists/kinds.h"

#include <QVariantList>

#include "controls/grid/grid_control.h"

namespace reflists {

const Kind* FindKind(quint8 kind) {
    static const KindTable table = [] {
        KindTable t;
        AddTextKinds(t);
        AddContentsKinds(t);
        AddCatalogueKind(t);
        AddTemplateKinds(t);
        AddChoiceKinds(t);
        AddRecordKinds(t);
        return t;
    }();
    auto it = table.constFind(kind);
    return it == table.constEnd() ? nullptr : &it.value();
}

void FreeRows(tavGrid& grid) { grid.IsConfirm(true); }

void ObjectRows(tavGrid& grid) {
    grid.NoAddNew();
    grid.NoDelete(false);
}

void FixedRows(tavGrid& grid) { grid.NoAddNew(); }

void Widths(tavGrid& grid, const QList<int>& widths, bool column0) {
    QVariantList list;
    bool first = true;
    for (int w : widths) {
        list.append(first && !column0 ? QVariant(QString()) : QVariant(QString::number(w)));
        first = false;
    }
    grid.ColsWidthArr(list);
}

QStringList RowCells(tavGrid& grid, qint32 row) {
    const grid::GridModel* m = grid.model();
    QStringList cells;
    for (int c = 1; c < m->cols(); ++c) cells.append(m->text(row, c));
    return cells;
}

}  // namespace reflists
