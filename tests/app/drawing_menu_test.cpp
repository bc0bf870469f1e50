// The drawing items of the document menus: each opens the drawing settings dialog with its kind
// (the single-complex scheme with IsENK), the readiness test before all but the technical plan's,
// and "ACAD" running the main drawing item of the project type.

#include <gtest/gtest.h>

#include <QAction>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../cad/cad_oracle.h"
#include "../controls/modal_runner.h"
#include "cad/drawings/document_drawing.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/environment.h"
#include "platform/ui.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/viewer_spy.h"
#include "view/cad/frm_cad.h"

namespace {

#define S QStringLiteral

class DrawingMenus : public ShownMainWindow {
protected:
    // The dialogs the items open: "kind" or "kind ENK".
    QStringList opened;
    std::function<void(frmCAD&)> onOpen;
    std::unique_ptr<ScopedModalRunner> runner;
    void SetUp() override {
        ShownMainWindow::SetUp();
        runner = std::make_unique<ScopedModalRunner>([this](QDialog& d) {
            if (auto* f = qobject_cast<frmCAD*>(&d)) {
                opened << QString::number(f->Index) + (f->IsENK ? S(" ENK") : QString());
                if (onOpen) onOpen(*f);
            }
        });
    }
    void TearDown() override {
        runner.reset();
        ShownMainWindow::TearDown();
    }
    // A formed parcel in the sorted project: the readiness test passes.
    static void Ready(const QString& name = S(":ЗУ1"), double x0 = 0) {
        auto parcel = std::make_shared<tavPolygon>();
        parcel->Name = name;
        parcel->SetTipPod(5);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}}) parcel->AddTochka(S("т"), x0 + x, y, false);
        Servis::project().collPolygons.Add(parcel, parcel->Name);
        Servis::PolygonsSort(true);
    }
};

TEST_F(DrawingMenus, EveryItemOpensTheDialogWithItsKind) {
    struct Case {
        const char* item;
        const char* opens;
        bool ready;  // the readiness test runs first
    };
    const Case cases[] = {
        {"mnuMPcherteg(0)", "0", true},     {"mnuMPcherteg(1)", "1", true},      {"mnuMPcherteg(2)", "2", true},
        {"mnuShemaKPTcherteg", "6", true},  {"mnuTPchertegENK(2)", "2 ENK", false}, {"mnuTPcherteg(0)", "0", false},
        {"mnuTPcherteg(1)", "1", false},    {"mnuTPcherteg(2)", "2", false},     {"mnuTPcherteg(4)", "4", false},
        {"mnuPMplan", "3", true},           {"mnuKPplan", "5", true},            {"mnuKKR1(20)", "20", true},
        {"mnuKKR1(40)", "40", true},        {"mnuOtchetEtcOG(2)", "100", true},
    };
    // An empty project: the items with the readiness test say why and open nothing.
    for (const Case& c : cases) {
        QAction* a = w->Menu(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr) << c.item;
        EXPECT_TRUE(a->isEnabled()) << c.item;
        opened.clear();
        testing_support::ScopedScriptedUi ui;
        if (c.ready) ui->ExpectMessage(QString());
        a->trigger();
        EXPECT_EQ(opened, c.ready ? QStringList() : QStringList{QString::fromLatin1(c.opens)}) << c.item;
    }
    Ready();
    for (const Case& c : cases) {
        opened.clear();
        w->Menu(QString::fromLatin1(c.item))->trigger();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.opens)}) << c.item;
    }
    EXPECT_EQ(w->Menu(S("mnuMPcherteg(1)"))->text(), S("Схема геодезических построений"));
    EXPECT_EQ(w->Menu(S("mnuKKR1(40)"))->text(), S("Графическая часть (объекты без прав)"));
    EXPECT_EQ(w->Menu(S("mnuOtchetEtcOG(2)"))->text(), S("Чертёж (Описание границ)"));
}

// "Прочие документы" → "Чертёж (Описание границ)": OK in the dialog of kind 100 writes the boundary
// description's drawing of the parcel and closes the dialog.
TEST_F(DrawingMenus, TheBoundaryDescriptionsDrawingFromItsItem) {
    testing_support::ViewerSpy viewer;
    QFile::link(testing_support::SourceDir() + S("/data/Cherteg.dxf"), home.file(S("Cherteg.dxf")));
    Ready();
    Servis::project().lngAcadMashtab = 500;
    bool closed = false;
    onOpen = [&closed](frmCAD& f) {
        f.cmdPrinat->click();
        closed = !f.isVisible();
    };
    w->Menu(S("mnuOtchetEtcOG(2)"))->trigger();
    EXPECT_EQ(opened, QStringList{S("100")});
    EXPECT_TRUE(closed);
    ASSERT_EQ(viewer.opened.size(), 1);
    const nlohmann::json j = cad_test::CheckCleanDrawing(viewer.opened[0]);
    EXPECT_EQ(j["layouts"], nlohmann::json::array({"Model", "Учетка", "План"}));
    EXPECT_EQ(j["active"], "План");
    int circles = 0;
    for (const auto& e : j["entities"]) circles += e["type"] == "CIRCLE" && e["layer"] == "Vershina";
    EXPECT_EQ(circles, 1);  // the three points share one name
}

// While the boundary description's drawing tells its outcome (the file handed to the viewer, or a
// refusal in a message box) the dialog says that, not "Формирование чертежа...".
TEST_F(DrawingMenus, TheBoundaryDescriptionsDrawingDialogSaysItsOutcome) {
    QFile::link(testing_support::SourceDir() + S("/data/Cherteg.dxf"), home.file(S("Cherteg.dxf")));
    Ready();
    Servis::project().lngAcadMashtab = 500;
    frmCAD* form = nullptr;
    onOpen = [&form](frmCAD& f) {
        form = &f;
        f.cmdPrinat->click();
    };
    QStringList statuses;
    const auto previous = platform::setViewer([&](const QString&) {
        statuses << form->txtStatus->text();
        return true;
    });
    w->Menu(S("mnuOtchetEtcOG(2)"))->trigger();
    platform::setViewer(previous);
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_TRUE(statuses[0].startsWith(S("Чертёж сохранён: "))) << statuses[0].toStdString();
    EXPECT_TRUE(w->StatusText().startsWith(S("Чертёж сохранён: ")));

    // Refused: no parcel switched on for the document.
    Servis::project().collPolygonsUch.Item(1)->ToDoc = false;
    struct Watching : testing_support::ScriptedUi {
        frmCAD** form = nullptr;
        QStringList statuses;
        int messageBox(const QString& text, int buttons, const QString& title) override {
            statuses << (*form)->txtStatus->text();
            return ScriptedUi::messageBox(text, buttons, title);
        }
    };
    auto watching = std::make_unique<Watching>();
    Watching* ui = watching.get();
    ui->form = &form;
    ui->ExpectMessage(S("Данные для создания чертежа отсутствуют!"));
    auto before = platform::setUi(std::move(watching));
    form = nullptr;
    w->ShowCherteg(100, false);
    ASSERT_EQ(ui->statuses.size(), 1);
    EXPECT_EQ(ui->statuses[0], S("Данные для создания чертежа отсутствуют! В списке отсутствуют или отключены участки"));
    platform::setUi(std::move(before));
}

TEST_F(DrawingMenus, AcadRunsTheMainDrawingOfTheProjectType) {
    Ready();
    auto& p = Servis::project();
    struct Case {
        quint8 type, tipTP;
        const char* opens;
    };
    for (const Case& c : {Case{0, 0, "0"}, Case{1, 0, "0"}, Case{1, 4, "4"}, Case{2, 0, "3"}, Case{3, 0, "5"}, Case{4, 0, "20"}}) {
        p.bytProjectType = c.type;
        p.bytTipTP = c.tipTP;
        w->SetProjectType();
        opened.clear();
        ASSERT_TRUE(w->Button(S("ACAD"))->isEnabled());
        w->ToolbarClick(S("ACAD"));
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.opens)}) << int(c.type);
    }
}

TEST_F(DrawingMenus, TheSchemeOnTheCadastralPlanCarriesItsGeodataTable) {
    testing_support::ViewerSpy viewer;
    const QString data = testing_support::SourceDir() + S("/data/");
    for (const char* f : {"ShemaKPT.dxf", "ShemaKPT.fods"}) QFile::link(data + QLatin1String(f), home.file(QLatin1String(f)));
    Ready(S(":ЗУ1"), 0);
    Ready(S(":ЗУ2"), 100);
    Servis::settings().blnACadExcel = true;
    Servis::project().lngAcadMashtabRasp = 500;
    // The range of the scheme's text part: a block of five rows and the points per parcel.
    ChertegMPcad::GeodataTable table;
    ASSERT_TRUE(ChertegMPcad::GeodataTableHook()(table));
    ASSERT_EQ(table.cells.size(), 31);
    const auto& formed = *Servis::project().collPolygonsObr;
    EXPECT_EQ(table.cells[13][2], formed.Item(1)->OboznT(true, true));
    EXPECT_EQ(table.cells[22][2], formed.Item(2)->OboznT(true, true));
    EXPECT_FALSE(table.merges.isEmpty());

    onOpen = [](frmCAD& f) { f.cmdPrinat->click(); };
    // The two parcels stand 110 m apart, past the 100 m the sheet's viewport holds at 1:500: the
    // drawing is written and the dialog says what the sheet leaves out.
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("На листе «Чертеж» за рамкой точки т; всё помещается в масштабе 1:1000"));
    w->Menu(S("mnuShemaKPTcherteg"))->trigger();
    ASSERT_EQ(viewer.opened.size(), 1);
    const nlohmann::json j = cad_test::CheckCleanDrawing(viewer.opened[0]);
    int layouts = 0;
    for (const std::string layout : j["layouts"]) {
        if (layout == "Model") continue;
        ++layouts;
        bool placed = false;
        for (const auto& e : j["paper"][layout])
            placed = placed || (e["type"] == "INSERT" && std::abs(e["insert"][0].get<double>() - 16) < 1e-9 &&
                                std::abs(e["insert"][1].get<double>() - 286) < 1e-9);
        EXPECT_TRUE(placed) << layout;
    }
    EXPECT_EQ(layouts, 1);
}

}  // namespace
