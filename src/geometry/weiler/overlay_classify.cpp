// Where every piece of each boundary lies with respect to the other operand.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "geometry/weiler/overlay.h"

namespace Weiler::detail {

namespace {
// The band of an abscissa, those outside the index in its first or last band. The floor is
// taken through the integer conversion (a library call otherwise, twice for every piece). Any
// monotone map will do: a piece is listed in every band from its one end's to its other's.
template <class Index>
int BandOf(const Index& index, double x) {
    const double t = (x - index.x0) * index.scale;
    if (!(t > 0)) return 0;
    if (!(t < index.count)) return index.count - 1;
    return static_cast<int>(t);
}
}  // namespace

void Overlay::BuildBandIndex(int op) {
    BandIndex& index = bands_[op];
    const Operand& operand = operands_[op];
    double minX = INFINITY, maxX = -INFINITY;
    std::size_t pieces = 0;
    for (const NodeRing& ring : operand.merged) {
        pieces += ring.size();
        for (int n : ring) minX = std::min(minX, nodes_[n].X), maxX = std::max(maxX, nodes_[n].X);
    }
    index.x0 = minX;
    index.count = static_cast<int>(std::clamp<std::size_t>(pieces / 4, 1, 4096));
    index.scale = 1 / std::max((maxX - minX) / index.count, 1e-12);
    // The band of every node of the rings, in their order, then the count of each band's pieces
    // and the pieces themselves.
    std::vector<int> bandOfNode;
    bandOfNode.reserve(pieces);
    for (const NodeRing& ring : operand.merged)
        for (int n : ring) bandOfNode.push_back(BandOf(index, nodes_[n].X));
    index.start.assign(index.count + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> fill(index.start.begin(), index.start.end() - 1);
        std::size_t first = 0;
        for (const NodeRing& ring : operand.merged) {
            const std::size_t size = ring.size();
            for (std::size_t k = 0; k < size; ++k) {
                const std::size_t next = NextInRing(k, size);
                int b1 = bandOfNode[first + k], b2 = bandOfNode[first + next];
                if (b1 > b2) std::swap(b1, b2);
                if (pass == 0) {
                    for (int b = b1; b <= b2; ++b) ++index.start[b + 1];
                } else {
                    for (int b = b1; b <= b2; ++b) index.pieces[fill[b]++] = {ring[k], ring[next]};
                }
            }
            first += size;
        }
        if (pass == 0) {
            for (int b = 0; b < index.count; ++b) index.start[b + 1] += index.start[b];
            index.pieces.resize(index.start.back());
        }
    }
}

namespace {
// Whether the side u-v crosses the ray from p towards growing Y.
bool CrossesRay(const Zadachi::XY& u, const Zadachi::XY& v, const Zadachi::XY& p) {
    if ((u.X > p.X) == (v.X > p.X)) return false;
    const double y = u.Y + (p.X - u.X) * (v.Y - u.Y) / (v.X - u.X);
    return p.Y < y;
}
}  // namespace

bool Overlay::IsInside(int op, const XY& p) {
    // Crossing number of a ray towards growing Y; holes count by parity. Every piece the ray
    // can cross is in p's band, so either way the same pieces count.
    constexpr int kDirect = 4;
    BandIndex& index = bands_[op];
    bool inside = false;
    if (index.start.empty()) {
        if (index.direct++ < kDirect) {
            // Each piece from the end of the one before: one point read a piece.
            for (const NodeRing& ring : operands_[op].merged) {
                if (ring.empty()) continue;
                XY u = nodes_[ring[0]];
                for (std::size_t k = 1, size = ring.size(); k <= size; ++k) {
                    const XY v = nodes_[ring[k == size ? 0 : k]];
                    if (CrossesRay(u, v, p)) inside = !inside;
                    u = v;
                }
            }
            return inside;
        }
        BuildBandIndex(op);
    }
    const int b = BandOf(index, p.X);
    for (int k = index.start[b]; k < index.start[b + 1]; ++k)
        if (CrossesRay(nodes_[index.pieces[k].first], nodes_[index.pieces[k].second], p)) inside = !inside;
    return inside;
}

namespace {
std::uint64_t PieceKey(int u, int v) { return (static_cast<std::uint64_t>(u) << 32) | static_cast<std::uint32_t>(v); }
}  // namespace

void Overlay::MarkDoubledPieces(int op) {
    Operand& operand = operands_[op];
    operand.sides.assign(operand.merged.size(), {});
    for (std::size_t r = 0; r < operand.merged.size(); ++r) operand.sides[r].assign(operand.merged[r].size(), Side::Outside);
    // Only where the operand meets itself can it run a piece both ways: a stretch snapped onto
    // another of its own (a neck, a hole along its outer ring) between two such nodes.
    std::unordered_set<std::uint64_t> touching;
    for (const NodeRing& ring : operand.merged)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const int u = ring[k], v = ring[NextInRing(k, ring.size())];
            if (owners_[u] & owners_[v] & kOwnTouch) touching.insert(PieceKey(u, v));
        }
    if (touching.empty()) return;
    for (std::size_t r = 0; r < operand.merged.size(); ++r) {
        const NodeRing& ring = operand.merged[r];
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const int u = ring[k], v = ring[NextInRing(k, ring.size())];
            if ((owners_[u] & owners_[v] & kOwnTouch) && touching.count(PieceKey(v, u))) operand.sides[r][k] = Side::Void;
        }
    }
}

void Overlay::MarkSides(int op) {
    const int other = 1 - op;
    const auto key = PieceKey;
    // Pieces of the other operand between two contact nodes: candidates for a shared stretch,
    // and the pieces it runs both ways, where it has no inside on either hand.
    std::unordered_set<std::uint64_t> shared, voided;
    for (std::size_t r = 0; r < operands_[other].merged.size(); ++r) {
        const NodeRing& ring = operands_[other].merged[r];
        for (std::size_t k = 0; k < ring.size(); ++k) {
            int u = ring[k], v = ring[NextInRing(k, ring.size())];
            if (IsContact(owners_[u]) && IsContact(owners_[v]))
                (operands_[other].sides[r][k] == Side::Void ? voided : shared).insert(key(u, v));
        }
    }
    Operand& operand = operands_[op];
    for (std::size_t r = 0; r < operand.merged.size(); ++r) {
        const NodeRing& ring = operand.merged[r];
        auto& sides = operand.sides[r];
        bool known = false;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            if (sides[k] == Side::Void) {
                known = false;
                continue;
            }
            const int u = ring[k], v = ring[NextInRing(k, ring.size())];
            const bool contactU = IsContact(owners_[u]);
            if (contactU && IsContact(owners_[v])) {
                if (shared.count(key(u, v))) {
                    sides[k] = Side::SharedSame, known = false;
                    continue;
                }
                if (shared.count(key(v, u))) {
                    sides[k] = Side::SharedOpposite, known = false;
                    continue;
                }
                if (voided.count(key(u, v))) {  // each way there, so the reverse is there too
                    sides[k] = Side::Outside, known = false;
                    continue;
                }
            }
            // Away from the other boundary the side only changes at a contact node.
            if (known && !contactU) {
                sides[k] = sides[k - 1];
                continue;
            }
            const XY mid{(nodes_[u].X + nodes_[v].X) / 2, (nodes_[u].Y + nodes_[v].Y) / 2};
            sides[k] = IsInside(other, mid) ? Side::Inside : Side::Outside;
            known = true;
        }
    }
}

}  // namespace Weiler::detail
