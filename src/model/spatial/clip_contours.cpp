// Weiler::Clip: the project contours handed to the overlay and its results made into contours.

#include "model/spatial/clip_contours.h"

#include <QChar>
#include <QStringList>
#include <exception>
#include <unordered_map>
#include <vector>

#include "geometry/weiler/clip.h"
#include "model/spatial/side_index.h"

namespace Weiler {

namespace {

// Kind of the result contours: a part of a source parcel.
constexpr qint32 ResultTipPod = 68;

// When exactly one of the two is an inner contour: whether the other's name is on its exclusion list.
bool IsExclude(const tavPolygon& a, const tavPolygon& b) {
    if (a.IsVnutr() == b.IsVnutr()) return false;
    const tavPolygon& inner = a.IsVnutr() ? a : b;
    const tavPolygon& other = a.IsVnutr() ? b : a;
    // An empty list names nobody, a contour without a name (an overlay's result) included.
    return !inner.ChVnutrDel.isEmpty() && inner.ChVnutrDel.split(QChar(u'\r')).contains(other.Name);
}

void AddRing(ClipPiece& piece, const tavPolygon& contour) {
    auto clone = contour.Clone(false, false, false);
    std::vector<std::shared_ptr<tavTochka>> points(clone->objTochki->begin(), clone->objTochki->end());
    Ring ring;
    ring.reserve(points.size());
    for (const auto& p : points) ring.push_back({p->X, p->Y});
    if (piece.points.empty())
        piece.plain.outer = std::move(ring);
    else
        piece.plain.inners.push_back(std::move(ring));
    piece.points.push_back(std::move(points));
}

// Repeated points (equal at the document rounding) and the spike tips they leave go, until a
// pass removes nothing; false when fewer than 3 points remain (the contour is dropped).
bool Finish(tavPolygon& contour) {
    for (;;) {
        const qsizetype n = contour.objTochki->Count();
        contour.DeleteDubleTochki();
        contour.DeleteSharpCorners(true, 0.01, 0.001);
        if (contour.objTochki->Count() == n) break;
    }
    return contour.objTochki->Count() >= 3;
}

}  // namespace

quint8 OtherOperand(quint8 op) { return op == 1 ? 2 : 1; }

ClipPiece MakeClipPiece(const tavPolygon& contour) {
    ClipPiece piece;
    AddRing(piece, contour);
    if (contour.VnutrKonturs)
        for (const auto& hole : *contour.VnutrKonturs)
            if (hole && hole->ToDoc && !IsExclude(*hole, contour)) AddRing(piece, *hole);
    return piece;
}

ClipPiece MakeClipPiece(const tavPolygon& outline, const PolygonList& holes) {
    ClipPiece piece;
    AddRing(piece, outline);
    for (const auto& hole : holes)
        if (hole) AddRing(piece, *hole);
    return piece;
}

void ClipPieces(quint8 Operation, const ClipPiece& PieceA, const ClipPiece& PieceB, std::vector<ClipPiece>& Result,
                qint32& ErrorCount, double Dopusk) {
    std::vector<ClipPiece> made;
    try {
        const ClipPiece* operands[2] = {&PieceA, &PieceB};
        std::vector<Polygon> pieces;
        std::vector<PolygonSources> sources;
        std::int32_t errors = 0;
        ClipPolygons(Operation, PieceA.plain, PieceB.plain, pieces, errors, Dopusk, &sources);
        if (errors > 0) {
            ErrorCount += errors;
            return;
        }
        std::unordered_map<int, std::shared_ptr<tavTochka>> byNode;
        made.reserve(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ClipPiece piece;
            for (std::size_t r = 0; r < sources[i].rings.size(); ++r) {
                const Ring& ring = r == 0 ? pieces[i].outer : pieces[i].inners[r - 1];
                std::vector<std::shared_ptr<tavTochka>> points;
                Ring plain;
                points.reserve(ring.size());
                plain.reserve(ring.size());
                for (std::size_t k = 0; k < ring.size(); ++k) {
                    const VertexSource& s = sources[i].rings[r][k];
                    auto& point = byNode[s.node];
                    if (!point) {
                        if (s.operand >= 0) {
                            point = operands[s.operand]->points.at(s.ring).at(s.index);
                        } else {
                            point = std::make_shared<tavTochka>();
                            point->X = ring[k].X;
                            point->Y = ring[k].Y;
                        }
                    }
                    points.push_back(point);
                    plain.push_back({point->X, point->Y});
                }
                if (r == 0)
                    piece.plain.outer = std::move(plain);
                else
                    piece.plain.inners.push_back(std::move(plain));
                piece.points.push_back(std::move(points));
            }
            made.push_back(std::move(piece));
        }
    } catch (const std::exception&) {
        ++ErrorCount;
        return;
    }
    for (auto& piece : made) Result.push_back(std::move(piece));
}

void AddPieceContours(const std::vector<ClipPiece>& pieces, PolygonList& Result) {
    for (const ClipPiece& piece : pieces) {
        for (std::size_t r = 0; r < piece.points.size(); ++r) {
            const auto& ring = piece.points[r];
            auto contour = std::make_shared<tavPolygon>();
            // Holes come out clockwise like every result.
            for (std::size_t j = 0; j < ring.size(); ++j) contour->AddObjTochka(ring[r == 0 ? j : ring.size() - 1 - j]);
            if (!Finish(*contour)) continue;
            contour->KalkMaxMin(true);
            // numbered from the north-west, clockwise, as every result contour is
            contour->TochkiToN_E();
            contour->SetTipPod(ResultTipPod);
            contour->KalkMaxMin(true);
            Result.Add(std::move(contour));
        }
    }
}

void Clip(quint8 Operation, const tavPolygon& PolygonA, const tavPolygon& PolygonB, PolygonList& Result,
          qint32& ErrorCount, double Dopusk) {
    // A coordinate that is not a number is a fault of the data, not of the overlay: it is
    // reported with the point instead of being counted.
    model_detail::RequireFinite(PolygonA, true);
    model_detail::RequireFinite(PolygonB, true);
    if (Operation == OpIntersection && !PolygonA.IsCrossPre(PolygonB)) return;
    PolygonList made;
    try {
        const ClipPiece a = MakeClipPiece(PolygonA), b = MakeClipPiece(PolygonB);
        std::vector<ClipPiece> pieces;
        qint32 errors = 0;
        ClipPieces(Operation, a, b, pieces, errors, Dopusk);
        if (errors > 0) {
            ErrorCount += errors;
            return;
        }
        AddPieceContours(pieces, made);
    } catch (const std::exception&) {
        ++ErrorCount;
        return;
    }
    for (const auto& contour : made) Result.Add(contour);
}

}  // namespace Weiler
