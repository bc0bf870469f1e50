// The "Точки" submenu of the contour menu: point commands, derived contours, the zone items and
// the zone coordinates; the contour flags of the data frame; "Создать" and the project defaults.

#include <gtest/gtest.h>

#include <QAction>
#include <cmath>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "../controls/modal_runner.h"
#include "../geometry/coords/proj_oracle.h"
#include "../model/geos_union_area.h"
#include "../model/polygon_builders.h"
#include "../model/zone_builders.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/polygon/polygon.h"
#include "settings/setting_file.h"
#include "settings/xsd_fixture.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/coordinates/frm_koor_izm.h"
#include "view/lists/frm_characteristic.h"
#include "view/lists/kontur_list.h"
#include "view/lists/tav2_lists.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;

using model_test::TmercOf;
using model_test::Zone;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }
QString At(const char* name, int i) { return S(name) + u'(' + QString::number(i) + u')'; }

class PointsMenu : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.linked());
        w = std::make_unique<TAV2>();
    }
    void TearDown() override {
        Servis::project().boolSaveZapros = false;
        w.reset();
    }
    // Puts the contours in the project and the list, and selects the rows given.
    void Load(const QList<std::shared_ptr<tavPolygon>>& contours, const QList<int>& selected) {
        auto& coll = Servis::project().collPolygons;
        for (const auto& c : contours) coll.Add(c, c->Name);
        w->fgKontur_Update(false, true, false, true, true);
        w->fgKontur->ClearSelection();
        for (int r : selected) w->fgKontur->AddSelected(r);
        QCoreApplication::processEvents();
    }
    void Run(const char* item) { w->Menu(S(item))->trigger(); }
    qsizetype Count() const { return Servis::project().collPolygons.Count(); }
    const std::shared_ptr<tavPolygon>& Item(qsizetype i) const { return Servis::project().collPolygons.Item(i); }
    QString UndoTip() const { return w->UndoStacks().UndoToolTip(); }

    // The registry's dictionaries: the coordinates editor reads them.
    xsd_testing::RegistryHome home;
    std::unique_ptr<TAV2> w;
};

// A system МСК-50 with zones 1 (no parameters), 2 and 3 in the user's list.
void UserSystem() {
    auto system = std::make_shared<tavCoordSystem>();
    system->Name = S("МСК-50");
    system->collZones.Add(Zone(1, false));
    system->collZones.Add(Zone(2));
    system->collZones.Add(Zone(3));
    Servis::collCoordSystems() = std::make_shared<CoordSystemList>(CoordSystemList{system});
}

}  // namespace

TEST_F(PointsMenu, ZoneItemsFollowTheProjectsSystemAndZone) {
    UserSystem();
    auto& p = Servis::project();
    const auto visible = [&](const char* menu) {
        QList<int> shown;
        for (int n = 0; n <= 10; ++n)
            if (QAction* a = w->Menu(At(menu, n)); a && a->isVisible()) shown << n;
        return shown;
    };
    struct Case {
        const char* system;
        quint8 zone;
        bool addEnabled;
        QList<int> add;     // visible items of "Добавить координаты зоны автоматически"
        QList<int> remove;  // visible items of "Удалить все координаты зоны"
    };
    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Case cases[] = {
        {"МСК-50", 2, true, {3}, {1, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"МСК-50", 0, false, {0}, all},
        {"МСК-50", 1, false, {0}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},  // the project zone has no parameters
    };
    for (const Case& c : cases) {
        p.strCoordSystemProject = S(c.system);
        p.bytCoordZoneProject = c.zone;
        w->SetCoordSystemProject();
        EXPECT_EQ(w->Menu(S("mnuTipPodTochkiAddZone0"))->isEnabled(), c.addEnabled) << int(c.zone);
        EXPECT_EQ(visible("mnuTipPodTochkiAddZone"), c.add) << int(c.zone);
        EXPECT_EQ(visible("mnuTipPodTochkiDeleteZone"), c.remove) << int(c.zone);
        EXPECT_EQ(p.objCoordSystemProject, Servis::collCoordSystems()->Item(1));
        EXPECT_EQ(p.objCoordZoneProject->Number, c.zone == 0 ? 0 : c.zone);
    }
    // A name missing from the list: an empty system carrying it, the submenu disabled.
    p.strCoordSystemProject = S(" МСК-99 ");
    p.bytCoordZoneProject = 2;
    w->SetCoordSystemProject();
    EXPECT_EQ(p.objCoordSystemProject->Name, S("МСК-99"));
    EXPECT_TRUE(p.objCoordSystemProject->collZones.isEmpty());
    EXPECT_EQ(p.objCoordZoneProject->Number, 0);
    EXPECT_FALSE(w->Menu(S("mnuTipPodTochkiAddZone0"))->isEnabled());
    EXPECT_EQ(Servis::collCoordSystems()->Item(1)->Name, S("МСК-50"));
}

TEST_F(PointsMenu, ComputingAZoneAgreesWithProjAndMarksTheProject) {
    UserSystem();
    auto& p = Servis::project();
    p.strCoordSystemProject = S("МСК-50");
    p.bytCoordZoneProject = 2;
    w->SetCoordSystemProject();
    // Points between the central meridians of zones 2 (39°) and 3 (42°).
    ProjPipeline tm2(TmercOf(2));
    auto c = std::make_shared<tavPolygon>();
    c->Name = S("1");
    const double lonlat[][2] = {{40.2, 55.6}, {40.9, 55.6}, {40.9, 56.1}, {40.3, 56.0}};
    for (const auto& ll : lonlat) {
        double e = ll[0] * M_PI / 180, n = ll[1] * M_PI / 180;
        tm2.forward(e, n);
        c->AddTochka(QString(), n, e);
    }
    Load({c}, {0});
    w->SetModified(false);
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Заменить координаты выбранных контуров в зоне № 3 на автоматически расчитанные?"), platform::vbNo);
        Run("mnuTipPodTochkiAddZone(3)");
        EXPECT_FALSE(c->IsTochkiInZone(3));
        EXPECT_EQ(w->UndoStacks().collUndo().Count(), 0);
        ui->ExpectMessage(S("в зоне № 3"), platform::vbYes);
        Run("mnuTipPodTochkiAddZone(3)");
    }
    ProjPipeline oracle("+proj=pipeline +step +inv " + TmercOf(2) + " +step " + TmercOf(3));
    for (const auto& t : *c->objTochki) {
        double e = t->Y, n = t->X;
        oracle.forward(e, n);
        EXPECT_NEAR(t->Xzone(3), n, 0.001);
        EXPECT_NEAR(t->Yzone(3), e, 0.001);
    }
    EXPECT_TRUE(w->boolSaveZapros());
    EXPECT_EQ(UndoTip(), S("Отменить: Расчет точек в координатной зоне"));

    // Deleting asks first, then removes the zone's coordinates of the selected contours.
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Удалить все координаты выбранных контуров в зоне № 3 ?"), platform::vbYes);
    Run("mnuTipPodTochkiDeleteZone(3)");
    EXPECT_FALSE(c->IsTochkiInZone(3));
    EXPECT_EQ(UndoTip(), S("Отменить: Удаление точек в координатной зоне"));

    // Without a selection: the message and no question.
    w->fgKontur->ClearSelection();
    ui->ExpectMessage(S("Выберите контур"));
    Run("mnuTipPodTochkiAddZone(3)");
}

// Two contours chosen, the second with a point whose zone coordinates the project file could not
// hold (an easting at the file's limit, far outside the zones): refused naming that point, and
// neither contour changes, nor is there an undo step.
TEST_F(PointsMenu, AZoneResultPastTheRangeChangesNoContour) {
    UserSystem();
    auto& p = Servis::project();
    p.strCoordSystemProject = S("МСК-50");
    p.bytCoordZoneProject = 2;
    w->SetCoordSystemProject();
    // A point between the central meridians of zones 2 and 3.
    double e = 40.2 * M_PI / 180, n = 55.6 * M_PI / 180;
    ProjPipeline(TmercOf(2)).forward(e, n);
    auto near = std::make_shared<tavPolygon>();
    near->Name = S("1");
    near->AddTochka(S("1"), n, e);
    near->AddTochka(S("2"), n + 100, e + 100);
    auto far = std::make_shared<tavPolygon>();
    far->Name = S("2");
    far->AddTochka(S("5"), n, e);
    far->AddTochka(S("6"), 0, 1e9);
    Load({near, far}, {0, 1});
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("в зоне № 3"), platform::vbYes);
    ui->ExpectMessage(S("Координата точки 6 "));
    Run("mnuTipPodTochkiAddZone(3)");
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_FALSE(near->IsTochkiInZone(3));
    EXPECT_FALSE(far->IsTochkiInZone(3));
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 0);
}

TEST_F(PointsMenu, UnitingAdjacentParcelsAddsOneFormedParcel) {
    const model_test::XY a = Rect(1000, 2000, 100, 80);
    const model_test::XY b = {{1100, 2080}, {1100, 2000}, {1160, 1990}, {1170, 2050}};
    Load({MakeContour(a, 0, "A"), MakeContour(b, 0, "B")}, {0, 1});
    Run("mnuTipPodTochkiPoChasovoy(5)");
    ASSERT_EQ(Count(), 3);
    const auto u = Item(3);
    EXPECT_EQ(u->TipPod, 5);
    EXPECT_FALSE(u->Name.isEmpty());
    EXPECT_EQ(Servis::project().collPolygons.IndexOfKey(u->Name), 3);
    u->KalkMaxMin(true);
    EXPECT_NEAR(std::abs(u->TAVrealAbs()), model_test::GeosUnionArea({a, b}), 0.01);
    EXPECT_EQ(Item(1)->objTochki->Count(), 4);  // the parcels stay
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 1);
    EXPECT_EQ(w->fgKontur->rowCount(), 3);
}

// Four parcels around a square none of them covers: the formed parcel gets the square as a new
// inner contour, named as a new inner contour is and placed after it in the list.
TEST_F(PointsMenu, UnitingParcelsAroundAGapKeepsTheGapOut) {
    const model_test::XY a = Rect(1000, 2000, 20, 10), b = Rect(1020, 2000, 10, 20), c = Rect(1010, 2020, 20, 10),
                         d = Rect(1000, 2010, 10, 20);
    Load({MakeContour(a, 0, "A"), MakeContour(b, 0, "B"), MakeContour(c, 0, "C"), MakeContour(d, 0, "D")}, {0, 1, 2, 3});
    Run("mnuTipPodTochkiPoChasovoy(5)");
    ASSERT_EQ(Count(), 6);
    const auto u = Item(5), gap = Item(6);
    EXPECT_EQ(u->TipPod, 5);
    EXPECT_EQ(gap->TipPod, 30);
    EXPECT_FALSE(gap->Name.isEmpty());
    EXPECT_EQ(Servis::project().collPolygons.IndexOfKey(gap->Name), 6);
    ASSERT_EQ(u->VnutrKonturs->Count(), 1);
    EXPECT_EQ(u->VnutrKonturs->Item(1), gap);
    u->KalkMaxMin(true);
    gap->KalkMaxMin(true);
    EXPECT_NEAR(std::abs(u->TAVrealAbs()) - std::abs(gap->TAVrealAbs()), model_test::GeosUnionArea({a, b, c, d}), 0.01);
}

TEST_F(PointsMenu, UnitingParcelsWithoutACommonSideFails) {
    Load({MakeContour(Rect(1000, 2000, 100, 80), 0, "A"), MakeContour(Rect(1300, 2000, 50, 50), 0, "B")}, {0, 1});
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Не удалось объединить выделенные контуры.\r\nВозможно, отсутствуют смежные линии"));
    Run("mnuTipPodTochkiPoChasovoy(5)");
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 1);
    EXPECT_EQ(UndoTip(), S("Отменить: Изменение порядка следования точек"));
}

TEST_F(PointsMenu, EveryPointBecomesAContourOfItsOwn) {
    const auto five = MakeContour({{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}, 5, "П");
    const auto one = MakeContour({{50, 50}}, 90, "Т");
    Load({five, one}, {0, 1});
    Run("mnuTipPodTochkiPoChasovoy(4)");
    ASSERT_EQ(Count(), 7);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(Item(2 + k)->TipPod, 90);
        EXPECT_EQ(Item(2 + k)->objTochki->Item(1), five->objTochki->Item(k));  // the point itself
    }
    EXPECT_EQ(five->objTochki->Count(), 5);
    EXPECT_EQ(w->fgKontur->rowCount(), 7);
}

TEST_F(PointsMenu, ProtectionZoneWidthIsAskedAgainAfterLetters) {
    Load({MakeContour(Rect(0, 0, 20, 20), 0, "1"), MakeContour(Rect(100, 0, 20, 20), 0, "2"),
          MakeContour({{200, 0}, {230, 0}}, 80, "Л")},
         {0, 1, 2});
    ScopedScriptedUi ui;
    ui->ExpectInput(S("Укажите ширину зоны"), S("abc"));
    ui->ExpectMessage(S("abc - некорректное значение. Укажите число!"));
    ui->ExpectInput(S("Укажите ширину зоны"), S("2,5"));
    Run("mnuTipPodTochkiPoChasovoy(6)");
    ASSERT_EQ(Count(), 5);
    for (int i : {4, 5}) EXPECT_EQ(Item(i)->TipPod, 5);
    // The zone round the square reaches 2.5 m out on every side.
    Item(4)->KalkMaxMin(true);
    EXPECT_NEAR(Item(4)->maxY - Item(4)->minY, 25, 0.01);
}

TEST_F(PointsMenu, PointTypeAndCharacteristics) {
    Load({MakeContour(Rect(0, 0, 20, 20), 0, "1"), MakeContour(Rect(100, 0, 20, 20), 0, "2")}, {0, 1});
    Run("mnuTipPodTochkiNew(1)");
    for (int i : {1, 2})
        for (const auto& t : *Item(i)->objTochki) EXPECT_FALSE(t->IsNew);
    EXPECT_EQ(UndoTip(), S("Отменить: Изменение типа точек"));
    Run("mnuTipPodTochkiNew(0)");
    for (const auto& t : *Item(2)->objTochki) EXPECT_TRUE(t->IsNew);

    w->SetModified(false);
    ScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<frmCharacteristic&>(d);
        ASSERT_EQ(f.collKonturs.size(), 2);
        f.lstCharacteristic->setCurrentRow(0);
        f.lstValue->setCurrentItem(f.lstValue->findItems(S("0,5"), Qt::MatchExactly).first());
        f.cmdPrinat->click();
    });
    Run("mnuTipPodTochkiNew(10)");
    EXPECT_EQ(runner.shown, 1);
    for (int i : {1, 2})
        for (const auto& t : *Item(i)->objTochki) EXPECT_EQ(t->SKP, 0.5);
    EXPECT_TRUE(w->boolSaveZapros());
    EXPECT_EQ(UndoTip(), S("Отменить: Присвоение одинаковых характеристик всем точкам контуров"));
}

TEST_F(PointsMenu, EditingCoordinatesOpensTheEditorAtTheTimersTick) {
    const auto c = MakeContour(Rect(0, 0, 20, 20), 0, "1");
    Load({MakeContour(Rect(100, 0, 20, 20), 0, "0"), c}, {1});
    std::shared_ptr<tavPolygon> edited;
    int zone = -1;
    ScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<frmKoorIzm&>(d);
        edited = f.PolChange;
        zone = f.bytZone;
        f.reject();
    });
    Run("mnuTipPodTochkiEdit");
    EXPECT_EQ(runner.shown, 0);  // not before the tick
    testing_support::ProcessEventsUntil([&] { return runner.shown > 0; });
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(edited, c);
    EXPECT_EQ(zone, 0);
}

TEST_F(PointsMenu, TheItemsFollowTheSelection) {
    struct Case {
        int contours;
        QList<int> selected;
        bool points, edit, unite;
    };
    const Case cases[] = {{0, {}, false, false, false}, {2, {0}, true, true, false}, {3, {0, 2}, true, false, true}};
    for (const Case& c : cases) {
        Servis::project().collPolygons.Clear();
        QList<std::shared_ptr<tavPolygon>> contours;
        for (int i = 0; i < c.contours; ++i) contours << MakeContour(Rect(100 * i, 0, 20, 20), 0, QString::number(i + 1));
        Load(contours, c.selected);
        w->EnableTochkiMenu();
        EXPECT_EQ(w->Menu(S("mnuTipPodTochki"))->isEnabled(), c.points) << c.contours;
        EXPECT_EQ(w->Menu(S("mnuTipPodTochkiPoChasovoy(6)"))->isEnabled(), c.points) << c.contours;
        EXPECT_EQ(w->Menu(S("mnuTipPodTochkiEdit"))->isEnabled(), c.edit) << c.contours;
        EXPECT_EQ(w->Menu(S("mnuTipPodTochkiPoChasovoy(5)"))->isEnabled(), c.unite) << c.contours;
    }
}

TEST_F(PointsMenu, ScreenBoxHidesTheSelectionWithOneUndoStepAndGreyChangesNothing) {
    Load({MakeContour(Rect(0, 0, 20, 20), 0, "1"), MakeContour(Rect(100, 0, 20, 20), 0, "2"),
          MakeContour(Rect(200, 0, 20, 20), 0, "3")},
         {0, 1});
    auto* screen = w->findChild<QCheckBox*>(S("chkAdd(1)"));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->checkState(), Qt::Checked);
    screen->click();
    EXPECT_FALSE(Item(1)->ToVisible);
    EXPECT_FALSE(Item(2)->ToVisible);
    EXPECT_TRUE(Item(3)->ToVisible);
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 1);
    EXPECT_EQ(UndoTip(), S("Отменить: Изменение флажка 'Экран'"));
    EXPECT_TRUE(w->boolSaveZapros());

    // The contours differ: the box is grey, and a click leaves everything as it was.
    w->fgKontur->AddSelected(2);
    QCoreApplication::processEvents();
    ASSERT_EQ(screen->checkState(), Qt::PartiallyChecked);
    screen->click();
    EXPECT_EQ(screen->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(Item(3)->ToVisible);
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 1);
}

TEST_F(PointsMenu, NewProjectTakesTheDefaults) {
    auto& p = Servis::project();
    p.bytProjectType = 3;
    w->SetProjectType();
    Load({MakeContour(Rect(0, 0, 20, 20), 0, "1")}, {0});
    p.strCoordSystemProject = S("МСК-77");
    p.bytCoordZoneProject = 4;
    p.strNameDogovor = S("Контракт");
    p.lngAcadMashtab = 2000;
    p.bytPrintCherteg = 3;
    w->AddUndo(5, 12);
    w->SetStatus(S("сообщение"));
    w->SetModified(true);
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Создать новый проект без сохранения текущего?"), platform::vbYes);
    w->mnuFileNew_Click();
    const auto& n = Servis::project();
    EXPECT_TRUE(w->windowTitle().endsWith(S(" - Проект1")));
    EXPECT_EQ(n.strCoordSystemProject, S("МСК-50"));
    EXPECT_EQ(n.bytCoordZoneProject, 0);
    EXPECT_EQ(n.objCoordSystemProject->Name, S("МСК-50"));
    EXPECT_EQ(n.strNameDogovor, S("Договор"));
    EXPECT_TRUE(n.dateGeodesicBase.isNull());
    EXPECT_EQ((QList<qint32>{n.lngAcadMashtab, n.lngAcadMashtabGP, n.lngAcadMashtabRasp, n.lngAcadMashtabPM,
                             n.lngAcadMashtabTP, n.lngAcadMashtabGPTP, n.lngAcadMashtabRaspTP, n.lngAcadMashtabPlan}),
              (QList<qint32>{500, 5000, 5000, 2000, 100, 1000, 500, 100}));
    EXPECT_EQ(n.bytProjectType, 3);
    EXPECT_EQ(n.bytPrintCherteg, 255);
    EXPECT_EQ(n.collPolygons.Count(), 0);
    EXPECT_EQ(w->fgKontur->rowCount(), 0);
    EXPECT_EQ(w->StatusPanel(S("status"))->text(), QString());
    EXPECT_EQ(w->StatusPanel(S("statusX"))->text(), S("X:"));
    EXPECT_EQ(w->StatusPanel(S("statusY"))->text(), S("Y:"));
    EXPECT_FALSE(w->Menu(S("mnuVidUndo"))->isEnabled());
    EXPECT_FALSE(w->Menu(S("mnuVidRedo"))->isEnabled());
    EXPECT_FALSE(w->boolSaveZapros());

    // The zone of the settings: a plain whole number counts, anything else keeps the zone.
    struct Case {
        const char* setting;
        quint8 zone;
    };
    for (const Case& c : {Case{"3", 3}, Case{"-3", 7}, Case{"3.0", 7}, Case{" 3", 7}}) {
        ASSERT_TRUE(tavXML::SaveSettingXML(S("Project"), S("strCoordZone"), S(c.setting)));
        Servis::project().bytCoordZoneProject = 7;
        ui->ExpectMessage(S("Создать новый проект без сохранения текущего?"), platform::vbYes);
        w->mnuFileNew_Click();
        EXPECT_EQ(Servis::project().bytCoordZoneProject, c.zone) << c.setting;
    }
}

// While the list is still taking a new selection the commands do nothing (and ask nothing).
TEST_F(PointsMenu, CommandsWaitForTheListToSettle) {
    UserSystem();
    Servis::project().bytCoordZoneProject = 2;
    w->SetCoordSystemProject();
    Load({MakeContour(Rect(0, 0, 20, 20), 0, "1"), MakeContour(Rect(20, 0, 20, 20), 0, "2")}, {0, 1});
    w->SetModified(false);
    ScopedScriptedUi ui;  // any question or message fails the test
    w->Lists()->blnFgKonturClick = true;
    for (const char* item : {"mnuTipPodTochkiAddZone(3)", "mnuTipPodTochkiPoChasovoy(5)", "mnuTipPodTochkiNew(0)"}) Run(item);
    w->Lists()->blnFgKonturClick = false;
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 0);
    EXPECT_FALSE(w->boolSaveZapros());
}
