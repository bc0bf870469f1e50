// Bringing the main window back to an empty project: "Создать" and the window's part of a read.

#include <QGroupBox>
#include <QLineEdit>

#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "view/lists/kontur_list.h"
#include "view/lists/tav2_lists.h"

void TAV2::ClearProject(bool afterRead) {
    ResetTools();
    lists_->ClearKonturData();
    // A read keeps the view and the texts it put in place; a new project has no view yet, so the
    // next drawing fits it.
    if (!afterRead) {
        auto& v = Servis::view();
        v.ViewScale = 0;
        v.ViewScreenX0 = 0;
        v.ViewScreenY0 = 0;
        // Nor an anchor: a point placed before the first fit must not land among the last
        // project's coordinates.
        v.ViewWorldX0 = 0;
        v.ViewWorldY0 = 0;
        Servis::project().intMashtab = 0;
    }
    if (fraMain->isVisible() && fgKontur->isEnabled()) fgKontur->setFocus();
    ClearUndo();
    UndoRedo_Update();
    ClearStatusPanels();
    pole->NewPicture();
    pole->update();
    if (afterRead) {
        // The reader's caller refills the lists from the project read.
        SetCoordSystemProject();
        return;
    }
    SetProjectDefaults();
    fgAllZap();
    fgSelectedZap();
    fgKontur_Update(false, true, true, true, false);
    SetModified(false);
}
