// The main window's launchers of the coordinates table editor.

#include "app/tav2.h"
#include "common/error.h"
#include "common/project_state.h"
#include "platform/ui.h"
#include "view/coordinates/frm_koor_izm.h"

void TAV2::mnuObrIzmKoor_Click() {
    try {
        ShowKoorIzm(Servis::project().PolAll, 0);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    } catch (const std::exception& e) {
        platform::MsgBox(QString::fromLocal8Bit(e.what()));
    }
}

void TAV2::ShowKoorIzm(const std::shared_ptr<tavPolygon>& contour, quint8 zone) {
    if (!contour) return;
    frmKoorIzm form(this);
    form.PolChange = contour;
    form.bytZone = zone;
    if (form.Show() == QDialog::Accepted) Draw(false, false);
}
