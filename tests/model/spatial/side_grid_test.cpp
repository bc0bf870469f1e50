// The side grid of the crossing checks against plain walks written here: on seeded random
// contours (sides along the grid lines, vertical and horizontal sides, long sides met near their
// ends) the grid finds exactly the sides and the side crossings that a walk over every side does.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "common/numbers.h"
#include "geometry/intersections.h"
#include "model/polygon/polygon.h"
#include "model/spatial/side_index.h"
#include "../spatial_util.h"

using spatial_test::Make;
using XYs = std::vector<std::pair<double, double>>;

namespace {

// Points on the lattice of step 10 over [0, 40] x [0, 40], the four corners among them: a grid
// of sixteen sides over that square has cells of 10 m, so the sides lie on its lines.
XYs LatticeContour(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> k(0, 4);
    XYs pts = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    while (static_cast<int>(pts.size()) < n) pts.push_back({10.0 * k(rng), 10.0 * k(rng)});
    std::shuffle(pts.begin(), pts.end(), rng);
    return pts;
}

// A few long sides across a square of 1000 m and many short ones near their ends.
XYs LongSidesContour(std::mt19937& rng, int n) {
    std::uniform_real_distribution<double> near(0, 3);
    XYs pts = {{0, 0}, {1000, 2}, {1000, 1000}, {3, 1000}};
    while (static_cast<int>(pts.size()) < n) {
        const double x = (rng() % 2) ? near(rng) : 1000 - near(rng);
        pts.push_back({x, (rng() % 2) ? near(rng) : 1000 - near(rng)});
    }
    return pts;
}

XYs RandomContour(std::mt19937& rng, int n, double size) {
    std::uniform_real_distribution<double> c(0, size);
    XYs pts;
    for (int i = 0; i < n; ++i) pts.push_back({c(rng), c(rng)});
    return pts;
}

// The same points moved, some of them snapped to the lattice of step 5.
XYs Shifted(std::mt19937& rng, XYs pts, double dx, double dy) {
    for (auto& [x, y] : pts) {
        x += dx;
        y += dy;
        if (rng() % 3 == 0) x = std::round(x / 5) * 5;
        if (rng() % 3 == 0) y = std::round(y / 5) * 5;
    }
    return pts;
}

std::vector<std::pair<XYs, XYs>> ContourPairs() {
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<int> count(4, 24);
    std::uniform_real_distribution<double> shift(-20, 20);
    std::vector<std::pair<XYs, XYs>> pairs;
    for (int i = 0; i < 60; ++i) {
        pairs.push_back({LatticeContour(rng, count(rng)), LatticeContour(rng, count(rng))});
        const XYs b = LatticeContour(rng, 16);
        pairs.push_back({Shifted(rng, b, 10.0 * (rng() % 3), 5.0 * (rng() % 3)), b});
        const XYs l = LongSidesContour(rng, count(rng));
        pairs.push_back({Shifted(rng, LongSidesContour(rng, count(rng)), shift(rng) / 10, shift(rng) / 10), l});
        pairs.push_back({RandomContour(rng, count(rng), 50), RandomContour(rng, count(rng), 50)});
    }
    return pairs;
}

// The side-crossing remarks of A against B by a walk over every pair of sides, without the depth.
QStringList AllPairsRemarks(const tavPolygon& A, const tavPolygon& B) {
    QStringList out;
    const qsizetype na = A.objTochki->Count(), nb = B.objTochki->Count();
    for (qsizetype a = 1; a <= na; ++a) {
        const auto& a1 = A.objTochki->Item(a);
        const auto& a2 = A.objTochki->Item(a == na ? 1 : a + 1);
        for (qsizetype b = 1; b <= nb; ++b) {
            const auto& b1 = B.objTochki->Item(b);
            const auto& b2 = B.objTochki->Item(b == nb ? 1 : b + 1);
            std::optional<Zadachi::XY> point;
            bool same = false;
            double depth = 0;
            if (Zadachi::PeresechenieOtrezkov({a1->X, a1->Y}, {a2->X, a2->Y}, {b1->X, b1->Y}, {b2->X, b2->Y}, point,
                                              same, true, depth, 3))
                out << QStringLiteral("Контур '%1' (линия %2 - %3) пересекает контур '%4' (линия %5 - %6)")
                           .arg(A.Name, a1->NameFull(), a2->NameFull(), B.Name, b1->NameFull(), b2->NameFull());
        }
    }
    return out;
}

// The side-crossing lines of a remark text, each cut before its depth.
QStringList SideRemarks(const QString& text) {
    static const QRegularExpression side(QStringLiteral("^(Контур '[^']*' \\(линия .*\\) пересекает контур '[^']*' "
                                                        "\\(линия [^)]*\\)) на .*м\\.$"));
    QStringList out;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const auto m = side.match(line);
        if (m.hasMatch()) out << m.captured(1);
    }
    return out;
}

}  // namespace

namespace {

// Queries the grid of B's sides with every side of A, every point of both, boxes around them and
// two boxes far out, and compares each answer with a walk over every side of B. Counts the
// queries and the sides found.
void CompareQueries(const XYs& a, const XYs& b, int& queries, int& found) {
    auto contour = Make(QStringLiteral("B"), b);
    const TochkaList& pts = *contour->objTochki;
    const qsizetype n = pts.Count();
    model_detail::SideIndex index(pts, n);
    std::vector<std::array<double, 4>> boxes;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto& p = a[i];
        const auto& q = a[(i + 1) % a.size()];
        boxes.push_back({std::min(p.first, q.first), std::min(p.second, q.second), std::max(p.first, q.first),
                         std::max(p.second, q.second)});
        boxes.push_back({p.first, p.second, p.first, p.second});
    }
    for (const auto& p : b) boxes.push_back({p.first - 0.001, p.second - 0.001, p.first + 0.001, p.second + 0.001});
    boxes.push_back({-1e6, -1e6, 1e6, 1e6});
    boxes.push_back({2000, 2000, 3000, 3000});
    for (const auto& box : boxes) {
        std::vector<qsizetype> expected;
        for (qsizetype k = 1; k <= n; ++k) {
            const auto& s = pts.Item(k);
            const auto& e = pts.Item(k == n ? 1 : k + 1);
            if (std::max(s->X, e->X) < box[0] || std::min(s->X, e->X) > box[2] || std::max(s->Y, e->Y) < box[1] ||
                std::min(s->Y, e->Y) > box[3])
                continue;
            expected.push_back(k);
        }
        const std::vector<qsizetype>& got = index.Query(box[0], box[1], box[2], box[3]);
        ASSERT_EQ(got, expected) << "box " << box[0] << " " << box[1] << " " << box[2] << " " << box[3];
        ++queries;
        found += static_cast<int>(expected.size());
    }
}

XYs WavyRing(int n, double cx, double phase) {
    XYs pts;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double r = 100 + 5 * std::sin(17 * a + phase);
        pts.push_back({cx + r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

}  // namespace

TEST(SideGrid, FindsExactlyTheSidesWhoseBoxesMeetTheQuery) {
    int queries = 0, found = 0;
    for (const auto& [a, b] : ContourPairs()) {
        CompareQueries(a, b, queries, found);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(queries, 5000);
    EXPECT_GT(found, queries);  // most queries find sides: the comparison is not of empty answers
}

// Contours of many sides, where the grid is built: a wavy ring; long sides among many short ones
// (the cells grow until the long sides fill few); points on a lattice with repeats (sides of no
// length); one point repeated (no extent at all); two clusters far apart.
TEST(SideGrid, ContoursOfManySidesFindExactlyTheSidesWhoseBoxesMeetTheQuery) {
    std::mt19937 rng(24);
    XYs same(100, {7, 7});
    XYs clusters = RandomContour(rng, 60, 5);
    for (auto [x, y] : RandomContour(rng, 60, 5)) clusters.push_back({x + 1e6, y - 1e6});
    const std::vector<std::pair<XYs, XYs>> pairs = {
        {WavyRing(900, 4, 1), WavyRing(1000, 0, 0)},
        {Shifted(rng, LongSidesContour(rng, 300), 0.5, -0.5), LongSidesContour(rng, 400)},
        {LatticeContour(rng, 150), LatticeContour(rng, 200)},
        {RandomContour(rng, 50, 14), same},
        {RandomContour(rng, 100, 1e6), clusters},
    };
    int queries = 0, found = 0;
    for (const auto& [a, b] : pairs) {
        CompareQueries(a, b, queries, found);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(found, queries);
}

TEST(SideGrid, CrossingCheckGivesTheRemarksOfTheAllPairsWalk) {
    int crossing = 0;
    for (const auto& [a, b] : ContourPairs()) {
        auto A = Make(QStringLiteral("A"), a);
        auto B = Make(QStringLiteral("B"), b);
        const QStringList expected = AllPairsRemarks(*A, *B);
        QString remarks;
        const bool crosses = A->IsCross(*B, true, remarks);
        ASSERT_EQ(SideRemarks(remarks), expected) << remarks.toStdString();
        if (!expected.isEmpty()) {
            EXPECT_TRUE(crosses);
            ++crossing;
        }
    }
    EXPECT_GT(crossing, 150);
}

// A small square across one side of a ring of many sides, in turn at every side: each place in
// a run of the ring's sides, and each run, is found alone, either contour checked first.
TEST(SideGrid, ASquareAcrossAnySideOfARingIsFound) {
    const int n = 80;
    XYs ring;
    for (int k = 0; k < n; ++k) ring.push_back({100 * std::cos(2 * M_PI * k / n), 100 * std::sin(2 * M_PI * k / n)});
    const auto A = Make(QStringLiteral("A"), ring);
    for (int s = 0; s < n; ++s) {
        const auto& p = ring[static_cast<size_t>(s)];
        const auto& q = ring[static_cast<size_t>((s + 1) % n)];
        const double x = (p.first + q.first) / 2, y = (p.second + q.second) / 2;
        const auto B = Make(QStringLiteral("B"), {{x - 0.3, y - 0.3}, {x + 0.3, y - 0.3}, {x + 0.3, y + 0.3}, {x - 0.3, y + 0.3}});
        for (const bool ringFirst : {true, false}) {
            const tavPolygon& first = ringFirst ? *A : *B;
            const tavPolygon& second = ringFirst ? *B : *A;
            const QStringList expected = AllPairsRemarks(first, second);
            QString remarks;
            first.IsCross(second, true, remarks);
            ASSERT_EQ(expected.size(), 2) << "side " << s + 1;
            ASSERT_EQ(SideRemarks(remarks), expected) << "side " << s + 1 << (ringFirst ? " ring first" : "");
        }
    }
}
