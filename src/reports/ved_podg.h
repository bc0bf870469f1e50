#pragma once
// The statement of angles and line lengths: from an instrument station, the horizontal angle
// (clockwise from the orientation point) and the distance to every point of a contour, in a new
// workbook that is written and opened as every report is.

#include <QString>

class tavPolygon;
class tavTochka;

namespace VedWord {

// The path of the document written (empty when the workbook could not be made).
QString MakeVedPodg(const tavTochka& station, const tavTochka& orientation, const tavPolygon& contour);

}  // namespace VedWord
