#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <functional>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;
using XYList = QList<std::pair<double, double>>;

namespace {

QStringList Names(const TochkaList& list) {
    QStringList names;
    for (const auto& t : list) names << t->Name();
    return names;
}
QStringList Names(const tavPolygon& p) { return Names(*p.objTochki); }

// A contour of existing points (printed names without "н") named 1..n.
std::shared_ptr<tavPolygon> MakeOld(const XYList& xy, const QString& name = QStringLiteral("N")) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = 5;
    p->Name = name;
    int i = 0;
    for (const auto& [x, y] : xy) p->AddTochka(QString::number(++i), x, y, false);
    p->KalkMaxMin(true);
    return p;
}

// Anticlockwise on the map (X north, Y east): SW, SE, NE, NW.
const XYList kAntiSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

}  // namespace

TEST(ContourOrder, OrientationFromCachedArea) {
    auto cw = MakeContour(Rect(0, 0, 10, 10));
    auto acw = MakeContour(kAntiSquare);
    EXPECT_TRUE(cw->IsPoChasovoy());
    EXPECT_FALSE(acw->IsPoChasovoy());

    const auto old = *acw->objTochki;
    acw->TochkiPoChasovoy(false, false, 0);
    EXPECT_EQ(Names(*acw), QStringList({"1", "4", "3", "2"}));
    for (qsizetype k = 1; k <= 4; ++k)
        for (const auto& o : old) EXPECT_NE(acw->objTochki->Item(k), o);
    acw->KalkMaxMin(true);
    EXPECT_TRUE(acw->IsPoChasovoy());

    // Wanted anticlockwise: the clockwise square turns, the anticlockwise one stays.
    auto list = cw->objTochki;
    cw->TochkiPoChasovoy(true, false, 0);
    EXPECT_NE(cw->objTochki, list);
    auto same = MakeContour(kAntiSquare);
    list = same->objTochki;
    same->TochkiPoChasovoy(true, false, 0);
    EXPECT_EQ(same->objTochki, list);
    // The signed area given wins over the cache.
    same->TochkiPoChasovoy(false, false, 5);
    EXPECT_EQ(same->objTochki, list);
}

TEST(ContourOrder, ReversalLeavesLinesAndZeroAreasAndMovesSideAttributes) {
    auto line = MakeContour(kAntiSquare, 80);
    auto list = line->objTochki;
    line->TochkiPoChasovoy(false, false, -1);
    EXPECT_EQ(line->objTochki, list);

    auto flat = MakeContour(kAntiSquare);
    flat->dblAreaTemp = 0;
    list = flat->objTochki;
    flat->TochkiPoChasovoy(false, false, 0);
    EXPECT_EQ(flat->objTochki, list);

    auto p = MakeContour(kAntiSquare);
    for (qsizetype k = 1; k <= 4; ++k) {
        p->objTochki->Item(k)->SetGran(QStringLiteral("g%1").arg(k));
        p->objTochki->Item(k)->Smeg = std::make_shared<SmegnikList>();
    }
    const auto old = *p->objTochki;
    p->TochkiPoChasovoy(false, true, 0);
    // New order 1, 4, 3, 2: each side keeps its attributes (side 1-4 was side 4 of old point 4).
    const QStringList gran = {"g4", "g3", "g2", "g1"};
    for (qsizetype k = 1; k <= 4; ++k) EXPECT_EQ(p->objTochki->Item(k)->Gran(), gran[k - 1]);
    EXPECT_EQ(p->objTochki->Item(1)->Smeg, old.Item(4)->Smeg);
    EXPECT_EQ(p->objTochki->Item(2)->Smeg, old.Item(3)->Smeg);
}

TEST(ContourOrder, NorthWestStartRunsClockwise) {
    // Anticlockwise from the south-east corner; the north-west corner is (10, 0).
    auto p = MakeContour({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    p->TochkiToN_E();
    p->KalkMaxMin(true);
    ASSERT_EQ(p->objTochki->Count(), 4);
    EXPECT_EQ(p->objTochki->Item(1)->X, 10);
    EXPECT_EQ(p->objTochki->Item(1)->Y, 0);
    EXPECT_EQ(p->objTochki->Item(2)->X, 10);
    EXPECT_EQ(p->objTochki->Item(2)->Y, 10);
    EXPECT_TRUE(p->IsPoChasovoy());

    // A contour without a point in the narrow sector takes the wide one (north lies at 0).
    auto tri = MakeContour({{0, -5}, {0, 5}, {20, 0}});
    tri->TochkiToN_E();
    EXPECT_EQ(tri->objTochki->Item(1)->X, 20);
}

TEST(ContourOrder, StretchesStartsAndClosePoints) {
    auto p = MakeContour({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}});
    qsizetype s = 2, e = 5;
    p->DeleteTochki(s, e);
    EXPECT_EQ(Names(*p), QStringList({"1", "2", "5", "6"}));
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 3);

    p = MakeContour({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}});
    s = 5;
    e = 2;
    p->DeleteTochki(s, e);
    EXPECT_EQ(Names(*p), QStringList({"2", "3", "4", "5"}));
    EXPECT_EQ(s, 4);
    EXPECT_EQ(e, 1);

    p = MakeContour(Rect(0, 0, 10, 10));
    s = e = 3;
    p->DeleteTochki(s, e);
    EXPECT_EQ(Names(*p), QStringList({"3"}));
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 1);

    p = MakeContour(Rect(0, 0, 10, 10));
    auto list = p->objTochki;
    p->ChangeFirstTochka(1);
    p->ChangeFirstTochka(0);
    EXPECT_EQ(p->objTochki, list);
    p->ChangeFirstTochka(3);
    EXPECT_EQ(Names(*p), QStringList({"3", "4", "1", "2"}));
    EXPECT_EQ(Names(*list), QStringList({"1", "2", "3", "4"}));

    // Side 2-3 is exactly 0.5 long: point 2 goes, as does the short side 4-1 start point 4.
    p = MakeOld({{0, 0}, {10, 0}, {10.5, 0}, {0.2, 0.1}});
    EXPECT_EQ(p->TochkiDelRetry(0.5), QStringLiteral("2,4"));
    EXPECT_EQ(Names(*p), QStringList({"1", "3"}));
    p = MakeOld(Rect(0, 0, 1, 1));
    EXPECT_EQ(p->TochkiDelRetry(5), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(p->objTochki->Count(), 0);
}

TEST(ContourCleanup, RepeatedAndNearPoints) {
    auto p = MakeContour({{5, 5}, {5, 5}, {5, 5}});
    p->DeleteDubleTochki();
    EXPECT_EQ(p->objTochki->Count(), 0);

    p = MakeContour({{0, 0}, {10, 10}, {10, 10}, {0, 0}});
    p->DeleteDubleTochki();
    EXPECT_EQ(Names(*p), QStringList({"2", "4"}));

    // Points closer than the document rounding count as the same point.
    const double tol = std::pow(10.0, -Servis::settings().intOkruglCount);
    p = MakeContour({{0, 0}, {0.3 * tol, 0.2 * tol}, {100, 0}, {100, 100}, {100.0004, 100}, {0, 100}});
    p->KalkMaxMin(true);
    const double before = std::fabs(p->dblAreaTemp);
    p->DeleteDubleTochki();
    EXPECT_EQ(p->objTochki->Count(), 4);
    p->KalkMaxMin(true);
    EXPECT_LE(std::fabs(std::fabs(p->dblAreaTemp) - before), tol * p->Perimetr());
}

TEST(ContourCleanup, SpikesAndSmallLoops) {
    // A spike out of the side 3-5 towards (100, 5) and back.
    auto p = MakeContour({{0, 0}, {10, 0}, {10, 5}, {100, 5}, {10, 5.1}, {10, 10}, {0, 10}});
    p->DeleteSharpCorners(false, 0.2, 0.001);
    EXPECT_EQ(Names(*p), QStringList({"1", "2", "3", "5", "6", "7"}));

    // A flat triangle loses one point and stops with two.
    auto tri = MakeContour({{0, 0}, {10, 0}, {5, 0.00001}});
    tri->DeleteSharpCorners(true, 0.01, 0.001);
    EXPECT_EQ(tri->objTochki->Count(), 2);

    // A figure of eight whose crossing sides lie 4 apart stays as it is.
    auto eight = MakeContour({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 0}, {30, 0}, {30, 10}, {0, 10}});
    const auto names = Names(*eight);
    eight->DeleteCrossItself();
    EXPECT_EQ(Names(*eight), names);

    // A small loop: side 2-3 crosses side 4-5; points 3, 4 go and 3 moves to the crossing.
    auto loop = MakeContour({{0, 0}, {10, 0}, {12, 2}, {11, 2}, {11, -2}, {20, 0}, {20, 20}, {0, 20}});
    loop->DeleteCrossItself();
    EXPECT_EQ(Names(*loop), QStringList({"1", "2", "3", "5", "6", "7", "8"}));
    EXPECT_NEAR(loop->objTochki->Item(3)->X, 11, 1e-9);
    EXPECT_NEAR(loop->objTochki->Item(3)->Y, 1, 1e-9);
}

TEST(ContourSelfCheck, BowTieAndRepeats) {
    auto bow = MakeOld({{0, 0}, {10, 10}, {0, 10}, {10, 0}}, QStringLiteral("7"));
    QString z;
    bow->TestCrossItself(z);
    EXPECT_EQ(z, QStringLiteral("Контур '7': Пересечение линий 1-2 и 3-4\r\n"));

    auto rep = MakeOld({{0, 0}, {10, 0}, {10, 10}, {10, 0}, {0, 10}});
    z.clear();
    rep->TestCrossItself(z);
    EXPECT_EQ(z.count(QStringLiteral("Повтор координат точки 2 и точки 4\r\n")), 1);
    EXPECT_EQ(z.count(QStringLiteral("Повтор")), 1);

    auto tri = MakeOld({{0, 0}, {10, 0}, {0, 10}});
    z.clear();
    tri->TestCrossItself(z);
    EXPECT_TRUE(z.isEmpty());
}

TEST(ContourSelfCheck, InnerContoursSharingPoints) {
    auto outer = MakeOld(Rect(0, 0, 100, 100), QStringLiteral("A"));
    auto h1 = MakeOld(Rect(10, 10, 10, 10), QStringLiteral("h1"));
    auto h2 = MakeOld(Rect(20, 20, 10, 10), QStringLiteral("h2"));
    h1->TipPod = h2->TipPod = 30;
    model_test::AddInner(*outer, h1);
    model_test::AddInner(*outer, h2);
    QString z;
    outer->TestCrossItself(z);
    EXPECT_EQ(z, QStringLiteral("'h2' имеет общие точки с 'h1'\r\n"));
}

TEST(ContourCompare, CyclicSameDirectionOnly) {
    auto a = MakeContour(Rect(0, 0, 10, 10));
    auto rotated = MakeContour({{10, 0}, {10, 10}, {0, 10}, {0, 0}});
    auto reversed = MakeContour({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_TRUE(a->IsEqual(*rotated));
    EXPECT_FALSE(a->IsEqual(*reversed));
    // A longer contour running over the same points is not the same figure.
    auto longer = MakeContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}});
    EXPECT_FALSE(a->IsEqual(*longer));
    EXPECT_FALSE(longer->IsEqual(*a));
    // A moved point without a refreshed area.
    rotated->objTochki->Item(1)->X = 11;
    EXPECT_FALSE(a->IsEqual(*rotated));
}

TEST(ContourCleanup, CircleToPoints) {
    auto c = std::make_shared<tavPolygon>();
    c->SetTipPod(90);
    c->AddTochka(QStringLiteral("1"), 500, 300);
    c->KalkMaxMin(true);
    EXPECT_EQ(c->CircleToPoint(100, false), c);
    c->SetR(10);
    Servis::settings().dblSKPuch = 0.1;
    auto p = c->CircleToPoint(100, false);
    ASSERT_NE(p, c);
    EXPECT_EQ(p->TipPod, 40);
    ASSERT_EQ(p->objTochki->Count(), 31);
    for (const auto& t : *p->objTochki) EXPECT_NEAR(std::hypot(t->X - 500, t->Y - 300), 10, 1e-6);
    EXPECT_NEAR(p->objTochki->Item(1)->X, 510, 1e-9);
    EXPECT_NEAR(p->objTochki->Item(1)->Y, 300, 1e-9);
    EXPECT_TRUE(p->IsPoChasovoy());
    EXPECT_EQ(c->objTochki->Count(), 1);
}

// Contours with no, one or two points, all points equal, or all on one line: each routine leaves
// a defined list of points. A point is shown as name:boundary-description, so a reversal that
// moves the descriptions of the sides shows too. A point that is its own predecessor is a
// repeated point: the removals of repeated and close points leave nothing of a contour whose
// points all coincide, and a contour of fewer than three points is never turned round.
TEST(ContourDegenerate, EachRoutineLeavesItsDefinedPoints) {
    const QList<XYList> shapes = {
        {}, {{1, 1}}, {{1, 1}, {2, 2}}, {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, {{0, 0}, {5, 0}, {10, 0}, {2, 0}}};
    const struct Routine {
        const char* name;
        std::function<void(tavPolygon&)> run;
        // The points after the call, for each shape above.
        std::array<const char*, 5> expected;
    } routines[] = {
        {"DeleteDubleTochki", [](tavPolygon& p) { p.DeleteDubleTochki(); },
         {"", "", "1:g1,2:g2", "", "1:g1,2:g2,3:g3,4:g4"}},
        {"DeleteSharpCorners", [](tavPolygon& p) { p.DeleteSharpCorners(true, 0.01, 0.001); },
         {"", "", "1:g1", "1:g1,2:g2", "1:g1,4:g4"}},
        {"DeleteCrossItself", [](tavPolygon& p) { p.DeleteCrossItself(); },
         {"", "1:g1", "1:g1,2:g2", "1:g1,2:g2,3:g3,4:g4", "1:g1,2:g2,3:g3,4:g4"}},
        {"TochkiDelRetry", [](tavPolygon& p) { p.TochkiDelRetry(0.01); },
         {"", "", "1:g1,2:g2", "", "1:g1,2:g2,3:g3,4:g4"}},
        {"TochkiPoChasovoy clockwise", [](tavPolygon& p) { p.TochkiPoChasovoy(false, true, 0); },
         {"", "1:g1", "1:g1,2:g2", "1:g1,2:g2,3:g3,4:g4", "1:g1,2:g2,3:g3,4:g4"}},
        {"TochkiPoChasovoy anticlockwise", [](tavPolygon& p) { p.TochkiPoChasovoy(true, true, 0); },
         {"", "1:g1", "1:g1,2:g2", "1:g4,4:g3,3:g2,2:g1", "1:g4,4:g3,3:g2,2:g1"}},
        {"TochkiToN_E", [](tavPolygon& p) { p.TochkiToN_E(); },
         {"", "1:g1", "1:g1,2:g2", "1:g1,2:g2,3:g3,4:g4", "3:g3,4:g4,1:g1,2:g2"}},
        {"ChangeFirstTochka", [](tavPolygon& p) { p.ChangeFirstTochka(2); },
         {"", "1:g1", "2:g2,1:g1", "2:g2,3:g3,4:g4,1:g1", "2:g2,3:g3,4:g4,1:g1"}},
        {"DeleteTochki",
         [](tavPolygon& p) {
             qsizetype s = 1, e = 1;
             p.DeleteTochki(s, e);
         },
         {"", "1:g1", "1:g1", "1:g1", "1:g1"}},
        {"TestCrossItself",
         [](tavPolygon& p) {
             QString z;
             p.TestCrossItself(z);
         },
         {"", "1:g1", "1:g1,2:g2", "1:g1,2:g2,3:g3,4:g4", "1:g1,2:g2,3:g3,4:g4"}},
        {"IsEqual", [](tavPolygon& p) { EXPECT_TRUE(p.IsEqual(p)); },
         {"", "1:g1", "1:g1,2:g2", "1:g1,2:g2,3:g3,4:g4", "1:g1,2:g2,3:g3,4:g4"}},
        {"GranToKP", [](tavPolygon& p) { p.GranToKP(); },
         {"", "1:g1", "1:g1,2:g2", "1:g1,2:g2,3:g3,4:g4", "1:g1,2:g2,3:g3,4:g4"}},
        {"isPolVisible", [](tavPolygon& p) { p.isPolVisible(true); },
         {"", "1:g1", "1:g1,2:g2", "1:g1,2:g2,3:g3,4:g4", "1:g1,2:g2,3:g3,4:g4"}},
    };
    for (const Routine& r : routines) {
        for (qsizetype i = 0; i < shapes.size(); ++i) {
            auto p = MakeContour(shapes[i]);
            for (qsizetype k = 1; k <= p->objTochki->Count(); ++k)
                p->objTochki->Item(k)->SetGran(QStringLiteral("g%1").arg(k));
            r.run(*p);
            QStringList points;
            for (const auto& t : *p->objTochki) points << t->Name() + u':' + t->Gran();
            EXPECT_EQ(points.join(u','), QString::fromUtf8(r.expected[static_cast<size_t>(i)]))
                << r.name << ", shape " << i;
        }
    }
}

TEST(ContourSelfCheck, OldBordersNamesDisputesAndDirections) {
    auto p = MakeOld(Rect(0, 0, 10, 10));
    for (const auto& t : *p->objTochki) {
        t->SetXold(t->X2());
        t->SetYold(t->Y2());
    }
    bool eq = false, eqSkp = false;
    qsizetype start = -1;
    EXPECT_TRUE(p->IsChangeBorder(eq, eqSkp, start));
    EXPECT_TRUE(eq);
    EXPECT_TRUE(eqSkp);
    EXPECT_EQ(start, 4);
    // Point 3 moved: pair 1-2 is found, so pair 4-1 over the end of the list does not count.
    p->objTochki->Item(3)->X += 1;
    EXPECT_TRUE(p->IsChangeBorder(eq, eqSkp, start));
    EXPECT_FALSE(eq);
    EXPECT_EQ(start, 2);
    auto one = MakeOld({{1, 1}});
    one->objTochki->Item(1)->SetXold(1);
    one->objTochki->Item(1)->SetYold(1);
    EXPECT_TRUE(one->IsChangeBorder(eq, eqSkp, start));
    EXPECT_FALSE(eq);

    auto names = MakeOld(Rect(0, 0, 10, 10));
    names->objTochki->Item(2)->SetName(QStringLiteral("1"));
    names->objTochki->Item(3)->SetName(QStringLiteral("1"));
    names->objTochki->Item(4)->SetName(QStringLiteral("2"));
    EXPECT_EQ(names->TestTochkiNames(), QStringLiteral("1,1"));

    auto d = MakeOld(Rect(0, 0, 10, 10));
    for (const auto& t : *d->objTochki) t->LandDispute = true;
    d->TestLandDispute();
    const auto s = d->objTochki->Item(1)->objLandDispute();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->objTochkaStart.lock(), d->objTochki->Item(1));
    EXPECT_EQ(s->objTochkaEnd.lock(), d->objTochki->Item(1));
    EXPECT_EQ(d->objTochki->Item(4)->objLandDispute(), s);
    // Disputed 4 and 1 merge over the end of the list into one stretch from 4 to 2.
    d->objTochki->Item(2)->LandDispute = d->objTochki->Item(3)->LandDispute = false;
    d->TestLandDispute();
    const auto s4 = d->objTochki->Item(4)->objLandDispute();
    const auto s1 = d->objTochki->Item(1)->objLandDispute();
    EXPECT_EQ(s4->objTochkaStart.lock(), d->objTochki->Item(4));
    EXPECT_EQ(s4->objTochkaEnd.lock(), d->objTochki->Item(2));
    EXPECT_EQ(s1->objTochkaStart.lock(), d->objTochki->Item(4));

    // At the south-west corner of a clockwise square the inside lies to the north-east.
    auto sq = MakeOld(Rect(0, 0, 10, 10));
    bool along = false;
    EXPECT_TRUE(sq->IsDirrInsidePol(1, 45, along));
    EXPECT_FALSE(sq->IsDirrInsidePol(1, 225, along));
    EXPECT_FALSE(along);
    EXPECT_FALSE(sq->IsDirrInsidePol(1, 0, along));
    EXPECT_TRUE(along);
}

TEST(ContourOrder, AnticlockwiseForTheRegistry) {
    auto p = MakeContour(Rect(0, 0, 100, 100));
    auto& s = Servis::settings();
    Servis::project().bytProjectType = 1;
    s.bytClockWise = 1;
    EXPECT_FALSE(p->IsAntiClockWise(false));
    EXPECT_TRUE(p->IsAntiClockWise(true));
    Servis::project().bytProjectType = 0;
    const struct {
        quint8 setting;
        bool withHole;
        bool want;
    } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {2, true, true}, {3, true, false}};
    for (const auto& c : cases) {
        s.bytClockWise = c.setting;
        p->VnutrKonturs.reset();
        if (c.withHole) model_test::AddInner(*p, MakeContour(Rect(10, 10, 5, 5), 30, QStringLiteral("h")));
        EXPECT_EQ(p->IsAntiClockWise(false), c.want) << int(c.setting) << c.withHole;
    }
    auto hole = MakeContour(Rect(10, 10, 5, 5), 30);
    EXPECT_FALSE(hole->IsAntiClockWise(true));
}

TEST(ContourSelfCheck, StopFlagKeepsOnlyTheAngleTests) {
    auto rep = MakeOld({{0, 0}, {10, 0}, {10, 10}, {10, 0}, {0, 10}});
    Servis::startup().blnStop = true;
    QString z;
    rep->TestCrossItself(z);
    EXPECT_FALSE(z.contains(QStringLiteral("Повтор")));
    EXPECT_TRUE(z.contains(QStringLiteral("Угол в точке")));
}
