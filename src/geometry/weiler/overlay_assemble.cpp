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
// within SpikeDopusk of the side, the foot within SpikeOutStvor of the segment; repeated points
// closer than MergeDistance. Distances are parts of the tolerance (0.01 m, 0.001 m and 1e-6 m
// at the usual 0.01 m).
constexpr double SpikeAngle = 1.0 * Zadachi::DegToRadFactor;
constexpr double SpikeDopusk = 1.0;
constexpr double SpikeOutStvor = 0.1;
constexpr double MergeDistance = 1e-4;
// tan(SpikeAngle) = 0.017455..., with a margin no rounding of the products comes near.
constexpr double kSpikeTangent = 0.0175;

bool IsInsideRing(const std::vector<XY>& nodes, const std::vector<int>& ring, const XY& p) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const XY &u = nodes[ring[j]], &v = nodes[ring[i]];
        if ((u.X > p.X) == (v.X > p.X)) continue;
        if (p.Y < u.Y + (p.X - u.X) * (v.Y - u.Y) / (v.X - u.X)) inside = !inside;
    }
    return inside;
}

}  // namespace

void Overlay::BuildResult(std::vector<Polygon>& result, std::vector<PolygonSources>& sources) const {
    if (operation_ > OpBOutsideA) return;
    // The pieces of operand op whose side is wanted, forward or reversed.
    auto take = [&](std::vector<DirectedEdge>& out, int op, bool reversed, auto wanted) {
        const Operand& operand = operands_[op];
        for (std::size_t r = 0; r < operand.merged.size(); ++r) {
            const NodeRing& ring = operand.merged[r];
            for (std::size_t k = 0; k < ring.size(); ++k) {
                if (!wanted(operand.sides[r][k])) continue;
                int u = ring[k], v = ring[NextInRing(k, ring.size())];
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
        TracePass(edges, result, sources);
        return;
    }
    // A outside B, then B outside A; one of them for the one-sided codes.
    const int first = operation_ == OpBOutsideA ? 1 : 0, last = operation_ == OpAOutsideB ? 0 : 1;
    for (int keep = first; keep <= last; ++keep) {
        std::vector<DirectedEdge> edges;
        take(edges, keep, false, is(Side::Outside, Side::SharedOpposite));
        take(edges, 1 - keep, true, is(Side::Inside, Side::Inside));
        TracePass(edges, result, sources);
    }
}

void Overlay::TracePass(const std::vector<DirectedEdge>& edges, std::vector<Polygon>& result,
                        std::vector<PolygonSources>& sources) const {
    const int nodeCount = static_cast<int>(nodes_.size());
    // The pieces out of each node, with the node each goes to: node n's from start[n] to
    // start[n + 1] (each counted one place on, and moved on to its end as they are filled in).
    struct Out {
        int edge, to;
    };
    static thread_local struct {
        std::vector<int> start, placeOf;
        std::vector<Out> out;
    } work;
    std::vector<int>& start = work.start;
    start.assign(nodeCount + 2, 0);
    for (const DirectedEdge& e : edges) ++start[e.from + 2];
    for (int n = 0; n < nodeCount; ++n) start[n + 2] += start[n + 1];
    Out* const out = ReuseFor(work.out, edges.size());
    for (int e = 0; e < static_cast<int>(edges.size()); ++e) out[start[edges[e].from + 1]++] = {e, edges[e].to};
    std::vector<char> used(edges.size(), 0);
    std::vector<NodeRing> outers, holes;
    std::vector<double> outerAreas;
    // A finished ring goes to the outer rings or the holes by its direction.
    auto keep = [&](NodeRing& ring, double area2) {
        if (area2 > 0) {
            outers.push_back(std::move(ring));
            outerAreas.push_back(area2);
        } else {
            holes.push_back(std::move(ring));
        }
    };
    // Where a walk comes to a node twice (two pieces touching at a point, a hole touching its
    // outer ring), the loop between is a ring of its own: every result ring is simple. The place
    // of each node in the walk so far, -1 when it is not in it.
    // Kept by the thread with every place -1 between walks.
    std::vector<int>& placeOf = work.placeOf;
    if (placeOf.size() < static_cast<std::size_t>(nodeCount) ||
        placeOf.size() / 4 > static_cast<std::size_t>(nodeCount) + 4096)
        placeOf.assign(nodeCount, -1);
    NodeRing walk, loop;
    // The places set are those of the walk's nodes; should anything throw, they go back with it.
    struct Clean {
        std::vector<int>& placeOf;
        const NodeRing& walk;
        ~Clean() {
            for (const int n : walk) placeOf[n] = -1;
        }
    } clean{placeOf, walk};
    for (int e0 = 0; e0 < static_cast<int>(edges.size()); ++e0) {
        if (used[e0]) continue;
        used[e0] = 1;
        NodeRing ring{edges[e0].from};
        int prev = edges[e0].from, node = edges[e0].to;
        std::size_t steps = 0;
        while (node != edges[e0].from) {
            if (++steps > edges.size()) throw OverlayFailure("result walk does not close");
            ring.push_back(node);
            // The area lies left of the walk in these coordinates: keep to the sharpest left turn,
            // going straight back last.
            int best = -1, candidates = 0, next = -1;
            for (int k = start[node]; k < start[node + 1]; ++k)
                if (!used[out[k].edge]) best = out[k].edge, next = out[k].to, ++candidates;
            if (candidates > 1) {
                const double ix = nodes_[node].X - nodes_[prev].X, iy = nodes_[node].Y - nodes_[prev].Y;
                double bestTurn = -INFINITY;
                for (int k = start[node]; k < start[node + 1]; ++k) {
                    const int e = out[k].edge, to = out[k].to;
                    if (used[e]) continue;
                    const double ox = nodes_[to].X - nodes_[node].X;
                    const double oy = nodes_[to].Y - nodes_[node].Y;
                    const double cross = ix * oy - iy * ox, dot = ix * ox + iy * oy;
                    const double turn = cross == 0 && dot < 0 ? -M_PI : std::atan2(cross, dot);
                    if (turn > bestTurn) best = e, next = to, bestTurn = turn;
                }
            }
            if (best < 0) throw OverlayFailure("result walk does not close");
            used[best] = 1;
            prev = node;
            node = next;
        }
        double area2 = 0;
        if (!FinishRing(ring, area2)) continue;
        const double ringArea2 = area2;
        walk.clear();
        for (const int n : ring) {
            const int seen = placeOf[n];
            if (seen < 0) {
                placeOf[n] = static_cast<int>(walk.size());
                walk.push_back(n);
                continue;
            }
            loop.assign(walk.begin() + seen, walk.end());
            for (std::size_t k = static_cast<std::size_t>(seen) + 1; k < walk.size(); ++k) placeOf[walk[k]] = -1;
            walk.resize(static_cast<std::size_t>(seen) + 1);
            if (FinishRing(loop, area2)) keep(loop, area2);
        }
        for (const int n : walk) placeOf[n] = -1;
        if (walk.size() == ring.size()) {
            keep(ring, ringArea2);
        } else if (FinishRing(walk, area2)) {
            keep(walk, area2);
        }
    }
    // Largest first; each hole goes to the smallest outer ring around it.
    std::vector<int> order(outers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return outerAreas[a] > outerAreas[b]; });
    std::vector<std::vector<NodeRing>> polygons(outers.size());
    for (std::size_t i = 0; i < order.size(); ++i) polygons[i].push_back(std::move(outers[order[i]]));
    for (NodeRing& hole : holes) {
        const XY &h0 = nodes_[hole[0]], &h1 = nodes_[hole[1]];
        const XY probe{(h0.X + h1.X) / 2, (h0.Y + h1.Y) / 2};
        int owner = -1;
        for (int i = static_cast<int>(polygons.size()) - 1; i >= 0 && owner < 0; --i)
            if (IsInsideRing(nodes_, polygons[i][0], probe)) owner = i;
        if (owner < 0) {
            // A hole no wider on average than the tolerance (twice its area over its length) is
            // what is left of an outer ring that collapsed within it: it bounds nothing.
            double length = 0;
            for (std::size_t k = 0; k < hole.size(); ++k) {
                const XY &u = nodes_[hole[k]], &v = nodes_[hole[NextInRing(k, hole.size())]];
                length += std::hypot(v.X - u.X, v.Y - u.Y);
            }
            if (std::fabs(RingArea2(hole)) / 2 <= dopusk_ * length / 2) continue;
            throw OverlayFailure("hole outside every result contour");
        }
        polygons[owner].push_back(std::move(hole));
    }
    for (const auto& rings : polygons) {
        Polygon p;
        PolygonSources ps;
        for (std::size_t r = 0; r < rings.size(); ++r) {
            Ring coords;
            std::vector<VertexSource> from;
            coords.reserve(rings[r].size());
            from.reserve(rings[r].size());
            for (int n : rings[r]) {
                coords.push_back({nodes_[n].X + origin_.X, nodes_[n].Y + origin_.Y});
                from.push_back(sources_[n]);
            }
            if (r == 0)
                p.outer = std::move(coords);
            else
                p.inners.push_back(std::move(coords));
            ps.rings.push_back(std::move(from));
        }
        result.push_back(std::move(p));
        sources.push_back(std::move(ps));
    }
}

double Overlay::RingArea2(const NodeRing& ring) const {
    return SignedArea2Of(ring.size(), [&](std::size_t i) -> const XY& { return nodes_[ring[i]]; });
}

bool Overlay::FinishRing(NodeRing& ring, double& area2) const {
    // Passes over the ring until one drops nothing; that pass also takes the ring's extent and
    // twice its area (as RingArea2 sums it: relative to the first point, in the ring's order).
    bool changed = true;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY, sum = 0;
    while (changed && ring.size() >= 3) {
        changed = false;
        minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY, sum = 0;
        const XY o = nodes_[ring[0]];
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const std::size_t n = ring.size();
            const XY& p = nodes_[ring[i == 0 ? n - 1 : i - 1]];
            const XY& v = nodes_[ring[i]];
            const XY& q = nodes_[ring[i + 1 == n ? 0 : i + 1]];
            const double merge = MergeDistance * dopusk_;
            bool drop = std::fabs(v.X - p.X) < merge && std::fabs(v.Y - p.Y) < merge &&
                        std::hypot(v.X - p.X, v.Y - p.Y) < merge;
            if (!drop) {
                const double ax = p.X - v.X, ay = p.Y - v.Y, bx = q.X - v.X, by = q.Y - v.Y;
                const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
                // The angle is measured (atan2) only where it may be below SpikeAngle: its tangent
                // below a margin over SpikeAngle's, or both products zero. At every other point a
                // compare settles that no spike is there.
                if ((dot > 0 && std::fabs(cross) <= kSpikeTangent * dot) || (dot == 0 && cross == 0)) {
                    const double angle = std::fabs(std::atan2(cross, dot));
                    const double near = SpikeDopusk * dopusk_, beyond = SpikeOutStvor * dopusk_;
                    drop = angle < SpikeAngle && (Zadachi::IsTochkaNaOtrezke(q, v, p, near, beyond) ||
                                                  Zadachi::IsTochkaNaOtrezke(p, v, q, near, beyond));
                }
            }
            if (drop) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
                continue;
            }
            minX = std::min(minX, v.X), maxX = std::max(maxX, v.X);
            minY = std::min(minY, v.Y), maxY = std::max(maxY, v.Y);
            if (i >= 1 && i + 1 < n) {
                const double x1 = v.X - o.X, y1 = v.Y - o.Y;
                const double x2 = q.X - o.X, y2 = q.Y - o.Y;
                sum += x1 * y2 - x2 * y1;
            }
        }
    }
    if (ring.size() < 3) return false;
    const double extent = std::max(maxX - minX, maxY - minY);
    area2 = sum;
    return std::fabs(area2) > 2e-9 * extent * extent;
}

}  // namespace Weiler::detail
