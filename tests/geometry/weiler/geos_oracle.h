#pragma once
// GEOS as the reference of the overlay tests and benchmarks (test-only), and the random operands.

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "geometry/weiler/polygon_data.h"

namespace weiler_test {

using Weiler::Polygon;
using Weiler::Ring;

class Geos {
public:
    Geos() : h_(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(h_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    struct Deleter {
        GEOSContextHandle_t h;
        void operator()(GEOSGeometry* g) const {
            if (g) GEOSGeom_destroy_r(h, g);
        }
    };
    using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

    Geom Wrap(GEOSGeometry* g) const { return Geom(g, Deleter{h_}); }

    GEOSGeometry* RawRing(const Ring& ring) const {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h_, static_cast<unsigned>(ring.size() + 1), 2);
        for (std::size_t i = 0; i <= ring.size(); ++i) {
            const auto& p = ring[i % ring.size()];
            GEOSCoordSeq_setXY_r(h_, seq, static_cast<unsigned>(i), p.X, p.Y);
        }
        return GEOSGeom_createLinearRing_r(h_, seq);
    }
    GEOSGeometry* RawPolygon(const Polygon& p) const {
        std::vector<GEOSGeometry*> holes;
        for (const Ring& h : p.inners) holes.push_back(RawRing(h));
        return GEOSGeom_createPolygon_r(h_, RawRing(p.outer), holes.data(), static_cast<unsigned>(holes.size()));
    }
    Geom FromPolygon(const Polygon& p) const { return Wrap(RawPolygon(p)); }
    // Whether the polygon is valid on its own (rings closed and simple, holes inside, no
    // self-touching): overlay results are compared as they are, never repaired.
    bool IsValid(const Polygon& p) const {
        Geom g = FromPolygon(p);
        return g && GEOSisValid_r(h_, g.get()) == 1;
    }
    // The union of the polygons, each taken as it is.
    Geom FromPolygons(const std::vector<Polygon>& ps) const {
        std::vector<GEOSGeometry*> parts;
        for (const Polygon& p : ps) parts.push_back(RawPolygon(p));
        Geom g = Wrap(GEOSGeom_createCollection_r(h_, GEOS_GEOMETRYCOLLECTION, parts.data(),
                                                  static_cast<unsigned>(parts.size())));
        return Wrap(GEOSUnaryUnion_r(h_, g.get()));
    }
    // The number of pieces and of holes of a geometry, pieces of area up to minArea left out
    // (slivers the tolerance of the overlay removes).
    std::pair<int, int> PiecesAndHoles(const GEOSGeometry* g, double minArea) const {
        int pieces = 0, holes = 0;
        for (int i = 0; i < Parts(g); ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(h_, g, i);
            if (GEOSGeomTypeId_r(h_, part) != GEOS_POLYGON || Area(part) <= minArea) continue;
            ++pieces;
            for (int k = 0; k < GEOSGetNumInteriorRings_r(h_, part); ++k) {
                Geom ring = Wrap(GEOSGeom_createPolygon_r(
                    h_, GEOSGeom_clone_r(h_, GEOSGetInteriorRingN_r(h_, part, k)), nullptr, 0));
                if (Area(ring.get()) > minArea) ++holes;
            }
        }
        return {pieces, holes};
    }
    std::pair<int, int> PiecesAndHoles(const std::vector<Polygon>& ps, double minArea) const {
        int pieces = 0, holes = 0;
        for (const Polygon& p : ps) {
            if (std::fabs(Weiler::SignedArea2(p.outer)) / 2 <= minArea) continue;
            ++pieces;
            for (const Ring& h : p.inners)
                if (std::fabs(Weiler::SignedArea2(h)) / 2 > minArea) ++holes;
        }
        return {pieces, holes};
    }
    // The reference result of an overlay: B snapped to A within the tolerance first; the
    // difference is that of both sides (A outside B and B outside A), 3 and 4 one side each.
    Geom Reference(std::uint8_t operation, const Polygon& a, const Polygon& b, double dopusk) const {
        Geom ga = FromPolygon(a), gb = FromPolygon(b);
        Geom snapped = Wrap(GEOSSnap_r(h_, gb.get(), ga.get(), dopusk));
        if (GEOSisValid_r(h_, snapped.get()) != 1) snapped = Wrap(GEOSMakeValid_r(h_, snapped.get()));
        switch (operation) {
        case 0: return Wrap(GEOSIntersection_r(h_, ga.get(), snapped.get()));
        case 1: return Wrap(GEOSUnion_r(h_, ga.get(), snapped.get()));
        case 3: return Wrap(GEOSDifference_r(h_, ga.get(), snapped.get()));
        case 4: return Wrap(GEOSDifference_r(h_, snapped.get(), ga.get()));
        default: return Wrap(GEOSSymDifference_r(h_, ga.get(), snapped.get()));
        }
    }
    // The pieces and holes the overlay should give, counted on GEOS's results: pieces of area up
    // to minArea left out, and pieces that lie along each other within the tolerance (a gap
    // the overlay closes) counted as one, while pieces that only touch at a point stay apart.
    // The difference counts A outside B and B outside A apart, as the overlay returns them.
    std::pair<int, int> ReferencePiecesAndHoles(std::uint8_t operation, const Polygon& a, const Polygon& b,
                                                double dopusk, double minArea) const {
        Geom ga = FromPolygon(a), gb = FromPolygon(b);
        Geom snapped = Wrap(GEOSSnap_r(h_, gb.get(), ga.get(), dopusk));
        if (GEOSisValid_r(h_, snapped.get()) != 1) snapped = Wrap(GEOSMakeValid_r(h_, snapped.get()));
        auto count = [&](GEOSGeometry* raw) { return MergedPiecesAndHoles(Wrap(raw).get(), dopusk, minArea); };
        switch (operation) {
        case 0: return count(GEOSIntersection_r(h_, ga.get(), snapped.get()));
        case 1: return count(GEOSUnion_r(h_, ga.get(), snapped.get()));
        default: {
            const auto ab = count(GEOSDifference_r(h_, ga.get(), snapped.get()));
            const auto ba = count(GEOSDifference_r(h_, snapped.get(), ga.get()));
            return {ab.first + ba.first, ab.second + ba.second};
        }
        }
    }
    std::pair<int, int> MergedPiecesAndHoles(const GEOSGeometry* g, double dopusk, double minArea) const {
        std::vector<const GEOSGeometry*> parts;
        int holes = 0;
        for (int i = 0; i < Parts(g); ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(h_, g, i);
            if (GEOSGeomTypeId_r(h_, part) != GEOS_POLYGON || Area(part) <= minArea) continue;
            holes += PiecesAndHoles(part, minArea).second;
            parts.push_back(part);
        }
        if (parts.size() < 2) return {static_cast<int>(parts.size()), holes};
        std::vector<Geom> grown;
        for (const GEOSGeometry* part : parts) grown.push_back(Wrap(GEOSBuffer_r(h_, part, dopusk, 8)));
        // Pieces joined along a stretch: their grown shapes share far more than the corner
        // contact of two pieces meeting at a point does (at most pi * dopusk^2).
        std::vector<int> group(grown.size());
        for (std::size_t i = 0; i < grown.size(); ++i) group[i] = static_cast<int>(i);
        auto root = [&](int i) {
            while (group[static_cast<std::size_t>(i)] != i) i = group[static_cast<std::size_t>(i)];
            return i;
        };
        for (std::size_t i = 0; i < grown.size(); ++i)
            for (std::size_t k = i + 1; k < grown.size(); ++k) {
                Geom common = Wrap(GEOSIntersection_r(h_, grown[i].get(), grown[k].get()));
                if (common && Area(common.get()) > 10 * dopusk * dopusk)
                    group[static_cast<std::size_t>(root(static_cast<int>(k)))] = root(static_cast<int>(i));
            }
        int pieces = 0;
        for (std::size_t i = 0; i < grown.size(); ++i)
            if (root(static_cast<int>(i)) == static_cast<int>(i)) ++pieces;
        return {pieces, holes};
    }
    Geom FromWkt(const char* text) const {
        GEOSWKTReader* reader = GEOSWKTReader_create_r(h_);
        Geom g = Wrap(GEOSWKTReader_read_r(h_, reader, text));
        GEOSWKTReader_destroy_r(h_, reader);
        return g;
    }
    // The polygons of a polygon or multipolygon as plain rings, empty parts left out.
    std::vector<Polygon> PolygonsOf(const GEOSGeometry* g) const {
        std::vector<Polygon> out;
        for (int i = 0; i < Parts(g); ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(h_, g, i);
            if (GEOSGeomTypeId_r(h_, part) != GEOS_POLYGON || GEOSisEmpty_r(h_, part) == 1) continue;
            Polygon p;
            p.outer = RingOf(GEOSGetExteriorRing_r(h_, part));
            for (int k = 0; k < GEOSGetNumInteriorRings_r(h_, part); ++k) {
                Ring hole = RingOf(GEOSGetInteriorRingN_r(h_, part, k));
                if (!hole.empty()) p.inners.push_back(std::move(hole));
            }
            out.push_back(std::move(p));
        }
        return out;
    }
    double Area(const GEOSGeometry* g) const {
        double a = 0;
        GEOSArea_r(h_, g, &a);
        return a;
    }
    double Length(const GEOSGeometry* g) const {
        double l = 0;
        GEOSLength_r(h_, g, &l);
        return l;
    }
    // Area of the symmetric difference of our result and the reference.
    double Mismatch(const std::vector<Polygon>& ours, const GEOSGeometry* reference) const {
        Geom g = FromPolygons(ours);
        Geom d = Wrap(GEOSSymDifference_r(h_, g.get(), reference));
        return d ? Area(d.get()) : INFINITY;
    }
    // The largest polygon of a geometry, as plain rings.
    Polygon LargestPolygon(const GEOSGeometry* g) const {
        const GEOSGeometry* best = nullptr;
        double bestArea = -1;
        for (int i = 0; i < GEOSGetNumGeometries_r(h_, g); ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(h_, g, i);
            if (GEOSGeomTypeId_r(h_, part) != GEOS_POLYGON) continue;
            double a = Area(part);
            if (a > bestArea) bestArea = a, best = part;
        }
        Polygon p;
        if (!best) return p;
        p.outer = RingOf(GEOSGetExteriorRing_r(h_, best));
        for (int i = 0; i < GEOSGetNumInteriorRings_r(h_, best); ++i)
            p.inners.push_back(RingOf(GEOSGetInteriorRingN_r(h_, best, i)));
        return p;
    }
    Ring RingOf(const GEOSGeometry* ring) const {
        const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h_, ring);
        unsigned n = 0;
        GEOSCoordSeq_getSize_r(h_, seq, &n);
        Ring r;
        for (unsigned i = 0; i + 1 < n; ++i) {
            double x = 0, y = 0;
            GEOSCoordSeq_getXY_r(h_, seq, i, &x, &y);
            r.push_back({x, y});
        }
        return r;
    }
    int Parts(const GEOSGeometry* g) const { return GEOSisEmpty_r(h_, g) == 1 ? 0 : GEOSGetNumGeometries_r(h_, g); }
    GEOSContextHandle_t handle() const { return h_; }

private:
    GEOSContextHandle_t h_;
};

// A star-shaped ring around (cx, cy): n points at evenly spread, jittered angles and radii
// between rmin and rmax. Clockwise on the map (X north, Y east) when clockwise is set.
inline Ring StarRing(std::mt19937_64& rng, double cx, double cy, double rmin, double rmax, int n, bool clockwise) {
    std::uniform_real_distribution<double> u(0, 1);
    Ring ring;
    for (int i = 0; i < n; ++i) {
        double a = (i + 0.8 * u(rng)) / n * 2 * M_PI;
        double r = rmin + (rmax - rmin) * u(rng);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // Growing angle from X towards Y runs clockwise on the map.
    if (!clockwise) std::reverse(ring.begin(), ring.end());
    return ring;
}

// A simple polygon with 0 to 2 holes around (cx, cy) of radius about r, in random direction.
inline Polygon RandomPolygon(std::mt19937_64& rng, double cx, double cy, double r, int n) {
    std::uniform_int_distribution<int> holes(0, 2), dir(0, 1);
    Polygon p;
    p.outer = StarRing(rng, cx, cy, 0.8 * r, r, n, dir(rng) == 1);
    const int h = holes(rng);
    for (int k = 0; k < h; ++k) {
        double hx = cx + (k == 0 ? 0.4 : -0.4) * r;
        p.inners.push_back(StarRing(rng, hx, cy, 0.05 * r, 0.2 * r, std::max(4, n / 4), dir(rng) == 1));
    }
    return p;
}

// A contour adjacent to the outer ring of a: a stretch of its points taken backwards, each moved
// by less than jitter, with one more point near the middle of the first side, closed by the
// same stretch pushed away from (cx, cy).
inline Polygon AdjacentPolygon(std::mt19937_64& rng, const Polygon& a, double cx, double cy, double jitter) {
    std::uniform_real_distribution<double> u(-1, 1), f(1.6, 2.0);
    std::uniform_int_distribution<std::size_t> first(0, a.outer.size() - 1), len(2, std::max<std::size_t>(2, a.outer.size() / 2));
    const std::size_t i0 = first(rng), k = len(rng);
    Ring chain;
    for (std::size_t i = 0; i <= k; ++i) chain.push_back(a.outer[(i0 + i) % a.outer.size()]);
    Ring ring;
    auto jittered = [&](Zadachi::XY p) {
        return Zadachi::XY{p.X + jitter * 0.7 * u(rng), p.Y + jitter * 0.7 * u(rng)};
    };
    ring.push_back(jittered(chain[0]));
    ring.push_back(jittered({(chain[0].X + chain[1].X) / 2, (chain[0].Y + chain[1].Y) / 2}));
    for (std::size_t i = 1; i < chain.size(); ++i) ring.push_back(jittered(chain[i]));
    const double scale = f(rng);
    for (std::size_t i = chain.size(); i-- > 0;)
        ring.push_back({cx + (chain[i].X - cx) * scale, cy + (chain[i].Y - cy) * scale});
    return {ring, {}};
}

// The largest polygon of the union of a few random rectangles on a grid of the given step:
// many coinciding vertices, sides along each other and T-junctions.
inline Polygon GridPolygon(std::mt19937_64& rng, const Geos& geos, double x0, double y0, double step) {
    std::uniform_int_distribution<int> c(0, 8), w(1, 4), count(2, 5);
    Geos::Geom acc;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        int x = c(rng), y = c(rng), dx = w(rng), dy = w(rng);
        Polygon r{{{x0 + x * step, y0 + y * step}, {x0 + x * step, y0 + (y + dy) * step},
                   {x0 + (x + dx) * step, y0 + (y + dy) * step}, {x0 + (x + dx) * step, y0 + y * step}}, {}};
        Geos::Geom g = geos.FromPolygon(r);
        acc = acc ? geos.Wrap(GEOSUnion_r(geos.handle(), acc.get(), g.get())) : std::move(g);
    }
    return geos.LargestPolygon(acc.get());
}

inline double Perimeter(const Polygon& p) {
    double l = 0;
    auto ringLength = [&](const Ring& r) {
        for (std::size_t i = 0; i < r.size(); ++i) {
            const auto &a = r[i], &b = r[(i + 1) % r.size()];
            l += std::hypot(a.X - b.X, a.Y - b.Y);
        }
    };
    ringLength(p.outer);
    for (const Ring& h : p.inners) ringLength(h);
    return l;
}

}  // namespace weiler_test
