#pragma once
// A coordinate table in a drawing, at the place of a template's tag text. DXF 2000 has no table
// entity: the table is an anonymous block "*U<n>" of LINEs and TEXTs, inserted in the tag's paper
// space with its top-left corner at the tag's insertion point, on the tag's layer; texts in the
// tag's style.
//
// Layouts: 0 "COORDINATES" (point, X, Y, each contour under its designation), 1 "GEO_DATA" (point,
// directional angle, length), 2 "UCHETKA_DATA" (those and X, Y), 3 "SCHEMA_PARCELS_TABLE" (each
// parcel with its heading rows). Only the written rows are drawn; merged cells have no inner
// lines; thin lines weigh 0.25 mm, the outline 0.5 mm. Coordinates and lengths with the decimals of
// the rounding setting, every one of them ("11,60", as the text parts print them), the program's
// decimal separator; angles in degrees and minutes; layout 3 as the scheme's text part ("0.00").

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "cad/cad_document.h"
#include "cad/sheet_fit.h"

class tavPolygon;

namespace cad {

// A rectangle of a table's cells; rows and columns from 1.
struct CellRange {
    int row1 = 1;
    int col1 = 1;
    int row2 = 1;
    int col2 = 1;
};

// A table as cells, merges and border ranges, drawn as a spreadsheet range pasted into a drawing
// looks: a cell edge is drawn when it lies in a range of thin lines (0.25 mm) or on the outline
// of a range of medium ones (0.5 mm), never inside a merged area; texts are middle-centred in
// their cell or merged area. Cells outside every range have no lines.
struct GridTable {
    int columns = 0;
    std::vector<QStringList> cells;  // row by row, `columns` texts each
    std::vector<CellRange> merges;
    std::vector<CellRange> thin;
    std::vector<CellRange> outlines;
    std::vector<double> widths;       // per column
    std::vector<double> heights;      // per row
    std::vector<double> textHeights;  // per row
    double Width() const;
    double Height() const;
};

// The width in millimetres of a drawing's text of that height (the height of its capitals, as CAD
// programs size texts) in the shipped text style's font (DejaVu Sans).
double StyleTextWidth(const QString& text, double height);

// Draws the table into an anonymous block "*U<n>" and inserts it into the layout's paper space on
// the layer (texts in the style), its top-left corner at `at`, or its bottom-left one with
// fromBottom. A text wider than its cell is wrapped at blanks into the lines the cell's height
// holds, and made smaller when it still does not fit. Answers the INSERT's handle; where the table
// stands and its block go into `placed`, when given, for the check of the sheets (CheckSheets).
QByteArray InsertGridTable(CadDocument& doc, const QString& layout, const QString& layer, const QString& style,
                           Point at, bool fromBottom, const GridTable& table, PastedTable* placed = nullptr);
// Where InsertGridTable puts the table on its sheet, for the check of the sheets (CheckSheets).
PastedTable PastedAt(const QString& layout, Point at, bool fromBottom, const GridTable& table);

}  // namespace cad

class tavCADtable {
public:
    // The tag (an MTEXT of a paper space) gives the text height h, the insertion point, the layer
    // and the style; the layout is 0 to 3.
    void SetVariable(cad::CadDocument& doc, const QByteArray& tag, qint32 layout);
    // The rows of the contour, then those of its inner contours marked for the document.
    void AddPol(const tavPolygon& contour);
    // Draws the table and inserts it; answers the INSERT's handle (empty when nothing was set).
    // Where it stands goes into `placed`, when given, for the check of the sheets.
    QByteArray TableFinish(std::vector<cad::PastedTable>* placed = nullptr);

    // What is built so far (1-based rows and columns), and the widths and heights TableFinish uses.
    int RowCount() const { return int(cells_.size()); }
    int ColumnCount() const { return columns_; }
    QString Cell(int row, int column) const;
    // Whether the cell is covered by a merge that begins elsewhere or spans it.
    bool IsMerged(int row, int column) const;
    std::vector<double> ColumnWidths() const;

private:
    struct Merge {
        int r1, r2, c1, c2;
    };
    cad::CadDocument* doc_ = nullptr;
    QString layoutName_;
    QString layer_;
    QString style_;
    cad::Point at_;
    double h_ = 2.5;
    qint32 layout_ = 0;
    int columns_ = 3;
    std::vector<QStringList> cells_;
    std::vector<Merge> merges_;

    int AppendRow();
    void Set(int row, int column, const QString& text);
    void MergeRange(int r1, int r2, int c1, int c2);
    const Merge* MergeOf(int row, int column) const;
    void Rows0(const tavPolygon& k);
    void Rows12(const tavPolygon& k);
    void Rows3(const tavPolygon& k);
};
