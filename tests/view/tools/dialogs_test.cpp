// The new-point, line-shift and plot-grid dialogs: names, the checks in order, the taped mode,
// the shift and the required-area search, the grid with its refusals, OK and Cancel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "common/numbers.h"
#include "common/project_state.h"
#include "controls/modal_runner.h"
#include "model/spatial/buffer_zone.h"
#include "model/rules/map_tools.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "tools_test_support.h"
#include "view/tools/frm_izm_line.h"
#include "view/tools/frm_new_point.h"
#include "view/tools/frm_razbivka.h"

using testing_support::ScopedScriptedUi;
using tools_test::Active;
using tools_test::Contour;
using tools_test::Pt;
using tools_test::RecordingWindow;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

double Area(const std::shared_ptr<tavPolygon>& p) {
    p->KalkMaxMin(true);
    return p->TAVrealAbs();
}

}  // namespace

// ---- New point

TEST(NewPointDialog, SuggestsTheNextFreeNumber) {
    Active({{0, 0}, {1, 0}, {1, 1}});  // points 1, 2, 3
    Servis::project().collPolygons.Add(Contour({{5, 5}, {6, 6}}, 5, QStringLiteral("1")), QStringLiteral("K"));  // 11, 12
    Servis::project().PolAll = Contour({{9, 9}}, 5, QStringLiteral("1"));                                        // 11
    Servis::project().PolAll->objTochki->Item(1)->SetName(QStringLiteral("13"));
    struct Case {
        const char* field;
        const char* suggested;
    } cases[] = {{"10", "14"}, {"12", "14"}, {"13", "14"}, {"4", "5"}, {"a5", "4"}, {"", "4"}, {"2,6", "4"}};
    for (const auto& c : cases) {
        frmNewPoint w;
        w.txtName->setText(S(c.field));
        w.SuggestName();
        EXPECT_EQ(w.txtName->text(), S(c.suggested)) << c.field;
    }
    frmNewPoint w;
    w.Form_Load();
    EXPECT_EQ(w.txtName->text(), QStringLiteral("4"));
    EXPECT_EQ(w.txtName->selectedText(), QStringLiteral("4"));
}

TEST(NewPointDialog, ChecksInOrderAndNothingChangesOnARefusal) {
    RecordingWindow window;
    const auto ac = Active({{0, 0}, {1, 0}, {1, 1}});
    struct Case {
        bool taped;
        const char *name, *x, *y, *message;
    } cases[] = {
        {false, " ", "1", "2", "Введите имя точки"},
        {false, "7", "", "", "Введите значение координаты X"},
        {false, "7", "1", " ", "Введите значение координаты Y"},
        {false, "7", "1x", "y", "Значение координаты X не число"},
        {false, "7", "1", "2,3,4", "Значение координаты Y не число"},
        {false, "7", "2000000000", "1", "Значение координаты X вне допустимого диапазона"},
        {false, "7", "1", "-1e10", "Значение координаты Y вне допустимого диапазона"},
        {true, "7", "", "90", "Введите значение расстояния"},
        {true, "7", "5", "", "Введите значение угла"},
        {true, "7", "пять", "90", "Значение расстояния не число"},
        {true, "7", "5", "90°", "Значение угла не число"},
        {true, "7", "1e300", "90", "Значение расстояния вне допустимого диапазона"},
    };
    for (const auto& c : cases) {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S(c.message));
        frmNewPoint w;
        w.bytStatus = c.taped ? 1 : 0;
        w.Tochka1 = Pt(10, 0);
        w.Tochka2 = Pt(0, 0);
        w.Form_Load();
        w.txtName->setText(S(c.name));
        w.txtX->setText(S(c.x));
        w.txtY->setText(S(c.y));
        EXPECT_FALSE(w.cmdOK_Click()) << c.message;
        ASSERT_EQ(ui->shown().size(), 1) << c.message;
        EXPECT_EQ(ui->shown().first().text, S(c.message));
    }
    EXPECT_EQ(ac->objTochki->Count(), 3);
    EXPECT_TRUE(window.undo.isEmpty());
}

TEST(NewPointDialog, ANameOfTheProjectInOtherCaseAsksFirst) {
    RecordingWindow window;
    const auto ac = Active({{0, 0}, {1, 0}});
    ac->objTochki->Item(2)->SetName(QStringLiteral("A1"));
    for (const int reply : {platform::vbNo, platform::vbYes}) {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Имя уже присутствует в проекте. Продолжить?"), reply);
        frmNewPoint w;
        w.dblX = 10.5;
        w.dblY = 20.25;
        w.Form_Load();
        EXPECT_EQ(w.txtX->text(), QStringLiteral("10,5"));
        w.txtName->setText(QStringLiteral("a1"));
        w.txtY->setText(QStringLiteral("20.25"));
        EXPECT_EQ(w.cmdOK_Click(), reply == platform::vbYes);
        EXPECT_EQ(ui->shown().first().title, QStringLiteral("Совпадение имен"));
    }
    // No kept the dialog and the contour; Yes added the point under the same name with one undo step.
    ASSERT_EQ(ac->objTochki->Count(), 3);
    const auto& p = ac->objTochki->Item(3);
    EXPECT_EQ(p->Name(), QStringLiteral("a1"));
    EXPECT_EQ(p->X, 10.5);
    EXPECT_EQ(p->Y, 20.25);
    EXPECT_TRUE(p->IsNew);
    EXPECT_EQ(p->MZ(), QStringLiteral("-"));
    EXPECT_EQ(window.undo, (QList<std::pair<int, int>>{{3, 22}}));
    EXPECT_EQ(window.refills, 1);
    EXPECT_EQ(window.draws, 0);
}

// The new point's name is shown with the prefix "н": a typed prefix is not doubled ("нн1" in the
// neighbours and an invalid document), and the name without it is the one checked for repeats.
TEST(NewPointDialog, ATypedNewPointPrefixIsNotDoubled) {
    RecordingWindow window;
    const auto ac = Active({{0, 0}, {1, 0}});  // points 1, 2
    struct Case {
        const char *typed, *name;
        bool asked;
    } cases[] = {{"н7", "7", false}, {"Н8", "8", false}, {" н9 ", "9", false}, {"н", "н", false}, {"н2", "2", true}};
    for (const auto& c : cases) {
        ScopedScriptedUi ui;
        if (c.asked) ui->ExpectMessage(QStringLiteral("Имя уже присутствует в проекте. Продолжить?"), platform::vbYes);
        frmNewPoint w;
        w.Form_Load();
        w.txtName->setText(S(c.typed));
        ASSERT_TRUE(w.cmdOK_Click()) << c.typed;
        EXPECT_EQ(ui->shown().size(), c.asked ? 1 : 0) << c.typed;
        const auto& p = ac->objTochki->Item(ac->objTochki->Count());
        EXPECT_EQ(p->Name(), S(c.name)) << c.typed;
        EXPECT_EQ(p->NameFull(true), S("н") + S(c.name)) << c.typed;
    }
}

TEST(NewPointDialog, TapedModePlacesFromTheBasePoint) {
    RecordingWindow window;
    const auto ac = Active();
    struct Case {
        const char *dist, *angle;
        double X, Y;
    } cases[] = {{"5", "90", 0, 5}, {"0", "90", 0, 0}, {"3", "0", 3, 0}, {"2", "270", 0, -2}};
    for (const auto& c : cases) {
        frmNewPoint w;
        w.bytStatus = 1;
        w.Tochka1 = Pt(10, 0);
        w.Tochka2 = Pt(0, 0);
        w.Tochka4 = Pt(99, 99);
        w.dblX = 1;
        w.dblY = 90;
        w.Form_Load();
        EXPECT_EQ(w.lblX->text(), QStringLiteral("Расстояние"));
        EXPECT_EQ(w.lblY->text(), QStringLiteral("Угол"));
        w.txtX->setText(S(c.dist));
        w.txtY->setText(S(c.angle));
        ASSERT_TRUE(w.cmdOK_Click());
        const auto& p = ac->objTochki->Item(ac->objTochki->Count());
        EXPECT_NEAR(p->X, c.X, 1e-9) << c.dist << " " << c.angle;
        EXPECT_NEAR(p->Y, c.Y, 1e-9);
        EXPECT_NEAR(w.Tochka4->X, c.X, 1e-9);
        EXPECT_NEAR(w.Tochka4->Y, c.Y, 1e-9);
    }
}

TEST(NewPointDialog, CancelRecordsNothingAndTheNextShowingStartsInTheCoordinateMode) {
    RecordingWindow window;
    const auto ac = Active({{0, 0}});
    frmNewPoint w;
    w.bytStatus = 1;
    w.Tochka1 = Pt(10, 0);
    w.Tochka2 = Pt(0, 0);
    w.Tochka4 = Pt(7, 8);
    ScopedModalRunner runner([](QDialog& d) { static_cast<frmNewPoint&>(d).cmdCancel->click(); });
    EXPECT_EQ(w.Show(), QDialog::Rejected);
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(ac->objTochki->Count(), 1);
    EXPECT_TRUE(window.undo.isEmpty());
    EXPECT_EQ(w.Tochka4->X, 7);
    EXPECT_EQ(w.bytStatus, 0);
}

// ---- Line shift

namespace {

// The 100 x 50 m rectangle, its 100 m side from point 2 (50, 0) to 3 (50, 100), the ends
// travelling north (away from the contour) for a positive shift.
std::shared_ptr<tavPolygon> Rectangle() { return Active({{0, 0}, {50, 0}, {50, 100}, {0, 100}}); }

void Side(frmIzmLine& w, double shift) {
    w.Mode = MapTools::ShiftMode::Side;
    w.lngPolAcI = 2;
    w.dblDirrLine1 = w.dblDirrLine2 = 0;
    w.dblRasstP = shift;
}

}  // namespace

TEST(LineShiftDialog, LoadsTheProposedShiftAndAppliesATypedOne) {
    RecordingWindow window;
    Rectangle();
    frmIzmLine w;
    Side(w, 3);
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.cmdIzmLine->text(), QStringLiteral("Сдвинуть линию 2 - 3"));
    EXPECT_EQ(w.txtRasst->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtTAV->text(), QStringLiteral("5300"));
    w.txtRasst->setText(QStringLiteral("-2,5"));
    w.cmdIzmLine_Click();
    EXPECT_EQ(w.txtTAV->text(), QStringLiteral("4750"));
    // Typed values that are no numbers.
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Значение длины линии должно быть числом"));
    ui->ExpectMessage(QStringLiteral("Значение площади должно быть числом"));
    w.txtRasst->setText(QStringLiteral("x"));
    w.cmdIzmLine_Click();
    w.txtTAV->setText(QStringLiteral("y"));
    w.cmdTAV_Click();
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_NEAR(Area(w.PolNew()), 4750, 1e-9);
}

TEST(LineShiftDialog, FindsTheShiftForTheRequiredAreaAndOkReplacesTheActiveContour) {
    RecordingWindow window;
    const auto old = Rectangle();
    frmIzmLine w;
    Side(w, 3);
    ASSERT_TRUE(w.Form_Load());
    w.txtTAV->setText(QStringLiteral("4000"));
    w.cmdTAV_Click();
    EXPECT_EQ(w.LastSearch().outcome, MapTools::AreaSearch::Hit);
    EXPECT_EQ(std::fabs(Servis::StrToDbl(w.txtRasst->text())), 10);
    EXPECT_EQ(w.txtTAV->text(), QStringLiteral("4000"));
    EXPECT_EQ(w.cmdTAV->text(), QStringLiteral("Изменить площадь"));
    w.cmdOK_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(Servis::project().PolAc, w.PolNew());
    EXPECT_EQ(Servis::RoundBySetting(Area(Servis::project().PolAc), 2), 4000);
    EXPECT_EQ(window.undo, (QList<std::pair<int, int>>{{3, 23}}));
    EXPECT_EQ(window.draws, 1);
    EXPECT_EQ(window.status, QString());
    // The loaded contour itself was never moved.
    EXPECT_EQ(old->objTochki->Item(2)->X, 50);
}

TEST(LineShiftDialog, RequiredAreaEqualToTheLoadedGivesShiftZero) {
    RecordingWindow window;
    Rectangle();
    frmIzmLine w;
    Side(w, 7);
    ASSERT_TRUE(w.Form_Load());
    w.txtTAV->setText(QStringLiteral("5000"));
    w.cmdTAV_Click();
    EXPECT_EQ(w.txtRasst->text(), QStringLiteral("0"));
    EXPECT_NEAR(Area(w.PolNew()), 5000, 1e-9);
}

TEST(LineShiftDialog, AnAreaThatDoesNotAnswerStopsAtTheCapAndSaysSo) {
    RecordingWindow window;
    Active({{0, 0}, {50, 0}, {50, 100}, {0, 100}})->TipPod = 75;  // a line: no area
    frmIzmLine w;
    Side(w, 1);
    ASSERT_TRUE(w.Form_Load());
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Площадь не удалось подобрать"));
    w.txtTAV->setText(QStringLiteral("4000"));
    w.cmdTAV_Click();
    EXPECT_EQ(w.LastSearch().outcome, MapTools::AreaSearch::Capped);
    EXPECT_EQ(w.LastSearch().rounds, MapTools::kMaxAreaSearchRounds);
    EXPECT_EQ(w.txtRasst->text(), QStringLiteral("0"));
    EXPECT_EQ(w.cmdTAV->text(), QStringLiteral("Изменить площадь"));
}

TEST(LineShiftDialog, PointAndZoneModes) {
    RecordingWindow window;
    const auto old = Rectangle();
    frmIzmLine p;
    p.Mode = MapTools::ShiftMode::Point;
    p.lngPolAcI = 3;
    p.dblDirrLine1 = 90;
    p.dblRasstP = 4;
    ASSERT_TRUE(p.Form_Load());
    EXPECT_EQ(p.cmdIzmLine->text(), QStringLiteral("Сдвинуть точку 3"));
    int moved = 0;
    for (qsizetype k = 1; k <= 4; ++k)
        if (p.PolNew()->objTochki->Item(k)->Y != old->objTochki->Item(k)->Y) ++moved;
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(p.PolNew()->objTochki->Item(3)->Y, 104);

    frmIzmLine z;
    z.Mode = MapTools::ShiftMode::Zone;
    z.dblRasstP = 5;
    ASSERT_TRUE(z.Form_Load());
    EXPECT_EQ(z.cmdIzmLine->text(), QStringLiteral("Установить охранную зону"));
    const double zone = Area(Zadachi::BufferZone(*old, 5, false, false, false));
    EXPECT_EQ(z.txtTAV->text(), Servis::NumText(Servis::RoundBySetting(zone, 3)));
    z.txtTAV->setText(Servis::NumText(Servis::RoundBySetting(Area(Zadachi::BufferZone(*old, 8, false, false, false)), 2)));
    z.cmdTAV_Click();
    EXPECT_NEAR(Servis::StrToDbl(z.txtRasst->text()), 8, 1e-3);
}

TEST(LineShiftDialog, ACollinearNeighbourIsRefusedAndCancelChangesNothing) {
    RecordingWindow window;
    // Point 2 lies on the line 1-3: the side 2-3 cannot be shifted.
    const auto old = Active({{0, 0}, {0, 50}, {0, 100}, {50, 100}, {50, 0}});
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(MapTools::CollinearSideText());
        ScopedModalRunner runner([](QDialog&) {});
        frmIzmLine w;
        w.Mode = MapTools::ShiftMode::Side;
        w.lngPolAcI = 2;
        w.dblRasstP = 1;
        EXPECT_EQ(w.Show(), QDialog::Rejected);
        EXPECT_EQ(runner.shown, 0);
    }
    const auto rect = Rectangle();
    ScopedModalRunner runner([](QDialog& d) {
        auto& w = static_cast<frmIzmLine&>(d);
        w.txtTAV->setText(QStringLiteral("4000"));
        w.cmdTAV->click();
        w.cmdCancel->click();
    });
    frmIzmLine w;
    Side(w, 3);
    EXPECT_EQ(w.Show(), QDialog::Rejected);
    EXPECT_EQ(Servis::project().PolAc, rect);
    EXPECT_EQ(Area(rect), 5000);
    EXPECT_TRUE(window.undo.isEmpty());
    EXPECT_EQ(window.draws, 0);
}

// ---- Plot grid

namespace {

struct Grid : ::testing::Test {
    testing_support::TempHome home;
    RecordingWindow window;
    frmRazbivka w;
    void Load(double Xend = 100, double Yend = 0) {
        w.TochkaStart = Pt(0, 0, QStringLiteral("S"));
        w.TochkaEnd = Pt(Xend, Yend);
        w.Form_Load();
    }
    void Fill(const char* width, const char* length, const char* along, const char* across) {
        w.txtShirina->setText(S(width));
        w.txtDlina->setText(S(length));
        w.txtCountShirina->setText(S(along));
        w.txtCountDlina->setText(S(across));
    }
    static QList<std::pair<double, double>> Corners(const tavPolygon& p) {
        QList<std::pair<double, double>> out;
        for (const auto& t : *p.objTochki) out << std::make_pair(t->X, t->Y);
        return out;
    }
};

}  // namespace

TEST_F(Grid, LaysOutThePlotsAlongAndAcross) {
    Servis::project().collPolygons.Add(Contour({{0, 0}, {1, 1}, {1, 0}}), QStringLiteral(":ЗУ1"));
    Load();
    EXPECT_EQ(w.txtShirina->text(), QStringLiteral("25"));
    EXPECT_EQ(w.txtDlina->text(), QStringLiteral("40"));
    EXPECT_EQ(w.txtCountShirina->text(), QStringLiteral("4"));
    EXPECT_EQ(w.txtCountDlina->text(), QStringLiteral("2"));
    Fill("25", "40", "2", "2");
    ASSERT_TRUE(w.cmdOK_Click());
    EXPECT_TRUE(w.blnOk);
    const auto& all = Servis::project().collPolygons;
    ASSERT_EQ(all.Count(), 5);
    using C = QList<std::pair<double, double>>;
    EXPECT_EQ(Corners(*all.Item(2)), (C{{0, 0}, {25, 0}, {25, 40}, {0, 40}}));
    EXPECT_EQ(Corners(*all.Item(3)), (C{{0, 40}, {25, 40}, {25, 80}, {0, 80}}));
    EXPECT_EQ(Corners(*all.Item(4)), (C{{25, 0}, {50, 0}, {50, 40}, {25, 40}}));
    QStringList names;
    for (qsizetype k = 2; k <= 5; ++k) {
        EXPECT_EQ(all.Item(k)->TipPod, 5);
        EXPECT_TRUE(all.Exists(all.Item(k)->Name));
        names << all.Item(k)->Name;
    }
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_FALSE(names.contains(QStringLiteral(":ЗУ1")));
    EXPECT_EQ(window.undo, (QList<std::pair<int, int>>{{5, 31}}));
}

TEST_F(Grid, RefusesBadValuesAndKeepsTheDialogOpen) {
    struct Case {
        const char *width, *length, *along, *across, *message;
    } cases[] = {
        {"25", "4o", "2", "2", "Значение длины участка не число"},
        {"x", "40", "2", "2", "Значение ширины участка не число"},
        {"25", "0", "2", "2", "Длина участка должна быть больше нуля"},
        {"-1", "40", "2", "2", "Ширина участка должна быть больше нуля"},
        {"25", "40", "2", "2.0", "Количество участков перпендикулярно линии не число"},
        {"25", "40", "2", "-1", "Количество участков перпендикулярно линии не число"},
        {"25", "40", " 2", "2", "Количество участков вдоль линии не число"},
        {"25", "40", "", "2", "Количество участков вдоль линии не число"},
        {"25", "40", "1000", "1000", "Слишком много участков: не более 10000"},
        {"25", "40", "2000000", "2000000", "Слишком много участков: не более 10000"},
    };
    Load();
    for (const auto& c : cases) {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S(c.message));
        Fill(c.width, c.length, c.along, c.across);
        EXPECT_FALSE(w.cmdOK_Click()) << c.message;
        EXPECT_EQ(ui->pending(), 0) << c.message;
    }
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
    EXPECT_FALSE(w.blnOk);
    EXPECT_TRUE(window.undo.isEmpty());
}

TEST_F(Grid, RemembersTheValuesWhenAskedAndACountOfZeroCreatesNothing) {
    Load();
    Fill("12,5", "30", "0", "3");
    w.chkMemory->setChecked(true);
    ASSERT_TRUE(w.cmdOK_Click());
    EXPECT_FALSE(w.blnOk);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
    EXPECT_TRUE(window.undo.isEmpty());
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Razbivka"), QStringLiteral("Shirina")), QStringLiteral("12,5"));
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Razbivka"), QStringLiteral("Dlina")), QStringLiteral("30"));
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Razbivka"), QStringLiteral("CountDlina")), QStringLiteral("3"));
    // The stored values are the next load's; unchecked leaves them alone.
    frmRazbivka next;
    next.TochkaStart = Pt(0, 0);
    next.TochkaEnd = Pt(100, 0);
    next.Form_Load();
    EXPECT_EQ(next.txtCountShirina->text(), QStringLiteral("8"));
    next.txtShirina->setText(QStringLiteral("50"));
    ASSERT_TRUE(next.cmdOK_Click());
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Razbivka"), QStringLiteral("Shirina")), QStringLiteral("12,5"));
    EXPECT_TRUE(next.blnOk);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 24);
}

TEST_F(Grid, AStoredWidthOfZeroLeavesTheCountAlongEmpty) {
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Razbivka"), QStringLiteral("Shirina"), QStringLiteral("0")));
    Load();
    EXPECT_EQ(w.txtShirina->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtCountShirina->text(), QString());
}
