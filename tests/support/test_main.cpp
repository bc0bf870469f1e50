// The main of every test executable: the offscreen platform, a private program folder and
// per-user store, and before each test a Ui that fails on any prompt the test did not script and
// (in every test above the platform layer) fresh program state.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

#include "platform/environment.h"
#include "platform/ui.h"
#ifdef VEMORA_TEST_FRESH_STATE
#include "common/state.h"
#endif
#include "support/scripted_ui.h"

namespace {

class FreshStateListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
#ifdef VEMORA_TEST_FRESH_STATE
        Servis::ResetState();
#endif
        platform::setUi(std::make_unique<testing_support::ScriptedUi>());
        // A desktop without a program for any type: no test starts a real viewer.
        platform::setHandlerLookup([](const QString&) { return QString(); });
    }
};

}  // namespace

// Under AddressSanitizer a runaway allocation fails its own test, never the machine: one
// allocation above 2 GiB or a resident size above 4 GiB ends the test executable with a report.
// ASAN_OPTIONS of the environment still add to these or override them.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=2048:hard_rss_limit_mb=4096";
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every temporary folder of the run, and of the test processes it starts (a death test, a
    // second instance that is killed), is made inside one folder the run removes at its end: a
    // process that ends without unwinding its main would otherwise leave its folders behind.
    // The user's work folder (in the runtime or the cache folder) is the run's own too: the
    // program's start clears the work folders it finds there, so test programs run side by side
    // (ctest -j, shards) would otherwise remove each other's work under way. The processes a test
    // starts share their run's, as a second instance shares the session's.
    std::optional<QTemporaryDir> runTemp;
    if (!qEnvironmentVariableIsSet("VEMORA_TEST_RUN_TEMP")) {
        runTemp.emplace(QDir::tempPath() + QStringLiteral("/vemora-tests-XXXXXX"));
        qputenv("TMPDIR", runTemp->path().toLocal8Bit());
        qputenv("VEMORA_TEST_RUN_TEMP", "1");
        for (const char* folder : {"runtime", "cache"}) {
            const QString path = runTemp->path() + u'/' + QLatin1String(folder);
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("XDG_RUNTIME_DIR", (runTemp->path() + QStringLiteral("/runtime")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (runTemp->path() + QStringLiteral("/cache")).toLocal8Bit());
    }
    QTemporaryDir home;
    QTemporaryDir userStore;
    qputenv("VEMORA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", userStore.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userStore.path());
    QApplication app(argc, argv);
    platform::KeepShownTextsPlain();  // as the program's own start does
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStateListener);
    int rc = RUN_ALL_TESTS();
    platform::setUi(nullptr);
    return rc;
}
