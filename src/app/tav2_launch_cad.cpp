// The import from a drawing: "Координаты" → "Импорт из CAD" (Ctrl+D) into the project, and the
// area-error dialog's "Импорт из CAD", which only collects the contours. The drawing items of the
// document menus: each opens the drawing settings dialog with its drawing kind.

#include <QAction>
#include <QProgressBar>

#include "app/tav2.h"
#include "cad/drawings/document_drawing.h"
#include "common/current_error.h"
#include "common/error.h"
#include "common/project_state.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "model/documents/doc_readiness.h"
#include "online/download.h"
#include "platform/ui.h"
#include "view/cad/frm_cad.h"
#include "view/cad/frm_import_cad.h"
#include "view/lists/tav2_lists.h"

namespace {

// A drawing item: its drawing kind, the single-complex flag, whether the project's readiness
// test runs first, whether the progress bar is hidden afterwards.
struct DrawingItem {
    const char* item;
    quint8 kind;
    bool isENK;
    bool ready;
    bool progressEnd;
};

constexpr DrawingItem kDrawingItems[] = {
    {"mnuMPcherteg(0)", 0, false, true, false},    {"mnuMPcherteg(1)", 1, false, true, false},
    {"mnuMPcherteg(2)", 2, false, true, false},    {"mnuShemaKPTcherteg", 6, false, true, false},
    {"mnuTPchertegENK(2)", 2, true, false, false}, {"mnuTPcherteg(0)", 0, false, false, false},
    {"mnuTPcherteg(1)", 1, false, false, false},   {"mnuTPcherteg(2)", 2, false, false, false},
    {"mnuTPcherteg(4)", 4, false, false, false},   {"mnuPMplan", 3, false, true, false},
    {"mnuKPplan", 5, false, true, false},          {"mnuKKR1(20)", 20, false, true, true},
    {"mnuKKR1(40)", 40, false, true, true},        {"mnuOtchetEtcOG(2)", 100, false, true, true},
};

}  // namespace

void TAV2::BuildCadCommands() {
    ChertegMPcad::GeodataTableHook() = ChertegMPcad::SchemeTextPartTable;
    EnableItem(QStringLiteral("mnuObrImportCAD"), true);
    connect(Menu(QStringLiteral("mnuObrImportCAD")), &QAction::triggered, this, [this] { mnuObrImportCAD_Click(); });
    for (const DrawingItem& d : kDrawingItems) {
        const QString name = QString::fromLatin1(d.item);
        EnableItem(name, true);
        connect(Menu(name), &QAction::triggered, this, [this, d] {
            try {
                if (!d.ready || !Servis::NoDataForDoc(true, true, false)) ShowCherteg(d.kind, d.isENK);
            } catch (...) {
                const AppError e = Servis::CurrentError();
                platform::MsgBox(e.description(), platform::vbOKOnly);
            }
            if (d.progressEnd && pole && pole->ProgressBar1) pole->ProgressBar1->setVisible(false);
        });
    }
    if (QAction* b = Button(QStringLiteral("ACAD"))) b->setEnabled(true);
    Servis::openers().importCAD = [this](PolygonList& contours) {
        frmImportCAD form(this);
        form.Index = 1;
        controls::ShowModal(form);
        if (form.blnOk) contours = form.polygonsImport;
        return form.blnOk;
    };
}

void TAV2::ShowCherteg(quint8 Kind, bool IsENK) {
    frmCAD form(this);
    form.Index = Kind;
    form.IsENK = IsENK;
    form.MainDownloads = [this] { return objDownload ? objDownload->CurrentCount() : qsizetype(0); };
    controls::ShowModal(form);
}

void TAV2::mnuObrImportCAD_Click() {
    frmImportCAD form(this);
    form.Index = 0;
    controls::ShowModal(form);
}

void TAV2::fgKontur_AddItem(const std::shared_ptr<tavPolygon>& PolCache, bool blnIsChild) {
    lists_->fgKontur_AddItem(PolCache, blnIsChild);
}
