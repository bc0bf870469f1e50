// The overlay's two sweeps are built twice, for the baseline processor and for 512-bit vectors,
// and picked at run time: both must give every pair a plain walk gives, and no other.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "geometry/weiler/overlay_lanes.h"

namespace {

using Pairs = std::set<std::pair<int, int>>;
using namespace Weiler::detail;

// Values sorted by the first array, with a block past the last too far for any (as the overlay
// lays them out); some repeated exactly, some a reach apart to the bit.
struct Lanes {
    std::vector<double> a, b, c, d;
    int n = 0;
};

Lanes MakeLanes(unsigned seed, int n, double spread) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, spread);
    std::vector<std::pair<double, double>> pts(n);
    for (auto& p : pts) p = {u(rng), u(rng)};
    for (int i = 0; i + 1 < n; i += 7) pts[i + 1] = pts[i];                              // the same point twice
    for (int i = 2; i + 1 < n; i += 11) pts[i + 1] = {pts[i].first + 1.0, pts[i].second};  // exactly a reach apart
    std::sort(pts.begin(), pts.end());
    Lanes l;
    l.n = n;
    for (auto& p : pts) {
        l.a.push_back(p.first);
        l.b.push_back(p.second);
        l.c.push_back(p.first + u(rng) * 0.05);
        l.d.push_back(p.second + u(rng) * 0.05);
    }
    for (int k = 0; k < kSweepBlock; ++k) {
        l.a.push_back(1e300);
        l.b.push_back(1e300);
        l.c.push_back(1e300);
        l.d.push_back(1e300);
    }
    return l;
}

TEST(OverlaySweeps, BothBuildsFindWhatAPlainWalkFinds) {
    for (unsigned seed : {1u, 2u, 3u}) {
        for (int n : {1, 7, 8, 9, 300}) {
            for (double spread : {3.0, 40.0}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << n << " values, spread " << spread);
                const Lanes l = MakeLanes(seed, n, spread);
                const double reach = 1.0, reach2 = 1.0;

                Pairs nearWalk, nearBase, nearWide;
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j) {
                        const double dx = l.a[j] - l.a[i], dy = l.b[j] - l.b[i];
                        if (dx > reach) break;
                        if (std::fabs(dy) <= reach && dx * dx + dy * dy < reach2) nearWalk.insert({i, j});
                    }
                base::NearPairs(l.a.data(), l.b.data(), n, reach, reach2, [&](int i, int j) { nearBase.insert({i, j}); });
                EXPECT_EQ(nearBase, nearWalk);

                // Sides: lowX a, highX c, lowY b, highY d.
                Pairs meetWalk, meetBase, meetWide;
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j) {
                        if (l.a[j] > l.c[i]) break;
                        if (l.b[j] <= l.d[i] && l.d[j] >= l.b[i]) meetWalk.insert({i, j});
                    }
                base::MeetingSides(l.a.data(), l.c.data(), l.b.data(), l.d.data(), n,
                                   [&](int i, int j) { meetBase.insert({i, j}); });
                EXPECT_EQ(meetBase, meetWalk);

                if (!WideSweeps()) continue;  // this processor cannot run the wide build
                wide::NearPairs(l.a.data(), l.b.data(), n, reach, reach2, [&](int i, int j) { nearWide.insert({i, j}); });
                wide::MeetingSides(l.a.data(), l.c.data(), l.b.data(), l.d.data(), n,
                                   [&](int i, int j) { meetWide.insert({i, j}); });
                EXPECT_EQ(nearWide, nearWalk);
                EXPECT_EQ(meetWide, meetWalk);
            }
        }
    }
}

}  // namespace
