// The packed R-tree: sort-tile-recursive grouping of the boxes, level by level.

#include "model/spatial/box_tree.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace model_detail {

namespace {

constexpr int kFanout = 16;

bool Meets(const BoxTree::Box& a, const BoxTree::Box& b) {
    return a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY;
}

// Orders the items into groups of kFanout: slices of neighbours along X, each slice ordered
// along Y.
template <class CenterX, class CenterY>
void TileOrder(std::vector<int>& items, CenterX cx, CenterY cy) {
    const std::size_t n = items.size();
    const std::size_t groups = (n + kFanout - 1) / kFanout;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(groups))));
    const std::size_t perSlice = slices == 0 ? n : ((groups + slices - 1) / slices) * kFanout;
    std::sort(items.begin(), items.end(), [&](int a, int b) { return cx(a) < cx(b); });
    for (std::size_t s = 0; s < n; s += perSlice) {
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(s);
        const auto last = items.begin() + static_cast<std::ptrdiff_t>(std::min(n, s + perSlice));
        std::sort(first, last, [&](int a, int b) { return cy(a) < cy(b); });
    }
}

}  // namespace

BoxTree::BoxTree(const std::vector<Box>& boxes) : boxes_(boxes) {
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const Box& b = boxes[static_cast<std::size_t>(i)];
        if (!std::isnan(b.minX) && !std::isnan(b.minY) && !std::isnan(b.maxX) && !std::isnan(b.maxY))
            entries_.push_back(i);
    }
    if (entries_.empty()) return;
    TileOrder(
        entries_, [&](int i) { return boxes_[static_cast<std::size_t>(i)].minX + boxes_[static_cast<std::size_t>(i)].maxX; },
        [&](int i) { return boxes_[static_cast<std::size_t>(i)].minY + boxes_[static_cast<std::size_t>(i)].maxY; });
    // Nodes over runs of kFanout children; the boxes of children ordered and grouped again above.
    auto group = [](int count, auto boxOf) {
        std::vector<Node> nodes;
        nodes.reserve(static_cast<std::size_t>((count + kFanout - 1) / kFanout));
        for (int first = 0; first < count; first += kFanout) {
            Node node;
            node.first = first;
            node.count = std::min(kFanout, count - first);
            node.box = boxOf(first);
            for (int k = first + 1; k < first + node.count; ++k) {
                const Box& b = boxOf(k);
                node.box.minX = std::min(node.box.minX, b.minX), node.box.maxX = std::max(node.box.maxX, b.maxX);
                node.box.minY = std::min(node.box.minY, b.minY), node.box.maxY = std::max(node.box.maxY, b.maxY);
            }
            nodes.push_back(node);
        }
        return nodes;
    };
    levels_.push_back(group(static_cast<int>(entries_.size()),
                            [&](int k) { return boxes_[static_cast<std::size_t>(entries_[static_cast<std::size_t>(k)])]; }));
    while (levels_.back().size() > 1) {
        std::vector<Node>& below = levels_.back();
        std::vector<int> order(below.size());
        std::iota(order.begin(), order.end(), 0);
        TileOrder(
            order, [&](int i) { return below[static_cast<std::size_t>(i)].box.minX + below[static_cast<std::size_t>(i)].box.maxX; },
            [&](int i) { return below[static_cast<std::size_t>(i)].box.minY + below[static_cast<std::size_t>(i)].box.maxY; });
        std::vector<Node> sorted(below.size());
        for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = below[static_cast<std::size_t>(order[k])];
        below.swap(sorted);
        std::vector<Node> above = group(static_cast<int>(below.size()), [&](int k) { return below[static_cast<std::size_t>(k)].box; });
        levels_.push_back(std::move(above));
    }
}

void BoxTree::Query(const Box& q, std::vector<int>& found) const {
    found.clear();
    if (levels_.empty()) return;
    stack_.clear();
    stack_.push_back({static_cast<int>(levels_.size()) - 1, 0});
    while (!stack_.empty()) {
        const auto [level, index] = stack_.back();
        stack_.pop_back();
        const Node& node = levels_[static_cast<std::size_t>(level)][static_cast<std::size_t>(index)];
        if (!Meets(node.box, q)) continue;
        for (int k = node.first; k < node.first + node.count; ++k) {
            if (level > 0) {
                stack_.push_back({level - 1, k});
            } else {
                const int place = entries_[static_cast<std::size_t>(k)];
                if (Meets(boxes_[static_cast<std::size_t>(place)], q)) found.push_back(place);
            }
        }
    }
}

}  // namespace model_detail
