// Every window the program builds opens within the screen's available area, on the screens an
// engineer works with, at the interface factor the first start sets for them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <QToolButton>

#include "app/frm_screen.h"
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

    // Controls that need more room than the screen has scroll inside the window.
    QDialog big;
    auto* rows = new QVBoxLayout(&big);
    auto* field = new QLabel(QStringLiteral("Поле"), &big);
    field->setObjectName(QStringLiteral("txtField"));
    field->setMinimumSize(1400, 1100);
    rows->addWidget(field);
    big.show();
    EXPECT_FALSE(area.contains(big.frameGeometry()));
    Servis::FitOnScreen(&big);
    EXPECT_TRUE(area.contains(big.frameGeometry()))
        << big.frameGeometry().width() << " x " << big.frameGeometry().height();
    EXPECT_TRUE(big.findChild<QScrollArea*>(QStringLiteral("scrollArea")));
    EXPECT_EQ(big.findChild<QLabel*>(QStringLiteral("txtField")), field) << "the controls stay the dialog's";
    Servis::SetAvailableScreenAreaForTests(std::nullopt);
}

TEST(ScreenFit, EveryWindowOpensWithinTheScreen) {
    Servis::InstallScreenFit();  // as the program's entry does
    const auto uninstall = qScopeGuard([] { Servis::InstallScreenFit(false); });
    struct Screen {
        int width, height;
    };
    for (const Screen s : {Screen{1024, 768}, Screen{1280, 1024}, Screen{1600, 1000}}) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        testing_support::TempHome home;
        // The registry's dictionaries the dialogs read, from the program folder's copy.
        ASSERT_TRUE(QFile::link(QStringLiteral(VEMORA_SOURCE_DIR "/data/XSD"), home.file(QStringLiteral("XSD"))));
        Servis::ResetState();
        tavXML::SaveSettingXML(QStringLiteral("Global"), QStringLiteral("koefInterface"), FirstStartFactor(s.height));
        const QRect area(0, 0, s.width, s.height - 40);  // the desktop's panel takes the rest
        Servis::SetAvailableScreenAreaForTests(area);
        {
            TAV2 w;
            Servis::settings().intACad = 0;
            w.show();
            // The platform's word on the first start's maximized state arrives before the
            // window is made normal, not after.
            QApplication::processEvents();
            w.showNormal();
            // As large as the screen takes it, its frame (when the platform draws one) included.
            w.resize(area.size() - (w.frameGeometry().size() - w.geometry().size()));
            QApplication::processEvents();
            // No toolbar button hides behind an overflow mark: the second half of the toolbar
            // takes a row of its own when the window is too narrow for both.
            for (QToolBar* bar : {w.ToolbarTAV, w.ToolbarTAV2}) {
                const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
                EXPECT_TRUE(!more || !more->isVisible()) << bar->objectName().toStdString() << " overflows";
            }
            EXPECT_TRUE(area.contains(w.frameGeometry()))
                << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width() << " x "
                << w.frameGeometry().height();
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

// The toolbar's buttons show the program's pictures (or the desktop theme's for the standard
// actions), each with its tooltip; the splash shows the program's picture.
TEST(Pictures, ToolbarButtonsAndSplash) {
    testing_support::TempHome home;
    const QDir source(QStringLiteral(VEMORA_SOURCE_DIR "/data/icons"));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("icons")));
    for (const QString& f : source.entryList({QStringLiteral("*.svg")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(f), home.file(QStringLiteral("icons/") + f)));
    Servis::ResetState();
    TAV2 w;
    int buttons = 0;
    for (QAction* a : w.ToolbarTAV->actions() + w.ToolbarTAV2->actions()) {
        if (a->isSeparator() || a->objectName().isEmpty()) continue;
        ++buttons;
        const QString svg = source.filePath(a->objectName() + QStringLiteral(".svg"));
        EXPECT_TRUE(QFile::exists(svg)) << "no picture for " << a->objectName().toStdString();
        EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(QStringLiteral("document-new"))) {
            EXPECT_EQ(a->icon().pixmap(24, 24).toImage(), QIcon(svg).pixmap(24, 24).toImage()) << a->objectName().toStdString();
        }
        EXPECT_FALSE(a->toolTip().isEmpty()) << a->objectName().toStdString();
    }
    EXPECT_GE(buttons, 40);
    frmScreen splash;
    auto* logo = splash.findChild<QLabel*>(QStringLiteral("imgLogo"));
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->pixmap().isNull());
}
