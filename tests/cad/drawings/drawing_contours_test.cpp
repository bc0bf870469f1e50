// The contours of a document drawing by project type and drawing kind, their extents, and the box
// of the object of works the contour utilities take from them.

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygons_sort.h"
#include "model/services/utilities.h"
#include "support/scripted_ui.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

#define S QStringLiteral
using namespace drawing_test;

QStringList Drawn() {
    QStringList n;
    for (const Pol& p : *tavCAD::drawing().collPolygonsCherteg) n << p->Name;
    return n;
}

class DrawingContoursTest : public DrawingTest {
protected:
    void TearDown() override { Utilits::CollectWorksBoxHook() = nullptr; }
    static bool Collect(quint8 kind, bool IsENK = false, bool show = false) {
        Servis::PolygonsSort(true);
        return tavCAD::CollectCADContours(kind, IsENK, show);
    }
};

// A boundary plan: parcel "1" with a part, an unmeasured parcel "2", a neighbour, a scheme reaching
// past them all.
struct BoundaryPlan {
    Pol parcel, unmeasured, part, neighbour, scheme;
    BoundaryPlan() {
        Pr().bytProjectType = 0;
        parcel = AddRect(5, S("1"), 0, 0, 100, 100);
        part = AddRect(45, S("чзу1"), 10, 10, 10, 10);
        unmeasured = AddRect(5, S("2"), 0, 300, 100, 100);
        unmeasured->NotIzmer = true;
        neighbour = AddRect(20, S("50:01:0101010:5"), 0, 100, 100, 100);
        scheme = MakeContour({{-50, -50}, {150, -50}, {150, 500}}, 70, S("ход"));
        Pr().collPolygons.Add(scheme, scheme->Name);
    }
};

TEST_F(DrawingContoursTest, BoundaryPlanKindsGatherTheirContours) {
    BoundaryPlan bp;
    // The scheme of geodetic constructions: the unmeasured parcel left out, the scheme appended
    // and counted in the extents.
    ASSERT_TRUE(Collect(1));
    EXPECT_EQ(Drawn(), (QStringList{S("1"), S("чзу1"), S("ход")}));
    const auto& d = tavCAD::drawing();
    EXPECT_DOUBLE_EQ(d.dblChertegMinX, -50);
    EXPECT_DOUBLE_EQ(d.dblChertegMaxY, 500);
    EXPECT_DOUBLE_EQ(d.dblChertegMaxX, 150);

    // Kind 0: the unmeasured parcel is in; the scheme is appended but not in the extents.
    ASSERT_TRUE(Collect(0));
    EXPECT_EQ(Drawn(), (QStringList{S("1"), S("чзу1"), S("2"), S("ход")}));
    EXPECT_DOUBLE_EQ(d.dblChertegMinX, 0);
    EXPECT_DOUBLE_EQ(d.dblChertegMaxY, 400);
    // ... and the neighbours with blnAddEtcToCherteg.
    Servis::settings().blnAddEtcToCherteg = true;
    ASSERT_TRUE(Collect(0));
    EXPECT_EQ(Drawn(), (QStringList{S("1"), S("чзу1"), S("2"), S("50:01:0101010:5"), S("ход")}));

    // The location scheme: parts only with blnOboznCh, neighbours always.
    ASSERT_TRUE(Collect(2));
    EXPECT_EQ(Drawn(), (QStringList{S("1"), S("2"), S("50:01:0101010:5"), S("ход")}));
    Servis::settings().blnOboznCh = true;
    ASSERT_TRUE(Collect(2));
    EXPECT_EQ(Drawn(), (QStringList{S("1"), S("чзу1"), S("2"), S("50:01:0101010:5"), S("ход")}));
    // A part is added by its name, the parcel plainly.
    EXPECT_TRUE(tavCAD::drawing().collPolygonsCherteg->Exists(S("чзу1")));
    EXPECT_FALSE(tavCAD::drawing().collPolygonsCherteg->Exists(S("1")));
}

TEST_F(DrawingContoursTest, CeasingParcelsAndNeighboursComeAfterEveryDocumentParcel) {
    // Met before the document's parcels in the project, drawn after them and their parts.
    Pr().bytProjectType = 0;
    Servis::settings().blnAddEtcToCherteg = true;
    AddRect(20, S("50:01:0101010:5"), 0, 100, 100, 100);
    AddRect(15, S("50:01:0101010:7"), 0, -100, 100, 100);
    AddRect(5, S("1"), 0, 0, 100, 100);
    AddRect(45, S("чзу1"), 10, 10, 10, 10);
    AddRect(5, S("2"), 300, 0, 100, 100);
    ASSERT_TRUE(Collect(0));
    EXPECT_EQ(Drawn(), (QStringList{S("1"), S("чзу1"), S("2"), S("50:01:0101010:5"), S("50:01:0101010:7")}));
}

TEST_F(DrawingContoursTest, WorksKindsAndCeasingParcels) {
    BoundaryPlan bp;
    // A protocol part without a parent appears with the redistribution works in kind 0 only.
    AddRect(68, S("чзу68"), 1000, 1000, 10, 10);
    Pr().bytVidRabot = 12;
    ASSERT_TRUE(Collect(0));
    EXPECT_TRUE(Drawn().contains(S("чзу68")));
    ASSERT_TRUE(Collect(1));
    EXPECT_FALSE(Drawn().contains(S("чзу68")));
    Pr().bytVidRabot = 8;
    ASSERT_TRUE(Collect(0));
    EXPECT_FALSE(Drawn().contains(S("чзу68")));

    // A ceasing parcel is drawn in a survey project's drawing of parcels, not in its project plan.
    Pr().bytProjectType = 2;
    AddRect(15, S("3"), 2000, 0, 50, 50);
    ASSERT_TRUE(Collect(0));
    EXPECT_TRUE(Drawn().contains(S("3")));
    ASSERT_TRUE(Collect(3));
    EXPECT_FALSE(Drawn().contains(S("3")));
    EXPECT_TRUE(Drawn().contains(S("1")));
}

// A hole is drawn only when it is switched on for the document, whichever contour holds it.
TEST_F(DrawingContoursTest, HolesSwitchedOffAreNotDrawn) {
    Pr().bytProjectType = 0;
    Servis::settings().blnAddEtcToCherteg = true;
    AddRect(5, S("1"), 0, 0, 100, 100);
    AddRect(45, S("чзу1"), 10, 10, 40, 40);
    AddRect(15, S("50:01:0101010:7"), 0, -200, 100, 100);
    AddRect(20, S("50:01:0101010:5"), 0, 200, 100, 100);
    struct Case {
        const char *on, *off;  // two holes side by side, the second switched off
        double x, y;
    } cases[] = {
        {"д1", "д2", 20, 20},    // in the part, and so in the parcel
        {"д3", "д4", 70, 70},    // in the parcel alone
        {"д5", "д6", 20, -180},  // in the ceasing parcel
        {"д7", "д8", 20, 220},   // in the neighbour
    };
    for (const auto& c : cases) {
        AddRect(30, QString::fromUtf8(c.on), c.x, c.y, 5, 5);
        AddRect(30, QString::fromUtf8(c.off), c.x + 10, c.y, 5, 5)->ToDoc = false;
    }
    ASSERT_TRUE(Collect(0));
    const QStringList drawn = Drawn();
    for (const auto& c : cases) {
        EXPECT_TRUE(drawn.contains(QString::fromUtf8(c.on))) << c.on << ": " << drawn.join(u' ').toStdString();
        EXPECT_FALSE(drawn.contains(QString::fromUtf8(c.off))) << c.off << ": " << drawn.join(u' ').toStdString();
    }
    // The location scheme of a technical plan takes the parcels with their holes the same way.
    Pr().bytProjectType = 1;
    ASSERT_TRUE(Collect(2));
    EXPECT_TRUE(Drawn().contains(S("д3"))) << Drawn().join(u' ').toStdString();
    EXPECT_FALSE(Drawn().contains(S("д4"))) << Drawn().join(u' ').toStdString();
}

TEST_F(DrawingContoursTest, EmptyDrawingsAndTheFloorPlan) {
    Pr().bytProjectType = 0;
    auto off = AddRect(5, S("1"), 0, 0, 10, 10);
    off->ToDoc = false;
    auto& d = tavCAD::drawing();
    d.dblChertegMinX = 7;
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(S("Данные для создания чертежа отсутствуют!\r\nВ списке отсутствуют или отключены контуры"));
        EXPECT_FALSE(Collect(0, false, true));
    }
    EXPECT_FALSE(Collect(0, false, false));  // no message: the strict Ui would fail the test
    EXPECT_DOUBLE_EQ(d.dblChertegMinX, 7);

    // A technical plan's floor plan with nothing gathered is drawn all the same; extents kept.
    Pr().bytProjectType = 1;
    EXPECT_TRUE(Collect(4));
    EXPECT_TRUE(Drawn().isEmpty());
    EXPECT_DOUBLE_EQ(d.dblChertegMinX, 7);
}

// A technical plan of a single real-estate complex: two buildings in two blocks, the second selected.
TEST_F(DrawingContoursTest, ComplexTakesTheSelectedBlockUnlessOpenedAsAComplex) {
    Pr().bytProjectType = 1;
    Pr().bytTipTP = 5;
    auto a = AddRect(40, S("Здание1"), 0, 0, 10, 10);
    auto b = AddRect(40, S("Здание2"), 100, 0, 10, 10);
    a->TreeLevel = 0;
    b->TreeLevel = 0;
    Servis::startup().KonturRowSelected = [](qsizetype row) { return row == 1; };
    ASSERT_TRUE(Collect(0, false));
    EXPECT_EQ(Drawn(), QStringList{S("Здание2")});
    EXPECT_EQ(tavCAD::drawing().lngChertegObjects, 1);
    ASSERT_TRUE(Collect(0, true));
    EXPECT_EQ(Drawn(), (QStringList{S("Здание1"), S("Здание2")}));
    EXPECT_EQ(tavCAD::drawing().lngChertegObjects, 2);
    Servis::startup().KonturRowSelected = nullptr;
}

TEST_F(DrawingContoursTest, UtilitiesFindTheBoxOfTheObjectOfWorks) {
    tavCAD::InstallWorksBoxHook();
    Pr().bytProjectType = 0;
    AddRect(5, S("1"), 100, 200, 50, 60);
    Servis::PolygonsSort(true);
    Utilits::CollectWorksBoxHook()();
    const Utilits::WorksBox box = Utilits::worksBox();
    EXPECT_DOUBLE_EQ(box.MinX, 100);
    EXPECT_DOUBLE_EQ(box.MaxX, 150);
    EXPECT_DOUBLE_EQ(box.MinY, 200);
    EXPECT_DOUBLE_EQ(box.MaxY, 260);
    // Nothing in the document: the box is not determined.
    Pr().collPolygons.Item(1)->ToDoc = false;
    Servis::PolygonsSort(true);
    Utilits::CollectWorksBoxHook()();
    EXPECT_TRUE(Utilits::worksBox().IsEmpty());
}

}  // namespace
