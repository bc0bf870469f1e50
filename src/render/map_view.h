#pragma once
// The map view's arithmetic, without a window: the 24 preset scale steps, the drawing extent of
// the project, the fit of the view to it, a zoom step about a fixed screen point, centring, and
// the texts of the scale, perimeter and area panels and of the selection totals.
//
// The transform is Servis::view() (ViewScale k in ground metres per screen millimetre, the screen
// offsets ViewScreenX0/Y0, the extent's lower-left corner ViewWorldX0/Y0 and upper corner
// ViewWorldXmax/Ymax, the surface size ViewWidth/ViewHeight in millimetres); the current step is
// Servis::project().intMashtab. Screen positions are millimetres, x to the right, y downwards.
//
// Promise: nothing here puts an infinity or a NaN into the transform. With no view yet
// (ViewScale 0) an operation that would divide by the scale does nothing, and a surface of
// zero size fits at the coarsest step.

#include <QList>
#include <QString>
#include <memory>

#include "common/collection.h"

class tavPolygon;
class tavTochka;

namespace MapView {

using Contours = OrderedCollection<std::shared_ptr<tavPolygon>>;

// The preset steps (ground metres per screen millimetre), items 1 to StepCount().
int StepCount();
double Step(int index);

// True when there is something to show: contours in the project or points in the active contour.
bool HasContent();

// Computes the drawing extent into ViewWorldX0/Y0 and ViewWorldXmax/Ymax from the active contour,
// widened by the visible contours of C when showAll; false (nothing changed) when the active
// contour has no points and C is empty. With blnReKalk every contour recomputes its bounds
// first. Whenever the lower-left corner moves, the screen offsets move with it, so the picture
// stays where it was on the screen (with a view).
bool KalkMaxMinAll(bool blnReKalk, const Contours& C, bool showAll);

// Fits the view to the extent of C (as KalkMaxMinAll): the first step at which the extent
// fills less than 96.5 % of the limiting side, the extent centred. False when there is nothing.
bool Fit(const Contours& C, bool showAll);

// Moves Step places along the steps (positive: finer) keeping the ground point under the screen
// point (x, y) in place; at either end the step stays.
void Zoom(int step, double x, double y);

// Puts the ground point (X, Y) at the centre of the surface; false (nothing moved) without a view.
bool Centre(double X, double Y);
// A new point at the ground coordinates of the surface's centre ((0, 0) without a view).
std::shared_ptr<tavTochka> CentrePoint();

// "M 1:" and the scale denominator.
QString ScaleText();
// The active contour's panels: "Периметр: …м. " and "Площадь: …кв.м. " (nothing: 0).
QString PerimetrText(const tavPolygon* active);
QString AreaText(tavPolygon* active);
// The totals of the contours selected in the contour list, in selection order: two lines joined
// by CR LF (area, then length).
QString SelectionCaption(const QList<std::shared_ptr<tavPolygon>>& selected);

}  // namespace MapView
