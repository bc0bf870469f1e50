#include <gtest/gtest.h>

#include <cmath>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/plane_geodesy.h"
#include "model/spatial/buffer_zone.h"
#include "../spatial_util.h"

using namespace spatial_test;

namespace {
double MaxDistFrom(const tavPolygon& p, double x, double y, double* minOut = nullptr) {
    double mx = 0, mn = 1e300;
    for (const auto& t : *p.objTochki) {
        const double d = std::hypot(t->X - x, t->Y - y);
        mx = std::max(mx, d);
        mn = std::min(mn, d);
    }
    if (minOut) *minOut = mn;
    return mx;
}
}  // namespace

TEST(BufferZone, CircleGrowsByTheWidth) {
    Servis::project().collPolygons.Add(Make("X", {{0, 0}, {1, 1}}));  // point names 1 and 2 are taken
    auto c = Make("C", {{100, 100}}, 90);
    c->SetR(5);
    const auto zone = Zadachi::BufferZone(*c, 2, false, false, false);
    // A chord of the 7 m circle whose sagitta is 5 cm spans 13.7 degrees: 26 chords.
    EXPECT_EQ(zone->objTochki->Count(), 26);
    double mn = 0;
    EXPECT_NEAR(MaxDistFrom(*zone, 100, 100, &mn), 7, 1e-6);
    EXPECT_NEAR(mn, 7, 1e-6);
    EXPECT_EQ(zone->objTochki->Item(1)->Name(), QStringLiteral("3"));
    EXPECT_EQ(zone->TipPod, 40);
}

TEST(BufferZone, LineWithSquareAndRoundEnds) {
    auto line = Make("L", {{0, 0}, {10, 0}}, 80);
    const auto square = Zadachi::BufferZone(*line, 2, true, false, false);
    square->KalkMaxMin(true);
    EXPECT_NEAR(square->minX, -2, 0.02);
    EXPECT_NEAR(square->maxX, 12, 0.02);
    EXPECT_NEAR(square->minY, -2, 0.02);
    EXPECT_NEAR(square->maxY, 2, 0.02);
    EXPECT_TRUE(square->IsPointInPolygon(11.5, 1.5, true));  // square corners

    const auto round = Zadachi::BufferZone(*line, 2, true, true, false);
    round->KalkMaxMin(true);
    // Each vertex of the tiny arcs moves out by Width over the sine of its half angle: the join is
    // the polygon round the circle of radius Width.
    EXPECT_NEAR(round->maxX, 12.04, 0.005);
    EXPECT_NEAR(round->minX, -2.04, 0.005);
    EXPECT_FALSE(round->IsPointInPolygon(11.5, 1.5, true));  // rounded ends
    EXPECT_TRUE(round->IsPointInPolygon(5, 1.9, true));
    EXPECT_TRUE(round->IsPointInPolygon(11.9, 0.1, true));
}

TEST(BufferZone, ContourOffsetAndTinyWidth) {
    auto s = Make("S", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto zone = Zadachi::BufferZone(*s, 1, false, false, false);
    zone->KalkMaxMin(true);
    EXPECT_NEAR(zone->TAVrealAbs(), 144, 1e-6);
    // A width below the chord tolerance still gets its arcs.
    auto line = Make("L", {{0, 0}, {10, 0}}, 80);
    EXPECT_GT(Zadachi::BufferZone(*line, 0.001, true, true, false)->objTochki->Count(), 0);
}

TEST(PlotGrid, RowsAlongTheBaseLineColumnsToTheRight) {
    EXPECT_EQ(Zadachi::SetkaUchastkov(Pt(0, 0), Pt(10, 0), 5, 20, 0, 3).Count(), 0);
    const auto grid = Zadachi::SetkaUchastkov(Pt(0, 0), Pt(10, 0), 5, 20, 3, 2);
    ASSERT_EQ(grid.Count(), 6);
    const auto& first = grid.Item(1);
    EXPECT_EQ(first->TipPod, 5);
    const double expected[4][2] = {{0, 0}, {20, 0}, {20, 5}, {0, 5}};
    for (int k = 0; k < 4; ++k) {
        const auto& p = first->objTochki->Item(k + 1);
        EXPECT_NEAR(p->X, expected[k][0], 1e-9);
        EXPECT_NEAR(p->Y, expected[k][1], 1e-9);
        EXPECT_EQ(p->Name(), QString::number(k + 1));
    }
    EXPECT_NEAR(grid.Item(6)->objTochki->Item(3)->X, 40, 1e-9);
    EXPECT_NEAR(grid.Item(6)->objTochki->Item(3)->Y, 15, 1e-9);
}

TEST(Overlap, CrossingOrContained) {
    const auto zone = Make("Z", {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_TRUE(Zadachi::IsPolygonOverlap(*Make("L", {{10, 10}, {20, 20}}, 80), *zone));
    EXPECT_FALSE(Zadachi::IsPolygonOverlap(*Make("L", {{110, 10}, {120, 20}}, 80), *zone));
    EXPECT_TRUE(Zadachi::IsPolygonOverlap(*Make("P", {{-10, -10}, {200, -10}, {200, 200}, {-10, 200}}), *zone));
    EXPECT_TRUE(Zadachi::IsPolygonOverlap(*Make("Q", {{50, 50}, {150, 50}, {150, 150}, {50, 150}}), *zone));
}

TEST(PointLookups, FindByNameCoordinatesAndSide) {
    auto p = Make("P", {{0, 0}, {30, 0}, {30, 30}, {0, 30}});
    AddHole(*p, Make("H", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}));
    EXPECT_EQ(p->FindTochka("3"), 3);
    EXPECT_EQ(p->FindTochka("н3", true), 3);
    EXPECT_EQ(p->FindTochka("3 "), 0);
    Servis::project().bytProjectType = 1;
    EXPECT_EQ(p->FindTochka("н3", true), 0);
    EXPECT_EQ(p->FindTochkaByCoor(Pt(20, 10)), 0);
    EXPECT_EQ(p->FindTochkaByCoor(Pt(20, 10), true), 2);
    EXPECT_EQ(p->FindTochkaOnLine(Pt(15, 30.005)), 3);
    auto line = Make("L", {{0, 0}, {10, 0}, {10, 10}}, 80);
    EXPECT_EQ(line->FindTochkaOnLine(Pt(5, 5)), 3);  // the closing segment counts
    EXPECT_EQ(line->TochkaToI(*line->objTochki->Item(2)), 2);
}

TEST(PointLookups, PointListOperations) {
    auto a = Make("A", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    OrderedCollection<QString> coords;
    a->TochkiToCollCoord(coords);
    a->TochkiToCollCoord(coords);
    EXPECT_EQ(coords.Count(), 4);
    EXPECT_TRUE(coords.Exists(QStringLiteral("10_0")));
    EXPECT_TRUE(a->IsParallelogram());
    EXPECT_FALSE(Make("K", {{0, 0}, {3, 4}, {0, 10}, {-3, 4}})->IsParallelogram());  // a kite
    a->objTochki->Item(1)->IsNew = false;
    a->objTochki->Item(2)->IsNew = false;
    EXPECT_FALSE(a->IsNewLine(1));
    EXPECT_TRUE(a->IsNewLine(0) == a->IsNewLine(1));
    EXPECT_TRUE(a->IsNewLine(2));
    a->SetTipPod(70);
    a->objTochki->Item(3)->IsNew = true;
    a->TochkiNameClear(1);
    EXPECT_EQ(a->objTochki->Item(1)->Name(), QStringLiteral("1"));
    EXPECT_TRUE(a->objTochki->Item(3)->Name().isEmpty());
    a->objTochki->Item(1)->SetName(QStringLiteral("н7"));
    a->TochkiNameImport();
    EXPECT_EQ(a->objTochki->Item(1)->Name(), QStringLiteral("7"));
    EXPECT_TRUE(a->objTochki->Item(1)->IsNew);
}

TEST(PointTexts, ClipAndMapQuery) {
    auto p = Make("P", {{1.5, 2}});
    auto& t = *p->objTochki->Item(1);
    t.SKP = 0.1;
    t.SetXYzone(2, 7, 8);
    EXPECT_EQ(p->Clip(), QStringLiteral("1\t1,5\t2\tю\t0,1\t-\t-\t"));
    EXPECT_EQ(p->Clip(2, true), QStringLiteral("7\t8"));
    Servis::project().bytCoordZoneProject = 2;
    EXPECT_EQ(p->Clip(2, true), QStringLiteral("1,5\t2"));

    // With the WGS-84 ellipsoid both sides and a plain transverse Mercator.
    tavCoordinatesConvert::ResetState();
    tavCoordinatesConvert::SetParams(6378137, 298.257223563, 6378137, 298.257223563, 0, 0, 0, 0, 0, 0, 0, 0, 500000,
                                     1, 0, 39, 0, 0, 0, 0, 0, 0);
    auto parcel = Make("Q", {{6200000, 500000}, {6200100, 500000}, {6200100, 500100}});
    const QString text = parcel->ConvertCoordToPKK(6);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Polygon\",\"coordinates\":[[[39,")));
    EXPECT_EQ(text.count(QLatin1Char('[')), 6);  // the ring closed by the first point again
    EXPECT_EQ(parcel->objTochki->Item(1)->X, 6200000);  // the contour itself is unchanged
    auto line = Make("L", {{6200000, 500000}, {6200100, 500000}}, 80);
    EXPECT_EQ(line->ConvertCoordToPKK(6).count(QLatin1Char('[')), 4);
    const QString bbox = parcel->ConvertCoordToPKK(2, true);
    EXPECT_TRUE(bbox.startsWith(QStringLiteral("\"bbox\":[39,")));

    tavPolygon empty;
    empty.ConvertCoord(23);
    EXPECT_EQ(empty.Clip(), QString());
}
