#pragma once
// The cell editor of tavGrid2: the table's own editor, whose keys also move through the grid
// (Enter to the next cell, Down on the last row to a new row). A column with a list is edited
// in a drop-down of its items: one the user may type into when the list text begins with "|",
// pick-only otherwise; an item "#code;text" shows the text and puts the code into the cell.

#include <QStyledItemDelegate>

class GridControl;
class QComboBox;

// Makes a list's drop-down as wide as its longest item (with its picture), within the screen's
// width, however narrow the cell it opens from.
void FitComboPopup(QComboBox* combo);

class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridItemDelegate(GridControl* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    GridControl* grid_;
};
