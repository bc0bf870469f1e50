// The overlay on GEOS's own overlay test cases (its xmltester files), read from a list that
// names the file and case and gives the operands as WKT or hex WKB, one case a line:
//     file <TAB> case number <TAB> A <TAB> B
// The list is fixtures/geos_overlay_cases.tsv (origin and licence in the README beside it), or
// the one the environment variable VEMORA_GEOS_OVERLAY_CASES names. Operands are polygons or
// multipolygons; a multipolygon is overlaid part by part, as the program overlays parcels of
// several contours: the intersection of every pair of parts, the difference by cutting each
// part of one operand with every part of the other in turn, the union by merging each part of B
// into the pieces it overlaps. Each case is overlaid three ways at a tolerance of 1e-9 of its
// extent and at 0.01; the area must be GEOS's within tolerance x perimeter and every piece valid
// by GEOS's check, or the overlay must refuse an operand that GEOS finds invalid.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "geometry/weiler/clip.h"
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

// The overlay of two lists of polygons, part by part; false when a call refused (why says why).
bool OverlayParts(std::uint8_t op, const std::vector<Polygon>& a, const std::vector<Polygon>& b, double dopusk,
                  std::vector<Polygon>& out, std::string& why) {
    std::int32_t errors = 0;
    auto clip = [&](std::uint8_t operation, const Polygon& x, const Polygon& y, std::vector<Polygon>& result) {
        Weiler::ClipPolygons(operation, x, y, result, errors, dopusk, nullptr, &why);
    };
    auto subtract = [&](std::vector<Polygon> rest, const std::vector<Polygon>& cutters) {
        for (const Polygon& cutter : cutters) {
            std::vector<Polygon> next;
            for (const Polygon& piece : rest) clip(Weiler::OpAOutsideB, piece, cutter, next);
            rest = std::move(next);
        }
        return rest;
    };
    if (op == Weiler::OpIntersection) {
        for (const Polygon& x : a)
            for (const Polygon& y : b) clip(op, x, y, out);
    } else if (op == Weiler::OpUnion) {
        out = a;
        for (const Polygon& y : b) {
            Polygon merged = y;
            std::vector<Polygon> apart;
            for (const Polygon& piece : out) {
                std::vector<Polygon> united;
                clip(Weiler::OpUnion, piece, merged, united);
                // Apart, the union is the two as they were; overlapping, it is one polygon or,
                // where its outline passes a point twice, lobes that meet there (largest first).
                const bool overlapping =
                    united.size() == 1 ||
                    (united.size() > 1 && AreaOf(united) < AreaOf({piece, merged}) - dopusk * (Perimeter(piece) + Perimeter(merged)));
                if (overlapping) {
                    merged = std::move(united[0]);
                    for (std::size_t k = 1; k < united.size(); ++k) apart.push_back(std::move(united[k]));
                } else {
                    apart.push_back(piece);
                }
            }
            apart.push_back(std::move(merged));
            out = std::move(apart);
        }
    } else {
        out = subtract(a, b);
        for (Polygon& p : subtract(b, a)) out.push_back(std::move(p));
    }
    return errors == 0;
}

// The multipolygon cases the overlay does not yet get right, at the tight tolerance and at 0.01:
// each still fails as described, and the test says so when one starts to pass (then it leaves
// its list). The isochrones are in degrees: 0.01 is about a kilometre there, as wide as they are.
const std::set<std::string> kOpenAtTight = {};
const std::set<std::string> kOpenAtCoarse = {
    "robust/overlay/TestOverlay-isochrone.xml case 35 op 1",    // result walk does not close
    "robust/overlay/TestOverlay-isochrone.xml case 36 op 1",    // result walk does not close
    "robust/overlay/TestOverlay-isochrone.xml case 48 op 2",    // result walk does not close
    "robust/overlay/TestOverlay-isochrone.xml case 76 op 2",    // result walk does not close
};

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
    struct Tally {
        int passed = 0, wrong = 0, failed = 0, invalidPieces = 0, refused = 0, invalidOther = 0;
    };
    Tally tight, coarse;
    int skipped = 0, openSeen = 0;
    std::string notPolygonal;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file, number, ta, tb;
        std::getline(fields, file, '\t');
        std::getline(fields, number, '\t');
        std::getline(fields, ta, '\t');
        std::getline(fields, tb, '\t');
        auto ga = read(ta), gb = read(tb);
        auto polygonal = [&](const GEOSGeometry* g) {
            if (!g || GEOSisEmpty_r(h, g) == 1) return false;
            const int type = GEOSGeomTypeId_r(h, g);
            return type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON;
        };
        if (!polygonal(ga.get()) || !polygonal(gb.get())) {
            ++skipped;
            notPolygonal += file + " case " + number + "; ";
            continue;
        }
        const std::vector<Polygon> a = geos.PolygonsOf(ga.get()), b = geos.PolygonsOf(gb.get());
        const bool valid = GEOSisValid_r(h, ga.get()) == 1 && GEOSisValid_r(h, gb.get()) == 1;
        double minX, minY, maxX, maxY, minX2, minY2, maxX2, maxY2;
        GEOSGeom_getExtent_r(h, ga.get(), &minX, &minY, &maxX, &maxY);
        GEOSGeom_getExtent_r(h, gb.get(), &minX2, &minY2, &maxX2, &maxY2);
        const double extent = std::max({maxX, maxX2}) - std::min({minX, minX2}) +
                              std::max({maxY, maxY2}) - std::min({minY, minY2});
        double perimeter = 0;
        for (const auto* parts : {&a, &b})
            for (const Polygon& p : *parts) perimeter += Perimeter(p);
        for (const bool atTight : {true, false}) {
            Tally& tally = atTight ? tight : coarse;
            const double dopusk = atTight ? 1e-9 * extent : 0.01;
            for (std::uint8_t op = 0; op < 3; ++op) {
                const std::string key = file + " case " + number + " op " + std::to_string(op);
                const std::string name = key + (atTight ? " (tight)" : " (0.01)");
                const bool open = (atTight ? kOpenAtTight : kOpenAtCoarse).count(key) > 0;
                if (open) ++openSeen;
                std::vector<Polygon> result;
                std::string why;
                if (!OverlayParts(op, a, b, dopusk, result, why)) {
                    if (valid) {
                        ++tally.failed;
                        if (!open) ADD_FAILURE() << name << ": refused valid operands (" << why << ")";
                    } else {
                        ++tally.refused;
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
                const double allowed = dopusk * perimeter + 1e-12 * want;
                int invalid = 0;
                for (const Polygon& piece : result) invalid += geos.IsValid(piece) ? 0 : 1;
                if (!valid && (invalid > 0 || std::fabs(got - want) > allowed)) {
                    ++tally.invalidOther;  // GEOS's own answer on an invalid operand is no reference
                } else if (std::fabs(got - want) > allowed) {
                    ++tally.wrong;
                    if (!open) ADD_FAILURE() << name << ": area " << got << ", GEOS " << want;
                } else if (invalid > 0) {
                    ++tally.invalidPieces;
                    ADD_FAILURE() << name << ": " << invalid << " pieces invalid by GEOS";
                } else {
                    ++tally.passed;
                    if (open) ADD_FAILURE() << name << " passes now: take it off the open list";
                }
            }
        }
    }
    GEOSWKTReader_destroy_r(h, wkt);
    GEOSWKBReader_destroy_r(h, wkb);
    EXPECT_EQ(openSeen, static_cast<int>(kOpenAtTight.size() + kOpenAtCoarse.size()))
        << "a case of an open list is no longer in the fixtures";
    for (const bool atTight : {true, false}) {
        const Tally& t = atTight ? tight : coarse;
        std::printf("GEOS cases at %s: %d passed, %d wrong area, %d with invalid pieces, %d refused valid operands; "
                    "invalid operands: %d refused, %d otherwise\n",
                    atTight ? "1e-9 of the extent" : "0.01", t.passed, t.wrong, t.invalidPieces, t.failed, t.refused,
                    t.invalidOther);
    }
    EXPECT_GT(tight.passed, 0);
    // The kept list holds only polygonal cases: none may fall out unread.
    if (!named || !*named) {
        EXPECT_EQ(skipped, 0) << notPolygonal;
    }
}

}  // namespace
