#include "controls/modal.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <utility>

namespace controls {

namespace {
ModalRunner& runner() {
    static ModalRunner r;
    return r;
}
MenuRunner& menuRunner() {
    static MenuRunner r;
    return r;
}
}  // namespace

int ShowModal(QDialog& dialog) {
    if (runner()) {
        dialog.setModal(true);
        dialog.show();
        const int rc = runner()(dialog);
        if (dialog.isVisible()) dialog.hide();
        return rc;
    }
    return dialog.exec();
}

ModalRunner SetModalRunner(ModalRunner next) { return std::exchange(runner(), std::move(next)); }

QAction* ShowPopupMenu(QMenu& menu, const QPoint& globalPos) {
    if (!menuRunner()) return menu.exec(globalPos);
    QAction* chosen = menuRunner()(menu);
    if (chosen && chosen->isEnabled()) chosen->trigger();
    return chosen;
}

MenuRunner SetMenuRunner(MenuRunner next) { return std::exchange(menuRunner(), std::move(next)); }

}  // namespace controls
