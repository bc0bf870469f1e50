#include "model/spatial/side_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/error.h"
#include "model/polygon/polygon.h"

namespace model_detail {

namespace {

bool IsFinitePoint(const tavTochka& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

[[noreturn]] void RaiseNotFinite(const tavPolygon& contour, const tavTochka& p) {
    Servis::Raise(Err::InvalidCall, QStringLiteral("Контур '") + contour.Name + QStringLiteral("': координаты точки ") +
                                        p.NameFull() + QStringLiteral(" не являются конечными числами"));
}

void RequireFinitePoints(const tavPolygon& contour) {
    for (const auto& p : *contour.objTochki)
        if (!IsFinitePoint(*p)) RaiseNotFinite(contour, *p);
}

// Contours of up to this many sides are walked whole: a grid would cost more than it saves.
constexpr qsizetype kWalkedWhole = 32;
// Cells of a grid on either axis at most: keys stay within 64 bits.
constexpr double kMaxCellsAlong = 1 << 30;
// Sides that follow one another lie near one another: the grid holds runs of this many sides,
// each with the box of them all, and a query tests the sides of the runs it meets.
constexpr std::size_t kRun = 8;

}  // namespace

void RequireFinite(const tavPolygon& contour, bool withInner) {
    RequireFinitePoints(contour);
    if (withInner && contour.VnutrKonturs)
        for (const auto& v : *contour.VnutrKonturs)
            if (v) RequireFinitePoints(*v);
}

std::vector<Zadachi::XY> FiniteCoordinates(const tavPolygon& contour) {
    std::vector<Zadachi::XY> xy;
    const auto& points = contour.objTochki->values();
    const qsizetype n = points.size();
    xy.resize(static_cast<std::size_t>(n));
    // The points lie apart on the heap: those a few places on are fetched while one is read.
    constexpr qsizetype kAhead = 32;
    for (qsizetype k = 0; k < n; ++k) {
        if (k + kAhead < n) __builtin_prefetch(&points[k + kAhead]->X);
        const tavTochka& p = *points[k];
        if (!IsFinitePoint(p)) RaiseNotFinite(contour, p);
        xy[static_cast<std::size_t>(k)] = {p.X, p.Y};
    }
    return xy;
}

SideIndex::SideIndex(const TochkaList& points, qsizetype sideCount) : m_count(sideCount) {
    std::vector<Zadachi::XY> xy;
    xy.reserve(static_cast<std::size_t>(points.Count()));
    for (const auto& p : points) xy.push_back({p->X, p->Y});
    const qsizetype n = points.Count();
    for (qsizetype k = 1; k <= sideCount; ++k) {
        const Zadachi::XY& a = xy[static_cast<std::size_t>(k - 1)];
        const Zadachi::XY& b = xy[static_cast<std::size_t>(k == n ? 0 : k)];
        if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
            Servis::Raise(Err::InvalidCall, QStringLiteral("Координаты точки не являются конечными числами"));
    }
    Build(xy.data(), n);
}

SideIndex::SideIndex(const Zadachi::XY* points, qsizetype pointCount, qsizetype sideCount) : m_count(sideCount) {
    Build(points, pointCount);
}

void SideIndex::Build(const Zadachi::XY* points, qsizetype n) {
    const qsizetype count = std::max<qsizetype>(m_count, 0);
    m_boxes.resize(static_cast<std::size_t>(count));
    for (qsizetype k = 1; k <= count; ++k) {
        const Zadachi::XY& a = points[k - 1];
        const Zadachi::XY& b = points[k == n ? 0 : k];
        m_boxes[static_cast<std::size_t>(k - 1)] = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                                                    std::max(a.Y, b.Y)};
    }
    if (count <= kWalkedWhole) return;
    // The boxes of the runs of kRun sides, and the extent of them all.
    const std::size_t runs = (m_boxes.size() + kRun - 1) / kRun;
    m_runs.resize(runs);
    double lengths = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        const std::size_t first = r * kRun, last = std::min(first + kRun, m_boxes.size());
        Box box = m_boxes[first];
        for (std::size_t k = first + 1; k < last; ++k) {
            const Box& b = m_boxes[k];
            box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
        }
        m_runs[r] = box;
        lengths += std::max(box.x1 - box.x0, box.y1 - box.y0);
    }
    Box all = m_runs[0];
    for (const Box& b : m_runs)
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    m_stamp.assign(runs, 0);
    m_x0 = all.x0;
    m_y0 = all.y0;
    const double w = all.x1 - all.x0, h = all.y1 - all.y0;
    // Cells of the mean run at first; twice as large, and again, while the runs would fill too
    // many of them.
    double cell = lengths / static_cast<double>(runs);
    if (!(cell > 0) || !std::isfinite(cell)) cell = std::max(w, h) / std::sqrt(static_cast<double>(runs));
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    cell = std::max({cell, w / kMaxCellsAlong, h / kMaxCellsAlong});
    m_scale = 1 / cell;
    m_level = 0;
    m_nx0 = static_cast<std::int64_t>(w * m_scale) + 1;
    m_ny0 = static_cast<std::int64_t>(h * m_scale) + 1;
    std::vector<CellBox> at(runs);
    for (std::size_t r = 0; r < runs; ++r) {
        const Box& b = m_runs[r];
        at[r] = {CellX(b.x0), CellY(b.y0), CellX(b.x1), CellY(b.y1)};
    }
    const double most = 4.0 * static_cast<double>(runs) + 64;
    double entries = 0;
    for (;; ++m_level) {
        entries = 0;
        for (const CellBox& c : at)
            entries += static_cast<double>((c.i1 >> m_level) - (c.i0 >> m_level) + 1) *
                       static_cast<double>((c.j1 >> m_level) - (c.j0 >> m_level) + 1);
        if (entries <= most) break;
    }
    m_ny = ((m_ny0 - 1) >> m_level) + 1;
    if (m_level > 0)
        for (CellBox& c : at) c = {c.i0 >> m_level, c.j0 >> m_level, c.i1 >> m_level, c.j1 >> m_level};
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(entries)) size *= 2;
    m_shift = 64 - (std::countr_zero(size) - 4);
    m_cells.assign(size, Cell{kNoCell, 0, 0});
    // First the count of each cell's runs, then their places, then the runs in ascending order.
    std::vector<std::uint32_t> slotOf;
    slotOf.reserve(static_cast<std::size_t>(entries));
    const std::size_t mask = size - 1;
    for (const CellBox& c : at)
        for (std::int64_t i = c.i0; i <= c.i1; ++i)
            for (std::int64_t j = c.j0; j <= c.j1; ++j) {
                const std::uint64_t key = static_cast<std::uint64_t>(i * m_ny + j);
                std::size_t s = Slot(i, j);
                while (m_cells[s].key != key && m_cells[s].key != kNoCell) s = (s + 1) & mask;
                m_cells[s].key = key;
                ++m_cells[s].end;
                slotOf.push_back(static_cast<std::uint32_t>(s));
            }
    std::uint32_t place = 0;
    for (Cell& c : m_cells) {
        if (c.key == kNoCell) continue;
        const std::uint32_t count = c.end;
        c.begin = c.end = place;
        place += count;
    }
    m_items.resize(place);
    std::size_t e = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        const CellBox& c = at[r];
        const std::int64_t cells = (c.i1 - c.i0 + 1) * (c.j1 - c.j0 + 1);
        for (std::int64_t k = 0; k < cells; ++k) m_items[m_cells[slotOf[e++]].end++] = static_cast<std::uint32_t>(r);
    }
}

// Cells are counted from the corner of the sides' extent; a value that is not a number falls
// into the first cell, never outside the grid.
inline std::int64_t SideIndex::CellX(double x) const {
    const double c = (x - m_x0) * m_scale;
    return (!(c >= 0) ? 0 : (c >= static_cast<double>(m_nx0) ? m_nx0 - 1 : static_cast<std::int64_t>(c))) >> m_level;
}

inline std::int64_t SideIndex::CellY(double y) const {
    const double c = (y - m_y0) * m_scale;
    return (!(c >= 0) ? 0 : (c >= static_cast<double>(m_ny0) ? m_ny0 - 1 : static_cast<std::int64_t>(c))) >> m_level;
}

// The cells of a block of 4 x 4 take 16 slots in a row: the sides of a contour, and the
// queries along another, go from cell to neighbouring cell and so mostly read slots at hand.
inline std::size_t SideIndex::Slot(std::int64_t i, std::int64_t j) const {
    const std::uint64_t block = static_cast<std::uint64_t>((i >> 2) * ((m_ny >> 2) + 1) + (j >> 2));
    return static_cast<std::size_t>(((block * 0x9E3779B97F4A7C15ULL) >> m_shift) << 4 |
                                    static_cast<std::uint64_t>((i & 3) << 2 | (j & 3)));
}

inline const SideIndex::Cell* SideIndex::Find(std::int64_t i, std::int64_t j) const {
    const std::size_t mask = m_cells.size() - 1;
    const std::uint64_t key = static_cast<std::uint64_t>(i * m_ny + j);
    for (std::size_t s = Slot(i, j);; s = (s + 1) & mask) {
        const Cell& c = m_cells[s];
        if (c.key == key) return &c;
        if (c.key == kNoCell) return nullptr;
    }
}

void SideIndex::ScanSides(std::size_t first, std::size_t last, double xmin, double ymin, double xmax, double ymax) {
    for (std::size_t k = first; k < last; ++k) {
        const Box& b = m_boxes[k];
        if (b.x0 > xmax || b.x1 < xmin || b.y0 > ymax || b.y1 < ymin) continue;
        m_result.push_back(static_cast<qsizetype>(k + 1));
    }
}

const std::vector<qsizetype>& SideIndex::Query(double xmin, double ymin, double xmax, double ymax) {
    m_result.clear();
    if (m_boxes.empty()) return m_result;
    if (m_cells.empty()) {
        ScanSides(0, m_boxes.size(), xmin, ymin, xmax, ymax);
        return m_result;
    }
    const std::int64_t i0 = CellX(xmin), i1 = CellX(xmax), j0 = CellY(ymin), j1 = CellY(ymax);
    if (i1 < i0 || j1 < j0) return m_result;
    // The runs whose boxes meet the query, then their sides; a query over more cells than a
    // quarter of the runs looks at every run once.
    m_found.clear();
    const double cells = static_cast<double>(i1 - i0 + 1) * static_cast<double>(j1 - j0 + 1);
    if (cells > static_cast<double>(m_runs.size()) / 4) {
        for (std::size_t r = 0; r < m_runs.size(); ++r) {
            const Box& b = m_runs[r];
            if (b.x0 > xmax || b.x1 < xmin || b.y0 > ymax || b.y1 < ymin) continue;
            m_found.push_back(static_cast<std::uint32_t>(r));
        }
    } else {
        const bool one = cells == 1;
        if (!one && ++m_query == 0) {
            std::fill(m_stamp.begin(), m_stamp.end(), 0);
            m_query = 1;
        }
        for (std::int64_t i = i0; i <= i1; ++i) {
            for (std::int64_t j = j0; j <= j1; ++j) {
                const Cell* c = Find(i, j);
                if (!c) continue;
                for (std::uint32_t e = c->begin; e < c->end; ++e) {
                    const std::uint32_t r = m_items[e];
                    if (!one) {
                        quint32& s = m_stamp[r];
                        if (s == m_query) continue;
                        s = m_query;
                    }
                    const Box& b = m_runs[r];
                    if (b.x0 > xmax || b.x1 < xmin || b.y0 > ymax || b.y1 < ymin) continue;
                    m_found.push_back(r);
                }
            }
        }
        if (!one) std::sort(m_found.begin(), m_found.end());
    }
    for (const std::uint32_t r : m_found)
        ScanSides(r * kRun, std::min<std::size_t>((r + 1) * kRun, m_boxes.size()), xmin, ymin, xmax, ymax);
    return m_result;
}

std::uint64_t PointSet::Hash(double x, double y) {
    auto mix = [](std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    std::uint64_t a, b;
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &y, sizeof b);
    return mix(a ^ mix(b));
}

// The slot of a hash is its low bits; its tag, kept beside the index, its high half.
bool PointSet::Find(double x, double y, std::uint64_t h) const {
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t tag = h >> 32;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
        const std::uint64_t s = m_slots[i];
        if (s == 0) return false;
        if ((s >> 32) == tag) {
            const Zadachi::XY& p = m_points[static_cast<std::uint32_t>(s) - 1];
            if (p.X == x && p.Y == y) return true;
        }
    }
}

void PointSet::Insert(double x, double y, std::uint64_t h) {
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t tag = h >> 32;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
        std::uint64_t& s = m_slots[i];
        if (s == 0) {
            m_points.push_back({x, y});
            s = tag << 32 | static_cast<std::uint64_t>(m_points.size());
            return;
        }
        if ((s >> 32) == tag) {
            const Zadachi::XY& p = m_points[static_cast<std::uint32_t>(s) - 1];
            if (p.X == x && p.Y == y) return;
        }
    }
}

void PointSet::Reserve(std::size_t count) {
    if (2 * m_slots.size() >= 3 * count + 2) return;
    std::size_t size = 16;
    while (2 * size < 3 * count + 2) size *= 2;
    m_slots.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < m_points.size(); ++k) {
        const std::uint64_t h = Hash(m_points[k].X, m_points[k].Y);
        std::size_t i = static_cast<std::size_t>(h) & mask;
        while (m_slots[i] != 0) i = (i + 1) & mask;
        m_slots[i] = (h >> 32) << 32 | static_cast<std::uint64_t>(k + 1);
    }
}

namespace {

// Lookups of a batch: the slots are fetched ahead while the hashes of the batch are made.
constexpr qsizetype kBatch = 16;

// Calls visit(k, x, y, hash) for each point k in turn, the points taken by batches whose slots
// (in a table of mask + 1 of them) are fetched ahead; -0 is taken as 0.
template <int Write, class Hasher, class Visit>
void ForEachBatched(const Zadachi::XY* points, qsizetype count, const std::uint64_t* table, std::size_t mask,
                    Hasher hash, Visit visit) {
    std::uint64_t h[kBatch];
    for (qsizetype start = 0; start < count; start += kBatch) {
        const qsizetype m = std::min(kBatch, count - start);
        for (qsizetype k = 0; k < m; ++k) {
            const Zadachi::XY& p = points[start + k];
            h[k] = hash(p.X + 0.0, p.Y + 0.0);
            __builtin_prefetch(&table[static_cast<std::size_t>(h[k]) & mask], Write);
        }
        for (qsizetype k = 0; k < m; ++k)
            visit(start + k, points[start + k].X + 0.0, points[start + k].Y + 0.0, h[k]);
    }
}

}  // namespace

void PointSet::Add(const Zadachi::XY* points, qsizetype count) {
    Reserve(m_points.size() + static_cast<std::size_t>(std::max<qsizetype>(count, 0)));
    m_points.reserve(m_points.size() + static_cast<std::size_t>(std::max<qsizetype>(count, 0)));
    ForEachBatched<1>(points, count, m_slots.data(), m_slots.size() - 1, Hash,
                      [this](qsizetype, double x, double y, std::uint64_t h) {
                          if (x == x && y == y) Insert(x, y, h);  // a NaN equals nothing, so it is never found
                      });
}

bool PointSet::Contains(const Zadachi::XY& p) const {
    if (m_slots.empty()) return false;
    const double x = p.X + 0.0, y = p.Y + 0.0;
    return Find(x, y, Hash(x, y));
}

void PointSet::ContainsEach(const Zadachi::XY* points, qsizetype count, std::vector<char>& found) const {
    found.assign(static_cast<std::size_t>(std::max<qsizetype>(count, 0)), 0);
    if (m_slots.empty()) return;
    ForEachBatched<0>(points, count, m_slots.data(), m_slots.size() - 1, Hash,
                      [this, &found](qsizetype k, double x, double y, std::uint64_t h) {
                          found[static_cast<std::size_t>(k)] = Find(x, y, h);
                      });
}

}  // namespace model_detail
