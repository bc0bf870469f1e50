#pragma once
// The coordinates of the whole project at once: every contour of the project, the point cache,
// the active contour (which is not in the project's collection) and the initial geodetic points.

#include <QtGlobal>

namespace Servis {

// Rounds every coordinate by the rounding setting.
void OkruglProjectCoord();
// Converts every point by the conversion code of tavTochka::ConvertCoord (1 to 4 the fixed
// conversions, 10 the user's transformation). A point object held by several contours, or twice
// by one, is converted once. Answers the number of points converted.
qsizetype ConvertProjectCoord(qint16 Index);

}  // namespace Servis
