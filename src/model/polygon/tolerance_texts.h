#pragma once
// The text of a contour's area-tolerance formula with its values, as documents print it.

#include <QString>

class tavPolygon;

namespace Servis {

// "∆P=3.5·Mt·√P=3.5·0.1·√1000=11" (the multi-contour form joins the contours' values by " + ");
// every number with a decimal point.
QString DopuskFormulaText(tavPolygon& Polygon);
// The formula without values ("3,5·Mt·√P"); empty for an unknown formula.
QString DopuskFormulaPattern(const QString& sign);
// The formula with the contour's values, optionally without the area.
QString DopuskFormulaValues(tavPolygon& Polygon, const QString& sign, bool leaveOutArea);

}  // namespace Servis
