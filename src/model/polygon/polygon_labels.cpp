// The label anchors of a contour on the map: its centroid when that lies on the land, otherwise
// the middles of the stretches where the east-west and the north-south line through the centre
// of its box run inside it.

#include <cmath>

#include "common/numbers.h"
#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "model/spatial/queue.h"

std::shared_ptr<TochkaList> tavPolygon::GetCollLabels() {
    collLabels = std::make_shared<TochkaList>();
    if (IsTav() && std::fabs(dblAreaTemp) > 0) {
        const auto c = Centroid(false, false);
        if (IsPointInPolygonGeo(*c, true, false, false, false)) {
            collLabels->Add(c);
            return collLabels;
        }
        const auto centre = CentrRect();
        const double Xc = centre->X, Yc = centre->Y;
        TochkaList cross;
        if (PolCrossLineAll(Xc, minY - 1, Xc, maxY + 1, true, cross)) AddLabelsFromCross(cross, Xc, minY - 1, 90);
        if (PolCrossLineAll(minX - 1, Yc, maxX + 1, Yc, false, cross)) AddLabelsFromCross(cross, minX - 1, Yc, 0);
        return collLabels;
    }
    if (const auto anchor = CentrTyg()) collLabels->Add(anchor);
    return collLabels;
}

std::shared_ptr<tavTochka> tavPolygon::Label1() {
    if (!collLabels || collLabels->isEmpty()) GetCollLabels();
    return collLabels->isEmpty() ? nullptr : collLabels->Item(1);
}

QString tavPolygon::CenterWGSonPKK() {
    if (!collLabels || collLabels->isEmpty()) return QStringLiteral("_");
    const auto L = Label1();
    return Servis::CommaToPoint(Servis::NumText(L->X) + QStringLiteral("_") + Servis::NumText(L->Y));
}

bool tavPolygon::PolCrossLineAll(double dblXmin, double dblYmin, double dblXmax, double dblYmax, bool blnXY,
                                 TochkaList& collCross) const {
    collCross = TochkaList();
    if (!PolCrossLine2(dblXmin, dblYmin, dblXmax, dblYmax, blnXY, collCross)) return false;
    qint32 all = -1;
    if (IsVnutrKontursToDoc(&all)) {
        for (const auto& v : *VnutrKonturs)
            if (v->ToDoc) v->PolCrossLine2(dblXmin, dblYmin, dblXmax, dblYmax, blnXY, collCross);
    }
    return true;
}

bool tavPolygon::PolCrossLine2(double dblXmin, double dblYmin, double dblXmax, double dblYmax, bool blnXY,
                               TochkaList& collCross) const {
    const qsizetype n = tochkiXR.size() - 1;
    const double lo = blnXY ? dblXmin : dblYmin, hi = blnXY ? dblXmax : dblYmax;
    for (qsizetype k = 1; k <= n; ++k) {
        const double x0 = tochkiXR[k - 1], y0 = tochkiYR[k - 1], x1 = tochkiXR[k], y1 = tochkiYR[k];
        const double f0 = blnXY ? x0 : y0, f1 = blnXY ? x1 : y1;
        if ((f0 > hi && f1 > hi) || (f0 < lo && f1 < lo)) continue;
        double X = 0, Y = 0;
        if (!Zadachi::PeresechenieXY(dblXmin, dblYmin, dblXmax, dblYmax, x0, y0, x1, y1, X, Y)) continue;
        auto p = std::make_shared<tavTochka>();
        p->X = X;
        p->Y = Y;
        if (!collCross.isEmpty() && collCross.Item(collCross.Count())->IsEqual(*p)) continue;
        collCross.Add(p);
    }
    if (collCross.Count() < 2) return false;
    if (collCross.Item(1)->IsEqual(*collCross.Item(collCross.Count()))) collCross.Remove(collCross.Count());
    return true;
}

void tavPolygon::AddLabelsFromCross(const TochkaList& collCross, double X, double Y, double Dirr) {
    const Zadachi::XY S{X, Y};
    Queue<std::shared_ptr<tavTochka>> queue;
    for (const auto& p : collCross) queue.Enqueue(p, Zadachi::RasstDirr(S, {p->X, p->Y}, true));
    while (queue.Count() > 1) {
        const auto A = *queue.Dequeue();
        const auto B = *queue.Dequeue();
        double d = Dirr;
        const Zadachi::XY m =
            Zadachi::PolarTochka({A->X, A->Y}, d, Zadachi::RasstDirr({A->X, A->Y}, {B->X, B->Y}, true) / 2);
        auto label = std::make_shared<tavTochka>();
        label->X = m.X;
        label->Y = m.Y;
        collLabels->Add(label);
    }
}
