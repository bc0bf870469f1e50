// Contacts of the two boundaries: vertices lying on the other operand's sides, proper crossings,
// and the merged node lists that carry them.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "geometry/weiler/overlay.h"
#include "geometry/weiler/overlay_lanes.h"

namespace Weiler::detail {

namespace {

using Zadachi::XY;

double Orient(const XY& a, const XY& b, const XY& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

// Squared distances: every distance here is only compared with the tolerance, and the squares
// (of coordinates below 1e9, far from overflowing) order alike without a root.
double Dist2(const XY& a, const XY& b) {
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    return dx * dx + dy * dy;
}

// Parameter of the foot of p on a-b and the squared distance from p to that foot.
double Foot(const XY& p, const XY& a, const XY& b, double& dist2) {
    double dx = b.X - a.X, dy = b.Y - a.Y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
    const double fx = a.X + t * dx - p.X, fy = a.Y + t * dy - p.Y;
    dist2 = fx * fx + fy * fy;
    return t;
}

// The same where the foot falls strictly between a and b (true), else false with nothing more
// worked out: the numerator of its parameter settles that without the division (a quotient rounds
// monotonically, so it lies in (0, 1) only where the numerator lies in (0, len2)). Most vertices
// tested against a side have their foot beyond its ends.
bool FootWithin(const XY& p, const XY& a, const XY& b, double& t, double& dist2) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    const double along = (p.X - a.X) * dx + (p.Y - a.Y) * dy;
    if (!(along > 0 && along < len2)) return false;
    t = along / len2;
    if (!(t > 0 && t < 1)) return false;
    const double fx = a.X + t * dx - p.X, fy = a.Y + t * dy - p.Y;
    dist2 = fx * fx + fy * fy;
    return true;
}

// Whether the ends of one side lie strictly on either hand of the other's line (d1, d2) and the
// other's ends on either hand of this one's (d3, d4): a proper crossing. The signs are combined
// without branches: near a smooth boundary they come in no order a predictor could learn.
bool Straddle(double d1, double d2, double d3, double d4) {
    const bool one = ((d1 > 0) & (d2 < 0)) | ((d1 < 0) & (d2 > 0));
    const bool two = ((d3 > 0) & (d4 < 0)) | ((d3 < 0) & (d4 > 0));
    return one & two;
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
// A vertex's flags for the order of the sides: the side it starts has its lower end there (its
// first end where both have one X); the side that ends there has; the vertex starts its ring.
constexpr std::uint8_t kLowEndOfOwn = 1, kLowEndOfBefore = 2, kRingStart = 4;
}  // namespace

void Overlay::EqualKeysById(KeyedSide* order, int n) {
    for (int i = 1; i < n; ++i) {
        if (!((order[i].key == order[i - 1].key) & (order[i].e < order[i - 1].e))) continue;
        const KeyedSide side = order[i];
        int j = i;
        for (; j > 0 && order[j - 1].key == side.key && order[j - 1].e > side.e; --j) order[j] = order[j - 1];
        order[j] = side;
    }
}

void Overlay::OrderSides(const SideRef* byId, const std::uint8_t* lowEnds, const int* lowNodes, int n,
                         KeyedSide* order) {
    auto keyOf = [this](const SideRef& s) { return std::min(s.p.X, s.q.X) - dopusk_; };
    if (lowEnds != nullptr) {
        // Each side at its lower end in the vertices' order, the one before a vertex first, with
        // no branch on which there are (order has room for one more); the keys then come in
        // order, and the few runs of equal ones out of the order of the ids are put in it.
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const int k = verticesByX_[i].index;
            const std::uint8_t low = lowEnds[k];
            const double key = verticesByX_[i].x - dopusk_;
            int before = k - 1;
            if (low & kRingStart) {
                const EdgeRef& at = edges_[k];
                before = k + static_cast<int>(operands_[at.op].rings[at.ring].size()) - 1;
            }
            order[count] = {key, before};
            count += (low & kLowEndOfBefore) != 0;
            order[count] = {key, k};
            count += (low & kLowEndOfOwn) != 0;
        }
        EqualKeysById(order, n);
        return;
    }
    static thread_local struct {
        std::vector<KeyedSide> keyed;
        std::vector<int> start, list;
    } work;
    if (vertexOrder_ != nullptr) {
        // Each side listed at the node of its lower end (either where both have one X), in the
        // order of the ids; the nodes in the order of X are those of the vertices that made them,
        // in the vertices' order (a node has the point of the vertex that made it, so its X).
        // Their lists one after another give the keys in order; the runs of equal ones out of the
        // order of the ids are then put in it, as above. Every side is listed once: should one be
        // missed all the same, they are sorted.
        const int nodeCount = static_cast<int>(nodes_.size());
        std::vector<int>& start = work.start;
        start.assign(static_cast<std::size_t>(nodeCount) + 2, 0);
        int* const list = ReuseFor(work.list, n);
        for (int e = 0; e < n; ++e) ++start[lowNodes[e] + 2];
        for (int m = 0; m < nodeCount; ++m) start[m + 2] += start[m + 1];
        for (int e = 0; e < n; ++e) list[start[lowNodes[e] + 1]++] = e;
        int count = 0;
        for (int i = 0; i < vertexCount_; ++i) {
            const int node = vertexNode_[vertexOrder_[i].index];
            if (node < 0) continue;
            const double key = vertexOrder_[i].x - dopusk_;
            for (int k = start[node]; k < start[node + 1]; ++k) order[count++] = {key, list[k]};
        }
        if (count == n) {
            EqualKeysById(order, n);
            return;
        }
    }
    // Sorted as pairs of the lower X and the side, a third of a side's size.
    KeyedSide* const keyed = ReuseFor(work.keyed, n);
    double lo = INFINITY, hi = -INFINITY;
    for (int e = 0; e < n; ++e) {
        keyed[e] = {keyOf(byId[e]), e};
        lo = std::min(lo, keyed[e].key), hi = std::max(hi, keyed[e].key);
    }
    SortByKey(keyed, order, n, [](const KeyedSide& k) { return k.key; }, lo, hi, work.start);
}

void Overlay::FindCrossings() {
    // Sweep along X over the extents of all sides, widened by the tolerance, in the order of
    // their lower X, equal ones by side id.
    const int n = static_cast<int>(edges_.size());
    static thread_local struct {
        std::vector<SideRef> byId;
        std::vector<KeyedSide> order;
        std::vector<double> lowX, highX, lowY, highY;
        std::vector<std::uint8_t> lowEnds;
        std::vector<int> lowNodes;
    } work;
    SideRef* const byId = ReuseFor(work.byId, n);
    // With a node of its own at every vertex, vertex k starts side k, and each vertex's flags say
    // which of its two sides have their lower end there.
    std::uint8_t* const lowEnds =
        verticesByX_ != nullptr && nodes_.size() == static_cast<std::size_t>(n) ? ReuseFor(work.lowEnds, n) : nullptr;
    // Else the node of each side's lower end (its first where both have one X).
    int* const lowNodes = lowEnds == nullptr ? ReuseFor(work.lowNodes, n) : nullptr;
    for (int op = 0; op < 2; ++op) {
        const Operand& operand = operands_[op];
        for (std::size_t r = 0; r < operand.rings.size(); ++r) {
            const NodeRing& ring = operand.rings[r];
            const int base = operand.edgeBase[r];
            for (std::size_t k = 0, size = ring.size(); k < size; ++k) {
                const int u = ring[k], v = ring[NextInRing(k, size)];
                const int e = base + static_cast<int>(k);
                byId[e] = {nodes_[u], nodes_[v], e, op, u, v};
                if (lowNodes != nullptr) lowNodes[e] = nodes_[u].X <= nodes_[v].X ? u : v;
                if (lowEnds != nullptr) {
                    const double x = nodes_[u].X, before = nodes_[ring[k == 0 ? size - 1 : k - 1]].X;
                    lowEnds[e] = static_cast<std::uint8_t>((x <= nodes_[v].X ? kLowEndOfOwn : 0) |
                                                           (before > x ? kLowEndOfBefore : 0) |
                                                           (k == 0 ? kRingStart : 0));
                }
            }
        }
    }
    // The sides in their order, read where they are: a side's neighbours in its ring, which most
    // of the sides it meets are, lie beside it there.
    KeyedSide* const order = ReuseFor(work.order, n + 1);
    OrderSides(byId, lowEnds, lowNodes, n, order);
    const auto side = [&](int i) -> const SideRef& { return byId[order[i].e]; };
    // The extents apart, each value in an array of its own, and a block of empty ones past the
    // last (see the sweeps).
    double* const lowX = ReuseFor(work.lowX, n + kSweepBlock);
    double* const highX = ReuseFor(work.highX, n + kSweepBlock);
    double* const lowY = ReuseFor(work.lowY, n + kSweepBlock);
    double* const highY = ReuseFor(work.highY, n + kSweepBlock);
    for (int i = 0; i < n; ++i) {
        const SideRef& s = side(i);
        lowX[i] = order[i].key;
        highX[i] = std::max(s.p.X, s.q.X) + dopusk_;
        lowY[i] = std::min(s.p.Y, s.q.Y) - dopusk_;
        highY[i] = std::max(s.p.Y, s.q.Y) + dopusk_;
    }
    for (int i = n; i < n + kSweepBlock; ++i) lowX[i] = INFINITY, lowY[i] = INFINITY, highY[i] = -INFINITY;
    const auto meet = [&](int i, int j) {
        const SideRef &s1 = side(i), &s2 = side(j);
        if (s1.op == s2.op) {
            // Sides of one operand with a common end (neighbours in a ring above all) meet there.
            if (s1.u == s2.u || s1.u == s2.v || s1.v == s2.u || s1.v == s2.v)
                TestFoldedNeighbours(s1, s2);
            else
                TestOwnEdgePair(s1, s2);
        } else if (s1.op == 0) {
            TestEdgePair(s1, s2);
        } else {
            TestEdgePair(s2, s1);
        }
    };
    if (WideSweeps())
        wide::MeetingSides(lowX, highX, lowY, highY, n, meet);
    else
        base::MeetingSides(lowX, highX, lowY, highY, n, meet);
}

void Overlay::TestFoldedNeighbours(const SideRef& a, const SideRef& b) {
    // Two sides of one ring from a common node c: where the far end of one lies within the
    // tolerance of the other, the ring turns back onto itself there (a spike narrower than the
    // tolerance). That end becomes a node of the other side, and the spike, now running one
    // stretch both ways, is dropped with the merged lists. Every vertex comes here: most turn by
    // less than a right angle and are passed over at once, the rest compared squared.
    const int c = a.u == b.u || a.u == b.v ? a.u : a.v;
    const int p = a.u == c ? a.v : a.u, q = b.u == c ? b.v : b.u;
    if (p == q) return;  // both ends in common: a spike of no width
    const XY &at = a.u == c ? a.p : a.q, &pp = a.u == c ? a.q : a.p, &qq = b.u == c ? b.q : b.p;
    const double px = pp.X - at.X, py = pp.Y - at.Y, qx = qq.X - at.X, qy = qq.Y - at.Y;
    if (!(px * qx + py * qy > 0)) return;
    const double cross = px * qy - py * qx, p2 = px * px + py * py, q2 = qx * qx + qy * qy;
    if (!(cross * cross < dopusk_ * dopusk_ * std::max(p2, q2))) return;  // both too far from the other's line
    if (Dist2(pp, qq) < dopusk_ * dopusk_) return;
    // The nearer far end lies on the longer side.
    const bool pOnB = p2 < q2;
    const int node = pOnB ? p : q;
    const SideRef& side = pOnB ? b : a;
    const double along = (px * qx + py * qy) / std::max(p2, q2);  // the foot's place from c, 0..1
    owners_[node] |= kOwnTouch;
    AddSplit(side.e, side.u == c ? along : 1 - along, node, a.op);
}

void Overlay::TestOwnEdgePair(const SideRef& one, const SideRef& two) {
    const EdgeRef& r1 = edges_[one.e];
    const EdgeRef& r2 = edges_[two.e];
    const std::array<int, 2> a{one.u, one.v}, b{two.u, two.v};
    const int e1 = one.e, e2 = two.e;
    if (a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1]) return;
    const XY &pa1 = one.p, &pa2 = one.q, &pb1 = two.p, &pb2 = two.q;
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
    const double tolerance2 = dopusk_ * dopusk_;
    auto onSide = [&](int node, const XY& at, const XY& s1, const XY& s2, int side) {
        double t, dist2;
        if (!FootWithin(at, s1, s2, t, dist2) || !(dist2 < tolerance2)) return;
        touch = true;
        owners_[node] |= kOwnTouch;
        if (Dist2(at, s1) < tolerance2 || Dist2(at, s2) < tolerance2) return;
        AddSplit(side, t, node, r1.op);
    };
    onSide(b[0], pb1, pa1, pa2, e1);
    onSide(b[1], pb2, pa1, pa2, e1);
    onSide(a[0], pa1, pb1, pb2, e2);
    onSide(a[1], pa2, pb1, pb2, e2);
    if (touch) return;
    const double d1 = Orient(pa1, pa2, pb1), d2 = Orient(pa1, pa2, pb2);
    const double d3 = Orient(pb1, pb2, pa1), d4 = Orient(pb1, pb2, pa2);
    if (Straddle(d1, d2, d3, d4))
        throw OperandFailure(r1.op, operands_[r1.op].given[r1.ring], operands_[r2.op].given[r2.ring],
                             "contour crosses itself", "rings cross");
}

void Overlay::TestEdgePair(const SideRef& sa, const SideRef& sb) {
    const std::array<int, 2> a{sa.u, sa.v}, b{sb.u, sb.v};
    const int ea = sa.e, eb = sb.e;
    const XY &pa1 = sa.p, &pa2 = sa.q, &pb1 = sb.p, &pb2 = sb.q;

    // A vertex lying on the other operand's side (not at its ends) is a contact node of that side.
    bool handled = false;
    const double tolerance2 = dopusk_ * dopusk_;
    auto onSide = [&](int node, const XY& at, const XY& s1, const XY& s2, int side, int sideOp,
                      const std::array<int, 2>& ends) {
        if (node == ends[0] || node == ends[1]) return;
        double t, dist2;
        if (!FootWithin(at, s1, s2, t, dist2) || !(dist2 < tolerance2)) return;
        if (Dist2(at, s1) < tolerance2 || Dist2(at, s2) < tolerance2) return;
        AddSplit(side, t, node, sideOp);
        handled = true;
    };
    onSide(b[0], pb1, pa1, pa2, ea, 0, a);
    onSide(b[1], pb2, pa1, pa2, ea, 0, a);
    onSide(a[0], pa1, pb1, pb2, eb, 1, b);
    onSide(a[1], pa2, pb1, pb2, eb, 1, b);
    if (handled) return;
    if (a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1]) return;

    double d1 = Orient(pa1, pa2, pb1), d2 = Orient(pa1, pa2, pb2);
    double d3 = Orient(pb1, pb2, pa1), d4 = Orient(pb1, pb2, pa2);
    if (!Straddle(d1, d2, d3, d4)) return;
    const double t = d3 / (d3 - d4);  // along A
    const double s = d1 / (d1 - d2);  // along B
    const XY x{pa1.X + t * (pa2.X - pa1.X), pa1.Y + t * (pa2.Y - pa1.Y)};
    // A crossing within the tolerance of a node is a contact at that node.
    int node = NodeNear(x);
    if (node < 0) node = AddNode(x, -1, 0, 0, true);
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
