// The windows of drawing sheets, opened through their slots by the sheet tools and the print
// form: the text of a sheet and the print style of the contours. The main window's font size,
// from which a new print style takes its label heights, is stored with them, and the print
// settings take a drawing kind's scale from the drawings' own scale table; the texts of sheets
// understand the tags of the drawing templates, the redistribution formula among them.

#include "app/tav2.h"

#include <QScopeGuard>

#include "cad/drawings/template_tags.h"
#include "cad/tav_cad.h"
#include "common/state.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "render/polapi.h"
#include "view/print/frm_print.h"
#include "reports/boundary_plan/protocol.h"
#include "view/print/frm_print_input.h"
#include "view/print/frm_print_style.h"

void TAV2::InstallPrintLaunchers(bool install) {
    Servis::Openers& o = Servis::openers();
    if (!install) {
        o.printInput = nullptr;
        o.printStyle = nullptr;
        Servis::startup().DefaultScaleHook = nullptr;
        Servis::startup().ReplaceCADTagsHook = nullptr;
        tavCAD::ProtocolTextHook() = nullptr;
        return;
    }
    Servis::startup().DefaultScaleHook = &tavCAD::DefaultScale;
    Servis::startup().ReplaceCADTagsHook = &tavCAD::ReplaceCADTags;
    tavCAD::ProtocolTextHook() = [] { return VedMP::ProtocolText(true); };
    Servis::startup().MainFontSize = font().pointSizeF() > 0 ? font().pointSizeF() : 8;
    o.printInput = [this] {
        frmPrintInput form(this);
        form.Form_Load();
        controls::ShowModal(form);
        return !Servis::printInputFields().strText.isEmpty();
    };
    o.printStyle = [this](int index) {
        frmPrintStyle form(this);
        form.Index = index;
        form.Form_Load();
        return controls::ShowModal(form) == QDialog::Accepted;
    };
}

void TAV2::mnuFilePrint_Click() {
    {
        frmPrint form(this);
        form.tochkaCentr = GetPositionCentr();
        form.blnShowAll = ShowAll();
        sheetOpen_ = true;
        const auto reopen = qScopeGuard([this] { sheetOpen_ = false; });
        form.Form_Load();
        controls::ShowModal(form);
    }
    // The sheet set the pixel factors and the surface size to the paper's.
    PolAPI::InitPixelsPerMM(*pole);
    auto& v = Servis::view();
    v.ViewWidth = pole->WidthMM();
    v.ViewHeight = pole->HeightMM();
}
