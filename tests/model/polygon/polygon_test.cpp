#include <gtest/gtest.h>

#include <utility>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"

namespace {

std::shared_ptr<tavPolygon> Contour(const QString& name, qint32 kind, bool toDoc = true) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->TipPod = kind;
    p->ToDoc = toDoc;
    return p;
}

void FillTable(Array2D& t, int rows) {
    t.Dim(rows, 2);
    for (int r = 0; r < rows; ++r) {
        t(r, 0) = QStringLiteral("текст %1").arg(r);
        t(r, 1) = QStringLiteral("code%1").arg(r);
    }
}

}  // namespace

TEST(ContourObject, DefaultsWithAndWithoutDictionaries) {
    tavPolygon empty;
    EXPECT_EQ(empty.TipPod, 40);
    EXPECT_TRUE(empty.ToDoc);
    EXPECT_EQ(empty.Zemli, -1);
    EXPECT_EQ(empty.KodUch, 1);
    EXPECT_EQ(empty.Degree_Readiness, QStringLiteral("50"));
    EXPECT_EQ(empty.VnutrFalse, QStringLiteral("-"));
    EXPECT_EQ(empty.CodeZone, QStringLiteral("218020000000"));
    EXPECT_TRUE(empty.Assignation_Code.isEmpty());
    EXPECT_TRUE(empty.Key_Parameter_Type.isEmpty());
    EXPECT_TRUE(empty.Method.isEmpty());

    FillTable(tavXSD::dicts().dicAssBuilding, 3);
    FillTable(tavXSD::dicts().dicTypeParameter, 4);  // too short for row 5
    FillTable(tavXSD::dicts().dicMethodFormation, 1);
    Servis::project().bytObjectKP = 1;
    tavPolygon filled;
    EXPECT_EQ(filled.Assignation_Code, QStringLiteral("code2"));
    EXPECT_TRUE(filled.Key_Parameter_Type.isEmpty());
    EXPECT_EQ(filled.Method, QStringLiteral("code0"));
    EXPECT_EQ(filled.CodeZone, QStringLiteral("218010000000"));
    Servis::project().bytObjectKP = 5;
    EXPECT_EQ(tavPolygon::DefaultCodeZone(), QStringLiteral("218040000000"));
}

TEST(ContourObject, PointListWrapsAndAddsTheGivenObject) {
    tavPolygon p;
    auto given = std::make_shared<tavTochka>();
    auto added = p.AddTochka(QStringLiteral(" 1 "), 5, 6, false, QStringLiteral("-"), QStringLiteral("-"), 0.1,
                             QString(), QString(), 10, tavTochka::kNoHeight, QString(), false, 0, 0, given);
    EXPECT_EQ(added, given);
    EXPECT_EQ(given->Name(), QStringLiteral("1"));
    EXPECT_FALSE(given->IsNew);
    EXPECT_EQ(p.TochkaNextI(1), 1);
    EXPECT_EQ(p.TochkaPrevI(1), 1);
    p.AddTochka(QStringLiteral("2"), 1, 1);
    p.AddTochka(QStringLiteral("3"), 2, 2);
    EXPECT_EQ(p.TochkaNextI(3), 1);
    EXPECT_EQ(p.TochkaPrevI(1), 3);
    EXPECT_EQ(p.TochkaNext(1)->Name(), QStringLiteral("2"));
    EXPECT_THROW(p.TochkaNext(4), AppError);

    p.SetTipPod(70);
    EXPECT_TRUE(p.IsTochkiAllNewOrOld(false));

    tavPolygon q;
    tavTochka src;
    src.SetName(QStringLiteral("7"));
    src.X = 1.234;
    src.SKP = 0.2;
    q.AddTochkaAsOld(src);
    const auto& o = q.objTochki->Item(1);
    EXPECT_EQ(o->X, 0);
    EXPECT_EQ(o->Xold(), 1.23);
    EXPECT_EQ(o->NameOld(), QStringLiteral("7"));
    EXPECT_EQ(o->SKPold(), 0.2);
}

TEST(ContourObject, CloneWithAndWithoutPointCopies) {
    auto p = Contour(QStringLiteral("ЗУ1"), 5);
    p->AddTochka(QStringLiteral("1"), 0, 0);
    p->AddTochka(QStringLiteral("2"), 10, 0);
    p->AddTochka(QStringLiteral("3"), 10, 10);
    p->KalkMaxMin(true);
    p->VnutrKonturs = std::make_shared<PolygonList>();
    auto parent = Contour(QStringLiteral("П"), 0);
    p->SetParentObject(parent);
    p->Parents->Add(parent);
    p->TempNumberKontur = QStringLiteral("1");
    p->Hmax = 5;
    p->Kind = QStringLiteral("с карты");

    auto own = p->Clone();
    EXPECT_EQ(own->Name, QStringLiteral("ЗУ1"));
    EXPECT_EQ(own->objTochki->Count(), 3);
    EXPECT_NE(own->objTochki->Item(1), p->objTochki->Item(1));
    own->objTochki->Item(1)->X = 99;
    EXPECT_EQ(p->objTochki->Item(1)->X, 0);
    EXPECT_EQ(own->dblAreaTemp, 50);
    EXPECT_FALSE(own->VnutrKonturs);
    EXPECT_TRUE(own->Parents->isEmpty());
    EXPECT_EQ(own->Parent(), parent);
    EXPECT_EQ(own->Zones, p->Zones);
    EXPECT_EQ(own->TempNumberKontur, QStringLiteral("1"));
    EXPECT_EQ(own->Hmax, 5);
    EXPECT_TRUE(own->Kind.isEmpty());

    auto shared = p->Clone(true, true);
    EXPECT_EQ(shared->objTochki, p->objTochki);
    shared->objTochki->Item(2)->X = 42;
    EXPECT_EQ(p->objTochki->Item(2)->X, 42);
    EXPECT_EQ(shared->VnutrKonturs, p->VnutrKonturs);
}

TEST(ContourObject, ParentChoiceRules) {
    struct Case {
        const char* what;
        qint32 kind;
        QList<std::pair<qint32, QString>> parents;  // kind, name
        int chosen;                                // 1-based index, 0 = none
    };
    const QList<Case> cases = {
        {"68 takes a unified use before the first ceasing", 68, {{0, "a"}, {3, "b"}, {15, "c"}}, 2},
        {"68 stops at the first ceasing", 68, {{0, "a"}, {15, "b"}, {3, "c"}}, 2},
        {"68 without ceasing", 68, {{0, "a"}, {5, "b"}}, 0},
        {"existing part 63 prefers ceasing", 63, {{0, "a"}, {15, "b"}}, 2},
        {"existing part 45 prefers refined", 45, {{15, "a"}, {0, "b"}}, 2},
        {"numbered later candidate", 30, {{20, "сосед"}, {20, "50:21:0010101:15"}}, 2},
        {"class rules decide", 30, {{5, "сосед"}, {20, "50:21:0010101:15"}}, 1},
        {"first of two unified", 30, {{3, "a"}, {3, "b"}}, 1},
        {"numbered with a blank after a colon", 30, {{20, "сосед"}, {20, "50:21: 0010101:15"}}, 2},
    };
    for (const Case& c : cases) {
        auto child = Contour(QStringLiteral("child"), c.kind);
        QList<std::shared_ptr<tavPolygon>> keep;
        for (const auto& [kind, name] : c.parents) {
            keep << Contour(name, kind);
            child->Parents->Add(keep.last());
        }
        child->SetParent();
        const auto expected = c.chosen ? keep[c.chosen - 1] : nullptr;
        EXPECT_EQ(child->Parent(), expected) << c.what;
    }
    // excluded by name or out of the document
    auto child = Contour(QStringLiteral("child"), 30);
    auto a = Contour(QStringLiteral("a"), 0);
    auto b = Contour(QStringLiteral("b"), 0, false);
    child->Parents->Add(a);
    child->Parents->Add(b);
    child->ChVnutrDel = QStringLiteral(" a \r");
    child->SetParent();
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->ParentsReal(false, true)->Count(), 1);
    EXPECT_EQ(child->ParentsReal(true, false)->Count(), 1);
    EXPECT_EQ(child->ParentsReal(true, true), child->Parents);
    EXPECT_TRUE(child->IsParent(*b));
}

TEST(ContourObject, ZonesIndexAndScreenCorners) {
    Servis::project().bytCoordZoneProject = 2;
    tavPolygon p;
    auto t = p.AddTochka(QStringLiteral("1"), 1, 1);
    t->SetXYzone(5, 3, 4);
    p.TestZones();
    ASSERT_EQ(p.Zones->Count(), 2);
    EXPECT_EQ(p.Zones->Item(1), 2);
    EXPECT_EQ(p.Zones->Item(QStringLiteral("5")), 5);

    Servis::project().collPolygons.Add(Contour(QStringLiteral("A"), 5), QStringLiteral("A"));
    Servis::project().collPolygons.Add(Contour(QStringLiteral("b"), 5), QStringLiteral("b"));
    Servis::IndexPolygonsByName();
    EXPECT_TRUE(Servis::project().collPolygonsByName.Exists(QStringLiteral("a")));
    Servis::project().collPolygons.Add(Contour(QStringLiteral("B"), 5));
    EXPECT_THROW(Servis::IndexPolygonsByName(), AppError);

    auto& v = Servis::view();
    v.ViewScale = 2;
    v.ViewWorldX0 = 1000;
    v.ViewWorldY0 = 500;
    v.ViewHeight = 100;
    v.ViewWidth = 50;
    EXPECT_EQ(Servis::ScreenTopLeft()->X, 1000);
    EXPECT_EQ(Servis::ScreenTopLeft()->Y, 500);
    EXPECT_EQ(Servis::ScreenBottomRight()->X, 800);
    EXPECT_EQ(Servis::ScreenBottomRight()->Y, 600);
}

// Small members checked against their rules: the under-ground text of every value, ETCadd of an
// empty text, the servitude kept in one line through the record.
TEST(ContourObject, SmallMembersFollowTheirRules) {
    tavPolygon p;
    const std::pair<quint8, const char*> underground[] = {
        {0, "наземный"}, {1, "надземный"}, {2, "подземный"}, {3, ""}, {255, ""}};
    for (const auto& [value, text] : underground) {
        p.Underground = value;
        EXPECT_EQ(p.UndergroundText(), QString::fromUtf8(text)) << int(value);
    }

    p.ETCadd(QString());
    EXPECT_EQ(p.ETC, QString());
    p.ETCadd(QStringLiteral("A"));
    p.ETCadd(QString());
    p.ETCadd(QStringLiteral("B"));
    EXPECT_EQ(p.ETC, QStringLiteral("A\r\nB"));

    p.SetServitut(QStringLiteral("проход\rпроезд"));
    const QString oneLine = QStringLiteral("проход") + QChar(166) + QStringLiteral("проезд");
    EXPECT_EQ(p.Servitut, oneLine);
    EXPECT_EQ(p.Clone(false, false)->Servitut, oneLine);  // the record keeps the stored form
}
