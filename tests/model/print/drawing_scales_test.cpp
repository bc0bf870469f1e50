// Drawing scales by project type and drawing kind, the snapping for callout sheets, and the
// scale indices of older project files.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/print/drawing_scales.h"
#include "model/buildings/oks_blocks.h"
#include "platform/error.h"
#include "../polygon_builders.h"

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

namespace {

using Pol = std::shared_ptr<tavPolygon>;

Pol Contour(qint32 kind, const QString& name, double x0 = 0) {
    auto p = model_test::MakeContour(model_test::Rect(x0, 0, 10, 10), kind, name);
    Servis::project().collPolygons.Add(p, name);
    return p;
}

struct Tags {
    QString knUch, knCh, nT, oT, knOldUch, cT;
    void Get() { Servis::GetChertegPlaceholders(knUch, knCh, nT, oT, knOldUch, cT); }
};

}  // namespace

TEST(DrawingPlaceholders, TechnicalPlanTakesEachTextFromTheFirstBuildingThatHasIt) {
    auto& pr = Servis::project();
    pr.bytProjectType = 1;
    const Pol parcel = Contour(0, QStringLiteral("50:01:0101001:10"), 100);
    const Pol first = Contour(35, QStringLiteral("1"));
    first->objTochki->Item(1)->SetName(QStringLiteral("т1"));
    first->TreeLevel = 0;
    const Pol second = Contour(35, QStringLiteral("2"), 20);
    second->TreeLevel = 0;
    second->SetParentObject(parcel);
    // The crossing point is the third of the building's inner contour, not of the building.
    auto inner = model_test::MakeContour({{22, 2}, {22, 4}, {24, 4}}, 30, QStringLiteral("в"));
    inner->objTochki->Item(3)->SetName(QStringLiteral("к3"));
    inner->objTochki->Item(3)->SetKNcross(QStringLiteral("50:01:0101001:5"));
    model_test::AddInner(*second, inner);
    Servis::BuildOKSColl();

    Tags t;
    t.Get();
    EXPECT_EQ(t.nT, QStringLiteral("т1"));
    EXPECT_EQ(t.cT, QStringLiteral("к3"));
    EXPECT_EQ(t.knUch, QStringLiteral("50:01:0101001:10"));
    EXPECT_TRUE(t.knCh.isEmpty());
    EXPECT_TRUE(t.oT.isEmpty());
}

TEST(DrawingPlaceholders, BoundaryPlanTakesTheParcelsOfTheDocument) {
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    const Pol parcel = Contour(5, QStringLiteral("ЗУ1"));
    parcel->objTochki->Item(1)->SetName(QStringLiteral("н7"));
    parcel->Chasti = std::make_shared<PolygonList>();
    for (const char* name : {"чзу2", "чзу3"}) parcel->Chasti->Add(Contour(20, QString::fromUtf8(name)));
    pr.collPolygonsUch.Add(parcel);
    Tags t;
    t.Get();
    EXPECT_EQ(t.knUch, QStringLiteral(":ЗУ1"));
    EXPECT_EQ(t.knCh, QStringLiteral("чзу3"));  // the last documented part
    EXPECT_EQ(t.nT, parcel->objTochki->Item(1)->NameFull());
    EXPECT_TRUE(t.oT.isEmpty());
    EXPECT_TRUE(t.knOldUch.isEmpty());

    const Pol ceasing = Contour(15, QStringLiteral("50:01:0101001:3"), 50);
    pr.collPolygonsUch.AddBefore(ceasing, 1);
    pr.collPolygonsUtr->Add(ceasing);
    Tags u;
    u.Get();
    EXPECT_EQ(u.knOldUch, QStringLiteral(":3"));
    EXPECT_EQ(u.oT, ceasing->objTochki->Item(1)->NameFull());
    EXPECT_EQ(u.knUch, t.knUch);
}

TEST(DrawingPlaceholders, ComplexWorksNameTheFirstObjectNotBeingFormed) {
    auto& pr = Servis::project();
    pr.bytProjectType = 4;
    Contour(40, QStringLiteral("Н1"))->TreeLevel = 0;
    Contour(35, QStringLiteral("С1"), 20)->TreeLevel = 0;
    Servis::BuildOKSColl();
    Tags t;
    t.Get();
    EXPECT_EQ(t.knCh, QStringLiteral("С1"));
}

// A block not being formed ends the walk even without a first contour: the later block's
// designation is not taken.
TEST(DrawingPlaceholders, ComplexWorksStopAtTheFirstBlockNotBeingFormed) {
    auto& pr = Servis::project();
    pr.bytProjectType = 4;
    Contour(35, QStringLiteral("С1"), 20)->TreeLevel = 0;
    Servis::BuildOKSColl();
    ASSERT_EQ(pr.collOKS->Count(), 1);
    Tags named;
    named.Get();
    ASSERT_EQ(named.knCh, QStringLiteral("С1"));
    pr.collOKS->AddBefore(std::make_shared<tavOKS>(), 1, QString());
    Tags t;
    t.Get();
    EXPECT_TRUE(t.knCh.isEmpty()) << t.knCh.toStdString();
}
