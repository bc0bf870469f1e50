// The main of every test executable: the offscreen platform, a private program folder and
// per-user store, and before each test fresh program state and a Ui that fails on any prompt
// the test did not script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "app/common/state.h"
#include "platform/ui.h"
#include "support/scripted_ui.h"

namespace {

class FreshStateListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        Servis::ResetState();
        platform::setUi(std::make_unique<testing_support::ScriptedUi>());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    QTemporaryDir userStore;
    qputenv("VEMORA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", userStore.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userStore.path());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStateListener);
    int rc = RUN_ALL_TESTS();
    platform::setUi(nullptr);
    return rc;
}
