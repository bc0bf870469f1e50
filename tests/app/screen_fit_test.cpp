// Every window the program builds opens within the screen's available area, on the screens an
// engineer works with, at the interface factor the first start sets for them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QToolBar>

#include "app/tav2.h"
#include "common/numbers.h"
#include "common/startup.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal_runner.h"
#include "settings/setting_file.h"
#include "support/test_env.h"

namespace {

// The first start's factor for a screen of that height, as stored (two decimals).
QString FirstStartFactor(int height) {
    const float k = Servis::InterfaceFactorForScreen(height);
    return Servis::NumText(k > 1.0f ? Servis::RoundBySetting(Servis::SingleToDouble(k), 2) : 1.0);
}

}  // namespace

TEST(ScreenFit, FittingFactorAndPlacement) {
    const QRect area(0, 0, 1280, 984);
    EXPECT_DOUBLE_EQ(Servis::FittingFactor(QSize(800, 600), 1.21, area), 1.21);
    EXPECT_DOUBLE_EQ(Servis::FittingFactor(QSize(1140, 729), 1.21, area), 1280.0 / 1140);
    EXPECT_DOUBLE_EQ(Servis::FittingFactor(QSize(1400, 900), 1.21, area), 1.0) << "never below 1";
    EXPECT_DOUBLE_EQ(Servis::FittingFactor(QSize(800, 600), 1.0, area), 1.0);

    Servis::SetAvailableScreenAreaForTests(area);
    QDialog d;
    d.setGeometry(900, 700, 500, 400);  // past the right and bottom edges
    Servis::FitOnScreen(&d);
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.frameGeometry().x() << "," << d.frameGeometry().y();
    EXPECT_EQ(d.size(), QSize(500, 400));
    d.setMinimumSize(0, 0);
    d.setGeometry(-50, 10, 1500, 1200);  // larger than the screen
    Servis::FitOnScreen(&d);
    EXPECT_TRUE(area.contains(d.frameGeometry()));
    Servis::SetAvailableScreenAreaForTests(std::nullopt);
}

TEST(ScreenFit, EveryWindowOpensWithinTheScreen) {
    struct Screen {
        int width, height;
    };
    for (const Screen s : {Screen{1024, 768}, Screen{1280, 1024}, Screen{1600, 1000}}) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        testing_support::TempHome home;
        Servis::ResetState();
        tavXML::SaveSettingXML(QStringLiteral("Global"), QStringLiteral("koefInterface"), FirstStartFactor(s.height));
        const QRect area(0, 0, s.width, s.height - 40);  // the desktop's panel takes the rest
        Servis::SetAvailableScreenAreaForTests(area);
        {
            TAV2 w;
            Servis::settings().intACad = 0;
            w.showNormal();
            w.resize(area.size());
            QApplication::processEvents();
            EXPECT_LE(w.ToolbarTAV->sizeHint().width(), area.width()) << "the toolbar overflows";
            EXPECT_TRUE(area.contains(w.frameGeometry()));
            for (const char* name : {"mnuToolsServis(0)", "mnuObrIzmKoor", "mnuToolsUtilits(0)", "mnuKoorConvert",
                                     "mnuHelpAbout", "mnuVidWMSSK"}) {
                QAction* item = w.Menu(QString::fromLatin1(name));
                ASSERT_TRUE(item) << name;
                QRect frame;
                QString title;
                ScopedModalRunner runner([&](QDialog& d) {
                    frame = d.frameGeometry();
                    title = d.windowTitle();
                    d.reject();
                });
                item->trigger();
                ASSERT_EQ(runner.shown, 1) << name;
                EXPECT_TRUE(area.contains(frame)) << name << " opens at " << frame.x() << "," << frame.y() << " "
                                                  << frame.width() << " x " << frame.height();
                EXPECT_FALSE(title.isEmpty()) << name << " has no title";
            }
        }
        Servis::SetAvailableScreenAreaForTests(std::nullopt);
    }
}
