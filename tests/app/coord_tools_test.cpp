// The main window's project-wide coordinate tools: the transformation and the fixed conversions
// over contours, point cache, active contour and initial points (each point once, one undo step),
// rounding, the north-west rebuild and the renaming with their questions, the menu items, and
// adding list points to the initial points.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <cmath>
#include <numbers>

#include "../model/polygon_builders.h"
#include "shown_main_window.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/main_window.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/lists/point_list.h"
#include "view/lists/tav2_lists.h"

using model_test::MakeContour;
using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class CoordTools : public ShownMainWindow {
protected:
    void TearDown() override {
        ui->Clear();
        ShownMainWindow::TearDown();
    }
    qsizetype UndoCount() const { return w->UndoStacks().collUndo().Count(); }

    ScopedScriptedUi ui;
};

// Two contours sharing the point object (10, 0), which the first holds twice and the point cache
// holds too; the active contour and the initial points have their own (0, 10) and (10, 0).
struct SharedPoints {
    std::shared_ptr<tavTochka> shared;
    QList<std::shared_ptr<tavTochka>> all;
    SharedPoints() {
        auto& pr = Servis::project();
        auto a = MakeContour({{10, 0}, {0, 10}, {5, 5}}, 5, S("А"));
        shared = a->objTochki->Item(1);
        a->objTochki->Add(shared);
        auto b = MakeContour({{20, 20}}, 5, S("Б"));
        b->objTochki->Add(shared);
        pr.collPolygons.Add(a, a->Name);
        pr.collPolygons.Add(b, b->Name);
        pr.PolAll->objTochki->Add(shared);
        pr.PolAc->AddTochka(S("7"), 0, 10);
        if (!pr.objIshPunkty) pr.objIshPunkty = std::make_shared<tavIshPunkty>();
        pr.objIshPunkty->Import(S("пп1\t\t\t10\t0\t\t\t"));
        for (const auto& c : pr.collPolygons)
            for (const auto& p : *c->objTochki) all << p;
        all << pr.PolAc->objTochki->Item(1) << pr.objIshPunkty->collIshPunkty.Item(1)->Tochka;
    }
};

}  // namespace

TEST_F(CoordTools, TransformationMovesEveryObjectOnceAsOneUndoStep) {
    SharedPoints pts;
    auto& pr = Servis::project();
    // Kind 1: a quarter turn with scale 1 about (0, 0), carried to (100, 200).
    tavCoordinatesConvert::TransKoorParams& t = tavCoordinatesConvert::state().trans;
    t = {};
    t.Type = 1;
    t.A = std::numbers::pi / 2;
    t.M = 1;
    t.Xend = 100;
    t.Yend = 200;
    const qsizetype undo = UndoCount();
    w->SetModified(false);
    controls::mainWindow().mnuToolsConvert_Click(10);  // as the transformation dialog's OK runs it

    auto at = [](const tavTochka& p, double x, double y) { return std::abs(p.X - x) < 1e-9 && std::abs(p.Y - y) < 1e-9; };
    EXPECT_TRUE(at(*pts.shared, 100, 210)) << pts.shared->X << " " << pts.shared->Y;
    const auto& a = pr.collPolygons.Item(1)->objTochki;
    EXPECT_TRUE(at(*a->Item(2), 90, 200));
    EXPECT_TRUE(at(*a->Item(3), 95, 205));
    EXPECT_TRUE(at(*pr.collPolygons.Item(2)->objTochki->Item(1), 80, 220));
    EXPECT_TRUE(at(*pr.PolAc->objTochki->Item(1), 90, 200));
    EXPECT_TRUE(at(*pr.objIshPunkty->collIshPunkty.Item(1)->Tochka, 100, 210));
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Конвертирование координат"));
    EXPECT_TRUE(w->boolSaveZapros());

    // The undo step brings back every object, the initial points included.
    w->mnuVidUndo_Click();
    EXPECT_TRUE(at(*pr.collPolygons.Item(1)->objTochki->Item(1), 10, 0));
    EXPECT_TRUE(at(*pr.PolAc->objTochki->Item(1), 0, 10));
    EXPECT_TRUE(at(*pr.objIshPunkty->collIshPunkty.Item(1)->Tochka, 10, 0));
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(CoordTools, FixedConversionsThereAndBackAndRounding) {
    SharedPoints pts;
    QList<std::pair<double, double>> start;
    for (const auto& p : pts.all) start << std::pair{p->X, p->Y};
    // City -> МСК-50 by the menu item, then back.
    w->Menu(S("mnuToolsConvert(1)"))->trigger();
    EXPECT_GT(std::abs(pts.shared->X - 10), 1000);
    w->Menu(S("mnuToolsConvert(3)"))->trigger();
    for (int i = 0; i < pts.all.size(); ++i) {
        EXPECT_NEAR(pts.all[i]->X, start[i].first, 1e-6) << i;
        EXPECT_NEAR(pts.all[i]->Y, start[i].second, 1e-6) << i;
    }

    // Rounding: No changes nothing and records nothing; Yes rounds; again silently changes nothing.
    Servis::settings().bytOkruglType = 1;
    Servis::settings().intOkruglCount = 2;
    QSet<tavTochka*> moved;
    for (const auto& p : pts.all)
        if (!moved.contains(p.get())) {
            moved.insert(p.get());
            p->X += 0.123456;
        }
    const qsizetype undo = UndoCount();
    const QString question = S("Округлить координаты всех точек в проекте до 2 знаков после запятой?");
    ui->ExpectMessage(question, platform::vbNo);
    w->Menu(S("mnuToolsOkrugl"))->trigger();
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_NEAR(pts.shared->X, 10.123456, 1e-6);
    ui->ExpectMessage(question, platform::vbYes);
    w->Menu(S("mnuToolsOkrugl"))->trigger();
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Округление координат"));
    QList<double> once;
    for (const auto& p : pts.all) once << p->X;
    EXPECT_DOUBLE_EQ(Servis::project().objIshPunkty->collIshPunkty.Item(1)->X(), 10.12);
    w->ToolsOkrugl(true);
    for (int i = 0; i < pts.all.size(); ++i) EXPECT_EQ(pts.all[i]->X, once[i]) << i;
}

TEST_F(CoordTools, RebuildAndRenamingAskNothingWithTheirFlagAndRecordOneStepEach) {
    auto& pr = Servis::project();
    auto c = MakeContour({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 5, QString());
    pr.collPolygons.Add(c);
    struct Case {
        void (TAV2::*run)(bool);
        const char* item;
        const char* question;
        const char* step;
    } cases[] = {
        {&TAV2::ToolsTochkiN_E, "mnuToolsTochkiN_E", "Перестроить точки в контурах начиная с Северо-Западной?",
         "Отменить: Перестроение точек контуров с Северо-Западной"},
        {&TAV2::ToolsAutoNumPolygons, "mnuToolsAutoNumPolygons", "Переименовать контуры автоматически?",
         "Отменить: Автоматическое переименование контуров"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item);
        const qsizetype undo = UndoCount();
        (w.get()->*k.run)(true);  // the scripted Ui fails on any question
        EXPECT_EQ(UndoCount(), undo + 1);
        EXPECT_EQ(w->UndoStacks().UndoToolTip(), S(k.step));
        EXPECT_TRUE(w->boolSaveZapros());
        ui->ExpectMessage(S(k.question), platform::vbNo);
        w->Menu(QString::fromLatin1(k.item))->trigger();
        EXPECT_EQ(UndoCount(), undo + 1);
    }
    EXPECT_FALSE(c->Name.isEmpty());  // renamed
    ASSERT_NE(w->SubMenu(S("mnuToolsConvertAll")), nullptr);
    EXPECT_EQ(w->SubMenu(S("mnuToolsConvertAll"))->actions().size(), 4);
    EXPECT_TRUE(w->Menu(S("mnuToolsUtilits(0)"))->isEnabled());
    EXPECT_EQ(w->Menu(S("mnuToolsUtilits(0)"))->shortcut(), QKeySequence(S("Ctrl+U")));
    EXPECT_TRUE(w->Menu(S("mnuToolsUtilits(1)"))->isEnabled());
    EXPECT_TRUE(w->Menu(S("mnuToolsUtilits(2)"))->isEnabled());
    EXPECT_TRUE(w->Menu(S("mnuKoorConvert"))->isEnabled());
}

TEST_F(CoordTools, PointsAddedToTheInitialPointsMarkTheProjectModified) {
    auto& pr = Servis::project();
    pr.PolAll->AddTochka(S("1"), 100, 200);
    pr.PolAll->AddTochka(S("2"), 110, 200);
    w->fgAllZap();
    w->fgAll->setFocus();
    w->fgAll->SelectRows({0, 1});
    w->Lists()->lstPrepareMenu();
    ASSERT_TRUE(w->Lists()->mnuLstAll->findChild<QAction*>(S("mnuLstAllIsh"))->isEnabled());
    w->SetModified(false);
    w->Lists()->mnuLstAllIsh_Click();
    ASSERT_EQ(pr.objIshPunkty->collIshPunkty.Count(), 2);
    EXPECT_EQ(pr.objIshPunkty->collIshPunkty.Item(2)->Name(), S("2"));
    EXPECT_TRUE(w->boolSaveZapros());
}
