// The main window's map: the redraw and its panels, the view commands and their buttons, tool
// selection and the resets, the wheel, centring, the highlight, the point lists and the totals.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include "view/lists/kontur_list.h"
#include "view/lists/point_list.h"
#include <QWheelEvent>

#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/contour_selection.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "render/map_view.h"
#include "shown_main_window.h"
#include "support/test_env.h"
#include "view/map/map_pole.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class MapWindow : public ShownMainWindow {
protected:
    // A parcel and a building in the project, the first one active too.
    void AddProject() {
        auto& pr = Servis::project();
        pr.collPolygons.Add(MakeContour(Rect(1000, 2000, 100, 80), 5));
        pr.collPolygons.Add(MakeContour(Rect(1020, 2020, 20, 20), 40));
        Servis::PolygonsSortLite();
        Refill();
    }
};

}  // namespace

TEST_F(MapWindow, EmptyProjectDrawsNothingAndWritesZeroPanels) {
    w->Draw(true, true);
    EXPECT_EQ(w->StatusPanel("statusPer")->text(), S("Периметр: 0м. "));
    EXPECT_EQ(w->StatusPanel("statusTAV")->text(), S("Площадь: 0кв.м. "));
    EXPECT_EQ(Servis::view().ViewScale, 0);
    w->mnuVidAll_Click(0);
    w->mnuVidUmen_Click();
    w->MouseWheel(1);
    EXPECT_EQ(Servis::view().ViewScale, 0);
    EXPECT_EQ(Servis::project().intMashtab, 0);
    EXPECT_EQ(w->StatusPanel("statusMashtab")->text(), S("Масштаб"));
}

TEST_F(MapWindow, FirstDrawFitsAndTheWheelZoomsAboutTheMouse) {
    AddProject();
    Servis::project().PolAc = MakeContour(Rect(1000, 2000, 10.25, 4));
    w->Draw(true, false);
    const auto& v = Servis::view();
    ASSERT_GT(v.ViewScale, 0);
    EXPECT_EQ(w->StatusPanel("statusMashtab")->text(), MapView::ScaleText());
    EXPECT_EQ(w->StatusPanel("statusPer")->text(), S("Периметр: 28,5м. "));
    EXPECT_EQ(w->StatusPanel("statusTAV")->text(), S("Площадь: 41кв.м. "));

    auto& o = w->Overlays();
    o.dblMouseX = 40.5;
    o.dblMouseY = 30.25;
    const double X = Servis::ScreenWorldX(30.25, true), Y = Servis::ScreenWorldY(40.5, true);
    const double k = v.ViewScale;
    w->MouseWheel(1);
    EXPECT_LT(v.ViewScale, k);
    EXPECT_NEAR(Servis::ScreenWorldX(30.25, true), X, 1e-9);
    EXPECT_NEAR(Servis::ScreenWorldY(40.5, true), Y, 1e-9);
    EXPECT_EQ(w->StatusPanel("statusMashtab")->text(), MapView::ScaleText());
    // A wheel turn over the map reaches the window through the hook: towards the user zooms out.
    const double k2 = v.ViewScale;
    QWheelEvent turn(QPointF(10, 10), w->pole->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->pole, &turn);
    EXPECT_GT(v.ViewScale, k2);

    // "Уменьшить" keeps the centre; at the coarsest step it keeps the scale.
    const double cx = v.ViewWidth / 2, cy = v.ViewHeight / 2;
    const double CX = Servis::ScreenWorldX(cy, true), CY = Servis::ScreenWorldY(cx, true);
    w->mnuVidUmen_Click();
    EXPECT_NEAR(Servis::ScreenWorldX(cy, true), CX, 1e-9);
    EXPECT_NEAR(Servis::ScreenWorldY(cx, true), CY, 1e-9);
    Servis::project().intMashtab = 24;
    Servis::view().ViewScale = 100000;
    w->mnuVidUmen_Click();
    EXPECT_EQ(v.ViewScale, 100000);
    EXPECT_EQ(w->StatusPanel("statusMashtab")->text(), S("M 1:100000000"));
}

TEST_F(MapWindow, MainObjectsFitToTheDocumentParcels) {
    auto& pr = Servis::project();
    pr.collPolygons.Add(MakeContour(Rect(1000, 2000, 100, 80), 7, S("ЗУ1(1)")), S("ЗУ1(1)"));
    pr.collPolygons.Add(MakeContour(Rect(1200, 2000, 100, 80), 7, S("ЗУ1(2)")), S("ЗУ1(2)"));
    pr.collPolygons.Add(MakeContour(Rect(9000, 9000, 20, 20), 40, S("Н1")), S("Н1"));
    Servis::PolygonsSort();
    auto& v = Servis::view();
    ASSERT_TRUE(w->Menu("mnuVidAll(1)")->isEnabled());
    w->Menu("mnuVidAll(1)")->trigger();
    // both contours of the parcel, without the building far away
    EXPECT_DOUBLE_EQ(v.ViewWorldX0, 1000);
    EXPECT_DOUBLE_EQ(v.ViewWorldXmax, 1300);
    EXPECT_LT(v.ViewWorldYmax, 9000);
    w->Menu("mnuVidAll(0)")->trigger();
    EXPECT_GE(v.ViewWorldXmax, 9020);
}

TEST_F(MapWindow, ToolSelectionAndResets) {
    auto& o = w->Overlays();
    auto checked = [this](const char* item) { return w->Menu(S(item))->isChecked(); };
    auto pressed = [this](const char* key) { return w->Button(S(key))->isChecked(); };

    // The distance tool waits for its second point.
    w->ToolClick("mnuToolsOGZ");
    o.TochkaOGZ1 = std::make_shared<tavTochka>();
    o.blnOGZwait = true;
    // Pan on: the measurement and its band stay; off: the default cursor.
    w->ToolClick("mnuVidMove");
    EXPECT_TRUE(checked("mnuVidMove"));
    EXPECT_TRUE(checked("mnuToolsOGZ"));
    EXPECT_TRUE(o.TochkaOGZ1);
    EXPECT_TRUE(w->blnViewTool());
    EXPECT_EQ(w->CursorPicture(), 1);
    w->ToolClick("mnuVidUvel");
    EXPECT_FALSE(checked("mnuVidMove"));
    EXPECT_EQ(w->CursorPicture(), 2);
    w->ToolClick("mnuVidUvel");
    EXPECT_EQ(w->CursorPicture(), 4);
    EXPECT_FALSE(w->blnViewTool());
    EXPECT_TRUE(o.blnOGZwait);

    // The angle tool ends the distance tool and its band, and starts at stage 1.
    w->ToolClick("mnuToolsUgol");
    EXPECT_TRUE(checked("mnuToolsUgol"));
    EXPECT_TRUE(pressed("Ugol"));
    EXPECT_FALSE(checked("mnuToolsOGZ"));
    EXPECT_FALSE(pressed("OGZ"));
    EXPECT_EQ(o.bytUgolStage, 1);
    EXPECT_FALSE(o.TochkaOGZ1);
    EXPECT_FALSE(o.blnOGZwait);

    // An edit tool ends the construction tools; clicked again it goes alone.
    w->ToolClick("mnuToolsCrossLine");
    EXPECT_EQ(w->StatusText(), S("Выберите первую линию"));
    w->ToolClick("mnuToolsSelect");
    EXPECT_FALSE(checked("mnuToolsCrossLine"));
    EXPECT_EQ(w->StatusText(), QString());
    EXPECT_FALSE(w->IsNoTool(false));
    EXPECT_TRUE(w->IsNoTool(true));
    w->ToolClick("mnuToolsSelect");
    EXPECT_FALSE(checked("mnuToolsSelect"));
    EXPECT_TRUE(w->IsNoTool(false));
    w->Menu("mnuToolsZasechka")->setChecked(true);
    EXPECT_TRUE(w->IsNoTool(false));
    EXPECT_TRUE(w->IsNoTool(true));

    w->ToolClick("mnuVidNewPoint");
    EXPECT_EQ(w->StatusText(), S("Захватите существующую точку левой кнопкой мыши. Создайте точку в произвольном "
                                 "месте правой кнопкой мыши."));
    EXPECT_TRUE(w->Menu("mnuToolsAbris")->isEnabled());
    EXPECT_EQ(w->Menu("mnuToolsSelect")->shortcut(), QKeySequence("Ctrl+K"));
    EXPECT_EQ(w->Menu("mnuToolsOGZ")->shortcut(), QKeySequence("Ctrl+L"));
    EXPECT_EQ(w->Menu("mnuVidPanelsMain")->shortcut(), QKeySequence("Ctrl+F1"));
    EXPECT_EQ(w->Menu("mnuVidPanelsObr")->shortcut(), QKeySequence("Ctrl+F2"));
}

TEST_F(MapWindow, ButtonAndItemAgreeWhicheverIsClicked) {
    const QList<QPair<const char*, const char*>> toggles = {
        {"Vse", "mnuVidVse"},         {"Zalivka", "mnuVidZalivka"}, {"IsNew", "mnuVidIsNew"},
        {"PanelsMain", "mnuVidPanelsMain"}, {"PanelsObr", "mnuVidPanelsObr"}, {"Uvel", "mnuVidUvel"},
        {"Move", "mnuVidMove"},       {"Select", "mnuToolsSelect"}, {"OGZ", "mnuToolsOGZ"},
        {"Ugol", "mnuToolsUgol"},     {"NewPoint", "mnuVidNewPoint"}, {"CrossLine", "mnuToolsCrossLine"},
        {"CrossPerp", "mnuToolsCrossPerp"}, {"IzmLine", "mnuToolsIzmLine"}, {"IzmTochka", "mnuToolsIzmTochka"},
        {"IzmZon", "mnuToolsIzmZon"},
    };
    for (const auto& [key, item] : toggles) {
        QAction* b = w->Button(S(key));
        QAction* m = w->Menu(S(item));
        for (QAction* clicked : {b, m, b, m}) {
            const bool before = m->isChecked();
            if (clicked == b && !b->isVisible()) {
                // A hidden button (the panels' keys) is clicked through the toolbar dispatch.
                b->setChecked(!b->isChecked());
                w->ToolbarClick(S(key));
            } else {
                ASSERT_TRUE(clicked->isEnabled()) << key;
                clicked->trigger();
            }
            EXPECT_NE(m->isChecked(), before) << key << (clicked == b ? " button" : " item");
            EXPECT_EQ(b->isChecked(), m->isChecked()) << key << (clicked == b ? " button" : " item");
        }
    }
    EXPECT_EQ(Servis::settings().blnZalivka, w->Menu("mnuVidZalivka")->isChecked());
}

TEST_F(MapWindow, FillTwiceGivesTheSameSettingAndPicture) {
    AddProject();
    w->Draw(true, true);
    const bool fill = Servis::settings().blnZalivka;
    const QImage first = w->pole->Picture();
    w->mnuVidZalivka_Click();
    EXPECT_NE(Servis::settings().blnZalivka, fill);
    EXPECT_NE(w->pole->Picture(), first);
    w->mnuVidZalivka_Click();
    EXPECT_EQ(Servis::settings().blnZalivka, fill);
    EXPECT_EQ(w->pole->Picture(), first);
}

TEST_F(MapWindow, RedrawsAndCentringAskedForDuringARedrawWait) {
    AddProject();
    w->Draw(true, true);
    int layers = 0;
    double innerScreenX0 = 0;
    w->BackgroundLayers = [&](QPainter&, bool, bool) {
        ++layers;
        if (layers == 1) {
            innerScreenX0 = Servis::view().ViewScreenX0;
            w->DrawAll(true, false);      // waits for this one
            w->SetPositionCentr(0, 0);    // refused: a centring runs
        }
    };
    w->SetPositionCentr(1050, 2040);
    EXPECT_EQ(layers, 2);  // the redraw asked for inside ran once after
    EXPECT_EQ(Servis::view().ViewScreenX0, innerScreenX0);
    const auto c = w->GetPositionCentr();
    EXPECT_NEAR(c->X, 1050, 1e-9);
    EXPECT_NEAR(c->Y, 2040, 1e-9);
    w->BackgroundLayers = nullptr;
}

// While the map is redrawn (a basemap download letting events run, a message box over the map)
// the surface shows the last picture drawn whole, not the blank new one.
TEST_F(MapWindow, TheLastWholePictureShowsWhileTheMapIsRedrawn) {
    AddProject();
    w->Draw(true, true);
    const auto drawnPixels = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
        return n;
    };
    const int before = drawnPixels(w->pole->grab().toImage());
    ASSERT_GT(before, 0);
    int during = -1;
    w->BackgroundLayers = [&](QPainter&, bool, bool) { during = drawnPixels(w->pole->grab().toImage()); };
    w->Draw(true, false);
    w->BackgroundLayers = nullptr;
    EXPECT_EQ(during, before) << "the map showed a blank picture while it was redrawn";
    EXPECT_EQ(drawnPixels(w->pole->grab().toImage()), before);
}

TEST_F(MapWindow, SelectionTotalsHighlightAndPointLists) {
    AddProject();
    auto& pr = Servis::project();
    pr.collPolygons.Add(MakeContour({{1000, 2000}, {1035.5, 2000}}, 80));
    Refill();
    w->Draw(true, true);
    const QImage plain = w->pole->Picture();
    auto& sel = w->KonturSelection();
    w->Caption_Update();
    EXPECT_EQ(w->lblTAV->text(), S("\r\n"));
    EXPECT_EQ(w->getSelectedPolygons().Count(), 0);
    sel.Select(0, false);
    sel.Select(2, true);
    const auto chosen = w->getSelectedPolygons();
    ASSERT_EQ(chosen.Count(), 2);
    EXPECT_EQ(chosen(1), pr.collPolygons(1));
    EXPECT_EQ(chosen(2), pr.collPolygons(3));
    w->Caption_Update();
    EXPECT_EQ(w->lblTAV->text(), S("Общая площадь: 8000кв.м.\r\nОбщая протяженность: 35,5м."));

    // The highlight is drawn into the picture and lasts until the next redraw.
    w->ShowSelectedKontur(false);
    EXPECT_NE(w->pole->Picture(), plain);
    w->Draw(true, false);
    EXPECT_EQ(w->pole->Picture(), plain);

    // Point lists: names, one column; a contour without points empties the list and marks the
    // project modified, no contour marks nothing.
    pr.PolAll = MakeContour({{1, 1}, {2, 2}, {3, 3}});
    w->SetModified(false);
    w->fgAllZap();
    EXPECT_EQ(w->fgAll->rowCount(), 3);
    EXPECT_EQ(w->fgAll->Text(2), S("3"));
    EXPECT_TRUE(w->boolSaveZapros());
    w->SetModified(false);
    pr.PolAc = std::make_shared<tavPolygon>();
    w->fgSelectedZap();
    EXPECT_EQ(w->fgSelected->rowCount(), 0);
    EXPECT_TRUE(w->boolSaveZapros());
    w->SetModified(false);
    w->lstZap(w->fgSelected, nullptr);
    EXPECT_FALSE(w->boolSaveZapros());

    w->ProgressStart();
    QProgressBar* bar = w->pole->ProgressBar1;
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->width(), w->pole->width());
    EXPECT_EQ(bar->geometry().bottom(), w->pole->height() - 1);
}

TEST_F(MapWindow, PointerSupport) {
    AddProject();
    w->Draw(true, true);
    const auto& v = Servis::view();
    const auto at = w->CursorTochka(v.ViewScreenX0, v.ViewScreenY0);
    EXPECT_DOUBLE_EQ(at->X, v.ViewWorldX0);
    EXPECT_DOUBLE_EQ(at->Y, v.ViewWorldY0);

    // The selection window drawn twice with the same corners is gone; a redraw wipes it.
    w->DrawSelectRect(10, 10, 40, 30);
    EXPECT_NE(w->pole->Frame(), w->pole->Picture());
    w->DrawSelectRect(10, 10, 40, 30);
    EXPECT_EQ(w->pole->Frame(), w->pole->Picture());
    w->DrawSelectRect(10, 10, 40, 30);
    w->Draw(true, false);
    EXPECT_EQ(w->pole->Frame(), w->pole->Picture());

    // The line-shift preview: off with its values cleared, even for a shift of 0; nothing
    // without a held side.
    auto& o = w->Overlays();
    o.lngIzmLineI = 2;
    o.dblIzmRasst = 0;
    o.dblIzmDirr1 = 90;
    o.dblIzmAlong1 = 3;
    w->ClearIzmLine();
    EXPECT_EQ(o.dblIzmDirr1, 0);
    EXPECT_EQ(o.dblIzmAlong1, 0);
    EXPECT_EQ(o.lngIzmLineI, 2);
    o.lngIzmLineI = 0;
    o.dblIzmDirr1 = 90;
    w->ClearIzmLine();
    EXPECT_EQ(o.dblIzmDirr1, 90);

    // The new-point dialog's coordinates: the inverse transform rounded to 3 decimals.
    double X = 0, Y = 0;
    TAV2::NewPointCoords(v.ViewScreenX0 + 1.23456, v.ViewScreenY0 - 2, X, Y);
    EXPECT_DOUBLE_EQ(X, Servis::RoundBySetting(v.ViewWorldX0 + 2 * v.ViewScale, 3));
    EXPECT_DOUBLE_EQ(Y, Servis::RoundBySetting(v.ViewWorldY0 + 1.23456 * v.ViewScale, 3));
}

// Three selected contours: without centring all three stay highlighted; with it each centring
// redraws, so only the last one, centred, is.
TEST_F(MapWindow, HighlightOfSeveralSelectedContours) {
    auto& pr = Servis::project();
    for (int i = 0; i < 3; ++i) pr.collPolygons.Add(MakeContour(Rect(1000, 2000 + 30 * i, 10, 10), 5));
    Servis::PolygonsSortLite();
    Refill();
    w->Draw(true, true);
    auto& sel = w->KonturSelection();
    for (int row = 0; row < 3; ++row) sel.Select(row, true);
    auto pixelAtCentre = [this](const QImage& img, int i) {
        const double X = 1005, Y = 2005 + 30 * i;
        const auto& v = Servis::view();
        return img.pixel(qRound(Servis::ScreenWorldY(Y, false) * v.dblPixelsPerMMX),
                         qRound(Servis::ScreenWorldX(X, false) * v.dblPixelsPerMMY));
    };
    w->ShowSelectedKontur(false);
    const QImage all = w->pole->Picture();
    w->Draw(true, false);
    for (int i = 0; i < 3; ++i) EXPECT_NE(pixelAtCentre(all, i), pixelAtCentre(w->pole->Picture(), i)) << i;

    w->ShowSelectedKontur(true);
    const QImage last = w->pole->Picture();
    const auto centre = w->GetPositionCentr();
    EXPECT_NEAR(centre->X, 1005, 1e-9);
    EXPECT_NEAR(centre->Y, 2065, 1e-9);
    w->Draw(true, false);
    EXPECT_EQ(pixelAtCentre(last, 0), pixelAtCentre(w->pole->Picture(), 0));
    EXPECT_EQ(pixelAtCentre(last, 1), pixelAtCentre(w->pole->Picture(), 1));
    EXPECT_NE(pixelAtCentre(last, 2), pixelAtCentre(w->pole->Picture(), 2));
}
