#pragma once
// The cell editor of tavGrid2: the table's own editor, whose keys also move through the grid
// (Enter to the next cell, Down on the last row to a new row).

#include <QStyledItemDelegate>

class GridControl;

class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridItemDelegate(GridControl* grid);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    GridControl* grid_;
};
