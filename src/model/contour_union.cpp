// The union of adjacent contours.

#include "model/contour_union.h"

#include <QSet>

#include "common/state.h"
#include "model/clip_contours.h"

namespace Servis {

namespace {

// The position of the first contour of the collection, not among the refused ones, that shares a
// side with the given one; 0 when none.
qsizetype FindAdjacent(const PolygonList& polygons, const tavPolygon& polygon,
                       const QSet<const tavPolygon*>& refused = {}) {
    for (qsizetype i = 1; i <= polygons.Count(); ++i) {
        const auto& c = polygons(i);
        if (c && !refused.contains(c.get()) && polygon.IsSmegnPolygonByLine(*c)) return i;
    }
    return 0;
}

void AppendInner(PolygonList& holes, const std::shared_ptr<tavPolygon>& inner) {
    const bool keyed = !inner->Name.isEmpty() && !holes.Exists(inner->Name);
    holes.Add(inner, keyed ? inner->Name : QString());
}

}  // namespace

bool TakeAdjacentPolygon(PolygonList& polygons, const tavPolygon& polygon, std::shared_ptr<tavPolygon>& found) {
    const qsizetype i = FindAdjacent(polygons, polygon);
    if (i == 0) return false;
    found = polygons(i);
    polygons.Remove(i);
    return true;
}

std::shared_ptr<tavPolygon> UnionPolygons(PolygonList& polygons, qint32& ErrorCount, bool blnProgress, bool& united) {
    united = false;
    if (polygons.isEmpty()) return nullptr;
    const qsizetype N = polygons.Count();
    const std::shared_ptr<tavPolygon> first = polygons(1);
    std::shared_ptr<tavPolygon> R = first->Clone(true);
    // R's inner contours are a list of its own holding the first contour's, so that the first
    // contour's holes are kept as those of every absorbed contour are.
    R->VnutrKonturs = std::make_shared<PolygonList>();
    if (first->VnutrKonturs)
        for (const auto& inner : *first->VnutrKonturs)
            if (inner) AppendInner(*R->VnutrKonturs, inner);
    polygons.Remove(1);
    // A contour is taken out only when its overlay gives a result; one that gives none stays
    // where it is and is not offered again (R is then unchanged and would find it again).
    QSet<const tavPolygon*> refused;
    for (qsizetype i = FindAdjacent(polygons, *R); i != 0; i = FindAdjacent(polygons, *R, refused)) {
        const std::shared_ptr<tavPolygon> A = polygons(i);
        const std::shared_ptr<PolygonList> H = R->VnutrKonturs;
        PolygonList result;
        Weiler::Clip(1, *R, *A, result, ErrorCount, 0.01);
        if (result.isEmpty()) {
            refused.insert(A.get());
        } else {
            polygons.Remove(i);
            R = result(1);
            united = true;
            R->VnutrKonturs = H;
            if (A->VnutrKonturs)
                for (const auto& inner : *A->VnutrKonturs)
                    if (inner) AppendInner(*H, inner);
        }
        if (blnProgress) ProgressValue(static_cast<float>(static_cast<double>(N - polygons.Count()) / N * 100));
    }
    return R;
}

}  // namespace Servis
