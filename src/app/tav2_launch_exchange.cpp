// The main window's launcher of the registry portal's exchange window: the File menu's
// "Прямое взаимодействие..." and the toolbar's "Exchange".

#include <QAction>

#include "app/tav2.h"
#include "common/error.h"
#include "view/registry/frm_declarant.h"
#include "view/registry/frm_exchange.h"
#include "controls/openers.h"

void TAV2::InstallExchangeLauncher() {
    if (QAction* item = Menu(QStringLiteral("mnuExchange")))
        connect(item, &QAction::triggered, this, [this] { mnuExchange_Click(); });
    if (QAction* button = Button(QStringLiteral("Exchange")))
        connect(button, &QAction::triggered, this, [this] { mnuExchange_Click(); });
    UpdateExchangeCommand();
    // The map-plan's applicant, edited from the project dialog.
    Servis::openers().declarant = [this] {
        frmDeclarant editor(this);
        return editor.Show() == QDialog::Accepted;
    };
}

void TAV2::mnuExchange_Click() {
    frmExchange window(this);
    window.Show();
}

void TAV2::UpdateExchangeCommand() {
    // The portal's window serves every project (it says itself what its settings lack).
    const bool allowed = true;
    EnableItem(QStringLiteral("mnuExchange"), allowed);
    if (QAction* button = Button(QStringLiteral("Exchange"))) button->setEnabled(allowed);
}
