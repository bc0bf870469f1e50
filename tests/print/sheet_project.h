#pragma once
// The project and main map the print form's tests start from: a boundary plan with a fresh print
// view and print settings for every drawing kind, the map at 1:500 with (worldX0, worldY0) at its
// reference, and, when asked, the map window's place of 300 × 200 px at (3, 4).

#include <memory>

#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/print/print_setting.h"
#include "model/print/print_view.h"
#include "view/print/frm_print.h"

namespace print_test {

inline void SheetProject(double worldX0, double worldY0, bool mapWindow) {
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    pr.objPrintView = std::make_shared<tavPrintView>();
    pr.objPrintSetting = std::make_shared<tavPrintSetting>();
    pr.bytPrintCherteg = 255;
    auto& v = Servis::view();
    v.ViewScale = 0.5;
    v.ViewWorldX0 = worldX0;
    v.ViewWorldY0 = worldY0;
    if (!mapWindow) return;
    v.ViewScreenX0 = 3;
    v.ViewScreenY0 = 4;
    v.ViewWidth = 300;
    v.ViewHeight = 200;
}

// A print form, not yet loaded, for the kind whose setting is centred on (x, y); the form's own
// centre point is fresh (at the origin).
inline std::unique_ptr<frmPrint> CentredForm(int kind, double x, double y) {
    tavTochka c;
    c.X = x;
    c.Y = y;
    Servis::project().objPrintView->GetSetting(static_cast<quint8>(kind), true)->SetCenter(c);
    auto f = std::make_unique<frmPrint>();
    f->tochkaCentr = std::make_shared<tavTochka>();
    return f;
}

}  // namespace print_test
