// "Контур" over parking spaces in the main window: the premises editor's text written back into
// the selected parking spaces, the question for several contours, and the button's enabling.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/openers.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/lists/kontur_list.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;

namespace {

class PremisesLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TAV2>();
        Servis::settings().intACad = 0;
        Servis::project().bytProjectType = 1;
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
        saved_ = Servis::openers();
        Servis::openers().flats = [this](Servis::FlatsCall& call) {
            ++opened;
            given = call.strFlatsCache;
            EXPECT_TRUE(call.IsMM && call.IsPolMM);
            call.strFlatsCache = answer;
            return true;
        };
    }
    void TearDown() override {
        Servis::openers() = saved_;
        Servis::project().boolSaveZapros = false;
        w.reset();
    }
    std::shared_ptr<tavPolygon> Add(const QString& name, qint32 kind, const QString& mm = QString()) {
        auto& coll = Servis::project().collPolygons;
        auto c = MakeContour(Rect(1000, 2000 + 20 * coll.Count(), 10, 10), kind, name);
        c->MM = mm;
        coll.Add(c, name);
        return c;
    }
    void Select(const QList<int>& rows) {
        w->fgKontur_Update(false, true, true, true, false);
        w->fgKontur->SetRow(rows.first());
        for (int r : rows.mid(1)) w->fgKontur->AddSelected(r);
    }
    std::unique_ptr<TAV2> w;
    testing_support::TempHome home;
    Servis::Openers saved_;
    QString given, answer;
    int opened = 0;
};

}  // namespace

TEST_F(PremisesLaunch, OneParkingSpaceIsWrittenWithoutAQuestion) {
    auto mm = Add(QStringLiteral("ММ1"), 34, QStringLiteral("место"));
    Select({0});
    QPushButton* button = w->PanelButton(QStringLiteral("cmdKontur"));
    ASSERT_TRUE(button->isEnabled());
    answer = QStringLiteral("МЕСТО");  // letter case alone
    button->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(given, QStringLiteral("место"));
    EXPECT_EQ(mm->MM, QStringLiteral("МЕСТО"));
    EXPECT_TRUE(w->boolSaveZapros());
}

TEST_F(PremisesLaunch, SeveralSelectedAskFirstAndTouchOnlyParkingSpaces) {
    auto a = Add(QStringLiteral("ММ1"), 34, QStringLiteral("а"));
    auto b = Add(QStringLiteral("ММ2"), 34, QStringLiteral("б"));
    auto parcel = Add(QStringLiteral("ЗУ"), 0);
    Select({0, 1, 2});
    answer = QStringLiteral("новое");
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Заменить данные всех выделенных машино-мест"), platform::vbNo);
    w->cmdKontur_Click();
    EXPECT_EQ(a->MM, QStringLiteral("а"));
    EXPECT_EQ(b->MM, QStringLiteral("б"));
    EXPECT_FALSE(w->boolSaveZapros());

    ui->ExpectMessage(QStringLiteral("Заменить данные всех выделенных машино-мест"), platform::vbYes);
    w->cmdKontur_Click();
    EXPECT_EQ(a->MM, QStringLiteral("новое"));
    EXPECT_EQ(b->MM, QStringLiteral("новое"));
    EXPECT_EQ(parcel->MM, QString());
    EXPECT_TRUE(w->boolSaveZapros());
}

TEST_F(PremisesLaunch, ButtonFollowsTheSelection) {
    Add(QStringLiteral("ММ1"), 34, QStringLiteral("а"));
    Add(QStringLiteral("Здание"), 95);
    QPushButton* button = w->PanelButton(QStringLiteral("cmdKontur"));
    Select({0});
    EXPECT_TRUE(button->isEnabled());
    // The contour properties editor takes the building.
    Select({1});
    EXPECT_TRUE(button->isEnabled());
    w->fgKontur->ClearSelection();
    EXPECT_FALSE(button->isEnabled());

    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Выберите контур"));
    w->cmdKontur_Click();
    EXPECT_EQ(opened, 0);
}
