// Registration tracking from the main window: the tracking window and the archive of exports
// (tools menu, and a click on the status panel "FindUchet"), the daily check on activation, and
// the export's tracking step.

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "app/single_instance.h"
#include "app/tav2.h"
#include "common/dates.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "online/find_uchet_tracking.h"
#include "platform/ui.h"
#include "registry/export/export_run.h"
#include "view/online/frm_find_uchet.h"

namespace {

// A click on the status panel "FindUchet" opens the tracking window.
class PanelClick : public QObject {
public:
    PanelClick(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            onClick_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

void TAV2::InstallFindUchetCommands() {
    for (const int i : {1, 2}) {
        QAction* item = Menu(QStringLiteral("mnuToolsUtilits(%1)").arg(i));
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this, i] { mnuToolsUtilits_Click(i); });
    }
    QLabel* panel = StatusPanel(QStringLiteral("FindUchet"));
    panel->setText(QStringLiteral("Найдены обновления"));
    panel->setProperty("idleText", panel->text());
    panel->setCursor(Qt::PointingHandCursor);
    panel->installEventFilter(new PanelClick(panel, [this] { mnuToolsUtilits_Click(2); }));
    Servis::findUchet().ShowFindUchetPanel = [this] { StatusPanel(QStringLiteral("FindUchet"))->setVisible(true); };
    ExportTracking() = online::TrackExportedProject;
}

void TAV2::UninstallFindUchetCommands() {
    Servis::findUchet().ShowFindUchetPanel = nullptr;
    ExportTracking() = nullptr;
}

void TAV2::OpenFindUchetWindow(quint8 type) {
    if (type == 0 && Servis::findUchet().blnFindUchetRunning) {
        platform::MsgBox(QStringLiteral("Отслеживание кадастрового учёта происходит в фоновом режиме.\rВы сможете открыть "
                                        "окно после завершения отслеживания."),
                         platform::vbOKOnly);
        return;
    }
    {
        frmFindUchet window(this);
        window.bytType = type;
        window.Show();
    }
    if (type == 0) StatusPanel(QStringLiteral("FindUchet"))->setVisible(false);
}

void TAV2::ScheduleFindUchetCheck() {
    if (findUchetPending_ || ended_) return;
    findUchetPending_ = true;
    QTimer::singleShot(0, this, [this] {
        findUchetPending_ = false;
        FindUchetOnActivation();
    });
}

void TAV2::FindUchetOnActivation() {
    if (Servis::findUchet().blnFindUchetRunning) return;
    if (Servis::TodaySerial() - Servis::settings().lngUpdateLastFindUchet < 1) return;
    if (!online::TrackingReachable() || Servis::IsPrevInstance()) return;
    Servis::UpdateFindUchetAll();
}
