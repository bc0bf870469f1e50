// The main window's undo and redo: the commands, their buttons and tooltips, and the refreshes a
// restore asks for. The snapshots and the stacks are project/undo.h's.

#include <QAction>

#include "app/tav2.h"
#include "common/current_error.h"
#include "common/error.h"
#include "common/project_state.h"
#include "controls/contour_selection.h"
#include "view/lists/tav2_lists.h"

Undo::Refresh TAV2::UndoRefresh() {
    Undo::Refresh r;
    r.fgAllZap = [this] { fgAllZap(); };
    r.fgSelectedZap = [this] { fgSelectedZap(); };
    r.fgKontur_Update = [this] { fgKontur_Update(true, true, true, true, true); };
    r.KalkMaxMinAll = [this] { KalkMaxMinAll(false, false); };
    r.Draw = [this] { Draw(true, true); };
    r.UndoRedo_Update = [this] { UndoRedo_Update(); };
    return r;
}

// A command records its step before it changes anything. A step that cannot be recorded (memory
// run out while the snapshot is taken) ends the command there: the failure goes on to the
// command's own guard as the program's error, which says it once, and the project and the stacks
// stay as they were. Told here and passed over, the command would go on with no step to undo it.
void TAV2::AddUndo(quint8 scope, quint8 kind) {
    try {
        undo_.AddUndo(scope, kind, UndoRefresh());
    } catch (...) {
        throw Servis::CurrentError();
    }
}

void TAV2::mnuVidUndo_Click() {
    Servis::RunCommand([&] { undo_.Undo(UndoRefresh()); });
}

void TAV2::mnuVidRedo_Click() {
    Servis::RunCommand([&] { undo_.Redo(UndoRefresh()); });
}

void TAV2::UndoRedo_Update() {
    const bool canUndo = undo_.collUndo().Count() > 0;
    const bool canRedo = undo_.collRedo().Count() > 0;
    Menu(QStringLiteral("mnuVidUndo"))->setEnabled(canUndo);
    Menu(QStringLiteral("mnuVidRedo"))->setEnabled(canRedo);
    if (QAction* b = Button(QStringLiteral("Undo"))) {
        b->setEnabled(canUndo);
        b->setToolTip(undo_.UndoToolTip());
    }
    if (QAction* b = Button(QStringLiteral("Redo"))) {
        b->setEnabled(canRedo);
        b->setToolTip(undo_.RedoToolTip());
    }
}

void TAV2::ClearUndo() { undo_.Clear(UndoRefresh()); }

void TAV2::fgKontur_Update(bool Redraw, bool ReSort, bool ReTreeSort, bool ReFull, bool ReKalkMaxMin) {
    lists_->fgKontur_Update(Redraw, ReSort, ReTreeSort, ReFull, ReKalkMaxMin);
}
