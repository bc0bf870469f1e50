#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "common/state.h"
#include "geometry/affine_fit.h"
#include "geometry/spherical_distance.h"
#include "geometry/test_util.h"

using namespace Zadachi;
using geometry_test::ErrorOf;

namespace {

// Least squares of b on the columns [Yold, Xold, 1] by Householder QR in long double,
// on the raw (uncentred) coordinates: an independent route to the fit's parameters.
std::array<long double, 3> leastSquares(const std::vector<OldNewXY>& pts, bool forY) {
    const size_t n = pts.size();
    std::vector<std::array<long double, 4>> m(n);
    for (size_t i = 0; i < n; ++i) m[i] = {pts[i].Yold, pts[i].Xold, 1.0L, forY ? pts[i].Y : pts[i].X};
    for (size_t k = 0; k < 3; ++k) {
        long double norm = 0;
        for (size_t i = k; i < n; ++i) norm += m[i][k] * m[i][k];
        norm = std::sqrt(norm);
        long double alpha = m[k][k] > 0 ? -norm : norm;
        std::vector<long double> v(n, 0);
        for (size_t i = k; i < n; ++i) v[i] = m[i][k];
        v[k] -= alpha;
        long double vv = 0;
        for (size_t i = k; i < n; ++i) vv += v[i] * v[i];
        for (size_t j = k; j < 4; ++j) {
            long double dot = 0;
            for (size_t i = k; i < n; ++i) dot += v[i] * m[i][j];
            for (size_t i = k; i < n; ++i) m[i][j] -= 2 * dot / vv * v[i];
        }
    }
    std::array<long double, 3> x{};
    for (int k = 2; k >= 0; --k) {
        long double s = m[static_cast<size_t>(k)][3];
        for (size_t j = static_cast<size_t>(k) + 1; j < 3; ++j) s -= m[static_cast<size_t>(k)][j] * x[j];
        x[static_cast<size_t>(k)] = s / m[static_cast<size_t>(k)][static_cast<size_t>(k)];
    }
    return x;
}

std::vector<OldNewXY> square(double shiftX, double shiftY) {
    std::vector<OldNewXY> pts;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}, {5.0, 3.0}})
        pts.push_back({x, y, x + shiftX, y + shiftY});
    return pts;
}

void expectParams(const AffineParams& p, std::array<double, 6> expected, double tol) {
    const double got[] = {p.a0, p.a1, p.a2, p.b0, p.b1, p.b2};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], expected[i], tol) << i;
}

}  // namespace

TEST(CalcAffinByOldNew, IdentityAndShift) {
    double mp = 5;
    expectParams(CalcAffinByOldNew(square(0, 0), mp, 3), {1, 0, 0, 0, 1, 0}, 1e-12);
    EXPECT_EQ(mp, 0);
    mp = 5;
    expectParams(CalcAffinByOldNew(square(100, 200), mp, 3), {1, 0, 200, 0, 1, 100}, 1e-10);
    EXPECT_EQ(mp, 0);
}

TEST(CalcAffinByOldNew, ThreePointsFitExactlyAndKeepTheCallersError) {
    std::vector<OldNewXY> pts = {{0, 0, 1, 2}, {10, 0, 11, 7}, {0, 10, -4, 12}};
    double mp = 0.12345;
    AffineParams p = CalcAffinByOldNew(pts, mp, 2);
    EXPECT_EQ(mp, 0.12);
    for (const OldNewXY& q : pts) {
        EXPECT_NEAR(p.a0 * q.Yold + p.a1 * q.Xold + p.a2, q.Y, 1e-12);
        EXPECT_NEAR(p.b0 * q.Yold + p.b1 * q.Xold + p.b2, q.X, 1e-12);
    }
}

TEST(CalcAffinByOldNew, EqualsAnIndependentLeastSquaresSolution) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> coord(-500, 1500), noise(-0.05, 0.05);
    for (int trial = 0; trial < 20; ++trial) {
        const double a0 = 0.9998, a1 = 0.0213, a2 = 1234.5, b0 = -0.0209, b1 = 1.0003, b2 = -678.9;
        std::vector<OldNewXY> pts;
        for (int i = 0; i < 4 + trial * 3; ++i) {
            double xo = coord(rng), yo = coord(rng);
            pts.push_back({xo, yo, b0 * yo + b1 * xo + b2 + noise(rng), a0 * yo + a1 * xo + a2 + noise(rng)});
        }
        double mp = -1;
        AffineParams p = CalcAffinByOldNew(pts, mp, 12);
        auto ly = leastSquares(pts, true), lx = leastSquares(pts, false);
        expectParams(p,
                     {static_cast<double>(ly[0]), static_cast<double>(ly[1]), static_cast<double>(ly[2]),
                      static_cast<double>(lx[0]), static_cast<double>(lx[1]), static_cast<double>(lx[2])},
                     1e-9);
        long double sum = 0;
        for (const OldNewXY& q : pts) {
            long double vy = q.Y - (ly[0] * q.Yold + ly[1] * q.Xold + ly[2]);
            long double vx = q.X - (lx[0] * q.Yold + lx[1] * q.Xold + lx[2]);
            sum += vy * vy + vx * vx;
        }
        const double n = static_cast<double>(pts.size());
        EXPECT_NEAR(mp, std::sqrt(2.0) * std::sqrt(static_cast<double>(sum) / (2 * n - 6)), 1e-9) << trial;
        EXPECT_GT(mp, 0);
    }
}

TEST(CalcAffinByOldNew, DegenerateOldCoordinatesRaiseAndChangeNothing) {
    const std::vector<std::vector<OldNewXY>> cases = {
        {},
        {{1, 2, 3, 4}},
        {{0, 0, 0, 0}, {1, 1, 1, 1}},
        {{0, 0, 5, 5}, {0, 1, 5, 6}, {0, 2, 5, 7}, {0, 3, 5, 8}},                      // one meridian
        {{0.1, 0.3, 0, 0}, {0.2, 0.6, 1, 0}, {0.3, 0.9, 0, 1}, {0.7, 2.1, 1, 1}},      // on a line up to rounding
        {{1e6 + 0.1, 2e6 + 0.3, 0, 0}, {1e6 + 0.2, 2e6 + 0.6, 1, 0}, {1e6 + 0.3, 2e6 + 0.9, 0, 1}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        AffineParams p;
        p.a0 = 7;
        p.b2 = 9;
        double mp = 0.5;
        EXPECT_EQ(ErrorOf([&] { CalcAffinByOldNew(cases[i], mp, 2, p); }), Err::DivisionByZero) << i;
        EXPECT_EQ(mp, 0.5) << i;
        EXPECT_EQ(p.a0, 7) << i;
        EXPECT_EQ(p.b2, 9) << i;
    }
}

TEST(RasstWGS, HaversineOnTheProgramsSphere) {
    const double R = 6378137.0;
    EXPECT_EQ(RasstWGS(55.75, 37.62, 55.75, 37.62), 0);
    EXPECT_NEAR(RasstWGS(55, 37, 56, 37), R * 3.14159265358979 / 180, 1e-6);
    EXPECT_NEAR(RasstWGS(0, 0, 0, 90), R * 3.14159265358979 / 2, 1e-6);
    EXPECT_NEAR(RasstWGS(0, 179.5, 0, -179.5), R * 3.14159265358979 / 180, 1e-6);
    // Opposite positions: the haversine may exceed 1 by rounding, and near the antipode it
    // resolves the distance only to some decimetres.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> lat(-89, 89), lon(-180, 180);
    for (int i = 0; i < 2000; ++i) {
        double la = lat(rng), lo = lon(rng);
        double d = RasstWGS(la, lo, -la, lo > 0 ? lo - 180 : lo + 180);
        ASSERT_TRUE(std::isfinite(d)) << la << "," << lo;
        EXPECT_NEAR(d, R * 3.14159265358979, 1.0);
    }
    EXPECT_EQ(ErrorOf([] { RasstWGS(NAN, 0, 1, 1); }), Err::InvalidCall);
}
