// Drawing scales by project type and drawing kind, the snapping for callout sheets, and the
// scale indices of older project files.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/drawing_scales.h"
#include "platform/error.h"

namespace {

void Scales(qint32 value) {
    auto& p = Servis::project();
    p.lngAcadMashtab = value;
    p.lngAcadMashtabGP = value + 1;
    p.lngAcadMashtabRasp = value + 2;
    p.lngAcadMashtabPM = value + 3;
    p.lngAcadMashtabTP = value + 4;
    p.lngAcadMashtabGPTP = value + 5;
    p.lngAcadMashtabRaspTP = value + 6;
}

}  // namespace

TEST(DrawingScales, ScaleOfEachDrawingKind) {
    struct Case {
        quint8 type, kind;
        double factor;  // scales 1000, 1001, ... in the order of the project's members
    };
    const Case cases[] = {
        {0, 0, 1.0},   {0, 1, 1.001}, {0, 2, 1.002}, {0, 6, 1.002}, {0, 4, 1.004}, {0, 5, 1.003},
        {2, 3, 1.003}, {3, 6, 1.002}, {1, 0, 1.004}, {1, 1, 1.005}, {1, 2, 1.006}, {1, 6, 1.006},
        {1, 3, 1.004}, {1, 4, 1.0},   {4, 20, 1.0},  {4, 21, 1.001}, {4, 40, 1.0}, {7, 0, 0.0},
    };
    Scales(1000);
    Servis::project().lngAcadMashtabPlan = 200;  // the floor plan's own scale is not this one's
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.type;
        EXPECT_DOUBLE_EQ(Servis::GetMashtabCAD(c.kind), c.factor) << int(c.type) << " " << int(c.kind);
    }
    Servis::project().lngAcadMashtabTP = 100;
    Servis::project().bytProjectType = 1;
    EXPECT_DOUBLE_EQ(Servis::GetMashtabCAD(4), 1.0);
}

TEST(DrawingScales, KindWithoutDrawingRaises) {
    for (const auto& [type, kind] : {std::pair{0, 20}, {1, 5}, {4, 0}, {1, 40}}) {
        Servis::project().bytProjectType = static_cast<quint8>(type);
        try {
            Servis::GetMashtabCAD(static_cast<quint8>(kind));
            ADD_FAILURE() << type << " " << kind;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), Err::InvalidCall);
        }
    }
}

TEST(DrawingScales, CalloutSheetsSnapUpToTheFineSteps) {
    struct Case {
        qint32 denominator;
        double factor;
    };
    const Case cases[] = {{550, 0.6}, {500, 0.5}, {55, 0.075}, {90000000, 75000}, {3, 0.003}, {100000000, 75000}};
    auto& p = Servis::project();
    p.bytProjectType = 0;
    p.blnVynoska = true;
    for (const Case& c : cases) {
        p.lngAcadMashtab = c.denominator;
        EXPECT_DOUBLE_EQ(Servis::GetMashtabCAD(0), c.factor) << c.denominator;
    }
    // Below every step: the first one.
    p.lngAcadMashtabGP = 2;
    EXPECT_DOUBLE_EQ(Servis::GetMashtabCAD(1), 0.003);
    p.blnVynoska = false;
    p.lngAcadMashtab = 550;
    EXPECT_DOUBLE_EQ(Servis::GetMashtabCAD(0), 0.55);
}

TEST(DrawingScales, OlderScaleIndices) {
    EXPECT_EQ(Servis::MashtabFromIndex(0), 50000);
    EXPECT_EQ(Servis::MashtabFromIndex(6), 500);
    EXPECT_EQ(Servis::MashtabFromIndex(11), 10);
    for (auto convert : {Servis::MashtabFromIndex2, Servis::MashtabFromIndex3, Servis::MashtabFromIndex4}) {
        EXPECT_EQ(convert(0), 100000);
        EXPECT_EQ(convert(3), 10000);
        EXPECT_EQ(convert(7), 500);
        EXPECT_THROW(convert(8), AppError);
    }
    EXPECT_THROW(Servis::MashtabFromIndex(12), AppError);
}
