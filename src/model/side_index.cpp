#include "model/side_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/error.h"
#include "model/polygon.h"

namespace model_detail {

namespace {

bool IsFinitePoint(const tavTochka& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

void RequireFinitePoints(const tavPolygon& contour) {
    for (const auto& p : *contour.objTochki)
        if (!IsFinitePoint(*p))
            Servis::Raise(Err::InvalidCall, QStringLiteral("Контур '") + contour.Name +
                                                QStringLiteral("': координаты точки ") + p->NameFull() +
                                                QStringLiteral(" не являются конечными числами"));
}

}  // namespace

void RequireFinite(const tavPolygon& contour, bool withInner) {
    RequireFinitePoints(contour);
    if (withInner && contour.VnutrKonturs)
        for (const auto& v : *contour.VnutrKonturs)
            if (v) RequireFinitePoints(*v);
}

SideIndex::SideIndex(const TochkaList& points, qsizetype sideCount) : m_count(sideCount) {
    const qsizetype n = points.Count();
    m_boxes.reserve(static_cast<size_t>(std::max<qsizetype>(sideCount, 0)));
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    for (qsizetype k = 1; k <= sideCount; ++k) {
        const auto& a = points.Item(k);
        const auto& b = points.Item(k == n ? 1 : k + 1);
        if (!IsFinitePoint(*a) || !IsFinitePoint(*b))
            Servis::Raise(Err::InvalidCall, QStringLiteral("Координаты точки не являются конечными числами"));
        const Box box{std::min(a->X, b->X), std::min(a->Y, b->Y), std::max(a->X, b->X), std::max(a->Y, b->Y)};
        if (k == 1) {
            xmin = box.x0, ymin = box.y0, xmax = box.x1, ymax = box.y1;
        } else {
            xmin = std::min(xmin, box.x0), ymin = std::min(ymin, box.y0);
            xmax = std::max(xmax, box.x1), ymax = std::max(ymax, box.y1);
        }
        m_boxes.push_back(box);
    }
    m_stamp.assign(m_boxes.size(), 0);
    m_x0 = xmin;
    m_y0 = ymin;
    const double w = xmax - xmin, h = ymax - ymin;
    // About one cell per side, at most 1024 along either axis.
    const double area = std::max(w, 1e-9) * std::max(h, 1e-9);
    m_cell = std::sqrt(area / std::max<double>(1, static_cast<double>(sideCount)));
    if (!(m_cell > 0) || !std::isfinite(m_cell)) m_cell = 1;
    m_cell = std::max({m_cell, w / 1024, h / 1024});
    m_nx = std::max(1, static_cast<int>(w / m_cell) + 1);
    m_ny = std::max(1, static_cast<int>(h / m_cell) + 1);
    const std::size_t cells = static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny);
    m_start.assign(cells + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<qsizetype> fill;
        if (pass == 1) {
            for (std::size_t c = 0; c < cells; ++c) m_start[c + 1] += m_start[c];
            m_items.resize(static_cast<std::size_t>(m_start[cells]));
            fill.assign(m_start.begin(), m_start.end() - 1);
        }
        for (qsizetype k = 1; k <= sideCount; ++k) {
            const Box& b = m_boxes[static_cast<size_t>(k - 1)];
            for (int i = CellX(b.x0); i <= CellX(b.x1); ++i)
                for (int j = CellY(b.y0); j <= CellY(b.y1); ++j) {
                    const std::size_t c = static_cast<size_t>(i) * static_cast<size_t>(m_ny) + static_cast<size_t>(j);
                    if (pass == 0) ++m_start[c + 1];
                    else m_items[static_cast<std::size_t>(fill[c]++)] = k;
                }
        }
    }
}

// A value that is not a number falls into the first cell, never outside the grid.
int SideIndex::CellX(double x) const {
    const double c = std::floor((x - m_x0) / m_cell);
    return !(c >= 0) ? 0 : (c >= m_nx ? m_nx - 1 : static_cast<int>(c));
}

int SideIndex::CellY(double y) const {
    const double c = std::floor((y - m_y0) / m_cell);
    return !(c >= 0) ? 0 : (c >= m_ny ? m_ny - 1 : static_cast<int>(c));
}

const std::vector<qsizetype>& SideIndex::Query(double xmin, double ymin, double xmax, double ymax) {
    m_result.clear();
    if (m_boxes.empty()) return m_result;
    if (++m_query == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_query = 1;
    }
    for (int i = CellX(xmin); i <= CellX(xmax); ++i) {
        for (int j = CellY(ymin); j <= CellY(ymax); ++j) {
            const std::size_t c = static_cast<size_t>(i) * static_cast<size_t>(m_ny) + static_cast<size_t>(j);
            for (qsizetype e = m_start[c]; e < m_start[c + 1]; ++e) {
                const qsizetype k = m_items[static_cast<std::size_t>(e)];
                quint32& s = m_stamp[static_cast<size_t>(k - 1)];
                if (s == m_query) continue;
                s = m_query;
                const Box& b = m_boxes[static_cast<size_t>(k - 1)];
                if (b.x0 > xmax || b.x1 < xmin || b.y0 > ymax || b.y1 < ymin) continue;
                m_result.push_back(k);
            }
        }
    }
    std::sort(m_result.begin(), m_result.end());
    return m_result;
}

std::size_t PointSet::Hash(double x, double y) {
    auto mix = [](std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    std::uint64_t a, b;
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &y, sizeof b);
    return static_cast<std::size_t>(mix(a ^ mix(b)));
}

void PointSet::Insert(double x, double y) {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Hash(x, y) & mask;; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.x != s.x) {
            s = {x, y};
            ++m_count;
            return;
        }
        if (s.x == x && s.y == y) return;
    }
}

void PointSet::Add(const TochkaList& points) {
    const std::size_t wanted = m_count + static_cast<std::size_t>(points.Count());
    if (m_slots.size() < 2 * wanted + 2) {
        std::size_t size = 16;
        while (size < 2 * wanted + 2) size *= 2;
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(size, Slot{std::numeric_limits<double>::quiet_NaN(), 0});
        m_count = 0;
        for (const Slot& s : old)
            if (s.x == s.x) Insert(s.x, s.y);
    }
    for (const auto& p : points) {
        const double x = p->X + 0.0, y = p->Y + 0.0;
        if (x == x && y == y) Insert(x, y);  // a NaN equals nothing, so it is never found
    }
}

bool PointSet::Contains(const tavTochka& p) const {
    if (m_slots.empty()) return false;
    const double x = p.X + 0.0, y = p.Y + 0.0;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Hash(x, y) & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.x != s.x) return false;
        if (s.x == x && s.y == y) return true;
    }
}

}  // namespace model_detail
