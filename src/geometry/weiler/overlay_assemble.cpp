// Choice of the pieces that bound the result, the walks along them and the finishing of the
// result rings.

#include <algorithm>
#include <cmath>

#include "geometry/intersections.h"
#include "geometry/weiler/overlay.h"

namespace Weiler::detail {

namespace {

using Zadachi::XY;

// Spikes: a point where the boundary turns back by less than this angle, its neighbour lying
// within SpikeDopusk of the side, the foot within SpikeOutStvor of the segment.
constexpr double SpikeAngle = 1.0 * Zadachi::DegToRadFactor;
constexpr double SpikeDopusk = 0.01;
constexpr double SpikeOutStvor = 0.001;

bool IsInsideRing(const std::vector<XY>& ring, const XY& p) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const XY &u = ring[j], &v = ring[i];
        if ((u.X > p.X) == (v.X > p.X)) continue;
        if (p.Y < u.Y + (p.X - u.X) * (v.Y - u.Y) / (v.X - u.X)) inside = !inside;
    }
    return inside;
}

double Extent(const std::vector<XY>& ring) {
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const XY& p : ring)
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X), minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    return std::max({maxX - minX, maxY - minY, 1.0});
}

}  // namespace

std::vector<Polygon> Overlay::BuildResult() {
    if (operation_ > OpDifference) return {};
    // The pieces of operand op whose side is wanted, forward or reversed.
    auto take = [&](std::vector<DirectedEdge>& out, int op, bool reversed, auto wanted) {
        const Operand& operand = operands_[op];
        for (std::size_t r = 0; r < operand.merged.size(); ++r) {
            const NodeRing& ring = operand.merged[r];
            for (std::size_t k = 0; k < ring.size(); ++k) {
                if (!wanted(operand.sides[r][k])) continue;
                int u = ring[k], v = ring[(k + 1) % ring.size()];
                out.push_back(reversed ? DirectedEdge{v, u} : DirectedEdge{u, v});
            }
        }
    };
    auto is = [](Side a, Side b) { return [a, b](Side s) { return s == a || s == b; }; };
    if (operation_ == OpIntersection || operation_ == OpUnion) {
        const Side kept = operation_ == OpIntersection ? Side::Inside : Side::Outside;
        std::vector<DirectedEdge> edges;
        take(edges, 0, false, is(kept, Side::SharedSame));
        take(edges, 1, false, is(kept, kept));
        return TracePass(edges);
    }
    std::vector<Polygon> result;
    for (int keep = 0; keep < 2; ++keep) {
        std::vector<DirectedEdge> edges;
        take(edges, keep, false, is(Side::Outside, Side::SharedOpposite));
        take(edges, 1 - keep, true, is(Side::Inside, Side::Inside));
        auto pieces = TracePass(edges);
        std::move(pieces.begin(), pieces.end(), std::back_inserter(result));
    }
    return result;
}

std::vector<Polygon> Overlay::TracePass(const std::vector<DirectedEdge>& edges) const {
    const int nodeCount = static_cast<int>(nodes_.size());
    std::vector<int> start(nodeCount + 1, 0), out(edges.size());
    for (const DirectedEdge& e : edges) ++start[e.from + 1];
    for (int n = 0; n < nodeCount; ++n) start[n + 1] += start[n];
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int e = 0; e < static_cast<int>(edges.size()); ++e) out[fill[edges[e].from]++] = e;
    }
    std::vector<char> used(edges.size(), 0);
    std::vector<std::vector<XY>> outers, holes;
    std::vector<double> outerAreas;
    for (int e0 = 0; e0 < static_cast<int>(edges.size()); ++e0) {
        if (used[e0]) continue;
        used[e0] = 1;
        std::vector<XY> ring{nodes_[edges[e0].from]};
        int prev = edges[e0].from, node = edges[e0].to;
        std::size_t steps = 0;
        while (node != edges[e0].from) {
            if (++steps > edges.size()) throw OverlayFailure("result walk does not close");
            ring.push_back(nodes_[node]);
            // The area lies left of the walk in these coordinates: keep to the sharpest left turn,
            // going straight back last.
            const double ix = nodes_[node].X - nodes_[prev].X, iy = nodes_[node].Y - nodes_[prev].Y;
            int best = -1;
            double bestTurn = 0;
            for (int k = start[node]; k < start[node + 1]; ++k) {
                const int e = out[k];
                if (used[e]) continue;
                const double ox = nodes_[edges[e].to].X - nodes_[node].X, oy = nodes_[edges[e].to].Y - nodes_[node].Y;
                const double cross = ix * oy - iy * ox, dot = ix * ox + iy * oy;
                double turn = std::atan2(cross, dot);
                if (cross == 0 && dot < 0) turn = -M_PI;
                if (best < 0 || turn > bestTurn) best = e, bestTurn = turn;
            }
            if (best < 0) throw OverlayFailure("result walk does not close");
            used[best] = 1;
            prev = node;
            node = edges[best].to;
        }
        if (!FinishRing(ring)) continue;
        const double area2 = SignedArea2(ring);
        if (area2 > 0) {
            outers.push_back(std::move(ring));
            outerAreas.push_back(area2);
        } else {
            holes.push_back(std::move(ring));
        }
    }
    // Largest first; each hole goes to the smallest outer ring around it.
    std::vector<int> order(outers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return outerAreas[a] > outerAreas[b]; });
    std::vector<Polygon> result(outers.size());
    for (std::size_t i = 0; i < order.size(); ++i) result[i].outer = std::move(outers[order[i]]);
    for (auto& hole : holes) {
        const XY probe{(hole[0].X + hole[1].X) / 2, (hole[0].Y + hole[1].Y) / 2};
        int owner = -1;
        for (int i = static_cast<int>(result.size()) - 1; i >= 0 && owner < 0; --i)
            if (IsInsideRing(result[i].outer, probe)) owner = i;
        if (owner < 0) throw OverlayFailure("hole outside every result contour");
        result[owner].inners.push_back(std::move(hole));
    }
    for (Polygon& p : result) {
        for (XY& q : p.outer) q.X += origin_.X, q.Y += origin_.Y;
        for (Ring& h : p.inners)
            for (XY& q : h) q.X += origin_.X, q.Y += origin_.Y;
    }
    return result;
}

bool Overlay::FinishRing(std::vector<XY>& ring) const {
    bool changed = true;
    while (changed && ring.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const std::size_t n = ring.size();
            const XY& p = ring[(i + n - 1) % n];
            const XY& v = ring[i];
            const XY& q = ring[(i + 1) % n];
            bool drop = std::hypot(v.X - p.X, v.Y - p.Y) < 1e-6;
            if (!drop) {
                const double ax = p.X - v.X, ay = p.Y - v.Y, bx = q.X - v.X, by = q.Y - v.Y;
                const double angle = std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
                drop = angle < SpikeAngle && (Zadachi::IsTochkaNaOtrezke(q, v, p, SpikeDopusk, SpikeOutStvor) ||
                                              Zadachi::IsTochkaNaOtrezke(p, v, q, SpikeDopusk, SpikeOutStvor));
            }
            if (drop) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
    if (ring.size() < 3) return false;
    const double extent = Extent(ring);
    return std::fabs(SignedArea2(ring)) > 2e-9 * extent * extent;
}

}  // namespace Weiler::detail
