#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/text.h"
#include "settings/global/global_settings.h"
#include "settings/setting_file.h"
#include "settings/global/settings_lists.h"
#include "support/test_env.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList SystemNames() {
    QStringList names;
    for (const auto& s : *tavXML::settingsLists().collCoordSystems) names << s->Name;
    return names;
}

std::shared_ptr<tavFindUchet> Tracked(const char* file, const char* kn) {
    auto r = std::make_shared<tavFindUchet>();
    r->ProjectFile = S(file);
    r->KN = S(kn);
    r->Response = S("{\"a\":1}");
    return r;
}

class SettingsLists : public testing::Test {
protected:
    SettingsLists() { tavXML::ResetSettingsLists(); }
    testing_support::TempHome home;
};

}  // namespace

TEST_F(SettingsLists, CoordinateSystemsOfTheEarlierList) {
    tavXML::LoadCoordSystems();
    EXPECT_EQ(SystemNames(), QStringList{S("МСК-50")});

    ASSERT_TRUE(tavXML::SaveSettingXML(S("Project"), S("strListCoordSystem"), Servis::EncodeCR(S("МСК-77\rМСК-50"))));
    tavXML::LoadCoordSystems();
    EXPECT_EQ(SystemNames(), (QStringList{S("МСК-77"), S("МСК-50")}));
    // Each with the region a stored system without its region takes, as the editor shows it: the
    // documents' coordinate-system codes need it from the first start on.
    for (const auto& system : *tavXML::settingsLists().collCoordSystems)
        EXPECT_EQ(system->Region, system->Name.right(2)) << system->Name.toStdString();

    ASSERT_TRUE(tavXML::SaveSettingXML(S("Project"), S("strListCoordSystem"), QString()));
    Servis::project().strCoordSystemProject = S("МСК-23");
    tavXML::LoadCoordSystems();
    EXPECT_EQ(SystemNames(), QStringList{S("МСК-23")});
    Servis::project().strCoordSystemProject = S(" - ");
    tavXML::LoadCoordSystems();
    EXPECT_EQ(SystemNames(), QStringList{S("МСК-50")});
    EXPECT_EQ(Servis::project().strCoordSystemProject, S("МСК-50"));
}

TEST_F(SettingsLists, CoordinateSystemsSavedAndReadBack) {
    auto systems = std::make_shared<CoordSystemList>();
    for (const char* name : {"МСК-50", "МСК-77"}) {
        auto s = std::make_shared<tavCoordSystem>();
        s->Name = S(name);
        s->collZones.Add(std::make_shared<tavCoordZone>());
        systems->Add(s);
    }
    tavXML::SaveCoordSystems(systems);
    EXPECT_EQ(tavXML::settingsLists().collCoordSystems, systems);  // the same list, not a copy
    tavXML::ResetSettingsLists();
    tavXML::LoadCoordSystems();
    EXPECT_EQ(SystemNames(), (QStringList{S("МСК-50"), S("МСК-77")}));
    EXPECT_EQ(tavXML::settingsLists().collCoordSystems->Item(2)->collZones.Count(), 1);

    // an empty list writes an empty section and is the program's list at once, as after a load
    tavXML::SaveCoordSystems(std::make_shared<CoordSystemList>());
    EXPECT_TRUE(SystemNames().isEmpty());
    EXPECT_FALSE(tavXML::GetSection(S("CoordSystems")).isNull());
    tavXML::LoadCoordSystems();
    EXPECT_TRUE(SystemNames().isEmpty());
}

TEST_F(SettingsLists, BasemapSources) {
    tavXML::LoadWMSsettings();
    ASSERT_EQ(tavXML::settingsLists().collWMSsettings.Count(), 1);
    const auto osm = tavXML::settingsLists().collWMSsettings.Item(1);
    EXPECT_EQ(osm->Name, S("OpenStreetMap"));
    EXPECT_EQ(osm->Connection, S("http://{S}.tile.openstreetmap.org/{Z}/{X}/{Y}.png"));
    EXPECT_FALSE(osm->IsEmpty());

    // a stored source is read back whole; one read part way is kept
    tavWMSsetting raster;
    raster.Name = S("Ортофото");
    raster.TypeConnection = 1;
    raster.FileRaster = S("/data/ortho");
    raster.CutRaster = true;
    platform::XmlDocument doc;
    platform::XmlNode section = doc.setDocumentElement(doc.createElement(S("WMSsettings")));
    section.appendChild(raster.Save());
    platform::XmlNode broken = section.appendChild(tavWMSsetting::DefaultSource().Save());
    broken.setAttribute(S("TransparentRaster"), S("может быть"));
    ASSERT_TRUE(tavXML::ReplaceSection(section));
    tavXML::LoadWMSsettings();
    const auto& sources = tavXML::settingsLists().collWMSsettings;
    ASSERT_EQ(sources.Count(), 2);
    EXPECT_EQ(sources.Item(1)->NameToList(), S("Ортофото.  Растровая подложка: /data/ortho"));
    EXPECT_TRUE(sources.Item(1)->CutRaster);
    EXPECT_EQ(sources.Item(1)->Save().toString(), raster.Save().toString());
    EXPECT_EQ(sources.Item(2)->Name, S("OpenStreetMap"));
}

TEST_F(SettingsLists, TrackingLists) {
    EXPECT_TRUE(tavXML::LoadFindUchetList(S("FindUchetAll")).isEmpty());
    tavXML::FindUchetList records;
    records.Add(Tracked("/p/a.tv3", "50:30:0000000:1"), S("/p/a.tv3"));
    records.Add(Tracked("/p/b.tv3", "50:30:0000000:2"), S("/p/b.tv3"));
    const platform::XmlNode unsaved = tavXML::FindUchetToXML(S("FindUchetAll"), records, false);
    EXPECT_EQ(unsaved.childElements(S("FindUchet")).size(), 2);
    EXPECT_FALSE(QFile::exists(tavXML::SettingFilePath()));

    // the same project twice: the first record read is kept
    platform::XmlNode element = tavXML::FindUchetToXML(S("FindUchetAll"), records, false);
    element.appendChild(Tracked("/p/a.tv3", "другой").get()->Save());
    ASSERT_TRUE(tavXML::ReplaceSection(element));
    tavXML::FindUchetToXML(S("ArchiveProjects"), records, true);
    const tavXML::FindUchetList read = tavXML::LoadFindUchetList(S("FindUchetAll"));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Item(S("/p/a.tv3"))->KN, S("50:30:0000000:1"));
    EXPECT_EQ(read.Item(2)->Response, S("{\"a\":1}"));
    EXPECT_EQ(read.Item(2)->Save().toString(), records.Item(2)->Save().toString());
    EXPECT_EQ(tavXML::LoadFindUchetList(S("ArchiveProjects")).Count(), 2);

    tavXML::LoadSettings();
    EXPECT_EQ(tavXML::settingsLists().collFindUchetAll.Count(), 2);
    EXPECT_EQ(tavXML::settingsLists().collArchiveProjects.Count(), 2);
}

// The systems the settings loader reads and those the editor saves are the ones the project's
// system is looked up in.
TEST_F(SettingsLists, FindCoordSystemSearchesTheLoadedAndTheSavedSystems) {
    auto systems = std::make_shared<CoordSystemList>();
    auto s77 = std::make_shared<tavCoordSystem>();
    s77->Name = S("МСК-77");
    systems->Add(s77);
    tavXML::SaveCoordSystems(systems);
    EXPECT_EQ(Servis::FindCoordSystem(S("МСК-77"), false), s77);

    tavXML::ResetSettingsLists();
    EXPECT_EQ(Servis::FindCoordSystem(S("МСК-77"), false), nullptr);
    tavXML::LoadSettings();
    const auto found = Servis::FindCoordSystem(S("МСК-77"), false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name, S("МСК-77"));
    EXPECT_EQ(found, tavXML::settingsLists().collCoordSystems->Item(1));
}
