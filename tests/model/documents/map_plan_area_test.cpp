// The map-plan object's area and tolerance, and the complex works' explanatory note.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/documents/map_plan_area.h"

TEST(MapPlanArea, QuadraticOrPlainSumOfTolerances) {
    const QList<VedKP::ContourAreaShare> shares = {{1000, 3, 3}, {500.5, 4, 4}};
    double tolerance = -1;
    EXPECT_DOUBLE_EQ(VedKP::SumAreaShares(shares, true, tolerance), 1500.5);
    EXPECT_EQ(tolerance, 5);
    EXPECT_DOUBLE_EQ(VedKP::SumAreaShares(shares, false, tolerance), 1500.5);
    EXPECT_EQ(tolerance, 7);
    EXPECT_EQ(VedKP::SumAreaShares({}, true, tolerance), 0);
    EXPECT_EQ(tolerance, 0);
}

TEST(MapPlanArea, EnteredValuesOrTheContours) {
    struct Case {
        double area, tolerance;
        bool automatic;
        double wantArea, wantTolerance;
    } cases[] = {
        {1500, 0, true, 1500, 0},  // an entered area stands, whatever the contours hold
        {0, 10, true, 0, 10},      // computed (no contour: 0) with the entered tolerance
        {0, 0, false, 0, 0},       // nothing entered, no automatic area
        {0, 0, true, 0, 0},
    };
    Servis::project().bytProjectType = 3;
    for (const Case& c : cases) {
        Servis::project().dblAreaKP = c.area;
        Servis::project().dblDopuskKP = c.tolerance;
        Servis::settings().blnAutoAreaKP = c.automatic;
        double tolerance = -1;
        EXPECT_EQ(VedKP::ObjectArea(tolerance), c.wantArea) << c.area << " " << c.tolerance;
        EXPECT_EQ(tolerance, c.wantTolerance) << c.area << " " << c.tolerance;
    }
}

TEST(ComplexWorksNote, FilledItemsNumberedWithTheirTitles) {
    std::array<QString, 10> items;
    EXPECT_TRUE(VedKKR::PZText(items).isEmpty());
    items[0] = QStringLiteral("t0");
    items[3] = QStringLiteral(" - ");
    items[8] = QStringLiteral("t8");
    EXPECT_EQ(VedKKR::PZText(items),
              QStringLiteral("1. Пояснительная записка:\nt0\n2. Схема границ земельных участков:\nt8"));
}
