// A contour's coordinates in further zones of the project's system, against PROJ.

#include <gtest/gtest.h>

#include "../../geometry/coords/proj_oracle.h"
#include "common/project_state.h"
#include "geometry/coords/coord_system.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"
#include "support/errors.h"
#include "../zone_builders.h"

using model_test::TmercOf;
using model_test::Zone;

namespace {

// Points of a contour round 55.7° N, 37.5° E, in the plane of the zone.
std::shared_ptr<tavPolygon> ContourInZone(quint8 number) {
    ProjPipeline tm(TmercOf(number));
    auto c = std::make_shared<tavPolygon>();
    const double lonlat[][2] = {{37.4, 55.6}, {37.6, 55.6}, {37.6, 55.8}, {37.45, 55.85}};
    for (const auto& ll : lonlat) {
        double e = ll[0] * M_PI / 180, n = ll[1] * M_PI / 180;  // PROJ's geodetic input is radians
        tm.forward(e, n);
        c->AddTochka(QString(), n, e);
    }
    return c;
}

void SetProjectZone(quint8 number) {
    Servis::project().bytCoordZoneProject = number;
    Servis::project().objCoordZoneProject = Zone(number);
}

}  // namespace

TEST(ContourZones, IntoTheProjectZoneItselfGivesTheSameCoordinates) {
    SetProjectZone(1);
    auto c = ContourInZone(1);
    c->TochkiToZone(*Zone(1));
    for (const auto& p : *c->objTochki) {
        EXPECT_NEAR(p->Xzone(1), p->X, 0.001);
        EXPECT_NEAR(p->Yzone(1), p->Y, 0.001);
    }
}

TEST(ContourZones, IntoAnotherZoneOfTheSystemAgreesWithProj) {
    SetProjectZone(1);
    auto c = ContourInZone(1);
    const auto oldX = c->objTochki->Item(1)->X;
    c->TochkiToZone(*Zone(2));
    ProjPipeline oracle("+proj=pipeline +step +inv " + TmercOf(1) + " +step " + TmercOf(2));
    ASSERT_TRUE(oracle.valid());
    for (const auto& p : *c->objTochki) {
        double e = p->Y, n = p->X;
        oracle.forward(e, n);
        EXPECT_NEAR(p->Xzone(2), n, 0.001);
        EXPECT_NEAR(p->Yzone(2), e, 0.001);
    }
    EXPECT_EQ(c->objTochki->Item(1)->X, oldX);
    EXPECT_TRUE(c->IsTochkiInZone(2));
    c->TochkiToZoneDelete(2);
    EXPECT_FALSE(c->IsTochkiInZone(2));
    EXPECT_EQ(c->objTochki->Item(1)->collZones->Count(), 0);
}

TEST(ContourZones, AZoneWithoutParametersWritesNothing) {
    SetProjectZone(1);
    auto c = ContourInZone(1);
    tavCoordZone bare;
    bare.Number = 2;
    EXPECT_EQ(testing_support::ErrorOf([&] { c->TochkiToZone(bare); }), 91);
    Servis::project().objCoordZoneProject.reset();
    EXPECT_EQ(testing_support::ErrorOf([&] { c->TochkiToZone(*Zone(2)); }), 91);
    EXPECT_FALSE(c->IsTochkiInZone(2));
}

// Parameters far off (a false easting of 5e9 m) give coordinates the project file cannot hold:
// refused with the first point named, and the zone keeps what it had.
TEST(ContourZones, AResultPastTheRangeWritesNothing) {
    SetProjectZone(1);
    auto c = ContourInZone(1);
    c->objTochki->Item(1)->SetName(QStringLiteral("17"));
    c->TochkiToZone(*Zone(2));
    const double before = c->objTochki->Item(1)->Yzone(2);
    auto far = Zone(2);
    far->objWGSconvert->FE = 5e9;
    AppError error(0, QString());
    try {
        c->TochkiToZone(*far);
    } catch (const AppError& e) {
        error = e;
    }
    EXPECT_EQ(error.number(), 6);
    EXPECT_TRUE(error.description().contains(QStringLiteral("Координата точки 17 "))) << error.description().toStdString();
    EXPECT_EQ(c->objTochki->Item(1)->Yzone(2), before);
}

TEST(ContourZones, OnlyTheFirstTwoPointsTellTheZones) {
    Servis::project().bytCoordZoneProject = 3;
    struct Case {
        int points;       // points of the contour
        int withZone;     // the point (1-based) that has zone-2 coordinates, 0 none
        bool expected;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, false}, {2, 2, true}, {1, 1, true}, {3, 3, false}, {3, 2, true}};
    for (const Case& k : cases) {
        auto c = std::make_shared<tavPolygon>();
        for (int i = 1; i <= k.points; ++i) c->AddTochka(QString::number(i), i, i);
        if (k.withZone) c->objTochki->Item(k.withZone)->SetXYzone(2, 0, 5);
        EXPECT_EQ(c->IsTochkiInZone(2), k.expected) << k.points << " " << k.withZone;
        EXPECT_TRUE(c->IsTochkiInZone(3)) << "the project's zone";
    }
}
