#pragma once
// The crossing of two sides of one contour, shared by the clean-up and the self-check.

#include <QtGlobal>
#include <optional>

#include "geometry/xy.h"

class tavPolygon;

namespace model_detail {

// The crossing point of side i and side j strictly inside both (not within 0.0001 m of their
// ends; sides sharing an end never cross); nullopt when they do not cross.
std::optional<Zadachi::XY> SidesCrossing(const tavPolygon& p, qsizetype i, qsizetype j);

}  // namespace model_detail
