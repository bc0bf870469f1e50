#include "controls/modal.h"

#include <QDialog>
#include <utility>

namespace controls {

namespace {
ModalRunner& runner() {
    static ModalRunner r;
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

}  // namespace controls
