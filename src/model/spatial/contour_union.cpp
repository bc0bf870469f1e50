// The union of adjacent contours.

#include "model/spatial/contour_union.h"

#include <QSet>

#include <exception>

#include "common/state.h"
#include "model/spatial/clip_contours.h"
#include "model/spatial/side_index.h"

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

// The union of R's outline, with the gaps closed so far as its holes, and A's outline: the outline
// of the first piece in outline, the holes it encloses (the gaps now) in closed. The operands' own
// inner contours take no part: they change no outline, and R keeps them as they are. The overlay
// is Clip's (tolerance 0.01 m, failures counted); nothing in outline when it yields nothing.
void UniteOutlines(const tavPolygon& R, const PolygonList& gaps, const tavPolygon& A, PolygonList& outline,
                   PolygonList& closed, qint32& ErrorCount) {
    model_detail::RequireFinite(R, false);
    model_detail::RequireFinite(A, false);
    try {
        std::vector<Weiler::ClipPiece> pieces;
        qint32 errors = 0;
        Weiler::ClipPieces(Weiler::OpUnion, Weiler::MakeClipPiece(R, gaps), Weiler::MakeClipPiece(A, PolygonList()),
                           pieces, errors, 0.01);
        if (errors > 0) {
            ErrorCount += errors;
            return;
        }
        if (pieces.empty()) return;
        Weiler::ClipPiece outer;
        outer.plain.outer = pieces.front().plain.outer;
        outer.points.push_back(pieces.front().points.front());
        PolygonList made, all;
        Weiler::AddPieceContours({outer}, made);
        if (made.isEmpty()) return;
        Weiler::AddPieceContours({pieces.front()}, all);  // the same outline, then the holes
        for (qsizetype k = 2; k <= all.Count(); ++k) closed.Add(all(k));
        outline.Add(made(1));
    } catch (const std::exception&) {
        ++ErrorCount;
        outline.Clear();
        closed.Clear();
    }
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
    // The land the united outline encloses that none of the contours covers: four parcels around
    // a gap close it. It stays out of the result as inner contours of their own.
    PolygonList gaps;
    for (qsizetype i = FindAdjacent(polygons, *R); i != 0; i = FindAdjacent(polygons, *R, refused)) {
        const std::shared_ptr<tavPolygon> A = polygons(i);
        const std::shared_ptr<PolygonList> H = R->VnutrKonturs;
        PolygonList result, closed;
        UniteOutlines(*R, gaps, *A, result, closed, ErrorCount);
        if (result.isEmpty()) {
            refused.insert(A.get());
        } else {
            polygons.Remove(i);
            R = result(1);
            gaps = closed;
            united = true;
            R->VnutrKonturs = H;
            if (A->VnutrKonturs)
                for (const auto& inner : *A->VnutrKonturs)
                    if (inner) AppendInner(*H, inner);
        }
        if (blnProgress) ProgressValue(static_cast<float>(static_cast<double>(N - polygons.Count()) / N * 100));
    }
    // Each gap becomes an inner contour of the result, without a name: the caller names it.
    for (const auto& gap : gaps) {
        gap->SetTipPod(30);
        R->VnutrKonturs->Add(gap);
    }
    return R;
}

}  // namespace Servis
