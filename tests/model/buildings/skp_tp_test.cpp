// The technical plan's area error from simple figures: values, rounding, formula texts, the two
// text forms and the figures cut from contours.

#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers.h"
#include "common/state.h"
#include "model/records/record_lists.h"
#include "model/buildings/skp_tp.h"
#include "../polygon_builders.h"
#include "support/errors.h"

namespace {

const QString kRectAndTriangle = QStringLiteral("10\t5\t0\r4\t3\t1");

tavSkpTPfloor Floor(const QString& gridText) {
    tavSkpTPfloor f;
    f.Import(gridText, true);
    return f;
}

}  // namespace

TEST(SkpTP, FloorValuesAndFormulas) {
    const tavSkpTPfloor both = Floor(kRectAndTriangle);
    EXPECT_EQ(both.Area(), 56);
    EXPECT_EQ(both.SKP(), 0.115);  // from 0.11456...
    EXPECT_EQ(both.Formula(true, true),
              QStringLiteral("mp_эт=SQR(SUM(mf^2))=SQR(SUM((0,01SQR(10^2+5^2))^2+(0,01/2SQR(4^2+3^2))^2))"));

    const tavSkpTPfloor rect = Floor(QStringLiteral("10\t5\t0"));
    EXPECT_EQ(rect.Area(), 50);
    EXPECT_EQ(rect.SKP(), 0.112);
    EXPECT_EQ(rect.Formula(true, true), QStringLiteral("mp=msSQR(a^2+b^2)=0,01SQR(10^2+5^2)"));
    EXPECT_EQ(Floor(QStringLiteral("4\t3\t1")).Formula(true, true),
              QStringLiteral("mp=ms/2SQR(a^2+h^2)=0,01/2SQR(4^2+3^2)"));

    const tavSkpTPfloor empty = Floor(QString());
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.SKP(), 0);
    EXPECT_EQ(empty.Formula(true, true), QStringLiteral("mp_эт=SQR(SUM(mf^2))=SQR(SUM())"));

    // A line of two fields is a figure of zero sides that still counts.
    const tavSkpTPfloor partial = Floor(QStringLiteral("10\t5\t0\r7\t2"));
    EXPECT_EQ(partial.Count(), 2);
    EXPECT_EQ(partial.Area(), 50);
    EXPECT_TRUE(partial.Formula(false, false).contains(QStringLiteral("(0,01SQR(0^2+0^2))^2")));

    Servis::settings().bytOkruglType = 2;  // truncation
    EXPECT_EQ(both.SKP(), 0.114);
}

TEST(SkpTP, OneLineFormRoundTripsAndReadsEitherSeparator) {
    const tavSkpTPfloor f = Floor(QStringLiteral("10\t5,5\t0\r4\t3\t1"));
    const QString line = f.Save(false);
    EXPECT_EQ(line, QStringLiteral("10¶5,5¶0|4¶3¶1"));
    tavSkpTPfloor back;
    back.Import(line, false);
    EXPECT_EQ(back.Save(true), f.Save(true));
    EXPECT_EQ(Floor(QStringLiteral("10.5\t1\t0")).Area(), Floor(QStringLiteral("10,5\t1\t0")).Area());
    EXPECT_EQ(Floor(QStringLiteral("1\t1\tTrue")).Figures().first().IsTriangle, true);
}

// A line that does not convert keeps the floor whole.
TEST(SkpTP, ABadLineKeepsThePreviousFloor) {
    tavSkpTPfloor f = Floor(kRectAndTriangle);
    for (const char* bad : {"10\t5\t0\r4\tx\t1", "1\t1\tвозможно", "1e999\t1\t0"}) {
        EXPECT_EQ(testing_support::ErrorOf([&] { f.Import(QString::fromUtf8(bad), true); }), 13) << bad;
        EXPECT_EQ(f.Save(true), kRectAndTriangle) << bad;
    }
}

TEST(SkpTP, ObjectCombinesItsFloors) {
    auto one = std::make_shared<tavSkpTPfloor>(Floor(kRectAndTriangle));
    tavSkpTpObject single;
    single.SetFloors({one});
    EXPECT_EQ(single.Formula(true, true), one->Formula(true, true));
    EXPECT_EQ(single.SKPtoDoc(), QStringLiteral("0,115кв.м."));

    auto two = std::make_shared<tavSkpTPfloor>(Floor(QStringLiteral("10\t5\t0")));
    tavSkpTpObject both;
    both.SetFloors({one, two});
    EXPECT_EQ(both.Area(), 106);
    EXPECT_EQ(both.SKP(), Servis::RoundBySetting(std::sqrt(0.115 * 0.115 + 0.112 * 0.112), 3));
    EXPECT_TRUE(both.Formula(true, true).startsWith(QStringLiteral("mp=SQR(SUM(mp_эт^2))=SQR(SUM((")));
}

// The floors of a levels text: one per level, a level without figures an empty floor; a level
// line that does not read leaves the floors as they were.
TEST(SkpTP, ObjectTakesTheFloorsOfALevelsText) {
    tavSkpTpObject object;
    object.SetLevelsFromString(QStringLiteral("01\t1\t\t15\t\t10¶5¶0|4¶3¶1\r01\t2\t\t16\t\t10¶5¶0\r01\t3\t\t\t"));
    EXPECT_EQ(object.Area(), 106);
    EXPECT_EQ(object.SKP(), Servis::RoundBySetting(std::sqrt(0.115 * 0.115 + 0.112 * 0.112), 3));
    EXPECT_THROW(object.SetLevelsFromString(QStringLiteral("01\t1")), AppError);
    EXPECT_EQ(object.Area(), 106);
    object.SetLevelsFromString(QString());
    EXPECT_EQ(object.Area(), 0);
}

// The levels given are the object's own: a figure added to a level's floor afterwards counts.
TEST(SkpTP, ObjectTakesTheFloorsOfTheLevelsThemselves) {
    LevelList levels = Servis::GetLevelsColl(QStringLiteral("01\t1\t\t15\t\t10¶5¶0\r01\t2\t\t\t"));
    tavSkpTpObject object;
    object.SetLevelsFromColl(levels);
    EXPECT_EQ(object.Area(), 50);
    ASSERT_TRUE(levels.Item(2)->objSkpTpFloor);  // a level without figures got a floor of its own
    tavSkpTPfigure figure;
    figure.Length = 4;
    figure.Height = 3;
    levels.Item(2)->objSkpTpFloor->AddFigure(figure);
    EXPECT_EQ(object.Area(), 62);
}

TEST(SkpTP, FiguresFromContours) {
    // A rectangle 10 × 5 gives one parallelogram; an L of 6 points gives its triangles.
    PolygonList contours;
    contours.Add(model_test::MakeContour(model_test::Rect(0, 0, 10, 5)));
    const tavSkpTPfloor rect = SkpTP::FloorFromContours(contours);
    ASSERT_EQ(rect.Count(), 1);
    EXPECT_FALSE(rect.Figures().first().IsTriangle);
    EXPECT_EQ(rect.Area(), 50);

    PolygonList l;
    l.Add(model_test::MakeContour({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}));
    const tavSkpTPfloor tri = SkpTP::FloorFromContours(l);
    ASSERT_EQ(tri.Count(), 4);
    for (const auto& f : tri.Figures()) EXPECT_TRUE(f.IsTriangle);
    EXPECT_NEAR(tri.Area(), 6, 0.05);  // the L's area, 4 + 2
}
