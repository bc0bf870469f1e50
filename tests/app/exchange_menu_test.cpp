// "Прямое взаимодействие...": the item and the toolbar's "Exchange" are enabled for every project,
// and reach the change list editor through the exchange window.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

#include "../controls/modal_runner.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "support/test_env.h"

TEST(MainWindowExchange, ItemAndButtonEnabledForEveryProject) {
    testing_support::TempHome home;
    TAV2 w;
    QAction* item = w.Menu(QStringLiteral("mnuExchange"));
    QAction* button = w.Button(QStringLiteral("Exchange"));
    ASSERT_TRUE(item && button);
    struct Case {
        quint8 type, vidRabot, codeTypeTP;
        bool enabled;
    } cases[] = {{0, 7, 0, true}, {0, 0, 0, true}, {1, 7, 1, true}, {1, 7, 2, true},
                 {1, 7, 0, true}, {1, 7, 3, true}, {3, 7, 1, true}, {0, 8, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.vidRabot) << "/" << int(c.codeTypeTP));
        Servis::Project& p = Servis::project();
        p.bytProjectType = c.type;
        p.bytVidRabot = c.vidRabot;
        p.bytCodeTypeTP = c.codeTypeTP;
        w.SetProjectType();
        EXPECT_EQ(item->isEnabled(), c.enabled);
        EXPECT_EQ(button->isEnabled(), c.enabled);
    }
}

TEST(MainWindowExchange, ButtonReachesTheChangeListEditor) {
    testing_support::TempHome home;
    TAV2 w;
    Servis::Project& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 1;
    p.bytCodeTypeTP = 1;
    w.SetProjectType();
    QStringList seen;
    int rows = -1;
    ScopedModalRunner run([&](QDialog& d) {
        seen << d.objectName() + u':' + d.windowTitle();
        if (auto* gkuis = d.findChild<QPushButton*>(QStringLiteral("cmdGKUIS"))) gkuis->click();
        if (auto* grid = d.findChild<QTableWidget*>(QStringLiteral("fgChanges"))) rows = grid->rowCount();
        d.reject();
    });
    w.Button(QStringLiteral("Exchange"))->trigger();
    EXPECT_EQ(seen, (QStringList{"frmExchange:Прямое взаимодействие", "frmExchangeGKUIS:Перечень изменений"}));
    EXPECT_EQ(rows, 7);  // a structure's list
    EXPECT_EQ(p.strCharacteristicsOKS[1], Servis::DefaultCharacteristicsOKS(1));
}
