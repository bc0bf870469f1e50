#include <gtest/gtest.h>

#include <QStringList>

#include "controls/main_window.h"

namespace {

// A main window as a test installs it: it records the calls the windows make.
class RecordingMainWindow : public controls::MainWindow {
public:
    QStringList calls;
    void SetStatus(const QString& text, const QString& key) override { calls << key + ": " + text; }
    void SetModified(bool modified) override { calls << (modified ? "modified" : "saved"); }
    bool OpenProject(const QString& path) override {
        calls << "open " + path;
        return true;
    }
};

}  // namespace

TEST(MainWindowInterface, TestsReplaceTheMainWindowAndTheStandInDoesNothing) {
    EXPECT_FALSE(controls::mainWindow().OpenProject(QStringLiteral("a.tv3")));  // the stand-in
    RecordingMainWindow recorder;
    controls::setMainWindow(&recorder);
    controls::mainWindow().SetStatus(QStringLiteral("Готово"));
    controls::mainWindow().SetModified();
    EXPECT_TRUE(controls::mainWindow().OpenProject(QStringLiteral("a.tv3")));
    controls::mainWindow().SetCaption(QStringLiteral("не записано"));  // not overridden: nothing
    controls::setMainWindow(nullptr);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("status: Готово"), QStringLiteral("modified"), QStringLiteral("open a.tv3")}));
    EXPECT_FALSE(controls::mainWindow().mnuFileSave_Click());
}
