#include "model/side_measures.h"

#include "geometry/intersections.h"
#include "model/polygon.h"
#include "model/zadachi_points.h"

namespace model_detail {

double SideDirr(const tavPolygon& p, qsizetype i, bool blnNext) { return p.Dirr(i, blnNext); }
double SideRasst(const tavPolygon& p, qsizetype i, bool blnNext) { return p.Rasst(i, blnNext); }
double VertexAngle(const tavPolygon& p, qsizetype i) { return p.UgolVnutrI(i); }
double CalloutDirr(const tavPolygon& p, qsizetype i, bool blnAcad) { return p.dirrVynos(i, blnAcad); }
double Perimeter(const tavPolygon& p, bool& blnDlina, bool AddVnutr) { return p.Perimetr(blnDlina, AddVnutr); }
double AreaTemp(tavPolygon& p) { return p.TAVrealTemp(); }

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
