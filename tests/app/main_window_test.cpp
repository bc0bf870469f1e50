#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "app/common/startup.h"
#include "app/common/state.h"
#include "controls/frm_status.h"
#include "app/tav2.h"
#include "settings/setting_file.h"
#include "support/test_env.h"

TEST(MainWindow, CaptionStatusPanelsAndTimer) {
    TAV2 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Вемора 4.01.08"));
    const QStringList keys = TAV2::StatusPanelKeys();
    ASSERT_EQ(keys.size(), 6);
    for (const QString& key : keys) EXPECT_NE(w.StatusPanel(key), nullptr) << key.toStdString();
    w.SetStatus(QStringLiteral("Готово"));
    EXPECT_EQ(w.StatusPanel(QStringLiteral("status"))->text(), QStringLiteral("Готово"));
    ASSERT_NE(w.TimerAutoSave, nullptr);
    EXPECT_EQ(w.TimerAutoSave->interval(), 60000);
    EXPECT_FALSE(w.TimerAutoSave->isActive());
    // the settings switch the window's timer through the start-up service
    Servis::settings().lngAutoSave = 1;
    Servis::SetAutoSaveTimer(false);
    EXPECT_TRUE(w.TimerAutoSave->isActive());
    Servis::SetAutoSaveTimer(true);
    EXPECT_FALSE(w.TimerAutoSave->isActive());
    EXPECT_EQ(Servis::startup().VersionText, QStringLiteral("40108"));
}

TEST(MainWindow, FirstStartStatusWindowShowsTheProbe) {
    Servis::SetProgramFinder([](int index, bool isCad) { return isCad ? index == 0 : index == 2; });
    Servis::SetScreenHeightSource([] { return 700; });
    frmStatus status(nullptr, 0);
    status.Activate();
    const QString text = status.txtStatus->toPlainText();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Обнаружен первый запуск Вемора. Будет выполнен поиск программ для экспорта.\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Программы найдены. Добро пожаловать в Вемора!")));
    EXPECT_TRUE(status.Command1[0]->isEnabled());
    Servis::SetProgramFinder(nullptr);
    Servis::SetScreenHeightSource(nullptr);
}

TEST(MainWindow, LoadsTheSettingsAtStartAndSavesThemOnClose) {
    testing_support::TempHome home;
    {
        TAV2 w;
        EXPECT_EQ(Servis::settings().strKNdefault, QStringLiteral("50:30:00"));
        EXPECT_EQ(Servis::settings().KI.strKIfam[0], QStringLiteral("Иванов"));
        EXPECT_FALSE(QFile::exists(tavXML::SettingFilePath()));
        w.close();
    }
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Global"), QStringLiteral("intACad")), QStringLiteral("0"));
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Global"), QStringLiteral("koefInterface")), QStringLiteral("1"));
    // the next start reads what the last one wrote
    Servis::ResetState();
    tavXML::SaveSettingXML(QStringLiteral("Global"), QStringLiteral("intOkruglCount"), QStringLiteral("3"));
    TAV2 again;
    EXPECT_EQ(Servis::settings().intOkruglCount, 3);
    EXPECT_EQ(Servis::settings().intACad, 0);
}
