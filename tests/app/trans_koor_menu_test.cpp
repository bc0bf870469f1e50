// The transformation dialog from the main window's menu: the user's variant moves every point of
// the project by OK, as one undo step; Cancel moves nothing; a result the project file could not
// hold moves nothing.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <cmath>
#include <limits>

#include "../model/polygon_builders.h"
#include "controls/modal_runner.h"
#include "controls/tav_text.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/coordinates/frm_trans_koor.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

void Type(tavText* box, const QString& text) {
    box->txt->selectAll();
    QTest::keyClicks(box->txt, text);
}

bool At(const tavTochka& p, double x, double y) { return std::abs(p.X - x) < 1e-9 && std::abs(p.Y - y) < 1e-9; }

}  // namespace

using TransKoorMenu = ShownMainWindow;

TEST_F(TransKoorMenu, RotationOfTheChosenVariantMovesTheWholeProject) {
    auto& pr = Servis::project();
    auto a = model_test::MakeContour({{10, 0}, {0, 10}}, 5, S("А"));
    pr.collPolygons.Add(a, a->Name);
    pr.PolAll->objTochki->Add(a->objTochki->Item(1));
    pr.PolAc->AddTochka(S("7"), 0, 10);
    if (!pr.objIshPunkty) pr.objIshPunkty = std::make_shared<tavIshPunkty>();
    pr.objIshPunkty->Import(S("пп1\t\t\t10\t0\t\t\t"));
    const qsizetype undo = w->UndoStacks().collUndo().Count();

    QAction* item = w->Menu(S("mnuKoorConvert"));
    ASSERT_NE(item, nullptr);
    {
        // Typed into variant 3 and cancelled: stored, but nothing moves.
        ScopedModalRunner runner([](QDialog& d) {
            auto& f = dynamic_cast<frmTransKoor&>(d);
            EXPECT_EQ(f.bytStatus, 0);
            f.optMem[3]->click();
            f.sstTrans->setCurrentIndex(1);
            Type(f.txtA, S("90"));
            Type(f.txtXend, S("100"));
            Type(f.txtYend, S("200"));
            f.cmdClose->click();
        });
        item->trigger();
        ASSERT_EQ(runner.shown, 1);
        EXPECT_TRUE(At(*a->objTochki->Item(1), 10, 0));
        EXPECT_EQ(w->UndoStacks().collUndo().Count(), undo);
    }
    ScopedModalRunner runner([](QDialog& d) {
        auto& f = dynamic_cast<frmTransKoor&>(d);
        f.optMem[3]->click();
        EXPECT_EQ(f.sstTrans->currentIndex(), 1);
        EXPECT_EQ(f.txtM->txt->text(), S("1"));  // never entered
        f.cmdPrinat->click();
    });
    item->trigger();
    EXPECT_TRUE(At(*a->objTochki->Item(1), 100, 210));
    EXPECT_TRUE(At(*a->objTochki->Item(2), 90, 200));
    EXPECT_TRUE(At(*pr.PolAc->objTochki->Item(1), 90, 200));
    EXPECT_TRUE(At(*pr.objIshPunkty->collIshPunkty.Item(1)->Tochka, 100, 210));
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), undo + 1);
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Конвертирование координат"));
    EXPECT_TRUE(w->boolSaveZapros());
}

// ---- Results the project file could not hold, and a settings file that cannot be written

namespace {

QByteArray Fixture(const char* name) {
    return testing_support::ReadBytes(testing_support::SourceDir() + QStringLiteral("/tests/project/fixtures/") +
                                      QString::fromUtf8(name));
}

QList<std::pair<double, double>> AllXY() {
    QList<std::pair<double, double>> xy;
    for (const auto& c : Servis::project().collPolygons)
        for (const auto& p : *c->objTochki) xy << std::pair{p->X, p->Y};
    return xy;
}

}  // namespace

// Each transformation puts a point past what the project file holds (or makes it no number): it
// is refused naming the first such point, nothing moves, no undo step is made, and the project
// saved afterwards opens again.
TEST_F(TransKoorMenu, ResultsPastTheRangeAreRefusedAndNothingMoves) {
    testing_support::ScopedScriptedUi ui;
    const QString path = home.file(S("Участок.tv3"));
    testing_support::WriteBytes(path, Fixture("boundary_plan.tv3"));
    ASSERT_TRUE(ProjectFile::ReadProjectFile(path));
    auto& pr = Servis::project();
    const QString first = pr.collPolygons.Item(1)->objTochki->Item(1)->Name();
    const auto before = AllXY();
    const qsizetype undo = w->UndoStacks().collUndo().Count();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        tavCoordinatesConvert::TransKoorParams p;
    };
    const Case cases[] = {
        {"scale 1e308", {1, 0, 0, 1e308, 0, 0, 0, 0, 0}},
        {"scale 1000 of a real project", {1, 0, 0, 1e3, 0, 0, 0, 0, 0}},
        {"shift 5e9 m", {0, 5e9, 0, 1, 0, 0, 0, 0, 0}},
        {"scale NaN", {1, 0, 0, nan, 0, 0, 0, 0, 0}},
        {"turn by NaN", {1, 0, 0, 1, nan, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavCoordinatesConvert::state().trans = c.p;
        ui->ExpectMessage(S("Координата точки ") + first);
        w->mnuToolsConvert_Click(10);
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_EQ(AllXY(), before);
        EXPECT_EQ(w->UndoStacks().collUndo().Count(), undo);
    }

    // Typed into the dialog: told, the window stays open for the value to be mended.
    {
        ScopedModalRunner runner([&](QDialog& d) {
            auto& f = dynamic_cast<frmTransKoor&>(d);
            f.optMem[0]->click();
            f.sstTrans->setCurrentIndex(1);
            Type(f.txtM, S("1000"));
            ui->ExpectMessage(S("Координата точки ") + first);
            f.cmdPrinat->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(ui->pending(), 0);
            // A scale of 0 or below is refused before anything is computed.
            for (const char* bad : {"0", "-2"}) {
                Type(f.txtM, S(bad));
                ui->ExpectMessage(S("Некорректное значение"));
                f.cmdPrinat->click();
                EXPECT_EQ(ui->pending(), 0) << bad;
            }
            f.cmdClose->click();
        });
        w->Menu(S("mnuKoorConvert"))->trigger();
        EXPECT_EQ(runner.shown, 1);
    }
    EXPECT_EQ(AllXY(), before);

    // What is left opens again once saved.
    const QString saved = home.file(S("после.tv3"));
    ASSERT_TRUE(ProjectFile::SaveProject(saved));
    ASSERT_TRUE(ProjectFile::ReadProjectFile(saved));
    EXPECT_EQ(AllXY(), before);
}
