#pragma once
// Sizes of rows and columns: as set, and as fitted to their cells' texts with the cells' fonts.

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
// The width the column needs for its cells' texts; 0 when it holds none.
double fittedColumnWidthMm(const Sheet& sheet, int column);

// The style every cell of the position shows: its own, else the row's, else the column's default.
QString effectiveCellStyle(const Sheet& sheet, int row, int column);

// Sets the row's height (points), marking it fitted or not.
void setRowHeight(Sheet& sheet, int row, double heightPt, bool optimal);
void setColumnWidth(Sheet& sheet, int column, double widthMm, bool optimal);

inline constexpr double kDefaultRowHeightPt = 12.8;
inline constexpr double kDefaultColumnWidthMm = 22.58;

}  // namespace office
