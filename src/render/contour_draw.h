#pragma once
// The drawing of one contour, as functions over a contour and its device points of the current
// view (ScreenPoints, kept by the session, never in the model): the fill colour by kind, the
// screen generalisation that drops runs of points beyond the view, the device points, the
// outline primitives, the point markers and names with their placement, the sides of a sheet
// drawn one by one with a pen each, and the print-style getters. Nothing here changes the
// contour's stored attributes.
//
// Per contour the drawing calls, in this order: GeneralizationToScreen, SetPts with the view's
// world reference, SetColor, an outline primitive (or DrawGdipPrintView), DrawTochki.

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "render/polapi.h"

class QPainter;
class tavPolygon;

namespace PolAPI {

// The COLORREF fill colour of the contour by its kind; intFillStyle may become 4 (hatched) and
// bytBrushAlpha, passed as 255, becomes the kind's own alpha or 255 - koefTransparent * 2.55
// (the setting held within 0 to 100). blnActive draws the main window's active contour; a
// selected contour is yellow; on a sheet every contour is white.
qint32 SetColor(const tavPolygon& contour, bool blnPrint, qint16& intFillStyle, quint8& bytBrushAlpha,
                bool blnSelected, bool blnActive = false);
// The alpha of ordinary kinds: 255 - koefTransparent * 2.55, halves to even, the setting held
// within 0 to 100.
quint8 DefaultAlpha();

// Drops, for the current view, the inner points of every run of three or more consecutive
// points beyond one edge of the view, in four passes (bottom, top, left, right); the first and
// last point of a run survive, so the sides entering and leaving the view keep their direction.
void GeneralizationToScreen(tavPolygon& contour, ScreenPoints& sp);
// The label of point i (1-based) of a contour on a sheet: the drawing rules install the drawing's
// point label; none: the point's printed name. ResetState removes it.
std::function<QString(const tavPolygon& contour, qsizetype i)>& SheetPointLabel();
// The device points of every point and of the kept ones (halves to even).
void SetPts(const tavPolygon& contour, ScreenPoints& sp, double X0, double Y0);

// Adds the kept points as a closed figure.
void DrawGdipAddPathPolygonI(const ScreenPoints& sp, QPainterPath& path);
// Fills the kept points with the winding rule, then outlines them.
void DrawGdipFillPolygonI(QPainter& painter, const ScreenPoints& sp, const QBrush& brush, const QPen& pen);
// Polygon and polyline through the kept points with the target's current pen and brush.
void DrawPolygon(QPainter& painter, const ScreenPoints& sp);
void DrawPolyline(QPainter& painter, const ScreenPoints& sp);

// Point markers and names of the contour and of its visible inner contours.
void DrawTochki(QPainter& painter, tavPolygon& contour, bool blnPrint);
// Moves a point name's top-left corner (x, y) off the point, to the side of its bisector.
void PlaceTochkaLabel(const tavPolygon& contour, qsizetype i, const QString& name, qint32& x, qint32& y);
// The sides of a sheet one by one: new sides with penNew, existing ones with penOld (boundary
// part types may choose their own pen); lengths on schemes.
void DrawGdipPrintView(QPainter& painter, tavPolygon& contour, Pen penNew, Pen penOld);

// The fill of a point's marker on a boundary plan's sheet by the point's kind: white for 2
// ("Неопределенная"), black otherwise.
QColor PointTypeFill(qint32 PointType);
// The pen of a side on a boundary plan's sheet by the kind of boundary at its first point
// (3 to 6); other for any other kind.
Pen GranTypePen(qint32 GranType, Pen other);
// The conventional sign of a point kind (1, 2) or a boundary kind (3 to 6), drawn as the sheets
// draw it (a marker, a short side) on a transparent picture of the size; null for other codes.
QImage ConventionalSign(qint32 code, QSize size);

// The print style that applies: StyleMain for a main object, StyleEtc for the others.
const tavPrintStyle& PrintStyleOf(const tavPolygon& contour);
quint32 PrintColorFill(const tavPolygon& contour);
quint8 PrintFontHeightTochki(const tavPolygon& contour);
quint8 PrintFontHeightObozn(const tavPolygon& contour);
bool PrintFontFillTochki(const tavPolygon& contour);
bool PrintFontFillObozn(const tavPolygon& contour);
qint32 PrintColorFontFillTochki(const tavPolygon& contour);
qint32 PrintColorFontFillObozn(const tavPolygon& contour);

}  // namespace PolAPI
