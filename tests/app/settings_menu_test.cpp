// The settings dialog from the main window's menu and toolbar.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "app/tav2.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/modal_runner.h"
#include "view/records/frm_document.h"
#include "view/settings/frm_servis.h"

TEST(MainWindowSettings, MenuItemAndToolbarButtonOpenTheDialogAndOkRefreshesTheTotals) {
    TAV2 w;
    QAction* item = w.Menu(QStringLiteral("mnuToolsServis(0)"));
    ASSERT_TRUE(item->isEnabled());
    ASSERT_TRUE(w.Button(QStringLiteral("Servis"))->isEnabled());
    int shown = 0;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* s = qobject_cast<frmServis*>(&d);
        ASSERT_NE(s, nullptr);
        ++shown;
        s->Control<QWidget>(QStringLiteral("optOkruglType(2)"))->setProperty("checked", true);
        s->cmdOK->click();
    });
    item->trigger();
    EXPECT_EQ(Servis::settings().bytOkruglType, 2);
    w.Button(QStringLiteral("Servis"))->trigger();
    EXPECT_EQ(shown, 2);
}

// The engineer page's document button opens the document editor the main window installed, in
// the passport context.
TEST(MainWindowSettings, TheEngineerDocumentOpensTheDocumentEditor) {
    TAV2 w;
    int editors = 0;
    ScopedModalRunner runner([&](QDialog& d) {
        if (auto* s = qobject_cast<frmServis*>(&d)) {
            ASSERT_TRUE(s->cmdKIDocument->isEnabled());
            s->cmdKIDocument->click();
            s->cmdCancel_Click();
        } else if (auto* doc = qobject_cast<frmDocument*>(&d)) {
            ++editors;
            EXPECT_EQ(frmDocument::data().bytStatus, 6);
            EXPECT_EQ(doc->txtName->text(), QStringLiteral("Паспорт"));
            doc->cmdClose_Click();
        }
    });
    w.Menu(QStringLiteral("mnuToolsServis(0)"))->trigger();
    EXPECT_EQ(editors, 1);
}
