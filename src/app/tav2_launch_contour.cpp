// The commands "Контур" and "ЕНК" of the contour data frame: the contour properties editor on the
// selection or on the single real-estate complex, and their right-button menus.

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "app/tav2.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "controls/modal.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"
#include "view/contour/frm_kontur.h"
#include "view/lists/kontur_list.h"
#include "view/lists/tav2_lists.h"

namespace {

// Runs an action when the right mouse button is released over the watched button.
class RightReleaseOfLauncher : public QObject {
public:
    RightReleaseOfLauncher(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void TAV2::InstallContourLaunchers() {
    if (QPushButton* b = PanelButton(QStringLiteral("cmdKontur"))) {
        b->setProperty("hasWindow", true);
        connect(b, &QPushButton::clicked, this, [this] { cmdKontur_Click(); });
        b->installEventFilter(new RightReleaseOfLauncher(b, [this] { cmdKontur_MouseUp(); }));
    }
    if (QPushButton* b = PanelButton(QStringLiteral("cmdENK"))) {
        connect(b, &QPushButton::clicked, this, [this] { cmdENK_Click(); });
        b->installEventFilter(new RightReleaseOfLauncher(b, [this] { cmdENK_MouseUp(); }));
    }
}

void TAV2::cmdKontur_Click() {
    const auto selected = getSelectedPolygons();
    if (selected.Count() < 1) {
        platform::MsgBox(QStringLiteral("Выберите контур"), platform::vbCritical);
        return;
    }
    for (const auto& c : selected)
        if (c && c->IsMM()) {
            Servis::RunCommand([this] { KonturParkingSpaces(); });
            return;
        }
    {
        frmKontur dialog(this);
        dialog.polygonsKontur = selected;
        dialog.Show();
    }
    if (fgKontur) fgKontur->setFocus(Qt::OtherFocusReason);
    Servis::BuildOKSColl();
}

void TAV2::cmdKontur_MouseUp() { mnuTipPodTochkiEdit_Click(); }

void TAV2::cmdENK_Click() {
    if (!Servis::IsTPENK() || !Servis::project().PolENK) return;
    frmKontur dialog(this);
    dialog.polygonsKontur.Add(Servis::project().PolENK);
    dialog.Show();
}

void TAV2::cmdENK_MouseUp() {
    if (QMenu* menu = SubMenu(QStringLiteral("mnuTPenk"))) controls::ShowPopupMenu(*menu, QCursor::pos());
}
