// The project properties dialog's record buttons: the requisites documents of a map-plan or of
// complex works, the land-category document and list, the land use, the agreement entries and the
// applicant. Each opens its editor through the opener table and is enabled exactly when that
// slot is set; each brackets the editor with an undo step as far as the value changed.

#include <QComboBox>
#include <QPushButton>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/main_window.h"
#include "controls/openers.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "view/project/frm_project.h"
#include "view/reflists/frm_grid.h"

void frmProject::ConnectRecordButtons() {
    connect(cmdDeclarantKP, &QPushButton::clicked, this, [this] { cmdDeclarantKP_Click(); });
    connect(cmdDocumentTitleKP, &QPushButton::clicked, this, [this] { cmdDocumentKP_Click(cmdDocumentTitleKP); });
    connect(cmdDocumentMapPlan, &QPushButton::clicked, this, [this] { cmdDocumentKP_Click(cmdDocumentMapPlan); });
    for (int i = 0; i < 2; ++i) connect(cmdDocument[i], &QPushButton::clicked, this, [this, i] { cmdDocument_Click(i); });
    connect(cmdDocCategory, &QPushButton::clicked, this, [this] { cmdDocCategory_Click(); });
    connect(cmdLandUse, &QPushButton::clicked, this, [this] { cmdLandUse_Click(); });
    connect(cmdCoordinations, &QPushButton::clicked, this, [this] { cmdCoordinations_Click(); });
    connect(cmdZemli, &QPushButton::clicked, this, [this] { cmdZemli_Click(); });
}

void frmProject::RefreshRecordButtons() {
    const Servis::Openers& o = Servis::openers();
    const bool documents = static_cast<bool>(o.documents);
    for (QPushButton* b : {cmdDocumentTitleKP, cmdDocumentMapPlan, cmdDocument[0], cmdDocument[1], cmdDocCategory})
        Servis::EnableForOpener(b, documents);
    Servis::EnableForOpener(cmdLandUse, static_cast<bool>(o.landUse));
    Servis::EnableForOpener(cmdCoordinations, static_cast<bool>(o.coordination));
    Servis::EnableForOpener(cmdDeclarantKP, static_cast<bool>(o.declarant));
    cmdZemli->setEnabled(true);
    cmdZemli->setToolTip(QString());
}

void frmProject::cmdDeclarantKP_Click() {
    Servis::RunCommand([this] {
        if (!Servis::openers().declarant) return;
        RememberUndoValue(cmdDeclarantKP);
        if (Servis::openers().declarant()) controls::mainWindow().SetModified(true);
        SetCaptionKP();
        AddUndo(cmdDeclarantKP);
    });
}

void frmProject::cmdDocumentKP_Click(QPushButton* button) {
    Servis::RunCommand([this, button] {
        if (!Servis::openers().documents) return;
        const bool first = button == cmdDocumentTitleKP;
        QString& slot = first ? strDocumentTitleKPServis : strDocumentMapPlanServis;
        RememberUndoValue(button);
        Servis::DocumentsCall call;
        call.strDocumentsCurrent = slot;
        if (slot.isEmpty()) {
            // The preset is only the editor's starting record: a cancel leaves the slot empty.
            tavDocument preset;
            if (first) preset.SetCodeKP();
            else preset.strCode = QStringLiteral("558252000000");
            call.strDocumentsCurrent = preset.Save();
        }
        call.bytStatus = first ? 12 : 13;
        Servis::openers().documents(call);
        if (call.bytStatus == 101) {
            slot = call.strDocumentsCurrent;
            SetCaptionKP();
        }
        AddUndo(button);
    });
}

void frmProject::cmdDocument_Click(int index) {
    Servis::RunCommand([this, index] {
        if (!Servis::openers().documents) return;
        QPushButton* button = cmdDocument[index];
        QString& slot = index == 0 ? strDocumentTitleKPServis : strDocumentMapPlanServis;
        RememberUndoValue(button);
        Servis::DocumentsCall call;
        call.strDocumentsCurrent = slot.isEmpty() ? tavDocument().Save() : slot;
        call.bytStatus = index == 0 ? 20 : 21;
        Servis::openers().documents(call);
        if (call.bytStatus == 101) {
            slot = call.strDocumentsCurrent;
            SetCaptionDocument();
        }
        AddUndo(button);
    });
}

void frmProject::cmdDocCategory_Click() {
    Servis::RunCommand([this] {
        if (!Servis::openers().documents) return;
        auto doc = std::make_shared<tavDocument>();
        if (!strCategoryDocumentServis.isEmpty()) doc->Import(strCategoryDocumentServis);
        else doc->strCode = QStringLiteral("558208000000");
        RememberUndoValue(cmdDocCategory);
        Servis::DocumentsCall call;
        call.collDocuments.Add(doc);
        call.bytStatus = 3;
        Servis::openers().documents(call);
        if (call.bytStatus != 101) return;
        strCategoryDocumentServis = call.collDocuments.Count() > 0 ? call.collDocuments.Item(1)->Save() : QString();
        SetCaptionDocument();
        AddUndo(cmdDocCategory);
    });
}

void frmProject::cmdLandUse_Click() {
    Servis::RunCommand([this] {
        if (!Servis::openers().landUse) return;
        RememberUndoValue(cmdLandUse);
        QString text = objLandUseServis ? objLandUseServis->Save() : tavLandUse().Save();
        Servis::openers().landUse(text);
        // A cancelled editor hands back nothing: no change and no undo step.
        if (text.isEmpty()) return;
        auto use = std::make_shared<tavLandUse>();
        use->Import(text);
        objLandUseServis = use;
        SetCaptionDocument();
        AddUndo(cmdLandUse);
    });
}

void frmProject::cmdCoordinations_Click() {
    Servis::RunCommand([this] {
        if (!Servis::openers().coordination) return;
        Servis::Project& p = Servis::project();
        RememberUndoValue(cmdCoordinations);
        QString text = p.strCoordinations;
        Servis::openers().coordination(text);
        if (text != p.strCoordinations) {
            p.strCoordinations = text;
            controls::mainWindow().SetModified(true);
        }
        SetCaptionCoordinations();
        AddUndo(cmdCoordinations);
    });
}

void frmProject::cmdZemli_Click() {
    Servis::RunCommand([this] {
        Servis::refLists().bytGridKind = 6;
        if (cboZemli->currentIndex() >= 0) bytZemliServis = static_cast<quint8>(cboZemli->currentIndex());
        frmGrid::Default().Show();
        FillZemliCombo();
    });
}
