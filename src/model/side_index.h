#pragma once
// A uniform grid over the sides of a contour (side k runs from point k to the next point, the
// first after the last), so that the crossing checks test only the sides whose boxes come near
// a segment or a point instead of every side. Candidates come back in side order, so a check
// that walks them meets its findings in the same order as a walk over all sides.

#include <QtGlobal>
#include <utility>
#include <vector>

#include "model/point.h"

class tavPolygon;

namespace model_detail {

// Raises 5 naming the contour and its first point (its inner contours' too, withInner) whose
// X or Y is not a finite number: no check works on such a point, and an index of side boxes
// cannot place it.
void RequireFinite(const tavPolygon& contour, bool withInner);

class SideIndex {
public:
    // Indexes sides 1..sideCount of the points (sideCount at most the point count); raises 5
    // on a coordinate that is not a finite number.
    SideIndex(const TochkaList& points, qsizetype sideCount);
    // The sides whose boxes meet the box [xmin, xmax] x [ymin, ymax], ascending.
    const std::vector<qsizetype>& Query(double xmin, double ymin, double xmax, double ymax);
    qsizetype Count() const { return m_count; }

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> m_boxes;  // index k - 1 for side k
    qsizetype m_count = 0;
    double m_x0 = 0, m_y0 = 0, m_cell = 1;
    int m_nx = 1, m_ny = 1;
    // The sides of cell c are m_items[m_start[c] .. m_start[c + 1]), ascending.
    std::vector<qsizetype> m_start, m_items;
    std::vector<quint32> m_stamp;
    quint32 m_query = 0;
    std::vector<qsizetype> m_result;
    int CellX(double x) const;
    int CellY(double y) const;
};

// Exact coordinates of points as a set (0 and -0 are one value, as in tavTochka::IsEqual; a
// coordinate that is not a number matches nothing): an open-addressing table of the pairs.
class PointSet {
public:
    void Add(const TochkaList& points);
    bool Contains(const tavTochka& p) const;

private:
    struct Slot {
        double x, y;  // x is NaN in an empty slot
    };
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    static std::size_t Hash(double x, double y);
    void Insert(double x, double y);
};

}  // namespace model_detail
