#pragma once
// Whether a drawing's sheets show what the drawing was made for: every paper layout's drawing
// viewport (the callout sheets aside, which show a crowded place on purpose) against the points the
// drawing marked in model space, once the viewports are framed; and every table pasted into a
// sheet against the sheet's frame and its viewports.
//
// What a caller may rely on:
// - A sheet whose viewport shows no contour of the drawing at all (no contour's points, nor the box
//   around them, reach into its window) is blank: the drawing failed, and the text says which sheet
//   and which contours.
// - A sheet that shows some but not all of the points names the points outside its window as the
//   sheet labels them, a point whose label the window cuts too; a contour whose points the sheet
//   labels not is named with how many of its points are outside. The smallest scale of the drawing
//   dialog's list (tavCAD::StandardScales) at which they all fit around the same centre is given;
//   none when no scale of the list holds them. A callout's frame that the window cuts is named
//   like a point.
// - A pasted table (those the drawing places and those pasted at a template's tags alike, on any
//   sheet, a callout sheet too) that runs past the sheet's frame or lies over one of the sheet's
//   drawing viewports is said once with its sheet and how many of its rows do not fit; such a sheet
//   is not blank. The frame is the box of the largest closed outline the sheet's paper space draws,
//   whatever draws it: a polyline (light or old-style, of three vertices or more), lines joined end
//   to end, a named block inserted (moved, turned and scaled) that holds any of these. A sheet
//   without one is judged by its viewports alone.
// - A drawing without marked points, or a layout without a drawing viewport, is not judged for its
//   points.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "cad/cad_document.h"

namespace cad {

// The box of a point's label about the point (offsets left, below, right, above).
struct LabelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A point the drawing marked: its contour's name (or what it is), the label the sheet prints beside
// it (empty: none), where it stands in model space. The label's box is in model units, or in paper
// millimetres with paperLabel (the labels of a drawing with callout sheets stand on paper, each
// viewport showing them at their paper size).
struct DrawnMark {
    QString contour;
    QString point;
    Point at;
    std::optional<LabelBox> label = std::nullopt;
    bool paperLabel = false;
    // A corner of an outline the drawing adds (a callout's frame): named by its contour alone,
    // never taken for a contour of a blank sheet.
    bool outline = false;
};

// A table pasted into a layout's paper space: its left and right edges and the top of its first
// row, the rows' heights from the top down (paper millimetres).
struct PastedTable {
    QString layout;
    double x0 = 0, x1 = 0, top = 0;
    std::vector<double> rows;
};

// What a sheet's pasted table does wrong: rows past the frame, rows over a drawing viewport.
struct TableCut {
    int rows = 0;          // all of its rows
    int cut = 0;           // the rows past the frame or over a viewport
    bool offSheet = false;
    bool overDrawing = false;
};

struct SheetFit {
    QString layout;
    bool blank = false;       // shows none of the contours
    QStringList contours;     // the contours it was made for (a blank sheet)
    QStringList outside;      // the labelled points outside its window (or labels it cuts), each once
    // The contours whose points it labels not, each with how many of its points are outside.
    std::vector<std::pair<QString, int>> unlabelled;
    QStringList outlines;  // the outlines (callout frames) it cuts
    qint32 fitScale = 0;      // the denominator at which everything fits; 0: none of the list
    std::vector<TableCut> tables;  // its pasted tables that do not fit
};

// The sheets that do not show everything; scale: the denominator the drawing was made at (what its
// viewports show at their present zoom).
std::vector<SheetFit> CheckSheets(const CadDocument& doc, const std::vector<DrawnMark>& marks, double scale,
                                  const std::vector<PastedTable>& tables = {});
// Whether one of them is blank.
bool AnyBlank(const std::vector<SheetFit>& fits);
// What they are, as the drawing dialog says it: one sentence a sheet; empty when all is shown.
QString FitText(const std::vector<SheetFit>& fits);
// The outcome of a drawing written to the path: "Чертёж сохранён: <path>" and what the sheets leave
// out, or "Чертёж не удался: …" with the file named when a sheet is blank.
QString OutcomeText(const QString& path, const std::vector<SheetFit>& fits);

// A text of model space with its box (x0, y0, x1, y1 in model units).
struct PlacedText {
    QByteArray handle;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Erases the texts that a sheet's drawing viewport would cut at its edge (partly inside its
// window), as CheckSheets picks the viewports; answers how many.
int DropCutTexts(CadDocument& doc, const std::vector<PlacedText>& texts);

}  // namespace cad
