// The main panel's "Смежники": the neighbours editor for one selected parcel.

#include <QPushButton>

#include "app/tav2.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"
#include "view/lists/kontur_list.h"
#include "view/neighbours/frm_sosedi.h"

void TAV2::InstallNeighboursLauncher() {
    if (QPushButton* b = PanelButton(QStringLiteral("cmdSosedi")))
        connect(b, &QPushButton::clicked, this, [this] { cmdSosedi_Click(); });
}

void TAV2::cmdSosedi_Click() {
    Servis::RunCommand([this] {
        if (fgKontur->SelectedRows() != 1) {
            platform::MsgBox(QStringLiteral("Выберите один участок для указания смежников"), platform::vbExclamation,
                             QStringLiteral("Участок не выбран"));
            return;
        }
        const qsizetype row = fgKontur->IsSelected(fgKontur->Row()) ? fgKontur->Row() : fgKontur->SelectedRow(0);
        const std::shared_ptr<tavPolygon> contour = Servis::project().collPolygons.Item(row + 1);
        const qint32 k = contour->TipPod;
        if (!(k == 0 || k == 2 || k == 5 || k == 7 || (k == 80 && Servis::IsKP()))) {
            platform::MsgBox(QStringLiteral("Выберите уточняемый или образуемый участок для указания смежников"),
                             platform::vbExclamation, QStringLiteral("Выбран неподходящий контур"));
            return;
        }
        frmSosedi f(this);
        f.PolUch = contour;
        f.Show();
    });
}
