// The File menu's "Экспорт в XML...": the registry XML export dialog for the project's document,
// and its scheme-of-parcel-layout mode for the document menu's command.

#include <QAction>

#include "app/tav2.h"
#include "common/current_error.h"
#include "common/error.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "model/documents/doc_readiness.h"
#include "platform/ui.h"
#include "view/registry/frm_xml.h"
#include "view/utilities/frm_utilits.h"

namespace {

// A new dialog every time, in the given mode; the mode is 0 again once it has closed.
void ShowXmlExportDialog(QWidget* owner, quint8 status) {
    Servis::UnloadFormByName(QStringLiteral("frmXML"));
    Servis::startup().bytStatusXML = status;
    try {
        frmXML dialog(owner);
        controls::ShowModal(dialog);
    } catch (...) {
        Servis::startup().bytStatusXML = 0;
        throw;
    }
    Servis::startup().bytStatusXML = 0;
}

}  // namespace

void TAV2::InstallXmlExportLauncher() {
    connect(Menu(QStringLiteral("mnuFileToXML")), &QAction::triggered, this, &TAV2::mnuFileToXML_Click);
    // The crossing check of the export: the utilities window searches, reports and closes.
    Servis::openers().crossCheck = [this] {
        frmUtilits window(this);
        window.bytStatus = 1;
        window.Show();
    };
}

void TAV2::mnuFileToXML_Click() {
    try {
        if (Servis::NoDataForDoc(false, true, true)) return;
        ShowXmlExportDialog(this, 0);
    } catch (...) {
        const AppError e = Servis::CurrentError();
        platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
}

void TAV2::ShowSchemaParcelsXml() {
    try {
        ShowXmlExportDialog(this, 10);
    } catch (...) {
        const AppError e = Servis::CurrentError();
        platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
}
