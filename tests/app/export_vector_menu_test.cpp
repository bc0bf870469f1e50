// The File menu's vector exports: the file chosen, written, the outcome in the status panel; an
// error shown and told there, the file left unwritten; the WGS-84 transformation set up on the way.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QFileInfo>
#include <QImageReader>

#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/coordinates/frm_coord_systems_choose.h"
#include "../controls/modal_runner.h"

using namespace testing_support;

namespace {

// The parcel ЗУ1 of three points, the first at (x, y), the sides 20 m.
void AddParcel(double x, double y) {
    auto parcel = std::make_shared<tavPolygon>();
    parcel->Name = QStringLiteral("ЗУ1");
    parcel->TipPod = 5;
    parcel->AddTochka(QStringLiteral("1"), x, y);
    parcel->AddTochka(QStringLiteral("2"), x + 20, y);
    parcel->AddTochka(QStringLiteral("3"), x + 20, y + 20);
    Servis::project().collPolygons.Add(parcel, parcel->Name);
}

}  // namespace

TEST(MainWindowVectorExports, DxfAndMapImageReportTheirOutcome) {
    TempHome home;
    TAV2 w;
    AddParcel(6200000, 500000);
    for (const char* name : {"mnuFileToKML(0)", "mnuFileToKML(1)", "mnuFileToGeoJson", "mnuFileToTV3M", "mnuFileToDXF",
                             "mnuFileToJPG"})
        EXPECT_TRUE(w.Menu(QString::fromLatin1(name))->isEnabled()) << name;

    ScopedScriptedUi ui;
    const QString dxf = home.file(QStringLiteral("plan.dxf"));
    ui->ExpectSaveFile(dxf);
    w.Menu(QStringLiteral("mnuFileToDXF"))->trigger();
    EXPECT_TRUE(ReadBytes(dxf).contains("VERTEX"));
    EXPECT_EQ(w.StatusText(), QStringLiteral("Экспорт завершен успешно"));

    // The 3D model outside technical plans has no object to take.
    w.SetStatus(QString());
    const QString model = home.file(QStringLiteral("model.dxf"));
    ui->ExpectSaveFile(model).ExpectMessage(QStringLiteral("Ошибка: "));
    w.Menu(QStringLiteral("mnuFileTo3D"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(model));
    EXPECT_EQ(w.StatusText(), QStringLiteral("Экспорт завершен с ошибками"));

    const QString jpg = home.file(QStringLiteral("map.jpg"));
    ui->ExpectSaveFile(jpg);
    w.Menu(QStringLiteral("mnuFileToJPG"))->trigger();
    EXPECT_EQ(QImageReader(jpg).format(), QByteArray("jpeg"));
    EXPECT_EQ(w.StatusText(), QStringLiteral("Экспорт завершен успешно"));

    const QString gif = home.file(QStringLiteral("map.gif"));
    ui->ExpectSaveFile(gif).ExpectMessage(QStringLiteral("Ошибка: формат файла .gif не поддерживается"));
    w.Menu(QStringLiteral("mnuFileToJPG"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(gif));
    EXPECT_EQ(w.StatusText(), QStringLiteral("Экспорт завершен с ошибками"));

    // A cancelled dialog: nothing at all.
    w.SetStatus(QString());
    ui->ExpectSaveFile(QString());
    w.Menu(QStringLiteral("mnuFileToDXF"))->trigger();
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_TRUE(w.StatusText().isEmpty());
}

// The exchange system chosen for KML lies in a zone whose set lacks the local ellipsoid: the
// chooser takes it, the converter cannot. The question that follows opens the web layers' system
// chooser, where the user sets the parameters up; the export then goes on with them. Leaving
// that chooser with Cancel writes nothing and asks for no file.
TEST(MainWindowVectorExports, TheWGSQuestionOpensTheMapSystemChooserAndTheExportGoesOn) {
    TempHome home;
    TAV2 w;
    AddParcel(470000, 2200000);
    auto set = std::make_shared<tavWGSconvert>();
    set->aP = 0;
    set->alP = 298.3;
    set->Ko = 1;
    set->lon0 = 38.48333333333;
    set->FE = 2250000;
    set->FN = -5712900.566;
    auto zone = std::make_shared<tavCoordZone>();
    zone->Number = 2;
    zone->objWGSconvert = set;
    auto system = std::make_shared<tavCoordSystem>();
    system->Name = QStringLiteral("МСК-50");
    system->collZones.Add(zone);
    Servis::collCoordSystems() = std::make_shared<CoordSystemList>();
    Servis::collCoordSystems()->Add(system);
    auto& g = Servis::settings();
    // No transformation loaded; the window's commands stay installed.
    tavCoordinatesConvert::state().t = tavCoordinatesConvert::Transformation{};

    for (const bool setUp : {true, false}) {
        SCOPED_TRACE(setUp ? "set up" : "cancelled");
        set->aP = 0;
        g.bytPKKconvertType = 0;
        QList<QString> shown;
        ScopedModalRunner runner([&](QDialog& d) {
            auto& f = static_cast<frmCoordSystemsChoose&>(d);
            shown << f.strCS;
            f.optChoose[1]->setChecked(true);
            f.optChoose_Click(1);
            f.cboCoordSystem->setCurrentIndex(f.cboCoordSystem->findText(QStringLiteral("МСК-50")));
            f.cboCoordSystem_Click();
            f.cboCoordZone->setCurrentIndex(f.cboCoordZone->findText(QStringLiteral("2")));
            f.cboCoordZone_Click();
            if (shown.size() == 1) return f.cmdPrinat_Click();
            // The web layers' chooser: its editor fills in the ellipsoid (here done directly).
            if (!setUp) return f.cmdClose_Click();
            set->aP = 6378245;
            f.cmdPrinat_Click();
        });
        ScopedScriptedUi ui;
        const QString kml = home.file(setUp ? QStringLiteral("plan.kml") : QStringLiteral("none.kml"));
        ui->ExpectMessage(QStringLiteral("Параметры перехода в систему WGS-84 не указаны. Настроить сейчас?"), platform::vbYes);
        // The item that also shows the file: a desktop without a viewer for it is told where it is.
        if (setUp)
            ui->ExpectSaveFile(kml).ExpectMessage(QStringLiteral("Файл KML сохранён: ") + kml +
                                                  QStringLiteral("\nНе найдена программа для его просмотра."));
        w.Menu(setUp ? QStringLiteral("mnuFileToKML(1)") : QStringLiteral("mnuFileToKML(0)"))->trigger();
        EXPECT_EQ(runner.shown, 2);
        EXPECT_EQ(ui->pending(), 0);
        // The second chooser was the web layers' (memory slot 0), and OK stored the choice there.
        EXPECT_EQ(g.bytPKKconvertType, setUp ? 1 : 0);
        if (setUp) {
            EXPECT_TRUE(ReadBytes(kml).contains(",55.")) << ReadBytes(kml).left(2000).toStdString();
            EXPECT_EQ(w.StatusText(), QStringLiteral("Экспорт завершен успешно"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(kml));
        }
    }
}
