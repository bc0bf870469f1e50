// The coordinates table from the main window's menu item and toolbar button.

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "app/tav2.h"
#include "common/project_state.h"
#include "controls/grid/grid_control.h"
#include "controls/modal_runner.h"
#include "model/rules/koor_izm.h"
#include "model/polygon/polygon.h"
#include "settings/xsd_fixture.h"
#include "view/coordinates/frm_koor_izm.h"

TEST(MainWindowKoorIzm, MenuItemAndButtonEditThePointCacheWithOneUndoStep) {
    xsd_testing::RegistryHome home;
    ASSERT_TRUE(home.linked());
    TAV2 w;
    QAction* item = w.Menu(QStringLiteral("mnuObrIzmKoor"));
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    ASSERT_TRUE(w.Button(QStringLiteral("IzmKoor"))->isEnabled());

    auto& project = Servis::project();
    project.PolAll->AddTochka(QStringLiteral("1"), 10, 20);
    int shown = 0;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = qobject_cast<frmKoorIzm*>(&d);
        ASSERT_NE(f, nullptr);
        ++shown;
        EXPECT_EQ(f->PolChange, Servis::project().PolAll);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Координаты активного контура"));
        f->tavFG->TextMatrix(1, KoorIzm::ColX, QStringLiteral("11,5"));
        f->cmdPrinat->click();
    });
    item->trigger();
    EXPECT_EQ(project.PolAll->objTochki->Item(1)->X, 11.5);
    EXPECT_TRUE(w.boolSaveZapros());
    EXPECT_EQ(w.UndoStacks().collUndo().Count(), 1);
    EXPECT_EQ(w.UndoStacks().UndoToolTip(), QStringLiteral("Отменить: Изменение координат"));
    w.Button(QStringLiteral("IzmKoor"))->trigger();
    EXPECT_EQ(shown, 2);
}
