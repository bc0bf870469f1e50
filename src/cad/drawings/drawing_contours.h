#pragma once
// The contours of a document drawing: which of the project's contours a drawing kind shows, in
// drawing order, and their extents. The drawing settings dialog gathers them before a drawing is
// built, the print sheets before a sheet of a drawing kind is composed, the contour utilities to
// find the box of the object of works. Everything that then draws, labels, centres or tabulates
// the drawing reads the result.
//
// What a caller may rely on:
// - Every CollectCADContours replaces collPolygonsCherteg by a new collection; the contours in it
//   are the project's own. A contour added "if new" is keyed by its Name and never added twice that way; a plain addition carries no key, so
//   one contour may stand in the collection more than once.
// - The extents keep their previous values when the collection ends up empty; lngChertegObjects
//   changes only in technical plans and complex works.
// - It rebuilds, on the way, the document collections (boundary plans and complex works) and the
//   object blocks (technical plans and complex works).
// - The one message: "Данные для создания чертежа отсутствуют!" and its second line, shown only
//   when asked, for an empty drawing; a technical plan's or complex works' floor plan (kind 4)
//   answers True even when empty.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "model/polygon/polygon.h"

namespace tavCAD {

struct DrawingContours {
    std::shared_ptr<PolygonList> collPolygonsCherteg = std::make_shared<PolygonList>();
    double dblChertegMinX = 0;
    double dblChertegMinY = 0;
    double dblChertegMaxX = 0;
    double dblChertegMaxY = 0;
    qint32 lngChertegObjects = 0;
    // The point keys of the print sheet being composed (TochkiToCoord).
    OrderedCollection<QString> collCoordDrawn;
};

// The program-wide result of the last CollectCADContours.
DrawingContours& drawing();
// A fresh, empty result (a new project; tests).
void ResetDrawing();

bool CollectCADContours(quint8 DrawingKind, bool IsENK, bool ShowMessage);
void AddInnerContours(const tavPolygon& Contour);
bool UseSelectedBlock(bool IsENK);
bool IsNeighbourDrawingKind(quint8 DrawingKind);
void TochkiToCoord(const tavPolygon& Contour);

// Installs the contour utilities' box of the object of works: the extents of the scheme of
// geodetic constructions' collection (kind 1, as of a complex), the box left empty when there is
// nothing to draw.
void InstallWorksBoxHook();

}  // namespace tavCAD
