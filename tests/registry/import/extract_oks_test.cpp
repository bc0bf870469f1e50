// The older building, construction and premises extracts read through detection and the
// dispatcher, as the import command runs them: the object, its parts, premises and levels.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/buildings/sub.h"
#include "platform/xml.h"
#include "registry/import/import_dispatcher.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "import/extract_test_support.h"

namespace {

using extract_test::Contour;
using extract_test::Fixture;
using extract_test::Import;
using extract_test::Names;
using extract_test::WriteFile;

QString OksFileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QList<std::shared_ptr<tavFlat>> OksFlats(const QString& list) {
    QList<std::shared_ptr<tavFlat>> flats;
    for (const QString& line : list.split(QChar(29), Qt::SkipEmptyParts)) {
        auto f = std::make_shared<tavFlat>();
        f->Import(line);
        flats << f;
    }
    return flats;
}

QList<tavSub> OksSubs(const QString& list) {
    QList<tavSub> subs;
    for (const QString& line : list.split(QChar(31), Qt::SkipEmptyParts)) {
        tavSub s;
        s.Import(line);
        subs << s;
    }
    return subs;
}

// A KVOKS building without spatial description holding the given parts list.
QString OksBuildingWithParts(const QString& parts) {
    return QStringLiteral(
               "<KVOKS xmlns:ns3='urn:x/entity-spatial/5'><Realty><Building CadastralNumber='50:01:0010101:900'>"
               "<SubBuildings>%1</SubBuildings></Building></Realty></KVOKS>")
        .arg(parts);
}

// A spatial description of one ring from "x y" pairs (closed when the last equals the first).
QString OksRing(const QList<QPair<int, int>>& points) {
    QString s = QStringLiteral("<ns3:SpatialElement>");
    int n = 0;
    for (const auto& p : points)
        s += QStringLiteral("<ns3:SpelementUnit SuNmb='%1'><ns3:Ordinate X='%2' Y='%3' NumGeopoint='%1'/></ns3:SpelementUnit>")
                 .arg(++n)
                 .arg(p.first)
                 .arg(p.second);
    return s + QStringLiteral("</ns3:SpatialElement>");
}

QString OksSquare(int x, int y, int side) {
    return OksRing({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

QString OksSpatial(const QStringList& rings) {
    return QStringLiteral("<EntitySpatial>") + rings.join(QString()) + QStringLiteral("</EntitySpatial>");
}

}  // namespace

TEST(BuildingExtracts, VersionRule) {
    struct Case {
        const char* file;
        bool dropVersion;
        bool refused;
    };
    // A passport of version 1 is refused before anything is read; an extract of version 1 and a
    // passport without a version (read as 3) are read.
    for (const Case c : {Case{"kp-oks.xml", false, true}, Case{"kv-oks.xml", false, false}, Case{"kp-oks.xml", true, false}}) {
        testing_support::TempHome home;
        Servis::ResetState();
        testing_support::ScopedScriptedUi ui;
        if (c.refused) ui->ExpectMessage(QStringLiteral("Неподдерживаемая версия файла"));
        QString path = Fixture(c.file);
        if (c.dropVersion)
            path = WriteFile(home, QStringLiteral("noversion.xml"), OksFileText(path).replace(QStringLiteral(" Version=\"1\""), QString()));
        auto& project = Servis::project();
        tavDocument earlier;
        earlier.strNumber = QStringLiteral("прежний");
        project.strDocuments = earlier.Save();
        const tavXML::ImportResult r = Import(path);
        EXPECT_TRUE(r.read) << c.file;
        if (c.refused) {
            ASSERT_EQ(ui->shown().size(), 1);
            EXPECT_TRUE(ui->shown().at(0).title.isEmpty());  // the program's own title
            EXPECT_EQ(project.collPolygons.Count(), 0);
            EXPECT_EQ(project.strDocuments, earlier.Save());
        } else {
            EXPECT_EQ(project.collPolygons.Count(), 1) << c.file;
            EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 2) << c.file;
        }
    }
}

TEST(BuildingExtracts, BuildingWithoutDescriptionAndItsPremises) {
    testing_support::TempHome home;
    const tavXML::ImportResult r = Import(Fixture("kv-oks.xml"));
    ASSERT_TRUE(r.read);
    auto& project = Servis::project();
    ASSERT_EQ(project.collPolygons.Count(), 1) << extract_test::Dump();
    auto c = Contour(QStringLiteral("50:01:0010101:100"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->TipPod, 40);
    EXPECT_TRUE(c->NotIzmer);
    EXPECT_EQ(c->ChKN, QStringLiteral("50:01:0010101:100"));
    ASSERT_EQ(c->objTochki->Count(), 4);
    for (qsizetype k = 1; k <= 4; ++k) {
        const auto& p = c->objTochki->Item(k);
        EXPECT_TRUE(p->X == 1000 || p->X == 1010) << p->X;
        EXPECT_TRUE(p->Y == 1000 || p->Y == 1010) << p->Y;
    }
    EXPECT_EQ(c->Kvartal, QStringLiteral("50:01:0010101"));
    EXPECT_EQ(c->Cad_Number_Prev, QStringLiteral("50:01:0010101:7"));
    const auto old = c->OldNumbersOKScoll();
    ASSERT_EQ(old.Count(), 1);
    EXPECT_EQ(old.Item(1)->TypeN, QStringLiteral("03"));
    EXPECT_EQ(old.Item(1)->Number, QStringLiteral("1234"));
    EXPECT_EQ(c->Assignation_Code, QStringLiteral("204001000000"));
    EXPECT_EQ(c->Degree_Readiness, QStringLiteral("70"));
    EXPECT_EQ(c->YearTP, QStringLiteral("1987"));
    EXPECT_EQ(c->YearTPtype, 1);  // the year built
    EXPECT_EQ(c->floors, QStringLiteral("3"));
    EXPECT_EQ(c->Underground_Floors, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(c->Area, 120.5);
    // Its one premises goes to the project's premises, with its number on the plan.
    const auto flats = OksFlats(project.strFlatsProject);
    ASSERT_EQ(flats.size(), 1);
    EXPECT_EQ(flats[0]->strKNflat, QStringLiteral("50:01:0010101:101"));
    EXPECT_DOUBLE_EQ(flats[0]->dblAreaFlat, 40.5);
    EXPECT_EQ(flats[0]->strAssignation_Code_Flat, QStringLiteral("206002000000"));
    tavLevel level;
    level.Import(flats[0]->strLevelsFlat);
    EXPECT_FALSE(flats[0]->strLevelsFlat.contains(QChar(13)));  // one level
    EXPECT_EQ(level.strNumberOnPlan, QStringLiteral("7"));
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs.Item(1)->strCode, QStringLiteral("558214000000"));
    EXPECT_EQ(docs.Item(1)->strNumber, QStringLiteral("50/11-1234"));
}

TEST(BuildingExtracts, BuildingOfTwoRingsStandsBeforeItsInnerRing) {
    testing_support::TempHome home;
    const QString path = Fixture("kvoks-building.xml");
    ASSERT_TRUE(Import(path).read);
    const QStringList names = Names();
    ASSERT_EQ(names.size(), 2) << extract_test::Dump();
    auto c = Contour(QStringLiteral("50:01:0010101:300"));
    ASSERT_TRUE(c);
    EXPECT_EQ(names.indexOf(c->Name), 0);
    auto inner = Servis::project().collPolygons(2);
    EXPECT_EQ(c->TipPod, 35);
    EXPECT_EQ(c->Construction_Name, QStringLiteral("Склад"));
    EXPECT_EQ(c->Assignation_Code, QStringLiteral("204002000000"));
    EXPECT_EQ(c->YearTP, QStringLiteral("2001"));
    EXPECT_EQ(c->YearTPtype, 0);
    EXPECT_EQ(c->floors, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(c->Area, 300.4);
    EXPECT_TRUE(c->AddressObj->Note.contains(QStringLiteral("д. Липки, 5")));
    // Areas are those of the file's rings (X, Y swapped by default: GEOS needs no swap for an area).
    c->KalkMaxMin(true);
    inner->KalkMaxMin(true);
    EXPECT_NEAR(c->TAVrealAbs(),
                extract_test::GeosArea(QStringLiteral("POLYGON((500000 2200000,500030 2200000,500030 2200020,500000 2200020,500000 2200000))")),
                1e-6);
    EXPECT_NEAR(inner->TAVrealAbs(),
                extract_test::GeosArea(QStringLiteral("POLYGON((500010 2200005,500015 2200005,500015 2200012,500010 2200005))")), 1e-6);
    EXPECT_EQ(Servis::GetDocumentsColl(1).Item(1)->strCode, QStringLiteral("558214000000"));
}

TEST(BuildingExtracts, ConstructionKeyParameterIsItsArea) {
    testing_support::TempHome home;
    ASSERT_TRUE(Import(Fixture("kvoks-construction.xml")).read);
    auto c = Contour(QStringLiteral("50:01:0010101:400"));
    ASSERT_TRUE(c) << extract_test::Dump();
    EXPECT_DOUBLE_EQ(c->Area, 12.5);
    EXPECT_EQ(c->Key_Parameter_Type, QStringLiteral("05"));
    const QStringList rows = c->KeyParameters.split(QChar(13));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("\t12,5")) || rows[0].endsWith(QStringLiteral("\t12.5"))) << rows[0].toStdString();
    EXPECT_EQ(c->Assignation_Name, QStringLiteral("хозяйственное"));
}

TEST(BuildingExtracts, MissingObjectRegistersTheExtractByKind) {
    struct Case {
        const char* root;
        const char* code;
    };
    for (const Case c : {Case{"KV_OKS", "558214000000"}, Case{"KVOKS", "558214000000"}, Case{"KP_OKS", "558213000000"},
                         Case{"KPOKS", "558213000000"}}) {
        testing_support::TempHome home;
        Servis::ResetState();
        const bool newer = QLatin1String(c.root).indexOf(u'_') < 0;
        const QString cert = newer ? QStringLiteral("CertificationDoc") : QStringLiteral("Certification_Doc");
        const QString xml = QStringLiteral("<%1><Realty/><%2><Organization>Палата</Organization><Date>2015-01-02</Date>"
                                           "<Number>N-%1</Number></%2></%1>")
                                .arg(QLatin1String(c.root), cert);
        ASSERT_TRUE(Import(WriteFile(home, QStringLiteral("empty.xml"), xml)).read);
        EXPECT_EQ(Servis::project().collPolygons.Count(), 0) << c.root;
        const auto docs = Servis::GetDocumentsColl(1);
        ASSERT_EQ(docs.Count(), 1) << c.root;
        EXPECT_EQ(docs.Item(1)->strCode, QLatin1String(c.code)) << c.root;
    }
}

TEST(BuildingExtracts, PremisesExtractWithLevelsPlansAndParts) {
    testing_support::TempHome home;
    // The plans are copied beside the project.
    Servis::project().strInitDir = home.file(QStringLiteral("project.tav"));
    ASSERT_TRUE(Import(Fixture("kvoks-flat.xml")).read);
    auto& project = Servis::project();
    EXPECT_EQ(project.collPolygons.Count(), 0);
    const auto flats = OksFlats(project.strFlatsProject);
    ASSERT_EQ(flats.size(), 1);
    const tavFlat& f = *flats[0];
    EXPECT_EQ(f.strKNflat, QStringLiteral("50:01:0010101:501"));
    EXPECT_EQ(f.strKvartal, QStringLiteral("50:01:0010101"));
    EXPECT_DOUBLE_EQ(f.dblAreaFlat, 54.3);
    EXPECT_EQ(f.bytFlatOKS, 0);
    EXPECT_EQ(f.strKNflatOKS, QStringLiteral("50:01:0010101:500"));
    // The type wins over the common-property flag.
    EXPECT_EQ(f.strAssignation_Code_Flat, QStringLiteral("206001000000"));
    EXPECT_FALSE(f.blnCommon);
    EXPECT_EQ(f.strName, QStringLiteral("Квартира"));
    EXPECT_EQ(f.strUtilization, QStringLiteral("жилое\rофис"));
    tavLevel level;
    level.Import(f.strLevelsFlat);
    EXPECT_EQ(level.strNumber, QStringLiteral("2"));
    EXPECT_EQ(level.strType, QStringLiteral("03"));
    EXPECT_EQ(level.strNumberOnPlan, QStringLiteral("12"));
    EXPECT_EQ(level.strPlans, QStringLiteral("\\App\\plan1.jpg\t1:100\r\\App\\plan2.jpg\t1:200"));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("App/plan2.jpg"))));
    const auto subs = OksSubs(f.strSubsFlat);
    ASSERT_EQ(subs.size(), 1);
    EXPECT_DOUBLE_EQ(subs[0].Area, 5);
    EXPECT_EQ(subs[0].Encumbrance, QStringLiteral("Аренда"));
    EXPECT_EQ(subs[0].Obozn2, QStringLiteral("1"));
    EXPECT_EQ(Servis::GetDocumentsColl(1).Item(1)->strCode, QStringLiteral("558214000000"));
}

TEST(BuildingExtracts, PremisesParentNamesTheBuilding) {
    struct Case {
        const char* parent;
        quint8 byWhat;
    };
    const Case cases[] = {
        {"<CadastralNumberOKS>50:01:0010101:500</CadastralNumberOKS><CadastralNumberFlat>50:01:0010101:600</CadastralNumberFlat>", 0},
        {"<OldNumbersOKS><OldNumber Type='03' Number='77'/></OldNumbersOKS>", 1},
        {"<Address><Note>ул. Мира, 3</Note></Address>", 2},
    };
    for (const Case& c : cases) {
        testing_support::TempHome home;
        Servis::ResetState();
        const QString xml = QStringLiteral("<KPOKS><Realty><Flat CadastralNumber='50:01:0010101:501'>"
                                           "<ParentCadastralNumbers>%1</ParentCadastralNumbers></Flat></Realty></KPOKS>")
                                .arg(QString::fromUtf8(c.parent));
        ASSERT_TRUE(Import(WriteFile(home, QStringLiteral("flat.xml"), xml)).read);
        const auto flats = OksFlats(Servis::project().strFlatsProject);
        ASSERT_EQ(flats.size(), 1) << c.parent;
        const tavFlat& f = *flats[0];
        EXPECT_EQ(f.bytFlatOKS, c.byWhat) << c.parent;
        if (c.byWhat == 0) {
            EXPECT_EQ(f.strKNflatOKS, QStringLiteral("50:01:0010101:500"));
            EXPECT_EQ(f.strKNroomFlat, QStringLiteral("50:01:0010101:600"));
        } else if (c.byWhat == 1) {
            EXPECT_TRUE(f.strOldNumbersFlatOKS.contains(QStringLiteral("77")));
        } else {
            EXPECT_EQ(f.AddressOKSObj->Note, QStringLiteral("ул. Мира, 3"));
        }
    }
}

TEST(BuildingExtracts, PartsOfABuilding) {
    struct Case {
        const char* what;
        QString parts;
        std::function<void(const tavPolygon& building, const QStringList& names)> check;
        qint32 skipped = 0;
    };
    const QString square = OksSpatial({OksSquare(0, 0, 10)});
    const QList<Case> cases = {
        {"a part without and one with description",
         QStringLiteral("<SubBuilding NumberRecord='1'><Area>12</Area><Encumbrance>Аренда</Encumbrance></SubBuilding>"
                        "<SubBuilding NumberRecord='2'><Area>100</Area><Description>вход</Description>%1</SubBuilding>")
             .arg(square),
         [](const tavPolygon& b, const QStringList& names) {
             const auto subs = OksSubs(b.Subs);
             ASSERT_EQ(subs.size(), 1);
             EXPECT_DOUBLE_EQ(subs[0].Area, 12);
             EXPECT_EQ(subs[0].Encumbrance, QStringLiteral("Аренда"));
             EXPECT_TRUE(subs[0].IsObozn2);
             EXPECT_EQ(subs[0].Obozn2, QStringLiteral("1"));
             // The part contour follows the contours before the list; the building stands before
             // what its reading added.
             ASSERT_EQ(names.size(), 3);
             auto p = Servis::project().collPolygons(3);
             EXPECT_EQ(p->TipPod, 58);
             EXPECT_EQ(p->TreeLevel, 1);
             EXPECT_DOUBLE_EQ(p->Area, 100);
             EXPECT_EQ(p->SubDescription, QStringLiteral("вход"));
             EXPECT_EQ(p->Obozn2, QStringLiteral("2"));
             EXPECT_TRUE(p->IsObozn2);
         }},
        {"a part of three contours",
         QStringLiteral("<SubBuilding NumberRecord='3'><Contours>"
                        "<Contour>%1</Contour><Contour>%2</Contour><Contour>%3</Contour></Contours></SubBuilding>")
             .arg(OksSpatial({OksSquare(0, 0, 10)}), OksSpatial({OksSquare(20, 0, 10), OksSquare(22, 2, 2)}),
                  OksSpatial({OksSquare(40, 0, 10), OksSquare(42, 2, 2)})),
         [](const tavPolygon&, const QStringList&) {
             auto& coll = Servis::project().collPolygons;
             // earlier contour, building, part contour, second contour, its ring, third, its ring
             ASSERT_EQ(coll.Count(), 7) << extract_test::Dump();
             EXPECT_EQ(coll(3)->TreeLevel, 1);
             EXPECT_EQ(coll(3)->TipPod, 58);
             EXPECT_EQ(coll(3)->Obozn2, QStringLiteral("3"));
             EXPECT_DOUBLE_EQ(coll(3)->objTochki->Item(1)->Y, 0);
             EXPECT_EQ(coll(4)->TreeLevel, 2);
             EXPECT_DOUBLE_EQ(coll(4)->objTochki->Item(1)->Y, 20);  // X, Y swapped on reading
             EXPECT_NE(coll(5)->TreeLevel, 2);                     // the second contour's ring
             EXPECT_DOUBLE_EQ(coll(5)->objTochki->Item(1)->Y, 22);
             EXPECT_EQ(coll(6)->TreeLevel, 2);
             EXPECT_DOUBLE_EQ(coll(6)->objTochki->Item(1)->Y, 40);
             EXPECT_DOUBLE_EQ(coll(7)->objTochki->Item(1)->Y, 42);
         }},
        {"a line part, a new part renamed, the key parameter, a cadastral number",
         QStringLiteral("<CadastralNumber>50:01:0010101:900</CadastralNumber>"
                        "<SubBuilding NumberRecord='4'>%1</SubBuilding>"
                        "<NewSubBuilding NumberRecord='5'>%2</NewSubBuilding>"
                        "<SubBuilding><Area>0</Area><KeyParameterSubObject Type='02' Value='7.5'/></SubBuilding>")
             .arg(OksSpatial({OksRing({{0, 0}, {0, 30}})}), square),
         [](const tavPolygon& b, const QStringList&) {
             auto& coll = Servis::project().collPolygons;
             ASSERT_EQ(coll.Count(), 4) << extract_test::Dump();
             EXPECT_EQ(coll(3)->TipPod, 85);
             EXPECT_EQ(coll(3)->Obozn2, QStringLiteral("4"));
             // The new part clashed with the earlier contour's name: renamed, still not typed.
             EXPECT_EQ(coll(4)->Name, QStringLiteral("5_1"));
             EXPECT_FALSE(coll(4)->IsObozn2);
             const auto subs = OksSubs(b.Subs);
             ASSERT_EQ(subs.size(), 1);
             EXPECT_DOUBLE_EQ(subs[0].Area, 7.5);
             EXPECT_EQ(subs[0].Key_Parameter_Type, QStringLiteral("02"));
             EXPECT_EQ(subs[0].Obozn2, QStringLiteral("1"));  // no designation
         }},
        {"a part whose area is no number",
         QStringLiteral("<SubBuilding NumberRecord='1'><Area>10</Area></SubBuilding>"
                        "<SubBuilding NumberRecord='2'><Area>abc</Area>%1</SubBuilding>"
                        "<SubBuilding NumberRecord='3'><Area>30</Area></SubBuilding>")
             .arg(OksSpatial({OksSquare(0, 0, 10), OksSquare(2, 2, 2)})),
         [](const tavPolygon& b, const QStringList& names) {
             // Parts 1 and 3 are kept with their records; part 2 leaves no contour behind.
             EXPECT_EQ(names.size(), 2) << extract_test::Dump();
             const auto subs = OksSubs(b.Subs);
             ASSERT_EQ(subs.size(), 2);
             EXPECT_EQ(subs[0].Obozn2, QStringLiteral("1"));
             EXPECT_EQ(subs[1].Obozn2, QStringLiteral("3"));
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempHome home;
        Servis::ResetState();
        auto& coll = Servis::project().collPolygons;
        auto earlier = std::make_shared<tavPolygon>();
        earlier->Name = QStringLiteral("5");
        coll.Add(earlier, earlier->Name);
        const tavXML::ImportResult r = Import(WriteFile(home, QStringLiteral("parts.xml"), OksBuildingWithParts(c.parts)));
        ASSERT_TRUE(r.read);
        EXPECT_EQ(r.skipped, c.skipped);
        ASSERT_GE(coll.Count(), 2);
        EXPECT_EQ(coll(1), earlier);
        EXPECT_EQ(coll(2)->ChKN, QStringLiteral("50:01:0010101:900"));
        c.check(*coll(2), Names());
    }
}

TEST(BuildingExtracts, BadInputSkipsTheStepOnly) {
    testing_support::TempHome home;
    Servis::project().strInitDir = home.file(QStringLiteral("project.tav"));
    // A version that is no number is not tested; an unknown underground code reads as above
    // ground; a plan without a file leaves the level without plans.
    const QString xml = QStringLiteral(
        "<KPOKS Version='abc' xmlns:ns3='urn:x/entity-spatial/5'><Realty><Building CadastralNumber='50:01:0010101:950'>"
        "<EntitySpatial><ns3:SpatialElement Underground='7'>"
        "<ns3:SpelementUnit SuNmb='1'><ns3:Ordinate X='0' Y='0' NumGeopoint='1'/></ns3:SpelementUnit>"
        "<ns3:SpelementUnit SuNmb='2'><ns3:Ordinate X='0' Y='9' NumGeopoint='2'/></ns3:SpelementUnit>"
        "<ns3:SpelementUnit SuNmb='3'><ns3:Ordinate X='9' Y='9' NumGeopoint='3'/></ns3:SpelementUnit>"
        "<ns3:SpelementUnit SuNmb='1'><ns3:Ordinate X='0' Y='0' NumGeopoint='1'/></ns3:SpelementUnit>"
        "</ns3:SpatialElement></EntitySpatial>"
        "<Flats><Flat CadastralNumber='50:01:0010101:951'><PositionInObject><Levels><Level Number='1' Type='03'>"
        "<Plans><Plan Scale='1:100'/></Plans></Level></Levels></PositionInObject></Flat></Flats>"
        "</Building></Realty></KPOKS>");
    const tavXML::ImportResult r = Import(WriteFile(home, QStringLiteral("bad.xml"), xml));
    ASSERT_TRUE(r.read);
    auto c = Contour(QStringLiteral("50:01:0010101:950"));
    ASSERT_TRUE(c) << extract_test::Dump();
    EXPECT_EQ(c->Underground, 0);
    EXPECT_EQ(c->objTochki->Count(), 3);
    const auto flats = OksFlats(Servis::project().strFlatsProject);
    ASSERT_EQ(flats.size(), 1);
    tavLevel level;
    level.Import(flats[0]->strLevelsFlat);
    EXPECT_EQ(level.strNumber, QStringLiteral("1"));
    EXPECT_TRUE(level.strPlans.isEmpty());
}
