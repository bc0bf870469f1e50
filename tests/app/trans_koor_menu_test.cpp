// The transformation dialog from the main window's menu: the user's variant moves every point of
// the project by OK, as one undo step; Cancel moves nothing.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <cmath>

#include "../model/polygon_builders.h"
#include "controls/modal_runner.h"
#include "controls/tav_text.h"
#include "model/ish_punkt.h"
#include "model/point.h"
#include "model/polygon.h"
#include "shown_main_window.h"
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
