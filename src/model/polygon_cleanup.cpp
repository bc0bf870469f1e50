// Clean-up of a contour's points (repeated points, spikes, small self-crossing loops) and the
// polygon of a circle contour.

#include <algorithm>

#include "geometry/arc_segments.h"
#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/buffer_zone.h"
#include "model/polygon.h"
#include "model/side_measures.h"

using namespace model_detail;

namespace {
Zadachi::XY Xy(const tavTochka& p) { return {p.X, p.Y}; }
}  // namespace

std::shared_ptr<tavPolygon> tavPolygon::CircleToPoint(qint32 MaxSegments, bool IsSetPointsName) {
    if (!(r > 0) || objTochki->isEmpty() || !IsTochki(false, true)) return shared_from_this();
    auto P = Clone(false, false);
    P->SetTipPod(40);
    P->objTochki = std::make_shared<TochkaList>();
    const Zadachi::XY centre = Xy(*objTochki->Item(1));
    const qint32 n = Zadachi::ArcSegmentCount(r, MaxSegments);
    std::shared_ptr<OrderedCollection<QString>> names;
    qint32 counter = 0;
    for (qint32 i = 0; i < n; ++i) {
        double d = static_cast<double>(i) / n * 360;
        const Zadachi::XY p = Zadachi::PolarTochka(centre, d, r);
        const QString name = IsSetPointsName ? QString::number(Servis::NextFreePointNumber(names, counter)) : QString();
        P->AddTochka(name, p.X, p.Y);
    }
    P->KalkMaxMin(true);
    return P;
}

void tavPolygon::DeleteDubleTochki() {
    for (;;) {
        int removed = 0;
        for (qsizetype i = objTochki->Count(); i >= 1; --i) {
            if (i > objTochki->Count()) continue;
            const auto& pred = objTochki->Item(i == 1 ? objTochki->Count() : i - 1);
            if (objTochki->Item(i)->IsEqual2(*pred)) {
                objTochki->Remove(i);
                ++removed;
            }
        }
        if (removed <= 1) return;
    }
}

void tavPolygon::DeleteSharpCorners(bool blnDelete359, double dblDopusk, double dblDopuskOutStvor) {
    int removed = 0;
    for (qsizetype i = objTochki->Count(); i >= 1; --i) {
        if (i > objTochki->Count()) continue;
        const double u = UgolVnutrI(i);
        if (!(u < 1 || (blnDelete359 && u > 359))) continue;
        const Zadachi::XY p = Xy(*objTochki->Item(i)), next = Xy(*TochkaNext(i)), prev = Xy(*TochkaPrev(i));
        if (!Zadachi::IsTochkaNaOtrezke(next, p, prev, dblDopusk, dblDopuskOutStvor) &&
            !Zadachi::IsTochkaNaOtrezke(prev, p, next, dblDopusk, dblDopuskOutStvor))
            continue;
        objTochki->Remove(i);
        if (objTochki->Count() < 3) return;
        ++removed;
    }
    if (removed > 1) DeleteDubleTochki();
}

// Only sides 2 and 3 positions apart make a loop that goes. A removal at side i changes points
// i + 1 onwards, so the sides that it can have made cross are those from i - 3 on: the walk goes
// back there instead of starting again, and removes what the restarting walk removes.
void tavPolygon::DeleteCrossItself() {
    qsizetype i = 1;
    while (i <= objTochki->Count()) {
        bool removed = false;
        for (qsizetype c = i + 2; c <= i + 3 && c <= objTochki->Count(); ++c) {
            const qsizetype ni = TochkaNextI(i);
            if (c == ni) continue;
            const qsizetype nc = TochkaNextI(c);
            if (nc == i || nc == ni) continue;
            const auto point = SidesCrossing(*this, i, c);
            if (!point) continue;
            for (qsizetype k = c; k >= i + 2; --k) objTochki->Remove(k);
            objTochki->Item(i + 1)->X = point->X;
            objTochki->Item(i + 1)->Y = point->Y;
            removed = true;
            break;
        }
        i = removed ? std::max<qsizetype>(1, i - 3) : i + 1;
    }
}
