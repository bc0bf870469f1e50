// The portal exchange window: "Перечень изменений" shown for the plans of registered objects,
// enabled by its opener slot, and a failed opening of the change list reported.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/openers.h"
#include "support/scripted_ui.h"
#include "view/registry/frm_exchange.h"

using testing_support::ScopedScriptedUi;

namespace {

// The opener table as the test leaves it is put back afterwards.
class ExchangeOpeners {
public:
    ExchangeOpeners() : saved_(Servis::openers()) {}
    ~ExchangeOpeners() { Servis::openers() = saved_; }

private:
    Servis::Openers saved_;
};

}  // namespace

TEST(ExchangeWindow, ChangeListButtonForThePlansOfRegisteredObjects) {
    ExchangeOpeners openers;
    Servis::openers().changeList = [] {};
    struct Case {
        quint8 type, vidRabot, codeTypeTP;
        bool shown;
    } cases[] = {
        {0, 7, 0, true},  {0, 10, 0, true}, {0, 0, 0, false}, {0, 9, 0, false}, {1, 0, 1, true}, {1, 0, 2, true},
        {1, 7, 0, false}, {1, 7, 3, false}, {3, 7, 1, false}, {4, 7, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.vidRabot) << "/" << int(c.codeTypeTP));
        Servis::Project& p = Servis::project();
        p.bytProjectType = c.type;
        p.bytVidRabot = c.vidRabot;
        p.bytCodeTypeTP = c.codeTypeTP;
        // The kind list on the plan the project sends (the fourth kind).
        p.bytReqType = 3;
        EXPECT_EQ(frmExchange::IsChangeListRequest(), c.shown);
        frmExchange w;
        w.Form_Load();
        EXPECT_EQ(w.cmdGKUIS->isVisibleTo(&w), c.shown);
        EXPECT_TRUE(w.cmdGKUIS->isEnabled());
        // A request for data or for additional documents takes no change list.
        for (int kind : {0, 1, 2, 4, 5}) {
            w.cboType->setCurrentIndex(kind);
            EXPECT_FALSE(w.cmdGKUIS->isVisibleTo(&w)) << kind;
        }
        w.cboType->setCurrentIndex(3);
        EXPECT_EQ(w.cmdGKUIS->isVisibleTo(&w), c.shown);
    }
}

TEST(ExchangeWindow, ChangeListButtonCallsItsSlotAndReportsAFailure) {
    ExchangeOpeners openers;
    Servis::project().bytProjectType = 1;
    Servis::project().bytCodeTypeTP = 1;
    Servis::project().bytReqType = 3;
    Servis::openers().changeList = nullptr;
    frmExchange w;
    w.Form_Load();
    EXPECT_FALSE(w.cmdGKUIS->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Прямое взаимодействие"));

    int calls = 0;
    Servis::openers().changeList = [&calls] {
        if (++calls == 2) Servis::Raise(13, QStringLiteral("Несоответствие типа"));
    };
    w.Form_Load();
    ASSERT_TRUE(w.cmdGKUIS->isEnabled());
    w.cmdGKUIS->click();
    EXPECT_EQ(calls, 1);
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Ошибка: Несоответствие типа(13)"));
    w.cmdGKUIS->click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ui->pending(), 0);
}
