#pragma once
// The small fixtures of the land use dialogs' tests: classifier tables, the project facts and
// the opener table restored after each test.

#include <QApplication>
#include <QClipboard>
#include <QString>
#include <initializer_list>

#include "common/array2d.h"
#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/modal.h"
#include "controls/openers.h"

namespace landuse_testing {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

inline Array2D Table(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Array2D t(static_cast<int>(rows.size()), 2);
    int r = 0;
    for (const auto& [text, code] : rows) {
        t(r, 0) = QString::fromUtf8(text);
        t(r, 1) = QString::fromUtf8(code);
        ++r;
    }
    return t;
}

// The opener table as the test leaves it is put back afterwards.
class ScopedOpeners {
public:
    ScopedOpeners() : saved_(Servis::openers()) {}
    ~ScopedOpeners() { Servis::openers() = saved_; }

private:
    Servis::Openers saved_;
};

// Pop-up menus pick nothing: a test reads the items' enabled state after the menu was shown.
class ScopedNoMenu {
public:
    ScopedNoMenu() { previous_ = controls::SetMenuRunner([](QMenu&) -> QAction* { return nullptr; }); }
    ~ScopedNoMenu() { controls::SetMenuRunner(previous_); }

private:
    controls::MenuRunner previous_;
};

inline void SetClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
inline QString Clipboard() { return QApplication::clipboard()->text(); }

}  // namespace landuse_testing

#include <QDir>
#include <QWidget>

namespace landuse_testing {

// With VEMORA_SCREENSHOT_DIR set, the shown window is saved there as name (for the docs).
inline void SaveWindowPicture(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name));
}

}  // namespace landuse_testing
