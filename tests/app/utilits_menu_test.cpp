// The contour-utilities window from the main window's "Утилиты..." (Ctrl+U): its commands reach
// the main window, and a removal rebuilds the contour list with one undo step.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "app/tav2.h"
#include "common/project_state.h"
#include "controls/modal_runner.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/lists/kontur_list.h"
#include "view/utilities/frm_utilits.h"
#include "view/utilities/utilits_hooks.h"

namespace {

std::shared_ptr<tavPolygon> Square(const QString& name, double x, double y) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->TipPod = 5;
    int i = 0;
    for (const auto& [px, py] : {std::pair{x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}})
        p->AddTochka(QString::number(++i), px, py);
    p->KalkMaxMin(true);
    return p;
}

}  // namespace

TEST(MainWindowUtilits, TheMenuItemOpensTheWindowWiredToTheMainWindow) {
    testing_support::TempHome home;
    TAV2 w;
    QAction* item = w.Menu(QStringLiteral("mnuToolsUtilits(0)"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
    auto& contours = Servis::project().collPolygons;
    contours.Add(Square(QStringLiteral("A"), 0, 0), QStringLiteral("A"));
    contours.Add(Square(QStringLiteral("B"), 0, 0), QStringLiteral("B"));
    w.fgKontur_Update(false, true, true, true, true);
    ASSERT_EQ(w.fgKontur->rowCount(), 2);

    int shown = 0;
    testing_support::ScopedScriptedUi ui;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = qobject_cast<frmUtilits*>(&d);
        if (!f) return;
        ++shown;
        EXPECT_EQ(f->bytStatus, 0);
        // The rounding is the main window's command, with its question.
        ui->ExpectMessage(QStringLiteral("Округлить координаты всех точек в проекте"), platform::vbNo);
        f->cmdOkrugl->click();
        EXPECT_EQ(ui->pending(), 0);
        // The removal of duplicates rebuilds the list, one undo step.
        ui->ExpectMessage(QStringLiteral("Удалить дубликаты контуров"), platform::vbYes);
        f->cmdDeleteDouble->click();
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("Удалено контуров: 1"));
        EXPECT_EQ(w.fgKontur->rowCount(), 1);
        f->close();
    });
    item->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(contours.Count(), 1);
    EXPECT_EQ(w.UndoStacks().UndoToolTip(), QStringLiteral("Отменить: Удаление дубликатов контуров"));
    // The window's hooks live only while it is open.
    EXPECT_FALSE(Utilits::hooks().ToolsOkrugl);
    EXPECT_FALSE(Utilits::hooks().fgKontur_Update);
}
