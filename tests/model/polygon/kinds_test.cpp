#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/polygon/polygon.h"

namespace {
QString KindText(qint32 kind, quint8 projectType) {
    Servis::project().bytProjectType = projectType;
    tavPolygon p;
    p.TipPod = kind;
    return p.TipPodStr();
}
}  // namespace

TEST(ContourKinds, TextsPerProjectType) {
    struct Case {
        qint32 kind;
        const char* mp;   // boundary plan (and survey project)
        const char* tp;   // technical plan and complex works
        const char* kp;   // map-plan
    };
    const QList<Case> cases = {
        {0, "участок уточняемый", "участок уточняемый", "объект уточняемый"},
        {15, "участок прекращающий существование", "участок прекращающий существование", "объект прекращающий существование"},
        {35, "ЧЗУ существующий объект недвижимости", "существующий контур ОКС", "часть существующий объект недвижимости"},
        {40, "ЧЗУ образуемый объект недвижимости", "образуемый контур ОКС", "часть образуемый объект недвижимости"},
        {45, "ЧЗУ существующая (прочее)", "существующая (прочее)", "часть существующая (прочее)"},
        {63, "ЧЗУ прекращающая существование", "удаляемый контур ОКС", "часть прекращающая существование"},
        {65, "внутренний контур части", "внутренний контур ОКС", "внутренний контур части"},
        {80, "линейный (прочее)", "существующий контур ОКС - линейный", "часть границы линейная"},
        {83, "линейный (прочее)", "удаляемый контур ОКС - линейный", "часть границы прекращающая существование"},
        {92, "точечный", "образуемый контур ОКС - окружность", "точечный"},
        {95, "спец.метки", "спец.метки", "спец.метки"},
        {33, "", "", ""},
        {25, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindText(c.kind, 0), QString::fromUtf8(c.mp)) << c.kind;
        EXPECT_EQ(KindText(c.kind, 2), QString::fromUtf8(c.mp)) << c.kind;
        EXPECT_EQ(KindText(c.kind, 1), QString::fromUtf8(c.tp)) << c.kind;
        EXPECT_EQ(KindText(c.kind, 4), QString::fromUtf8(c.tp)) << c.kind;
        EXPECT_EQ(KindText(c.kind, 3), QString::fromUtf8(c.kp)) << c.kind;
    }
}

TEST(ContourKinds, PredicatesByCodeAndProjectType) {
    tavPolygon p;
    auto with = [&p](qint32 kind, quint8 type = 0) -> tavPolygon& {
        p.TipPod = kind;
        Servis::project().bytProjectType = type;
        return p;
    };
    EXPECT_TRUE(with(25).IsUch());
    EXPECT_TRUE(with(46).IsChast());
    EXPECT_TRUE(with(75).IsLine());
    EXPECT_TRUE(with(-1).IsTav());
    EXPECT_FALSE(with(-1).IsUch() || p.IsChast() || p.IsLine() || p.IsTochki() || p.IsObr() || p.IsVnutr());
    EXPECT_FALSE(with(46, 4).IsChast());
    EXPECT_TRUE(with(46, 4).IsChast(true, false, false, true, true));
    EXPECT_FALSE(with(63).IsChast(false));
    EXPECT_TRUE(with(68).IsChast(true, true));
    EXPECT_FALSE(with(35).IsChast(true, false, false, false));
    EXPECT_TRUE(with(70).IsLine());
    EXPECT_FALSE(with(70).IsLine(false, false));
    EXPECT_FALSE(with(85).IsLine(true, false));
    EXPECT_FALSE(with(58, 0).IsSub());
    EXPECT_TRUE(with(58, 1).IsSub());
    Servis::project().bytTipTP = 1;
    EXPECT_TRUE(with(85, 1).IsSub());
    EXPECT_TRUE(with(93).IsTochki());
    EXPECT_FALSE(with(93).IsTochki(true, false));
    EXPECT_FALSE(with(95).IsTochki(false));
    EXPECT_TRUE(with(92).IsObr() && p.IsTochki(false, false));
    EXPECT_TRUE(with(42).IsMK() && p.IsChastObr() && p.IsStroenie());
    EXPECT_TRUE(with(63).IsStroenie() && !p.IsStroenie(false) && p.IsUtr() && p.IsNeedUnderline());
    EXPECT_TRUE(with(12).IsIzmen() && p.IsNeedUnderline() && p.IsUchToDoc());
    Servis::project().bytDrawingKind = 3;
    EXPECT_FALSE(with(12).IsNeedUnderline());
    EXPECT_TRUE(with(68, 0).IsMainObject());
    p.ToDoc = false;
    EXPECT_TRUE(with(68, 0).IsMainObject());
    EXPECT_FALSE(with(5, 0).IsMainObject());
    EXPECT_TRUE(with(5, 0).IsMainObject() == false && p.IsUchToDoc() == false);
    p.ToDoc = true;
    EXPECT_EQ(with(40).EntryENKcode(), QStringLiteral("002001002000"));
    p.TP = 1;
    EXPECT_EQ(with(40).EntryENKcode(), QStringLiteral("002001004000"));
}

TEST(ContourKinds, RelationsDecideSomePredicates) {
    Servis::project().bytProjectType = 0;
    auto parcel = std::make_shared<tavPolygon>();
    parcel->TipPod = 5;
    auto part = std::make_shared<tavPolygon>();
    part->TipPod = 45;
    part->SetParentObject(parcel);
    EXPECT_TRUE(part->IsUch(true));
    auto inner = std::make_shared<tavPolygon>();
    inner->TipPod = 30;
    EXPECT_FALSE(inner->IsUch(true));

    parcel->VnutrKonturs = std::make_shared<PolygonList>();
    for (bool doc : {true, false, true}) {
        auto v = std::make_shared<tavPolygon>();
        v->TipPod = 30;
        v->ToDoc = doc;
        parcel->VnutrKonturs->Add(v);
    }
    qint32 count = 0;
    EXPECT_TRUE(parcel->IsVnutrKontursToDoc(&count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(parcel->IsVnutrKontursToDoc());

    // an inner contour whose parcels are all out of the document counts as ceasing
    auto neighbour = std::make_shared<tavPolygon>();
    neighbour->TipPod = 20;
    inner->SetParentObject(neighbour);
    inner->Parents->Add(neighbour);
    EXPECT_TRUE(inner->IsSmegn());
    EXPECT_TRUE(inner->IsUtr(true));
    inner->Parents->Add(parcel);
    EXPECT_FALSE(inner->IsUtr(true));
    inner->ChVnutrDel = QStringLiteral("x\r") + parcel->Name;
    parcel->Name = QStringLiteral("ЗУ1");
    inner->ChVnutrDel = QStringLiteral("ЗУ1");
    EXPECT_TRUE(inner->IsUtr(true));

    // a part's inner contour of a building in a technical plan
    Servis::project().bytProjectType = 1;
    auto building = std::make_shared<tavPolygon>();
    building->TipPod = 63;
    auto hole = std::make_shared<tavPolygon>();
    hole->TipPod = 65;
    hole->SetParentObject(building);
    hole->Parents->Add(building);
    EXPECT_TRUE(building->IsDeleteKontur());
    EXPECT_TRUE(hole->IsOKS());
    EXPECT_TRUE(hole->IsDeleteKonturTP());
    std::shared_ptr<tavPolygon> parentOut;
    EXPECT_TRUE(hole->IsChVnutr(&parentOut));
    EXPECT_EQ(parentOut, building);

    tavPolygon a, b;
    a.TipPod = 70;
    b.TipPod = 85;
    EXPECT_TRUE(a.IsSameType(b));
    b.TipPod = 95;
    EXPECT_FALSE(a.IsSameType(b));
}

TEST(ContourKinds, BlockDesignationAndLegendSigns) {
    struct Block {
        const char* name;
        bool kvartal;
    };
    for (const Block& b : {Block{"50:12:0101010", true}, Block{"50:12:010101", true}, Block{"50:12:0101010:15", false},
                           Block{"ЗУ1", false}}) {
        tavPolygon p;
        p.TipPod = 20;
        p.Name = QString::fromUtf8(b.name);
        EXPECT_EQ(p.IsKvartal(), b.kvartal) << b.name;
    }
    struct Sign {
        qint32 kind;
        quint8 underground;
        const char* code;
    };
    for (const Sign& s : {Sign{35, 0, "2200"}, Sign{37, 1, "2600"}, Sign{80, 2, "2400"}, Sign{40, 0, "2100"},
                          Sign{82, 1, "2500"}, Sign{42, 2, "2300"}, Sign{40, 3, ""}, Sign{5, 0, ""}}) {
        tavPolygon p;
        p.TipPod = s.kind;
        p.Underground = s.underground;
        EXPECT_EQ(p.GetUZkind(), QString::fromUtf8(s.code)) << s.kind << "/" << int(s.underground);
        p.AddPrintUZ();
        p.AddPrintUZ();
    }
    EXPECT_EQ(Servis::project().collPrintUZ.Count(), 6);
}
