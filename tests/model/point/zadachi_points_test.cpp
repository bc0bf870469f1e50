#include <gtest/gtest.h>

#include "geometry/coords/wgs_convert.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

tavTochka pt(double x, double y, const QString& name = QString()) {
    tavTochka t;
    t.X = x;
    t.Y = y;
    if (!name.isEmpty()) t.SetName(name);
    return t;
}

}  // namespace

TEST(ZadachiPoints, NewPointsAndCopiesOfTheSource) {
    tavTochka a = pt(10, 20, QStringLiteral("7"));
    a.SKP = 0.05;
    double dirr = 370;
    auto same = Zadachi::PolarTochka(a, dirr, 0);
    EXPECT_EQ(same->Name(), QStringLiteral("7"));
    EXPECT_EQ(same->SKP, 0.05);
    EXPECT_EQ(dirr, 370.0);
    auto moved = Zadachi::PolarTochka(a, dirr, 5);
    EXPECT_EQ(dirr, 10.0);
    EXPECT_TRUE(moved->Name().isEmpty());
    EXPECT_EQ(moved->SKP, 0.0);

    // A perpendicular that falls on A, lines that meet at the second point.
    EXPECT_EQ(Zadachi::Proekciya(pt(0, 5), a, pt(10, 30))->Name(), QString());
    EXPECT_EQ(Zadachi::ProekciyaDirr(a, a, 0)->Name(), QStringLiteral("7"));
    double d2 = 450;
    auto cross = Zadachi::PeresechenieDirr(pt(0, 20), a, 0, d2);
    EXPECT_EQ(cross->Name(), QStringLiteral("7"));
    EXPECT_EQ(d2, 450.0);
    d2 = 0;
    EXPECT_EQ(Zadachi::PeresechenieDirr(pt(0, 0), pt(5, 5), 0, d2), nullptr);
    d2 = 90;
    auto p = Zadachi::PeresechenieDirr(pt(0, 0), pt(5, 5), 0, d2);
    EXPECT_NEAR(p->X, 5, 1e-9);
    EXPECT_NEAR(p->Y, 0, 1e-9);

    auto mid = Zadachi::SeredinaOtrezka(pt(0, 0), pt(10, 0));
    EXPECT_EQ(mid->X, 5.0);
    EXPECT_EQ(Zadachi::RumbText(pt(0, 0), pt(1, -1), false), QStringLiteral("С-З"));
    EXPECT_NEAR(Zadachi::RasstDirr(pt(0, 0), pt(1, -1), false), 315.0, 1e-12);
    EXPECT_EQ(Zadachi::UgolTochki(pt(1, 0), pt(0, 0), pt(0, 1)), 90.0);
    EXPECT_EQ(Zadachi::ScreenToTochka(3, 4, false)->Y, 4.0);
}

TEST(ZadachiPoints, SegmentCrossings) {
    auto given = std::make_shared<tavTochka>();
    auto keep = given;
    bool same = false;
    double rasst = -1;
    // Boxes apart: the caller's point is left as it is.
    EXPECT_FALSE(Zadachi::PeresechenieOtrezkov(pt(0, 0), pt(1, 0), pt(5, 5), pt(6, 5), given, same, true, rasst,
                                               nullptr, nullptr, 2));
    EXPECT_EQ(given, keep);
    // A T-junction 0.01 m past the middle of A.
    EXPECT_TRUE(Zadachi::PeresechenieOtrezkov(pt(0, 0), pt(0, 10), pt(-0.01, 5), pt(5, 5), given, same, true, rasst,
                                              nullptr, nullptr, 2));
    EXPECT_NE(given, keep);
    EXPECT_NEAR(given->Y, 5, 1e-9);
    EXPECT_EQ(rasst, 0.01);
    // The same side in opposite orders.
    EXPECT_FALSE(Zadachi::PeresechenieOtrezkov(pt(0, 0), pt(0, 10), pt(0, 10), pt(0, 0), given, same, false, rasst,
                                               nullptr, nullptr, 2));
    EXPECT_TRUE(same);
    EXPECT_EQ(given, nullptr);

    // Parametric crossing writes into the point it is given.
    auto t = std::make_shared<tavTochka>();
    auto t0 = t;
    EXPECT_TRUE(Zadachi::PeresechenieOtrezkovT(pt(0, 0), pt(10, 10), pt(0, 10), pt(10, 0), t));
    EXPECT_EQ(t, t0);
    EXPECT_EQ(t->X, 5.0);
    std::shared_ptr<tavTochka> none;
    EXPECT_FALSE(Zadachi::PeresechenieOtrezkovT(pt(0, 0), pt(10, 0), pt(5, 0), pt(15, 0), none));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->X, 0.0);
}

TEST(ZadachiPoints, SharedCornerOfTwoParcelsNeverCrosses) {
    // Parcel 2 is the square 0..10; side A of parcel 1 leaves its corner (0, 0) into it.
    auto parcel1 = MakeContour({{0, 0}, {8, 8}, {0, -10}});
    auto parcel2 = MakeContour(Rect(0, 0, 10, 10));
    std::shared_ptr<tavTochka> cross;
    bool same = false;
    double rasst = -1;
    EXPECT_FALSE(Zadachi::PeresechenieOtrezkov(pt(0, 0), pt(8, 8), pt(0, 0), pt(10, 0), cross, same, false, rasst,
                                               parcel1.get(), parcel2.get(), 2));
    EXPECT_EQ(rasst, 0.0);
    rasst = -1;
    parcel2->TipPod = 40;  // not a parcel: the rule does not apply
    EXPECT_FALSE(Zadachi::PeresechenieOtrezkov(pt(0, 0), pt(8, 8), pt(0, 0), pt(10, 0), cross, same, false, rasst,
                                               parcel1.get(), parcel2.get(), 2));
    EXPECT_EQ(rasst, -1.0);
}

TEST(ZadachiPoints, AffineFitOfAContour) {
    auto p = MakeContour(Rect(0, 0, 10, 10));
    for (const auto& t : *p->objTochki) {
        t->SetXold(t->X);
        t->SetYold(t->Y);
        t->X += 100;
        t->Y += 200;
    }
    tavWGSconvert w;
    w.Name = QStringLiteral("МСК");
    double mp = 7;
    Zadachi::CalcAffinByOldNew(*p, mp, 3, w);
    EXPECT_NEAR(w.a0, 1, 1e-12);
    EXPECT_NEAR(w.a1, 0, 1e-12);
    EXPECT_NEAR(w.a2, 200, 1e-9);
    EXPECT_NEAR(w.b2, 100, 1e-9);
    EXPECT_EQ(mp, 0.0);
    EXPECT_EQ(w.Name, QStringLiteral("МСК"));

    auto line = MakeContour({{0, 0}, {1, 1}, {2, 2}});
    mp = 7;
    auto rec = std::make_shared<tavWGSconvert>();
    EXPECT_THROW(Zadachi::CalcAffinByOldNew(*line, mp, 3, rec), AppError);
    EXPECT_EQ(mp, 7.0);
    EXPECT_EQ(rec->a0, 0.0);
    EXPECT_NE(Zadachi::CalcAffinByOldNew(*p, mp, 3, nullptr), nullptr);
}

#include "common/project_state.h"

TEST(ZadachiPoints, WholeProjectNumberedFromTheNorthWest) {
    auto& p = Servis::project();
    // a parcel digitised anticlockwise from its south-east corner, and a line that is left alone
    auto parcel = MakeContour({{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 5, QStringLiteral("ЗУ1"));
    parcel->ToDoc = true;
    auto line = MakeContour({{0, 0}, {5, 5}}, 80, QStringLiteral("Л1"));
    const double lineFirstX = line->objTochki->Item(1)->X;
    p.collPolygons.Add(parcel, parcel->Name);
    p.collPolygons.Add(line, line->Name);
    QList<double> steps;
    Zadachi::TochkiToN_E_All([&](double percent) { steps << percent; });
    EXPECT_EQ(steps, (QList<double>{50, 100}));
    EXPECT_TRUE(p.boolSaveZapros);
    // first the north-west corner (largest X, smallest Y), then clockwise: north-east next
    EXPECT_EQ(parcel->objTochki->Item(1)->X, 10);
    EXPECT_EQ(parcel->objTochki->Item(1)->Y, 0);
    EXPECT_EQ(parcel->objTochki->Item(2)->X, 10);
    EXPECT_EQ(parcel->objTochki->Item(2)->Y, 10);
    EXPECT_EQ(line->objTochki->Item(1)->X, lineFirstX);
}
