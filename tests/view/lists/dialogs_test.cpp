// The zone-replacement dialog on its own.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "../../controls/modal_runner.h"
#include "common/project_state.h"
#include "controls/grid/grid_control.h"
#include "support/test_env.h"
#include "view/lists/frm_replace_coord_zone.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(ReplaceCoordZone, ItemsWarningAndAnswer) {
    testing_support::TempHome home;
    Servis::project().bytCoordZoneProject = 3;
    frmReplaceCoordZone f;
    f.strTitle = S("Заменить полигон 'ЗУ1' активным полигоном?");
    f.blnDelta = true;
    std::function<void(frmReplaceCoordZone&)> work;
    ScopedModalRunner run([&](QDialog& d) { work(static_cast<frmReplaceCoordZone&>(d)); });
    const auto choose = [](frmReplaceCoordZone& f, int i) {
        f.cboCoordZone->setCurrentIndex(i);
        f.cboCoordZone_Click();
        return !f.lblDelta->isHidden();
    };
    work = [&](frmReplaceCoordZone& f) {
        EXPECT_EQ(f.windowTitle(), f.strTitle);
        ASSERT_EQ(f.cboCoordZone->count(), 11);
        EXPECT_EQ(f.cboCoordZone->itemText(0), S("Заменить координаты всех зон"));
        EXPECT_EQ(f.cboCoordZone->itemText(3), S("Зона № 3 (основная зона проекта)"));
        EXPECT_EQ(f.cboCoordZone->itemText(4), S("Зона № 4"));
        EXPECT_TRUE(f.lblDelta->isHidden());
        EXPECT_TRUE(choose(f, 3));
        EXPECT_FALSE(choose(f, 0));
        EXPECT_TRUE(choose(f, 10));
        choose(f, 3);
        f.cmdPrinat_Click();
    };
    EXPECT_EQ(f.Show(), 3);

    // Equal point counts never warn; Cancel after a choice answers -1.
    f.blnDelta = false;
    work = [&](frmReplaceCoordZone& f) {
        EXPECT_FALSE(choose(f, 5));
        f.cmdClose_Click();
    };
    EXPECT_EQ(f.Show(), -1);
}
