// The tool objects: stages and prompts, the values they hand to the new-point dialog, the
// linear intersection's refusals, the chain of the by-measurement tool, docking and the plot
// grid's preview.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "controls/modal_runner.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "tools_test_support.h"
#include "view/tools/frm_new_point.h"
#include "view/tools/tool_objects.h"

using testing_support::ScopedScriptedUi;
using tools_test::Active;
using tools_test::Contour;
using tools_test::Pt;
using tools_test::RecordingWindow;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// What the new-point dialog was shown with; confirms with the given first field or cancels.
struct NewPointScript {
    explicit NewPointScript(std::optional<QString> first = std::nullopt)
        : runner([this, first](QDialog& d) {
              auto& w = static_cast<frmNewPoint&>(d);
              shownX = w.dblX;
              shownY = w.dblY;
              taped = w.bytStatus == 1;
              if (!first) {
                  w.cmdCancel->click();
                  return;
              }
              if (!first->isEmpty()) w.txtX->setText(*first);
              w.cmdOK->click();
          }) {}
    double shownX = 0, shownY = 0;
    bool taped = false;
    ScopedModalRunner runner;
};

}  // namespace

TEST(ParallelogramTool, OffersTheFourthCornerRounded) {
    RecordingWindow window;
    const auto ac = Active();
    struct Case {
        double ax, ay, bx, by, cx, cy, X, Y;
    } cases[] = {{0, 0, 10, 0, 10, 5, 0, 5}, {100.0004, 0, 0, 0, 0, 0, 100, 0}, {2, 3, 2, 3, 2, 3, 2, 3}};
    for (const auto& c : cases) {
        tavParallelogram tool;
        EXPECT_EQ(window.status, S("Выберите первый угол параллелограмма"));
        tool.AddTochka(Pt(c.ax, c.ay));
        EXPECT_EQ(window.status, S("Выберите второй угол параллелограмма"));
        tool.AddTochka(Pt(c.bx, c.by));
        EXPECT_EQ(tool.Status(), 2);
        NewPointScript dialog{QString()};
        tool.AddTochka(Pt(c.cx, c.cy));
        EXPECT_EQ(dialog.runner.shown, 1);
        EXPECT_FALSE(dialog.taped);
        EXPECT_EQ(dialog.shownX, c.X);
        EXPECT_EQ(dialog.shownY, c.Y);
        EXPECT_EQ(tool.Status(), 0);
        EXPECT_EQ(window.status, S("Выберите первый угол параллелограмма"));
    }
    EXPECT_EQ(ac->objTochki->Count(), 3);
}

TEST(ZasechkaTool, TwoSolutionsAndTheSideChosen) {
    RecordingWindow window;
    const auto ac = Active();
    tavZasechka tool;
    ScopedScriptedUi ui;
    ui->ExpectInput(S("Расстояние до первой опорной точки"), QStringLiteral("6"));
    ui->ExpectInput(S("Расстояние до второй опорной точки"), QStringLiteral("8,0"));
    tool.AddTochka(Pt(0, 0));
    EXPECT_EQ(window.status, S("Выберите вторую опорную точку"));
    tool.AddTochka(Pt(0, 10));
    ASSERT_EQ(tool.Status(), 2);
    EXPECT_EQ(window.status, S("Выберите направление засечки"));
    EXPECT_NEAR(tool.S1().X, 4.8, 1e-9);
    EXPECT_NEAR(tool.S1().Y, 3.6, 1e-9);
    EXPECT_NEAR(tool.S2().X, -4.8, 1e-9);
    EXPECT_NEAR(tool.S2().Y, 3.6, 1e-9);
    tool.SetTochkaCur(Pt(4, 3));
    EXPECT_NEAR(tool.Candidate()->X, 4.8, 1e-9);
    tool.SetTochkaCur(Pt(0, 3.6));  // halfway: S2
    EXPECT_NEAR(tool.Candidate()->X, -4.8, 1e-9);
    NewPointScript dialog{QString()};
    tool.AddTochka(Pt(0, 3.6));
    EXPECT_NEAR(dialog.shownX, -4.8, 1e-9);
    EXPECT_NEAR(dialog.shownY, 3.6, 1e-9);
    EXPECT_EQ(tool.Status(), 0);
    EXPECT_EQ(ac->objTochki->Count(), 1);
    EXPECT_GE(window.draws, 1);
}

TEST(ZasechkaTool, DistancesThatDoNotMeetStartAgain) {
    RecordingWindow window;
    tavZasechka tool;
    ScopedScriptedUi ui;
    ui->ExpectInput(QString(), QStringLiteral("3"));
    ui->ExpectInput(QString(), QStringLiteral("3"));
    ui->ExpectMessage(S("Точка не найдена"));
    tool.AddTochka(Pt(0, 0));
    tool.AddTochka(Pt(0, 10));
    EXPECT_EQ(tool.Status(), 0);
    EXPECT_EQ(ui->shown().last().title, S("Некорректные значения расстояний"));
    EXPECT_EQ(window.status, S("Выберите первую опорную точку"));
}

TEST(ZasechkaTool, BadDistancesAndCoincidentPointsKeepTheStage) {
    RecordingWindow window;
    tavZasechka tool;
    ScopedScriptedUi ui;
    // First distance: cancelled, empty, 0, negative, not a number; each keeps stage 0.
    ui->ExpectInput(QString(), std::nullopt);
    for (const char* bad : {"", "0", "-6"}) {
        ui->ExpectInput(QString(), S(bad));
        ui->ExpectMessage(S("Расстояние должно быть больше нуля"));
    }
    ui->ExpectInput(QString(), QStringLiteral("шесть"));
    ui->ExpectMessage(S("Значение расстояния не число"));
    for (int k = 0; k < 5; ++k) {
        tool.AddTochka(Pt(0, 0));
        EXPECT_EQ(tool.Status(), 0);
    }
    ui->ExpectInput(QString(), QStringLiteral("6"));
    tool.AddTochka(Pt(0, 0));
    ASSERT_EQ(tool.Status(), 1);
    // The same point again, then a cancelled second distance: stage 1 stays.
    ui->ExpectMessage(S("Вторая опорная точка совпадает с первой"));
    tool.AddTochka(Pt(0, 0));
    ui->ExpectInput(QString(), std::nullopt);
    tool.AddTochka(Pt(0, 10));
    EXPECT_EQ(tool.Status(), 1);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_FALSE(tool.HasSolutions());
}

TEST(DomerTool, SnapsOffersAndChainsFromTheNewPoint) {
    RecordingWindow window;
    const auto ac = Active();
    tavDomer tool;
    EXPECT_EQ(window.status, S("Выберите ориентирную точку"));
    tool.AddTochka(Pt(10, 0));
    tool.TochkaCur(Pt(3, 3));
    tool.AddTochka(Pt(0, 0));
    EXPECT_EQ(window.status, S("Выберите направление промера"));
    tool.TochkaCur(Pt(1, 5));
    EXPECT_NEAR(tool.Dirr(), 90, 1e-9);
    EXPECT_NEAR(tool.Rasst(), 5, 1e-9);
    EXPECT_NEAR(tool.DirectionPoint()->X, 0, 1e-9);
    EXPECT_NEAR(tool.DirectionPoint()->Y, 5, 1e-9);
    {
        NewPointScript dialog(QStringLiteral("3"));
        tool.AddTochka(Pt(1, 5));
        EXPECT_TRUE(dialog.taped);
        EXPECT_EQ(dialog.shownX, 5);
        EXPECT_EQ(dialog.shownY, 90);
    }
    ASSERT_EQ(ac->objTochki->Count(), 1);
    EXPECT_NEAR(ac->objTochki->Item(1)->X, 0, 1e-9);
    EXPECT_NEAR(ac->objTochki->Item(1)->Y, 3, 1e-9);
    EXPECT_EQ(tool.Status(), 2);
    EXPECT_NEAR(tool.OrientPoint()->Y, 0, 1e-9);
    EXPECT_NEAR(tool.BasePoint()->Y, 3, 1e-9);
    // Cancelling ends the chain.
    NewPointScript cancel;
    tool.AddTochka(Pt(-4, 3.2));
    EXPECT_EQ(cancel.shownY, 270);  // south, seen from (0, 3) looking west back to (0, 0)
    EXPECT_EQ(tool.Status(), 0);
    EXPECT_FALSE(tool.OrientPoint());
    EXPECT_EQ(window.status, S("Выберите ориентирную точку"));
    EXPECT_EQ(ac->objTochki->Count(), 1);
}

TEST(StykovkaTool, StagesPromptsAndTheDockedContour) {
    RecordingWindow window;
    const auto ac = Active({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto target = Contour({{100, 100}, {100, 150}, {60, 150}, {60, 100}});
    tavStykovka tool;
    EXPECT_EQ(window.status, S("Выберите на активном контуре точку, которую следует стыковать"));
    EXPECT_EQ(tool.Run(), nullptr);
    tool.TochkaStart(*ac, 3);
    EXPECT_EQ(window.status, S("Выберите точку, к которой будет пристыкован контур"));
    tool.MovePolygon(*Pt(50, 50));
    EXPECT_EQ(tool.Preview()->objTochki->Item(3)->X, 50);
    tool.TochkaEnd(target, 1);
    EXPECT_EQ(window.status, S("Выберите направление стыковки контура"));
    EXPECT_EQ(tool.Preview()->objTochki->Item(3)->X, 100);
    EXPECT_EQ(tool.Preview()->objTochki->Item(3)->Y, 100);
    tool.MovePolygon(*Pt(102, 140));
    const auto docked = tool.Run();
    ASSERT_TRUE(docked);
    EXPECT_EQ(tool.Status(), 0);
    for (const auto& p : *docked->objTochki) EXPECT_GE(p->X, 100 - 1e-9);
    // The project's contours were never touched.
    EXPECT_EQ(ac->objTochki->Item(3)->X, 10);
    EXPECT_EQ(target->objTochki->Item(1)->X, 100);
}

TEST(RazbivkaTool, PreviewTowardsThePointerAndTheDialog) {
    testing_support::TempHome home;
    RecordingWindow window;
    tavRazbivka tool;
    EXPECT_EQ(window.status, S("Выберите начальную точку разбивки"));
    tool.MovePolygon(*Pt(5, 5));
    EXPECT_FALSE(tool.Preview());
    tool.SetTochkaStart(Pt(0, 0));
    EXPECT_EQ(window.status, S("Выберите точку, в направлении которой будут создаваться участки"));
    tool.MovePolygon(*Pt(30, 0));
    ASSERT_TRUE(tool.Preview());
    // From the start to the pointer, the stored length (40) deep on the right.
    QList<std::pair<double, double>> corners;
    for (const auto& p : *tool.Preview()->objTochki) corners << std::make_pair(p->X, p->Y);
    EXPECT_EQ(corners, (QList<std::pair<double, double>>{{0, 0}, {30, 0}, {30, 40}, {0, 40}}));
    QString statusInDialog;
    std::shared_ptr<tavTochka> end;
    tool.ShowDialog = [&](const std::shared_ptr<tavTochka>&, const std::shared_ptr<tavTochka>& e) {
        statusInDialog = window.status;
        end = e;
        return true;
    };
    const auto picked = Pt(100, 0);
    EXPECT_TRUE(tool.SetTochkaEnd(picked));
    EXPECT_EQ(end, picked);
    EXPECT_EQ(statusInDialog, S("Укажите параметры участков"));
    EXPECT_EQ(tool.Status(), 0);
    EXPECT_FALSE(tool.Preview());
}
