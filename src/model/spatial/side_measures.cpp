#include "model/spatial/side_measures.h"

#include "geometry/intersections.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"

namespace model_detail {

std::optional<Zadachi::XY> SidesCrossing(const tavPolygon& p, qsizetype i, qsizetype j) {
    const auto& t = *p.objTochki;
    std::optional<Zadachi::XY> point;
    bool same = false;
    double depth = 0;
    if (!Zadachi::PeresechenieOtrezkov(Zadachi::ToXY(*t.Item(i)), Zadachi::ToXY(*t.Item(p.TochkaNextI(i))),
                                       Zadachi::ToXY(*t.Item(j)), Zadachi::ToXY(*t.Item(p.TochkaNextI(j))), point, same,
                                       false, depth, 3))
        return std::nullopt;
    return point;
}

}  // namespace model_detail
