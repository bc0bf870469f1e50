#pragma once
// GEOS as the reference of united areas (test-only).

#include <geos_c.h>

#include <QList>
#include <utility>
#include <vector>

namespace model_test {

using XY = QList<std::pair<double, double>>;

// The area of the union of outlines, by GEOS.
inline double GeosUnionArea(const QList<XY>& outlines) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> parts;
    for (const XY& ring : outlines) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(ring.size() + 1), 2);
        for (qsizetype i = 0; i <= ring.size(); ++i) {
            const auto& p = ring[i % ring.size()];
            GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), p.first, p.second);
        }
        parts.push_back(GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0));
    }
    GEOSGeometry* all =
        GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, parts.data(), static_cast<unsigned>(parts.size()));
    GEOSGeometry* u = GEOSUnaryUnion_r(h, all);
    double area = 0;
    GEOSArea_r(h, u, &area);
    GEOSGeom_destroy_r(h, u);
    GEOSGeom_destroy_r(h, all);
    GEOS_finish_r(h);
    return area;
}

}  // namespace model_test
