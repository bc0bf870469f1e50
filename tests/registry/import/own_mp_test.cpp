// The program's own boundary plans and schemes of parcel layout read back through detection and
// the dispatcher: layouts, kinds and names of parcels and parts, neighbours, unified land uses,
// and the project data taken over under the replace option (the shared sections included).

#include <gtest/gtest.h>

#include "common/dictionaries.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/records/pribor.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smegnik.h"
#include "settings/xsd_dictionaries.h"
#include "settings/xsd_validation.h"
#include "import/own_test_support.h"

namespace {

using own_test::Contour;
using own_test::FixtureText;
using own_test::Import;
using own_test::Names;
using own_test::Option;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A ring of units for the newer layout (points "x y name", the first repeated at the end).
QString OwnRing(const QStringList& points, const char* ordinate = "Ordinate") {
    QString units;
    for (int k = 0; k <= points.size(); ++k) {
        const QStringList p = points[k % points.size()].split(u' ');
        units += QStringLiteral("<SpelementUnit TypeUnit=\"Точка\"><%1 X=\"%2\" Y=\"%3\" NumGeopoint=\"%4\"/></SpelementUnit>")
                     .arg(QLatin1String(ordinate), p[0], p[1], p[2]);
    }
    return QStringLiteral("<EntitySpatial><SpatialElement>") + units + QStringLiteral("</SpatialElement></EntitySpatial>");
}

QString Square(int x, int first = 1) {
    return OwnRing({QStringLiteral("%1 0 %2").arg(x).arg(first), QStringLiteral("%1 10 %2").arg(x).arg(first + 1),
                    QStringLiteral("%1 10 %2").arg(x + 10).arg(first + 2)});
}

// A boundary plan of the given version holding only the package.
QString Plan(const QString& package, const char* version = "08") {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MP Version=\"%1\"><Package>%2</Package></MP>")
        .arg(QLatin1String(version), package);
}

QStringList Lines(const QString& text) { return text.split(QChar(13), Qt::SkipEmptyParts); }

}  // namespace

// The fixtures whose schema ships are valid documents, for xmllint and the program's validator alike.
TEST(OwnFixtures, ValidAgainstTheirSchemas) {
    own_test::Home home;
    ASSERT_TRUE(home.linked());
    const std::pair<const char*, const char*> fixtures[] = {
        {"mp08-formed.xml", registry_testing::kMp08},         {"mp08-specify.xml", registry_testing::kMp08},
        {"mp08-ez.xml", registry_testing::kMp08},             {"mp08-subparcels.xml", registry_testing::kMp08},
        {"tp06-buildings.xml", registry_testing::kTp06},      {"schemaparcels01.xml", registry_testing::kSchemaParcels01},
        {"mapplan01-bound.xml", registry_testing::kMapPlan01}, {"territorytogkn01.xml", registry_testing::kTerritory01},
    };
    for (const auto& [name, schema] : fixtures) {
        const QString path = own_test::FixturePath(QString::fromLatin1(name));
        QString reason;
        EXPECT_TRUE(registry_testing::XmllintValid(home.file(QStringLiteral("XSD/") + QLatin1String(schema)), path, &reason))
            << name << ": " << reason.toStdString();
        EXPECT_TRUE(tavXSD::ValidateFile(path, QString::fromLatin1(schema)).valid) << name;
    }
}

// The names without "_" come with the root "MP" or a version above 4; a root "STD_MP" of version
// 04 keeps the underscored names also without the XML declaration.
TEST(OwnBoundaryPlan, LayoutByRootAndVersion) {
    struct Case {
        const char* root;
        const char* version;
        bool declaration;
        bool underscored;
    };
    const Case cases[] = {
        {"STD_MP", "04", true, true}, {"STD_MP", "04", false, true}, {"STD_MP", "05", true, false},
        {"MP", "04", true, false},    {"STD_MP", "abc", false, true},
    };
    for (const Case& c : cases) {
        own_test::Home home;
        QString text = FixtureText(QStringLiteral("std_mp04.xml"));
        text.replace(QStringLiteral("STD_MP"), QLatin1String(c.root));
        text.replace(QStringLiteral("Version=\"04\""), QStringLiteral("Version=\"%1\"").arg(QLatin1String(c.version)));
        if (!c.declaration) text.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>\\s*")));
        const auto r = Import(home.Put(QStringLiteral("plan.xml"), text));
        ASSERT_TRUE(r.read) << c.root << c.version;
        const std::string trace = std::string(c.root) + " " + c.version + " " + Names().toStdString();
        if (!c.underscored) {
            // Nothing of the underscored geometry is found; the changed parcel has no points of its own.
            EXPECT_FALSE(Contour(S("ЗУ1"))) << trace;
            continue;
        }
        const auto parcel = Contour(S("ЗУ1"));
        ASSERT_TRUE(parcel) << trace;
        EXPECT_EQ(parcel->TipPod, 5);
        ASSERT_EQ(parcel->objTochki->Count(), 3);
        EXPECT_TRUE(parcel->objTochki->Item(1)->IsNew);
        // A formed part of two unnumbered contours, "SubParcel_Realty" set.
        for (const char* name : {"чзу5(1)", "чзу5(2)"}) {
            const auto part = Contour(S(name));
            ASSERT_TRUE(part) << name << " " << trace;
            EXPECT_EQ(part->TipPod, 42) << name;
        }
        // The changed parcel without geometry shares the points of the contour added before it.
        const auto changed = Contour(QStringLiteral("50:01:0010101:20"));
        ASSERT_TRUE(changed) << trace;
        EXPECT_EQ(changed->TipPod, 10);
        EXPECT_EQ(changed->objTochki, Contour(S("чзу5(2)"))->objTochki);
        // A related parcel without "AllBorder" adds nothing.
        EXPECT_EQ(Servis::project().collPolygons.Count(), 4) << trace;
    }
}

TEST(OwnBoundaryPlan, KindsOfParcelsAndParts) {
    struct Case {
        QString package;
        QStringList expected;  // "name:kind", in project order
    };
    const QString ring = Square(100);
    const QString area = QStringLiteral("<Area><Area>1</Area></Area>");
    const QString two = QStringLiteral("<Contours><Contour Number=\"1\">%1</Contour><Contour Number=\"2\">%2</Contour></Contours>")
                            .arg(Square(200, 10), Square(300, 20));
    const QString existTwo = QStringLiteral("<Contours><ExistContour NumberRecord=\"1\">%1</ExistContour>"
                                            "<ExistContour NumberRecord=\"2\">%2</ExistContour></Contours>")
                                 .arg(Square(200, 10), Square(300, 20));
    const QString cn = QStringLiteral("50:01:0010101:5");
    const auto sub = [&](const QString& parts) {
        return QStringLiteral("<SubParcels><CadastralNumberParcel>%1</CadastralNumberParcel>%2</SubParcels>").arg(cn, parts);
    };
    const Case cases[] = {
        {QStringLiteral("<FormParcels><NewParcel Definition=\":ЗУ1\">%1</NewParcel></FormParcels>").arg(ring), {S("ЗУ1:5")}},
        {QStringLiteral("<FormParcels><NewParcel><Contours><NewContour Definition=\"ЗУ4(1)\">%1</NewContour>"
                        "<NewContour Definition=\"ЗУ4(2)\">%2</NewContour></Contours></NewParcel></FormParcels>")
             .arg(Square(200, 10), Square(300, 20)),
         {S("ЗУ4(1):7"), S("ЗУ4(2):7")}},
        {QStringLiteral("<SpecifyParcel><ExistParcel CadastralNumber=\"%1\">%2</ExistParcel></SpecifyParcel>").arg(cn, ring),
         {cn + QStringLiteral(":0")}},
        {QStringLiteral("<SpecifyParcel><ExistParcel CadastralNumber=\"%1\">%2</ExistParcel></SpecifyParcel>").arg(cn, existTwo),
         {cn + QStringLiteral("(1):2"), cn + QStringLiteral("(2):2")}},
        {QStringLiteral("<FormParcels><ChangeParcel CadastralNumber=\"%1\">%2</ChangeParcel></FormParcels>").arg(cn, ring),
         {cn + QStringLiteral(":10")}},
        {QStringLiteral("<FormParcels><ChangeParcel CadastralNumber=\"%1\">%2</ChangeParcel></FormParcels>").arg(cn, existTwo),
         {cn + QStringLiteral("(1):12"), cn + QStringLiteral("(2):12")}},
        {QStringLiteral("<FormParcels><SpecifyRelatedParcel CadastralNumber=\"%1\" Number_Record=\"3\"><AllBorder>%2</AllBorder>"
                        "</SpecifyRelatedParcel></FormParcels>")
             .arg(cn, ring),
         {cn + QStringLiteral("(3):0")}},
        {sub(QStringLiteral("<NewSubParcel Definition=\"%1/чзу2\">%2</NewSubParcel>").arg(cn, ring)), {S("чзу2:50")}},
        {sub(QStringLiteral("<NewSubParcel Definition=\"чзу2\" SubParcelRealty=\"1\">%1</NewSubParcel>").arg(ring)), {S("чзу2:40")}},
        {sub(QStringLiteral("<NewSubParcel Definition=\"чзу2\">%1</NewSubParcel>").arg(two)), {S("чзу2(1):52"), S("чзу2(2):52")}},
        {sub(QStringLiteral("<NewSubParcel Definition=\"чзу2\" SubParcelRealty=\"1\">%1</NewSubParcel>").arg(two)),
         {S("чзу2(1):42"), S("чзу2(2):42")}},
        {sub(QStringLiteral("<ExistSubParcel NumberRecord=\"4\">%1</ExistSubParcel>").arg(ring)), {S("4:45")}},
        {sub(QStringLiteral("<ExistSubParcel NumberRecord=\"4\" SubParcelRealty=\"1\">%1</ExistSubParcel>").arg(ring)), {S("4:35")}},
        {sub(QStringLiteral("<ExistSubParcel NumberRecord=\"4\">%1</ExistSubParcel>").arg(two)), {S("4(1):47"), S("4(2):47")}},
        {sub(QStringLiteral("<NewSubParcel Definition=\"чзу1\">%1</NewSubParcel><InvariableSubParcel NumberRecord=\"6\">%2"
                            "</InvariableSubParcel>")
                 .arg(ring, area)),
         {S("чзу1:50"), S("6:45")}},
        {sub(QStringLiteral("<InvariableSubParcel NumberRecord=\"6\" SubParcelRealty=\"1\">%1</InvariableSubParcel>").arg(area)),
         {S("6:35")}},
    };
    for (const Case& c : cases) {
        own_test::Home home;
        ASSERT_TRUE(Import(home.Put(QStringLiteral("plan.xml"), Plan(c.package))).read);
        EXPECT_EQ(Names(), c.expected.join(u' ')) << c.package.left(120).toStdString();
    }
}

TEST(OwnBoundaryPlan, WorksKindByPackageOnlyWithTheReplaceOption) {
    struct Case {
        QString package;
        int works;
    };
    const QString ring = Square(100);
    const QString sub = QStringLiteral("<SubParcels><CadastralNumberParcel>50:01:0010101:5</CadastralNumberParcel>%1</SubParcels>");
    const Case cases[] = {
        {QStringLiteral("<FormParcels Method=\"2\"><NewParcel>%1</NewParcel></FormParcels>").arg(ring), 1},
        {QStringLiteral("<FormParcels Method=\"6\"><NewParcel>%1</NewParcel></FormParcels>").arg(ring), 0},
        {QStringLiteral("<FormParcels Method=\"x\"><NewParcel>%1</NewParcel></FormParcels>").arg(ring), 8},
        {QStringLiteral("<FormParcels Method=\"99\"><NewParcel>%1</NewParcel></FormParcels>").arg(ring), 5},  // unknown: kept
        {sub.arg(QStringLiteral("<NewSubParcel Definition=\"чзу1\">%1</NewSubParcel><ExistSubParcel NumberRecord=\"2\">%1"
                                "</ExistSubParcel>")
                     .arg(ring)),
         11},
        {sub.arg(QStringLiteral("<NewSubParcel Definition=\"чзу1\">%1</NewSubParcel>").arg(ring)), 7},
        {QStringLiteral("<SpecifyParcel><ExistParcel CadastralNumber=\"50:01:0010101:5\">%1</ExistParcel></SpecifyParcel>").arg(ring), 8},
        {QStringLiteral("<SpecifyParcelsApproximal><SpecifyParcelApproximal><ExistParcel CadastralNumber=\"50:01:0010101:5\">%1"
                        "</ExistParcel></SpecifyParcelApproximal></SpecifyParcelsApproximal>")
             .arg(ring),
         10},
    };
    for (const bool replace : {false, true}) {
        for (const Case& c : cases) {
            own_test::Home home;
            Option("ImportXMLReplaceTP", replace ? "1" : "0");
            auto& p = Servis::project();
            p.bytProjectType = 1;
            p.bytVidRabot = 5;
            p.strPZ = S("прежнее");
            ASSERT_TRUE(Import(home.Put(QStringLiteral("plan.xml"), Plan(c.package))).read);
            EXPECT_FALSE(Servis::project().collPolygons.isEmpty()) << c.package.left(80).toStdString();
            EXPECT_EQ(p.bytVidRabot, replace ? c.works : 5) << c.package.left(80).toStdString();
            EXPECT_EQ(p.bytProjectType, replace ? 0 : 1);
            EXPECT_EQ(p.strPZ, replace ? QString() : S("прежнее"));
        }
    }
}

// Formed parcels: names from "Definition" (made unique), their neighbours and parts; the shared
// sections of the newest layout under the replace option.
TEST(OwnBoundaryPlan, FormedParcelsAndTheProjectData) {
    own_test::Home home;
    ASSERT_TRUE(home.linked());
    tavXSD::LoadDictionaries();
    Option("ImportXMLReplaceTP", "1");
    auto& p = Servis::project();
    tavClient own;
    own.Surname = S("Свой");
    p.strClients = own.Save();
    p.strCoordSystemProject = S("СК-63");
    p.strNodalPointSchemes = S("\\App\\old.pdf\tн9");
    int rebuilt = 0;
    Servis::startup().SetCoordSystemProjectHook = [&rebuilt] { ++rebuilt; };
    ASSERT_TRUE(Import(home.Put(QStringLiteral("plan.xml"), FixtureText(QStringLiteral("mp08-formed.xml")))).read);
    Servis::startup().SetCoordSystemProjectHook = nullptr;

    EXPECT_EQ(Names(), S("ЗУ2:5 чзу2:50 ЗУ3(1):7 ЗУ3(2):7 ЗУ3(3):7"));
    const auto parcel = Contour(S("ЗУ2"));
    ASSERT_EQ(parcel->objTochki->Count(), 4);
    EXPECT_EQ(parcel->prev, QStringLiteral("50:01:0010101:12"));
    EXPECT_EQ(parcel->objTochki->Item(3)->NameFull(), S("н3"));
    EXPECT_DOUBLE_EQ(parcel->objTochki->Item(3)->X, 1100);
    EXPECT_DOUBLE_EQ(parcel->objTochki->Item(3)->Y, 2100);
    ASSERT_EQ(p.collSmegniki.Count(), 1);
    EXPECT_EQ(p.collSmegniki(1)->KN, QStringLiteral("50:01:0010101:40"));
    EXPECT_EQ(p.collSmegniki(1)->Email, QStringLiteral("ss@example.ru"));
    EXPECT_EQ(parcel->SmegnikiClip, QStringLiteral("1\t2\t") + p.collSmegniki(1)->NameToList());

    EXPECT_EQ(p.bytProjectType, 0);
    EXPECT_EQ(p.bytVidRabot, 1);
    EXPECT_EQ(p.strVidRabot, S("Раздел земельного участка"));
    EXPECT_EQ(p.strPurpose, S("Образование двух участков"));
    EXPECT_EQ(p.dateCadastral, QDate(2024, 3, 1));
    // The person and the organisation after the project's own customer.
    const QStringList clients = Lines(p.strClients);
    ASSERT_EQ(clients.size(), 3);
    EXPECT_EQ(clients[0], own.Save());
    tavClient organisation;
    organisation.Import(clients[2]);
    EXPECT_EQ(organisation.ClientType, 1);
    // The newest layout: the contract, and no coordinate system.
    EXPECT_EQ(p.strNomerDogovor, QStringLiteral("7/24"));
    EXPECT_EQ(p.dateDogovor, QDate(2024, 2, 1));
    EXPECT_EQ(p.strCoordSystemProject, S("СК-63"));
    EXPECT_EQ(rebuilt, 0);
    // Source documents with sheets "0", then the appendix.
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 2);
    EXPECT_EQ(docs.Item(1)->strCode, QStringLiteral("558101010000"));
    EXPECT_EQ(docs.Item(1)->strListov, QStringLiteral("0"));
    EXPECT_EQ(docs.Item(2)->strImage, S("\\App\\appendix.pdf"));
    // Geodetic points: the first one's date is the basis date; sign states by the dictionary.
    ASSERT_TRUE(p.objIshPunkty);
    ASSERT_EQ(p.objIshPunkty->collIshPunkty.Count(), 2);
    const auto second = p.objIshPunkty->collIshPunkty(2);
    EXPECT_EQ(second->Name(), S("Второй"));
    EXPECT_DOUBLE_EQ(second->X(), 1234.5);
    EXPECT_EQ(second->ZnakNar, tavXSD::CodeToText(tavXSD::dicts().dicNetworkPoints, QStringLiteral("627001000000")));
    EXPECT_EQ(p.dateGeodesicBase, QDate(2024, 3, 10));
    EXPECT_EQ(p.bytPribor, 1);
    tavPribor pribor;
    pribor.Import(p.strPriborProject);
    EXPECT_EQ(pribor.Name, S("Тахеометр"));
    EXPECT_EQ(pribor.Number, QStringLiteral("123-45"));
    EXPECT_EQ(p.strPZ, S("Заключение кадастрового инженера"));
    // Schemes copied into "App"; the drawing of two files gives two rows; nodal schemes appended.
    EXPECT_EQ(p.strSchemeGeodesicPlotting, S("\\App\\geodesic.pdf"));
    EXPECT_EQ(p.strSchemeDispositionParcels, S("\\App\\disposition.pdf"));
    EXPECT_EQ(p.strDiagramParcelsSubParcels, S("\\App\\diagram1.pdf\r\\App\\diagram2.pdf"));
    EXPECT_EQ(p.strAgreementDocument, S("\\App\\agreement.pdf"));
    EXPECT_EQ(p.strNodalPointSchemes, S("\\App\\old.pdf\tн9\r\\App\\nodal.pdf\tн1"));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("proj/App/diagram2.pdf"))));
}

// Each section's values are their own steps, and the layouts choose contract or coordinate system.
TEST(OwnBoundaryPlan, SharedSectionsVariants) {
    const QString base = FixtureText(QStringLiteral("mp08-formed.xml"));
    const QString cs = QStringLiteral("<CoordSystems><CoordSystem Name=\"МСК-50\" CsId=\"1\"/></CoordSystems>");
    struct Case {
        const char* what;
        QString text;
        std::function<void(const Servis::Project&)> check;
    };
    QString v7 = base;
    v7.replace(QStringLiteral("Version=\"08\""), QStringLiteral("Version=\"07\""));
    v7.replace(QStringLiteral("<InputData>"), cs + QStringLiteral("<InputData>"));
    QString noDate = base;
    noDate.remove(QStringLiteral(" DateCadastral=\"2024-03-01\""));
    QString firstWithoutCondition = base;
    firstWithoutCondition.remove(QRegularExpression(QStringLiteral("<ConditionPoint AsOfDate=\"2024-03-10\">.*?</ConditionPoint>")));
    QString emptyStates = base;
    emptyStates.replace(QRegularExpression(QStringLiteral("(<ConditionPoint AsOfDate=\"2024-03-10\">.*?</ConditionPoint>)")),
                        QStringLiteral("<ConditionPoint AsOfDate=\"2024-03-10\"><OutdoorPoint><NetworkPoints></NetworkPoints>"
                                       "</OutdoorPoint></ConditionPoint>"));
    QString emptyMeans = base;
    emptyMeans.replace(QRegularExpression(QStringLiteral("<MeansSurvey>.*</MeansSurvey>")), QStringLiteral("<MeansSurvey/>"));
    const Case cases[] = {
        {"version 7", v7,
         [](const Servis::Project& p) {
             EXPECT_EQ(p.strCoordSystemProject, S("МСК-50"));
             EXPECT_TRUE(p.strNomerDogovor.isEmpty());
             EXPECT_TRUE(p.dateDogovor.isNull());
             // The older layout has no basis date.
             EXPECT_TRUE(p.dateGeodesicBase.isNull());
         }},
        {"no DateCadastral", noDate,
         [](const Servis::Project& p) {
             EXPECT_EQ(p.dateCadastral, QDate(2020, 1, 1));
             EXPECT_EQ(Lines(p.strClients).size(), 2);
             EXPECT_EQ(p.strNomerDogovor, QStringLiteral("7/24"));
         }},
        {"first point without ConditionPoint", firstWithoutCondition,
         [](const Servis::Project& p) { EXPECT_EQ(p.dateGeodesicBase, QDate(2024, 3, 15)); }},
        {"empty sign states", emptyStates,
         [](const Servis::Project& p) {
             const auto first = p.objIshPunkty->collIshPunkty(1);
             EXPECT_TRUE(first->ZnakNar.isEmpty());
             EXPECT_TRUE(first->ZnakCentr.isEmpty());
             EXPECT_TRUE(first->Marka.isEmpty());
         }},
        {"empty MeansSurvey", emptyMeans,
         [](const Servis::Project& p) {
             EXPECT_EQ(p.bytPribor, 1);
             EXPECT_TRUE(p.strPriborProject.isEmpty());
         }},
    };
    for (const Case& c : cases) {
        own_test::Home home;
        tavXSD::LoadDictionaries();
        Option("ImportXMLReplaceTP", "1");
        Servis::project().dateCadastral = QDate(2020, 1, 1);
        ASSERT_TRUE(Import(home.Put(QStringLiteral("plan.xml"), c.text)).read) << c.what;
        SCOPED_TRACE(c.what);
        c.check(Servis::project());
    }
}

TEST(OwnBoundaryPlan, NamesOfFormedParcelsAndImportingTwice) {
    own_test::Home home;
    auto& p = Servis::project();
    auto taken = std::make_shared<tavPolygon>();
    taken->Name = S("ЗУ1");
    taken->SetTipPod(0);
    p.collPolygons.Add(taken, taken->Name);
    const QString ring = Square(100);
    ASSERT_TRUE(Import(home.Put(QStringLiteral("a.xml"),
                                Plan(QStringLiteral("<FormParcels><NewParcel>%1</NewParcel><NewParcel Definition=\":ЗУ2\">%1"
                                                    "</NewParcel></FormParcels>")
                                         .arg(ring))))
                    .read);
    EXPECT_EQ(Names(), S("ЗУ1:0 ЗУ1_1:5 ЗУ2:5"));

    // Twice the same plans: formed parcels and parts again under new names, not the specified
    // parcel, and no neighbour twice.
    own_test::Home again;
    const QString formed = again.Put(QStringLiteral("formed.xml"), FixtureText(QStringLiteral("mp08-formed.xml")));
    const QString specify = again.Put(QStringLiteral("specify.xml"), FixtureText(QStringLiteral("mp08-specify.xml")));
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(Import(formed).read);
        ASSERT_TRUE(Import(specify).read);
    }
    const QString names = Names();
    for (const char* name : {"ЗУ2_1:5", "чзу2_1:50", "ЗУ3(1)_1:7"}) EXPECT_TRUE(names.contains(S(name))) << names.toStdString();
    EXPECT_EQ(names.count(QStringLiteral("50:01:0010101:5(1)")), 1) << names.toStdString();
    EXPECT_EQ(Servis::project().collSmegniki.Count(), 3);
}

// A stretch of a multi-contour parcel is a row of a contour only when the contour has one of its ends.
TEST(OwnBoundaryPlan, StretchesOfAMultiContourParcel) {
    own_test::Home home;
    ASSERT_TRUE(Import(home.Put(QStringLiteral("plan.xml"), FixtureText(QStringLiteral("mp08-specify.xml")))).read);
    const auto first = Contour(QStringLiteral("50:01:0010101:5(1)"));
    const auto second = Contour(QStringLiteral("50:01:0010101:5(2)"));
    ASSERT_TRUE(first && second) << Names().toStdString();
    EXPECT_EQ(first->TipPod, 2);
    auto& list = Servis::project().collSmegniki;
    ASSERT_EQ(list.Count(), 2);
    const QString a = S("н1\tн5\t") + list(1)->NameToList();
    const QString b = S("н7\tн8\t") + list(2)->NameToList();
    EXPECT_EQ(first->SmegnikiClip, a);
    EXPECT_EQ(second->SmegnikiClip, a + QChar(13) + b);

    // A "Definition" without "-": the whole text is the first point, the last one empty.
    own_test::Home other;
    QString text = FixtureText(QStringLiteral("mp08-specify.xml"));
    text.replace(S("<Definition>н7 - н8</Definition>"), S("<Definition>н7</Definition>"));
    ASSERT_TRUE(Import(other.Put(QStringLiteral("plan.xml"), text)).read);
    EXPECT_TRUE(Contour(QStringLiteral("50:01:0010101:5(2)"))->SmegnikiClip.endsWith(
        S("н7\t\t") + Servis::project().collSmegniki(2)->NameToList()));
}

TEST(OwnBoundaryPlan, UnifiedLandUseWithoutCoordinates) {
    own_test::Home home;
    ASSERT_TRUE(Import(home.Put(QStringLiteral("plan.xml"), FixtureText(QStringLiteral("mp08-ez.xml")))).read);
    // The inserted entry first, then the existing entry, then the unified land use itself.
    EXPECT_EQ(Names(), S("ЗУ7:5 50:01:0010101:78:0 50:01:0010101:70:3"));
    const auto ez = Contour(QStringLiteral("50:01:0010101:70"));
    ASSERT_TRUE(ez);
    EXPECT_EQ(ez->objTochki->Count(), 4);  // placeholder points
    EXPECT_EQ(ez->EZins, Contour(S("ЗУ7"))->Obozn(false, true, false, false));
    EXPECT_EQ(ez->EZdel, QStringLiteral("50:01:0010101:77"));
    const auto entry = Contour(QStringLiteral("50:01:0010101:78"));
    EXPECT_EQ(entry->EZparent, ez->OboznT(true, false, false));
    EXPECT_EQ(entry->KodUch, 3);
}

TEST(OwnSchemaParcels, FormedParcelsWithTheirZoneAndTheSchemeAsDocument) {
    own_test::Home home;
    ASSERT_TRUE(Import(home.Put(QStringLiteral("scheme.xml"), FixtureText(QStringLiteral("schemaparcels01.xml")))).read);
    const auto parcel = Contour(S("ЗУ1"));
    ASSERT_TRUE(parcel) << Names().toStdString();
    EXPECT_EQ(parcel->TipPod, 5);
    EXPECT_TRUE(parcel->IsTerritorialZone);
    EXPECT_EQ(parcel->AccountNumberSchemaParcels, QStringLiteral("50.01.2.15"));
    EXPECT_EQ(parcel->NameZoneSchemaParcels, S("Ж-1"));
    EXPECT_TRUE(parcel->Harakteristika.isEmpty());
    EXPECT_TRUE(parcel->AddressObj->Note.contains(S("Участок у реки"))) << parcel->AddressObj->Note.toStdString();
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs.Item(1)->strCode, QStringLiteral("558502029900"));
}

// A small square ring of Spelement_Unit elements inside the fixture's parcel.
QString Hole() {
    QString s;
    const int xy[5][2] = {{120, 140}, {120, 150}, {130, 150}, {130, 140}, {120, 140}};
    for (int i = 0; i < 5; ++i)
        s += QStringLiteral("<Spelement_Unit Type_Unit=\"Точка\"><NewOrdinate X=\"%1\" Y=\"%2\" Num_Geopoint=\"%3\"/>"
                            "</Spelement_Unit>")
                 .arg(xy[i][0])
                 .arg(xy[i][1])
                 .arg(i == 4 ? 4 : 4 + i);
    return s;
}

// A parcel that cannot stand is passed over and counted, as every reader counts its objects.
TEST(OwnSchemaParcels, ParcelsThatCannotStandAreCounted) {
    const QString base = FixtureText(QStringLiteral("schemaparcels01.xml"));
    const QString third = QStringLiteral("<Spelement_Unit Type_Unit=\"Точка\"><NewOrdinate X=\"200\" Y=\"200\" Num_Geopoint=\"3\"/></Spelement_Unit>");
    ASSERT_TRUE(base.contains(third));
    struct Case {
        const char* what;
        QString text;
        qint32 skipped;
    } cases[] = {
        {"as written", base, 0},
        {"an ordinate of 1.2e18", QString(base).replace(QStringLiteral("X=\"200\" Y=\"200\""), QStringLiteral("X=\"1.2e18\" Y=\"200\"")), 1},
        {"closed on two distinct points", QString(base).remove(third), 1},
        // A hole is named after its parcel's designation.
        {"with a hole", QString(base).replace(QStringLiteral("</Spatial_Element>\n      </Entity_Spatial>"),
                                              QStringLiteral("</Spatial_Element><Spatial_Element>") + Hole() +
                                                  QStringLiteral("</Spatial_Element></Entity_Spatial>")),
         0},
    };
    for (const Case& c : cases) {
        own_test::Home home;
        const tavXML::ImportResult r = Import(home.Put(QStringLiteral("scheme.xml"), c.text));
        ASSERT_TRUE(r.read) << c.what;
        EXPECT_EQ(r.skipped, c.skipped) << c.what;
        const bool hole = QString::fromUtf8(c.what) == QStringLiteral("with a hole");
        EXPECT_EQ(Servis::project().collPolygons.Count(), c.skipped == 0 ? (hole ? 2 : 1) : 0)
            << c.what << Names().toStdString();
        if (hole) {
            EXPECT_TRUE(Names().contains(S("внутренний контур ЗУ1 "))) << Names().toStdString();
        }
    }
}

// Bad input: the step is skipped, nothing outside the import folder is read, no crash.
TEST(OwnBoundaryPlan, BadInputSkipsTheStep) {
    own_test::Home home;
    Option("ImportXMLReplaceTP", "1");
    // A file beside the import folder that a scheme names through "..".
    QFile outside(home.file(QStringLiteral("secret.pdf")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();
    auto& p = Servis::project();
    p.strSchemeGeodesicPlotting = S("прежняя");
    p.bytVidRabot = 5;
    const QString text = QStringLiteral(
        "<MP Version=\"abc\"><Package><FormParcels Method=\"x\"/></Package>"
        "<SchemeGeodesicPlotting Name=\"../secret.pdf\" Kind=\"01\"/>"
        "<DiagramParcelsSubParcels><AppliedFile Name=\"/etc/passwd\" Kind=\"01\"/></DiagramParcelsSubParcels></MP>");
    ASSERT_TRUE(Import(home.Put(QStringLiteral("bad.xml"), text)).read);
    EXPECT_EQ(p.collPolygons.Count(), 0);
    EXPECT_EQ(p.bytVidRabot, 8);  // "x" counts as no method
    EXPECT_EQ(p.strSchemeGeodesicPlotting, S("прежняя"));
    EXPECT_TRUE(p.strDiagramParcelsSubParcels.isEmpty());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("proj/App/secret.pdf"))));
    // A root without "Package" reads no parcels and still the project data.
    own_test::Home second;
    Option("ImportXMLReplaceTP", "1");
    ASSERT_TRUE(Import(second.Put(QStringLiteral("empty.xml"), QStringLiteral("<MP Version=\"08\"><Conclusion>З</Conclusion></MP>"))).read);
    EXPECT_EQ(Servis::project().strPZ, S("З"));
}
