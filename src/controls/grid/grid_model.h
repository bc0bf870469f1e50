#pragma once
// The grid control's table: every cell of the grid as text, the fixed header row and the
// fixed row-header column included, with the settings of each row and column. It is also the
// Qt model of the control's table view: the view shows the data cells, and takes the fixed row
// as its horizontal header and the fixed column as its vertical header.
//
// Rows are kept as plain text lists (no item objects per cell), so that a grid of a hundred
// thousand rows fills and reads back quickly.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace grid {

// Widths and heights are kept in twips, as the hosts give them; the screen has 15 twips a pixel.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kDefaultRowHeight = 255;
inline constexpr int kDefaultColWidth = 960;
inline int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// The grid's pictures of the conventional signs by code, as the sheets draw them: point kinds 1
// and 2, boundary kinds 3 to 6; a null image for any other code. Each is drawn once.
const QImage& ImageListUZ(int code);

// Alignment codes of the grid: 0 left top ... 8 right bottom; 9 the grid's general alignment.
Qt::Alignment AlignmentFromCode(int code);

// The formatting of one cell beyond its text; absent for almost every cell.
struct CellStyle {
    int alignment = -1;  // -1: the column's
    QColor fore;         // invalid: the grid's text colour
    QString fontName;    // empty: the grid's font
    double fontSize = 0;
};

struct GridRow {
    QList<QString> cells;
    int height = -1;  // twips; -1 the default height
    bool merge = false;
    std::shared_ptr<void> data;
    QHash<int, CellStyle> styles;
};

struct GridColumn {
    int width = kDefaultColWidth;  // twips
    int alignment = 1;
    int fixedAlignment = 4;
    QVariant data;     // the column's meaning (see ColsData)
    int dataType = 0;  // of the second grid: 5 number, 7 date, 11 Boolean (shown as a check box)
    QString comboList; // of the second grid: the column's list, items by "|"
    // Items "#code;text" of the list: the cell holds the code and shows the text.
    QHash<QString, QString> comboTexts;
    // The cells and the list show each code's picture of ImageListUZ beside its text.
    bool images = false;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Structure. Counts include the fixed row and column; row 0 is fixed while fixedRows() is 1.
    int rows() const { return static_cast<int>(rows_.size()); }
    int cols() const { return cols_; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return cols_ > 0 ? 1 : 0; }
    // Adds empty rows at the bottom or drops rows from the bottom; raises 9 for a negative count.
    void setRows(int count);
    // Adds empty columns at the right or drops columns from the right.
    void setCols(int count);
    void setFixedRows(int count);

    bool has(int row, int col) const { return row >= 0 && col >= 0 && row < rows() && col < cols_; }
    // A cell's text; raises 9 outside the grid.
    const QString& text(int row, int col) const;
    void setText(int row, int col, const QString& value);
    // Inserts a row at the index (-1 or the row count: at the end) holding a TAB-separated text
    // from column 0 on.
    void insertRow(int at, const QString& tabText = QString());
    void removeRow(int row);

    // The text of a range in the grid text form: cells by TAB, rows by CR, nothing after the last.
    QString rangeText(int row1, int col1, int row2, int col2) const;
    // Writes a grid text into a range from its top-left cell; cells the text does not reach keep
    // their text, what lies beyond the range is dropped. An empty last line after a final CR
    // writes nothing.
    void setRangeText(int row1, int col1, int row2, int col2, const QString& text);
    // Empties every cell and drops every cell's formatting; counts and widths stay.
    void clearCells();

    GridRow& row(int r);
    const GridRow& row(int r) const;
    GridColumn& column(int c);
    const GridColumn& column(int c) const;
    CellStyle& style(int r, int c);

    // Tells the view that cells or the layout changed outside the setters above.
    void cellsChanged(int row1, int col1, int row2, int col2);
    void layoutTouched();

    // Qt model of the data area.
    void setEditable(bool editable) { editable_ = editable; }
    // Called after the view's own editor wrote a cell: (row, col, the text before).
    std::function<void(int, int, const QString&)> afterEdit;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int toRow(const QModelIndex& index) const { return index.row() + fixedRows_; }
    int toCol(const QModelIndex& index) const { return index.column() + fixedCols(); }
    QModelIndex indexOf(int row, int col) const;

private:
    QVariant cellData(int row, int col, int role) const;
    void check(int row, int col) const;

    std::vector<GridRow> rows_;
    std::vector<GridColumn> columns_;
    int cols_ = 0;
    int fixedRows_ = 1;
    bool editable_ = false;
};

}  // namespace grid
