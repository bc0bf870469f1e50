#pragma once
// A packed R-tree over fixed boxes: the boxes are grouped sixteen to a node, by slices along X
// and then along Y, level over level, so that a search visits only the nodes whose boxes meet
// its own. Built once for a pass over many boxes (every parcel against the others).

#include <vector>

namespace model_detail {

class BoxTree {
public:
    struct Box {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    // Boxes with a coordinate that is not a number are never found.
    explicit BoxTree(const std::vector<Box>& boxes);
    // The places (in the given vector) of the boxes that meet q, edges included, in no order.
    void Query(const Box& q, std::vector<int>& found) const;

private:
    struct Node {
        Box box;
        int first = 0, count = 0;  // children: nodes of the level below, or entries at the lowest
    };
    std::vector<Box> boxes_;
    std::vector<int> entries_;             // places of the boxes, grouped as the lowest level
    std::vector<std::vector<Node>> levels_;  // the lowest first; the last holds the root
    mutable std::vector<std::pair<int, int>> stack_;
};

}  // namespace model_detail
