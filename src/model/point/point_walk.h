#pragma once
// Walks over the points of a contour.

#include <bit>
#include <cstdint>

#include "common/numbers.h"
#include "model/point/point.h"

namespace model_detail {
// How far ahead a walk over a contour's points asks for the coordinates of the point it will
// reach: the points live apart on the heap, and a walk over a large contour otherwise waits on
// memory at every point.
inline constexpr qsizetype kPrefetchAhead = 16;
inline void PrefetchCoordinates(const QList<std::shared_ptr<tavTochka>>& points, qsizetype index) {
    if (index < points.size()) __builtin_prefetch(&points[index]->X);
}

// The rounding a contour's rounded coordinate arrays are made with.
inline qint64 RoundingKey(int type, int digits) {
    return (static_cast<qint64>(type) << 32) | static_cast<quint32>(digits);
}
inline bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The rounding of a coordinate, taken from a contour's arrays when the exact value beside it is
// this coordinate, bit for bit, and the arrays were made with this rounding (cached): rounding
// is a function of the value, so the answer is the same, without the cost of a rounding.
inline double RoundedCoordinate(bool cached, const double* exact, const double* rounded, qsizetype k, double value,
                                int type, int digits) {
    return cached && SameBits(exact[k], value) ? rounded[k] : Servis::RoundByType(type, value, digits);
}
}  // namespace model_detail
