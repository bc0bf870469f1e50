#pragma once
// Opens the settings dialog and works it while it is shown, as a user would.

#include <QDialog>
#include <QPushButton>
#include <functional>

#include "controls/main_window.h"
#include "controls/modal_runner.h"
#include "view/settings/frm_servis.h"

// Shows a fresh dialog; work runs while it is shown (nested windows reach `nested`). Answers
// the dialog's result.
inline int OpenServis(const std::function<void(frmServis&)>& work,
                      const std::function<void(QDialog&)>& nested = nullptr) {
    frmServis w;
    ScopedModalRunner runner([&](QDialog& d) {
        if (auto* s = qobject_cast<frmServis*>(&d)) work(*s);
        else if (nested) nested(d);
    });
    return w.Show();
}

// Records what the settings dialog asks of the main window.
class RecordingMain : public controls::MainWindow {
public:
    RecordingMain() { controls::setMainWindow(this); }
    ~RecordingMain() override { controls::setMainWindow(nullptr); }
    void SetModified(bool modified) override { this->modified = modified; }
    void Caption_Update() override {
        ++captions;
        if (onCaption) onCaption();
    }
    void Draw(bool, bool) override { ++draws; }
    bool modified = false;
    int captions = 0;
    int draws = 0;
    std::function<void()> onCaption;
};
