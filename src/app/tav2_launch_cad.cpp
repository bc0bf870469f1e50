// The import from a drawing: "Координаты" → "Импорт из CAD" (Ctrl+D) into the project, and the
// area-error dialog's "Импорт из CAD", which only collects the contours.

#include <QAction>

#include "app/tav2.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "view/cad/frm_import_cad.h"
#include "view/lists/tav2_lists.h"

void TAV2::BuildCadCommands() {
    EnableItem(QStringLiteral("mnuObrImportCAD"), true);
    connect(Menu(QStringLiteral("mnuObrImportCAD")), &QAction::triggered, this, [this] { mnuObrImportCAD_Click(); });
    Servis::openers().importCAD = [this](PolygonList& contours) {
        frmImportCAD form(this);
        form.Index = 1;
        controls::ShowModal(form);
        if (form.blnOk) contours = form.polygonsImport;
        return form.blnOk;
    };
}

void TAV2::mnuObrImportCAD_Click() {
    frmImportCAD form(this);
    form.Index = 0;
    controls::ShowModal(form);
}

void TAV2::fgKontur_AddItem(const std::shared_ptr<tavPolygon>& PolCache, bool blnIsChild) {
    lists_->fgKontur_AddItem(PolCache, blnIsChild);
}
