#pragma once
// The office layer every report writes through: workbooks opened from templates, cells, rows,
// formats, sheets and pictures, on the program's own workbook (reports/office/workbook.h).
//
// What a caller may rely on:
// - Rows, columns and sheet positions count from 1. A range is its first and last cell names
//   ("A5", "C9") or a name defined in the template; only the columns A to Z have letters
//   (tavOffice::LetterOfColumn).
// - A report opens its workbook (OfficeOpenWorkbook), fills it and finishes it
//   (OfficeFinishWorkbook): the document is then written into Reports/ of the user folder under a
//   name no file has yet, shown in the status panel and handed to the desktop's viewer. A report
//   that stops on an error simply does not finish: nothing is written.
// - Errors raise AppError: 9 for a sheet or name that does not exist (named in the text), 5 for a
//   bad range or argument. Only OfficeOpenWorkbook and InsertPicture show their own message.
// - Strings are never formulas; numbers and dates written with SetCellValue stay typed. A line
//   break stored as CR or CR LF is written as the LF every office program breaks a cell's line at.
// - Heights are in points, widths in millimetres.

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "reports/office/workbook.h"

class tavPolygon;

namespace Servis {

// mode 0: a new workbook from the template `file` (a name under the program folder such as
// "Templates/Text/MP", or with fullPath a file the user chose); 2: an empty workbook; 1: the
// template itself for editing in the viewer (a user copy <name>.ods is made once), nothing returned.
// A failure shows "Ошибка: <description>(<number>)" and returns nothing.
std::unique_ptr<office::Workbook> OfficeOpenWorkbook(office::Sheet*& sheet, int index, const QString& file, int mode,
                                                     const QString& name = QString(), bool fullPath = false);
// The sheet by name when the name is not empty, else by position from 1.
office::Sheet* OfficeGetSheet(office::Workbook* book, int index, bool activate, const QString& name);
QString OfficeSheetName(const office::Sheet* sheet);
int OfficeSheetCount(const office::Workbook* book);
// Writes the workbook into Reports/, shows and opens it, and resets the handle; nothing for an
// empty handle. The path written (empty for none). Raises 75 when it cannot be written.
QString OfficeFinishWorkbook(std::unique_ptr<office::Workbook>& book, int index = 1, const QString& name = QString());
void OfficeShowApp(office::Workbook* book);

void SetCellValue(office::Sheet* sheet, int row, int column, const QVariant& value);
// SetCellValue of a text, not wrapped in a QVariant first (a report writes thousands).
void SetCellString(office::Sheet* sheet, int row, int column, const QString& value);
// The same into a cell the caller holds (one of a row's cells split off together).
void SetCellString(office::Cell& cell, const QString& value);
QVariant GetCellValue(office::Sheet* sheet, int row, int column);
void SetCellValueFit(office::Sheet* sheet, int row, int column, const QVariant& value);
void SetCellText(office::Sheet* sheet, int row, int column, const QString& value);
void SetCellTextLines(office::Sheet* sheet, int row, int column, const QString& text);
void SetRangeValue(office::Sheet* sheet, const QString& name, const QVariant& value);
QVariant GetRangeValue(office::Sheet* sheet, const QString& name);
void GetRangeRowColumn(office::Sheet* sheet, const QString& name, int& row, int& column);
// Values indexed [row][column] by the sheet's own numbers; row 0 and column 0 stay empty.
std::vector<std::vector<QVariant>> GetRangeValues(office::Sheet* sheet, int firstRow, int firstColumn, int lastRow,
                                                  int lastColumn);
void SelectCell(office::Sheet* sheet, int row, int column);

void InsertRows(office::Sheet* sheet, int row, int count, bool below = false);
// source null: the same sheet, and source is set to it.
void CopyRows(office::Sheet* sheet, int first, int last, int target, office::Sheet*& source);
void DeleteRow(office::Sheet* sheet, int row);
void DeleteRows(office::Sheet* sheet, int first, int last);
void MergeCells(office::Sheet* sheet, const QString& first, const QString& last, bool copyLeftLine = false,
                bool unmergeFirst = false);
void UnmergeCells(office::Sheet* sheet, const QString& first, const QString& last);
// The same on a rectangle of rows and columns (from 1), for a report that merges row by row and
// need not spell the addresses out. Merging raises 5 for a rectangle off the sheet; unmerging one
// does nothing.
void MergeArea(office::Sheet* sheet, const office::Area& area, bool copyLeftLine = false, bool unmergeFirst = false);
void UnmergeArea(office::Sheet* sheet, const office::Area& area);
// Each column of the area merged over the area's rows, as MergeArea column by column does.
// Answers the height a fitted first row measured before the merge (0 for a row not fitted).
double MergeColumns(office::Sheet* sheet, const office::Area& area, bool unmergeFirst = false);
void ScaleRowHeight(office::Sheet* sheet, int row, double factor);

void RangeGrid(office::Sheet* sheet, const QString& first, const QString& last, bool bottom = false);
void RangeBorders(office::Sheet* sheet, const QString& first, const QString& last, bool doubleOutline, bool secondDouble,
                  bool outline, bool innerHorizontal, bool innerVertical);
void SetCellGeneralFormat(office::Sheet* sheet, int row, int column);
// A text over 1200 characters of several lines: one row per non-empty line from row, the rows
// after the first inserted; row ends on the last row used. Anything else into the one cell.
void SetCellLongText(office::Sheet* sheet, const QString& text, int& row, int column, int lastMergeColumn,
                     int lastLineColumn);

}  // namespace Servis

namespace tavOffice {

// Releases a workbook without writing it.
void CloseWorkbook(std::unique_ptr<office::Workbook>& book);
bool IsOldExcel(const office::Sheet* sheet);
QString FileUrl(const QString& path);
// "A" to "Z"; raises 5 past Z.
QString LetterOfColumn(int column);

double GetRowHeight(office::Sheet* sheet, int row);
void SetRowHeight(office::Sheet* sheet, int row, double height);
void HideRow(office::Sheet* sheet, int row);
void AutoFitRow(office::Sheet* sheet, int row, bool keep = false);
void SetPageBreak(office::Sheet* sheet, int row);

void SetHorAlign(office::Sheet* sheet, const QString& first, const QString& last, int code);
void SetVertAlign(office::Sheet* sheet, const QString& first, const QString& last, int code);
void SetFontSize(office::Sheet* sheet, const QString& first, const QString& last, double size);
void SetFontBold(office::Sheet* sheet, const QString& first, const QString& last, quint8 bold);
void SetFontColor(office::Sheet* sheet, const QString& first, const QString& last, qint32 colour);
void SetWrapText(office::Sheet* sheet, const QString& first, const QString& last, bool wrap);
void SetBackColor(office::Sheet* sheet, const QString& first, const QString& last, qint32 colour);
void SetColumnWidth(office::Sheet* sheet, int column, double widthMm);
// The column as wide as its widest text, with the room a viewer keeps beside it (a number in it
// is not wrapped or cut).
void AutoFitColumn(office::Sheet* sheet, int column);
// A number that every viewer prints with exactly `decimals` decimals: coordinates, lengths and
// areas keep their digits ("48,21" beside "11,60"; "451230,15", never "451230,2" in a narrow
// column). A value that is not a number (a dash) is written as SetCellValue writes it.
void SetCellNumber(office::Sheet* sheet, int row, int column, const QVariant& value, int decimals);
// The text such a cell prints: the value with exactly `decimals` decimals.
QString FixedNumberText(double value, int decimals);
// The decimals of coordinates and lengths rounded by the program's rounding setting.
int RoundingDecimals();
void SetCellTextSup(office::Sheet* sheet, int row, int column, const QString& text);

office::Sheet* CopySheet(office::Workbook* book, office::Sheet* sheet, const QString& newName);
void DeleteSheet(office::Workbook* book, const QString& name);
void DeleteSheetIndex(office::Workbook* book, int position);
int GetSheetIndex(const office::Sheet* sheet);
office::Sheet* GetSheetByIndex(office::Workbook* book, int position, bool fromOne);
// Places the picture at the cell, its longer side filling the cell's merged area; a failure
// shows "Ошибка: <description>(<number>)" and the report goes on without it.
void InsertPicture(office::Workbook* book, office::Sheet* sheet, int row, int column, const QString& path,
                   double width, double height);

QString HarakteristikaText(const tavPolygon& contour);

}  // namespace tavOffice
