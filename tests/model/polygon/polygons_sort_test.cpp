// Contour relations: drawing order, holes, parts, groups, the role collections, the outline
// levels of the contour list, and a run that completes despite clashing names.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "../polygon_builders.h"
#include "support/scripted_ui.h"
#include "platform/ui.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

std::shared_ptr<tavPolygon> Add(const QList<std::pair<double, double>>& xy, qint32 kind, const QString& name) {
    auto p = MakeContour(xy, kind, name);
    Servis::project().collPolygons.Add(p, name);
    return p;
}

bool Holds(const PolygonList* coll, const tavPolygon* p) {
    if (!coll) return false;
    for (const auto& q : *coll)
        if (q.get() == p) return true;
    return false;
}

bool HasParent(const tavPolygon& c, const tavPolygon* p) {
    for (const auto& w : *c.Parents)
        if (w.lock().get() == p) return true;
    return false;
}

testing_support::ScriptedUi& Script() { return dynamic_cast<testing_support::ScriptedUi&>(platform::ui()); }

}  // namespace

TEST(PolygonsSort, DrawOrderIsByDecreasingAreaAndStableForEqualAreas) {
    Add(Rect(0, 0, 1, 5), 5, QStringLiteral("a"));    // 5
    Add(Rect(10, 0, 3, 3), 5, QStringLiteral("b"));   // 9
    Add(Rect(20, 0, 3, 3), 5, QStringLiteral("c"));   // 9
    Servis::PolygonsSort();
    EXPECT_EQ(Servis::project().arrDrawOrder, (QList<qint32>{2, 3, 1}));
    Servis::PolygonsSortLite();
    EXPECT_EQ(Servis::project().arrDrawOrder, (QList<qint32>{2, 3, 1}));
}

TEST(PolygonsSort, EmptyProjectClearsRolesAndKeepsOrderAndGroups) {
    auto& pr = Servis::project();
    pr.arrDrawOrder = {1, 2};
    pr.mkGroups = {{7, QStringLiteral("ЗУ1")}};
    pr.collPolygonsUch.Add(std::make_shared<tavPolygon>());
    Servis::PolygonsSort();
    EXPECT_TRUE(pr.collPolygonsUch.isEmpty());
    EXPECT_EQ(pr.arrDrawOrder, (QList<qint32>{1, 2}));
    EXPECT_EQ(pr.mkGroups.size(), 1);
}

TEST(PolygonsSort, HoleInsidePartInsideParcelBelongsToBoth) {
    auto parcel = Add(Rect(0, 0, 100, 100), 5, QStringLiteral("ЗУ1"));
    auto part = Add(Rect(20, 20, 40, 40), 50, QStringLiteral("ЧЗУ1"));
    auto hole = Add(Rect(30, 30, 10, 10), 30, QStringLiteral("Н1"));
    auto innerOfPart = Add(Rect(45, 45, 5, 5), 65, QStringLiteral("Н2"));
    Servis::PolygonsSort();
    EXPECT_TRUE(Holds(parcel->VnutrKonturs.get(), hole.get()));
    EXPECT_TRUE(Holds(part->VnutrKonturs.get(), hole.get()));
    EXPECT_TRUE(HasParent(*hole, parcel.get()));
    EXPECT_TRUE(HasParent(*hole, part.get()));
    // Kind 65 is a hole of the part only, never of a parcel.
    EXPECT_TRUE(Holds(part->VnutrKonturs.get(), innerOfPart.get()));
    EXPECT_FALSE(Holds(parcel->VnutrKonturs.get(), innerOfPart.get()));
    // The part is a part of the parcel.
    EXPECT_TRUE(Holds(parcel->Chasti.get(), part.get()));
    EXPECT_TRUE(HasParent(*part, parcel.get()));
    EXPECT_EQ(Servis::project().collPolygonsUch.Count(), 1);
}

TEST(PolygonsSort, HoleOfEqualRoundedAreaIsNotAttached) {
    auto parcel = Add(Rect(0, 0, 10, 10), 5, QStringLiteral("ЗУ1"));
    auto hole = Add(Rect(0, 0, 10, 10), 30, QStringLiteral("Н1"));
    Servis::PolygonsSort();
    EXPECT_FALSE(Holds(parcel->VnutrKonturs.get(), hole.get()));
    EXPECT_TRUE(hole->Parents->isEmpty());
}

TEST(PolygonsSort, ExplicitOwnerNeedsNoGeometry) {
    auto parcel = Add(Rect(0, 0, 10, 10), 5, QStringLiteral("ЗУ1"));
    auto hole = Add(Rect(500, 500, 2, 2), 30, QStringLiteral("Н1"));
    hole->VnutrFalse = QStringLiteral("зу1");
    Servis::PolygonsSort();
    EXPECT_TRUE(Holds(parcel->VnutrKonturs.get(), hole.get()));
    EXPECT_TRUE(HasParent(*hole, parcel.get()));
}

TEST(PolygonsSort, ProtocolPartOutsideEveryParcelIsFree) {
    auto source = Add(Rect(0, 0, 10, 10), 15, QStringLiteral("ЗУ1"));
    auto free = Add(Rect(100, 100, 5, 5), 68, QStringLiteral("П1"));
    auto inside = Add(Rect(2, 2, 3, 3), 68, QStringLiteral("П2"));
    Servis::PolygonsSort();
    const auto& coll = Servis::project().collChastiProtocolFree;
    ASSERT_EQ(coll.Count(), 1);
    EXPECT_EQ(coll.Item(1), free);
    EXPECT_EQ(inside->Parent(), source);
    EXPECT_TRUE(Holds(source->ChastiProtocol.get(), inside.get()));
}

TEST(PolygonsSort, MultiContourGroupsByKindAndNameWithoutLetterCase) {
    auto a = Add(Rect(0, 0, 10, 10), 7, QStringLiteral("ЗУ1(1)"));
    auto b = Add(Rect(20, 0, 10, 10), 7, QStringLiteral("зу1(2)"));
    auto c = Add(Rect(40, 0, 10, 10), 2, QStringLiteral("ЗУ1(3)"));
    ASSERT_EQ(a->NameMK().toUpper(), b->NameMK().toUpper());
    Servis::PolygonsSort();
    const auto& pr = Servis::project();
    EXPECT_EQ(b->ParentMK(), a);
    EXPECT_EQ(a->ParentMK(), nullptr);
    ASSERT_EQ(a->VneshKonturs->Count(), 1);
    EXPECT_EQ(a->VneshKonturs->Item(1), b);
    EXPECT_EQ(c->ParentMK(), nullptr);
    ASSERT_EQ(pr.mkGroups.size(), 2);
    EXPECT_EQ(pr.mkGroups[0].kind, 7);
    EXPECT_EQ(pr.mkGroups[0].NameMK, a->NameMK());
    EXPECT_EQ(pr.mkGroups[1].kind, 2);
    EXPECT_EQ(pr.collPolygonsMK.Count(), 3);
}

// Two contours of one role under one name used to end the run at the clash, leaving holes,
// parts and the drawing order half built.
TEST(PolygonsSort, ClashingNamesStillCompleteTheRunAndReportOnce) {
    auto& pr = Servis::project();
    auto p1 = MakeContour(Rect(0, 0, 100, 100), 15, QStringLiteral("ЗУ1"));
    auto p2 = MakeContour(Rect(200, 0, 100, 100), 15, QStringLiteral("ЗУ1"));
    auto h1 = MakeContour(Rect(10, 10, 5, 5), 30, QStringLiteral("Н1"));
    auto h2 = MakeContour(Rect(210, 10, 5, 5), 30, QStringLiteral("Н1"));
    auto part = MakeContour(Rect(250, 50, 10, 10), 50, QStringLiteral("ЧЗУ1"));
    for (const auto& p : {p1, p2, h1, h2, part}) pr.collPolygons.Add(p);
    Script().ExpectMessage(QStringLiteral("ЗУ1, Н1"));
    Servis::PolygonsSort();
    EXPECT_EQ(Script().pending(), 0);
    EXPECT_EQ(Script().shown().size(), 1);
    EXPECT_EQ(pr.collPolygonsPrekr.Count(), 2);
    EXPECT_TRUE(Holds(p1->VnutrKonturs.get(), h1.get()));
    EXPECT_TRUE(Holds(p2->VnutrKonturs.get(), h2.get()));
    EXPECT_TRUE(Holds(p2->Chasti.get(), part.get()));
    EXPECT_EQ(pr.arrDrawOrder.size(), 5);
}

TEST(PolygonsSort, TreeLevelsArePlainOutsideTechnicalPlans) {
    auto& pr = Servis::project();
    auto a = Add(Rect(0, 0, 10, 10), 40, QStringLiteral("a"));
    auto b = Add(Rect(20, 0, 10, 10), 40, QStringLiteral("b"));
    b->TreeLevel = 2;
    pr.bytProjectType = 0;
    EXPECT_EQ(Servis::KonturTreeLevels(), (QList<qint32>{-1, -1}));
    EXPECT_EQ(b->TreeLevel, 2);

    pr.bytProjectType = 1;
    a->TreeLevel = 1;
    EXPECT_EQ(Servis::KonturTreeLevels(), (QList<qint32>{0, 1}));
    EXPECT_EQ(a->TreeLevel, 0);
    EXPECT_EQ(b->TreeLevel, 1);
}
