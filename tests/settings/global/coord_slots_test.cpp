// The project's coordinate-system texts, the two memory slots of WGS-84 transformations and the
// one-time move of the old transformation variants into the user's systems.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "settings/global/coord_slots.h"
#include "settings/global/global_settings.h"
#include "settings/global/settings_lists.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Variant 3 of the old section with a projection (the flattenings as the fraction and as 0),
// variant 5 without one.
const char* kOldSection =
    "<TransKoor memI-1=\"3\" aP3=\"6378245\" alP3=\"0,00335232986925914\" aW3=\"6378137\" walW3=\"0\" "
    "Ko3=\"1\" lon03=\"38,48333333333\" FE3=\"2250000\" FN3=\"-5712900,566\" dX845=\"23,57\" WGS_Caption5=\"Пустой\"/>";

void WriteSettings(const QString& path, bool declaration) {
    const QString body = S("<root><Setting><Global intPKKconvert=\"3\"/>") + S(kOldSection) + S("</Setting></root>");
    testing_support::WriteBytes(path, (declaration ? S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body : body).toUtf8());
}

class CoordSlots : public testing::Test {
protected:
    CoordSlots() { tavXML::ResetSettingsLists(); }
    void Start() {
        Servis::ResetState();
        tavXML::ResetSettingsLists();
        tavXML::LoadSettings();
    }
    testing_support::TempHome home;
};

}  // namespace

TEST_F(CoordSlots, OldVariantsMoveOnceIntoTheSystemsWithOrWithoutADeclaration) {
    for (bool declaration : {true, false}) {
        SCOPED_TRACE(declaration);
        WriteSettings(tavXML::SettingFilePath(), declaration);
        Start();
        const auto& systems = *Servis::collCoordSystems();
        ASSERT_EQ(systems.Count(), 2);  // the default system and the variant
        const auto moved = systems.Item(2);
        EXPECT_EQ(moved->Name, S("Вариант 3"));
        ASSERT_EQ(moved->collZones.Count(), 1);
        EXPECT_EQ(moved->collZones.Item(1)->Number, 1);
        const auto& t = *moved->collZones.Item(1)->objWGSconvert;
        EXPECT_NEAR(t.alP, 298.3, 1e-9);  // stored as the fraction
        EXPECT_EQ(t.alW, 0);              // 0 stays 0
        EXPECT_EQ(t.FN, -5712900.566);
        const SettingsGlobals& g = Servis::settings();
        EXPECT_EQ(g.bytPKKconvertType, 1);
        EXPECT_EQ(g.strPKKconvertCS, S("Вариант 3"));
        EXPECT_EQ(g.bytPKKconvertCZ, 1);
        EXPECT_EQ(g.bytExpConvertType, 1);
        EXPECT_EQ(g.strExpConvertCS, S("Вариант 3"));
        EXPECT_EQ(g.bytExpConvertCZ, 1);
        EXPECT_EQ(tavXML::GetSettingXML(S("TransKoor"), S("fromOld")), S("1"));
        // The systems were written back: a second start reads them and moves nothing again.
        Start();
        EXPECT_EQ(Servis::collCoordSystems()->Count(), 2);
        EXPECT_EQ(Servis::collCoordSystems()->Item(2)->Name, S("Вариант 3"));
    }
}

TEST_F(CoordSlots, WGSConvertOfTheSlotsAndItsAnnotation) {
    auto system = std::make_shared<tavCoordSystem>();
    system->Name = S("МСК-50");
    system->Region = S("50");
    auto zone = std::make_shared<tavCoordZone>();
    zone->Number = 2;
    zone->objWGSconvert = std::make_shared<tavWGSconvert>();
    zone->objWGSconvert->lon0 = 38.48333333333;
    zone->objWGSconvert->FE = 2250000;
    zone->objWGSconvert->FN = -5712900.566;
    zone->objWGSconvert->Ko = 1;
    zone->objWGSconvert->aP = 6378245;
    zone->objWGSconvert->alP = 298.3;
    zone->objWGSconvert->aW = 6378137;
    zone->objWGSconvert->alW = 298.257223563;
    system->collZones.Add(zone);
    auto zoned = std::make_shared<tavCoordSystem>();
    zoned->Name = S("Местная ЗОНА 4");
    auto zone4 = std::make_shared<tavCoordZone>();
    zone4->Number = 4;
    zone4->objWGSconvert = std::make_shared<tavWGSconvert>();
    zoned->collZones.Add(zone4);
    Servis::collCoordSystems()->Add(system);
    Servis::collCoordSystems()->Add(zoned);

    // Type 1: the zone's own object, annotated; a name already there is kept.
    const auto t = Servis::GetWGSConvert(1, S(" МСК-50 "), 2);
    EXPECT_EQ(t, zone->objWGSconvert);
    EXPECT_EQ(t->Name, S("МСК-50 зона 2"));
    EXPECT_EQ(t->bytRegion, 50);
    EXPECT_EQ(t->bytZone, 2);
    t->Name = S("Своё");
    EXPECT_EQ(Servis::GetWGSConvert(1, S("МСК-50"), 2)->Name, S("Своё"));
    EXPECT_EQ(Servis::GetWGSConvert(1, S("Местная ЗОНА 4"), 4)->Name, S("Местная ЗОНА 4"));
    // Type 0: the project's system and zone; other types, systems and zones: none.
    Servis::project().objCoordSystemProject = system;
    Servis::project().objCoordZoneProject = zone;
    EXPECT_EQ(Servis::GetWGSConvert(0, QString(), 0), zone->objWGSconvert);
    EXPECT_EQ(Servis::GetWGSConvert(2, S("МСК-50"), 2), nullptr);
    EXPECT_EQ(Servis::GetWGSConvert(1, S("МСК-77"), 2), nullptr);
    EXPECT_EQ(Servis::GetWGSConvert(1, S("МСК-50"), 3), nullptr);
    system->Region = S("пятьдесят");
    EXPECT_THROW(Servis::GetWGSConvert(1, S("МСК-50"), 2), AppError);
    system->Region = S("50");

    // Slot 1 naming the system loads usable parameters; naming a missing one loads an empty set.
    auto& g = Servis::settings();
    g.bytExpConvertType = 1;
    g.strExpConvertCS = S("МСК-50");
    g.bytExpConvertCZ = 2;
    EXPECT_TRUE(Servis::LoadWGSConvert(1, false));
    g.strExpConvertCS = S("МСК-77");
    EXPECT_FALSE(Servis::LoadWGSConvert(1, false));
    EXPECT_FALSE(tavCoordinatesConvert::CheckWGSParams(false, false));
    // A set without the local ellipsoid never leaves the transformation loaded before it active.
    g.bytPKKconvertType = 1;
    g.strPKKconvertCS = S("МСК-50");
    g.bytPKKconvertCZ = 2;
    ASSERT_TRUE(Servis::LoadWGSConvert(0, false));
    auto withoutEllipsoid = std::make_shared<tavWGSconvert>(*zone->objWGSconvert);
    withoutEllipsoid->aP = 0;
    zone4->objWGSconvert = withoutEllipsoid;
    g.strExpConvertCS = S("Местная ЗОНА 4");
    g.bytExpConvertCZ = 4;
    EXPECT_FALSE(Servis::LoadWGSConvert(1, false));
    EXPECT_FALSE(tavCoordinatesConvert::CheckWGSParams(false, false));
    g.strExpConvertCS = S("МСК-77");
    // With asking, the user is offered the choice once and the slot is loaded again silently.
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("Параметры перехода в систему WGS-84 не указаны"), platform::vbNo);
    EXPECT_FALSE(Servis::LoadWGSConvert(1, true));
    EXPECT_TRUE(ui->shown().size() == 1);
}

TEST_F(CoordSlots, ProjectSystemTexts) {
    auto& p = Servis::project();
    p.strCoordSystemProject = S("МСК-23");
    p.bytCoordZoneProject = 0;
    EXPECT_EQ(Servis::ZoneNumberText(), QString());
    p.bytCoordZoneProject = 2;
    EXPECT_EQ(Servis::ZoneNumberText(), S("2"));
    EXPECT_EQ(Servis::CoordSystemName(), S("МСК-23"));
    p.objCoordSystemProject = std::make_shared<tavCoordSystem>();  // the bare prefix is no name
    EXPECT_EQ(Servis::CoordSystemName(), S("МСК-23"));
    p.objCoordSystemProject->Name = S("МСК-50");
    EXPECT_EQ(Servis::CoordSystemName(), S("МСК-50"));

    // By land category outside technical plans and map-plans; a row past the table gives nothing.
    auto& table = Servis::settings().arrKatZemli;
    EXPECT_EQ(Servis::CoordSystemByCategory(), QString());
    table.Dim(2, 4);
    table(1, 3) = S("МСК-77");
    p.bytZemli = 1;
    p.bytProjectType = 0;
    EXPECT_EQ(Servis::CoordSystemByCategory(), S("МСК-77"));
    p.bytProjectType = 1;
    EXPECT_EQ(Servis::CoordSystemByCategory(), S("МСК-23"));
    p.bytProjectType = 2;
    p.bytZemli = 5;
    EXPECT_EQ(Servis::CoordSystemByCategory(), QString());
}
