#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "common/dictionaries.h"
#include "settings/xsd_dictionaries.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

// The user's list with one system "МСК-50" (region as given) whose zone 2 has the identifier ID7.
void ListSystem(const QString& region) {
    auto system = std::make_shared<tavCoordSystem>();
    system->Name = QStringLiteral("МСК-50");
    system->Region = region;
    for (quint8 number : {quint8(1), quint8(2)}) {
        auto zone = std::make_shared<tavCoordZone>();
        zone->Number = number;
        zone->ID = number == 2 ? QStringLiteral("ID7") : QStringLiteral("-");
        system->collZones.Add(zone);
    }
    Servis::collCoordSystems()->Clear();
    Servis::collCoordSystems()->Add(system);
}

// A contour with one point whose easting lies in zone eastingZone (leading millions).
std::shared_ptr<tavPolygon> BlocksCsContour(quint8 ownZone, double easting, qint32 kind = 5) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = QStringLiteral(":ЗУ1");
    contour->TipPod = kind;
    contour->CoordZoneKontur = ownZone;
    contour->AddTochka(QStringLiteral("1"), 100, easting);
    return contour;
}

class BlocksAndSystems : public testing::Test {
protected:
    void SetUp() override {
        Servis::project().bytProjectType = 0;
        Servis::project().strCoordSystemProject = QStringLiteral("МСК-50");
        Servis::project().bytCoordZoneProject = 2;
        Servis::project().objAddress = std::make_shared<tavAddress>();
        Servis::project().objAddress->Region = QStringLiteral("77");
        Servis::settings().bytVersionSchema = 6;
        ListSystem(QStringLiteral("50"));
    }
    ExportContext context_;
};

}  // namespace

TEST_F(BlocksAndSystems, CadastralBlocksByKindOfWorks) {
    Servis::project().bytProjectType = 1;
    platform::XmlDocument doc;
    const XmlNode object = doc.setDocumentElement(doc.createElement(QStringLiteral("Building")));
    context_.bytVidRabot = 1;  // changes
    context_.AddCadastralBlocks(object, QString(), QStringLiteral("здания 1"));
    context_.AddCadastralBlocks(object, QStringLiteral("-"), QStringLiteral("здания 1"));
    EXPECT_FALSE(object.hasChildNodes());
    EXPECT_TRUE(context_.strZamech.isEmpty());

    context_.bytVidRabot = 0;  // registration
    context_.AddCadastralBlocks(object, QString(), QStringLiteral("здания 1"));
    EXPECT_EQ(object.selectNodes(QStringLiteral("CadastralBlocks/CadastralBlock")).size(), 1);
    EXPECT_EQ(object.selectSingleNode(QStringLiteral("CadastralBlocks/CadastralBlock")).text(), QString());
    EXPECT_EQ(context_.strZamech, QStringLiteral("Не установлен кадастровый квартал здания 1: документ не пройдёт проверку по XML-схеме\r\n"));

    Skeleton tp(QStringLiteral("tp06-building"));
    const QString building = QStringLiteral("Building/Package/NewBuildings/NewBuilding");
    context_.StartDocument();
    tp.Write(building + QStringLiteral("/CadastralBlocks"), [&](const XmlNode& parent) {
        context_.AddCadastralBlocks(parent, QStringLiteral("50:12:0101010 "), QStringLiteral("здания 1"));
    });
    EXPECT_TRUE(context_.strZamech.isEmpty());
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06));

    tp.Write(building + QStringLiteral("/CadastralBlocks"), [&](const XmlNode& parent) {
        context_.AddCadastralBlocks(parent, QStringLiteral("50:12:0101010\r-"), QStringLiteral("здания 1"));
    });
    EXPECT_EQ(tp.Count(building + QStringLiteral("/CadastralBlocks/CadastralBlock")), 2);
    EXPECT_EQ(tp.Value(building + QStringLiteral("/CadastralBlocks/CadastralBlock[2]")), QStringLiteral("-"));
    EXPECT_EQ(context_.strZamech, QStringLiteral("Некорректный кадастровый квартал: '-' здания 1: документ не пройдёт проверку по XML-схеме\r\n"));
    EXPECT_FALSE(tp.Valid(registry_testing::kTp06));
}

TEST_F(BlocksAndSystems, IdentifierOfTheProjectZone) {
    EXPECT_EQ(ExportContext::GetCsId(), QStringLiteral("ID7"));
    Servis::project().bytCoordZoneProject = 1;  // its identifier is "-"
    EXPECT_EQ(ExportContext::GetCsId(), QStringLiteral("ID0"));
    Servis::project().bytCoordZoneProject = 3;  // no such zone
    EXPECT_EQ(ExportContext::GetCsId(), QStringLiteral("ID0"));
    Servis::project().bytCoordZoneProject = 2;
    Servis::project().strCoordSystemProject = QStringLiteral("МСК-77");  // not in the user's list
    EXPECT_EQ(ExportContext::GetCsId(), QStringLiteral("ID0"));
    EXPECT_EQ(Servis::collCoordSystems()->Count(), 1);  // nothing added to the list
}

TEST_F(BlocksAndSystems, CoordinateSystemListsInTheirDocuments) {
    Servis::startup().bytStatusXML = 10;  // the scheme of parcel layout keeps the underscores
    Skeleton scheme(QStringLiteral("schemaparcels01"));
    scheme.Write(QStringLiteral("Coord_Systems"), [&](const XmlNode& root) { context_.AddCoordSystems(root); });
    EXPECT_EQ(scheme.Value(QStringLiteral("Coord_Systems/Coord_System/@Cs_Id")), QStringLiteral("ID7"));
    EXPECT_EQ(scheme.Value(QStringLiteral("Coord_Systems/Coord_System/@Name")), QStringLiteral("МСК-50"));
    // The contours refer to the system by its identifier (xmllint does not check the reference).
    EXPECT_EQ(scheme.Value(QStringLiteral("NewParcels/NewParcel/Entity_Spatial/@Ent_Sys")),
              scheme.Value(QStringLiteral("Coord_Systems/Coord_System/@Cs_Id")));
    EXPECT_TRUE(scheme.Valid(registry_testing::kSchemaParcels01));
    Servis::startup().bytStatusXML = 0;

    Servis::project().bytProjectType = 3;  // map-plan
    ExportContext mapPlan;
    mapPlan.strSpaPrefix = QStringLiteral("Spa1:");
    Skeleton kp(QStringLiteral("mapplan01"));
    kp.Write(QStringLiteral("CoordSystems"), [&](const XmlNode& root) { mapPlan.AddCoordSystems(root); });
    EXPECT_EQ(kp.Value(QStringLiteral("CoordSystems/Spa1:CoordSystem/@CsId")), QStringLiteral("ID7"));
    EXPECT_TRUE(mapPlan.strZamech.isEmpty());

    ExportContext territory;
    territory.strSpaPrefix = QStringLiteral("Spa2:");
    Skeleton tt(QStringLiteral("territorytogkn01"));
    tt.Write(QStringLiteral("CoordSystems"), [&](const XmlNode& root) { territory.AddCoordSystems(root); });
    EXPECT_EQ(tt.Value(QStringLiteral("CoordSystems/Spa2:CoordSystem/@CsId")), QStringLiteral("ID7"));
    EXPECT_TRUE(tt.Valid(registry_testing::kTerritory01));
    // The map-plan skeleton last: its Bound refers to "cs1", so the identifier breaks the reference.
    EXPECT_EQ(kp.Value(QStringLiteral("Object/Bound/EntitySpatial/@EntSys")), QStringLiteral("cs1"));
    kp.WriteInto(QStringLiteral("Object/Bound/EntitySpatial"), [](const XmlNode& element) {
        XmlNode(element).setAttribute(QStringLiteral("EntSys"), QStringLiteral("ID7"));
    });
    EXPECT_TRUE(kp.Valid(registry_testing::kMapPlan01));

    Servis::project().strCoordSystemProject.clear();
    ExportContext unnamed;
    unnamed.strSpaPrefix = QStringLiteral("Spa1:");
    platform::XmlDocument doc;
    unnamed.AddCoordSystems(doc.setDocumentElement(doc.createElement(QStringLiteral("MapPlan"))));
    EXPECT_EQ(unnamed.strZamech, QStringLiteral("Не указано наименование системы координат в данных проекта\r\n"));
}

TEST_F(BlocksAndSystems, CoordinateSystemCodeOfAContour) {
    Skeleton mp(QStringLiteral("mp08-formed"));
    const QString spatial = QStringLiteral("Package/FormParcels/NewParcel/EntitySpatial");
    const auto contour = BlocksCsContour(0, 2'300'000);  // the project's zone 2, easting in zone 2
    mp.WriteInto(spatial, [&](const XmlNode& element) { context_.AddCsCode(element, *contour); });
    EXPECT_EQ(mp.Value(spatial + QStringLiteral("/@CsCode")), QStringLiteral("50.2"));
    EXPECT_EQ(mp.Value(spatial + QStringLiteral("/@Name")), QStringLiteral("МСК-50"));
    EXPECT_TRUE(context_.strZamech.isEmpty());
    EXPECT_FALSE(context_.blnCsNotFound || context_.blnCsNoRegion || context_.blnCsNoZone);
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08));

    // The order the registry refuses: zone first.
    mp.WriteInto(spatial, [](const XmlNode& element) { XmlNode(element).setAttribute(QStringLiteral("CsCode"), QStringLiteral("2.50")); });
    EXPECT_FALSE(mp.Valid(registry_testing::kMp08));

    ListSystem(QStringLiteral("5"));
    mp.WriteInto(spatial, [&](const XmlNode& element) { context_.AddCsCode(element, *contour); });
    EXPECT_EQ(mp.Value(spatial + QStringLiteral("/@CsCode")), QStringLiteral("05.2"));
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08));

    ListSystem(QString());  // no region: the address's
    mp.WriteInto(spatial, [&](const XmlNode& element) { context_.AddCsCode(element, *contour); });
    EXPECT_EQ(mp.Value(spatial + QStringLiteral("/@CsCode")), QStringLiteral("77.2"));
    EXPECT_TRUE(context_.blnCsNoRegion);
    EXPECT_FALSE(context_.blnCsNoZone || context_.blnCsNotFound);
}

TEST_F(BlocksAndSystems, ContoursOutsideTheListAndOutsideTheirZone) {
    platform::XmlDocument doc;
    const XmlNode element = doc.setDocumentElement(doc.createElement(QStringLiteral("EntitySpatial")));

    auto lost = BlocksCsContour(0, 2'300'000);
    lost->CoordSystemKontur = QStringLiteral("МСК-77");
    context_.AddCsCode(element, *lost);
    EXPECT_TRUE(context_.blnCsNotFound);
    EXPECT_EQ(element.attribute(QStringLiteral("CsCode")), QStringLiteral("77.2"));
    EXPECT_EQ(element.attribute(QStringLiteral("Name")), QStringLiteral("МСК-77"));

    ExportContext noZone;
    Servis::project().bytCoordZoneProject = 0;
    noZone.AddCsCode(element, *BlocksCsContour(0, 300'000));
    EXPECT_TRUE(noZone.blnCsNoZone);
    EXPECT_TRUE(noZone.strZamech.isEmpty());  // a zone of 0 is never checked against the points
    Servis::project().bytCoordZoneProject = 2;

    ExportContext zones;
    zones.AddCsCode(element, *BlocksCsContour(0, 3'300'000));        // the project's zone 2, easting in 3
    zones.AddCsCode(element, *BlocksCsContour(2, 3'300'000));        // its own zone 2
    zones.AddCsCode(element, *BlocksCsContour(0, 3'300'000, 30));    // an inner contour
    EXPECT_EQ(zones.strZamech,
              QStringLiteral("Проверьте правильность указания зоны картографической проекции в данных проекта\r\n"
                             "Проверьте правильность указания зоны картографической проекции в данных контура \":ЗУ1\"\r\n"));
}
