#include "model/side_measures.h"

#include "model/polygon.h"

namespace model_detail {

double SideDirr(const tavPolygon& p, qsizetype i, bool blnNext) { return p.Dirr(i, blnNext); }
double SideRasst(const tavPolygon& p, qsizetype i, bool blnNext) { return p.Rasst(i, blnNext); }
double VertexAngle(const tavPolygon& p, qsizetype i) { return p.UgolVnutrI(i); }
double CalloutDirr(const tavPolygon& p, qsizetype i, bool blnAcad) { return p.dirrVynos(i, blnAcad); }
double Perimeter(const tavPolygon& p, bool& blnDlina, bool AddVnutr) { return p.Perimetr(blnDlina, AddVnutr); }
double AreaTemp(tavPolygon& p) { return p.TAVrealTemp(); }

}  // namespace model_detail
