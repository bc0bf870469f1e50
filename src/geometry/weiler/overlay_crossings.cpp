// Contacts of the two boundaries: vertices lying on the other operand's sides, proper crossings,
// and the merged node lists that carry them.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "geometry/weiler/overlay.h"

namespace Weiler::detail {

namespace {

using Zadachi::XY;

double Orient(const XY& a, const XY& b, const XY& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

double Dist(const XY& a, const XY& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Parameter of the foot of p on a-b and the distance from p to that foot.
double Foot(const XY& p, const XY& a, const XY& b, double& dist) {
    double dx = b.X - a.X, dy = b.Y - a.Y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
    dist = std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
    return t;
}

}  // namespace

void DropBacktracks(std::vector<int>& ring) {
    // A ring that goes to a node and straight back (u, v, u) has a spike of no width there, left
    // where a feature narrower than the tolerance was snapped together: it bounds nothing, and
    // its two pieces would pair with the other operand's boundary once too often.
    // In place: the nodes kept are never more than those read.
    std::vector<int>& kept = ring;
    std::size_t size = 0;
    for (std::size_t r = 0; r < ring.size(); ++r) {
        const int n = ring[r];
        if (size > 0 && kept[size - 1] == n) continue;
        if (size >= 2 && kept[size - 2] == n) {
            --size;
            continue;
        }
        kept[size++] = n;
    }
    kept.resize(size);
    // Across the ring's start as well.
    for (bool changed = true; changed && kept.size() >= 3;) {
        changed = false;
        const std::size_t n = kept.size();
        if (kept[n - 1] == kept[0]) {
            kept.pop_back();
            changed = true;
        } else if (kept[n - 1] == kept[1]) {  // the spike's tip is the first node
            kept.erase(kept.begin());
            changed = true;
        } else if (kept[n - 2] == kept[0]) {  // ... or the last
            kept.pop_back();
            changed = true;
        }
    }
    while (kept.size() > 1 && kept.back() == kept.front()) kept.pop_back();
}

void Overlay::AddSplit(int edge, double t, int node, int op) {
    splits_.push_back({edge, t, node});
    owners_[node] |= op == 0 ? kOwnerA : kOwnerB;
}

namespace {

// A side's extent widened by the tolerance, with its ends and operand: the sweep reads these in
// its order, one after another.
struct SweepBox {
    double minX, maxX, minY, maxY;
    int e, op, u, v;
};

// The positions 0..n-1 ordered by their values, equal values by position: counted into buckets by
// value (a bucket's values all below the next bucket's), then each bucket sorted on its own.
std::vector<int> OrderByValue(const std::vector<double>& values) {
    const int n = static_cast<int>(values.size());
    double lo = INFINITY, hi = -INFINITY;
    for (const double v : values) lo = std::min(lo, v), hi = std::max(hi, v);
    const int count = std::max(1, n / 2);
    const double scale = hi > lo ? count / (hi - lo) : 0;
    std::vector<int> bucket(n), start(count + 1, 0);
    for (int i = 0; i < n; ++i) {
        // Values that differ by next to nothing (subnormal) make the scale infinite, and t
        // infinite or not a number: all of them go to the last bucket, which is sorted as well.
        const double t = (values[i] - lo) * scale;
        bucket[i] = t < count - 1 ? static_cast<int>(t) : count - 1;
        ++start[bucket[i] + 1];
    }
    for (int b = 0; b < count; ++b) start[b + 1] += start[b];
    std::vector<std::pair<double, int>> sorted(n);
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int i = 0; i < n; ++i) sorted[fill[bucket[i]]++] = {values[i], i};
    }
    auto less = [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first < b.first; };
    for (int b = 0; b < count; ++b) {
        const auto first = sorted.begin() + start[b], last = sorted.begin() + start[b + 1];
        if (last - first > 32) {
            std::stable_sort(first, last, less);
            continue;
        }
        for (auto i = first + 1; i < last; ++i) {
            const auto item = *i;
            auto j = i;
            for (; j > first && less(item, *(j - 1)); --j) *j = *(j - 1);
            *j = item;
        }
    }
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = sorted[i].second;
    return order;
}

}  // namespace

void Overlay::FindCrossings() {
    // Sweep along X over the extents of all sides, widened by the tolerance.
    const int n = static_cast<int>(edges_.size());
    std::vector<SweepBox> boxes(n);
    std::vector<double> keys(n);
    for (int e = 0; e < n; ++e) {
        const EdgeRef& r = edges_[e];
        const NodeRing& ring = operands_[r.op].rings[r.ring];
        const int u = ring[r.index];
        const int v = ring[NextInRing(r.index, ring.size())];
        const XY &p = nodes_[u], &q = nodes_[v];
        boxes[e] = {std::min(p.X, q.X) - dopusk_, std::max(p.X, q.X) + dopusk_, std::min(p.Y, q.Y) - dopusk_,
                    std::max(p.Y, q.Y) + dopusk_, e, r.op, u, v};
        keys[e] = boxes[e].minX;
    }
    {
        const std::vector<int> order = OrderByValue(keys);
        std::vector<SweepBox> sorted(n);
        for (int i = 0; i < n; ++i) sorted[i] = boxes[order[i]];
        boxes.swap(sorted);
    }
    for (int i = 0; i < n; ++i) {
        const SweepBox& b1 = boxes[i];
        for (int j = i + 1; j < n && boxes[j].minX <= b1.maxX; ++j) {
            const SweepBox& b2 = boxes[j];
            // Sides of one operand with a common end (neighbours in a ring above all) meet there.
            // Worked out without branches: most boxes here are passed over, in no order a branch
            // predictor could learn.
            const bool meet = (b2.minY <= b1.maxY) & (b2.maxY >= b1.minY);
            const bool neighbours =
                (b1.op == b2.op) & ((b1.u == b2.u) | (b1.u == b2.v) | (b1.v == b2.u) | (b1.v == b2.v));
            if (!meet) continue;
            if (neighbours) {
                TestFoldedNeighbours(b1.op, b1.e, {b1.u, b1.v}, b2.e, {b2.u, b2.v});
                continue;
            }
            if (b1.op == b2.op) {
                TestOwnEdgePair(b1.e, b2.e);
            } else if (b1.op == 0) {
                TestEdgePair(b1.e, b2.e);
            } else {
                TestEdgePair(b2.e, b1.e);
            }
        }
    }
}

std::array<int, 2> Overlay::EndsOf(int e) const {
    const EdgeRef& r = edges_[e];
    const NodeRing& ring = operands_[r.op].rings[r.ring];
    return {ring[r.index], ring[NextInRing(r.index, ring.size())]};
}

void Overlay::TestFoldedNeighbours(int op, int e1, const std::array<int, 2>& a, int e2, const std::array<int, 2>& b) {
    // Two sides of one ring from a common node c: where the far end of one lies within the
    // tolerance of the other, the ring turns back onto itself there (a spike narrower than the
    // tolerance). That end becomes a node of the other side, and the spike, now running one
    // stretch both ways, is dropped with the merged lists. Every vertex comes here: most turn by
    // less than a right angle and are passed over at once, the rest compared squared.
    const int c = a[0] == b[0] || a[0] == b[1] ? a[0] : a[1];
    const int p = a[0] == c ? a[1] : a[0], q = b[0] == c ? b[1] : b[0];
    if (p == q) return;  // both ends in common: a spike of no width
    const XY &at = nodes_[c], &pp = nodes_[p], &qq = nodes_[q];
    const double px = pp.X - at.X, py = pp.Y - at.Y, qx = qq.X - at.X, qy = qq.Y - at.Y;
    if (!(px * qx + py * qy > 0)) return;
    const double cross = px * qy - py * qx, p2 = px * px + py * py, q2 = qx * qx + qy * qy;
    if (!(cross * cross < dopusk_ * dopusk_ * std::max(p2, q2))) return;  // both too far from the other's line
    if (Dist(pp, qq) < dopusk_) return;
    // The nearer far end lies on the longer side.
    const bool pOnB = p2 < q2;
    const int node = pOnB ? p : q, edge = pOnB ? e2 : e1;
    const std::array<int, 2>& side = pOnB ? b : a;
    const double along = (px * qx + py * qy) / std::max(p2, q2);  // the foot's place from c, 0..1
    owners_[node] |= kOwnTouch;
    AddSplit(edge, side[0] == c ? along : 1 - along, node, op);
}

void Overlay::TestOwnEdgePair(int e1, int e2) {
    const EdgeRef& r1 = edges_[e1];
    const EdgeRef& r2 = edges_[e2];
    const std::array<int, 2> a = EndsOf(e1), b = EndsOf(e2);
    if (a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1]) return;
    const XY &pa1 = nodes_[a[0]], &pa2 = nodes_[a[1]], &pb1 = nodes_[b[0]], &pb2 = nodes_[b[1]];
    // Sides of one operand that lie along each other over a stretch.
    if (Orient(pa1, pa2, pb1) == 0 && Orient(pa1, pa2, pb2) == 0) {
        double dist;
        const double t1 = Foot(pb1, pa1, pa2, dist), t2 = Foot(pb2, pa1, pa2, dist);
        if (std::max(t1, t2) > 0 && std::min(t1, t2) < 1)
            throw OperandFailure(r1.op, operands_[r1.op].given[r1.ring], operands_[r2.op].given[r2.ring],
                                 "contour runs along itself", "rings run along each other");
    }
    // A vertex within the tolerance of another side of its own operand touches it there (a
    // hole meeting its outer ring, a ring pinched at a point): a node of that side.
    bool touch = false;
    auto onSide = [&](int node, const XY& s1, const XY& s2, int side) {
        double dist;
        const double t = Foot(nodes_[node], s1, s2, dist);
        if (!(t > 0 && t < 1) || !(dist < dopusk_)) return;
        touch = true;
        owners_[node] |= kOwnTouch;
        if (Dist(nodes_[node], s1) < dopusk_ || Dist(nodes_[node], s2) < dopusk_) return;
        AddSplit(side, t, node, r1.op);
    };
    for (int k = 0; k < 2; ++k) onSide(b[k], pa1, pa2, e1);
    for (int k = 0; k < 2; ++k) onSide(a[k], pb1, pb2, e2);
    if (touch) return;
    const double d1 = Orient(pa1, pa2, pb1), d2 = Orient(pa1, pa2, pb2);
    const double d3 = Orient(pb1, pb2, pa1), d4 = Orient(pb1, pb2, pa2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        throw OperandFailure(r1.op, operands_[r1.op].given[r1.ring], operands_[r2.op].given[r2.ring],
                             "contour crosses itself", "rings cross");
}

void Overlay::TestEdgePair(int ea, int eb) {
    const std::array<int, 2> a = EndsOf(ea), b = EndsOf(eb);
    const XY &pa1 = nodes_[a[0]], &pa2 = nodes_[a[1]], &pb1 = nodes_[b[0]], &pb2 = nodes_[b[1]];

    // A vertex lying on the other operand's side (not at its ends) is a contact node of that side.
    bool handled = false;
    auto onSide = [&](int node, const XY& s1, const XY& s2, int side, int sideOp, const std::array<int, 2>& ends) {
        if (node == ends[0] || node == ends[1]) return;
        double dist;
        double t = Foot(nodes_[node], s1, s2, dist);
        if (!(t > 0 && t < 1) || !(dist < dopusk_)) return;
        if (Dist(nodes_[node], s1) < dopusk_ || Dist(nodes_[node], s2) < dopusk_) return;
        AddSplit(side, t, node, sideOp);
        handled = true;
    };
    for (int k = 0; k < 2; ++k) onSide(b[k], pa1, pa2, ea, 0, a);
    for (int k = 0; k < 2; ++k) onSide(a[k], pb1, pb2, eb, 1, b);
    if (handled) return;
    if (a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1]) return;

    double d1 = Orient(pa1, pa2, pb1), d2 = Orient(pa1, pa2, pb2);
    double d3 = Orient(pb1, pb2, pa1), d4 = Orient(pb1, pb2, pa2);
    if (!(((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))) return;
    const double t = d3 / (d3 - d4);  // along A
    const double s = d1 / (d1 - d2);  // along B
    const XY x{pa1.X + t * (pa2.X - pa1.X), pa1.Y + t * (pa2.Y - pa1.Y)};
    // A crossing within the tolerance of a node is a contact at that node.
    int node = NearestNode(x);
    if (node < 0) node = AddNode(x, -1, 0, 0);
    if (node != a[0] && node != a[1]) AddSplit(ea, t, node, 0);
    if (node != b[0] && node != b[1]) AddSplit(eb, s, node, 1);
}

void Overlay::BuildNewTochki(int op) {
    // Contact nodes by side and in order along it (both operands at the first call).
    if (op == 0)
        std::stable_sort(splits_.begin(), splits_.end(),
                         [](const Split& x, const Split& y) { return x.edge != y.edge ? x.edge < y.edge : x.t < y.t; });
    Operand& operand = operands_[op];
    auto next = std::lower_bound(splits_.begin(), splits_.end(), operand.edgeBase.empty() ? 0 : operand.edgeBase[0],
                                 [](const Split& x, int edge) { return x.edge < edge; });
    operand.merged.clear();
    for (std::size_t r = 0; r < operand.rings.size(); ++r) {
        const NodeRing& ring = operand.rings[r];
        NodeRing merged;
        merged.reserve(ring.size());
        for (std::size_t i = 0; i < ring.size(); ++i) {
            if (merged.empty() || merged.back() != ring[i]) merged.push_back(ring[i]);
            const int edge = operand.edgeBase[r] + static_cast<int>(i);
            for (; next != splits_.end() && next->edge == edge; ++next)
                if (merged.back() != next->node) merged.push_back(next->node);
        }
        DropBacktracks(merged);
        if (merged.size() < 3) merged.clear();  // collapsed onto other rings: it bounds nothing
        operand.merged.push_back(std::move(merged));
    }
    // A node the operand passes twice is one where it meets itself: two of its stretches closer
    // than the tolerance (a neck, a sliver) that both pass a node of the other operand.
    std::vector<char> met(nodes_.size(), 0);
    for (const NodeRing& ring : operand.merged)
        for (const int n : ring) {
            if (met[n]) owners_[n] |= kOwnTouch;
            met[n] = 1;
        }
}

}  // namespace Weiler::detail
