// The main window's contour list and point lists: the list and its data frame, the list
// commands, the point lists with their menu, moving points and handing the active contour over.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../../controls/modal_runner.h"
#include "../../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/reflists/frm_list_find.h"
#include "view/lists/frm_replace_coord_zone.h"
#include "view/lists/kind_pictures.h"
#include "view/lists/kontur_list.h"
#include "view/lists/point_list.h"
#include "view/lists/tav2_lists.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class ListsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TAV2>();
        Servis::settings().intACad = 0;  // no first-start probe window
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
        L = w->Lists();
    }
    void TearDown() override {
        ui->Clear();
        Servis::project().boolSaveZapros = false;
        w.reset();
    }
    // Contours of the names (and kinds), one apart from the other, and the list refilled.
    void Contours(const QStringList& names, qint32 kind = 5) {
        auto& coll = Servis::project().collPolygons;
        for (const QString& n : names) {
            auto c = MakeContour(Rect(1000, 2000 + 20 * coll.Count(), 10, 10), kind, n);
            coll.Add(c, n);
        }
        w->fgKontur_Update(false, true, true, true, false);
    }
    static QStringList Names() {
        QStringList out;
        for (const auto& c : Servis::project().collPolygons) out << c->Name;
        return out;
    }
    QStringList RowNames() const {
        QStringList out;
        for (int r = 0; r < w->fgKontur->rowCount(); ++r) out << w->fgKontur->Model()->index(r).data().toString();
        return out;
    }
    void SelectRows(const QList<int>& rows) {
        w->fgKontur->SetRow(rows.first());
        for (int r : rows.mid(1)) w->fgKontur->AddSelected(r);
    }
    static QStringList PointNames(const std::shared_ptr<tavPolygon>& p) {
        QStringList out;
        for (const auto& t : *p->objTochki) out << t->Name();
        return out;
    }
    static std::shared_ptr<tavPolygon> Points(int n) {
        auto p = std::make_shared<tavPolygon>();
        for (int i = 1; i <= n; ++i) p->AddTochka(QString::number(i), 100.0 * i, 200.0 * i);
        return p;
    }
    qsizetype UndoCount() const { return w->UndoStacks().collUndo().Count(); }

    testing_support::TempHome home;
    ScopedScriptedUi ui;
    std::unique_ptr<TAV2> w;
    TAV2Lists* L = nullptr;
};

}  // namespace

// A technical plan shows its rows as an outline: the first row at level 0, a level 2 kept only
// for a sub-object under a sub-object; kind pictures by kind and flags.
TEST_F(ListsWindow, TechnicalPlanOutlineAndKindPictures) {
    Servis::project().bytProjectType = 1;
    w->SetProjectType();
    auto& coll = Servis::project().collPolygons;
    const struct {
        const char* name;
        qint32 kind;
        quint8 level;
    } rows[] = {{"1", 40, 1}, {"2", 58, 1}, {"3", 58, 2}, {"4", 40, 2}, {"5", 10, 0}, {"6", 61, 0}};
    for (const auto& r : rows) {
        auto c = MakeContour(Rect(1000, 2000 + 20 * coll.Count(), 10, 10), r.kind, S(r.name));
        c->TreeLevel = r.level;
        coll.Add(c, c->Name);
    }
    coll.Item(5)->ToDoc = false;
    w->fgKontur_Update(false, true, true, true, false);
    EXPECT_TRUE(w->fgKontur->Model()->Outline());
    QList<int> levels;
    for (int r = 0; r < 6; ++r) levels << L->fgKontur_Level(r);
    EXPECT_EQ(levels, (QList<int>{0, 1, 2, 1, 0, 0}));
    EXPECT_EQ(coll.Item(4)->TreeLevel, 1);  // stored lowered too

    const auto picture = [&](int row) { return w->fgKontur->Model()->index(row).data(Qt::DecorationRole); };
    EXPECT_EQ(picture(4).value<QPixmap>().toImage(), Lists::KindPicture("pic_10_0_1").toImage());
    EXPECT_FALSE(picture(5).isValid());  // kind 61 has no picture
    EXPECT_EQ(Lists::KindPictureKeys().size(), 128);

    // A boundary plan draws plain rows.
    Servis::project().bytProjectType = 0;
    w->SetProjectType();
    EXPECT_FALSE(w->fgKontur->Model()->Outline());
}

TEST_F(ListsWindow, DataFrameFollowsTheSelection) {
    Contours({"1", "2", "3"});
    auto& coll = Servis::project().collPolygons;
    coll.Item(2)->ToDoc = false;
    SelectRows({0});
    EXPECT_TRUE(L->txtKonturName->isEnabled());
    EXPECT_TRUE(L->cmdNameOK->isEnabled());
    EXPECT_EQ(L->lblTipPod->text(), coll.Item(1)->OboznT(false, false, false) + " - " + coll.Item(1)->TipPodStr());
    SelectRows({0, 2});
    EXPECT_EQ(L->lblTipPod->text(), S("*разные*\r\nколичество: 2"));
    EXPECT_EQ(L->txtKonturName->text(), S("3"));
    EXPECT_FALSE(L->txtKonturName->isEnabled());
    SelectRows({0, 1, 2});
    EXPECT_EQ(L->chkAdd[0]->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(L->chkAdd[1]->checkState(), Qt::Checked);
    EXPECT_EQ(L->getSelectedPolygons().Count(), 3);
    // A click on a ticked box clears it for the whole selection.
    L->chkAdd[1]->click();
    EXPECT_EQ(L->chkAdd[1]->checkState(), Qt::Unchecked);
    EXPECT_FALSE(coll.Item(3)->ToVisible);

    // Survey project: an existing parcel refuses the editor, a formed one allows it.
    Servis::project().bytProjectType = 2;
    coll.Item(1)->TipPod = 0;
    QPushButton* kontur = w->PanelButton("cmdKontur");
    SelectRows({0});
    EXPECT_FALSE(kontur->property("stateAllows").toBool());
    EXPECT_FALSE(kontur->isEnabled());
    SelectRows({1});
    EXPECT_TRUE(kontur->property("stateAllows").toBool());
    EXPECT_TRUE(kontur->isEnabled());
}

TEST_F(ListsWindow, RenameKeepsThePlaceAndRefusesBadNames) {
    Contours({"ЗУ1", "ЗУ2", "ЗУ3"});
    SelectRows({0});
    L->txtKonturName->setText(S(" ЗУ5 "));
    L->cmdNameOK_Click();
    EXPECT_EQ(Names(), (QStringList{"ЗУ5", "ЗУ2", "ЗУ3"}));
    EXPECT_EQ(RowNames().first(), S("ЗУ5"));
    EXPECT_TRUE(Servis::project().collPolygons.Exists(S("зу5")));
    EXPECT_FALSE(Servis::project().collPolygons.Exists(S("ЗУ1")));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(w->boolSaveZapros());

    // Letter case alone: nothing, no message, no undo step.
    QString same = S("зу5");
    EXPECT_FALSE(L->fgKontur_Rename(same));
    const struct {
        const char* text;
        const char* message;
    } refused[] = {{"зу2", "Напишите уникальное имя контура!"},
                   {"ЗУ1(2)", "Сначала задайте соответствующий тип контура!"},
                   {"   ", "Напишите имя контура!"}};
    for (const auto& r : refused) {
        ui->ExpectMessage(S(r.message));
        QString text = S(r.text);
        EXPECT_FALSE(L->fgKontur_Rename(text)) << r.text;
    }
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(Names().first(), S("ЗУ5"));

    // An in-place edit refused: the row shows the name again.
    ui->ExpectMessage(S("Напишите уникальное имя контура!"));
    EXPECT_FALSE(w->fgKontur->Model()->setData(w->fgKontur->Model()->index(0), S("ЗУ3"), Qt::EditRole));
    EXPECT_EQ(RowNames().first(), S("ЗУ5"));
}

TEST_F(ListsWindow, MoveUpDownAndNesting) {
    Contours({"a", "b", "c", "d", "e"});
    SelectRows({2, 3});
    L->cmdUpPol_Click();
    EXPECT_EQ(Names(), (QStringList{"a", "c", "d", "b", "e"}));
    EXPECT_EQ(RowNames(), Names());
    EXPECT_EQ(w->fgKontur->SelectedRowList(), (QList<int>{1, 2}));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Перемещение контуров по списку"));
    SelectRows({0});
    L->cmdUpPol_Click();
    EXPECT_EQ(UndoCount(), 1);
    SelectRows({0, 2});
    L->cmdDownPol_Click();
    EXPECT_EQ(Names(), (QStringList{"c", "a", "b", "d", "e"}));
    EXPECT_EQ(w->fgKontur->SelectedRowList(), (QList<int>{1, 3}));
    SelectRows({4});
    L->cmdDownPol_Click();
    EXPECT_EQ(UndoCount(), 2);

    // Nesting: the first row is never raised; a level-1 row that is no sub-object stays.
    SelectRows({0, 1});
    L->cmdRightPol_Click();
    EXPECT_EQ(L->fgKontur_Level(0), 0);
    EXPECT_EQ(L->fgKontur_Level(1), 1);
    EXPECT_EQ(Servis::project().collPolygons.Item(2)->TreeLevel, 1);
    L->cmdRightPol_Click();
    EXPECT_EQ(L->fgKontur_Level(1), 1);
    L->cmdLeftPol_Click();
    EXPECT_EQ(L->fgKontur_Level(1), 0);
    EXPECT_EQ(Servis::project().collPolygons.Item(2)->TreeLevel, 0);
}

TEST_F(ListsWindow, SortOfContoursAndOfThePointCache) {
    Contours({"10", "2", "Б", "а", "ЗУ1", "ЗУ"});
    L->cmdSort_Click(2);
    EXPECT_EQ(Names(), (QStringList{"2", "10", "а", "Б", "ЗУ1", "ЗУ"}));
    EXPECT_EQ(RowNames(), Names());
    EXPECT_TRUE(Servis::project().collPolygons.Exists(S("зу")));
    w->mnuVidUndo_Click();
    EXPECT_EQ(Names(), (QStringList{"10", "2", "Б", "а", "ЗУ1", "ЗУ"}));
    EXPECT_EQ(RowNames(), Names());

    auto cache = std::make_shared<tavPolygon>();
    for (const char* n : {"10", "2", "Б", "а", "ЗУ1", "ЗУ"}) cache->AddTochka(S(n), 1, 1);
    Servis::project().PolAll = cache;
    w->fgAllZap();
    L->cmdSort_Click(0);
    const QStringList up = PointNames(Servis::project().PolAll);
    EXPECT_EQ(up, (QStringList{"2", "10", "а", "Б", "ЗУ1", "ЗУ"}));
    L->cmdSort_Click(1);
    QStringList down = PointNames(Servis::project().PolAll);
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(down, up);
    EXPECT_EQ(w->fgAll->Text(0), S("ЗУ"));
}

TEST_F(ListsWindow, FindSelectsTheTickedContours) {
    ScopedModalRunner none([](QDialog&) {});
    Contours({"1"});
    L->cmdKonturFind_Click();
    EXPECT_EQ(none.shown, 0);
    Contours({"2", "3", "4", "5"});
    ScopedModalRunner pick([](QDialog& d) {
        auto& f = static_cast<frmListFind&>(d);
        f.tavFGfind->TextMatrix(2, 2, S("ю"));
        f.tavFGfind->TextMatrix(5, 2, S("ю"));
        f.cmdPrinat_Click();
    });
    L->cmdKonturFind_Click();
    EXPECT_EQ(pick.shown, 1);
    EXPECT_EQ(w->fgKontur->SelectedRowList(), (QList<int>{1, 4}));
    EXPECT_EQ(w->fgKontur->Row(), 1);
}

TEST_F(ListsWindow, DeleteAndToProcessing) {
    Contours({"1", "2", "3", "4", "5"});
    w->fgKontur->ClearSelection();
    ui->ExpectMessage(S("Выберите контур"));
    L->cmdDelete_Click();
    SelectRows({1, 3});
    ui->ExpectMessage(S("Удалить выбранные контуры?"), platform::vbYes);
    L->cmdDelete_Click();
    EXPECT_EQ(Names(), (QStringList{"1", "3", "5"}));
    EXPECT_EQ(w->fgKontur->rowCount(), 3);
    EXPECT_EQ(w->fgKontur->Row(), 1);

    // Twice to processing: the points twice, copies.
    SelectRows({0});
    L->cmdToObr_Click();
    L->cmdToObr_Click();
    EXPECT_EQ(Servis::project().PolAll->objTochki->Count(), 8);
    EXPECT_EQ(w->fgAll->rowCount(), 8);
    EXPECT_NE(Servis::project().PolAll->objTochki->Item(1), Servis::project().collPolygons.Item(1)->objTochki->Item(1));
}

// Points an import made are taken into the cache themselves: an empty cache takes them all at
// once, a cache that holds points gets them after its own; the list shows every one.
TEST_F(ListsWindow, ImportedPointsAreTakenIntoTheCache) {
    auto& pr = Servis::project();
    pr.PolAll = std::make_shared<tavPolygon>();
    w->fgAllZap();
    const auto first = Points(3);
    w->TakeIntoPolAll(*first);
    ASSERT_EQ(pr.PolAll->objTochki->Count(), 3);
    EXPECT_EQ(pr.PolAll->objTochki->Item(2), first->objTochki->Item(2));
    EXPECT_EQ(w->fgAll->rowCount(), 3);
    const auto second = Points(2);
    w->TakeIntoPolAll(*second);
    EXPECT_EQ(PointNames(pr.PolAll), (QStringList{"1", "2", "3", "1", "2"}));
    EXPECT_EQ(pr.PolAll->objTochki->Item(5), second->objTochki->Item(2));
    EXPECT_EQ(w->fgAll->rowCount(), 5);
    EXPECT_EQ(w->fgAll->Text(4), S("2"));
    // The first import's own list is left as it was.
    EXPECT_EQ(first->objTochki->Count(), 3);
}

TEST_F(ListsWindow, MovingPointsBetweenAndWithinTheLists) {
    auto& pr = Servis::project();
    pr.PolAll = Points(5);
    w->fgAllZap();
    w->fgAll->SelectRows({1, 3});
    L->cmdRightOne_Click();
    EXPECT_EQ(PointNames(pr.PolAc), (QStringList{"2", "4"}));
    EXPECT_EQ(w->fgAll->rowCount(), 3);
    EXPECT_EQ(w->fgSelected->Text(1), S("4"));

    // Holding "Вверх" with rows 2 and 4: 1 and 3, then 0 and 2, then nothing; one undo step.
    pr.PolAc = Points(5);
    w->fgSelectedZap();
    w->fgSelected->SelectRows({2, 4});
    const qsizetype before = UndoCount();
    L->cmdUp_MouseDown();
    EXPECT_EQ(PointNames(pr.PolAc), (QStringList{"1", "3", "2", "5", "4"}));
    L->Timer1_Timer();
    EXPECT_EQ(PointNames(pr.PolAc), (QStringList{"3", "1", "5", "2", "4"}));
    L->Timer1_Timer();
    EXPECT_EQ(PointNames(pr.PolAc), (QStringList{"3", "1", "5", "2", "4"}));
    EXPECT_TRUE(L->Timer1->isActive());
    L->cmdUp_MouseUp();
    EXPECT_FALSE(L->Timer1->isActive());
    EXPECT_EQ(UndoCount(), before + 1);
    w->mnuVidUndo_Click();
    EXPECT_EQ(PointNames(pr.PolAc), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(w->fgSelected->rowCount(), 5);

    // The last row selected: down moves nothing.
    w->fgSelected->SelectRows({4});
    L->TochkiDown();
    EXPECT_EQ(PointNames(pr.PolAc), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(ListsWindow, PointMenuFindAndStationPoint) {
    auto& pr = Servis::project();
    Contours({"1"});
    w->Draw(true, true);  // a view to centre
    pr.PolAll = Points(3);
    pr.PolAll->objTochki->Item(2)->SetName(S("12"));
    w->fgAllZap();
    w->fgAll->setFocus();
    w->fgAll->SelectRows({1});
    L->lstPrepareMenu();
    L->lstPickTochka(3);
    const auto p = pr.PolAll->objTochki->Item(2);
    EXPECT_EQ(w->StatusText(), S("Точка: 12; X:200; Y:400"));
    EXPECT_NEAR(w->GetPositionCentr()->X, 200, 1e-6);
    EXPECT_NEAR(w->GetPositionCentr()->Y, 400, 1e-6);
    EXPECT_TRUE(L->FindAnimationRunning());

    // Two rows: refused. One row: the point object itself, which stays the station when it moves.
    w->fgAll->SelectRows({0, 2});
    ui->ExpectMessage(S("Выберите одну точку в списке"));
    L->lstPickTochka(1);
    EXPECT_EQ(L->TochkaTst, nullptr);
    w->fgAll->SelectRows({2});
    L->lstPickTochka(1);
    const auto third = pr.PolAll->objTochki->Item(3);
    EXPECT_EQ(L->TochkaTst, third);
    L->cmdRightOne_Click();
    EXPECT_EQ(L->TochkaTst, pr.PolAc->objTochki->Item(1));

    // Without focus on the point cache the menu acts on the active contour's list.
    w->fgKontur->setFocus();
    EXPECT_EQ(L->lstActive().first, w->fgSelected);
}

TEST_F(ListsWindow, HandOverAsNewContour) {
    auto& pr = Servis::project();
    pr.bytProjectType = 1;
    w->SetProjectType();
    const struct {
        int points;
        qint32 kind;
    } cases[] = {{1, 92}, {2, 82}, {3, 40}};
    for (const auto& c : cases) {
        pr.PolAc = Points(c.points);
        w->fgSelectedZap();
        L->cmdToMain_Click(0);
        const auto added = pr.collPolygons.Item(pr.collPolygons.Count());
        EXPECT_EQ(added->TipPod, c.kind) << c.points;
        EXPECT_FALSE(added->Name.isEmpty());
        EXPECT_EQ(w->fgKontur->Row(), pr.collPolygons.Count() - 1);
        EXPECT_EQ(pr.PolAc->objTochki->Count(), 0);
        EXPECT_EQ(w->fgSelected->rowCount(), 0);
    }
    EXPECT_EQ(L->fgKontur_Level(2), 1);  // a child row of the object above
    EXPECT_EQ(pr.collPolygons.Item(3)->TreeLevel, 1);

    // A boundary plan without a parcel in the documents: a parcel kind first, then 50.
    pr.collPolygons.Clear();
    pr.bytProjectType = 0;
    pr.bytVidRabot = 8;
    w->SetProjectType();
    w->fgKontur_Update(false, true, true, true, false);
    for (qint32 kind : {0, 50}) {
        pr.PolAc = Points(4);
        w->fgSelectedZap();
        L->cmdToMain_Click(0);
        EXPECT_EQ(pr.collPolygons.Item(pr.collPolygons.Count())->TipPod, kind);
    }
    // An empty active contour hands over nothing.
    L->cmdToMain_Click(0);
    EXPECT_EQ(pr.collPolygons.Count(), 2);
}

TEST_F(ListsWindow, ReplacementByZoneOrQuestion) {
    auto& pr = Servis::project();
    Contours({"T"});
    const auto T = pr.collPolygons.Item(1);
    const double ownX = T->objTochki->Item(1)->X;
    pr.bytCoordZoneProject = 2;
    int choice = 3;
    ScopedModalRunner zone([&](QDialog& d) {
        auto& f = static_cast<frmReplaceCoordZone&>(d);
        EXPECT_EQ(f.windowTitle(), S("Заменить полигон 'T' активным полигоном?"));
        f.cboCoordZone->setCurrentIndex(choice);
        f.cmdPrinat_Click();
    });
    const auto active = [&] {
        pr.PolAc = Points(4);
        w->fgSelectedZap();
        SelectRows({0});
    };
    active();
    L->cmdToMain_Click(1);
    EXPECT_EQ(T->objTochki->Item(1)->Xzone(3), 100);
    EXPECT_EQ(T->objTochki->Item(1)->Yzone(3), 200);
    EXPECT_EQ(T->objTochki->Item(1)->X, ownX);
    EXPECT_EQ(T->objTochki->Count(), 4);
    choice = 2;
    active();
    L->cmdToMain_Click(1);
    EXPECT_EQ(T->objTochki->Item(2)->X, 200);
    EXPECT_EQ(zone.shown, 2);

    // Without a zone: the question; Yes gives the target the active contour's points.
    pr.bytCoordZoneProject = 0;
    pr.PolAc = Points(3);
    pr.PolAc->objTochki->Item(1)->SetName(S("A1"));
    w->fgSelectedZap();
    SelectRows({0});
    ui->ExpectMessage(S("Заменить полигон 'T' активным полигоном?"), platform::vbYes);
    L->cmdToMain_Click(1);
    EXPECT_EQ(PointNames(T), (QStringList{"A1", "2", "3"}));
    EXPECT_EQ(zone.shown, 2);
}
