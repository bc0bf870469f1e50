#pragma once
// The stake-out text for the CREDO surveying program: from a station, the horizontal angle
// (clockwise from the orientation point) and the distance to every point of a contour.

#include <QString>

class tavPolygon;
class tavTochka;

namespace ToCredo {

// Degrees as "d.mm.ss." with the seconds rounded by the rounding setting and carried into the
// minutes and degrees; "-" before a negative angle; 360 and above written less 360.
QString UgolToCredo(double dblUgol);
// The file's text: "S" TAB station, "N" TAB orientation TAB "0", one "N" line per point, each
// line ended by CR LF (no final empty line; the writer adds it).
QString VynosText(const tavPolygon& PolAc, const tavTochka& TochkaTst, const tavTochka& TochkaNav);
// Asks for the file (the project's name offered) and writes the text followed by CR LF. An
// empty contour is told and writes nothing; Cancel raises AppError 32755; a failed write
// raises its AppError.
void SaveVynos(const tavPolygon& PolAc, const tavTochka& TochkaTst, const tavTochka& TochkaNav, const QString& strProjectName);

}  // namespace ToCredo
