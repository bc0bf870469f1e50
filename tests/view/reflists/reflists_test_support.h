#pragma once
// Opens the reference-list editor on a kind and works it while it is shown, as a user would.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/modal_runner.h"
#include "view/reflists/frm_grid.h"

// Shows w as the given kind; work runs while the window is shown. Answers the window's result.
inline int OpenKind(frmGrid& w, quint8 kind, const std::function<void(frmGrid&)>& work) {
    Servis::refLists().bytGridKind = kind;
    ScopedModalRunner runner([&](QDialog& d) { work(static_cast<frmGrid&>(d)); });
    return w.Show();
}

// The texts of one grid column from row 1 on.
inline QStringList Column(frmGrid& w, int col) {
    QStringList out;
    for (int r = 1; r < w.tavFG->Rows(); ++r) out.append(w.tavFG->TextMatrix(r, col));
    return out;
}
