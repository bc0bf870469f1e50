// Preparation of the operands and the order of the passes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "geometry/weiler/overlay.h"
#include "geometry/weiler/overlay_lanes.h"

namespace Weiler {

double SignedArea2(const Ring& ring) {
    return detail::SignedArea2Of(ring.size(), [&](std::size_t i) -> const Zadachi::XY& { return ring[i]; });
}

namespace detail {

namespace {
std::string RingName(int ring) { return ring == 0 ? std::string("outer ring") : "hole " + std::to_string(ring); }
}  // namespace

OverlayFailure OperandFailure(int op, int ring, const char* what) {
    return OverlayFailure(std::string(op == 0 ? "A, " : "B, ") + RingName(ring) + ": " + what);
}

OverlayFailure OperandFailure(int op, int ring, int other, const char* sameRing, const char* twoRings) {
    if (other == ring) return OperandFailure(op, ring, sameRing);
    const int first = std::min(ring, other), second = std::max(ring, other);
    return OverlayFailure(std::string(op == 0 ? "A, " : "B, ") + RingName(first) + " and " + RingName(second) + ": " +
                          twoRings);
}

Overlay::Overlay(std::uint8_t operation, double dopusk)
    : operation_(operation), dopusk_(std::isfinite(dopusk) && dopusk > 0 ? dopusk : 0) {}

std::vector<Polygon> Overlay::Run(const Polygon& a, const Polygon& b, std::vector<PolygonSources>& sources) {
    if (!a.outer.empty()) origin_ = a.outer.front();
    if (!std::isfinite(origin_.X) || !std::isfinite(origin_.Y))
        throw OperandFailure(0, 0, "coordinate is not a number");
    // A tolerance too small for the coordinates to show becomes the smallest they do.
    double size = 0;
    for (const Ring* ring : {&a.outer, &b.outer})
        for (const XY& q : *ring) size = std::max({size, std::fabs(q.X - origin_.X), std::fabs(q.Y - origin_.Y)});
    dopusk_ = std::max(dopusk_, 1e-12 * size);
    if (!(dopusk_ > 0)) dopusk_ = 1e-300;
    cellScale_ = 1 / (2 * dopusk_);
    auto ringsA = PrepareOperand(a, 0);
    auto ringsB = PrepareOperand(b, 1);
    std::size_t points = 0;
    for (const auto* rings : {&ringsA, &ringsB})
        for (const PreparedRing& ring : *rings) points += ring.points.size();
    nodes_.reserve(points + points / 4);
    owners_.reserve(points + points / 4);
    sources_.reserve(points + points / 4);
    cellNext_.reserve(points + points / 4);
    edges_.reserve(points);
    const VertexByX* byX = nullptr;
    const char* close = MarkCloseVertices(ringsA, ringsB, points, byX);
    // The vertices' nodes go to the cells only when the crossings need them: a vertex with others
    // near finds their nodes among the pairs the marking found.
    const auto closeCount = static_cast<std::size_t>(std::count(close, close + points, 1));
    // With none near, every vertex is a node of its own, in the same order, and starts its side:
    // the crossing search reads the order of its sides from that of the vertices.
    if (closeCount == 0) verticesByX_ = byX;
    vertexOrder_ = byX;
    vertexCount_ = static_cast<int>(points);
    vertexNode_.assign(points, -1);
    ReserveCells(0);
    BuildOperandTables(0, ringsA, close, 0);
    std::size_t countA = 0;
    for (const PreparedRing& ring : ringsA) countA += ring.points.size();
    BuildOperandTables(1, ringsB, close + countA, static_cast<int>(countA));
    FindCrossings();
    for (int op = 0; op < 2; ++op) BuildNewTochki(op);
    MarkDoubledPieces(0);
    MarkDoubledPieces(1);
    MarkSides(0);
    MarkSides(1);
    std::vector<Polygon> result;
    BuildResult(result, sources);
    return result;
}

std::vector<Overlay::PreparedRing> Overlay::PrepareOperand(const Polygon& p, int op) const {
    std::vector<PreparedRing> rings;
    rings.reserve(p.inners.size() + 1);
    for (std::size_t r = 0; r <= p.inners.size(); ++r) {
        const Ring& src = r == 0 ? p.outer : p.inners[r - 1];
        if (r > 0 && src.empty()) continue;  // a hole without points is none
        PreparedRing prepared;
        prepared.source = static_cast<int>(r);
        std::vector<XY>& ring = prepared.points;
        ring.reserve(src.size());
        prepared.index.reserve(src.size());
        double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
        for (std::size_t i = 0; i < src.size(); ++i) {
            const XY& q = src[i];
            if (!std::isfinite(q.X) || !std::isfinite(q.Y))
                throw OperandFailure(op, prepared.source, "coordinate is not a number");
            XY rel{q.X - origin_.X, q.Y - origin_.Y};
            if (!ring.empty() && ring.back() == rel) continue;
            ring.push_back(rel);
            prepared.index.push_back(static_cast<int>(i));
            minX = std::min(minX, rel.X), maxX = std::max(maxX, rel.X);
            minY = std::min(minY, rel.Y), maxY = std::max(maxY, rel.Y);
        }
        while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back(), prepared.index.pop_back();
        if (ring.size() < 3) throw OperandFailure(op, prepared.source, "contour has fewer than 3 points");
        double area2 = SignedArea2(ring);
        const double extent = std::max(maxX - minX, maxY - minY);
        // Only a ring whose area vanishes beside its size has none: thin slivers are contours too.
        if (!(std::fabs(area2) > 1e-20 * extent * extent))
            throw OperandFailure(op, prepared.source, "contour has no area");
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


namespace {
// A cell's key, which is also where its search in the table starts: both indices mixed, so that
// the cells a ring passes, a few rows or columns apart, spread over the table instead of piling
// into one long run of slots. Two cells of one key share a list, which costs a few distances and
// changes no answer.
std::uint64_t CellKey(std::int64_t cx, std::int64_t cy) {
    auto h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(cy);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}
}  // namespace

void Overlay::ReserveCells(std::size_t nodes) {
    std::size_t size = 16;
    while (size < 2 * nodes) size *= 2;
    if (size <= cells_.size()) return;
    // The bits grow with the table (8 a slot): set again from the keys moved over.
    cellBits_.assign(size / 8, 0);
    const std::size_t bits = cellBits_.size() * 64 - 1;
    std::vector<Cell> old = std::exchange(cells_, std::vector<Cell>(size));
    const std::size_t mask = size - 1;
    for (const Cell& c : old) {
        if (c.head < 0) continue;
        std::size_t i = static_cast<std::size_t>(c.key) & mask;
        while (cells_[i].head >= 0) i = (i + 1) & mask;
        cells_[i] = c;
        const std::size_t bit = static_cast<std::size_t>(c.key) & bits;
        cellBits_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
}

int Overlay::CellHead(std::uint64_t key) const {
    const std::size_t bit = static_cast<std::size_t>(key) & (cellBits_.size() * 64 - 1);
    if (!((cellBits_[bit >> 6] >> (bit & 63)) & 1)) return -1;
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(key) & mask; cells_[i].head >= 0; i = (i + 1) & mask)
        if (cells_[i].key == static_cast<std::uint32_t>(key)) return cells_[i].head;
    return -1;
}

int& Overlay::CellSlot(std::uint64_t key) {
    if (2 * (cellsUsed_ + 1) > cells_.size()) ReserveCells(cellsUsed_ + 1);
    const std::size_t bit = static_cast<std::size_t>(key) & (cellBits_.size() * 64 - 1);
    cellBits_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    const std::size_t mask = cells_.size() - 1;
    std::size_t i = static_cast<std::size_t>(key) & mask;
    for (; cells_[i].head >= 0; i = (i + 1) & mask)
        if (cells_[i].key == static_cast<std::uint32_t>(key)) return cells_[i].head;
    cells_[i].key = static_cast<std::uint32_t>(key);
    ++cellsUsed_;
    return cells_[i].head;
}

int Overlay::NearestNode(const XY& p, const CellWindow& window) const {
    // Every node closer than the tolerance lies in a cell that meets the square of the
    // tolerance round p: at most two cells each way. The nearest wins, the first made of equals.
    // Distances are compared squared: only their order counts.
    int id = -1;
    double best2 = dopusk_ * dopusk_;
    for (std::int64_t cx = window.x0; cx <= window.x1; ++cx) {
        for (std::int64_t cy = window.y0; cy <= window.y1; ++cy)
            for (int n = CellHead(CellKey(cx, cy)); n >= 0; n = cellNext_[n]) Nearer(p, n, id, best2);
    }
    return id;
}

int Overlay::NearestMade(const XY& p, int vertex) const {
    // Every node so far is a vertex's, at that vertex: those closer than the tolerance are among
    // the nodes its partners made. The same answer as the cells give.
    int id = -1;
    double best2 = dopusk_ * dopusk_;
    for (int k = partnerStart_[vertex]; k < partnerStart_[vertex + 1]; ++k)
        if (const int n = vertexNode_[partners_[k]]; n >= 0) Nearer(p, n, id, best2);
    return id;
}

int Overlay::AddNode(const XY& p, int operand, int ring, int index, bool listed) {
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back(p);
    owners_.push_back(0);
    sources_.push_back({operand, ring, index, id});
    cellNext_.push_back(-1);
    // Nodes left out of the cells are the first ones made: one made later is listed at once.
    if (!listed && id == unlisted_)
        unlisted_ = id + 1;
    else
        ListNode(id);
    return id;
}

void Overlay::ListNode(int id) {
    const XY& p = nodes_[id];
    int& head = CellSlot(CellKey(CellOf(p.X), CellOf(p.Y)));
    cellNext_[id] = head;
    head = id;
}

int Overlay::NodeNear(const XY& p) {
    if (unlisted_ > 0) {
        // The first few points are compared with every node; then the nodes not yet in the
        // cells go there, which costs about as much as a few dozen such comparisons.
        constexpr int kDirect = 8;
        if (directSearches_ < kDirect) {
            ++directSearches_;
            int id = -1;
            double best2 = dopusk_ * dopusk_;
            for (int n = 0, count = static_cast<int>(nodes_.size()); n < count; ++n) {
                const double dx = nodes_[n].X - p.X, dy = nodes_[n].Y - p.Y;
                if (std::fabs(dx) > dopusk_ || std::fabs(dy) > dopusk_) continue;
                const double d2 = dx * dx + dy * dy;
                if (d2 < best2) best2 = d2, id = n;  // in the order made: the first of equals stays
            }
            return id;
        }
        ReserveCells(nodes_.size() + nodes_.size() / 4);
        for (int id = 0; id < unlisted_; ++id) ListNode(id);
        unlisted_ = 0;
    }
    return NearestNode(p);
}

const char* Overlay::MarkCloseVertices(const std::vector<PreparedRing>& ringsA, const std::vector<PreparedRing>& ringsB,
                                       std::size_t points, const VertexByX*& byX) {
    // The vertices ordered by X, each compared with those after it less than the tolerance
    // further along X.
    using Vertex = VertexByX;
    static thread_local struct {
        std::vector<Vertex> given, sorted;
        std::vector<double> y, sortedX, sortedY;
        std::vector<int> start, partnerStart, partners;
        std::vector<char> close;
        std::vector<std::pair<int, int>> pairs;
    } work;
    // Pairs as many as the comparisons: a cluster of vertices all near each other has them all.
    if (work.pairs.capacity() / 4 > points + 4096) std::vector<std::pair<int, int>>().swap(work.pairs);
    work.pairs.clear();
    const int m = static_cast<int>(points);
    Vertex* const given = ReuseFor(work.given, points);
    double* const y = ReuseFor(work.y, points);
    double lo = INFINITY, hi = -INFINITY;
    {
        int k = 0;
        for (const auto* rings : {&ringsA, &ringsB})
            for (const PreparedRing& ring : *rings)
                for (const XY& q : ring.points) {
                    given[k] = {q.X, k};
                    y[k++] = q.Y;
                    lo = std::min(lo, q.X), hi = std::max(hi, q.X);
                }
    }
    Vertex* const sorted = ReuseFor(work.sorted, points);
    SortByKey(given, sorted, m, [](const Vertex& v) { return v.x; }, lo, hi, work.start);
    byX = sorted;
    // X and Y in that order, each in an array of its own, and a block past the last vertex too far
    // for any (see the sweeps).
    double* const xs = ReuseFor(work.sortedX, points + kSweepBlock);
    double* const ys = ReuseFor(work.sortedY, points + kSweepBlock);
    for (int i = 0; i < m; ++i) xs[i] = sorted[i].x, ys[i] = y[sorted[i].index];
    for (int i = m; i < m + kSweepBlock; ++i) xs[i] = INFINITY, ys[i] = 0;
    // A little wider than the tolerance: a vertex left unmarked must be farther from every other
    // than any search takes for near.
    const double reach = dopusk_ * (1 + 1e-9), reach2 = reach * reach;
    work.close.assign(points, 0);
    char* const close = work.close.data();
    const auto pair = [&](int a, int b) {
        const int u = sorted[a].index, v = sorted[b].index;
        close[u] = close[v] = 1;
        work.pairs.push_back({u, v});
    };
    if (WideSweeps())
        wide::NearPairs(xs, ys, m, reach, reach2, pair);
    else
        base::NearPairs(xs, ys, m, reach, reach2, pair);
    // Each vertex's partners in the pairs: those of vertex k from partnerStart_[k] to
    // partnerStart_[k + 1].
    int* const start = ReuseFor(work.partnerStart, points + 2);
    std::fill(start, start + points + 2, 0);
    for (const auto& [u, v] : work.pairs) ++start[u + 2], ++start[v + 2];
    for (std::size_t k = 2; k < points + 2; ++k) start[k] += start[k - 1];
    int* const partners = ReuseFor(work.partners, 2 * work.pairs.size());
    for (const auto& [u, v] : work.pairs) partners[start[u + 1]++] = v, partners[start[v + 1]++] = u;
    partnerStart_ = start;
    partners_ = partners;
    return close;
}

[[gnu::flatten]] void Overlay::BuildOperandTables(int op, const std::vector<PreparedRing>& rings,
                                                  const char* close, int firstVertex) {
    int* made = vertexNode_.data() + firstVertex;
    Operand& operand = operands_[op];
    const std::uint8_t bit = op == 0 ? kOwnerA : kOwnerB;
    for (const PreparedRing& ring : rings) {
        const char* const near = close;
        int* const madeHere = made;
        close += ring.points.size();
        made += ring.points.size();
        NodeRing ids;
        ids.reserve(ring.points.size());
        const std::size_t size = ring.points.size();
        const int vertex0 = static_cast<int>(madeHere - vertexNode_.data());
        for (std::size_t i = 0; i < size; ++i) {
            const XY& q = ring.points[i];
            // Any node within the tolerance stands for this vertex: A's for B's vertices, and
            // the same operand's where its rings meet (a hole touching its outer ring). Such a
            // node is one a vertex near it made. A vertex with no other that near is a node of
            // its own. Only a later search for a crossing needs the nodes in the cells.
            int id = near[i] ? NearestMade(q, vertex0 + static_cast<int>(i)) : -1;
            if (id < 0) madeHere[i] = id = AddNode(q, op, ring.source, ring.index[i], false);
            if (!ids.empty() && ids.back() == id) continue;
            if (owners_[id] & bit) owners_[id] |= kOwnTouch;  // met again: the operand touches itself
            owners_[id] |= bit;
            ids.push_back(id);
        }
        DropBacktracks(ids);
        if (ids.size() < 3) {
            // A ring narrower than the tolerance bounds no area: a hole of no width is dropped,
            // an outer ring of none leaves the operand empty.
            if (ring.source != 0) continue;
            return;  // the outer ring comes first: nothing of the operand is listed yet
        }
        operand.edgeBase.push_back(static_cast<int>(edges_.size()));
        for (int i = 0; i < static_cast<int>(ids.size()); ++i)
            edges_.push_back({op, static_cast<int>(operand.rings.size()), i});
        operand.rings.push_back(std::move(ids));
        operand.given.push_back(ring.source);
    }
}

}  // namespace detail
}  // namespace Weiler
