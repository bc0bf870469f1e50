// The cadastral plan of territory and the regional cadastral extract read through detection and
// the dispatcher, with the options of the import dialog.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/permited.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smegnik.h"
#include "platform/xml.h"
#include "registry/import/import_dispatcher.h"
#include "settings/setting_file.h"
#include "support/test_env.h"
#include "import/extract_test_support.h"

namespace {

using extract_test::Contour;
using extract_test::Dump;
using extract_test::Fixture;
using extract_test::Import;

double KptGeosArea(double x, double y, double a, double b) {
    return extract_test::GeosArea(QStringLiteral("POLYGON((%1 %2,%3 %2,%3 %4,%1 %4,%1 %2))")
                                      .arg(x, 0, 'f', 3)
                                      .arg(y, 0, 'f', 3)
                                      .arg(x + a, 0, 'f', 3)
                                      .arg(y + b, 0, 'f', 3));
}

void KptOption(const char* key, const char* value) {
    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(value));
}

}  // namespace

TEST(TerritoryPlan, TwoBlocksOfEveryKindOfObject) {
    testing_support::TempHome home;
    auto& project = Servis::project();
    const tavXML::ImportResult r = Import(Fixture("kpt.xml"));
    ASSERT_TRUE(r.read);
    // The geodetic point of the second block whose OrdX is no number.
    EXPECT_EQ(r.skipped, 1);
    const QStringList names = extract_test::Names();

    // Parcels: one ring; two contours of one parcel; a second ring larger than the first.
    auto a = Contour(QStringLiteral("50:01:0010101:1"));
    ASSERT_TRUE(a) << Dump();
    EXPECT_EQ(a->TipPod, 20);
    EXPECT_NEAR(extract_test::Area(*a), KptGeosArea(500000, 2200000, 20, 20), 1e-6);
    for (const char* n : {"50:01:0010101:2(1)", "50:01:0010101:2(2)"}) {
        auto b = Contour(QLatin1String(n));
        ASSERT_TRUE(b) << n << " " << Dump();
        EXPECT_DOUBLE_EQ(b->Area, 0);
    }
    auto c = Contour(QStringLiteral("50:01:0010101:3"));
    ASSERT_TRUE(c) << Dump();
    EXPECT_EQ(c->TipPod, 20);
    EXPECT_NEAR(extract_test::Area(*c), KptGeosArea(500200, 2200000, 20, 15), 1e-6);
    std::shared_ptr<tavPolygon> cInner;
    for (const auto& p : project.collPolygons)
        if (p->TipPod == 30 && p->Name.contains(QStringLiteral("50:01:0010101:3"))) cInner = p;
    ASSERT_TRUE(cInner) << Dump();
    EXPECT_NEAR(extract_test::Area(*cInner), KptGeosArea(500205, 2200005, 4, 6), 1e-6);
    // The temporary parcel is read (the option's default).
    EXPECT_TRUE(Contour(QStringLiteral("50:01:0010101:4")));

    // Realty: a point, an open line, three rings (the main one first, the others at level 1).
    EXPECT_EQ(Contour(QStringLiteral("50:01:0010101:10"))->TipPod, 90);
    EXPECT_EQ(Contour(QStringLiteral("50:01:0010101:11"))->TipPod, 80);
    const qsizetype m = names.indexOf(QStringLiteral("50:01:0010101:12"));
    ASSERT_GE(m, 0);
    ASSERT_LT(m + 2, names.size());
    EXPECT_EQ(Contour(names[m])->TipPod, 35);
    EXPECT_EQ(Contour(names[m])->objTochki->Count(), 4);  // the closing point dropped
    EXPECT_EQ(names[m + 1], QStringLiteral("50:01:0010101:12(2)"));
    EXPECT_EQ(names[m + 2], QStringLiteral("50:01:0010101:12(3)"));
    EXPECT_EQ(Contour(names[m + 1])->TreeLevel, 1);
    EXPECT_EQ(Contour(names[m + 2])->TreeLevel, 1);

    // Zones: named by the account number, the description then the number in ETC; the territorial
    // one's uses converted (two uses and one ancillary), the special one's restrictions.
    auto tz = Contour(QStringLiteral("Зона 50.01.2.1"));
    ASSERT_TRUE(tz) << Dump();
    EXPECT_EQ(tz->TipPod, 20);
    EXPECT_EQ(tz->AccountNumber, QStringLiteral("50.01.2.1"));
    EXPECT_EQ(tz->ETC, QStringLiteral("Жилая зона\r\nУчетный номер 50.01.2.1"));
    const QStringList uses = tz->PermittedUses.split(QChar(29));
    ASSERT_EQ(uses.size(), 2) << tz->PermittedUses.toStdString();
    tavPermited main, conditional;
    main.Import(uses[0]);
    conditional.Import(uses[1]);
    EXPECT_EQ(main.bytPermitedPrimary, 0);
    EXPECT_EQ(main.strPermittedUse(), QStringLiteral("жилые дома"));
    EXPECT_TRUE(main.strPermitedAncillary.startsWith(QStringLiteral("гаражи\t")));
    EXPECT_EQ(conditional.bytPermitedPrimary, 1);
    EXPECT_EQ(conditional.strPermittedUse(), QStringLiteral("магазины"));
    EXPECT_TRUE(Contour(QStringLiteral("Зона 50.01.2.1 внутренний контур_1"))) << Dump();
    auto sz = Contour(QStringLiteral("Зона 50.01.1.5"));
    ASSERT_TRUE(sz);
    EXPECT_EQ(sz->ContentRestrictions, QStringLiteral("Запрет строительства"));
    EXPECT_EQ(sz->ETC, QStringLiteral("Учетный номер 50.01.1.5"));

    // The municipal boundary and the block boundaries.
    auto bound = Contour(QStringLiteral("Городское поселение. 50.01.2.7"));
    ASSERT_TRUE(bound) << Dump();
    EXPECT_EQ(bound->ETC, QStringLiteral("Граница поселения\r\nУчетный номер 50.01.2.7"));
    EXPECT_TRUE(Contour(QStringLiteral("50:01:0010101")));
    EXPECT_TRUE(Contour(QStringLiteral("50:01:0010102")));
    EXPECT_TRUE(Contour(QStringLiteral("50:01:0010102:1")));

    // Geodetic points: one contour of the first block (the second's only point is refused), and
    // two initial points.
    auto oms = Contour(QStringLiteral("ПунктыОМС"));
    ASSERT_TRUE(oms);
    EXPECT_FALSE(Contour(QStringLiteral("ПунктыОМС_1"))) << Dump();
    EXPECT_EQ(oms->TipPod, 90);
    ASSERT_EQ(oms->objTochki->Count(), 2);
    EXPECT_EQ(oms->objTochki->Item(1)->Name(), QStringLiteral("Пункт Липки"));
    EXPECT_DOUBLE_EQ(oms->objTochki->Item(1)->X, 500500.5);
    EXPECT_DOUBLE_EQ(oms->objTochki->Item(1)->Y, 2200600.25);
    EXPECT_EQ(oms->objTochki->Item(2)->Name(), QStringLiteral("1"));
    ASSERT_TRUE(project.objIshPunkty);
    const auto& ish = project.objIshPunkty->collIshPunkty;
    ASSERT_EQ(ish.Count(), 2);
    EXPECT_EQ(ish.Item(1)->Klass, QStringLiteral("ОМС 2"));
    EXPECT_EQ(ish.Item(2)->Klass, Servis::settings().strKlassSeti);

    // Neighbours of the parcels with rights; the extract registered.
    QStringList kns;
    for (const auto& s : project.collSmegniki) kns << s->KN;
    EXPECT_TRUE(kns.contains(QStringLiteral("50:01:0010101:1"))) << kns.join(u'|').toStdString();
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs.Item(1)->strCode, QStringLiteral("558217000000"));
}

// A hole of an element without a number of its own (a contour of a multi-contour parcel, the
// block's boundary) is named after the contour it lies in.
TEST(TerritoryPlan, HolesOfContoursAndOfTheBlockNameTheirOwner) {
    testing_support::TempHome home;
    auto ring = [](int x, int y) {
        QString s = QStringLiteral("<ns3:SpatialElement>");
        const int xy[5][2] = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}, {x, y}};
        for (int i = 0; i < 5; ++i)
            s += QStringLiteral("<ns3:SpelementUnit TypeUnit=\"Точка\" SuNmb=\"%1\"><ns3:Ordinate X=\"%2\" Y=\"%3\" "
                                "NumGeopoint=\"%1\"/></ns3:SpelementUnit>")
                     .arg(i + 1)
                     .arg(xy[i][0])
                     .arg(xy[i][1]);
        return s + QStringLiteral("</ns3:SpatialElement>");
    };
    QString text = QString::fromUtf8(testing_support::ReadBytes(Fixture("kpt.xml")));
    const QString contourEnd = QStringLiteral("</EntitySpatial></Contour>");
    const QString blockEnd = QStringLiteral("</EntitySpatial></SpatialData>");
    ASSERT_TRUE(text.contains(contourEnd) && text.contains(blockEnd));
    text.insert(text.indexOf(contourEnd), ring(500102, 2200002));
    text.insert(text.indexOf(blockEnd), ring(500300, 2200100));
    const QString path = home.file(QStringLiteral("kpt.xml"));
    testing_support::WriteBytes(path, text.toUtf8());
    ASSERT_TRUE(Import(path).read);
    const QStringList holes = extract_test::Names().filter(QStringLiteral("внутренний контур"));
    EXPECT_EQ(holes.filter(QStringLiteral("  ")), QStringList()) << holes.join(u'|').toStdString();
    EXPECT_EQ(holes.filter(QStringLiteral("внутренний контур 50:01:0010101:2(1) ")).size(), 1) << holes.join(u'|').toStdString();
    EXPECT_EQ(holes.filter(QRegularExpression(QStringLiteral("^внутренний контур 50:01:0010101 "))).size(), 1)
        << holes.join(u'|').toStdString();
}

TEST(TerritoryPlan, SwappedOrdinatesOfGeodeticPoints) {
    testing_support::TempHome home;
    Servis::settings().blnXtoYxmlKPT = true;
    Import(Fixture("kpt.xml"));
    Servis::settings().blnXtoYxmlKPT = false;
    auto oms = Contour(QStringLiteral("ПунктыОМС"));
    ASSERT_TRUE(oms);
    EXPECT_DOUBLE_EQ(oms->objTochki->Item(1)->X, 2200600.25);
    EXPECT_DOUBLE_EQ(oms->objTochki->Item(1)->Y, 500500.5);
}

TEST(TerritoryPlan, OptionsSteerWhatIsRead) {
    struct Case {
        const char* what;
        QList<QPair<const char*, const char*>> options;
        bool preExisting;  // the project already holds the parcel :1 and the zone 50.01.2.1
        QStringList present;
        QStringList absent;
    };
    const QList<Case> cases = {
        {"no duplicates", {{"ImportXMLdoubleKN", "0"}}, true, {QStringLiteral("50:01:0010101:2(1)")},
         {QStringLiteral("50:01:0010101:1_1"), QStringLiteral("Зона 50.01.2.1_1"),
          QStringLiteral("Зона 50.01.2.1 внутренний контур_1")}},
        {"duplicates made unique", {}, true, {QStringLiteral("50:01:0010101:1_1"), QStringLiteral("Зона 50.01.2.1_1")}, {}},
        {"no temporary objects", {{"ImportXMLtempory", "0"}}, false, {QStringLiteral("50:01:0010101:1")},
         {QStringLiteral("50:01:0010101:4")}},
        {"no special zones", {{"ImportXMLSpecialZone", "0"}, {"ImportXMLTerritorialZone", "1"}}, false,
         {QStringLiteral("Зона 50.01.2.1")}, {QStringLiteral("Зона 50.01.1.5")}},
        {"no parcels", {{"ImportXMLParcels", "0"}}, false, {QStringLiteral("50:01:0010101:10"), QStringLiteral("50:01:0010101")},
         {QStringLiteral("50:01:0010101:1"), QStringLiteral("50:01:0010101:2(1)"), QStringLiteral("50:01:0010102:1")}},
        {"no realty", {{"ImportXMLRealty", "0"}}, false, {QStringLiteral("50:01:0010101:1")},
         {QStringLiteral("50:01:0010101:10"), QStringLiteral("50:01:0010101:11"), QStringLiteral("50:01:0010101:12")}},
        {"no boundaries", {{"ImportXMLBound", "0"}}, false, {QStringLiteral("50:01:0010101")},
         {QStringLiteral("Городское поселение. 50.01.2.7")}},
        {"no geodetic points", {{"ImportXMLoms", "0"}}, false, {QStringLiteral("50:01:0010101")}, {QStringLiteral("ПунктыОМС")}},
        {"visible only, no view laid out", {{"ImportXMLVisibleOnly", "1"}}, false,
         {QStringLiteral("50:01:0010101:1"), QStringLiteral("Зона 50.01.2.1"), QStringLiteral("ПунктыОМС")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempHome home;
        Servis::ResetState();
        for (const auto& o : c.options) KptOption(o.first, o.second);
        auto& project = Servis::project();
        if (c.preExisting) {
            for (const char* n : {"50:01:0010101:1", "Зона 50.01.2.1"}) {
                auto p = std::make_shared<tavPolygon>();
                p->Name = QString::fromUtf8(n);
                project.collPolygons.Add(p, p->Name);
            }
        }
        ASSERT_TRUE(Import(Fixture("kpt.xml")).read);
        for (const QString& n : c.present) EXPECT_TRUE(Contour(n)) << n.toStdString() << " " << Dump();
        for (const QString& n : c.absent) EXPECT_FALSE(Contour(n)) << n.toStdString() << " " << Dump();
        QStringList kns;
        bool gzk4 = true;
        for (const auto& s : project.collSmegniki) {
            kns << s->KN;
            if (s->KN == QStringLiteral("50:01:0010101:4")) gzk4 = s->GZK;
        }
        const QString what = QLatin1String(c.what);
        if (what == QStringLiteral("no duplicates")) {
            // The skipped parcel leaves no neighbour; nothing of the skipped zone stays.
            EXPECT_FALSE(kns.contains(QStringLiteral("50:01:0010101:1")));
            qint32 inner = 0;
            for (const auto& p : project.collPolygons) inner += p->TipPod == 30 ? 1 : 0;
            EXPECT_EQ(inner, 1) << "only the parcel's hole";
        } else if (what == QStringLiteral("no temporary objects")) {
            // Its neighbour record stays, out of the project.
            EXPECT_TRUE(kns.contains(QStringLiteral("50:01:0010101:4")));
            EXPECT_FALSE(gzk4);
        } else if (what == QStringLiteral("no parcels")) {
            EXPECT_TRUE(kns.isEmpty());
        } else if (what == QStringLiteral("no geodetic points")) {
            EXPECT_TRUE(!project.objIshPunkty || project.objIshPunkty->collIshPunkty.Count() == 0);
        }
    }
}

TEST(TerritoryPlan, RegionCadastrLayouts) {
    // Numbers of the contours from Number_Record with a version, Number_PP without.
    for (const char* file : {"region-cadastr-versioned.xml", "region-cadastr-unversioned.xml"}) {
        SCOPED_TRACE(file);
        testing_support::TempHome home;
        Servis::ResetState();
        const tavXML::ImportResult r = Import(Fixture(file));
        ASSERT_TRUE(r.read);
        EXPECT_TRUE(Contour(QStringLiteral("50:01:0010103:5(7)"))) << Dump();
        EXPECT_TRUE(Contour(QStringLiteral("50:01:0010103:5(8)"))) << Dump();
        // No header in these files: nothing to register.
        EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 0);
    }
}

TEST(TerritoryPlan, ExtractRegisteredWhenNothingElseIsRead) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("empty-kpt.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<KPT><CertificationDoc><Organization>Палата</Organization><Date>2016-03-01</Date>"
            "<Number>99/2016/E</Number></CertificationDoc></KPT>");
    f.close();
    ASSERT_TRUE(Import(path).read);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs.Item(1)->strCode, QStringLiteral("558217000000"));
}

TEST(TerritoryPlan, GeodeticPointWithoutOrdinatesIsCounted) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("oms.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<KPT><CadastralBlocks><CadastralBlock CadastralNumber='50:01:0010104'><OMSPoints><OMSPoint/>"
            "</OMSPoints></CadastralBlock></CadastralBlocks></KPT>");
    f.close();
    const tavXML::ImportResult r = Import(path);
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0) << Dump();
    auto& ish = Servis::project().objIshPunkty;
    EXPECT_TRUE(!ish || ish->collIshPunkty.Count() == 0);
}
