#pragma once
// The working data of one overlay call and its passes. Each call of ClipPolygons builds its own
// Overlay, so calls share nothing.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "geometry/weiler/polygon_data.h"

namespace Weiler::detail {

// Bad operands or tables that do not hold together; counted as one error by the entry.
struct OverlayFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fault of an operand (0 A, 1 B), named with its ring as given (0 the outer ring, k the k-th
// hole) and, for two rings that meet wrongly, the other one: "B, hole 2: contour has no area".
OverlayFailure OperandFailure(int op, int ring, const char* what);
OverlayFailure OperandFailure(int op, int ring, int other, const char* sameRing, const char* twoRings);

// Where a piece of one operand's boundary (from a node to the next node of its ring) lies
// with respect to the other operand. Void: the operand runs the same piece the other way too (a
// neck or a hole along its outer ring narrower than the tolerance); the two bound nothing.
enum class Side : std::uint8_t { Outside, Inside, SharedSame, SharedOpposite, Void };

// Bits of a node's owners: a node of A, a node of B, and a node where an operand meets itself
// (rings of one operand meeting, or two of its stretches closer than the tolerance).
inline constexpr std::uint8_t kOwnerA = 1, kOwnerB = 2, kOwnTouch = 4;
inline bool IsContact(std::uint8_t owners) { return (owners & (kOwnerA | kOwnerB)) == (kOwnerA | kOwnerB); }

// The place after k in a ring of the given size.
inline std::size_t NextInRing(std::size_t k, std::size_t size) { return k + 1 == size ? 0 : k + 1; }

// SignedArea2 of the ring of n points at(0) .. at(n - 1).
template <class At>
double SignedArea2Of(std::size_t n, At at) {
    if (n < 3) return 0;
    // Relative to the first point: project coordinates are large and the products would cancel.
    const Zadachi::XY o = at(0);
    double s = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Zadachi::XY &p = at(i), &q = at(i + 1);
        const double x1 = p.X - o.X, y1 = p.Y - o.Y;
        const double x2 = q.X - o.X, y2 = q.Y - o.Y;
        s += x1 * y2 - x2 * y1;
    }
    return s;
}

// The first n elements of a work array a thread keeps from one overlay to the next, as an earlier
// call left them: most calls need no new memory and nothing cleared. An array far larger than
// needed is given back first, so one huge overlay does not hold its memory for good.
template <class T>
T* ReuseFor(std::vector<T>& v, std::size_t n) {
    if (v.size() < n || v.size() / 4 > n + 4096) {
        std::vector<T>().swap(v);
        v.resize(n);
    }
    return v.data();
}

// Copies the n items of from to to, counted into count buckets by key(item), a number from lo to
// hi: a bucket's keys all below the next bucket's, each bucket's items in their order in from.
// Bucket b ends at start[b] and begins where the one before ends.
template <class T, class Key>
void BucketByKey(const T* from, T* to, int n, Key key, double lo, double hi, int count, std::vector<int>& start) {
    const double scale = hi > lo ? count / (hi - lo) : 0;
    // Keys that differ by next to nothing (subnormal) make the scale infinite, and t infinite or
    // not a number: all of them go to the last bucket.
    auto bucketOf = [&](double k) {
        const double t = (k - lo) * scale;
        return t < count - 1 ? static_cast<int>(t) : count - 1;
    };
    // Each bucket's start, moved on to its end as the items are counted in.
    start.assign(count + 1, 0);
    for (int i = 0; i < n; ++i) ++start[bucketOf(key(from[i])) + 1];
    for (int b = 0; b < count; ++b) start[b + 1] += start[b];
    for (int i = 0; i < n; ++i) to[start[bucketOf(key(from[i]))]++] = from[i];
}

// Copies the n items of from to to in the order of key(item), a number from lo to hi; equal keys
// keep their order: counted into buckets, then each bucket sorted on its own. Start: work space.
template <class T, class Key>
void SortByKey(const T* from, T* to, int n, Key key, double lo, double hi, std::vector<int>& start) {
    const int count = std::max(1, n / 2);
    BucketByKey(from, to, n, key, lo, hi, count, start);
    auto less = [&](const T& x, const T& y) { return key(x) < key(y); };
    // A large bucket is sorted apart; the small ones (nearly all) by one pass of insertion over
    // every item, in which an item never passes one of a bucket before its own (whose keys are all
    // lower), rather than a pass per bucket, whose sizes no branch predictor could learn.
    for (int b = 0; b < count; ++b) {
        T* const first = to + (b == 0 ? 0 : start[b - 1]);
        T* const last = to + start[b];
        if (last - first > 32) std::stable_sort(first, last, less);
    }
    for (T* i = to + 1; i < to + n; ++i) {
        if (!less(*i, *(i - 1))) continue;
        const T item = *i;
        T* j = i;
        for (; j > to && less(item, *(j - 1)); --j) *j = *(j - 1);
        *j = item;
    }
}

// Removes the spikes of no width (a node, the next and the same node again) from a closed ring of
// nodes, and repeated nodes.
void DropBacktracks(std::vector<int>& ring);

class Overlay {
public:
    Overlay(std::uint8_t operation, double dopusk);
    // Runs every pass; throws OverlayFailure.
    std::vector<Polygon> Run(const Polygon& a, const Polygon& b, std::vector<PolygonSources>& sources);

private:
    using XY = Zadachi::XY;
    using NodeRing = std::vector<int>;

    struct Operand {
        std::vector<NodeRing> rings;    // node ids of the vertices; ring 0 is the outer one
        std::vector<int> given;         // each ring's place in the operand as given
        std::vector<int> edgeBase;      // global id of each ring's first side
        std::vector<NodeRing> merged;   // the vertices with the contact nodes of their sides
        std::vector<std::vector<Side>> sides;  // side of the piece that starts at merged[k]
    };
    // A contact node on a side: the side's global id, its place along the side, the node.
    struct Split {
        int edge;
        double t;
        int node;
    };
    struct EdgeRef {
        int op, ring, index;
    };
    // Sides of one operand banded by X for the inside test.
    struct BandIndex {
        double x0 = 0, scale = 1;  // bands per metre
        int count = 1;
        std::vector<int> start;                  // count + 1 offsets into pieces; empty until built
        std::vector<std::pair<int, int>> pieces;  // node pairs
        int direct = 0;                          // points answered before it was built
    };
    struct DirectedEdge {
        int from, to;
    };
    // An operand's ring after the checks, with each point's place in the ring as given.
    struct PreparedRing {
        std::vector<XY> points;
        std::vector<int> index;
        int source = 0;  // 0 the outer ring, k the k-th hole as given
    };

    // Preparation: checks, coordinates relative to the origin, outer clockwise, holes anticlockwise.
    std::vector<PreparedRing> PrepareOperand(const Polygon& p, int op) const;
    // A vertex (its place among A's rings, then B's, in their order) and its X.
    struct VertexByX {
        double x;
        int index;
    };
    // Which vertices have another vertex closer than the tolerance: one flag each, valid until the
    // next call in this thread. ByX: the vertices in the order of X, equal ones by place, valid as
    // long.
    // The pairs of vertices that near: partnerStart_ and partners_.
    const char* MarkCloseVertices(const std::vector<PreparedRing>& ringsA, const std::vector<PreparedRing>& ringsB,
                                  std::size_t points, const VertexByX*& byX);
    // Nodes of an operand's vertices; B's vertices within the tolerance of A's take A's nodes.
    // Close: the flags of its vertices from MarkCloseVertices. FirstVertex: the place of its first
    // vertex among all (vertexNode_ gets the node each of them makes).
    void BuildOperandTables(int op, const std::vector<PreparedRing>& rings, const char* close, int firstVertex);
    // Crossings, vertices on sides and crossings of an operand's own sides.
    void FindCrossings();
    // A side as the crossing search reads it: its ends' points and nodes, its id and operand.
    struct SideRef {
        XY p, q;
        int e, op, u, v;
    };
    // The sides in the order of their lower X less the tolerance, equal ones by id, into order
    // (room for n + 1), read from the vertices' order. LowEnds (when each vertex has a node of
    // its own, else null): which sides have their lower end at each vertex.
    struct KeyedSide {
        double key;
        int e;
    };
    // LowNodes (where lowEnds is null): the node of each side's lower end.
    void OrderSides(const SideRef* byId, const std::uint8_t* lowEnds, const int* lowNodes, int n, KeyedSide* order);
    // Sides in the order of their keys: the few runs of equal keys out of the order of the ids put in it.
    static void EqualKeysById(KeyedSide* order, int n);
    void TestEdgePair(const SideRef& a, const SideRef& b);
    void TestOwnEdgePair(const SideRef& a, const SideRef& b);
    // Two sides of one operand that have one end in common.
    void TestFoldedNeighbours(const SideRef& a, const SideRef& b);
    void AddSplit(int edge, double t, int node, int op);
    // The merged node lists: each vertex followed by the contact nodes of its side, in order.
    void BuildNewTochki(int op);
    void BuildBandIndex(int op);
    // Whether p lies inside operand op. The first few points are answered from all its pieces,
    // the others from its band index, built then: most overlays ask only at the few contact
    // nodes, where the index would cost more than it saves.
    bool IsInside(int op, const XY& p);
    // The pieces an operand runs both ways are Void; every other side is set by MarkSides.
    void MarkDoubledPieces(int op);
    // Classification of every piece against the other operand.
    void MarkSides(int op);
    void BuildResult(std::vector<Polygon>& result, std::vector<PolygonSources>& sources) const;
    void TracePass(const std::vector<DirectedEdge>& edges, std::vector<Polygon>& result,
                   std::vector<PolygonSources>& sources) const;
    // Cleaning of a traced ring (repeated points, spikes); false when nothing is left of it,
    // else with twice its signed area.
    bool FinishRing(NodeRing& ring, double& area2) const;
    double RingArea2(const NodeRing& ring) const;
    // The cells that meet the square of the tolerance round a point.
    struct CellWindow {
        std::int64_t x0, x1, y0, y1;
    };
    // Nodes by cells of twice the tolerance: the nearest node closer than the tolerance to a
    // point (-1 when there is none), and a new node.
    // Only the nodes listed in the cells are searched.
    int NearestNode(const XY& p) const { return NearestNode(p, WindowOf(p)); }
    int NearestNode(const XY& p, const CellWindow& window) const;
    // The same while every node is a vertex's, from the nodes the partners of the given vertex made.
    int NearestMade(const XY& p, int vertex) const;
    // Node n in place of id when it is closer to p than best2 (squared), or as close and made first.
    void Nearer(const XY& p, int n, int& id, double& best2) const {
        const double dx = nodes_[n].X - p.X, dy = nodes_[n].Y - p.Y;
        if (std::fabs(dx) > dopusk_ || std::fabs(dy) > dopusk_) return;  // the distance is at least either
        const double d2 = dx * dx + dy * dy;
        if (d2 < best2 || (d2 == best2 && id >= 0 && n < id)) best2 = d2, id = n;
    }
    // The same among all nodes, listed or not.
    int NodeNear(const XY& p);
    // A new node at p from the given point of an operand (operand -1: a crossing), listed in the
    // cells or left for NodeNear to list (only while no node made before it is listed).
    int AddNode(const XY& p, int operand, int ring, int index, bool listed);
    void ListNode(int id);
    CellWindow WindowOf(const XY& p) const {
        return {CellOf(p.X - dopusk_), CellOf(p.X + dopusk_), CellOf(p.Y - dopusk_), CellOf(p.Y + dopusk_)};
    }
    // Any monotone map to cells will do: a search covers the cells of p - dopusk_ to p + dopusk_.
    std::int64_t CellOf(double v) const {
        const double t = v * cellScale_;
        const auto c = static_cast<std::int64_t>(t);
        return c - static_cast<std::int64_t>(t < static_cast<double>(c));  // floor, with no branch to guess
    }
    // The first node of a cell (-1 for none); the slot of a cell, made when missing.
    int CellHead(std::uint64_t key) const;
    int& CellSlot(std::uint64_t key);
    void ReserveCells(std::size_t nodes);

    std::uint8_t operation_;
    double dopusk_;
    // The vertices by X from MarkCloseVertices when no vertex has another near, so that vertex k
    // is node k and side k starts there; null when some do.
    const VertexByX* verticesByX_ = nullptr;
    // The same whether or not, their number, and the node each vertex made (-1: it took another's
    // or none): the nodes in the order of X are those of the vertices that made them.
    const VertexByX* vertexOrder_ = nullptr;
    int vertexCount_ = 0;
    std::vector<int> vertexNode_;
    // Vertex k's partners, the vertices near it, are partners_[partnerStart_[k]] up to
    // partners_[partnerStart_[k + 1]]: valid until the next call in this thread.
    const int* partnerStart_ = nullptr;
    const int* partners_ = nullptr;
    double cellScale_ = 0;  // cells per metre: 1 / (2 * dopusk_)
    XY origin_;
    std::vector<XY> nodes_;
    std::vector<std::uint8_t> owners_;  // kOwnerA, kOwnerB, kOwnTouch
    std::vector<VertexSource> sources_;
    Operand operands_[2];
    std::vector<EdgeRef> edges_;
    std::vector<Split> splits_;
    BandIndex bands_[2];
    // The cells: an open-addressed table (a power of two in size) of cell keys and the first
    // node of each, the other nodes of a cell linked through cellNext_.
    struct Cell {
        std::uint32_t key = 0;  // the low half of the key: two cells that share it share a list
        int head = -1;          // -1: a free slot
    };
    std::vector<Cell> cells_;
    std::size_t cellsUsed_ = 0;
    // One bit for each key modulo its size, set for every key in the table: most cells a search
    // looks at are empty, and this answers for them without touching the larger table.
    std::vector<std::uint64_t> cellBits_;
    std::vector<int> cellNext_;
    int unlisted_ = 0;           // nodes 0 to unlisted_ - 1 are not yet in the cells
    int directSearches_ = 0;     // NodeNear's searches of all nodes
};

}  // namespace Weiler::detail
