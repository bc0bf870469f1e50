#pragma once
// The points of a coordinate grid's rows: each row's cells read under the roles its columns carry
// (1 name, 2 X, 3 Y, 4 mean square error, 5 fixing, 6 boundary, 7 nothing, 8 latitude,
// 9 longitude). The grid reads its own rows so (tavGrid::Polygon); a window that holds more rows
// than its grid shows reads the rest after them with the same reader, so the numbers given to
// unnamed points run on.

#include <QList>
#include <QStringView>
#include <memory>

#include "common/collection.h"

class tavPolygon;
namespace grid {
class GridModel;
}

class GridRowPoints {
public:
    // roles: the role of each column, from column 0 on.
    explicit GridRowPoints(QList<int> roles);
    // The roles the grid's columns carry.
    explicit GridRowPoints(const grid::GridModel& grid);

    // The grid's rows, from row 1 on, as AddRow reads them.
    void AddRows(const grid::GridModel& grid);

    // One row; cells[i] is the text of column i + 1 (columns past the roles have none). The row
    // gives a point when it holds an X and a Y that read as numbers, or else a latitude and a
    // longitude (converted from WGS-84 to the local system). A point without a name gets the next
    // free number and is new. Raises for a coordinate the project file could not hold.
    void AddRow(const QStringView* cells, qsizetype count);

    const std::shared_ptr<tavPolygon>& Contour() const { return contour_; }

private:
    QList<int> roles_;
    std::shared_ptr<tavPolygon> contour_;
    std::shared_ptr<OrderedCollection<QString>> names_;
    qint32 counter_ = 0;
};
