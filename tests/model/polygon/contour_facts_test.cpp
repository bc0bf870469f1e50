#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

std::shared_ptr<tavPolygon> AddToProject(qint32 kind, const QString& name, bool toDoc = true) {
    auto p = MakeContour(Rect(0, 0, 10, 10), kind, name);
    p->ToDoc = toDoc;
    Servis::project().collPolygons.Add(p, name);
    return p;
}

}  // namespace

TEST(ContourPlaceholders, SquareAndBounds) {
    auto p = MakeContour(Rect(0, 0, 5, 5));
    p->SetVirtualCoordinats(false, false);
    EXPECT_TRUE(p->IsVirtualCoordinates());
    EXPECT_TRUE(p->NotIzmer);
    EXPECT_EQ(p->objTochki->Item(2)->X, 1010);
    EXPECT_EQ(p->objTochki->Item(2)->Y, 1000);
    EXPECT_TRUE(p->objTochki->Item(1)->IsNew);
    p->objTochki->Item(3)->X += 0.001;
    EXPECT_FALSE(p->IsVirtualCoordinates());

    auto a = AddToProject(5, QStringLiteral("a"));
    a->objTochki = MakeContour(Rect(500, 200, 100, 60))->objTochki;
    a->KalkMaxMin(true);
    auto q = std::make_shared<tavPolygon>();
    q->UpdateVirtualCoordinats(*a);
    q->SetVirtualCoordinats(false, true);
    const QList<std::pair<double, double>> want = {{600, 200}, {600, 260}, {500, 260}, {500, 200}};
    for (qsizetype k = 1; k <= 4; ++k) {
        EXPECT_EQ(q->objTochki->Item(k)->X, want[k - 1].first);
        EXPECT_EQ(q->objTochki->Item(k)->Y, want[k - 1].second);
    }
    auto shared = std::make_shared<tavPolygon>();
    shared->SetVirtualCoordinats(true, false);
    EXPECT_EQ(shared->objTochki, a->objTochki);

    // A negative minX of the other contour replaces a positive one.
    auto b = MakeContour(Rect(-50, 10, 10, 10));
    q->UpdateVirtualCoordinats(*b);
    EXPECT_EQ(q->minX, -50);
    EXPECT_EQ(q->maxX, 600);
}

TEST(ContourPlaceholders, PointContoursAndVisibility) {
    auto one = MakeContour({{1, 1}});
    EXPECT_FALSE(one->TochkiToPol());
    EXPECT_TRUE(Servis::project().collPolygons.isEmpty());
    auto five = MakeContour({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_TRUE(five->TochkiToPol());
    ASSERT_EQ(Servis::project().collPolygons.Count(), 5);
    for (qsizetype k = 1; k <= 5; ++k) {
        const auto& c = Servis::project().collPolygons.Item(k);
        EXPECT_EQ(c->TipPod, 90);
        EXPECT_EQ(c->objTochki->Item(1), five->objTochki->Item(k));
    }

    // The view shows X 0..100 and Y 0..100.
    auto& v = Servis::view();
    v.ViewScale = 1;
    v.ViewWorldX0 = 100;
    v.ViewWorldY0 = 0;
    v.ViewWidth = 100;
    v.ViewHeight = 100;
    EXPECT_FALSE(MakeContour(Rect(150, 10, 10, 10))->isPolVisible(false));
    EXPECT_TRUE(MakeContour(Rect(-50, -50, 300, 300))->isPolVisible(false));
    EXPECT_TRUE(MakeContour(Rect(100, 100, 10, 10))->isPolVisible(false));
    EXPECT_FALSE(MakeContour(Rect(10, 110, 10, 10))->isPolVisible(false));
}

TEST(ContourFacts, ContourCountsAndFirstParcels) {
    auto mk = AddToProject(12, QStringLiteral("mk"));
    mk->VneshKonturs = std::make_shared<PolygonList>();
    for (int k = 0; k < 3; ++k) {
        auto c = MakeContour(Rect(0, 0, 1, 1), 12);
        c->ToDoc = k != 1;
        c->SetParentMK(mk);
        mk->VneshKonturs->Add(c);
    }
    EXPECT_EQ(mk->CountKonturs(), 3);
    EXPECT_EQ(mk->VneshKonturs->Item(2)->CountKonturs(), 3);
    auto single = MakeContour(Rect(0, 0, 1, 1), 5);
    single->ToDoc = false;
    EXPECT_EQ(single->CountKonturs(), 0);

    auto u1 = AddToProject(0, QStringLiteral(":1"), false);
    auto u2 = AddToProject(0, QStringLiteral(":2"));
    EXPECT_TRUE(u1->IsFirstUcht(false));
    EXPECT_FALSE(u2->IsFirstUcht(false));
    EXPECT_TRUE(u2->IsFirstUcht(true));
    EXPECT_TRUE(mk->IsFirstIzmen(true));
    EXPECT_FALSE(u1->IsFirstIzmen(false));
}

TEST(ContourFacts, PartsStatusAndOldDescriptions) {
    auto p = MakeContour(Rect(0, 0, 10, 10));
    EXPECT_EQ(p->ChastiSortToXML(), nullptr);
    p->Chasti = std::make_shared<PolygonList>();
    auto existing = MakeContour(Rect(0, 0, 1, 1), 60, QStringLiteral("e"));
    auto formed = MakeContour(Rect(0, 0, 1, 1), 50, QStringLiteral("f"));
    auto refined = MakeContour(Rect(0, 0, 1, 1), 60, QStringLiteral("r"));
    refined->ChUtochn = true;
    p->Chasti->Add(existing);
    p->Chasti->Add(formed);
    p->Chasti->Add(refined);
    const auto sorted = p->ChastiSortToXML();
    ASSERT_EQ(sorted->Count(), 3);
    EXPECT_EQ(sorted->Item(1), formed);
    EXPECT_EQ(sorted->Item(2), refined);
    EXPECT_EQ(sorted->Item(3), existing);

    const struct {
        const char* code;
        bool temp;
        bool good;
    } status[] = {{"", false, true},    {"01", false, true}, {"06", false, true},
                  {"05", false, false}, {"05", true, true},  {"07", true, false}};
    for (const auto& s : status) {
        p->StatusCD = QString::fromLatin1(s.code);
        EXPECT_EQ(p->IsStatusCDgood(s.temp), s.good) << s.code;
    }

    // Points 2 and 3 have no new coordinates: 3's description moves back over 2 to point 1,
    // whose "-" counts as empty; point 1 has new coordinates and passes nothing to point 4.
    auto g = MakeContour(Rect(1, 1, 10, 10));
    g->objTochki->Item(2)->X = g->objTochki->Item(2)->Y = 0;
    g->objTochki->Item(3)->X = g->objTochki->Item(3)->Y = 0;
    g->objTochki->Item(3)->SetGranOld(QStringLiteral("забор"));
    g->objTochki->Item(1)->SetGranOld(QStringLiteral("-"));
    g->GranToKP();
    EXPECT_EQ(g->objTochki->Item(2)->GranOld(), QStringLiteral("забор"));
    EXPECT_EQ(g->objTochki->Item(1)->GranOld(), QStringLiteral("забор"));
    EXPECT_NE(g->objTochki->Item(4)->GranOld(), QStringLiteral("забор"));
}
