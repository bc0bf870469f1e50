// The contour utilities window opened from the tools menu ("Утилиты...").

#include "app/tav2.h"
#include "cad/drawings/drawing_contours.h"
#include "model/services/utilities.h"
#include "view/utilities/frm_utilits.h"
#include "view/utilities/utilits_hooks.h"

// The window reaches the main window's commands through its hooks, installed while it is open.
void TAV2::OpenUtilitsWindow() {
    auto& hooks = Utilits::hooks();
    hooks.ToolsOkrugl = [this](bool silent) { ToolsOkrugl(silent); };
    hooks.ToolsTochkiN_E = [this](bool silent) { ToolsTochkiN_E(silent); };
    hooks.ToolsAutoNumPolygons = [this](bool silent) { ToolsAutoNumPolygons(silent); };
    hooks.fgKontur_Update = [this] { fgKontur_Update(true, true, true, true, true); };
    // The removal of contours outside the object of works takes its box from the drawing's contours.
    tavCAD::InstallWorksBoxHook();
    {
        frmUtilits window(this);
        window.bytStatus = 0;
        window.Show();
    }
    hooks = {};
    Utilits::CollectWorksBoxHook() = nullptr;
}
