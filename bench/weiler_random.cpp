// The overlay against GEOS on many random pairs of star-shaped contours (the benchmark build runs
// what the tests cannot afford): smooth stars of 500 points, spiky stars of 1,000 and of 10,000
// points, each family from its own pair of seeds. Prints every pair that fails (an error, an area
// off GEOS's by more than tolerance x perimeter, or a piece GEOS finds invalid, such as a ring that
// passes one point twice) and exits 1 when there is one.
// Arguments: the number of pairs (10,000 by default), the tolerance (0.01) and, to run one
// family alone, its number (1-3), then to share a run between processes, a shard and the number
// of shards (shard k of n takes the pairs whose number leaves k after division by n; every process
// draws the same stars), and the first pair to compare (to go on with a run that was cut short).
// Each line is written as it comes, with a progress line every 100 pairs (every pair of the
// 10,000-point family, minutes each), so a long run shows how far it is.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "geometry/weiler/clip.h"
#include "geos_oracle.h"

using namespace weiler_test;

namespace {

struct Family {
    const char* name;
    int points;
    double rmin;  // of a radius of 500 m
    unsigned seedA, seedB;
    int share;  // pairs of every 100
};

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 10000;
    const double dopusk = argc > 2 ? std::atof(argv[2]) : 0.01;
    const int only = argc > 3 ? std::atoi(argv[3]) : 0;
    const int shard = argc > 4 ? std::atoi(argv[4]) : 0;
    const int shards = argc > 5 ? std::max(1, std::atoi(argv[5])) : 1;
    const int firstPair = argc > 6 ? std::atoi(argv[6]) : 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    const Family families[] = {
        {"smooth 500", 500, 450, 1050, 1051, 60},
        {"spiky 1000", 1000, 100, 1012, 1013, 35},
        {"spiky 10000", 10000, 100, 1000, 1001, 5},
    };
    Geos geos;
    int failed = 0, compared = 0;
    int number = 0;
    for (const Family& f : families) {
        if (only != 0 && ++number != only) continue;
        std::mt19937_64 rngA(f.seedA), rngB(f.seedB);
        std::uniform_real_distribution<double> u(-1, 1);
        const int count = pairs * f.share / 100;
        for (int pair = 0; pair < count; ++pair) {
            if (pair > 0 && pair % (f.points >= 10000 ? 1 : 100) == 0)
                std::printf("%s: %d of %d pairs, %d failed so far, %.0f s\n", f.name, pair, count, failed, seconds());
            const Polygon a{StarRing(rngA, 452000, 1351000, f.rmin, 500, f.points, true), {}};
            const Polygon b{StarRing(rngB, 452000 + 400 * u(rngB), 1351000 + 400 * u(rngB), f.rmin, 500, f.points,
                                     pair % 2 == 0),
                            {}};
            if (pair < firstPair || pair % shards != shard) continue;
            auto ga = geos.FromPolygon(a), gb = geos.FromPolygon(b);
            if (GEOSisValid_r(geos.handle(), ga.get()) != 1 || GEOSisValid_r(geos.handle(), gb.get()) != 1) continue;
            const double allowed = dopusk * (Perimeter(a) + Perimeter(b));
            for (std::uint8_t op = 0; op < 3; ++op) {
                std::vector<Polygon> result;
                std::int32_t errors = 0;
                Weiler::ClipPolygons(op, a, b, result, errors, dopusk);
                ++compared;
                if (errors > 0) {
                    ++failed;
                    std::printf("%s pair %d op %d: error\n", f.name, pair, op);
                    continue;
                }
                auto reference = geos.Reference(op, a, b, dopusk);
                const double off = geos.Mismatch(result, reference.get());
                if (!(off <= allowed)) {
                    ++failed;
                    std::printf("%s pair %d op %d: area off by %g (allowed %g)\n", f.name, pair, op, off, allowed);
                    continue;
                }
                int invalid = 0;
                for (const Polygon& piece : result) invalid += geos.IsValid(piece) ? 0 : 1;
                if (invalid > 0) {
                    ++failed;
                    std::printf("%s pair %d op %d: %d pieces invalid by GEOS\n", f.name, pair, op, invalid);
                }
            }
        }
    }
    std::printf("%d overlays of %d pairs (shard %d of %d), %d failed, %.0f s\n", compared, pairs, shard, shards, failed,
                seconds());
    return failed == 0 ? 0 : 1;
}
