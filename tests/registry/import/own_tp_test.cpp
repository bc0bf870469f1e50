// The program's own technical plans read back through detection and the dispatcher: objects and
// their contours, diagrams, addresses, premises, intersection points and the project data.

#include <gtest/gtest.h>

#include "model/records/address.h"
#include "model/buildings/flat.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "import/own_test_support.h"

namespace {

using own_test::Contour;
using own_test::FixtureText;
using own_test::Import;
using own_test::Names;
using own_test::Option;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QString TpRing(int x, int first = 1) {
    QString units;
    const int xy[5][2] = {{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}, {x, 0}};
    for (int k = 0; k < 5; ++k)
        units += QStringLiteral("<SpelementUnit TypeUnit=\"Точка\"><Ordinate X=\"%1\" Y=\"%2\" NumGeopoint=\"%3\"/></SpelementUnit>")
                     .arg(xy[k][0])
                     .arg(xy[k][1])
                     .arg(first + k % 4);
    return QStringLiteral("<EntitySpatial><SpatialElement>") + units + QStringLiteral("</SpatialElement></EntitySpatial>");
}

QString Tp(const QString& object, const QString& package, const QString& sections = QString(), const char* version = "06") {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TP Version=\"%1\"><%2><Package>%3</Package>%4</%2></TP>")
        .arg(QLatin1String(version), object, package, sections);
}

QList<std::shared_ptr<tavFlat>> Flats(const QString& list) {
    QList<std::shared_ptr<tavFlat>> flats;
    for (const QString& line : list.split(QChar(29), Qt::SkipEmptyParts)) {
        auto f = std::make_shared<tavFlat>();
        f->Import(line);
        flats << f;
    }
    return flats;
}

}  // namespace

// Version 6 gives each object of the package its own diagram, version 5 the first to both; the
// replace option takes the project over, without it the project's type, kinds and conclusion stay.
TEST(OwnTechnicalPlan, NewBuildingsDiagramsAndProjectData) {
    for (const bool newest : {true, false}) {
        for (const bool replace : {true, false}) {
            own_test::Home home;
            Option("ImportXMLReplaceTP", replace ? "1" : "0");
            auto& p = Servis::project();
            p.bytProjectType = 3;
            p.bytTipTP = 2;
            p.bytCodeTypeTP = 2;
            p.strPZ = S("прежнее");
            QString text = FixtureText(QStringLiteral("tp06-buildings.xml"));
            if (!newest) text.replace(QStringLiteral("Version=\"06\""), QStringLiteral("Version=\"05\""));
            ASSERT_TRUE(Import(home.Put(QStringLiteral("tp.xml"), text)).read);
            SCOPED_TRACE(std::string(newest ? "v06" : "v05") + (replace ? " replace" : ""));
            ASSERT_EQ(p.collPolygons.Count(), 2) << Names().toStdString();
            const auto first = p.collPolygons(1);
            const auto second = p.collPolygons(2);
            EXPECT_EQ(first->DiagramTP, S("\\App\\diagram1.pdf"));
            EXPECT_EQ(second->DiagramTP, newest ? S("\\App\\diagram2.pdf") : S("\\App\\diagram1.pdf"));
            EXPECT_EQ(first->objTochki->Count(), 4);
            EXPECT_DOUBLE_EQ(second->objTochki->Item(1)->X, 200);
            EXPECT_EQ(first->Assignation_Code, QStringLiteral("204001000000"));
            EXPECT_DOUBLE_EQ(first->Area, 100);
            EXPECT_EQ(first->YearTP, QStringLiteral("2020"));
            EXPECT_EQ(first->YearTPtype, 1);
            EXPECT_EQ(first->UtilizationTP, S("Жилой дом"));
            EXPECT_EQ(p.bytProjectType, replace ? 1 : 3);
            EXPECT_EQ(p.bytTipTP, replace ? 0 : 2);
            EXPECT_EQ(p.bytCodeTypeTP, replace ? 0 : 2);
            EXPECT_EQ(p.strPZ, replace ? QString() : S("прежнее"));
            EXPECT_EQ(p.strVidRabot, replace ? S("Создание здания") : QString());
            EXPECT_EQ(p.strClients.isEmpty(), !replace);
            EXPECT_EQ(p.strDocuments.contains(S("declaration.pdf")), replace);
        }
    }
}

// A structure of the newest layout: one address per contour; a third address has no contour.
TEST(OwnTechnicalPlan, StructureAddressesItsContours) {
    own_test::Home home;
    const QString location = QStringLiteral("<Location><Note>%1</Note></Location>");
    const QString e = QStringLiteral("<NewConstruction CadastralNumber=\"\"><Contours><Contour>%1</Contour><Contour>%2</Contour></Contours>"
                                     "<Name>Сеть</Name><KeyParameters><KeyParameter Type=\"03\" Value=\"120,5\"/></KeyParameters>"
                                     "<Locations>%3%4%5</Locations></NewConstruction>")
                          .arg(TpRing(100), TpRing(200, 10), location.arg(S("первый")), location.arg(S("второй")),
                               location.arg(S("третий")));
    ASSERT_TRUE(Import(home.Put(QStringLiteral("tp.xml"), Tp(QStringLiteral("Construction"), QStringLiteral("<NewConstructions>%1</NewConstructions>").arg(e)))).read);
    auto& c = Servis::project().collPolygons;
    ASSERT_EQ(c.Count(), 2) << Names().toStdString();
    EXPECT_EQ(c(1)->AddressObj->Note, S("первый"));
    EXPECT_EQ(c(2)->AddressObj->Note, S("второй"));
    EXPECT_EQ(c(2)->TreeLevel, c(1)->TreeLevel + 1);
    EXPECT_EQ(c(1)->Construction_Name, S("Сеть"));
    EXPECT_TRUE(c(1)->KeyParameters.contains(QStringLiteral("120,5"))) << c(1)->KeyParameters.toStdString();
}

// Premises packages: an existing premises is one record and no contour; the parts of a premises
// replace the project's list only under the replace option, else the record is appended.
TEST(OwnTechnicalPlan, PremisesPackages) {
    struct Case {
        const char* package;
        bool replace;
        int works;
        int records;  // in the project's premises afterwards (one there before)
    };
    const QString exist = QStringLiteral("<ExistFlat CadastralNumber=\"50:01:0010101:501\"><Area>40,5</Area></ExistFlat>");
    const QString parts = QStringLiteral("<SubFlats><CadastralNumber>50:01:0010101:502</CadastralNumber>"
                                         "<NewSubFlat Definition=\"чп1\"><Area>10</Area></NewSubFlat></SubFlats>");
    const Case cases[] = {{"exist", true, 1, 2}, {"exist", false, 7, 2}, {"sub", true, 2, 1}, {"sub", false, 7, 2}};
    for (const Case& c : cases) {
        own_test::Home home;
        Option("ImportXMLReplaceTP", c.replace ? "1" : "0");
        auto& p = Servis::project();
        p.bytCodeTypeTP = 7;
        tavFlat before;
        before.strKNflat = QStringLiteral("50:01:0010101:500");
        p.strFlatsProject = before.Save();
        const bool isExist = QLatin1String(c.package) == QLatin1String("exist");
        ASSERT_TRUE(Import(home.Put(QStringLiteral("tp.xml"), Tp(QStringLiteral("Flat"), isExist ? exist : parts))).read);
        SCOPED_TRACE(std::string(c.package) + (c.replace ? " replace" : ""));
        EXPECT_EQ(p.collPolygons.Count(), 0);
        EXPECT_EQ(p.bytCodeTypeTP, c.works);
        if (c.replace) {
            EXPECT_EQ(p.bytTipTP, 4);
        }
        const auto flats = Flats(p.strFlatsProject);
        ASSERT_EQ(flats.size(), c.records);
        EXPECT_EQ(flats.last()->strKNflat, isExist ? QStringLiteral("50:01:0010101:501") : QStringLiteral("50:01:0010101:502"));
        if (isExist) {
            EXPECT_DOUBLE_EQ(flats.last()->dblAreaFlat, 40.5);
        } else {
            EXPECT_FALSE(flats.last()->strSubsFlat.isEmpty());  // its part
        }
        if (c.records == 2) {
            EXPECT_EQ(flats.first()->strKNflat, QStringLiteral("50:01:0010101:500"));
        }
    }
}

// An older plan without declaration keeps its underscored names; only the first object element
// is read; an object without geometry is one virtual contour that carries its attributes.
TEST(OwnTechnicalPlan, OlderPlanObjectWithoutGeometry) {
    own_test::Home home;
    const QString text = S("<STD_TP Version=\"03\"><Building><Package><ExistBuilding CadastralNumber=\"50:01:0010101:300\">"
                           "<Name>Склад</Name><Area>55,5</Area><Exploitation_Char Year_Built=\"1990\"/>"
                           "<Floors Floors=\"2\" Underground_Floors=\"1\"/></ExistBuilding></Package></Building>"
                           "<Construction><Package><ExistConstruction CadastralNumber=\"50:01:0010101:301\"/></Package></Construction>"
                           "</STD_TP>");
    ASSERT_TRUE(Import(home.Put(QStringLiteral("tp.xml"), text)).read);
    auto& c = Servis::project().collPolygons;
    ASSERT_EQ(c.Count(), 1) << Names().toStdString();
    const auto b = c(1);
    EXPECT_EQ(b->TipPod, 35);
    EXPECT_TRUE(b->NotIzmer);
    EXPECT_EQ(b->ChKN, QStringLiteral("50:01:0010101:300"));
    EXPECT_EQ(b->Construction_Name, S("Склад"));
    EXPECT_DOUBLE_EQ(b->Area, 55.5);
    EXPECT_EQ(b->YearTP, QStringLiteral("1990"));
    EXPECT_EQ(b->YearTPtype, 1);
    EXPECT_EQ(b->floors, QStringLiteral("2"));
    EXPECT_EQ(b->Underground_Floors, QStringLiteral("1"));
}

// An "Underground" of 9 is no position: the ring is kept, above ground.
TEST(OwnTechnicalPlan, IntersectionPointsGiveHeightsToEqualPoints) {
    own_test::Home home;
    const QString e = QStringLiteral(
                          "<NewBuilding>%1<IntersectionPoints><IntersectionPoint><EntitySpatialIntersection>"
                          "<SpatialElementIntersection><OrdinateIntersection X=\"110\" Y=\"10\" NumGeopoint=\"3\" H1=\"1,5\" H2=\"2,5\"/>"
                          "<IntersectionCadastralNumbers><CadastralNumber>50:01:0010101:9</CadastralNumber></IntersectionCadastralNumbers>"
                          "</SpatialElementIntersection></EntitySpatialIntersection></IntersectionPoint></IntersectionPoints>"
                          "</NewBuilding>")
                          .arg(TpRing(100).replace(QStringLiteral("<SpatialElement>"), QStringLiteral("<SpatialElement Underground=\"9\">")));
    ASSERT_TRUE(Import(home.Put(QStringLiteral("tp.xml"), Tp(QStringLiteral("Building"), QStringLiteral("<NewBuildings>%1</NewBuildings>").arg(e)))).read);
    auto& c = Servis::project().collPolygons;
    ASSERT_EQ(c.Count(), 1);
    const auto& points = *c(1)->objTochki;
    ASSERT_EQ(points.Count(), 4);
    const auto& hit = points.Item(3);
    EXPECT_DOUBLE_EQ(hit->H1, 1.5);
    EXPECT_DOUBLE_EQ(hit->H2, 2.5);
    EXPECT_EQ(hit->KNcross(), QStringLiteral("50:01:0010101:9"));
    EXPECT_TRUE(points.Item(1)->KNcross().isEmpty());
    EXPECT_NE(points.Item(1)->H1, 1.5);
    EXPECT_EQ(c(1)->Underground, 0);  // an unknown position reads as above ground
}
