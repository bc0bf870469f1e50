#pragma once
// The preview document's table model: one record per cell and the setting codes of TableCell.
// Row 0 of a grid is the header row, rows 1 and up the body; columns from 0.

#include <QImage>
#include <QString>
#include <QtGlobal>

struct TableCellInfo {
    qint16 Row = 0;  // the row within its part: 0 in the header, the body row from 0 in the body
    qint16 Col = 0;
    QString Text;
    qint32 Align = 0;      // 0..11: base 0 left, 1 right, 2 centred, 3 justified; +4 middle, +8 bottom
    qint32 BackColor = 0;  // RGB; 0 and -1 draw white
    qint32 ForeColor = 0;  // RGB; 0 and -1 keep the document's colour
    QString FontName;      // empty: the document's font
    qint16 FontSize = 0;   // points; 0 or below: the document's size
    qint16 FontCharSet = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeThru = false;
    bool FontTransparent = false;
    QImage Picture;        // drawn over the cell's box in place of its text; a null image is none
    qint16 ColSpan = 0;    // columns the cell covers from its own
    qint16 RowSpan = 0;    // rows the cell covers from its own; 0: covered by a span from above
};

// The settings TableCell reads and writes.
enum TableCellSetting : qint32 {
    tcsText = 0,
    tcsBackColor = 1,
    tcsForeColor = 2,
    tcsFontName = 3,
    tcsFontSize = 4,
    tcsFontCharSet = 5,
    tcsFontBold = 6,
    tcsFontItalic = 7,
    tcsFontUnderline = 8,
    tcsFontStrikeThru = 9,
    tcsFontTransparent = 10,
    tcsPicture = 11,
    tcsColSpan = 12,
    tcsRowSpan = 13,
    tcsAlign = 14,
    tcsCols = 15,
    tcsRows = 16,
    tcsColWidth = 17,
    tcsRowHeight = 18,
    tcsIndent = 19,
};
