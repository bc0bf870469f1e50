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
//   is not blank. A table is judged where the written sheet has it: a table the drawing moved
//   after pasting it (with the legend) where it went, a table of a sheet copied (the callout
//   sheets) on each copy.
// - The frame is the box of the largest closed outline inside the sheet's paper around its drawing
//   (an outline at the paper's edge, a trim border, is the paper's; one that holds no drawing
//   viewport's centre, a stamp, is not the frame), whatever draws it: a polyline (light or
//   old-style, closed, in its object coordinate system: a mirrored one, extrusion -Z, where it
//   shows), a closed spline, lines meeting end to end (ends within a millimetre join; lines that
//   lead nowhere, a stamp's line past the frame, are left out), a block inserted (moved, turned,
//   scaled, mirrored; named or anonymous, nested however deep) that holds any of these; the
//   tables pasted are no frame. The search places at most kFrameSearchEntities entities; past
//   that it is made once more passing over the inserts that lie wholly away from the sheet's
//   drawing viewports (an ornament, a logo), and past that again it is not made. A sheet whose frame is not found (none drawn, one drawn in model space,
//   the search not made) has its tables measured against its paper, and the check says so; a
//   sheet whose layout gives no paper either, against its viewports alone, said too.
// - A drawing without marked points, or a layout without a drawing viewport, is not judged for its
//   points.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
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
// row, the rows' heights from the top down (paper millimetres). With a block: the table is that
// block, inserted at `at` when it was pasted; it is judged wherever the written sheets insert it.
struct PastedTable {
    QString layout;
    double x0 = 0, x1 = 0, top = 0;
    std::vector<double> rows;
    QByteArray block = {};
    Point at = {};
};

// What a sheet's pasted table does wrong: rows past the frame, rows over a drawing viewport.
struct TableCut {
    int rows = 0;          // all of its rows
    int cut = 0;           // the rows past the frame or over a viewport
    bool offSheet = false;
    bool overDrawing = false;
};

// What a sheet's tables were measured against.
enum class Measure {
    Frame,           // the sheet's frame
    Paper,           // its paper: no frame found
    PaperUnsearched, // its paper: the frame search would place more than kFrameSearchEntities
    Viewports,       // neither frame nor paper: its drawing viewports alone
};

struct SheetFit {
    QString layout;
    Measure measure = Measure::Frame;  // what its tables were measured against
    int tablesChecked = 0;             // its tables (those that fit too)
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
// Whether one of them leaves something out (a point, an outline, a table's row); false when all
// they say is what their tables were measured against.
bool AnyLeftOut(const std::vector<SheetFit>& fits);
// What they are, as the drawing dialog says it: one sentence a sheet; empty when all is shown.
QString FitText(const std::vector<SheetFit>& fits);
// The outcome of a drawing written to the path: "Чертёж сохранён: <path>" and what the sheets leave
// out, or "Чертёж не удался: …" with the file named when a sheet is blank.
QString OutcomeText(const QString& path, const std::vector<SheetFit>& fits);

// How many entities the frame search of a sheet places at most (those of its paper space, and
// each one a block inserted holds, as often as it is inserted), each of its two rounds.
constexpr qint64 kFrameSearchEntities = 250000;

// A sheet's frame as the check finds it: its box (x0, y0, x1, y1) when found; whether the search
// was made; how many entities it placed. Inserts of the blocks `skipped` (the pasted tables) are
// passed over.
struct FrameFound {
    std::optional<std::array<double, 4>> box;
    bool searched = true;
    qint64 placed = 0;
};
FrameFound FindSheetFrame(const CadDocument& doc, const QString& layout, const QSet<QByteArray>& skipped = {});

// A text of model space with its box (x0, y0, x1, y1 in model units).
struct PlacedText {
    QByteArray handle;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Erases the texts that a sheet's drawing viewport would cut at its edge (partly inside its
// window), as CheckSheets picks the viewports; answers how many.
int DropCutTexts(CadDocument& doc, const std::vector<PlacedText>& texts);

}  // namespace cad
