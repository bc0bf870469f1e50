#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/tav2.h"
#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/polygon/polygon.h"
#include "settings/xsd_dictionaries.h"
#include "settings/xsd_fixture.h"

using namespace tavXSD;

// The window is built and drawn with only the few tables it reads; the first reader after it is
// shown gets every table, as a load at the start gives them, and the new project holds the
// defaults those tables give.
TEST(StartDictionaries, TheFirstReaderAfterTheWindowIsShownGetsEveryTable) {
    xsd_testing::RegistryHome home;
    ASSERT_TRUE(home.linked());
    LoadDictionaries();
    const Dictionaries expected = dicts();
    ASSERT_GT(expected.dicDocuments.Rows(), 0);
    ASSERT_GT(expected.dicWall.Rows(), 0);
    ResetDictionaries();

    auto w = std::make_unique<TAV2>();
    Servis::settings().intACad = 0;  // no first-start probe window
    EXPECT_TRUE(DictionariesPending());
    w->show();
    QApplication::processEvents();

    const Dictionaries& d = dicts();
    EXPECT_FALSE(DictionariesPending());
#define VEMORA_EXPECT_SAME(name) EXPECT_EQ(d.name, expected.name) << #name;
    VEMORA_DICTIONARY_TABLES(VEMORA_EXPECT_SAME)
#undef VEMORA_EXPECT_SAME

    const Servis::Project& p = Servis::project();
    ASSERT_TRUE(p.PolAll);
    EXPECT_FALSE(p.PolAll->Assignation_Code.isEmpty());
    EXPECT_EQ(p.PolAll->Assignation_Code, tavPolygon::DefaultAssignationCode());
    EXPECT_EQ(p.PolAll->Key_Parameter_Type, tavPolygon::DefaultKeyParameterType());
    EXPECT_EQ(p.PolAll->Method, tavPolygon::DefaultMethod());
    ASSERT_TRUE(p.objAddress);
    EXPECT_FALSE(p.objAddress->Level1Type.isEmpty());
    EXPECT_TRUE(p.objAddress->HasNewDefaults());
    w.reset();
}
