#pragma once
// The coordinate and accuracy texts the spatial writers put at every point, made without the
// long way through the program's number texts for the usual values; the texts are those.

#include <QString>

class tavPolygon;
class tavTochka;

// Servis::FormatChars(value, 1, 2, 2, out) (out has room for Servis::kFormatChars): its length.
int ExportCoordinateChars(double value, char* out);

// Servis::CommaToPoint(point.SKPtoDoc(contour, isOld)). The text of the value formatted last is
// kept for the next point: the points of a contour mostly share one accuracy.
QString ExportAccuracyText(const tavTochka& point, const tavPolygon* contour, bool isOld);
