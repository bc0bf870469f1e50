// Weiler::Clip over project contours: what the results are made of, holes, failures.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "model/spatial/clip_contours.h"

namespace {

constexpr double X0 = 452310.0, Y0 = 1351870.0;

// A contour of the given kind through the points (relative to X0, Y0), named prefix + 1, 2, ...
std::shared_ptr<tavPolygon> Contour(const QString& name, qint32 kind, std::vector<std::pair<double, double>> xy,
                                    int firstName) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->SetTipPod(kind);
    for (const auto& [x, y] : xy) p->AddTochka(QString::number(firstName++), X0 + x, Y0 + y);
    p->KalkMaxMin(true);
    return p;
}
// Squares digitised anticlockwise on the map (the overlay must not care).
std::shared_ptr<tavPolygon> Square(const QString& name, double x1, double y1, double x2, double y2, int firstName,
                                   qint32 kind = 5) {
    return Contour(name, kind, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, firstName);
}

std::set<const tavTochka*> PointsOf(const tavPolygon& p) {
    std::set<const tavTochka*> s;
    for (const auto& t : *p.objTochki) s.insert(t.get());
    return s;
}

// A's east side carries a needle into B: out from (10, 7) to (13, 7.0015) and back to (10, 7.003),
// 3 mm beside its base. The overlay keeps the two base points (they are farther apart than its
// 1e-6 m); at the document rounding they are one point, so the result is the square from (5, 5)
// to (10, 10) with (10, 7) on its side, and no step of 3 mm.
TEST(WeilerClipContours, NeedlesAreCleanedFromTheResults) {
    auto a = Contour("A", 5, {{0, 0}, {10, 0}, {10, 7}, {13, 7.0015}, {10, 7.003}, {10, 10}, {0, 10}}, 1);
    auto b = Square("B", 5, 5, 15, 15, 11);
    PolygonList result;
    qint32 errors = 0;
    Weiler::Clip(0, *a, *b, result, errors, 0.01);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(result.Count(), 1);
    const auto& r = result.Item(1);
    std::set<std::pair<double, double>> points;
    for (const auto& t : *r->objTochki) points.insert({t->X - X0, t->Y - Y0});
    EXPECT_EQ(points, (std::set<std::pair<double, double>>{{5, 5}, {5, 10}, {10, 5}, {10, 7}, {10, 10}}));
    EXPECT_NEAR(r->TAVreal(), 25, 1e-6);
}

TEST(WeilerClipContours, ResultsAreNewClockwiseContoursOfCopiedPoints) {
    auto a = Square("A", 0, 0, 10, 10, 1), b = Square("B", 5, 5, 15, 15, 11);
    const auto aPoints = PointsOf(*a), bPoints = PointsOf(*b);
    PolygonList result;
    qint32 errors = 0;
    Weiler::Clip(0, *a, *b, result, errors, 0.01);
    ASSERT_EQ(result.Count(), 1);
    EXPECT_EQ(errors, 0);
    const auto& r = result.Item(1);
    EXPECT_EQ(r->TipPod, 68);
    EXPECT_TRUE(r->Name.isEmpty());
    EXPECT_TRUE(!r->VnutrKonturs || r->VnutrKonturs->isEmpty());
    EXPECT_NEAR(r->TAVreal(), 25, 1e-6);  // positive: clockwise
    // numbered from the north-west corner (largest X, smallest Y)
    EXPECT_EQ(r->objTochki->Item(1)->X, X0 + 10);
    EXPECT_EQ(r->objTochki->Item(1)->Y, Y0 + 5);
    QStringList names;
    for (const auto& t : *r->objTochki) {
        EXPECT_FALSE(aPoints.count(t.get()) || bPoints.count(t.get())) << "a point of an operand";
        if (!t->Name().isEmpty()) names << t->Name();
    }
    names.sort();
    // A's corner inside B and B's corner inside A keep their names; the crossings are new.
    EXPECT_EQ(names, QStringList({"11", "3"}));
    // The operands keep their points and order.
    EXPECT_EQ(a->objTochki->Count(), 4);
    EXPECT_EQ(a->objTochki->Item(2)->X, X0 + 10);
    EXPECT_EQ(a->objTochki->Item(2)->Y, Y0);
}

TEST(WeilerClipContours, DifferencePiecesShareTheirCrossingPoints) {
    auto a = Square("A", 0, 0, 10, 10, 1), b = Square("B", 5, 5, 15, 15, 11);
    PolygonList result;
    qint32 errors = 0;
    Weiler::Clip(2, *a, *b, result, errors, 0.01);
    ASSERT_EQ(result.Count(), 2);
    EXPECT_NEAR(result.Item(1)->TAVreal(), 75, 1e-6);
    EXPECT_NEAR(result.Item(2)->TAVreal(), 75, 1e-6);
    std::vector<const tavTochka*> common;
    const auto first = PointsOf(*result.Item(1));
    for (const auto* t : PointsOf(*result.Item(2)))
        if (first.count(t)) common.push_back(t);
    ASSERT_EQ(common.size(), 2u);
    for (const auto* t : common) EXPECT_TRUE(t->Name().isEmpty());
}

TEST(WeilerClipContours, HolesThatCount) {
    auto a = Square("A", 0, 0, 20, 20, 1);
    auto hole = Square("H", 5, 5, 15, 15, 5, 30);
    a->VnutrKonturs = std::make_shared<PolygonList>();
    a->VnutrKonturs->Add(hole, hole->Name);
    auto b = Square("B", 8, 8, 12, 12, 11);
    qint32 errors = 0;

    PolygonList inHole;
    Weiler::Clip(0, *a, *b, inHole, errors, 0.01);
    EXPECT_EQ(inHole.Count(), 0);

    // A hole outside the document, or excluded for its contour, is part of the contour's area.
    hole->ToDoc = false;
    PolygonList notToDoc;
    Weiler::Clip(0, *a, *b, notToDoc, errors, 0.01);
    ASSERT_EQ(notToDoc.Count(), 1);
    EXPECT_NEAR(notToDoc.Item(1)->TAVreal(), 16, 1e-6);
    hole->ToDoc = true;
    hole->ChVnutrDel = QStringLiteral("X\rA");
    PolygonList excluded;
    Weiler::Clip(0, *a, *b, excluded, errors, 0.01);
    EXPECT_EQ(excluded.Count(), 1);
    hole->ChVnutrDel.clear();

    // The part of the hole left by a union follows the outer contour, clockwise too.
    auto c = Square("C", 10, -5, 30, 12, 21);
    PolygonList united;
    Weiler::Clip(1, *a, *c, united, errors, 0.01);
    ASSERT_EQ(united.Count(), 2);
    EXPECT_NEAR(united.Item(1)->TAVreal(), 400 + 20 * 17 - 10 * 12, 1e-6);
    EXPECT_NEAR(united.Item(2)->TAVreal(), 5 * 10 + 5 * 3, 1e-6);
    EXPECT_EQ(united.Item(2)->TipPod, 68);
    EXPECT_EQ(errors, 0);
}

TEST(WeilerClipContours, FailuresAndContoursApart) {
    auto good = Square("A", 0, 0, 10, 10, 1);
    auto twoPoints = Contour("B", 5, {{1, 1}, {2, 2}}, 11);
    PolygonList result;
    result.Add(Square("Z", 0, 0, 1, 1, 31));
    qint32 errors = 2;
    for (quint8 op = 0; op < 3; ++op) Weiler::Clip(op, *good, *twoPoints, result, errors, 0.01);
    EXPECT_EQ(errors, 5);
    EXPECT_EQ(result.Count(), 1);

    auto far = Square("F", 100, 100, 110, 110, 41);
    PolygonList none, both;
    Weiler::Clip(0, *good, *far, none, errors, 0.01);
    EXPECT_EQ(none.Count(), 0);
    Weiler::Clip(1, *good, *far, both, errors, 0.01);
    EXPECT_EQ(both.Count(), 2);
    EXPECT_EQ(errors, 5);
    EXPECT_EQ(Weiler::OtherOperand(1), 2);
    EXPECT_EQ(Weiler::OtherOperand(2), 1);
    EXPECT_EQ(Weiler::OtherOperand(0), 1);
}

}  // namespace
