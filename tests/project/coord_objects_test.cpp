// The project's coordinate-system and zone objects, built by a read and by the new-project defaults.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "geometry/coords/coord_system.h"
#include "project/project_defaults.h"
#include "project/project_reader.h"
#include "project_test_util.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The user's list: МСК-77 with zones 1 and 2, the later zone 2 a second entry of that number.
std::shared_ptr<tavCoordSystem> UserSystem() {
    auto system = std::make_shared<tavCoordSystem>();
    system->Name = S("МСК-77");
    for (quint8 n : {1, 2, 2}) {
        auto z = std::make_shared<tavCoordZone>();
        z->Number = n;
        system->collZones.Add(z);
    }
    Servis::collCoordSystems() = std::make_shared<CoordSystemList>(CoordSystemList{system});
    return system;
}

}  // namespace

TEST(ProjectCoordObjects, AReadBuildsThemFromTheFilesSystemAndZone) {
    const auto system = UserSystem();
    project_test::FileBuilder file;
    file.Tag(103, S("МСК-77")).Tag(216, S("2"));
    ASSERT_TRUE(ProjectFile::ParseProject(file.Lines()));
    const auto& p = Servis::project();
    EXPECT_EQ(p.objCoordSystemProject, system);
    EXPECT_EQ(p.objCoordZoneProject, system->collZones.Item(2));  // the first zone of the number
}

TEST(ProjectCoordObjects, WithoutTheSystemOrTheZoneTheyAreEmpty) {
    const auto system = UserSystem();
    Servis::Project p;
    struct Case {
        const char* name;
        quint8 zone;
        const char* systemName;
        bool listed;
    };
    const Case cases[] = {{"МСК-77", 5, "МСК-77", true}, {" МСК-23 ", 1, "МСК-23", false}, {"МСК-", 1, "МСК-", false}};
    for (const Case& c : cases) {
        p.strCoordSystemProject = S(c.name);
        p.bytCoordZoneProject = c.zone;
        ProjectFile::BuildCoordObjects(p);
        EXPECT_EQ(p.objCoordSystemProject->Name, S(c.systemName)) << c.name;
        EXPECT_EQ(p.objCoordSystemProject == system, c.listed) << c.name;
        EXPECT_EQ(p.objCoordZoneProject->Number, 0) << c.name;
        EXPECT_FALSE(p.objCoordZoneProject->IsWGS()) << c.name;
    }
    EXPECT_EQ(system->Name, S("МСК-77"));

    // The new-project defaults build them too.
    const auto next = ProjectFile::NewProject(p);
    ASSERT_NE(next->objCoordSystemProject, nullptr);
    EXPECT_EQ(next->objCoordSystemProject->Name, S("МСК-50"));
}
