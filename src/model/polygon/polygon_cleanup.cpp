// Clean-up of a contour's points (repeated points, spikes, small self-crossing loops) and the
// polygon of a circle contour.

#include <algorithm>
#include <optional>
#include <vector>

#include "geometry/arc_segments.h"
#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/point/point_numbering.h"
#include "model/polygon/polygon.h"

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
// back there instead of starting again, and removes what the restarting walk removes. The points
// are walked as a linked list, so that a removal costs no shift of the list.
void tavPolygon::DeleteCrossItself() {
    const std::vector<std::shared_ptr<tavTochka>> slot(objTochki->begin(), objTochki->end());
    const std::size_t total = slot.size();
    std::vector<std::size_t> next(total), prev(total);
    for (std::size_t k = 0; k < total; ++k) {
        next[k] = k + 1 < total ? k + 1 : 0;
        prev[k] = k > 0 ? k - 1 : total - 1;
    }
    auto xy = [&slot](std::size_t k) { return Xy(*slot[k]); };
    qsizetype count = static_cast<qsizetype>(total);
    bool changed = false;
    std::size_t at = 0;  // the slot of position i; position 1 (slot 0) is never removed
    qsizetype i = 1;
    while (i <= count) {
        bool removed = false;
        const std::size_t a1 = next[at];
        for (qsizetype c = i + 2; c <= i + 3 && c <= count; ++c) {
            if (c == count && i == 1) continue;  // side c ends at point i
            const std::size_t c1 = c == i + 2 ? next[a1] : next[next[a1]];
            const std::size_t c2 = c == count ? 0 : next[c1];
            std::optional<Zadachi::XY> point;
            bool same = false;
            double depth = 0;
            if (!Zadachi::PeresechenieOtrezkov(xy(at), xy(a1), xy(c1), xy(c2), point, same, false, depth, 3) || !point)
                continue;
            // positions i + 2 .. c go: point i + 1 is joined to the point after c
            next[a1] = c2;
            prev[c2] = a1;
            count -= c - i - 1;
            slot[a1]->X = point->X;
            slot[a1]->Y = point->Y;
            removed = changed = true;
            break;
        }
        if (!removed) {
            at = next[at];
            ++i;
            continue;
        }
        for (int back = 0; back < 3 && i > 1; ++back, --i) at = prev[at];
    }
    if (!changed) return;
    objTochki->Clear();
    for (std::size_t k = 0, s = 0; k < static_cast<std::size_t>(count); ++k, s = next[s]) objTochki->Add(slot[s]);
}
