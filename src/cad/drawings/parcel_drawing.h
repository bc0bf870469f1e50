#pragma once
// The drawing of the boundary description: the first parcel marked for the document with its
// inner contours and its parts, in paper millimetres at the drawing scale of kind 0, from the
// template "\Cherteg.dwt" (the user's copy first): a circle and a name at every point, a polyline
// for every contour, the coordinate grid with its labels, the template's tags on every paper
// layout and, with "Добавлять таблицу геоданных" (blnACadExcel), the statement on "План" and the
// coordinate table on "Учетка" (parcel_drawing_tables.h). The drawing is written and opened by
// the session, which shows "План".
//
// What a caller may rely on:
// - Nothing is started, written or changed without a parcel marked for the document (the two-line
//   warning), with a point whose coordinates are no finite numbers (a message naming it and its
//   contour), or without a drawing scale (a message); the project is never changed.
// - A ground point (X north, Y east) lies at ((Y - minY) / k, (X - minX) / k) of model space, the
//   minima those of the contours' extents, k = Servis::GetMashtabCAD(0).
// - A name already drawn (compared exactly) gets no second circle and label; its vertex stays in
//   its polyline.
// - The drawing never takes callout sheets, whatever the project's blnVynoska holds: its viewports
//   are framed in paper millimetres. Once written, its sheets are checked against its points
//   (cad::CheckSheets) and the result says what they leave out.
// - A template that cannot be read shows its message and nothing is written; a layout the template
//   lacks leaves its table out with a remark, shown after the drawing is written.

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "cad/sheet_fit.h"
#include "model/polygon/polygon.h"

namespace ACad {

struct ParcelDrawingState {
    // The contours of the drawing; item 1 is the parcel. Filled by the drawing, emptied at its end.
    PolygonList collCherteg;
    // The point names already drawn in the current drawing.
    QSet<QString> collTochkiNames;
    // The part points of the coordinate table: the parts' own points, each name once.
    TochkaList polChastiTochki;
};
ParcelDrawingState& state();

// What the drawing came to: the file written (empty when refused), what its sheets leave out, the
// outcome as the status line said it.
struct ParcelDrawingResult {
    QString path;
    std::vector<cad::SheetFit> fits;
    QString outcome;
};
ParcelDrawingResult MakeCherteg();

// Whether the name was drawn already in this drawing; registers it when not.
bool IsTochkaDrawn(const QString& name);
// The shifts in millimetres of a point's label (its left baseline end placed at the point) by the
// callout direction in degrees; height in tenths of a millimetre. Down one text height when the
// direction points south (strictly between 90 and 270), left by the label's width rounded down
// plus 1 mm when it points west (above 180).
double LabelShiftX(double direction, const QString& text, qint16 height);
double LabelShiftY(double direction, qint16 height);
// The width in millimetres of a text in the map's font at a height (em) in millimetres.
double TextWidthMm(const QString& text, double heightMm);
// The width in millimetres of a drawing's TEXT of that height (the height of its capitals, as CAD
// programs size texts) in the shipped text style's font (DejaVu Sans).
double CadTextWidthMm(const QString& text, double heightMm);

// The drawing set of a parcel: the parcel, its inner contours in the document, its parts in the
// document but removed ones (kind 63), each followed by its inner contours of kind 65 in the
// document.
PolygonList ParcelContours(const std::shared_ptr<tavPolygon>& parcel);

// One cross of the coordinate grid: its place in millimetres and the northing (row) and easting
// (column) of its grid lines in metres.
struct GridCross {
    double x = 0;
    double y = 0;
    double row = 0;
    double column = 0;
};
// Grid lines 100 mm apart on paper (step k * 100 whole metres), over the extent plus 80 mm; when
// fewer than two crosses fall inside, one more a step east of the first.
std::vector<GridCross> GridCrosses(double minX, double minY, double maxX, double maxY, double k);

}  // namespace ACad
