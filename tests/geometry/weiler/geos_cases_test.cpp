// The overlay on GEOS's own overlay test cases (its xmltester files), read from a list that
// names the file and case and gives the operands as WKT or hex WKB, one case a line:
//     file <TAB> case number <TAB> A <TAB> B
// The list is fixtures/geos_overlay_cases.tsv (origin and licence in the README beside it), or
// the one the environment variable VEMORA_GEOS_OVERLAY_CASES names. Each case whose operands are
// single polygons (with holes) is overlaid three ways at a tolerance of 1e-9 of its extent; the
// area must be GEOS's within tolerance x perimeter, or the overlay must refuse an operand that
// GEOS finds invalid.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "geometry/weiler/clip.h"
#include "geometry/weiler/overlay.h"
#include "geos_oracle.h"

namespace {

using namespace weiler_test;

double AreaOf(const std::vector<Polygon>& ps) {
    double a = 0;
    for (const Polygon& p : ps) {
        a += std::fabs(Weiler::SignedArea2(p.outer)) / 2;
        for (const Ring& h : p.inners) a -= std::fabs(Weiler::SignedArea2(h)) / 2;
    }
    return a;
}

TEST(WeilerGeosCases, AreasAgreeOrInvalidOperandsAreRefused) {
    const char* named = std::getenv("VEMORA_GEOS_OVERLAY_CASES");
    const std::string list = named && *named ? std::string(named)
                                             : std::string(VEMORA_SOURCE_DIR "/tests/geometry/weiler/fixtures/geos_overlay_cases.tsv");
    std::ifstream in(list);
    ASSERT_TRUE(in) << list;
    Geos geos;
    GEOSContextHandle_t h = geos.handle();
    GEOSWKTReader* wkt = GEOSWKTReader_create_r(h);
    GEOSWKBReader* wkb = GEOSWKBReader_create_r(h);
    auto read = [&](const std::string& text) {
        if (text.find('(') == std::string::npos)
            return geos.Wrap(GEOSWKBReader_readHEX_r(h, wkb, reinterpret_cast<const unsigned char*>(text.data()), text.size()));
        return geos.Wrap(GEOSWKTReader_read_r(h, wkt, text.c_str()));
    };
    // A single polygon of the geometry, or none.
    auto single = [&](const GEOSGeometry* g, Polygon& out) {
        if (!g || GEOSisEmpty_r(h, g) == 1) return false;
        const int type = GEOSGeomTypeId_r(h, g);
        if (type == GEOS_MULTIPOLYGON && GEOSGetNumGeometries_r(h, g) == 1) g = GEOSGetGeometryN_r(h, g, 0);
        else if (type != GEOS_POLYGON) return false;
        out.outer = geos.RingOf(GEOSGetExteriorRing_r(h, g));
        out.inners.clear();
        for (int i = 0; i < GEOSGetNumInteriorRings_r(h, g); ++i)
            out.inners.push_back(geos.RingOf(GEOSGetInteriorRingN_r(h, g, i)));
        return true;
    };
    int passed = 0, refused = 0, wrong = 0, failed = 0, skipped = 0, invalidOther = 0;
    std::string notSingle;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file, number, ta, tb;
        std::getline(fields, file, '\t');
        std::getline(fields, number, '\t');
        std::getline(fields, ta, '\t');
        std::getline(fields, tb, '\t');
        auto ga = read(ta), gb = read(tb);
        Polygon a, b;
        if (!single(ga.get(), a) || !single(gb.get(), b)) {
            ++skipped;
            notSingle += file + " case " + number + "; ";
            continue;
        }
        const bool valid = GEOSisValid_r(h, ga.get()) == 1 && GEOSisValid_r(h, gb.get()) == 1;
        double minX, minY, maxX, maxY, minX2, minY2, maxX2, maxY2;
        GEOSGeom_getExtent_r(h, ga.get(), &minX, &minY, &maxX, &maxY);
        GEOSGeom_getExtent_r(h, gb.get(), &minX2, &minY2, &maxX2, &maxY2);
        const double extent = std::max({maxX, maxX2}) - std::min({minX, minX2}) +
                              std::max({maxY, maxY2}) - std::min({minY, minY2});
        const double dopusk = 1e-9 * extent;
        for (std::uint8_t op = 0; op < 3; ++op) {
            const std::string name = file + " case " + number + " op " + std::to_string(op);
            std::vector<Polygon> result;
            std::int32_t errors = 0;
            Weiler::ClipPolygons(op, a, b, result, errors, dopusk);
            if (errors > 0) {
                if (valid) {
                    ++failed;
                    std::string why;
                    try {
                        std::vector<Weiler::PolygonSources> sources;
                        Weiler::detail::Overlay(op, dopusk).Run(a, b, sources);
                    } catch (const std::exception& e) {
                        why = e.what();
                    }
                    ADD_FAILURE() << name << ": refused valid operands (" << why << ")";
                } else {
                    ++refused;
                }
                continue;
            }
            auto expected = geos.Wrap(op == 0   ? GEOSIntersection_r(h, ga.get(), gb.get())
                                      : op == 1 ? GEOSUnion_r(h, ga.get(), gb.get())
                                                : GEOSSymDifference_r(h, ga.get(), gb.get()));
            if (!expected) {
                ++skipped;
                continue;
            }
            const double want = geos.Area(expected.get()), got = AreaOf(result);
            const double allowed = dopusk * (Perimeter(a) + Perimeter(b)) + 1e-12 * want;
            if (std::fabs(got - want) <= allowed) {
                ++passed;
            } else if (!valid) {
                ++invalidOther;  // GEOS's own answer on an invalid operand is no reference
            } else {
                ++wrong;
                ADD_FAILURE() << name << ": area " << got << ", GEOS " << want;
            }
        }
    }
    GEOSWKTReader_destroy_r(h, wkt);
    GEOSWKBReader_destroy_r(h, wkb);
    std::printf("GEOS cases: %d passed, %d wrong area, %d refused valid operands; invalid operands: %d refused, "
                "%d with another area; %d not single polygons\n",
                passed, wrong, failed, refused, invalidOther, skipped);
    EXPECT_GT(passed, 0);
    // The kept list holds only cases the overlay takes: none may fall out unread.
    if (!named || !*named) {
        EXPECT_EQ(skipped, 0) << notSingle;
    }
}

}  // namespace
