#include "model/side_measures.h"

#include <cmath>

#include "app/common/numbers.h"
#include "app/common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon.h"

namespace model_detail {

namespace {
const tavTochka& Neighbour(const tavPolygon& p, qsizetype i, bool blnNext) {
    return blnNext ? *p.TochkaNext(i) : *p.TochkaPrev(i);
}
}  // namespace

double SideDirr(const tavPolygon& p, qsizetype i, bool blnNext) {
    const tavTochka& a = *p.objTochki->Item(i);
    const tavTochka& b = Neighbour(p, i, blnNext);
    return Zadachi::DirrXY(a.X, a.Y, b.X, b.Y);
}

double SideRasst(const tavPolygon& p, qsizetype i, bool blnNext) {
    const tavTochka& a = *p.objTochki->Item(i);
    const tavTochka& b = Neighbour(p, i, blnNext);
    return Servis::RoundBySetting(Zadachi::RasstXY(a.X2(0), a.Y2(0), b.X2(0), b.Y2(0)),
                                  Servis::settings().intOkruglCount);
}

double VertexAngle(const tavPolygon& p, qsizetype i) {
    return Zadachi::UgolRazn(SideDirr(p, i, false), SideDirr(p, i, true));
}

double CalloutDirr(const tavPolygon& p, qsizetype i, bool blnAcad) {
    const double d = Zadachi::DirrBissektrisa(SideDirr(p, i, false), SideDirr(p, i, true), blnAcad);
    return p.dblAreaTemp < 0 ? Zadachi::Ugol360(d + 180) : d;
}

double Perimeter(const tavPolygon& p, bool& blnDlina, bool AddVnutr) {
    const qsizetype n = p.objTochki->Count();
    if (p.IsTochki(true, true) || n < 2) return 0;
    if (n == 2 || p.IsLine(true, true)) blnDlina = true;
    double s = 0;
    for (qsizetype k = 1; k <= (blnDlina ? n - 1 : n); ++k) s += SideRasst(p, k, true);
    if (AddVnutr && p.IsVnutrKonturs()) {
        for (const auto& v : *p.VnutrKonturs) {
            bool open = false;
            s += Perimeter(*v, open, true);
        }
    }
    return s;
}

double AreaTemp(tavPolygon& p) {
    if (p.dblAreaTemp == 0) p.dblAreaTemp = p.TAVreal();
    return p.dblAreaTemp;
}

}  // namespace model_detail
