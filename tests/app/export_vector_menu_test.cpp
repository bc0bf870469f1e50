// The File menu's DXF and map image exports: the file chosen, written, the outcome in the status
// panel; an error shown and told there, the file left unwritten.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QImageReader>

#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using namespace testing_support;

TEST(MainWindowVectorExports, DxfAndMapImageReportTheirOutcome) {
    TempHome home;
    TAV2 w;
    auto parcel = std::make_shared<tavPolygon>();
    parcel->Name = QStringLiteral("ЗУ1");
    parcel->TipPod = 5;
    parcel->AddTochka(QStringLiteral("1"), 6200000, 500000);
    parcel->AddTochka(QStringLiteral("2"), 6200020, 500000);
    parcel->AddTochka(QStringLiteral("3"), 6200020, 500020);
    Servis::project().collPolygons.Add(parcel, parcel->Name);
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
