// The main window's launcher of the project properties dialog.

#include <QPushButton>

#include "app/tav2.h"
#include "controls/form_utils.h"
#include "view/lists/tav2_lists.h"
#include "view/project/frm_project.h"

void TAV2::InstallProjectLauncher() {
    if (QPushButton* b = PanelButton(QStringLiteral("cmdProject"))) {
        connect(b, &QPushButton::clicked, this, [this] { cmdProject_Click(); });
        b->setEnabled(true);
    }
}

void TAV2::cmdProject_Click() {
    // Every opening starts from a fresh load.
    Servis::UnloadFormByName(QStringLiteral("frmProject"));
    frmProject dialog(this);
    dialog.Show();
}

void TAV2::fgKontur_Click() {
    if (QPushButton* b = PanelButton(QStringLiteral("cmdKontur"))) b->setEnabled(false);
    if (lists_) lists_->fgKontur_Click();
}
