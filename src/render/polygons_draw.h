#pragma once
// Drawing the project's contours: every contour on the map in drawing order (largest first)
// with the active contour last, or the drawing kind's contours in one pass of a sheet (1 fills,
// 2 outlines, 3 markers and designations, drawn in that order on one target). Per contour: the
// small-contour mark, fill and outline through one path (holes by the odd-even rule), the sheet
// pen pairs of new and existing sides, circle constructions, point markers and designations.
//
// Drawing never changes the model. The active contour (project().PolAc) is drawn in the active
// style by the blnActive parameter; its kind is not touched.

#include <QPainterPath>
#include <QtGlobal>

#include "render/polapi.h"

class QPainter;
class tavPolygon;
class tavTochka;

namespace PolAPI {

// One pass of all contours in a session of its own. blnSheet: the print form; blnShowAll: the
// menu check "Отображение всех контуров" (off: only the active contour on screen).
void DrawPolygons(QPainter& painter, bool blnSheet, bool blnShowAll, qint32 pass);
// One contour in a session of its own (pass 0); a selected line object is drawn 0.4 mm wide.
void DrawOnePolygon(QPainter& painter, tavPolygon& contour, bool blnSelected, bool blnSheet);
// One contour inside an open session. Its steps fail independently: an error in one (a missing
// point, a bad colour) skips that step only.
void DrawK(QPainter& painter, tavPolygon& contour, bool blnSelected, bool blnSheet, qint32 pass,
           bool blnActive = false);
// The contour's designation centred on the label point; on a sheet it is registered with the
// print view, and one pushed outside its contour gets a leader line to the first label point.
void DrawObozn(QPainter& painter, tavPolygon& contour, const tavTochka* labelPoint);
// Fill and outline of the contour and its visible inner contours through one path; fillColour
// is ARGB; without fill and outline, blnSides draws the sides with the pen pair.
void DrawPathK(QPainter& painter, tavPolygon& contour, qint16 hatch, quint32 fillColour, bool blnFill,
               bool blnOutline, Pen penNew, Pen penOld, bool blnSides);
// Adds the contour and its visible inner contours to the path (blnAddToPath) or draws their
// sides; blnPrepare computes the inner contours' device points first.
void AddPathK(QPainter& painter, tavPolygon& contour, QPainterPath* path, bool blnAddToPath, Pen penNew,
              Pen penOld, bool blnPrepare);
// The contour's closed outline in yellow with the painter's own pen width and composition (the
// construction tools' previews); needs no session.
void DrawSZ(QPainter& painter, const tavPolygon& contour);
// The centimetre grid of the natural-size view (scale exactly 0.001), inside an open session.
void DrawCmGrid(QPainter& painter);

}  // namespace PolAPI
