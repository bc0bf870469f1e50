// "Настройки чертежа": which options each project type and drawing kind offers, the default scale,
// what OK stores (and stops storing at a bad value), the drawing built or refused, the tile
// downloads it waits for and Cancel while they run; the basemap picture's size, name and content.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>

#include "../../cad/cad_oracle.h"
#include "../../model/polygon_builders.h"
#include "../../support/scripted_rosreestr.h"
#include "cad/cad_session.h"
#include "cad/drawings/document_drawing.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/tav_cad.h"
#include "common/file_bytes.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "online/download.h"
#include "online/wms.h"
#include "render/polapi.h"
#include "settings/global/coord_slots.h"
#include "settings/global/settings_lists.h"
#include "settings/global/wms_setting.h"
#include "settings/setting_file.h"
#include "support/answers_dialogs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "view/cad/frm_cad.h"

using nlohmann::json;
using testing_support::ScopedScriptedUi;

namespace {

#define S QStringLiteral

QString Key(const char* key) { return tavXML::GetSettingXML(S("StartCAD"), QString::fromLatin1(key), S("-")); }

class CadSettingsWindow : public ::testing::Test {
protected:
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    void SetUp() override {
        Servis::project() = Servis::Project();
        tavCAD::ResetDrawing();
        tavCAD::options() = tavCAD::DrawingOptions();
        Servis::startup().lngDownloadPending = 0;
        const QString data = testing_support::SourceDir() + S("/data/");
        QFile::link(data + S("Templates"), home.file(S("Templates")));
        Servis::view().dblPixelsPerMMX = Servis::view().dblPixelsPerMMY = 3.7795;
    }
    void TearDown() override {
        tavXML::ResetSettingsLists();
        tavCoordinatesConvert::ResetState();
        Servis::startup().lngDownloadPending = 0;
    }
    static void Parcel(double x0 = 470000, double y0 = 2200000) {
        auto p = model_test::MakeContour(model_test::Rect(x0, y0, 40, 40), 5, S(":ЗУ1"));
        Servis::project().collPolygons.Add(p, p->Name);
        Servis::PolygonsSort(true);
    }
    // A boundary plan's 54 m parcel at 1:500, without tables: too wide for the card of the boundary
    // description's drawing.
    void WideParcelAt500() {
        QFile::link(testing_support::SourceDir() + S("/data/Cherteg.dxf"), home.file(S("Cherteg.dxf")));
        auto& pr = Servis::project();
        pr.bytProjectType = 0;
        pr.lngAcadMashtab = 500;
        Servis::settings().blnACadExcel = false;
        auto parcel = model_test::MakeContour(model_test::Rect(470000, 2200000, 54, 54), 5, S(":ЗУ1"));
        pr.collPolygons.Add(parcel, parcel->Name);
        Servis::PolygonsSort(true);
    }
    // OK pressed: the one message the dialog shows, which holds `containing`.
    static testing_support::ScriptedUi::Shown OkSaysOnce(frmCAD& w, const QString& containing) {
        ScopedScriptedUi ui;
        ui->ExpectMessage(containing);
        w.cmdPrinat->click();
        EXPECT_EQ(ui->shown().size(), 1);
        return ui->shown().value(0);
    }
    static QStringList Drawings() { return QDir(cad::DrawingsFolder()).entryList(QDir::Files); }
    // A raster folder source: a red picture of 40 × 40 m from (X, Y) = (470030, 2200030).
    QString RasterSource() {
        const QString folder = home.file(S("rasters"));
        QDir().mkpath(folder);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(folder + S("/a.png"));
        tavSignature::SaveBytes(folder + S("/a.tab"),
                                "Definition Table\r\n File \"a.png\"\r\n (2200030,470070) (0,0) Label \"1\",\r\n "
                                "(2200070,470070) (100,0) Label \"2\",\r\n (2200070,470030) (100,100) Label \"3\"\r\n "
                                "CoordSys NonEarth Units \"m\"\r\n");
        auto s = std::make_shared<tavWMSsetting>();
        s->Name = S("Растры");
        s->TypeConnection = 1;
        s->FileRaster = folder;
        tavXML::settingsLists().collWMSsettings.Add(s);
        return folder;
    }
};

TEST_F(CadSettingsWindow, TheOptionsOfEachProjectTypeAndKind) {
    struct Case {
        quint8 type, kind;
        bool wms, callouts;
    };
    const Case cases[] = {
        {0, 0, false, true},  {0, 1, false, false}, {0, 2, true, false},  {0, 6, true, false},
        {0, 100, false, false}, {1, 0, false, true}, {1, 2, true, false}, {1, 4, false, false},
        {2, 3, true, false},  {3, 5, true, true},   {4, 20, true, true},  {4, 40, true, true},
        {4, 0, false, false},
    };
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.type;
        frmCAD w;
        w.Index = c.kind;
        w.Form_Load();
        EXPECT_EQ(w.fraWMS->isEnabled(), c.wms) << int(c.type) << "/" << int(c.kind);
        EXPECT_EQ(w.cboCADaddTiles->isEnabled(), c.wms) << int(c.type) << "/" << int(c.kind);
        EXPECT_EQ(w.chkVynoska->isEnabled(), c.callouts) << int(c.type) << "/" << int(c.kind);
        EXPECT_EQ(w.fraCADCenter->isEnabled(), c.kind != 40);
    }
    frmCAD w;
    EXPECT_EQ(w.windowTitle(), S("Настройки чертежа"));
    // The drawing is a DXF file whatever is chosen: the first entry says so, as the settings do.
    EXPECT_EQ(w.cboACad->count(), 6);
    EXPECT_EQ(w.cboACad->itemText(0), S("DXF (AutoCAD и совместимые)"));
    EXPECT_TRUE(w.chkCADinExist->isHidden());
    EXPECT_EQ(w.cboMashtab->count(), 13);
    EXPECT_EQ(w.cboCADwidth->count(), 8);
    EXPECT_EQ(w.cmdPrinat->text(), S("OK"));
    Servis::project().bytProjectType = 0;
    Servis::project().lngAcadMashtab = 1000;
    w.Index = 0;
    w.Form_Load();
    EXPECT_EQ(w.cboMashtab->currentText(), S("1000"));
    EXPECT_EQ(w.cboCADaddTiles->itemText(0), S("[Не добавлять подложку из геопорталов]"));
    EXPECT_TRUE(w.optCADcenter[1]->isChecked());
}

TEST_F(CadSettingsWindow, TheDefaultScaleTakesWholeNumbersOnly) {
    Servis::project().bytProjectType = 0;
    frmCAD w;
    w.Form_Load();
    w.cboMashtab->setCurrentText(S("1:500"));
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Масштаб может быть указан только целым числом"));
        w.cmdMashtabSave->click();
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown()[0].title, S("Некорректное значение масштаба"));
    }
    w.cboMashtab->setCurrentText(S("2000"));
    w.cmdMashtabSave->click();
    EXPECT_EQ(Servis::settings().lngAcadMashtabDefault, 2000);
}

TEST_F(CadSettingsWindow, OkStoresTheOptionsAndStopsAtABadValue) {
    Servis::project().bytProjectType = 2;
    tavXML::SaveSettingXML(S("StartCAD"), S("CADaddTiles"), S("7"));
    frmCAD w;
    w.Index = 3;
    w.Form_Load();
    EXPECT_EQ(w.cboCADaddTiles->currentIndex(), -1);
    w.chkVynoska->setChecked(true);
    w.cboCADwidth->setCurrentText(S("250"));
    w.cboCADheight->setCurrentText(S("12.5"));
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Некорректное значение"));
        w.cmdPrinat->click();
    }
    EXPECT_EQ(Key("CADwidth"), S("250"));
    EXPECT_EQ(tavCAD::options().lngCADwidth, 250);
    EXPECT_EQ(Key("CADheight"), S("-"));  // nothing stored past the failing step
    EXPECT_EQ(Key("CADquality"), S("-"));
    EXPECT_EQ(Key("CADaddTiles"), S("0"));
    EXPECT_EQ(Key("CADvynoska"), S("-"));  // its box is greyed: the other drawings' choice stays
    EXPECT_FALSE(Servis::project().blnVynoska);  // a survey project takes no callout sheets
    EXPECT_FALSE(w.cmdPrinat->isEnabled());

    // An empty height: "Введите значение".
    frmCAD again;
    again.Index = 3;
    again.Form_Load();
    again.cboCADheight->setCurrentText(S(" "));
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Введите значение"));
    again.cmdPrinat->click();
}

TEST_F(CadSettingsWindow, Kind40NeverStoresTheCentre) {
    Servis::project().bytProjectType = 4;
    tavXML::SaveSettingXML(S("StartCAD"), S("CADcenter"), S("1"));
    frmCAD w;
    w.Index = 40;
    w.Form_Load();
    EXPECT_TRUE(w.optCADcenter[0]->isChecked());
    w.chkVynoska->setChecked(true);
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Данные для создания чертежа отсутствуют!"));
    w.cmdPrinat->click();
    EXPECT_EQ(Key("CADcenter"), S("1"));
    EXPECT_TRUE(Servis::project().blnVynoska);
    EXPECT_EQ(w.txtStatus->text(), S("Данные для создания чертежа отсутствуют!"));
}

TEST_F(CadSettingsWindow, AnEmptyPlanIsRefusedAFloorPlanIsBuiltEmpty) {
    Servis::project().bytProjectType = 0;
    {
        frmCAD w;
        w.Index = 0;
        w.Form_Load();
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Данные для создания чертежа отсутствуют!"));
        w.cmdPrinat->click();
        EXPECT_EQ(w.txtStatus->text(), S("Данные для создания чертежа отсутствуют!"));
        EXPECT_FALSE(w.cmdPrinat->isEnabled());
    }
    EXPECT_TRUE(Drawings().isEmpty());

    Servis::project().bytProjectType = 1;
    frmCAD w;
    w.Index = 4;
    w.Form_Load();
    w.cmdPrinat->click();
    ASSERT_EQ(Drawings().size(), 1);
    EXPECT_TRUE(Drawings()[0].contains(S("ChertegTPF")));
    EXPECT_EQ(viewer.opened.size(), 1);
    cad_test::CheckCleanDrawing(viewer.opened[0]);
}

TEST_F(CadSettingsWindow, AMissingTemplateIsSaidAndOkComesBack) {
    Servis::project().bytProjectType = 0;
    Parcel();
    QFile::remove(home.file(S("Templates")));
    frmCAD w;
    w.Index = 0;
    w.Form_Load();
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Не найден шаблон чертежа: "));
    w.cmdPrinat->click();
    EXPECT_TRUE(w.cmdPrinat->isEnabled());
    EXPECT_TRUE(Drawings().isEmpty());
}

TEST_F(CadSettingsWindow, TheBasemapPicture) {
    Servis::project().bytProjectType = 0;
    Servis::project().lngAcadMashtabRasp = 500;
    Parcel(470030, 2200030);
    tavCAD::CollectCADContours(2, false, false);
    RasterSource();
    auto& o = tavCAD::options();
    frmCAD w;
    w.Index = 2;
    w.Form_Load();
    o.lngCADaddTiles = 2;
    struct Case {
        qint32 width, height;
        int quality;
        int W, H;
    };
    const Case cases[] = {{200, 200, 0, 4000, 4000}, {200, 100, 0, 4000, 2000}, {200, 100, 1, 1500, 750}};
    const QString folder = frmCAD::RastersFolder();
    for (const Case& c : cases) {
        o.lngCADwidth = c.width;
        o.lngCADheight = c.height;
        w.optCADquality[c.quality]->setChecked(true);
        w.MakeBasemapImage(false, true);
        const QImage picture(o.strCADrasterFile);
        EXPECT_EQ(picture.size(), QSize(c.W, c.H)) << c.width << "x" << c.height << " q" << c.quality;
        EXPECT_EQ(PolAPI::state().lngUnderlayWidth, c.W);
        // The centre of the drawing lies on the red raster; its western edge off it.
        const QRgb mid = picture.pixel(c.W / 2, c.H / 2);
        EXPECT_GT(qRed(mid), 200);
        EXPECT_LT(qGreen(mid), 60);
        EXPECT_GT(qGreen(picture.pixel(2, c.H / 2)), 200);
    }
    EXPECT_EQ(QFileInfo(folder + S("/Raster.jpg")).isFile(), true);
    EXPECT_EQ(QFileInfo(folder + S("/Raster1.jpg")).isFile(), true);
    EXPECT_EQ(QFileInfo(o.strCADrasterFile).fileName(), S("Raster2.jpg"));

    // Kinds without a basemap make none.
    for (quint8 kind : {0, 1, 4, 100}) {
        o.strCADrasterFile.clear();
        w.Index = kind;
        w.MakeBasemapImage(false, true);
        EXPECT_TRUE(o.strCADrasterFile.isEmpty()) << int(kind);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

TEST_F(CadSettingsWindow, NoPictureIsWrittenOverAnEarlierOne) {
    const QString folder = home.file(S("r"));
    QDir().mkpath(folder);
    EXPECT_EQ(frmCAD::RasterFileName(folder), folder + S("/Raster.jpg"));
    QFile(folder + S("/Raster.jpg")).open(QIODevice::WriteOnly);
    EXPECT_EQ(frmCAD::RasterFileName(folder), folder + S("/Raster1.jpg"));
    for (int n = 1; n <= 500; ++n) QFile(folder + S("/Raster%1.jpg").arg(n)).open(QIODevice::WriteOnly);
    EXPECT_EQ(frmCAD::RasterFileName(folder), folder + S("/Raster501.jpg"));
}

// "Чертёж (Описание границ)" after a drawing with callout sheets: the box greyed with the stored choice, the
// drawing in paper millimetres on both sheets, the choice kept for the other drawings. At the
// offered 1:500 a 54 m parcel runs out of the card's 90 mm viewport: the outcome says so, names the
// sheet, the points outside and 1:1000, and the dialog goes on offering 1:500. Centred on a contour
// of the list that is not drawn, both sheets are blank: a failure, never "сохранён".
TEST_F(CadSettingsWindow, TheBoundaryDescriptionsDrawingShowsItsParcelOrSaysWhatIsOutside) {
    auto& pr = Servis::project();
    WideParcelAt500();
    tavXML::SaveSettingXML(S("StartCAD"), S("CADvynoska"), S("1"));
    tavXML::SaveSettingXML(S("StartCAD"), S("CADcenter"), S("1"));
    {
        frmCAD w;
        w.Index = 0;
        w.Form_Load();
        EXPECT_TRUE(w.chkVynoska->isEnabled());
        EXPECT_TRUE(w.chkVynoska->isChecked());
    }
    pr.blnVynoska = true;  // the last drawing took callout sheets
    QString status;
    Servis::startup().StatusTextSink = [&status](const QString& t) { status = t; };
    const auto sinkBack = qScopeGuard([] { Servis::startup().StatusTextSink = nullptr; });
    {
        frmCAD w;
        w.Index = 100;
        w.Form_Load();
        EXPECT_FALSE(w.chkVynoska->isEnabled());
        EXPECT_TRUE(w.chkVynoska->isChecked());  // greyed, it shows the stored choice
        EXPECT_EQ(w.cboMashtab->currentText(), S("500"));
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("На листе «Учетка» за рамкой точки "));
        w.cmdPrinat->click();
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_TRUE(ui->shown()[0].text.contains(S("всё помещается в масштабе 1:1000"))) << ui->shown()[0].text.toStdString();
        EXPECT_FALSE(ui->shown()[0].text.contains(S("«План»"))) << ui->shown()[0].text.toStdString();
        EXPECT_TRUE(w.txtStatus->text().startsWith(S("Чертёж сохранён: "))) << w.txtStatus->text().toStdString();
        EXPECT_TRUE(w.txtStatus->text().contains(S("1:1000")));
        EXPECT_EQ(status, w.txtStatus->toolTip());
    }
    EXPECT_FALSE(pr.blnVynoska);
    EXPECT_EQ(Key("CADvynoska"), S("1"));  // the other drawings' choice stays
    ASSERT_EQ(viewer.opened.size(), 1);
    {
        // Every corner of the parcel on «План»; the card shows the parcel's middle.
        const json j = cad_test::CheckCleanDrawing(viewer.opened[0]);
        std::vector<std::pair<double, double>> corners;
        for (const json& e : j["entities"])
            if (e["type"] == "LWPOLYLINE")
                for (const json& p : e["points"]) corners.push_back({p[0], p[1]});
        ASSERT_EQ(corners.size(), 4u);
        for (const auto& [layout, inside] : {std::pair{"План", 4}, std::pair{"Учетка", 0}}) {
            for (const json& v : j["paper"][layout]) {
                if (v["type"] != "VIEWPORT" || v["id"] == 1) continue;
                int n = 0;
                for (const auto& [x, y] : corners)
                    n += x >= v["window"][0].get<double>() && x <= v["window"][2].get<double>() &&
                         y >= v["window"][1].get<double>() && y <= v["window"][3].get<double>();
                EXPECT_EQ(n, inside) << layout;
                EXPECT_TRUE(v["window"][0].get<double>() < 54 && v["window"][2].get<double>() > 54) << layout;
            }
        }
    }
    {
        frmCAD again;
        again.Index = 100;
        again.Form_Load();
        EXPECT_EQ(again.cboMashtab->currentText(), S("500"));
    }

    // Centred on a contour of the list that the drawing leaves out, a kilometre off: both sheets blank.
    auto far = model_test::MakeContour(model_test::Rect(471000, 2201000, 10, 10), 5, S(":ЗУ9"));
    far->ToDoc = false;
    pr.collPolygons.Add(far, far->Name);
    Servis::PolygonsSort(true);
    tavXML::SaveSettingXML(S("StartCAD"), S("CADcenter"), S("0"));
    Servis::startup().KonturRowSelected = [](qsizetype row) { return row == 1; };
    const auto selectedBack = qScopeGuard([] { Servis::startup().KonturRowSelected = nullptr; });
    pr.lngAcadMashtab = 1000;
    frmCAD w;
    w.Index = 100;
    w.Form_Load();
    const testing_support::ScriptedUi::Shown said = OkSaysOnce(w, S("На листе «Учетка» не видно ни одного контура (:ЗУ1)"));
    EXPECT_EQ(said.title, S("Чертёж не удался"));
    EXPECT_TRUE(said.text.contains(S("На листе «План» не видно ни одного контура (:ЗУ1)")));
    EXPECT_TRUE(w.txtStatus->text().startsWith(S("Чертёж не удался: "))) << w.txtStatus->text().toStdString();
    EXPECT_FALSE(w.txtStatus->text().contains(S("сохранён")));
}

// Without a viewer, a drawing whose sheet leaves points out is said in one message: the file, what
// the sheet leaves out and the viewer not found, never «сохранён» in one box and the sheet in another.
TEST_F(CadSettingsWindow, TheOutcomeOfADrawingThatDoesNotFitIsSaidOnce) {
    WideParcelAt500();
    tavXML::SaveSettingXML(S("StartCAD"), S("CADvynoska"), S("1"));
    const platform::Viewer before = platform::setViewer([](const QString&) { return false; });
    const auto back = qScopeGuard([&before] { platform::setViewer(before); });
    frmCAD w;
    w.Index = 100;
    w.Form_Load();
    EXPECT_TRUE(w.chkVynoska->isChecked() && !w.chkVynoska->isEnabled());  // greyed with the stored choice
    const testing_support::ScriptedUi::Shown said = OkSaysOnce(w, S("На листе «Учетка» за рамкой точки "));
    EXPECT_TRUE(said.text.startsWith(S("Чертёж сохранён: "))) << said.text.toStdString();
    EXPECT_TRUE(said.text.contains(S("Не найдена программа для его просмотра"))) << said.text.toStdString();
    EXPECT_EQ(said.title, S("Чертёж не помещается на листе"));
    EXPECT_EQ(w.txtStatus->toolTip(), said.text);  // the status line says the same
    if (qEnvironmentVariableIntValue("VEMORA_DIALOG_SCREENSHOT") == 1) {
        w.show();
        QCoreApplication::processEvents();
        w.grab().save(testing_support::SourceDir() + S("/docs/screenshots/drawing-dialog-outcome-said-once.png"));
    }
}

// A sheet whose frame the template draws in model space has its tables measured against its paper:
// the dialog says so in its box and its status line, under a title of its own, nothing being left
// out (with VEMORA_DIALOG_SCREENSHOT=1 the dialog is saved under docs/screenshots).
TEST_F(CadSettingsWindow, TablesMeasuredAgainstThePaperAreSaid) {
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    pr.lngAcadMashtab = 500;
    Servis::settings().blnACadExcel = true;
    const auto tablesBack = qScopeGuard([] { Servis::settings().blnACadExcel = false; });
    for (const char* f : {"Ved.fods", "Uchetka.fods"})
        QFile::link(testing_support::SourceDir() + S("/data/") + QLatin1String(f), home.file(QLatin1String(f)));
    cad_test::RunOracle({S("frameform"), testing_support::SourceDir() + S("/data/Cherteg.dxf"), home.file(S("Cherteg.dxf")), S("model"),
                         S("План"), S("COORDINATES"), S("12"), S("150"), S("2")});
    Parcel();
    frmCAD w;
    w.Index = 100;
    w.Form_Load();
    const testing_support::ScriptedUi::Shown said = OkSaysOnce(w, S("рамка листа не найдена"));
    EXPECT_EQ(said.title, S("Рамка листа не найдена"));
    EXPECT_TRUE(said.text.startsWith(S("Чертёж сохранён: "))) << said.text.toStdString();
    for (const char* sheet : {"«План» рамка листа не найдена: таблицы координат проверены по краю бумаги",
                              "«Учетка» рамка листа не найдена: таблица координат проверена по краю бумаги"})
        EXPECT_TRUE(said.text.contains(S("На листе ") + QString::fromUtf8(sheet))) << said.text.toStdString();
    EXPECT_EQ(w.txtStatus->toolTip(), said.text.chopped(1));
    if (qEnvironmentVariableIntValue("VEMORA_DIALOG_SCREENSHOT") == 1) {
        w.show();
        QCoreApplication::processEvents();
        w.grab().save(testing_support::SourceDir() + S("/docs/screenshots/drawing-dialog-tables-against-the-paper.png"));
    }
}

// A boundary description's drawing that cannot be written (a file stands where its folder would be)
// is refused in one message that says why; its sheets, which leave points out, are no second box.
TEST_F(CadSettingsWindow, ADrawingThatCannotBeWrittenIsSaidOnce) {
    WideParcelAt500();
    testing_support::WriteBytes(cad::DrawingsFolder(), "not a folder");
    frmCAD w;
    w.Index = 100;
    w.Form_Load();
    const testing_support::ScriptedUi::Shown said = OkSaysOnce(w, S("Не удаётся создать папку "));
    EXPECT_FALSE(said.text.contains(S("На листе"))) << said.text.toStdString();
    EXPECT_TRUE(viewer.opened.isEmpty());
}

// A parcel 25 km long drawn with callout sheets at 1:1000: the sheet cuts 250 callouts' frames and
// most points. The box that says so names the first of each and counts the rest, and stands on the
// screen with its OK (at 1366 × 768 under Xvfb; with VEMORA_SCREENSHOT_DIR set the screen is saved
// there).
TEST_F(CadSettingsWindow, TheListOfCutCalloutFramesHasAnEnd) {
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    tavCAD::SaveScale(1000, 0, false);
    tavXML::SaveSettingXML(S("StartCAD"), S("CADvynoska"), S("1"));
    QList<std::pair<double, double>> xy;
    for (int i = 0; i < 250; ++i) xy << std::pair{470000.0 + 100 * i, 2200000.0} << std::pair{470000.0 + 100 * i, 2200001.0};
    xy << std::pair{470000.0 + 100 * 250 - 60, 2200030.0};
    auto parcel = model_test::MakeContour(xy, 5, S(":ЗУ1"));
    pr.collPolygons.Add(parcel, parcel->Name);
    Servis::PolygonsSort(true);
    frmCAD w;
    w.Index = 0;
    w.Form_Load();
    ASSERT_TRUE(w.chkVynoska->isChecked());

    // The program's own message box (the Qt Ui), answered from its own show event however late it
    // opens; any other dialog fails the test.
    auto previous = platform::setUi(nullptr);
    QString text;
    QRect box, ok, screen;
    {
        testing_support::AnswersDialogs<QMessageBox> answers([&](QMessageBox& shown) {
            QApplication::processEvents();
            text = shown.text();
            box = shown.frameGeometry();
            screen = shown.screen()->availableGeometry();
            for (QAbstractButton* button : shown.buttons()) ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            const QString folder = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR");
            if (!folder.isEmpty()) shown.screen()->grabWindow(0).save(folder + S("/drawing-250-callouts-said-in-a-box.png"));
            shown.accept();
        });
        w.cmdPrinat->click();
        EXPECT_EQ(answers.shown, 1);
    }
    platform::setUi(std::move(previous));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(S("рамка выноски "))) << text.toStdString();
    EXPECT_LE(text.count(S("рамка выноски ")), 12) << text.toStdString();
    EXPECT_LE(text.count(S(" и ещё ")), 2) << text.toStdString();
    const auto where = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
    };
    EXPECT_TRUE(screen.contains(box)) << where(box) << " in " << where(screen);
    EXPECT_TRUE(screen.contains(ok)) << where(ok) << " in " << where(screen);
}

// The status line holds a long outcome whole: it wraps (a long path after its separators) within
// the window's width, the window grows downwards to show every line above its buttons, and the
// tooltip holds the text as it is.
TEST_F(CadSettingsWindow, ALongOutcomeShowsWholeInTheStatusLine) {
    frmCAD w;
    w.Index = 0;
    w.Form_Load();
    w.show();
    QCoreApplication::processEvents();
    const int width = w.width();
    const QString outcome = S("Чертёж сохранён: ") +
                            home.file(S("Документы/Кадастровые работы/2026/Подольск/Drawings/"
                                        "Земельный участок на улице Центральной Cherteg 2026-12-17 14-20-00.dxf")) +
                            S(". На листе «Учетка» за рамкой точки н1, н2, н3, н4, н5, н6, н7, н8, н9, н10, н11, н12 "
                              "и ещё 3; всё помещается в масштабе 1:1000");
    w.SetStatus(outcome);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.width(), width);
    EXPECT_EQ(w.txtStatus->toolTip(), outcome);
    EXPECT_EQ(w.txtStatus->text().remove(QChar(0x200B)), outcome);
    EXPECT_GE(w.txtStatus->height(), w.txtStatus->heightForWidth(w.txtStatus->width()));
    EXPECT_GE(w.txtStatus->height(), 3 * w.txtStatus->fontMetrics().height());
    EXPECT_LE(w.txtStatus->geometry().right(), w.width());
    EXPECT_LE(w.txtStatus->geometry().bottom(), w.cmdPrinat->geometry().top());
    // Nothing of it wider than the label: no line runs out on the right.
    const QStringList words = w.txtStatus->text().split(QRegularExpression(S("[ \\x{200B}]")));
    for (const QString& word : words)
        EXPECT_LE(w.txtStatus->fontMetrics().horizontalAdvance(word), w.txtStatus->width()) << word.toStdString();
}

// A tile source over a local address, the project near Moscow with usable WGS-84 parameters.
class CadSettingsTiles : public CadSettingsWindow {
protected:
    void SetUp() override {
        CadSettingsWindow::SetUp();
        testing_support::UseWGS(true);
        Servis::settings().strCacheDir = home.file(S("cache")) + u'/';
        Servis::settings().bytDownloadPKKtype = 0;
        Servis::project().bytProjectType = 0;
        Servis::project().lngAcadMashtabRasp = 500;
        Parcel();
        auto s = std::make_shared<tavWMSsetting>();
        s->Name = S("Тайлы");
        // Nothing listens there: a request stays under way until the event loop runs.
        s->Connection = S("http://127.0.0.1:9/{Z}/{X}/{Y}.png");
        tavXML::settingsLists().collWMSsettings.Add(s);
        tavXML::SaveSettingXML(S("StartCAD"), S("CADaddTiles"), S("2"));
        tavXML::SaveSettingXML(S("StartCAD"), S("CADwidth"), S("150"));
        tavXML::SaveSettingXML(S("StartCAD"), S("CADheight"), S("150"));
    }
    // Every tile of the drawing's area in the cache.
    void FillCache() {
        Servis::LoadWGSConvert(0, false);
        const auto& src = *tavXML::settingsLists().collWMSsettings.Item(1);
        const double k = 0.5, half = 150 * k / 2;
        const Zadachi::XY c1{470020 + half, 2200020 - half}, c2{470020 - half, 2200020 + half};
        const quint8 zoom = tavWMS::GetZoom(k, &src);
        const auto g = tavWMS::Grid(c1, c2, zoom, false, 0, 0, 0, 0, 0);
        const QString folder = Servis::settings().strCacheDir + S("Tiles/") + tavWMS::CacheKey(src.Connection) + u'/';
        QImage tile(256, 256, QImage::Format_ARGB32);
        tile.fill(Qt::blue);
        for (qint64 y = g.y1; y <= g.y2; ++y)
            for (qint64 x = g.x1; x <= g.x2; ++x) {
                const QString f = tavWMS::TileFile(folder, zoom, x, y, QString());
                QDir().mkpath(QFileInfo(f).absolutePath());
                tile.save(f);
            }
    }
};

TEST_F(CadSettingsTiles, CachedTilesBuildAtOnce) {
    FillCache();
    frmCAD w;
    w.Index = 2;
    w.Form_Load();
    w.cmdPrinat->click();
    EXPECT_EQ(w.Downloader()->CurrentCount(), 0);
    EXPECT_FALSE(w.IsWaiting());
    ASSERT_EQ(Drawings().size(), 1);
    const QImage picture(tavCAD::options().strCADrasterFile);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(qBlue(picture.pixel(picture.width() / 2, picture.height() / 2)), 200);
    const json j = cad_test::CheckCleanDrawing(viewer.opened.value(0));
    int images = 0;
    for (const json& e : j["entities"]) images += e["type"] == "IMAGE";
    EXPECT_EQ(images, 1);
}

TEST_F(CadSettingsTiles, CancelWhileTilesDownloadBuildsNothingAndClearsTheFlag) {
    frmCAD w;
    w.Index = 2;
    w.Form_Load();
    w.show();
    w.cmdPrinat->click();
    EXPECT_TRUE(w.IsWaiting());
    EXPECT_GT(w.Downloader()->CurrentCount(), 0);
    EXPECT_EQ(Servis::startup().lngDownloadPending, 1);
    EXPECT_FALSE(w.cmdPrinat->isEnabled());
    w.cmdClose->click();
    EXPECT_EQ(w.Downloader()->CurrentCount(), 0);
    EXPECT_EQ(Servis::startup().lngDownloadPending, 0);
    EXPECT_TRUE(Drawings().isEmpty());

    // The main window's own downloads still under way keep the flag.
    frmCAD second;
    second.Index = 2;
    second.MainDownloads = [] { return qsizetype(3); };
    second.Form_Load();
    second.show();
    second.cmdPrinat->click();
    ASSERT_TRUE(second.IsWaiting());
    second.cmdClose->click();
    EXPECT_EQ(Servis::startup().lngDownloadPending, 1);
}

}  // namespace
