#pragma once
// Side measures the spatial queries read from a contour: direction and document length of a
// side, the angle at a vertex, the outward callout direction and the open or closed length.
// Short names over the contour's measure members (Dirr, Rasst, UgolVnutrI, dirrVynos, Perimetr,
// TAVrealTemp).

#include <QtGlobal>
#include <optional>

#include "geometry/xy.h"

class tavPolygon;

namespace model_detail {

// Directional angle of side i from the exact coordinates: towards the next point (blnNext) or
// towards the previous one; after the last point comes the first.
double SideDirr(const tavPolygon& p, qsizetype i, bool blnNext = true);
// Length of that side from the document coordinates, rounded by the rounding setting.
double SideRasst(const tavPolygon& p, qsizetype i, bool blnNext = true);
// The direction to the previous point minus the direction to the next, in [0, 360).
double VertexAngle(const tavPolygon& p, qsizetype i);
// The bisector at point i turned outwards by the sign of the cached area.
double CalloutDirr(const tavPolygon& p, qsizetype i, bool blnAcad = true);
// The perimeter; a line or a two-point contour is open (blnDlina receives true).
double Perimeter(const tavPolygon& p, bool& blnDlina, bool AddVnutr = true);
// The crossing point of side i and side j strictly inside both (not within 0.0001 m of their
// ends; sides sharing an end never cross); nullopt when they do not cross.
std::optional<Zadachi::XY> SidesCrossing(const tavPolygon& p, qsizetype i, qsizetype j);
// The cached signed area, computed and stored first when it is 0.
double AreaTemp(tavPolygon& p);

}  // namespace model_detail
