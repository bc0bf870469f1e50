#pragma once
// Walks over the points of a contour.

#include "model/point.h"

namespace model_detail {
// How far ahead a walk over a contour's points asks for the coordinates of the point it will
// reach: the points live apart on the heap, and a walk over a large contour otherwise waits on
// memory at every point.
inline constexpr qsizetype kPrefetchAhead = 16;
inline void PrefetchCoordinates(const QList<std::shared_ptr<tavTochka>>& points, qsizetype index) {
    if (index < points.size()) __builtin_prefetch(&points[index]->X);
}
}  // namespace model_detail
