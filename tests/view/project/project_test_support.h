#pragma once
// Opening the project dialog in the tests, a main window that records what the dialog asks of
// it, and the small fixtures the dialog's tests share.

#include <QDialog>
#include <QString>
#include <functional>

#include "../../controls/modal_runner.h"
#include "common/lists.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/main_window.h"
#include "view/project/frm_project.h"

namespace project_testing {

inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Shows the dialog; work runs while it is shown, other dialogs reach nested.
inline int OpenProjectDialog(const std::function<void(frmProject&)>& work,
                             const std::function<void(QDialog&)>& nested = nullptr) {
    frmProject f;
    ScopedModalRunner run([&](QDialog& d) {
        if (&d == &f) work(f);
        else if (nested) nested(d);
    });
    return f.Show();
}

// Records the main-window calls of the dialog's OK and of its sub-dialogs.
class ProjectMain : public controls::MainWindow {
public:
    ProjectMain() { controls::setMainWindow(this); }
    ~ProjectMain() override { controls::setMainWindow(nullptr); }
    void SetModified(bool m) override {
        modified = m;
        ++modifiedCalls;
    }
    void SetProjectType() override { ++projectTypeCalls; }
    void fgKontur_Click() override { ++konturCalls; }
    bool modified = false;
    int modifiedCalls = 0, projectTypeCalls = 0, konturCalls = 0;
};

// The settings' default land-category table (ten rows).
inline void SetDefaultLandCategories() {
    Servis::settings().strKatZemli = Servis::DefaultKatZemli();
    Servis::settings().arrKatZemli = Servis::StringToArray2D(Servis::DefaultKatZemli(), QStringLiteral("\r"),
                                                             QStringLiteral("\t"));
}

}  // namespace project_testing
