// The newer extracts read end to end through detection and the dispatcher, from hand-written
// fixtures of each root.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/records/client.h"
#include "model/buildings/flat.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smegnik.h"
#include "model/buildings/sub.h"
#include "platform/xml.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/import_dispatcher.h"
#include "settings/setting_file.h"
#include "support/test_env.h"
#include "import/extract_test_support.h"

namespace {

QString RootsFixture(const char* name) {
    return testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/egrn/") + QLatin1String(name);
}

tavXML::ImportResult RootsImport(const char* name) {
    const QString path = RootsFixture(name);
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    EXPECT_TRUE(tavXML::IsImportReaderBuilt(found.kind)) << name << " kind " << int(found.kind);
    return tavXML::ImportRegistryXML(dom, loaded, found, path, false);
}

void RootsOption(const char* key, const char* value) {
    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(value));
}

std::shared_ptr<tavPolygon> RootsContour(const QString& name) {
    auto& c = Servis::project().collPolygons;
    return c.Exists(name) ? c(name) : nullptr;
}

QStringList RootsNames() {
    QStringList names;
    for (const auto& p : Servis::project().collPolygons) names << p->Name;
    return names;
}

// GEOS's area of a ring given as x y pairs.
double RootsGeosArea(const QList<std::pair<double, double>>& points) {
    QString wkt = QStringLiteral("POLYGON((");
    for (qsizetype k = 0; k <= points.size(); ++k) {
        const auto& p = points[k % points.size()];
        if (k) wkt += QStringLiteral(", ");
        wkt += QString::number(p.first, 'f', 2) + u' ' + QString::number(p.second, 'f', 2);
    }
    wkt += QStringLiteral("))");
    return extract_test::GeosArea(wkt);
}

double RootsArea(tavPolygon& c) {
    c.KalkMaxMin(true);
    return c.TAVrealAbs();
}

QList<std::pair<double, double>> RootsPoints(const tavPolygon& c) {
    QList<std::pair<double, double>> points;
    for (const auto& p : *c.objTochki) points << std::pair{p->X, p->Y};
    return points;
}

QStringList RootsDocumentCodes() {
    QStringList codes;
    for (const auto& d : Servis::GetDocumentsColl(1)) codes << d->strCode;
    return codes;
}

}  // namespace

TEST(NewerExtracts, LandOfAUnifiedLandUseWithPartsRightsAndDetails) {
    testing_support::TempHome home;
    const tavXML::ImportResult r = RootsImport("land-ez.xml");
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.skipped, 0);

    // The parent, then the entries named by the two included numbers and the parcel's own number.
    auto parent = RootsContour(QStringLiteral("69:10:0000001:50"));
    ASSERT_TRUE(parent) << RootsNames().join(u'|').toStdString();
    EXPECT_EQ(parent->TipPod, 3);
    EXPECT_EQ(parent->KodUch, 2);
    const QStringList entries = {QStringLiteral("69:10:0000001:51"), QStringLiteral("69:10:0000001:52"),
                                 QStringLiteral("69:10:0000001:50_1")};
    for (const QString& e : entries) {
        auto c = RootsContour(e);
        ASSERT_TRUE(c) << e.toStdString() << " in " << RootsNames().join(u'|').toStdString();
        EXPECT_EQ(c->KodUch, 3);
        EXPECT_EQ(c->EZparent, parent->OboznT(true, false, false));
        EXPECT_EQ(c->TipPod, 0);
        EXPECT_NEAR(RootsArea(*c), RootsGeosArea(RootsPoints(*c)), 0.01);
    }
    // The first entry's ring lost its closing repeat; its area is GEOS's of the fixture's square.
    auto first = RootsContour(entries[0]);
    EXPECT_EQ(first->objTochki->Count(), 4);
    EXPECT_NEAR(RootsArea(*first), 2000, 0.01);
    // The parent carries the record: category, area, cost, engineer, notes, status, address.
    EXPECT_DOUBLE_EQ(parent->AreaInGKN, 6000);
    EXPECT_DOUBLE_EQ(parent->Area, 6000);
    EXPECT_EQ(parent->LandUse->strIspolz, QStringLiteral("для сельскохозяйственного производства"));
    EXPECT_EQ(parent->Kvartal, QStringLiteral("69:10:0000001"));
    const QStringList etc = parent->ETC.str().split(QRegularExpression(QStringLiteral("[\r\n]+")));
    EXPECT_TRUE(etc.contains(QStringLiteral("Кадастровая стоимость: 125000.50р."))) << parent->ETC.toStdString();
    EXPECT_TRUE(etc.contains(QStringLiteral("Кадастровый инженер: Сидоров Пётр "))) << parent->ETC.toStdString();
    EXPECT_TRUE(etc.contains(QStringLiteral("Актуальные")));
    EXPECT_TRUE(etc.contains(QStringLiteral("Получатель выписки: ООО \"Меридиан\"")));
    ASSERT_TRUE(parent->AddressObj);
    EXPECT_EQ(parent->AddressObj->Region, QStringLiteral("69"));
    EXPECT_EQ(parent->AddressObj->LocalityName, QStringLiteral("Горютино"));
    EXPECT_EQ(parent->AddressObj->Note,
              QStringLiteral("Местоположение установлено относительно ориентира, расположенного в границах участка. "
                             "Ориентир: жилой дом. Почтовый адрес ориентира: Тверская обл., Калининский р-н, д. Горютино"));

    // Parts: "1", "2(1)", "2(2)"; only each part's first contour carries its record.
    const std::tuple<const char*, int, double, const char*> parts[] = {
        {"1", 45, 120, "Охранная зона ЛЭП"}, {"2(1)", 47, 80, "Сервитут прохода"}, {"2(2)", 47, 0, ""}};
    for (const auto& [name, kind, area, note] : parts) {
        auto c = RootsContour(QLatin1String(name));
        ASSERT_TRUE(c) << name << " in " << RootsNames().join(u'|').toStdString();
        EXPECT_EQ(c->TipPod, kind) << name;
        EXPECT_DOUBLE_EQ(c->Area, area) << name;
        EXPECT_EQ(c->Harakteristika, QString::fromUtf8(note)) << name;
    }
    EXPECT_EQ(RootsContour(QStringLiteral("1"))->AccountNumber, QStringLiteral("69:10-6.12"));

    // Four holders of two rights: the first right's document on its three neighbours only.
    const auto& nb = Servis::project().collSmegniki;
    ASSERT_EQ(nb.Count(), 4);
    EXPECT_TRUE(nb(1)->Name.startsWith(QStringLiteral("Иванов"))) << nb(1)->Name.toStdString();
    EXPECT_EQ(nb(2)->Name, QStringLiteral("Агрофирма Калининская"));
    EXPECT_EQ(nb(3)->Name, QStringLiteral("Калининский муниципальный округ"));
    EXPECT_EQ(nb(4)->Name, QStringLiteral("Республика Беларусь"));
    for (qsizetype i = 1; i <= 3; ++i) {
        EXPECT_EQ(nb(i)->KN, QStringLiteral("69:10:0000001:50"));
        EXPECT_EQ(nb(i)->VidPrava, QStringLiteral("Общая долевая собственность"));
        EXPECT_TRUE(nb(i)->GZK);
        ASSERT_EQ(nb(i)->Documents.Count(), 1);
        EXPECT_EQ(nb(i)->Documents(1), nb(1)->Documents(1));
        EXPECT_FALSE(nb(i)->AdresUch.isEmpty());
    }
    EXPECT_EQ(nb(4)->Documents.Count(), 0);
    EXPECT_TRUE(Servis::project().strClients.isEmpty());  // no replacement asked

    // The extract itself, once, with the official after the organ.
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs(1)->strCode, QStringLiteral("558214010000"));
    EXPECT_EQ(docs(1)->strNumber, QStringLiteral("КУВИ-001/2024-1111"));
    EXPECT_EQ(docs(1)->strIssueOrgan,
              QStringLiteral("Управление Росреестра по Тверской области. А.А. Петров. государственный регистратор"));

    // The same extract again: every neighbour once, the document once.
    RootsImport("land-ez.xml");
    EXPECT_EQ(Servis::project().collSmegniki.Count(), 4);
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 1);
}

TEST(NewerExtracts, ReplacementMakesHoldersCustomersAndTheParcelsAddressTheProjects) {
    testing_support::TempHome home;
    RootsOption("ImportXMLReplace", "1");
    Servis::project().bytProjectType = 1;
    Servis::project().strClients = QStringLiteral("старый");
    ASSERT_TRUE(RootsImport("land-ez.xml").read);
    const QStringList lines = Servis::project().strClients.split(QChar(13));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("старый"));
    const int types[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        tavClient c;
        ASSERT_TRUE(c.Import(lines[i + 1])) << i;
        EXPECT_EQ(c.ClientType, types[i]) << i;
    }
    EXPECT_EQ(Servis::project().bytProjectType, 0);
    auto parent = RootsContour(QStringLiteral("69:10:0000001:50"));
    ASSERT_TRUE(parent);
    EXPECT_EQ(Servis::project().objAddress, parent->AddressObj);
}

TEST(NewerExtracts, PlanOfTerritoryOfBlocksZonesBoundariesRealtyAndPoints) {
    testing_support::TempHome home;
    RootsOption("ImportXMLsax", "0");
    RootsOption("ImportXMLdoubleKN", "0");
    RootsOption("ImportXMLSpecialZone", "0");
    Servis::settings().strKlassSeti = QStringLiteral("4");
    const tavXML::ImportResult r = RootsImport("kpt.xml");
    ASSERT_TRUE(r.read);
    const QStringList names = RootsNames();
    const std::string all = names.join(u'|').toStdString();
    // A parcel without an x in one corner, and a geodetic point without ord_y.
    EXPECT_EQ(r.skipped, 2) << all;
    EXPECT_FALSE(names.contains(QStringLiteral("69:10:0000001:14"))) << all;

    // The parcel's second ring was the larger: the outer ring, kind 20; the first its hole.
    auto parcel = RootsContour(QStringLiteral("69:10:0000001:10"));
    ASSERT_TRUE(parcel) << all;
    EXPECT_EQ(parcel->TipPod, 20);
    EXPECT_NEAR(RootsArea(*parcel), 2500, 0.01);
    EXPECT_EQ(parcel->Kvartal, QStringLiteral("69:10:0000001"));
    EXPECT_EQ(names.indexOf(QStringLiteral("внутренний контур 69:10:0000001:10")), names.indexOf(parcel->Name) + 1) << all;
    EXPECT_EQ(RootsContour(QStringLiteral("внутренний контур 69:10:0000001:10"))->TipPod, 30);

    // Two entries of one unified land use share the parent the first made; a number that is no
    // cadastral number makes an ordinary parcel.
    auto ez = RootsContour(QStringLiteral("69:10:0000001:20"));
    ASSERT_TRUE(ez) << all;
    EXPECT_EQ(ez->TipPod, 3);
    EXPECT_EQ(names.count(QStringLiteral("69:10:0000001:20")), 1);
    // Its placeholder covers its entries.
    ASSERT_EQ(ez->objTochki->Count(), 4);
    for (const auto& p : *ez->objTochki) {
        EXPECT_GE(p->X, 309900.0);
        EXPECT_GE(p->Y, 2210000.0);
    }
    for (const char* n : {"69:10:0000001:11", "69:10:0000001:12"}) {
        auto c = RootsContour(QLatin1String(n));
        ASSERT_TRUE(c) << n;
        EXPECT_EQ(c->EZparent, QStringLiteral("69:10:0000001:20")) << n;
        EXPECT_EQ(c->KodUch, 3) << n;
    }
    auto plain = RootsContour(QStringLiteral("69:10:0000001:13"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->EZparent.isEmpty());

    // Buildings: the taken number skipped, the unnumbered one "-", a construction of one point a circle.
    EXPECT_EQ(RootsContour(QStringLiteral("69:10:0000001:100"))->TipPod, 35);
    EXPECT_TRUE(RootsContour(QStringLiteral("-"))) << all;
    EXPECT_FALSE(names.contains(QStringLiteral("69:10:0000001:10_1"))) << all;
    auto circle = RootsContour(QStringLiteral("69:10:0000001:101"));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->TipPod, 90);
    EXPECT_DOUBLE_EQ(circle->r, 1.5);

    // The block listed twice: one block contour and one set of its rings.
    EXPECT_EQ(names.count(QStringLiteral("69:10:0000001")), 1) << all;
    EXPECT_EQ(names.filter(QStringLiteral("внутренний контур 69:10:0000001")).filter(QRegularExpression(QStringLiteral("0000001(_\\d+)?$"))).size(), 1)
        << all;
    EXPECT_TRUE(RootsContour(QStringLiteral("69:10:0000002")));
    EXPECT_TRUE(RootsContour(QStringLiteral("69:10:0000002:5")));

    // Zones: code "6" not read without its option; the other zone's inner contour sorted out.
    EXPECT_FALSE(RootsContour(QStringLiteral("Зона 69:10-6.1"))) << all;
    auto zone = RootsContour(QStringLiteral("Зона 69:10-7.1(1)"));
    ASSERT_TRUE(zone) << all;
    EXPECT_TRUE(zone->ETC.contains(QStringLiteral("Территориальная зона")));
    EXPECT_TRUE(zone->ETC.contains(QStringLiteral("Охранная зона")));
    EXPECT_EQ(zone->TipPod, 20);
    auto zoneInner = RootsContour(QStringLiteral("Зона 69:10-7.1(1) внутренний контур_1"));
    ASSERT_TRUE(zoneInner) << all;
    EXPECT_EQ(zoneInner->TipPod, 30);

    // Boundaries: by number, "Граница " alone without one, a type line only where there is one.
    auto municipal = RootsContour(QStringLiteral("Граница 69:10-3.1"));
    ASSERT_TRUE(municipal) << all;
    EXPECT_EQ(municipal->ETC, QStringLiteral("Наименование объекта: Граница муниципального округа"));
    EXPECT_TRUE(RootsContour(QStringLiteral("Граница 69:00-2.1")));
    auto coast = RootsContour(QStringLiteral("Граница 69:00-5.1"));
    ASSERT_TRUE(coast);
    EXPECT_TRUE(coast->ETC.isEmpty());
    EXPECT_TRUE(names.contains(QStringLiteral("Граница "))) << all;

    // Geodetic points: two of three, each also an initial point of its class.
    auto oms = RootsContour(QStringLiteral("ПунктыОМС"));
    ASSERT_TRUE(oms);
    EXPECT_EQ(oms->TipPod, 90);
    ASSERT_EQ(oms->objTochki->Count(), 2);
    EXPECT_EQ(oms->objTochki->Item(1)->Name(), QStringLiteral("Горютино"));
    EXPECT_EQ(oms->objTochki->Item(2)->Name(), QStringLiteral("102"));
    const auto& ish = Servis::project().objIshPunkty->collIshPunkty;
    ASSERT_GE(ish.Count(), 2);
    EXPECT_EQ(ish(ish.Count() - 1)->Klass, QStringLiteral("ГГС 3 класс"));
    EXPECT_EQ(ish(ish.Count())->Klass, QStringLiteral("4"));

    EXPECT_EQ(RootsDocumentCodes(), QStringList{QStringLiteral("558217000000")});
}

TEST(NewerExtracts, PlanOfTerritoryOptions) {
    testing_support::TempHome home;
    // The streaming reader chosen: the plan is read all the same, by that reader.
    EXPECT_TRUE(tavXML::IsImportReaderBuilt(33));
    RootsOption("ImportXMLsax", "0");
    RootsOption("ImportXMLTerritorialZone", "0");
    RootsOption("ImportXMLBound", "0");
    RootsOption("ImportXMLoms", "0");
    RootsOption("ImportXMLRealty", "0");
    ASSERT_TRUE(RootsImport("kpt.xml").read);
    const QStringList names = RootsNames();
    const std::string all = names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Зона 69:10-6.1"))) << all;
    EXPECT_FALSE(names.contains(QStringLiteral("Зона 69:10-7.1"))) << all;
    EXPECT_TRUE(names.filter(QStringLiteral("Граница")).isEmpty()) << all;
    EXPECT_FALSE(names.contains(QStringLiteral("ПунктыОМС")));
    EXPECT_FALSE(names.contains(QStringLiteral("69:10:0000001:100")));
    // With the double-number option on (the default), the listed-again block adds its contour again.
    EXPECT_EQ(names.filter(QRegularExpression(QStringLiteral("^69:10:0000001(_\\d+)?$"))).size(), 2) << all;
}

TEST(NewerExtracts, PlanOfTerritoryReadsOnlyTheVisibleWhenTheMapHasAScale) {
    testing_support::TempHome home;
    // Parcel 1 within the view (x 900..1000, y 0..100 once drawn), parcel 2 far outside it.
    auto parcel = [](int n, double x, double y) {
        QString ring;
        const std::pair<double, double> corners[] = {{x, y}, {x, y + 10}, {x - 10, y + 10}, {x - 10, y}, {x, y}};
        for (const auto& [cx, cy] : corners)
            ring += QStringLiteral("<ordinate><x>%1</x><y>%2</y></ordinate>").arg(cx).arg(cy);
        return QStringLiteral("<land_record><object><common_data><cad_number>69:10:0000001:%1</cad_number></common_data>"
                              "</object><contours_location><contours><contour><entity_spatial><spatials_elements>"
                              "<spatial_element><ordinates>%2</ordinates></spatial_element></spatials_elements>"
                              "</entity_spatial></contour></contours></contours_location></land_record>")
            .arg(n)
            .arg(ring);
    };
    platform::XmlDocument dom;
    ASSERT_TRUE(dom.loadXml(QStringLiteral("<extract_cadastral_plan_territory><cadastral_blocks><cadastral_block>"
                                           "<cadastral_number>69:10:0000001</cadastral_number><record_data><base_data>"
                                           "<land_records>") +
                            parcel(1, 960, 20) + parcel(2, 5000, 5000) +
                            QStringLiteral("</land_records></base_data></record_data></cadastral_block></cadastral_blocks>"
                                           "</extract_cadastral_plan_territory>")));
    const QStringList visible{QStringLiteral("69:10:0000001:1")};
    const QStringList both{QStringLiteral("69:10:0000001:1"), QStringLiteral("69:10:0000001:2")};
    struct Case {
        const char* value;
        double scale;  // 0: the map not drawn yet
        QStringList names;
    } cases[] = {
        {"1", 1, visible}, {"1.0", 1, visible}, {"1", 0, both}, {"0", 1, both}, {"2", 1, both},
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        auto& v = Servis::view();
        v.ViewScale = c.scale;
        v.ViewWorldX0 = 1000;
        v.ViewWorldY0 = 0;
        v.ViewWidth = 100;
        v.ViewHeight = 100;
        RootsOption("ImportXMLVisibleOnly", c.value);
        tavXML::ImportContext context;
        context.blnImportXMLVisibleOnly = true;  // the plan decides it afresh
        tavImportEGRN::ImportKPT(dom, context);
        EXPECT_EQ(RootsNames(), c.names) << c.value << " scale " << c.scale;
        EXPECT_EQ(context.blnImportXMLVisibleOnly, c.names == visible) << c.value << " scale " << c.scale;
    }
}

TEST(NewerExtracts, ConstructionWithoutDeclarationRoomsKeyParametersAndParts) {
    testing_support::TempHome home;
    const tavXML::ImportResult r = RootsImport("construction.xml");
    ASSERT_TRUE(r.read);
    auto c = RootsContour(QStringLiteral("69:10:0000001:200"));
    ASSERT_TRUE(c) << RootsNames().join(u'|').toStdString();
    EXPECT_EQ(c->TipPod, 35);  // a closed ring of five
    EXPECT_EQ(c->objTochki->Count(), 5);
    EXPECT_EQ(c->Kvartal, QStringLiteral("69:10:0000001"));
    EXPECT_EQ(c->TP, 1);
    EXPECT_DOUBLE_EQ(c->Area, 350);
    EXPECT_EQ(c->Key_Parameter_Type, QStringLiteral("01"));
    EXPECT_EQ(c->Assignation_Name, QStringLiteral("Линия электропередачи"));
    EXPECT_EQ(c->YearTP, QStringLiteral("2015"));
    EXPECT_EQ(c->YearTPtype, 0);
    EXPECT_EQ(c->Parent_CadastralNumbers, QStringLiteral("69:10:0000001:50"));
    EXPECT_TRUE(c->Cad_Number_Prev.isEmpty());
    EXPECT_TRUE(c->ETC.contains(QStringLiteral("Сооружение")));
    // Three room numbers: three records joined by the character 29, each only its number.
    const QStringList flats = c->Flats.split(QChar(29));
    ASSERT_EQ(flats.size(), 3);
    for (int i = 0; i < 3; ++i) {
        tavFlat f;
        f.Import(flats[i]);
        EXPECT_EQ(f.strKNflat, QStringLiteral("69:10:0000001:20") + QString::number(i + 1));
        EXPECT_FALSE(f.IsMM);
    }
    // Parts without contours: the last entry's first parameter wins; only the registry's spelling gives 07.
    const QStringList subs = c->Subs.split(QChar(31));
    ASSERT_EQ(subs.size(), 3);
    tavSub s1, s2, s3;
    s1.Import(subs[0]);
    s2.Import(subs[1]);
    s3.Import(subs[2]);
    EXPECT_DOUBLE_EQ(s1.Area, 12.5);
    EXPECT_EQ(s1.Key_Parameter_Type, QStringLiteral("04"));
    EXPECT_EQ(s1.Obozn2, QStringLiteral("1"));
    EXPECT_TRUE(s1.IsObozn2);
    EXPECT_EQ(s1.Description, QStringLiteral("Опора ВЛ"));
    EXPECT_EQ(s2.Key_Parameter_Type, QStringLiteral("07"));
    EXPECT_TRUE(s3.Key_Parameter_Type.isEmpty());
    EXPECT_EQ(c->AddressObj->Note, QStringLiteral("Тверская обл., Калининский р-н"));
    EXPECT_EQ(RootsDocumentCodes(), QStringList{QStringLiteral("558214020000")});
}

TEST(NewerExtracts, BuildingPartsOneBadNumberAndYears) {
    testing_support::TempHome home;
    Servis::project().collPolygons.Add(std::make_shared<tavPolygon>(), QStringLiteral("keep"));
    const tavXML::ImportResult r = RootsImport("build.xml");
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.skipped, 1);
    auto c = RootsContour(QStringLiteral("69:10:0000001:300"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->TipPod, 35);
    EXPECT_EQ(c->TP, 0);
    EXPECT_DOUBLE_EQ(c->Area, 210.4);
    EXPECT_EQ(c->Assignation_Code, QStringLiteral("204001000000"));
    EXPECT_EQ(c->Wall, QStringLiteral("Кирпичные\rДеревянные"));
    EXPECT_EQ(c->floors, QStringLiteral("2"));
    EXPECT_EQ(c->YearTP, QStringLiteral("1998"));
    EXPECT_EQ(c->YearTPtype, 0);
    // Parts 1 and 3 kept around the one whose area is no number.
    const QStringList subs = c->Subs.split(QChar(31));
    ASSERT_EQ(subs.size(), 2) << c->Subs.toStdString();
    tavSub s1, s3;
    s1.Import(subs[0]);
    s3.Import(subs[1]);
    EXPECT_EQ(s1.Obozn2, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(s1.Area, 40.5);
    EXPECT_EQ(s1.Description, QStringLiteral("подвал"));  // the floors' description when no footnote
    EXPECT_TRUE(s1.Levels.contains(QStringLiteral("3")));
    EXPECT_EQ(s3.Obozn2, QStringLiteral("3"));
    EXPECT_EQ(s3.Description, QStringLiteral("Часть под аренду"));
    EXPECT_TRUE(s3.Levels.isEmpty());
}

TEST(NewerExtracts, ObjectUnderConstructionHasReadinessAndNoRoomsOrYears) {
    testing_support::TempHome home;
    ASSERT_TRUE(RootsImport("unfinished.xml").read);
    auto c = RootsContour(QStringLiteral("69:10:0000001:400"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->TipPod, 80);  // an open ring
    EXPECT_EQ(c->Degree_Readiness, QStringLiteral("45"));
    EXPECT_TRUE(c->Flats.isEmpty());
    EXPECT_TRUE(c->OldNumbersOKS.isEmpty());
    EXPECT_TRUE(c->YearTP.isEmpty());
    EXPECT_DOUBLE_EQ(c->Area, 96.2);
    EXPECT_EQ(c->Key_Parameter_Type, QStringLiteral("06"));
}

TEST(NewerExtracts, RoomWithoutDeclarationAndReplacement) {
    testing_support::TempHome home;
    RootsOption("ImportXMLReplace", "1");
    const tavXML::ImportResult r = RootsImport("room.xml");
    ASSERT_TRUE(r.read);
    auto& project = Servis::project();
    ASSERT_FALSE(project.strFlatsProject.isEmpty());
    tavFlat f;
    f.Import(project.strFlatsProject);
    EXPECT_EQ(f.strKNflat, QStringLiteral("69:40:0100001:77"));
    EXPECT_EQ(f.strKNflatOKS, QStringLiteral("69:40:0100001:10"));
    EXPECT_EQ(f.strAssignation_Code_Flat, QStringLiteral("205002000000"));
    EXPECT_TRUE(f.blnCommon);
    EXPECT_DOUBLE_EQ(f.dblAreaFlat, 45.6);
    EXPECT_EQ(project.bytProjectType, 1);
    EXPECT_EQ(project.bytTipTP, 4);
    ASSERT_TRUE(project.objAddress);
    EXPECT_EQ(project.objAddress->Note, QStringLiteral("г. Тверь, ул. Советская, д. 5, кв. 12"));
    EXPECT_EQ(project.objAddress->CityName, QStringLiteral("Тверь"));
    EXPECT_EQ(RootsDocumentCodes(), QStringList{QStringLiteral("558213020000")});
}

TEST(NewerExtracts, ZoneContoursCarryTheZoneAndReplacementTakesItsDecisions) {
    testing_support::TempHome home;
    RootsOption("ImportXMLReplace", "1");
    Servis::project().bytProjectType = 1;
    const AddressPtr before = Servis::project().objAddress;
    ASSERT_TRUE(RootsImport("zone.xml").read);
    const auto& polygons = Servis::project().collPolygons;
    ASSERT_EQ(polygons.Count(), 3) << RootsNames().join(u'|').toStdString();
    for (const auto& p : polygons) {
        EXPECT_EQ(p->AccountNumber, QStringLiteral("69:10-6.45")) << p->Name.toStdString();
        EXPECT_EQ(p->NameZone, QStringLiteral("Охранная зона ВЛ 10 кВ"));
        EXPECT_EQ(p->CodeZone, QStringLiteral("1"));
        EXPECT_EQ(p->Index, QStringLiteral("ОЗ-12"));
        EXPECT_EQ(p->ContentRestrictions, QStringLiteral("Запрещается строительство"));
        EXPECT_EQ(p->ETC, QStringLiteral("Зона с особыми условиями использования территории"));
    }
    EXPECT_EQ(polygons(1)->Name, QStringLiteral("Зона 69:10-6.45(1)"));
    EXPECT_EQ(polygons(2)->TipPod, 30);
    EXPECT_EQ(polygons(1)->objTochki->Item(1)->GeopointOpred().isEmpty(), false);
    auto& project = Servis::project();
    EXPECT_EQ(project.strNameKP, QStringLiteral("Охранная зона воздушной линии"));
    EXPECT_EQ(RootsDocumentCodes(), (QStringList{QStringLiteral("558101010000"), QStringLiteral("558214030000")}));
    EXPECT_EQ(project.bytProjectType, 0);
    ASSERT_TRUE(project.objAddress);
    EXPECT_NE(project.objAddress, before);
    EXPECT_TRUE(project.objAddress->Note.isEmpty());
}

TEST(NewerExtracts, WithoutReplacementTheProjectKeepsItsOwn) {
    testing_support::TempHome home;
    auto& project = Servis::project();
    project.bytProjectType = 0;
    const AddressPtr before = project.objAddress;
    ASSERT_TRUE(RootsImport("room.xml").read);
    ASSERT_TRUE(RootsImport("zone.xml").read);
    EXPECT_EQ(project.bytProjectType, 0);
    EXPECT_EQ(project.objAddress, before);
    EXPECT_TRUE(project.strNameKP.isEmpty());
    EXPECT_EQ(RootsDocumentCodes(), (QStringList{QStringLiteral("558213020000"), QStringLiteral("558214030000")}));
}
