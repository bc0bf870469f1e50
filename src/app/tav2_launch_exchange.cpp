// The main window's launcher of the registry portal's exchange window: the File menu's
// "Прямое взаимодействие..." and the toolbar's "Exchange".

#include <QAction>

#include "app/tav2.h"
#include "common/error.h"
#include "view/registry/frm_exchange.h"

void TAV2::InstallExchangeLauncher() {
    if (QAction* item = Menu(QStringLiteral("mnuExchange")))
        connect(item, &QAction::triggered, this, [this] { mnuExchange_Click(); });
    if (QAction* button = Button(QStringLiteral("Exchange")))
        connect(button, &QAction::triggered, this, [this] { mnuExchange_Click(); });
    UpdateExchangeCommand();
}

void TAV2::mnuExchange_Click() {
    frmExchange window(this);
    window.Show();
}

void TAV2::UpdateExchangeCommand() {
    // The window holds nothing else yet than the change list of the project's own plan.
    const bool allowed = frmExchange::IsChangeListRequest();
    EnableItem(QStringLiteral("mnuExchange"), allowed);
    if (QAction* button = Button(QStringLiteral("Exchange"))) button->setEnabled(allowed);
}
