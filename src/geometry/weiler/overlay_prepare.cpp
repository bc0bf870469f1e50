// Preparation of the operands and the order of the passes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "geometry/weiler/overlay.h"

namespace Weiler {

double SignedArea2(const Ring& ring) {
    if (ring.size() < 3) return 0;
    // Relative to the first point: project coordinates are large and the products would cancel.
    const Zadachi::XY o = ring.front();
    double s = 0;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        double x1 = ring[i].X - o.X, y1 = ring[i].Y - o.Y;
        double x2 = ring[i + 1].X - o.X, y2 = ring[i + 1].Y - o.Y;
        s += x1 * y2 - x2 * y1;
    }
    return s;
}

namespace detail {

Overlay::Overlay(std::uint8_t operation, double dopusk)
    : operation_(operation), dopusk_(std::isfinite(dopusk) && dopusk > 1e-9 ? dopusk : 1e-9) {}

std::vector<Polygon> Overlay::Run(const Polygon& a, const Polygon& b, std::vector<PolygonSources>& sources) {
    if (!a.outer.empty()) origin_ = a.outer.front();
    if (!std::isfinite(origin_.X) || !std::isfinite(origin_.Y)) throw OverlayFailure("coordinate is not a number");
    auto ringsA = PrepareOperand(a);
    auto ringsB = PrepareOperand(b);
    std::size_t points = 0;
    for (const auto* rings : {&ringsA, &ringsB})
        for (const PreparedRing& ring : *rings) points += ring.points.size();
    nodes_.reserve(points + points / 4);
    owners_.reserve(points + points / 4);
    sources_.reserve(points + points / 4);
    edges_.reserve(points);
    BuildOperandTables(0, ringsA);
    BuildOperandTables(1, ringsB);
    FindCrossings();
    for (int op = 0; op < 2; ++op) {
        BuildNewTochki(op);
        BuildBandIndex(op);
    }
    MarkSides(0);
    MarkSides(1);
    std::vector<Polygon> result;
    BuildResult(result, sources);
    return result;
}

std::vector<Overlay::PreparedRing> Overlay::PrepareOperand(const Polygon& p) const {
    std::vector<PreparedRing> rings;
    rings.reserve(p.inners.size() + 1);
    for (std::size_t r = 0; r <= p.inners.size(); ++r) {
        const Ring& src = r == 0 ? p.outer : p.inners[r - 1];
        PreparedRing prepared;
        std::vector<XY>& ring = prepared.points;
        ring.reserve(src.size());
        double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
        for (std::size_t i = 0; i < src.size(); ++i) {
            const XY& q = src[i];
            if (!std::isfinite(q.X) || !std::isfinite(q.Y)) throw OverlayFailure("coordinate is not a number");
            XY rel{q.X - origin_.X, q.Y - origin_.Y};
            if (!ring.empty() && ring.back() == rel) continue;
            ring.push_back(rel);
            prepared.index.push_back(static_cast<int>(i));
            minX = std::min(minX, rel.X), maxX = std::max(maxX, rel.X);
            minY = std::min(minY, rel.Y), maxY = std::max(maxY, rel.Y);
        }
        while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back(), prepared.index.pop_back();
        if (ring.size() < 3) throw OverlayFailure("contour has fewer than 3 points");
        double area2 = SignedArea2(ring);
        double extent = std::max({maxX - minX, maxY - minY, 1.0});
        if (!(std::fabs(area2) > 2e-9 * extent * extent)) throw OverlayFailure("contour has no area");
        // The outer ring clockwise, holes anticlockwise: the operand lies right of every side.
        bool clockwise = area2 > 0;
        if (clockwise != (r == 0)) {
            std::reverse(ring.begin(), ring.end());
            std::reverse(prepared.index.begin(), prepared.index.end());
        }
        rings.push_back(std::move(prepared));
    }
    return rings;
}


void Overlay::BuildOperandTables(int op, const std::vector<PreparedRing>& rings) {
    Operand& operand = operands_[op];
    const std::uint8_t bit = static_cast<std::uint8_t>(op == 0 ? 1 : 2);
    // A's nodes by X, for snapping B's vertices.
    std::vector<std::pair<double, int>> byX;
    if (op == 1) {
        byX.resize(nodes_.size());
        for (std::size_t n = 0; n < byX.size(); ++n) byX[n] = {nodes_[n].X, static_cast<int>(n)};
        std::sort(byX.begin(), byX.end());
    }
    for (const PreparedRing& ring : rings) {
        NodeRing ids;
        ids.reserve(ring.points.size());
        for (std::size_t i = 0; i < ring.points.size(); ++i) {
            const XY& q = ring.points[i];
            int id = -1;
            if (op == 1) {
                // The nearest vertex of A within the tolerance stands for this vertex.
                double best = dopusk_;
                auto it = std::lower_bound(byX.begin(), byX.end(), std::pair<double, int>(q.X - dopusk_, -1));
                for (; it != byX.end() && it->first <= q.X + dopusk_; ++it) {
                    const XY& a = nodes_[it->second];
                    double d = std::hypot(a.X - q.X, a.Y - q.Y);
                    if (d < best) best = d, id = it->second;
                }
            }
            if (id < 0) {
                id = static_cast<int>(nodes_.size());
                nodes_.push_back(q);
                owners_.push_back(0);
                sources_.push_back({op, static_cast<int>(operand.rings.size()), ring.index[i], id});
            }
            owners_[id] |= bit;
            if (!ids.empty() && ids.back() == id) continue;
            ids.push_back(id);
        }
        while (ids.size() > 1 && ids.back() == ids.front()) ids.pop_back();
        if (ids.size() < 3) throw OverlayFailure("contour collapses within the tolerance");
        operand.edgeBase.push_back(static_cast<int>(edges_.size()));
        for (int i = 0; i < static_cast<int>(ids.size()); ++i)
            edges_.push_back({op, static_cast<int>(operand.rings.size()), i});
        operand.rings.push_back(std::move(ids));
    }
}

}  // namespace detail
}  // namespace Weiler
