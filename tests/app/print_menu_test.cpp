// "Печать...": the menu item, Ctrl+P and the toolbar's "Print" open the print form on the map's
// centre; while it is open the view is the sheet's, afterwards the map's again.

#include <gtest/gtest.h>

#include <QAction>
#include <QtTest/QTest>

#include "../controls/modal_runner.h"
#include "common/state.h"
#include "controls/preview/print_preview.h"
#include "model/point/point.h"
#include "shown_main_window.h"
#include "view/print/frm_print.h"
#include "support/test_env.h"

using PrintMenu = ShownMainWindow;

TEST_F(PrintMenu, TheItemTheKeyAndTheButtonOpenTheSheetAndTheMapGetsItsViewBack) {
    QAction* item = w->Menu(QStringLiteral("mnuFilePrint"));
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    ASSERT_TRUE(w->Button(QStringLiteral("Print"))->isEnabled());
    const Servis::ViewTransform before = Servis::view();
    const auto centre = w->GetPositionCentr();
    ASSERT_TRUE(centre);

    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = dynamic_cast<frmPrint*>(&d);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->tochkaCentr);
        EXPECT_DOUBLE_EQ(f->tochkaCentr->X, centre->X);
        EXPECT_DOUBLE_EQ(f->tochkaCentr->Y, centre->Y);
        f->Form_Activate();  // as on its first showing: the sheet composed
        EXPECT_EQ(f->compositions, 1);
        EXPECT_NEAR(Servis::view().ViewWidth, f->tavPP->Document().PageWidth() * 10, 0.5);
        EXPECT_NE(Servis::view().ViewWidth, before.ViewWidth);
        d.reject();
    });
    item->trigger();
    EXPECT_EQ(runner.shown, 1);
    w->activateWindow();  // the main window active again, as when the sheet's window closes
    // However long the platform takes to say so: a state waited for, not a time.
    testing_support::ProcessEventsUntil([&] { return w->isActiveWindow(); });
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(runner.shown, 2);
    w->Button(QStringLiteral("Print"))->trigger();
    EXPECT_EQ(runner.shown, 3);

    const Servis::ViewTransform& after = Servis::view();
    EXPECT_EQ(after.ViewScale, before.ViewScale);
    EXPECT_EQ(after.ViewWorldX0, before.ViewWorldX0);
    EXPECT_EQ(after.ViewScreenX0, before.ViewScreenX0);
    EXPECT_EQ(after.ViewWidth, before.ViewWidth);
    EXPECT_EQ(after.ViewHeight, before.ViewHeight);
    EXPECT_EQ(after.dblPixelsPerMMX, before.dblPixelsPerMMX);
    EXPECT_EQ(after.dblPixelsPerMMY, before.dblPixelsPerMMY);
}
