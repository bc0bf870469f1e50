// The main window's undo and redo commands, the map's pointer handlers (pan, zoom in, point
// information, selection, measuring, the order of their steps) and files dropped on the map.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include "view/lists/kontur_list.h"
#include "view/lists/point_list.h"
#include "view/lists/tav2_lists.h"
#include <QLineEdit>

#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/contour_selection.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/map/map_pole.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class Pointer : public ShownMainWindow {
protected:
    void SetUp() override {
        ShownMainWindow::SetUp();
        if (!w->ShowAll()) w->mnuVidVse_Click();
    }
    // A parcel of 100 x 80 m with a building inside, and a line; drawn (the first draw fits).
    void AddProject() {
        auto& pr = Servis::project();
        pr.collPolygons.Add(MakeContour(Rect(1000, 2000, 100, 80), 5, "P"), "P");
        pr.collPolygons.Add(MakeContour(Rect(1020, 2020, 20, 20), 40, "B"), "B");
        Servis::PolygonsSortLite();
        Refill();
        w->Draw(true, true);
    }
    // The surface position of a ground point.
    static double Sx(double, double Y) { return Servis::ScreenWorldY(Y, false); }
    static double Sy(double X, double) { return Servis::ScreenWorldX(X, false); }
    void Click(int button, double X, double Y, int shift = 0) {
        const double x = Sx(X, Y), y = Sy(X, Y);
        w->pole_MouseDown(button, shift, x, y);
        w->pole_MouseUp(button, shift, x, y);
    }
    void Drag(int button, double x1, double y1, double x2, double y2, int shift = 0) {
        w->pole_MouseMove(0, shift, x1, y1);
        w->pole_MouseDown(button, shift, x1, y1);
        w->pole_MouseMove(button, shift, x2, y2);
        w->pole_MouseUp(button, shift, x2, y2);
    }
};

}  // namespace

// ---- Undo and redo commands

TEST_F(Pointer, UndoAndRedoCommandsFollowTheStacks) {
    auto& pr = Servis::project();
    QAction* undo = w->Menu("mnuVidUndo");
    QAction* redo = w->Menu("mnuVidRedo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(w->Button("Undo")->isEnabled());
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));

    pr.PolAll = MakeContour(Rect(0, 0, 1, 1));
    w->fgAllZap();
    w->AddUndo(1, 10);
    pr.PolAll->AddTochka("5", 3, 3);
    w->fgAllZap();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(w->Button("Undo")->isEnabled());
    EXPECT_EQ(w->Button("Undo")->toolTip(), S("Отменить: Добавление точек в обработку"));
    EXPECT_EQ(undo->text(), S("Отменить"));

    // Undo of a scope-1 step refills the all-points list and leaves the picture as it was.
    const qint64 picture = w->pole->Picture().cacheKey();
    undo->trigger();
    EXPECT_EQ(w->fgAll->rowCount(), 4);
    EXPECT_EQ(w->pole->Picture().cacheKey(), picture);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(w->Button("Redo")->toolTip(), S("Восстановить: Добавление точек в обработку"));
    // An empty stack names no operation: the button shows its caption.
    EXPECT_EQ(w->Button("Undo")->toolTip(), S("Отменить"));

    w->ToolbarClick("Redo");
    EXPECT_EQ(w->fgAll->rowCount(), 5);
    EXPECT_EQ(w->Button("Undo")->toolTip(), S("Отменить: Добавление точек в обработку"));
    EXPECT_FALSE(w->Button("Redo")->isEnabled());

    // A new recording after an undo disables "Восстановить".
    w->ToolbarClick("Undo");
    w->AddUndo(5, 11);
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(w->Button("Redo")->toolTip(), S("Восстановить"));

    // File > New empties both stacks.
    w->ToolbarClick("Undo");
    ASSERT_TRUE(redo->isEnabled());
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Создать новый проект"), platform::vbYes);
    w->mnuFileNew_Click();
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 0);
    EXPECT_EQ(w->UndoStacks().collRedo().Count(), 0);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(Pointer, UndoOfContoursRedrawsThroughTheContourList) {
    AddProject();
    auto& pr = Servis::project();
    w->AddUndo(5, 11);
    pr.collPolygons.Remove(2);
    Servis::PolygonsSortLite();
    w->Draw(true, false);
    const QImage without = w->pole->Picture();
    w->mnuVidUndo_Click();
    ASSERT_EQ(pr.collPolygons.Count(), 2);
    EXPECT_EQ(pr.arrDrawOrder.size(), 2);
    EXPECT_NE(w->pole->Picture(), without) << "the restored building is drawn";
}

// ---- Pan and zoom

TEST_F(Pointer, RightAndMiddleDragsPanByThePointersMovement) {
    AddProject();
    auto& v = Servis::view();
    const double x0 = v.ViewScreenX0, y0 = v.ViewScreenY0;
    Drag(2, 50, 50, 53.5, 48);
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, x0 + 3.5);
    EXPECT_DOUBLE_EQ(v.ViewScreenY0, y0 - 2);
    Drag(2, 50, 50, 50.1, 49.9);
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, x0 + 3.5) << "0.1 mm pans nothing";
    // The middle button pans whatever tool is on.
    w->ToolClick("mnuToolsOGZ");
    Drag(4, 50, 50, 60, 50);
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, x0 + 13.5);
    EXPECT_FALSE(w->Overlays().blnOGZwait);
    // The pan tool pans with the left button too.
    w->ToolClick("mnuVidMove");
    Drag(1, 50, 50, 45, 50);
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, x0 + 8.5);
    EXPECT_FALSE(w->blnMoveDrag());
    EXPECT_FALSE(w->blnMoved());
}

TEST_F(Pointer, ZoomInKeepsThePressedPointInPlace) {
    AddProject();
    const auto& v = Servis::view();
    const double k = v.ViewScale;
    const double X = Servis::ScreenWorldX(40, true), Y = Servis::ScreenWorldY(70, true);
    w->ToolClick("mnuVidUvel");
    w->pole_MouseDown(1, 0, 70, 40);
    w->pole_MouseUp(1, 0, 70, 40);
    EXPECT_LT(v.ViewScale, k);
    EXPECT_NEAR(Servis::ScreenWorldX(40, true), X, 1e-6);
    EXPECT_NEAR(Servis::ScreenWorldY(70, true), Y, 1e-6);
}

// ---- The order of the steps

TEST_F(Pointer, EachEventRunsItsStepsInOrder) {
    AddProject();
    Servis::project().PolAc = MakeContour(Rect(1000, 2000, 10, 10));
    struct Row {
        const char* tool;  // empty: no tool
        int button;
        const char* press;
        const char* move;
        const char* release;
    };
    const Row rows[] = {
        {"", 1, "D1 D2 D6", "M2 M7", "U3 U9"},
        {"", 2, "D1 D2 D6", "M1 M2 M7", "U3 U9"},
        {"", 4, "D1 D2 D6", "M1 M2 M7", "U3 U9"},
        // The view tools do not count as tools for the point information.
        {"mnuVidUvel", 1, "D1 D2 D5 D6", "M2 M7", "U3 U9"},
        {"mnuVidMove", 1, "D1 D2 D4 D6", "M1 M2 M7", "U3 U9"},
        // A view tool on stops a left press after step 10: the construction tool waits.
        {"mnuToolsCrossLine+mnuVidUvel", 1, "D1 D2 D5", "M2 M7", "U3 U9"},
        {"mnuToolsCrossLine+mnuVidMove", 1, "D1 D2 D4", "M1 M2 M7", "U3 U9"},
        {"mnuToolsSelect", 1, "D1 D2 D10", "M2 M6 M7", "U3 U8 U9"},
        {"mnuToolsSelect", 2, "D1 D2", "M1 M2 M7", "U3 U9"},
        {"mnuToolsOGZ", 1, "D1 D2", "M2 M7", "U3 U4 U9"},
        {"mnuToolsUgol", 2, "D1 D2", "M1 M2 M7", "U3 U4 U9"},
        {"mnuVidNewPoint", 1, "D1 D2 D3", "M2 M7", "U3 U9"},
        {"mnuToolsIzmLine", 1, "D1 D2 D7", "M2 M4 M7", "U3 U9"},
        {"mnuToolsIzmTochka", 1, "D1 D2 D8", "M2 M4 M7", "U3 U9"},
        {"mnuToolsIzmZon", 1, "D1 D2 D9", "M2 M4 M7", "U3 U9"},
        {"mnuToolsCrossLine", 1, "D1 D2 D12", "M2 M7", "U3 U9"},
        {"mnuToolsCrossPerp", 1, "D1 D2 D12", "M2 M7", "U3 U9"},
    };
    for (const Row& r : rows) {
        w->ResetTools();
        w->ResetViewTools();
        w->ResetEditTools();
        for (const QString& tool : QString::fromLatin1(r.tool).split('+', Qt::SkipEmptyParts)) w->ToolClick(tool);
        w->pole_MouseMove(0, 0, 10, 10);
        w->SetPointerTrace(true);
        w->pole_MouseDown(r.button, 0, 10, 10);
        EXPECT_EQ(w->PointerTrace().join(' '), QString::fromLatin1(r.press)) << r.tool << " " << r.button;
        w->SetPointerTrace(true);
        // Within 0.1 mm: nothing pans, so the release reaches every step.
        w->pole_MouseMove(r.button, 0, 10.05, 10);
        EXPECT_EQ(w->PointerTrace().join(' '), QString::fromLatin1(r.move)) << r.tool << " " << r.button;
        w->SetPointerTrace(true);
        w->pole_MouseUp(r.button, 0, 10.05, 10);
        EXPECT_EQ(w->PointerTrace().join(' '), QString::fromLatin1(r.release)) << r.tool << " " << r.button;
        w->SetPointerTrace(false);
    }
}

// ---- Point information and measuring

TEST_F(Pointer, PointInformationWithNoToolAndAfterAViewTool) {
    AddProject();
    Click(4, 1000, 2000);
    EXPECT_TRUE(w->StatusText().startsWith(S("Точка: "))) << w->StatusText().toStdString();
    EXPECT_TRUE(w->StatusText().endsWith(S("; X:1000; Y:2000")));
    w->SetStatus(QString());
    w->ToolClick("mnuToolsOGZ");
    w->pole_MouseDown(4, 0, Sx(1000, 2000), Sy(1000, 2000));
    EXPECT_EQ(w->StatusText(), QString());
    // The coordinate panels follow the pointer.
    w->pole_MouseMove(0, 0, Sx(1000, 2000), Sy(1000, 2000));
    EXPECT_EQ(w->StatusPanel("statusX")->text(), S("X:1000"));
    EXPECT_EQ(w->StatusPanel("statusY")->text(), S("Y:2000"));
}

TEST_F(Pointer, RightClickTogglesTheNewFlagWithTheOptionOnAndNoTool) {
    AddProject();
    const auto& point = Servis::project().collPolygons.Item(1)->objTochki->Item(1);
    const bool before = point->IsNew;
    Click(2, 1000, 2000);
    EXPECT_EQ(point->IsNew, before) << "the option is off";
    if (!w->Menu("mnuVidIsNew")->isChecked()) w->mnuVidIsNew_Click();
    Click(2, 1000, 2000);
    EXPECT_EQ(point->IsNew, !before);
    // The selection tool does not count; a pan does not toggle; a measuring tool does not.
    w->ToolClick("mnuToolsSelect");
    Click(2, 1000, 2000);
    EXPECT_EQ(point->IsNew, before);
    Drag(2, Sx(1000, 2000), Sy(1000, 2000), Sx(1000, 2000) + 3, Sy(1000, 2000));
    EXPECT_EQ(point->IsNew, before);
    w->ToolClick("mnuToolsOGZ");
    Click(2, 1000, 2000);
    EXPECT_EQ(point->IsNew, before);
}

TEST_F(Pointer, DistanceTool) {
    AddProject();
    Servis::project().collPolygons.Add(MakeContour({{1050, 2050}, {1053, 2054}}, 80, "L"), "L");
    Servis::PolygonsSortLite();
    w->ToolClick("mnuToolsOGZ");
    auto& o = w->Overlays();

    // A left click on empty map takes nothing and writes nothing.
    w->SetStatus(S("до"));
    Click(1, 1070, 2060);
    EXPECT_FALSE(o.blnOGZwait);
    EXPECT_EQ(w->StatusText(), S("до"));

    Click(1, 1050, 2050);
    ASSERT_TRUE(o.blnOGZwait);
    w->pole_MouseMove(0, 0, Sx(1050, 2053), Sy(1050, 2053));
    EXPECT_TRUE(w->StatusText().endsWith(S(" до ? = 3м."))) << w->StatusText().toStdString();
    Click(1, 1053, 2054);
    EXPECT_FALSE(o.blnOGZwait);
    EXPECT_TRUE(w->StatusText().startsWith(S("Диррекционный угол от ")));
    EXPECT_TRUE(w->StatusText().endsWith(S("Расстояние = 5м."))) << w->StatusText().toStdString();

    // A right click on empty map takes a free point named "X".
    Click(2, 1070, 2060);
    ASSERT_TRUE(o.TochkaOGZ1);
    EXPECT_EQ(o.TochkaOGZ1->Name(), S("X"));
    Click(1, 1050, 2050);
    EXPECT_TRUE(w->StatusText().contains(S("X до "))) << w->StatusText().toStdString();

    // A release that ends a pan takes no point.
    Drag(2, Sx(1060, 2060), Sy(1060, 2060), Sx(1060, 2060) + 5, Sy(1060, 2060));
    EXPECT_FALSE(o.blnOGZwait);
}

TEST_F(Pointer, AngleSwappedGivesTheRestOfTheTurn) {
    AddProject();
    w->ToolClick("mnuToolsUgol");
    Click(1, 1100, 2000);
    Click(1, 1000, 2000);
    Click(1, 1000, 2080);
    EXPECT_TRUE(w->StatusText().endsWith(S(" = 90° 00' 00\""))) << w->StatusText().toStdString();
    Click(1, 1000, 2080);
    Click(1, 1000, 2000);
    Click(1, 1100, 2000);
    EXPECT_TRUE(w->StatusText().endsWith(S(" = 270° 00' 00\""))) << w->StatusText().toStdString();
    EXPECT_EQ(w->Overlays().bytUgolStage, 1);
}

// ---- Selection on the map

TEST_F(Pointer, SelectionByWindowCrossingAndClick) {
    AddProject();
    auto& pr = Servis::project();
    // C sticks out of the window with its first point inside; D has its first point outside and
    // most of it inside.
    pr.collPolygons.Add(MakeContour(Rect(1045, 2030, 15, 10), 5, "C"), "C");
    pr.collPolygons.Add(MakeContour({{1055, 2012}, {1012, 2012}, {1012, 2048}, {1049, 2048}}, 5, "D"), "D");
    Servis::PolygonsSortLite();
    Refill();
    w->ToolClick("mnuToolsSelect");
    auto& sel = w->KonturSelection();
    const auto selected = [&] {
        QStringList names;
        for (const auto& c : sel.SelectedContours()) names << c->Name;
        names.sort();
        return names.join(' ');
    };
    // Window: dragged to the right.
    Drag(1, Sx(1010, 2010), Sy(1010, 2010), Sx(1050, 2050), Sy(1050, 2050));
    EXPECT_EQ(selected(), "B");
    // Crossing: dragged to the left.
    Drag(1, Sx(1050, 2050), Sy(1050, 2050), Sx(1010, 2010), Sy(1010, 2010));
    EXPECT_EQ(selected(), "B C D");

    // A drag under 2 mm is a click: the smallest contour under the pointer.
    Drag(1, Sx(1030, 2030), Sy(1030, 2030), Sx(1030, 2030) + 0.9, Sy(1030, 2030) + 0.9);
    EXPECT_EQ(selected(), "B");
    // Shift adds, and Shift-click on a selected one takes it off again.
    Click(1, 1010, 2075, 1);
    EXPECT_EQ(selected(), "B P");
    Click(1, 1030, 2030, 1);
    EXPECT_EQ(selected(), "P");
    // A click on empty map changes nothing.
    Click(1, 1200, 2200);
    EXPECT_EQ(selected(), "P");
    // The contour-name field shows the name of the contour a click makes active, whatever was
    // typed there: its ✓ renames no other contour.
    QLineEdit* name = w->Lists()->txtKonturName;
    EXPECT_EQ(name->text(), S("P"));
    name->setText(S("набрано"));
    Click(1, 1030, 2030);
    EXPECT_EQ(selected(), "B");
    EXPECT_EQ(name->text(), S("B"));
    EXPECT_TRUE(name->isEnabled());
    name->setText(S("набрано"));
    Click(1, 1010, 2075, 1);
    EXPECT_FALSE(name->isEnabled()) << "two contours: no name to edit";
    Click(1, 1030, 2030, 1);
    EXPECT_EQ(selected(), "P");
    EXPECT_EQ(name->text(), S("P"));
    EXPECT_TRUE(name->isEnabled());

    // A contour whose screen box is off is neither clicked nor caught by a window or crossing:
    // the click falls through to the smallest visible contour under it.
    pr.collPolygons.Item("B")->ToVisible = false;
    Click(1, 1030, 2030);
    EXPECT_EQ(selected(), "D");
    Drag(1, Sx(1010, 2010), Sy(1010, 2010), Sx(1050, 2050), Sy(1050, 2050));
    EXPECT_EQ(selected(), "D") << "nothing visible lies wholly inside the window";
    Drag(1, Sx(1050, 2050), Sy(1050, 2050), Sx(1010, 2010), Sy(1010, 2010));
    EXPECT_EQ(selected(), "C D");
}

TEST_F(Pointer, AClickInsideAPointContourSelectsTheContourUnderIt) {
    AddProject();
    auto& pr = Servis::project();
    auto point = MakeContour({{1070, 2060}}, 90, "T");
    point->SetR(20);
    point->KalkMaxMin(true);
    pr.collPolygons.Add(point, "T");
    Servis::PolygonsSortLite();
    Refill();
    ASSERT_TRUE(point->IsTochki(false, true));
    ASSERT_FALSE(point->IsConstruction(false));
    w->ToolClick("mnuToolsSelect");
    Click(1, 1070, 2060);
    ASSERT_EQ(w->KonturSelection().SelectedRows(), 1);
    EXPECT_EQ(w->KonturSelection().SelectedContours().first()->Name, "P");
}

// ---- Beyond the representable range

TEST_F(Pointer, NonFinitePositionsShowTheScaleMessage) {
    AddProject();
    w->ToolClick("mnuToolsCrossLine");
    Servis::view().ViewScale = 1e308;
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Выход за пределы доступного масштаба!"));
    w->pole_MouseDown(1, 0, 1e10, 1e10);
    EXPECT_FALSE(w->Menu("mnuToolsCrossLine")->isChecked()) << "the line-intersection tool goes off";
    ui->ExpectMessage(S("Выход за пределы доступного масштаба!"));
    w->pole_MouseMove(0, 0, -1e10, 1e10);
    EXPECT_EQ(ui->pending(), 0);
}

// ---- Files dropped on the map

TEST_F(Pointer, ADroppedProjectIsOpenedAfterOneQuestionAndNothingIsImported) {
    const QString saved = home.file("plan.tv3");
    {
        ScopedScriptedUi ui;
        ui->ExpectSaveFile(saved);
        ASSERT_TRUE(w->mnuFileSaveAs_Click());
    }
    const QString upper = home.file("PLAN.TV3");
    ASSERT_TRUE(QFile::copy(saved, upper));
    // "Создать" asks even for a project just saved.
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Создать новый проект без сохранения текущего?"), platform::vbYes);
    w->mnuFileNew_Click();
    EXPECT_EQ(ui->shown().size(), 1);
    w->SetModified(true);

    // No leaves everything as it was.
    const QString question = S("Открыть проект: \"") + upper + S("\" без сохранения текущего?");
    ui->ExpectMessage(question, platform::vbNo);
    w->pole_OLEDragDrop({home.file("a.txt"), upper, home.file("b.txt")});
    EXPECT_EQ(w->strInitDir(), QString());
    EXPECT_TRUE(w->boolSaveZapros());

    // Yes: the project opens after that one question; the coordinate files are not imported.
    ui->ExpectMessage(question, platform::vbYes);
    w->pole_OLEDragDrop({home.file("a.txt"), upper, home.file("b.txt")});
    EXPECT_EQ(w->strInitDir(), upper);
    EXPECT_FALSE(w->boolSaveZapros());
    EXPECT_TRUE(w->collImportFiles().isEmpty());
    EXPECT_EQ(ui->pending(), 0);
    ASSERT_EQ(ui->shown().size(), 3);  // "Создать"'s question, then one for each drop

    // Coordinate files alone are imported.
    testing_support::WriteBytes(home.file("a.kat"), "1         100 10 20 0\r\n");
    testing_support::WriteBytes(home.file("b.kat"), "2         100 11 21 0\r\n");
    const qsizetype pool = Servis::project().PolAll->objTochki->Count();
    w->pole_OLEDragDrop({home.file("a.kat"), home.file("b.kat")});
    EXPECT_EQ(w->collImportFiles().size(), 2);
    EXPECT_EQ(Servis::project().PolAll->objTochki->Count(), pool + 2);
}
