#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/polygon/polygon.h"

namespace {

std::shared_ptr<tavPolygon> Contour(qint32 kind, const QString& name) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    return p;
}

void AddToProject(const std::shared_ptr<tavPolygon>& p) { Servis::project().collPolygons.Add(p, p->Name); }

}  // namespace

TEST(ContourDesignations, TableByProjectTypeKindAndWorks) {
    struct Case {
        const char* what;
        quint8 type;
        quint8 works;
        qint32 kind;
        const char* name;
        const char* prev;
        const char* method;
        const char* obozn;   // Obozn with its defaults
        const char* oboznT;  // OboznT with its defaults
    };
    const QList<Case> cases = {
        {"formed, plain works", 0, 8, 5, "ЗУ1", "50:12:0101010:5", "5", ":ЗУ1", ":ЗУ1"},
        {"formed, division", 0, 1, 5, "ЗУ1", "50:12:0101010:5(2)", "5", ":5:ЗУ1", "50:12:0101010:5:ЗУ1"},
        {"formed, division without source", 0, 1, 5, "ЗУ1", "", "5", ":ЗУ1", ":ЗУ1"},
        {"formed, share", 0, 4, 5, "ЗУ1", "50:12:0101010:5", "5", ":5:ЗУ1", "50:12:0101010:5:ЗУ1"},
        {"formed, redistribution", 0, 2, 5, "ЗУ1", "50:12:0101010:5", "5", ":ЗУ1", ":ЗУ1"},
        {"formed, survey project", 2, 8, 5, "ЗУ1", "50:12:0101010:5", "5", ":5:ЗУ1", "50:12:0101010:5:ЗУ1"},
        {"formed multi-contour, block typed in front", 0, 8, 7, "12ЗУ1(2)", "", "5", ":ЗУ1", ":ЗУ1"},
        {"complex works, method 5", 4, 0, 5, "ЗУ1", "50:12:0101010:5", "5", ":ЗУ1", ":ЗУ1"},
        {"complex works, method 1", 4, 0, 5, "ЗУ1", "50:12:0101010:5", "1", ":5:ЗУ1", "50:12:0101010:5:ЗУ1"},
        {"complex works, method 7", 4, 0, 5, "ЗУ1", "50:12:0101010:5", "7", ":5:ЗУ1", "50:12:0101010:5:ЗУ1"},
        {"complex works, method not a number", 4, 0, 5, "ЗУ1", "50:12:0101010:5", "x", ":ЗУ1", ":ЗУ1"},
        {"existing parcel", 0, 8, 0, "50:12:0101010:123", "", "5", ":123", "50:12:0101010:123"},
        {"inner contour without parent", 0, 8, 30, "внутренний контур1", "", "5", "", ""},
        {"part of a source parcel without parent", 0, 8, 68, "п1", "", "5", ":Т/п1", ":Т/п1"},
        {"map-plan", 3, 8, 5, "ЗУ1", "50:12:0101010:5", "5", "ЗУ1", "ЗУ1"},
        {"technical plan", 1, 8, 5, "ЗУ1", "50:12:0101010:5", "5", "ЗУ1", "ЗУ1"},
    };
    for (const Case& c : cases) {
        Servis::ResetState();
        Servis::project().bytProjectType = c.type;
        Servis::project().bytVidRabot = c.works;
        auto p = Contour(c.kind, QString::fromUtf8(c.name));
        p->prev = QString::fromUtf8(c.prev);
        p->MethodKKR = QString::fromUtf8(c.method);
        EXPECT_EQ(p->Obozn(), QString::fromUtf8(c.obozn)) << c.what;
        EXPECT_EQ(p->OboznT(), QString::fromUtf8(c.oboznT)) << c.what;
        EXPECT_FALSE(p->NameToEGRZ().contains(u':')) << c.what;
    }
}

TEST(ContourDesignations, BlockNumberOnRequestAndPartsWithoutParent) {
    Servis::project().bytVidRabot = 8;
    auto formed = Contour(5, QStringLiteral("ЗУ1"));
    formed->Kvartal = QStringLiteral("50:12:0101010");
    EXPECT_EQ(formed->Obozn(false, true, true), QStringLiteral("50:12:0101010:ЗУ1"));

    auto part = Contour(40, QStringLiteral("чзу1"));
    EXPECT_EQ(part->Obozn(), QStringLiteral("/чзу1"));  // no source numbers
    Servis::project().collKNIsh.Add(QStringLiteral("50:12:0101010:7"));
    EXPECT_EQ(part->Obozn(), QStringLiteral(":7/чзу1"));
    EXPECT_EQ(part->OboznT(), QStringLiteral("50:12:0101010:7/чзу1"));

    auto parent = Contour(0, QStringLiteral("50:12:0101010:9"));
    part->SetParentObject(parent);
    EXPECT_EQ(part->Obozn(), QStringLiteral(":9/чзу1"));
    auto inner = Contour(30, QStringLiteral("в1"));
    inner->SetParentObject(parent);
    EXPECT_EQ(inner->OboznT(), QStringLiteral("50:12:0101010:9"));
}

TEST(ContourDesignations, SecondDesignationAndExportName) {
    auto p = Contour(0, QStringLiteral("50:12:0101010:123"));
    p->IsObozn2 = true;
    EXPECT_EQ(p->NameOrObozn(), p->Name);  // Obozn2 empty
    p->Obozn2 = QStringLiteral("чзу");
    EXPECT_FALSE(p->IsExist());
    p->Obozn2 = QStringLiteral("50:12:0101010:123/2");
    EXPECT_TRUE(p->IsExist());

    Servis::settings().bytCSVformat = 1;
    auto formed = Contour(5, QStringLiteral("ЗУ1"));
    EXPECT_EQ(formed->NameToEGRZ(), QStringLiteral("ЗУ1"));
    auto existing = Contour(0, QStringLiteral("50:12:0101010:123"));
    EXPECT_EQ(existing->NameToEGRZ(), QStringLiteral("50_12_0101010_123"));
}

TEST(ContourDesignations, DrawingLabelOfRegisteredPartInTechnicalPlanKeepsProjectType) {
    Servis::project().bytProjectType = 1;
    auto parent = Contour(0, QStringLiteral("50:12:0101010:123"));
    auto part = Contour(45, QStringLiteral("1"));
    part->SetParentObject(parent);
    EXPECT_EQ(part->Obozn(), QStringLiteral("1"));  // technical plan: the name
    EXPECT_EQ(part->OboznToCherteg(0), QStringLiteral(":123/1"));  // labelled as in a boundary plan
    EXPECT_EQ(Servis::project().bytProjectType, 1);
}

TEST(ContourDesignations, MultiContourNumber) {
    EXPECT_EQ(Contour(7, QStringLiteral("ЗУ1(12)"))->MKnomer(), QStringLiteral("12"));
    EXPECT_EQ(Contour(7, QStringLiteral("ЗУ1()"))->MKnomer(), QString());
    EXPECT_EQ(Contour(7, QStringLiteral("ЗУ1(а)"))->MKnomer(), QString());
    EXPECT_EQ(Contour(0, QStringLiteral("50:12:0101010:5"))->MKnomer(), QStringLiteral("50:12:0101010:5"));
    EXPECT_TRUE(Contour(7, QStringLiteral("ЗУ1(2)"))->IsNameMK());
}

// A new contour of the kind (and name) named by GetFreeName from 1 against the project,
// then added to it; the number taken goes to number.
std::shared_ptr<tavPolygon> Named(qint32 kind, const QString& name = QString(), qint32* number = nullptr) {
    auto p = Contour(kind, name);
    qint32 j = 1;
    p->GetFreeName(j);
    if (number) *number = j;
    AddToProject(p);
    return p;
}

TEST(ContourNaming, FreeNamesOfFormedParcels) {
    EXPECT_EQ(Named(5)->Name, QStringLiteral("ЗУ1"));
    qint32 j = 0;
    EXPECT_EQ(Named(5, QString(), &j)->Name, QStringLiteral("ЗУ2"));
    EXPECT_EQ(j, 2);
    AddToProject(Contour(7, QStringLiteral("ЗУ3(1)")));  // ЗУ3 names a multi-contour object
    EXPECT_EQ(Named(5)->Name, QStringLiteral("ЗУ4"));
}

TEST(ContourNaming, FreeNamesOfMultiContourObjects) {
    auto fresh = Named(7);
    EXPECT_EQ(fresh->Name, QStringLiteral("ЗУ1(1)"));
    EXPECT_EQ(fresh->TipPod, 7);
    EXPECT_EQ(Named(7, QStringLiteral("ЗУ1(3)"))->Name, QStringLiteral("ЗУ1(2)"));
}

TEST(ContourNaming, RefinedParcelTakesTheSourceNumberOnce) {
    Servis::project().bytVidRabot = 8;
    Servis::project().collKNIsh.Add(QStringLiteral("50:12:0101010:5"));
    EXPECT_EQ(Named(0)->Name, QStringLiteral("50:12:0101010:5"));
    EXPECT_EQ(Named(0)->Name, QStringLiteral("50:30:001"));
}

// The default cadastral number names registered and adjacent parcels: set to a whole block, the
// parcel's number follows the block's ":"; a shorter prefix, or one that ends in ":", is run on.
TEST(ContourNaming, ADefaultNumberThatIsABlockIsFollowedByItsColon) {
    auto& s = Servis::settings();
    const QString kept = s.strKNdefault, keptTable = s.strKodCredo;
    s.strKodCredo.clear();
    struct Case {
        const char* setting;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"69:10:0102003", "69:10:0102003:1", "69:10:0102003:2"},
        {"69:10:0102003:", "69:10:0102003:1", "69:10:0102003:2"},
        {"50:30:00", "50:30:001", "50:30:002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Servis::project().collPolygons.Clear();
        s.strKNdefault = QString::fromUtf8(c.setting);
        EXPECT_EQ(Named(0)->Name, QString::fromUtf8(c.first));  // registered parcel, by the kind table
        EXPECT_EQ(Named(20)->Name, QString::fromUtf8(c.second));  // adjacent parcel, by the setting
    }
    s.strKNdefault = kept;
    s.strKodCredo = keptTable;
}

TEST(ContourNaming, InnerContourPrefixByProjectType) {
    qint32 j = 1;
    Servis::project().bytProjectType = 1;
    auto tp = Contour(65, QString());
    tp->GetFreeName(j);
    EXPECT_EQ(tp->Name, QStringLiteral("внутренний контур ОКС1"));
    Servis::project().bytProjectType = 0;
    auto mp = Contour(65, QString());
    j = 1;
    mp->GetFreeName(j);
    EXPECT_EQ(mp->Name, QStringLiteral("внутренний контур части1"));
}

TEST(ContourNaming, TestNameAndSetNameOrObozn) {
    AddToProject(Contour(5, QStringLiteral("5")));
    AddToProject(Contour(5, QStringLiteral("5_1")));
    auto p = Contour(5, QStringLiteral("5"));
    p->TestName(1);
    EXPECT_EQ(p->Name, QStringLiteral("5_2"));
    EXPECT_FALSE(p->IsObozn2);

    auto q = Contour(5, QStringLiteral("5"));
    q->TestName(1, true);
    EXPECT_EQ(q->Name, QStringLiteral("5_2"));
    EXPECT_TRUE(q->IsObozn2);
    EXPECT_EQ(q->Obozn2, QStringLiteral("5"));

    auto free = Contour(5, QString());
    free->SetNameOrObozn(QStringLiteral("7"));
    EXPECT_EQ(free->Name, QStringLiteral("7"));
    EXPECT_FALSE(free->IsObozn2);
    auto taken = Contour(5, QString());
    taken->SetNameOrObozn(QStringLiteral("5"));
    EXPECT_EQ(taken->Name, QStringLiteral("5_2"));
    EXPECT_TRUE(taken->IsObozn2);
    EXPECT_EQ(taken->Obozn2, QStringLiteral("5"));
}

TEST(ContourNaming, CredoCodeSearchesEveryRowAndFitsTheGeometry) {
    Servis::settings().strKodCredo = QStringLiteral("линия\t80\tK1\t\t\rЗУ\t5\t\tK1\t\rсмежный\t20\t\t\tLAST");
    auto areal = Contour(40, QStringLiteral("a"));
    for (int i = 0; i < 4; ++i) areal->AddTochka(QString::number(i), i, i * i, false);
    areal->GetTipPodCredo(QStringLiteral("K1"));
    EXPECT_EQ(areal->TipPod, 5);  // the line row does not fit an areal contour
    areal->GetTipPodCredo(QStringLiteral("LAST"));
    EXPECT_EQ(areal->TipPod, 20);  // found in the last row
    auto line = Contour(80, QStringLiteral("l"));
    line->AddTochka(QStringLiteral("1"), 0, 0, false);
    line->AddTochka(QStringLiteral("2"), 1, 1, false);
    line->TipPod = 83;
    line->GetTipPodCredo(QStringLiteral("K1"));
    EXPECT_EQ(line->TipPod, 80);
    line->GetTipPodCredo(QStringLiteral("none"));
    EXPECT_EQ(line->TipPod, 80);
}

TEST(ContourNaming, KindsOfOneAndTwoPointContoursAndPartCounts) {
    auto one = Contour(5, QStringLiteral("a"));
    one->AddTochka(QStringLiteral("1"), 0, 0);
    one->TestTipPod();
    EXPECT_EQ(one->TipPod, 92);
    auto two = Contour(0, QStringLiteral("b"));
    two->AddTochka(QStringLiteral("1"), 0, 0);
    two->AddTochka(QStringLiteral("2"), 1, 0);
    two->TestTipPod();
    EXPECT_EQ(two->TipPod, 80);

    auto parcel = Contour(0, QStringLiteral("p"));
    parcel->Chasti = std::make_shared<PolygonList>();
    auto k50 = Contour(50, QStringLiteral("c1"));
    auto k45 = Contour(45, QStringLiteral("c2"));
    auto k63 = Contour(63, QStringLiteral("c3"));
    k63->ChUtochn = true;
    parcel->Chasti->Add(k63);
    parcel->Chasti->Add(k50);
    parcel->Chasti->Add(k45);
    std::shared_ptr<tavPolygon> first;
    EXPECT_EQ(parcel->ChastiCount(true, &first), 1);
    EXPECT_EQ(first, k63);
    EXPECT_EQ(parcel->ChastiCount(false), 2);
}

TEST(ContourNaming, HeightRange) {
    auto p = Contour(5, QStringLiteral("h"));
    p->AddTochka(QStringLiteral("1"), 0, 0)->H1 = 120.5;
    p->AddTochka(QStringLiteral("2"), 1, 0);
    p->AddTochka(QStringLiteral("3"), 1, 1)->H2 = 118.25;
    bool found = false;
    p->KalkMaxMinH(found);
    EXPECT_TRUE(found);
    EXPECT_EQ(p->Hmin, 118.25);
    EXPECT_EQ(p->Hmax, 120.5);
}

TEST(ContourAttributes, GettersLeaveStoredValuesAlone) {
    auto p = Contour(5, QStringLiteral("z"));
    p->Conclusion = QStringLiteral("Mt=SQR(m^2+DELTA)");
    const QString shown = p->ConclusionWithFormula();
    EXPECT_TRUE(shown.contains(QChar(0x221A)));
    EXPECT_EQ(p->Conclusion, QStringLiteral("Mt=SQR(m^2+DELTA)"));

    Servis::project().bytProjectType = 1;
    p->TP = 3;
    EXPECT_EQ(p->TPValue(), 0);
    EXPECT_EQ(p->TP, 3);
    Servis::project().bytProjectType = 4;
    EXPECT_EQ(p->TPValue(), 3);

    p->EZparent = QStringLiteral("50:12: 0101010:1");
    p->KodUch = 3;
    p->TipPod = 0;
    EXPECT_EQ(p->EZparentTempValue(), QStringLiteral("50:12:0101010:1"));
    EXPECT_EQ(p->EZparent, QStringLiteral("50:12: 0101010:1"));
}

TEST(ContourAttributes, KeyParametersAndFallbacks) {
    auto p = Contour(58, QStringLiteral("k"));
    EXPECT_FALSE(p->IsKeyParameters());
    EXPECT_EQ(p->KeyParametersToDoc(), QStringLiteral("-"));
    p->KeyParameterAdd(QString(), 5);
    EXPECT_TRUE(p->KeyParameters.isEmpty());

    auto mk = Contour(7, QStringLiteral("ЗУ1(1)"));
    EXPECT_EQ(mk->KodUchValue(), 5);
    mk->Zemli = 2;
    Servis::project().bytZemli = 4;
    EXPECT_EQ(mk->ZemliValue(), 4);
    mk->IsUtilization = true;
    EXPECT_EQ(mk->ZemliValue(), 2);

    mk->prev = QStringLiteral("50:12:0101010:5(3)\r50:12:0101010:6");
    EXPECT_EQ(mk->PrevFirst(), QStringLiteral("50:12:0101010:5"));
    EXPECT_EQ(mk->PrevColl().Count(), 2);
}

TEST(ContourAttributes, ZoneFromCoordinatesUsesTheZonesFalseEasting) {
    auto p = Contour(5, QStringLiteral("y"));
    p->AddTochka(QStringLiteral("1"), 100, 2700000);
    EXPECT_EQ(p->GetPolCoordZoneByCoord(), 2);  // no zone parameters: the leading millions
    auto system = std::make_shared<tavCoordSystem>();
    system->Name = QStringLiteral("МСК-50");
    for (quint8 n : {quint8(1), quint8(2)}) {
        auto zone = std::make_shared<tavCoordZone>();
        zone->Number = n;
        zone->objWGSconvert = std::make_shared<tavWGSconvert>();
        zone->objWGSconvert->FE = n * 1000000.0 + 250000;
        system->collZones.Add(zone);
    }
    EXPECT_EQ(p->GetPolCoordZoneByCoord(system.get()), 2);
    p->objTochki->Item(1)->Y = 1300000;
    EXPECT_EQ(p->GetPolCoordZoneByCoord(system.get()), 1);
    p->objTochki->Item(1)->Y = 900000;
    EXPECT_EQ(p->GetPolCoordZoneByCoord(), 0);
    p->CoordZoneKontur = 2;
    EXPECT_TRUE(p->IsZoneOk());
}
