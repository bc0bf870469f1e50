#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <optional>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/intersections.h"
#include "model/spatial/buffer_zone.h"
#include "model/spatial/clip_contours.h"
#include "model/polygon/polygon.h"
#include "../spatial_util.h"
#include "support/errors.h"

using namespace spatial_test;

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Square of side 10 with its south-west corner at (x, y), points clockwise.
std::shared_ptr<tavPolygon> Square(const QString& name, double x, double y) {
    return Make(name, {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}});
}

std::shared_ptr<tavPolygon> CircleAt(const QString& name, double x, double y, double r) {
    auto c = Make(name, {{x, y}}, 90);
    c->SetR(r);
    c->KalkMaxMin(true);
    return c;
}
}  // namespace

TEST(CrossingCheck, TwoCrossingSquares) {
    const auto a = Square("A", 0, 0);
    const auto b = Square("B", 4.25, 3.5);
    QString remarks;
    EXPECT_TRUE(a->IsCrossPre(*b));
    EXPECT_TRUE(a->IsCross(*b, true, remarks));
    EXPECT_EQ(remarks,
              "Контур 'A' (линия н2 - н3) пересекает контур 'B' (линия н1 - н2) на 3,5м." + CrLf +
                  "Контур 'A' (линия н3 - н4) пересекает контур 'B' (линия н4 - н1) на 3,5м." + CrLf);
    // Without remarks the answer is the same and the text is left alone.
    QString none;
    EXPECT_TRUE(a->IsCross(*b, false, none));
    EXPECT_TRUE(none.isEmpty());
}

TEST(CrossingCheck, AdjacentAndFarContoursAreNoCrossing) {
    QString remarks;
    EXPECT_FALSE(Square("A", 0, 0)->IsCross(*Square("B", 0, 10), true, remarks));  // a shared side
    EXPECT_FALSE(Square("A", 0, 0)->IsCross(*Square("B", 10, 10), true, remarks));  // one shared corner
    EXPECT_FALSE(Square("A", 0, 0)->IsCrossPre(*Square("B", 30, 0)));
    EXPECT_TRUE(remarks.isEmpty());
}

TEST(CrossingCheck, SameNameIsNeverChecked) {
    QString remarks;
    EXPECT_FALSE(Square("A", 0, 0)->IsCross(*Square("A", 5, 5), true, remarks));
    EXPECT_TRUE(remarks.isEmpty());
}

// A meets B's north side at two of its vertices and dips into B between them: no side crosses
// strictly, both vertices are reported on B's side. A vertex that only touches from outside is not.
TEST(CrossingCheck, VerticesOnAnotherContoursSide) {
    const auto b = Square("B", 0, 0);
    const auto a = Make("A", {{10, 3}, {8, 5}, {10, 7}, {12, 7}, {12, 3}});
    QString remarks;
    EXPECT_TRUE(a->IsCross(*b, true, remarks));
    EXPECT_EQ(remarks, "Контур 'A' (в точке н1) пересекает контур 'B' (линия н2 - н3)" + CrLf +
                           "Контур 'A' (в точке н3) пересекает контур 'B' (линия н2 - н3)" + CrLf);

    const auto t = Make("T", {{10, 5}, {14, 8}, {14, 2}});  // T-junction from outside
    remarks.clear();
    EXPECT_FALSE(t->IsCross(*b, true, remarks));
    EXPECT_TRUE(remarks.isEmpty());
}

TEST(CrossingCheck, PointsEnteringAfterASharedPoint) {
    const auto b = Square("B", 0, 0);
    // A leaves B's corner (10, 10) into B and leaves again across B's north side.
    const auto a = Make("A", {{10, 10}, {5, 5}, {15, 5}, {15, 10}});
    QString remarks;
    EXPECT_TRUE(a->IsCross(*b, true, remarks));
    EXPECT_EQ(remarks, "Контур 'A' (линия н2 - н3) пересекает контур 'B' (линия н2 - н3) на 5м." + CrLf +
                           "Контур 'A' (точка н2) находится внутри контура 'B." + CrLf +
                           "Контур 'A' (точка н2) находится внутри контура 'B'" + CrLf);
    remarks.clear();
    EXPECT_TRUE(b->IsCross(*a, true, remarks));
    EXPECT_EQ(remarks, "Контур 'B' (линия н2 - н3) пересекает контур 'A' (линия н2 - н3) на 5м." + CrLf +
                           "Контур 'A' (точка н2) находится внутри контура 'B" + CrLf +
                           "Контур 'A' (точка н2) находится внутри контура 'B'" + CrLf);
}

TEST(CrossingCheck, Circles) {
    Servis::project().bytProjectType = 1;
    Servis::project().bytTipTP = 1;
    QString remarks;
    EXPECT_TRUE(CircleAt("C1", 0, 0, 1)->IsCross(*CircleAt("C2", 1.5, 0, 1), false, remarks));
    EXPECT_EQ(remarks, "Контур 'C1 пересекает контур 'C2 на 0,5м." + CrLf);
    remarks.clear();
    EXPECT_FALSE(CircleAt("C1", 0, 0, 1)->IsCross(*CircleAt("C2", 2, 0, 1), true, remarks));
    EXPECT_TRUE(remarks.isEmpty());

    // A circle reaching over a side of a polygon; the polygon checked against the circle finds nothing.
    const auto square = Square("P", 0, 0);
    EXPECT_TRUE(CircleAt("C", 10.5, 5, 1)->IsCross(*square, true, remarks));
    EXPECT_EQ(remarks, "Контур 'C пересекает контур 'P' (линия 2 - 3) на 0,5м." + CrLf);
    remarks.clear();
    EXPECT_FALSE(square->IsCross(*CircleAt("C", 10.5, 5, 1), true, remarks));
    EXPECT_TRUE(remarks.isEmpty());
}

// A repeated point on B's side: the zero-length side is a remark of its own, and the check goes
// on to find the next vertex on the side.
TEST(CrossingCheck, ZeroLengthSideIsReportedAndTheCheckGoesOn) {
    const auto b = Square("B", 0, 0);
    const auto a = Make("A", {{3, 0}, {3, 0}, {5, 2}, {7, 0}, {7, -2}, {3, -2}});
    QString remarks;
    EXPECT_TRUE(a->IsCross(*b, true, remarks));
    EXPECT_EQ(remarks, "Контур 'A' (линия н1 - н2) имеет нулевую длину." + CrLf +
                           "Контур 'A' (в точке н4) пересекает контур 'B' (линия н1 - н2)" + CrLf);
}

TEST(CrossingCheck, StopFlagEndsTheSidePairsAndEventsRun) {
    const auto a = Square("A", 0, 0);
    const auto b = Square("B", 4.25, 3.5);
    int events = 0;
    Servis::startup().DoEventsHook = [&] {
        if (++events == 2) Servis::startup().blnStop = true;  // the Stop button pressed meanwhile
    };
    QString remarks;
    a->IsCross(*b, true, remarks);
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(remarks.isEmpty());  // the first crossing lies on A's second side
}

TEST(ClosingPoint, TestZamykAndRepeatedPoints) {
    auto c = Make("C", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.009, 0}}, 80);
    c->TestZamyk(true);
    EXPECT_EQ(c->objTochki->Count(), 4);
    EXPECT_EQ(c->TipPod, 40);
    auto d = Make("D", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.011, 0}}, 80);
    d->TestZamyk(true);
    EXPECT_EQ(d->objTochki->Count(), 5);
    auto e = Make("E", {{0, 0}, {10, 0}, {10, 10}, {0.004, 0.001}}, 80);
    e->TestZamyk(false);
    EXPECT_EQ(e->objTochki->Count(), 3);
    EXPECT_EQ(e->TipPod, 80);

    auto f = Make("F", {{1, 1}, {1, 1}});
    EXPECT_TRUE(f->IsLastAsFirstCoord());
    EXPECT_TRUE(f->IsLastAsFirstCoord(true));
    EXPECT_EQ(f->objTochki->Count(), 1);
    auto g = Make("G", {{0, 0}, {1, 1}, {2, 0}, {1, 1}});
    EXPECT_TRUE(g->IsLastAsAnyCoord(true));
    EXPECT_EQ(g->objTochki->Count(), 4);
    EXPECT_FALSE(Make("H", {{0, 0}, {1, 1}})->IsLastAsAnyCoord());
}

// A point without finite coordinates, in either operand, is refused with 5 by every check that
// walks sides or areas; none of them reads outside its tables (the sanitizer build watches).
TEST(CrossingCheck, NonFiniteCoordinateIsError5) {
    using testing_support::ErrorOf;
    struct Check {
        const char* name;
        std::function<void(tavPolygon&, tavPolygon&)> run;
    };
    const Check checks[] = {
        {"IsCross", [](tavPolygon& a, tavPolygon& b) { QString r; a.IsCross(b, true, r); }},
        {"IsPolygonOverlap", [](tavPolygon& a, tavPolygon& b) { Zadachi::IsPolygonOverlap(a, b); }},
        {"TestCrossItself", [](tavPolygon& a, tavPolygon& b) { QString r; a.TestCrossItself(r); b.TestCrossItself(r); }},
        {"overlay", [](tavPolygon& a, tavPolygon& b) {
             PolygonList result;
             qint32 errors = 0;
             Weiler::Clip(0, a, b, result, errors, 0.01);
         }},
        {"area", [](tavPolygon& a, tavPolygon& b) { a.KalkMaxMin(true); b.KalkMaxMin(true); }},
    };
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const auto& check : checks) {
        for (const double v : bad) {
            for (const bool inB : {false, true}) {
                const auto a = Square("A", 0, 0);
                const auto b = Square("B", 4.25, 3.5);
                (inB ? b : a)->objTochki->Item(3)->Y = v;
                EXPECT_EQ(ErrorOf([&] { check.run(*a, *b); }), Err::InvalidCall)
                    << check.name << " " << v << (inB ? " in B" : " in A");
            }
        }
    }
}

// Wavy rings that cross all round, with a few points shared: the grid of sides and the point
// sets built once per check give the findings of a walk over every side pair, in its order.
TEST(CrossingCheck, SideGridFindsWhatEverySidePairFinds) {
    auto wavy = [](double cx, double phase, int n) {
        std::vector<std::pair<double, double>> xy;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n;
            const double r = 100 + 3 * std::sin(17 * a + phase);
            xy.push_back({std::round((cx + r * std::cos(a)) * 1000) / 1000, std::round(r * std::sin(a) * 1000) / 1000});
        }
        return xy;
    };
    std::vector<std::pair<double, double>> xa = wavy(0, 0, 300), xb = wavy(4, 1, 280);
    xb[7] = xa[5];  // shared points
    xb[150] = xa[160];
    const auto a = Make("A", xa), b = Make("B", xb);
    QString remarks;
    a->IsCross(*b, true, remarks);
    QStringList expected;
    for (qsizetype i = 1; i <= a->objTochki->Count(); ++i)
        for (qsizetype j = 1; j <= b->objTochki->Count(); ++j) {
            const auto &a1 = a->objTochki->Item(i), &a2 = a->TochkaNext(i);
            const auto &b1 = b->objTochki->Item(j), &b2 = b->TochkaNext(j);
            std::optional<Zadachi::XY> p;
            bool same = false;
            double depth = 0;
            if (Zadachi::PeresechenieOtrezkov({a1->X, a1->Y}, {a2->X, a2->Y}, {b1->X, b1->Y}, {b2->X, b2->Y}, p, same,
                                              true, depth, 3))
                expected << a1->NameFull() + u' ' + a2->NameFull() + u' ' + b1->NameFull() + u' ' + b2->NameFull();
        }
    QStringList found;
    static const QRegularExpression side(QStringLiteral("линия (\\S+) - (\\S+)\\) пересекает контур 'B' \\(линия (\\S+) - (\\S+)\\) на"));
    for (const QString& line : remarks.split(CrLf))
        if (const auto m = side.match(line); m.hasMatch())
            found << m.captured(1) + u' ' + m.captured(2) + u' ' + m.captured(3) + u' ' + m.captured(4);
    EXPECT_GT(expected.size(), 10);
    EXPECT_EQ(found, expected);
}

// P shares every few points of a wavy ring Q and runs inside and outside it in between, the
// first point of P following its last one, which is shared; P is a polygon or a line. The
// remarks of points that enter Q after a shared point are those of a walk that searches Q's
// points for each point of P, in the order of the passes, either contour checked first.
TEST(CrossingCheck, PointsEnteringAfterSharedPointsOfManySidedContours) {
    std::vector<std::pair<double, double>> xq, xp;
    const int n = 400;
    auto at = [](double a, double r) { return std::pair{r * std::cos(a), r * std::sin(a)}; };
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        xq.push_back(at(a, 100 + 3 * std::sin(13 * a)));
    }
    for (int k = 0; k < n; k += 10) {
        const double a = 2 * M_PI * k / n, step = 2 * M_PI / n;
        xp.push_back(at(a + 3 * step, k % 30 == 0 ? 90 : 110));  // inside, or outside
        xp.push_back(at(a + 6 * step, 112));
        xp.push_back(xq[static_cast<size_t>(k + 9)]);  // shared
    }
    auto shares = [](const tavPolygon& q, const tavTochka& p) {
        for (const auto& t : *q.objTochki)
            if (t->X == p.X && t->Y == p.Y) return true;
        return false;
    };
    // One pass: the points of P after a point of Q inside Q, with the line's ending.
    auto entering = [&](const tavPolygon& P, const tavPolygon& Q, bool withInner, const QString& tail) {
        QStringList out;
        const qsizetype count = P.objTochki->Count(), sides = P.IsTav() ? count : count - 1;
        for (qsizetype i = 1; i <= sides; ++i) {
            const auto& p = P.objTochki->Item(i);
            if (shares(Q, *P.TochkaPrev(i)) && Q.IsPointInPolygonGeo(*p, withInner, withInner, false, false) &&
                !shares(Q, *p))
                out << QStringLiteral("Контур '") + P.Name + QStringLiteral("' (точка ") + p->NameFull() +
                           QStringLiteral(") находится внутри контура '") + Q.Name + tail;
        }
        return out;
    };
    int lines = 0;
    for (const qint32 kind : {5, 80}) {
        const auto p = Make("P", xp, kind), q = Make("Q", xq);
        for (const bool pFirst : {true, false}) {
            const tavPolygon& A = pFirst ? *p : *q;
            const tavPolygon& B = pFirst ? *q : *p;
            QStringList expected = entering(A, B, false, ".") + entering(B, A, true, "");
            const QStringList inside = entering(B, A, true, "'");
            expected += inside.isEmpty() ? entering(A, B, true, "'") : inside;
            QString remarks;
            A.IsCross(B, true, remarks);
            QStringList found;
            for (const QString& line : remarks.split(CrLf))
                if (line.contains(QStringLiteral("находится внутри"))) found << line;
            EXPECT_EQ(found, expected) << "kind " << kind << (pFirst ? " P first" : " Q first");
            lines += static_cast<int>(expected.size());
        }
    }
    EXPECT_GT(lines, 40);
}

// B leaves a corner of A's hole into A (outside the hole) and goes out across A's side: the
// shared point is found among the hole's points, so B's next point is inside A; the hole's corner
// is not a point of A itself, so A's own points give nothing.
TEST(CrossingCheck, PointEnteringAfterAPointOfAHole) {
    const auto a = Make("A", {{0, 0}, {30, 0}, {30, 30}, {0, 30}});
    AddHole(*a, Make("H", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}));
    const auto b = Make("B", {{10, 10}, {5, 5}, {-5, 5}, {-5, 12}});
    QString remarks;
    EXPECT_TRUE(a->IsCross(*b, true, remarks));
    QStringList inside;
    for (const QString& line : remarks.split(CrLf))
        if (line.contains(QStringLiteral("находится внутри"))) inside << line;
    EXPECT_EQ(inside, QStringList({"Контур 'B' (точка н2) находится внутри контура 'A",
                                   "Контур 'B' (точка н2) находится внутри контура 'A'"}));
}
