#pragma once
// The drawing of a document: a new drawing from the template of the project type and drawing
// kind, the drawing's contours with their sides or polylines, point marks and labels,
// designations and areas, the cartometric grid, the callout sheets, the template's tags in every
// paper layout, the geodata table of the scheme on the cadastral plan, and the layout shown; then
// the session writes the file into Drawings/ and opens it.
//
// What a caller may rely on:
// - The drawing settings dialog has set the options below, blnVynoska (Servis::project()), the
//   kind's scale and the drawing's contours (tavCAD::CollectCADContours) before MakeDrawing.
// - A template that is missing (or a kind without one for the project type) raises AppError
//   Err::FileNotFound with "Не найден шаблон чертежа: <file>", for a kind without one the text
//   that the project type has none and the file of the kind in the other types (KindTemplateName);
//   nothing is written. Any other refusal of the template raises the session's message; nothing
//   is written.
// - Inside the drawing every step goes on past a refused call (a block, layer or layout the
//   template lacks, a picture that cannot be read): the entity is left out and the session keeps a
//   remark, which MakeDrawing answers with the written path.
// - An empty drawing collection writes the template alone (the floor plan also gets its tags).
// - Once framed, every sheet is checked against the points drawn (cad::CheckSheets): what a sheet
//   leaves out is answered with the path and said in the status line instead of "сохранён" alone.
// - Paper-sized entities (point marks, labels, designations and areas) of a drawing with callout
//   sheets are moved into the paper spaces whose viewports show them (cad::AddAnnotative), once
//   every layout is framed.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "cad/cad_table.h"
#include "cad/sheet_fit.h"

namespace tavCAD {

// The drawing options that the drawing settings dialog sets and the drawing builders read.
struct DrawingOptions {
    bool blnCADinExist = true;
    // The basemap source: 1 none, n + 1 the n-th source of the list.
    qint32 lngCADaddTiles = 1;
    bool blnCADaddPKK = false;
    // The basemap's size on paper, millimetres.
    qint32 lngCADwidth = 200;
    qint32 lngCADheight = 200;
    // The composed basemap picture; empty when none was made.
    QString strCADrasterFile;
    // Picture pixels per ground metre over the screen's pixels per millimetre (t).
    double dblCADpixelFactor = 0;
};
DrawingOptions& options();

}  // namespace tavCAD

namespace ChertegMPcad {

// The template of a drawing, as the drawing code names it ("\Templates\Graphic\ChertegMP.dwt";
// cad::TemplatePath reads it as a DXF file); empty for a kind the project type has none for.
QString TemplateName(quint8 projectType, quint8 kind, bool callouts, bool zoneMode);
// The template a kind is drawn from: its own of the project type, else the one the kind has in
// the first project type that has one (the folder of the callouts for complex works); empty for a
// kind no type has. Names the file in the refusal of a kind the project type has none of.
QString KindTemplateName(quint8 projectType, quint8 kind, bool callouts, bool zoneMode);

// The geodata table of the scheme on the cadastral plan: rows of texts (row 1 first) and the
// merged ranges (1-based, inclusive).
struct GeodataTable {
    QList<QStringList> cells;
    QList<cad::CellRange> merges;
};
// Fills the table (answers False when there is none); installed by the main window
// (SchemeTextPartTable). Unset: no table.
std::function<bool(GeodataTable&)>& GeodataTableHook();
// The geodata table of the scheme on the cadastral plan: the range A1:C{last row} of the scheme's
// text part as filled for the drawing, with its merges; the workbook is released. False when the
// text part cannot be made.
bool SchemeTextPartTable(GeodataTable& table);

// The grid step in metres: 100 mm of paper at the scale factor, a whole number (halves to even).
qint64 SetkaStep(double koef);

struct DrawingResult {
    QString path;        // the file written
    QStringList remarks; // what the template lacked
    // The sheets that leave points out (a blank one: the drawing failed) and the outcome as the
    // status line says it (cad::OutcomeText).
    std::vector<cad::SheetFit> fits;
    QString outcome;
};
DrawingResult MakeDrawing(quint8 kind);

}  // namespace ChertegMPcad
