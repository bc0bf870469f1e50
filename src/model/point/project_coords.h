#pragma once
// The coordinates of the whole project at once: every contour of the project, the point cache,
// the active contour (which is not in the project's collection) and the initial geodetic points.

#include <QtGlobal>
#include <functional>

namespace Servis {

// Rounds every coordinate by the rounding setting.
void OkruglProjectCoord();
// Converts every point by the conversion code of tavTochka::ConvertCoord (1 to 4 the fixed
// conversions, 10 the user's transformation). A point object held by several contours, or twice
// by one, is converted once. Answers the number of points converted.
// All results are computed first: when any is not a finite number within
// tavTochka::kMaxCoordinate (what the project file can hold), raises 6 naming the first such
// point and changes nothing. beforeChange runs once the results passed, before any point moves
// (the caller's undo step).
qsizetype ConvertProjectCoord(qint16 Index, const std::function<void()>& beforeChange = {});
// Raises as ConvertProjectCoord would, and changes nothing either way.
void CheckProjectConvert(qint16 Index);

}  // namespace Servis
