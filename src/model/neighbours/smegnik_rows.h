#pragma once
// The rows of a contour's neighbours table (rows by CR, cells by TAB: first point, last point,
// the neighbour's list text) as a neighbour's list text changes: the text is the row's key to the
// project's neighbour, so a neighbour that takes a new name or number takes its rows along.

#include <QList>
#include <QString>

namespace SmegnikRows {

// One change of a neighbour's list text.
struct Renaming {
    QString from;
    QString to;
    // Another neighbour of the list still goes by `from`: its rows stay, and each gets a copy
    // that names `to` (co-owners entered alike keep a row each).
    bool keepFrom = false;
};

// The table with the renaming applied: a row whose third cell is exactly `from` names `to` (or,
// with keepFrom, is followed by its copy naming `to`). A row that would repeat a row of the table
// is not added again. A table without such a row comes back unchanged.
QString Rename(const QString& table, const Renaming& renaming);

// The renamings applied in their order.
QString Rename(const QString& table, const QList<Renaming>& renamings);

}  // namespace SmegnikRows
