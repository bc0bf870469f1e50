// The construction and editing steps of the map's pointer: the shift-line drag and its dialog,
// docking, the plot grid, the line intersection, capturing and creating points, and that no
// shift preview outlives a release.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/modal_runner.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "support/scripted_ui.h"
#include "support/viewer_spy.h"
#include "support/test_env.h"
#include "view/lists/kontur_list.h"
#include "view/map/map_pole.h"
#include "view/tools/frm_izm_line.h"
#include "view/tools/frm_new_point.h"
#include "view/tools/frm_razbivka.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TAV2>();
        Servis::settings().intACad = 0;
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
        if (!w->ShowAll()) w->mnuVidVse_Click();
        // A parcel of 100 x 80 m; the active contour is set by each test.
        auto& pr = Servis::project();
        pr.collPolygons.Add(MakeContour(Rect(1000, 2000, 100, 80), 5, "P"), "P");
        pr.PolAc = std::make_shared<tavPolygon>();
        Servis::PolygonsSortLite();
        w->fgKontur_Update(false, false, false, true, false);
        w->Draw(true, true);
    }
    void TearDown() override {
        Servis::project().boolSaveZapros = false;
        w.reset();
    }
    static double Sx(double, double Y) { return Servis::ScreenWorldY(Y, false); }
    static double Sy(double X, double) { return Servis::ScreenWorldX(X, false); }
    void Move(double X, double Y, int button = 0) { w->pole_MouseMove(button, 0, Sx(X, Y), Sy(X, Y)); }
    void Click(double X, double Y, int button = 1) {
        Move(X, Y);
        w->pole_MouseDown(button, 0, Sx(X, Y), Sy(X, Y));
        w->pole_MouseUp(button, 0, Sx(X, Y), Sy(X, Y));
    }
    void DragTo(double X1, double Y1, double X2, double Y2) {
        Move(X1, Y1);
        w->pole_MouseDown(1, 0, Sx(X1, Y1), Sy(X1, Y1));
        Move(X2, Y2, 1);
        w->pole_MouseUp(1, 0, Sx(X2, Y2), Sy(X2, Y2));
    }
    // What a paint shows now equals the picture of the last redraw: no overlay on it.
    bool NoOverlay() const {
        QApplication::processEvents();
        const QImage grab = w->pole->grab().toImage().convertToFormat(w->pole->Picture().format());
        return grab == w->pole->Picture() && w->pole->Frame() == w->pole->Picture();
    }
    std::unique_ptr<TAV2> w;
    testing_support::TempHome home;
};

// A paint device that keeps the lines painted on it with their pens, and the composition modes
// they were painted in.
class LineRecorder : public QPaintDevice {
public:
    explicit LineRecorder(QList<QPair<QLineF, QPen>>* lines) : engine_(this, lines) {}
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }
    QList<QPainter::CompositionMode> modes;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmWidthMM: case PdmHeightMM: return 264;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine(LineRecorder* owner, QList<QPair<QLineF, QPen>>* lines)
            : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner), lines_(lines) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& s) override {
            if (s.state() & DirtyPen) pen_ = s.pen();
            if (s.state() & DirtyCompositionMode) mode_ = s.compositionMode();
        }
        void drawLines(const QLineF* l, int n) override {
            for (int i = 0; i < n; ++i) {
                *lines_ << qMakePair(l[i], pen_);
                if (!owner_->modes.contains(mode_)) owner_->modes << mode_;
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    private:
        LineRecorder* owner_;
        QList<QPair<QLineF, QPen>>* lines_;
        QPen pen_;
        QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
    };
    Engine engine_;
};

}  // namespace

// The menu items keep their own captions; the toolbar's buttons say more in their tooltips.
TEST_F(Tools, MenuCaptionsAndButtonTooltips) {
    const struct {
        const char *item, *caption, *button, *tooltip;
    } cases[] = {
        {"mnuToolsCrossLine", "Создать точку на пересечение линий", "CrossLine", "Создать точку на пересечении линий"},
        {"mnuToolsIzmZon", "Охранная зона", "IzmZon", "Выделить охранную зону"},
        {"mnuToolsStyk", "Стыковка", "Styk", "Стыковать контур"},
        {"mnuToolsRazbivka", "Разбивка", "Razbivka", "Разбивка новых участков"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w->Menu(QString::fromLatin1(c.item))->text(), S(c.caption)) << c.item;
        EXPECT_EQ(w->Button(QString::fromLatin1(c.button))->toolTip(), S(c.tooltip)) << c.button;
    }
}

TEST_F(Tools, TheirItemsAreOnAndOneEndsTheOther) {
    for (const char* item : {"mnuToolsParallelogram", "mnuToolsZasechka", "mnuToolsDomer", "mnuToolsStyk", "mnuToolsRazbivka",
                             "mnuToolsAbris"})
        EXPECT_TRUE(w->Menu(QString::fromLatin1(item))->isEnabled()) << item;
    w->ToolClick("mnuToolsParallelogram");
    ASSERT_TRUE(w->objParallelogram);
    EXPECT_EQ(w->StatusText(), S("Выберите точку"));
    w->ToolClick("mnuToolsStyk");
    EXPECT_FALSE(w->objParallelogram);
    ASSERT_TRUE(w->objStykovka);
    EXPECT_EQ(w->StatusText(), S("Выберите на активном контуре точку, которую следует стыковать"));
    w->ToolClick("mnuToolsStyk");
    EXPECT_FALSE(w->objStykovka);
}

TEST_F(Tools, TheAbrisTakesItsPicksFromTheMapDrawsItsTiesAndEndsWithTheDrawing) {
    // A building inside the parcel and a second parcel to the north of it.
    auto& pr = Servis::project();
    pr.collPolygons.Add(MakeContour(Rect(1020, 2020, 10, 10), 40, "B"), "B");
    pr.collPolygons.Add(MakeContour(Rect(1100, 2000, 50, 80), 5, "Q"), "Q");
    Servis::PolygonsSortLite();
    w->Draw(true, true);
    QDir().mkpath(home.file("Templates/Graphic"));
    ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + "/data/Templates/Graphic/Abris.dxf",
                            home.file("Templates/Graphic/Abris.dxf")));
    testing_support::ViewerSpy viewer;
    ScopedScriptedUi ui;

    w->ToolClick("mnuToolsAbris");
    ASSERT_TRUE(w->objAbris);
    EXPECT_TRUE(w->Button("Abris")->isChecked());
    EXPECT_EQ(w->StatusText(), S("Выберите первую точку для абриса"));
    ui->ExpectMessage(S("Выберите точку границы участка"));
    Click(1020, 2020);  // a building's corner
    EXPECT_EQ(w->objAbris->TochkaCur(), 0);
    EXPECT_EQ(w->StatusText(), S("Выберите первую точку для абриса"));
    Click(1000, 2000);
    EXPECT_EQ(w->StatusText(), S("Выберите первую ориентирную точку для точки н1"));
    for (auto [X, Y] : {std::pair{1020.0, 2020.0}, {1030.0, 2020.0}, {1030.0, 2030.0}}) Click(X, Y);
    ASSERT_EQ(w->objAbris->TochkaCur(), 4);
    ui->ExpectMessage(S("Выберите точку границы участка отличную от н1"));
    Click(1000, 2000);
    EXPECT_EQ(w->objAbris->TochkaCur(), 4);
    Click(1100, 2080);
    ASSERT_EQ(w->objAbris->TochkaCur(), 5);

    // The previews the map paints hold the three ties of boundary point 1, blue and opaque.
    QList<QPair<QLineF, QPen>> lines;
    LineRecorder rec(&lines);
    {
        QPainter p(&rec);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        for (const auto& preview : w->Overlays().toolPreviews) preview(p);
    }
    ASSERT_EQ(lines.size(), 3);
    const QPointF from(Sx(1000, 2000) * Servis::view().dblPixelsPerMMX, Sy(1000, 2000) * Servis::view().dblPixelsPerMMY);
    for (const auto& [line, pen] : lines) {
        EXPECT_EQ(pen.color(), QColor(0, 0, 255));
        EXPECT_NEAR(line.p1().x(), from.x(), 1e-6);
        EXPECT_NEAR(line.p1().y(), from.y(), 1e-6);
    }
    EXPECT_EQ(rec.modes, QList<QPainter::CompositionMode>{QPainter::CompositionMode_SourceOver});

    for (auto [X, Y] : {std::pair{1020.0, 2030.0}, {1030.0, 2030.0}, {1150.0, 2080.0}}) Click(X, Y);
    // The eighth pick wrote and opened the abris and ended the tool.
    EXPECT_EQ(viewer.opened.size(), 1);
    EXPECT_FALSE(w->objAbris);
    EXPECT_FALSE(w->Menu("mnuToolsAbris")->isChecked());
    EXPECT_FALSE(w->Button("Abris")->isChecked());
    EXPECT_EQ(w->StatusText(), QString());
    EXPECT_EQ(ui->pending(), 0);
}

TEST_F(Tools, TheAbrisEndsAtTheEighthPickAlsoWhenItsDrawingFails) {
    // No template in the program folder: the pointer's handler tells the error, the tool ends.
    testing_support::ViewerSpy viewer;
    ScopedScriptedUi ui;
    w->ToolClick("mnuToolsAbris");
    for (auto [X, Y] : {std::pair{1000.0, 2000.0}, {1100.0, 2000.0}, {1100.0, 2080.0}, {1000.0, 2080.0},
                        {1100.0, 2080.0}, {1000.0, 2000.0}, {1100.0, 2000.0}}) {
        Click(X, Y);
    }
    ASSERT_EQ(w->objAbris->TochkaCur(), 7);
    ui->ExpectMessage(S("Abris.dxf"));
    Click(1000, 2080);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_FALSE(w->objAbris);
    EXPECT_FALSE(w->Menu("mnuToolsAbris")->isChecked());
    EXPECT_TRUE(viewer.opened.isEmpty());
}

TEST_F(Tools, AShiftLineDragHandsItsValuesToTheDialogAndLeavesNoPreview) {
    auto& pr = Servis::project();
    pr.PolAc = MakeContour(Rect(1000, 2000, 50, 100));  // its side 2-3 runs east at X 1050
    w->ToolClick("mnuToolsIzmLine");
    frmIzmLine seen;
    bool previewWhileDragging = false;
    ScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<frmIzmLine&>(d);
        seen.Mode = f.Mode;
        seen.dblDirrLine1 = f.dblDirrLine1;
        seen.dblDirrLine2 = f.dblDirrLine2;
        seen.dblRasstP = f.dblRasstP;
        seen.lngPolAcI = f.lngPolAcI;
        f.cmdOK->click();
    });
    Move(1050, 2050);
    w->pole_MouseDown(1, 0, Sx(1050, 2050), Sy(1050, 2050));
    Move(1055, 2050, 1);
    previewWhileDragging = w->pole->Frame() != w->pole->Picture();
    EXPECT_TRUE(w->StatusText().startsWith(S("Сдвиг линии 2 - 3 на 5м. Площадь: 5500"))) << w->StatusText().toStdString();
    w->pole_MouseUp(1, 0, Sx(1055, 2050), Sy(1055, 2050));
    EXPECT_TRUE(previewWhileDragging);
    ASSERT_EQ(runner.shown, 1);
    EXPECT_EQ(seen.Mode, MapTools::ShiftMode::Side);
    EXPECT_EQ(seen.lngPolAcI, 2);
    EXPECT_NEAR(seen.dblRasstP, 5, 1e-6);
    EXPECT_NEAR(seen.dblDirrLine1, 0, 1e-9);
    EXPECT_NEAR(seen.dblDirrLine2, 0, 1e-9);
    pr.PolAc->KalkMaxMin(true);
    EXPECT_NEAR(pr.PolAc->TAVrealAbs(), 5500, 1e-3);
    EXPECT_EQ(w->Button("Undo")->toolTip(), S("Отменить: Изменение площади активного контура"));
    EXPECT_TRUE(NoOverlay());
    // Dragged to the other side (the side now lies at X 1055) the ends travel south.
    DragTo(1055, 2050, 1045, 2050);
    EXPECT_NEAR(seen.dblDirrLine1, 180, 1e-9);
    EXPECT_NEAR(seen.dblDirrLine2, 180, 1e-9);
    EXPECT_TRUE(NoOverlay());
    // A release on the side (now at X 1045) without a shift opens nothing.
    Click(1045, 2050);
    EXPECT_EQ(runner.shown, 2);
    EXPECT_TRUE(NoOverlay());
}

TEST_F(Tools, PointAndZoneDragsAndAContourOfTwoPoints) {
    auto& pr = Servis::project();
    pr.PolAc = MakeContour(Rect(1000, 2000, 50, 100));
    QList<MapTools::ShiftMode> modes;
    ScopedModalRunner runner([&](QDialog& d) {
        modes << static_cast<frmIzmLine&>(d).Mode;
        static_cast<frmIzmLine&>(d).cmdCancel->click();
    });
    w->ToolClick("mnuToolsIzmTochka");
    DragTo(1050, 2100, 1053, 2100.5);
    EXPECT_TRUE(NoOverlay());
    w->ToolClick("mnuToolsIzmZon");
    DragTo(1050, 2050, 1056, 2050);
    EXPECT_TRUE(w->StatusText().startsWith(S("Ширина охранной зоны"))) << w->StatusText().toStdString();
    EXPECT_TRUE(NoOverlay());
    EXPECT_EQ(modes, (QList<MapTools::ShiftMode>{MapTools::ShiftMode::Point, MapTools::ShiftMode::Zone}));
    // Cancel changed nothing.
    EXPECT_EQ(pr.PolAc->objTochki->Item(3)->X, 1050);
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 0);
    // Two points: no side, no point held, no dialog.
    pr.PolAc = MakeContour({{1000, 2000}, {1050, 2000}});
    for (const char* tool : {"mnuToolsIzmLine", "mnuToolsIzmTochka", "mnuToolsIzmZon"}) {
        w->ToolClick(tool);
        DragTo(1025, 2000, 1030, 2000);
        DragTo(1050, 2000, 1052, 2001);
    }
    EXPECT_EQ(runner.shown, 2);
}

TEST_F(Tools, DockingPutsTheCornerOnTheTargetOnThePointersSide) {
    auto& pr = Servis::project();
    pr.PolAc = MakeContour(Rect(950, 1950, 10, 10), 5, "A");
    w->fgSelectedZap();
    w->Draw(true, false);
    w->ToolClick("mnuToolsStyk");
    Click(960, 1960);  // point 3 of the active contour
    ASSERT_EQ(w->objStykovka->Status(), 1);
    Move(990, 1990);
    EXPECT_NEAR(w->objStykovka->Preview()->objTochki->Item(3)->X, 990, 1e-6);
    Click(1000, 2000);  // the parcel's point 1; its side to point 2 runs north
    ASSERT_EQ(w->objStykovka->Status(), 2);
    // Left of the side (west), then across it (east): the contour follows.
    Move(1050, 1995);
    for (const auto& p : *w->objStykovka->Preview()->objTochki) EXPECT_LE(p->Y, 2000 + 1e-6);
    Move(1050, 2005);
    for (const auto& p : *w->objStykovka->Preview()->objTochki) EXPECT_GE(p->Y, 2000 - 1e-6);
    Move(1050, 1995);
    Click(1050, 1995);
    EXPECT_EQ(w->objStykovka->Status(), 0);
    const auto& docked = *pr.PolAc->objTochki;
    EXPECT_NEAR(docked.Item(3)->X, 1000, 1e-6);
    EXPECT_NEAR(docked.Item(3)->Y, 2000, 1e-6);
    bool alongSide = false;
    for (const auto& p : docked) {
        EXPECT_LE(p->Y, 2000 + 1e-6);
        alongSide = alongSide || (std::abs(p->X - 1010) < 1e-6 && std::abs(p->Y - 2000) < 1e-6);
    }
    EXPECT_TRUE(alongSide);
    EXPECT_EQ(w->Button("Undo")->toolTip(), S("Отменить: Стыковку"));
    w->mnuVidUndo_Click();
    EXPECT_EQ(pr.PolAc->objTochki->Item(3)->X, 960);
    EXPECT_EQ(pr.PolAc->objTochki->Item(3)->Y, 1960);
}

TEST_F(Tools, ThePlotGridAddsItsPlotsAsOneUndoStep) {
    auto& pr = Servis::project();
    w->ToolClick("mnuToolsRazbivka");
    Click(1000, 2000);
    EXPECT_EQ(w->objRazbivka->Status(), 1);
    Move(1100, 2000);
    EXPECT_NE(w->pole->Frame(), w->pole->Picture()) << "the preview plot";
    QString along;
    ScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<frmRazbivka&>(d);
        along = f.txtCountShirina->text();
        f.txtCountDlina->setText(QStringLiteral("2"));
        f.cmdOK->click();
    });
    Click(1100, 2000);
    EXPECT_EQ(along, QStringLiteral("4"));
    EXPECT_EQ(pr.collPolygons.Count(), 9);
    EXPECT_EQ(w->fgKontur->rowCount(), 9);
    EXPECT_EQ(w->objRazbivka->Status(), 0);
    EXPECT_EQ(w->Button("Undo")->toolTip(), S("Отменить: Разбивку новых участков"));
    w->mnuVidUndo_Click();
    EXPECT_EQ(pr.collPolygons.Count(), 1);
    // A press away from every point does nothing.
    Click(1050, 2040);
    EXPECT_EQ(w->objRazbivka->Status(), 0);
}

TEST_F(Tools, LineIntersectionRefusesParallelSidesAndKeepsTheFirst) {
    auto& pr = Servis::project();
    w->ToolClick("mnuToolsCrossLine");
    Click(1050, 2000);  // side 1-2, north
    EXPECT_TRUE(w->Overlays().blnLineChosen);
    EXPECT_EQ(w->StatusText(), S("Выберите вторую линию"));
    {
        ScopedModalRunner none([](QDialog& d) { d.reject(); });
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Возможно, выбрана параллельная линия"));
        Click(1050, 2080);  // side 3-4, south: parallel
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown().first().title, S("Ошибка!"));
        EXPECT_EQ(none.shown, 0);
    }
    EXPECT_TRUE(w->Overlays().blnLineChosen);
    double X = 0, Y = 0;
    ScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<frmNewPoint&>(d);
        X = f.dblX;
        Y = f.dblY;
        f.cmdOK->click();
    });
    Click(1000, 2040);  // side 4-1, crossing the first line at (1000, 2000)
    EXPECT_EQ(X, 1000);
    EXPECT_EQ(Y, 2000);
    EXPECT_FALSE(w->Overlays().blnLineChosen);
    EXPECT_EQ(w->StatusText(), S("Выберите первую линию"));
    ASSERT_EQ(pr.PolAc->objTochki->Count(), 1);
    // The projection of the parcel's corner (1100, 2080) on side 1-2.
    w->ToolClick("mnuToolsCrossPerp");
    Click(1050, 2000);
    EXPECT_EQ(w->StatusText(), S("Выберите точку"));
    Click(1100, 2080);
    EXPECT_NEAR(X, 1100, 1e-9);
    EXPECT_NEAR(Y, 2000, 1e-9);
    EXPECT_EQ(runner.shown, 2);
}

TEST_F(Tools, NewPointCapturesWithTheLeftAndCreatesWithTheRight) {
    auto& pr = Servis::project();
    w->ToolClick("mnuVidNewPoint");
    Click(1100, 2080);
    ASSERT_EQ(pr.PolAc->objTochki->Count(), 1);
    EXPECT_EQ(pr.PolAc->objTochki->Item(1)->Name(), QStringLiteral("3"));
    EXPECT_NE(pr.PolAc->objTochki->Item(1), pr.collPolygons.Item(1)->objTochki->Item(3));
    EXPECT_EQ(w->Button("Undo")->toolTip(), S("Отменить: Создание новой точки"));
    double X = 0, Y = 0;
    ScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<frmNewPoint&>(d);
        X = f.dblX;
        Y = f.dblY;
        f.cmdCancel->click();
    });
    Click(1040, 2030, 2);
    EXPECT_EQ(runner.shown, 1);
    EXPECT_NEAR(X, 1040, 0.01);
    EXPECT_NEAR(Y, 2030, 0.01);
    EXPECT_EQ(pr.PolAc->objTochki->Count(), 1);
}

// "Создать" leaves nothing of the last project in the contour panel or under the pointer, and
// the points then placed through the new-point dialog show their contour's area at once.
TEST_F(Tools, ANewProjectStartsWithClearPanelsAndItsContourShowsItsArea) {
    w->fgKontur->SetRow(0);
    const QLabel* tipPod = w->findChild<QLabel*>(QStringLiteral("lblTipPod"));
    const QLabel* area = w->findChild<QLabel*>(QStringLiteral("lblTAV"));
    const QLineEdit* name = w->findChild<QLineEdit*>(QStringLiteral("txtKonturName"));
    ASSERT_TRUE(tipPod && area && name);
    ASSERT_EQ(name->text(), S("P"));
    ASSERT_TRUE(area->text().contains(S("8000")));
    {
        // The project has unsaved changes: "Создать" asks before dropping them.
        w->SetModified(true);
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Создать новый проект без сохранения текущего?"), platform::vbYes);
        w->mnuFileNew_Click();
    }
    // "Создать" puts a new project in place of the old one.
    auto& pr = Servis::project();
    EXPECT_EQ(pr.collPolygons.Count(), 0);
    EXPECT_EQ(name->text(), QString());
    EXPECT_FALSE(name->isEnabled());
    EXPECT_EQ(tipPod->text(), QString());
    EXPECT_FALSE(area->text().contains(S("8000"))) << area->text().toStdString();

    // The new-point dialog offers no coordinates of the last project.
    w->ToolClick("mnuVidNewPoint");
    int shown = 0;
    const QList<std::pair<const char*, const char*>> points = {{"0", "0"}, {"0", "10"}, {"10", "10"}};
    ScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<frmNewPoint&>(d);
        EXPECT_LT(std::fabs(f.dblX), 1000) << "offered " << f.dblX;
        EXPECT_LT(std::fabs(f.dblY), 2000) << "offered " << f.dblY;
        f.txtX->setText(S(points[shown].first));
        f.txtY->setText(S(points[shown].second));
        ++shown;
        f.cmdOK->click();
    });
    for (int k = 0; k < 3; ++k) {
        const double x = 200 + 20 * k, y = 200;
        w->pole_MouseMove(0, 0, x, y);
        w->pole_MouseDown(2, 0, x, y);
        w->pole_MouseUp(2, 0, x, y);
    }
    ASSERT_EQ(shown, 3);
    ASSERT_EQ(pr.PolAc->objTochki->Count(), 3);
    EXPECT_EQ(w->StatusPanel("statusTAV")->text(), S("Площадь: 50кв.м. "));
}
