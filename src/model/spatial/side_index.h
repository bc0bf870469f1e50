#pragma once
// A grid over the sides of a contour (side k runs from point k to the next point, the first
// after the last), so that the crossing checks test only the sides whose boxes come near a
// segment or a point instead of every side. Candidates come back in side order, so a check that
// walks them meets its findings in the same order as a walk over all sides.

#include <QtGlobal>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/xy.h"
#include "model/point/point.h"

class tavPolygon;

namespace model_detail {

// Raises 5 naming the contour and its first point (its inner contours' too, withInner) whose
// X or Y is not a finite number: no check works on such a point, and an index of side boxes
// cannot place it.
void RequireFinite(const tavPolygon& contour, bool withInner);
// The coordinates of the contour's own points in their order, copied once so that the passes
// of a check run over a flat array; raises 5 as RequireFinite does.
std::vector<Zadachi::XY> FiniteCoordinates(const tavPolygon& contour);

// The grid holds runs of sides that follow one another, each run with the box of its sides, in
// cells about as large as a run: a contour drawn as a ring across a large extent still has few
// runs in each cell. Only the cells that hold runs are kept (a table of cells). Contours of a
// few sides are walked whole.
class SideIndex {
public:
    // Indexes sides 1..sideCount of the points (sideCount at most the point count); raises 5
    // on a coordinate that is not a finite number.
    SideIndex(const TochkaList& points, qsizetype sideCount);
    // The same over points[0 .. pointCount), all finite (side k runs from points[k - 1]).
    SideIndex(const Zadachi::XY* points, qsizetype pointCount, qsizetype sideCount);
    // The sides whose boxes meet the box [xmin, xmax] x [ymin, ymax], ascending.
    const std::vector<qsizetype>& Query(double xmin, double ymin, double xmax, double ymax);
    qsizetype Count() const { return m_count; }

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    // A kept cell: its key, and its runs m_items[begin .. end), ascending.
    struct Cell {
        std::uint64_t key;
        std::uint32_t begin, end;
    };
    static constexpr std::uint64_t kNoCell = ~std::uint64_t(0);
    std::vector<Box> m_boxes;  // index k - 1 for side k
    std::vector<Box> m_runs;   // the boxes of runs of sides that follow one another
    qsizetype m_count = 0;
    // The cells of the finest grid the sides were put in, of 1 / m_scale, are grouped by
    // 2^m_level along either axis into the cells kept.
    struct CellBox {
        std::int64_t i0, j0, i1, j1;
    };
    double m_x0 = 0, m_y0 = 0, m_scale = 1;
    std::int64_t m_nx0 = 1, m_ny0 = 1, m_ny = 1;
    int m_level = 0;
    std::vector<Cell> m_cells;  // open addressing by key, a power of two long; empty without a grid
    int m_shift = 64;
    std::vector<std::uint32_t> m_items;
    std::vector<quint32> m_stamp;  // by run
    quint32 m_query = 0;
    std::vector<std::uint32_t> m_found;  // the runs a query meets
    std::vector<qsizetype> m_result;
    void Build(const Zadachi::XY* points, qsizetype pointCount);
    std::int64_t CellX(double x) const;
    std::int64_t CellY(double y) const;
    std::size_t Slot(std::int64_t i, std::int64_t j) const;
    const Cell* Find(std::int64_t i, std::int64_t j) const;
    void ScanSides(std::size_t first, std::size_t last, double xmin, double ymin, double xmax, double ymax);
};

// Exact coordinates of points as a set (0 and -0 are one value, as in tavTochka::IsEqual; a
// coordinate that is not a number matches nothing): an open-addressing table of indices into
// the distinct points, each slot with a part of the hash so that most misses read the table only.
class PointSet {
public:
    void Add(const Zadachi::XY* points, qsizetype count);
    bool Contains(const Zadachi::XY& p) const;
    // found[i] = Contains(points[i]) for i in [0, count), looked up a batch at a time.
    void ContainsEach(const Zadachi::XY* points, qsizetype count, std::vector<char>& found) const;

private:
    std::vector<Zadachi::XY> m_points;  // the distinct points
    std::vector<std::uint64_t> m_slots;  // hash tag << 32 | index + 1; 0 when empty
    static std::uint64_t Hash(double x, double y);
    void Insert(double x, double y, std::uint64_t h);
    void Reserve(std::size_t count);
    bool Find(double x, double y, std::uint64_t h) const;
};

}  // namespace model_detail
