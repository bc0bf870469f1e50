#pragma once
// Sizes of rows and columns: as set, and as fitted to their cells' texts with the cells' fonts.

#include <QFont>

#include "reports/office/workbook.h"

namespace office {

// The row's height in points (its style's, or the default row height).
double rowHeightPt(const Sheet& sheet, int row);
// Whether the row's height is fitted to its cells (its style's use-optimal-row-height).
bool rowFitted(const Sheet& sheet, int row);
// The column's width in millimetres.
double columnWidthMm(const Sheet& sheet, int column);
// The width of the cell's merged area in millimetres, and its height in points.
double areaWidthMm(const Sheet& sheet, const Area& area);
double areaHeightPt(const Sheet& sheet, const Area& area);
// The height the row needs for its cells' texts (wrapped over the cells' or merged widths), at
// least the default row height.
double fittedRowHeightPt(const Sheet& sheet, int row);
// Every row of the sheet whose cells' texts take more lines than its height holds grows to the
// height of those lines, as a viewer would not grow it: a fixed row, a fitted row whose text is in
// a cell merged across columns, and the last row of a merge down over several rows. A fitted row
// whose texts wrap is written fixed at the height of their lines (a viewer fitting it makes it a
// little short of them). A row of one-line texts keeps its height and kind. First, a wrapped cell
// holding a word wider than the cell takes a font small enough for the word (a viewer would break
// the word in two), down to 6 points.
void fitWrappedRows(Sheet& sheet);
// The width the column needs for its cells' texts, with the room a viewer keeps beside the
// widest (2 mm); 0 when it holds none.
double fittedColumnWidthMm(const Sheet& sheet, int column);

// The style every cell of the position shows: its own, else the row's, else the column's default.
QString effectiveCellStyle(const Sheet& sheet, int row, int column);
// The font a cell of the style is printed in.
QFont cellFont(const Workbook& book, const QString& style);

// The page a sheet prints on, from its page style: the room inside the margins (millimetres), and
// whether the style shrinks the sheet to the width of one page.
struct PageRoom {
    double widthMm = 0;
    double heightMm = 0;
    bool fitsWidth = false;
};
PageRoom pageRoom(const Sheet& sheet);
// The columns a viewer prints when no print range is set: up to the last one holding a text or a
// visible border, or reached by a picture (a column of empty cells a merge covers counts with its
// merge); its print ranges' widest when it has any.
int printedColumns(const Sheet& sheet);
// The width of those columns (millimetres).
double printedWidthMm(const Sheet& sheet);

// Sets the row's height (points), marking it fitted or not.
void setRowHeight(Sheet& sheet, int row, double heightPt, bool optimal);
void setColumnWidth(Sheet& sheet, int column, double widthMm, bool optimal);

inline constexpr double kDefaultRowHeightPt = 12.8;
inline constexpr double kDefaultColumnWidthMm = 22.58;

}  // namespace office
