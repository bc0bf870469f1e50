// "Справка" → "Проверить обновления": the check on demand, the schedule, and the check the
// schedule runs at start-up. Every outcome ends in one status text; the only box shown is the
// question of a long wait.

#include <QAction>

#include "app/tav2.h"
#include "common/dates.h"
#include "common/error.h"
#include "common/settings_globals.h"
#include "common/startup.h"
#include "common/state.h"
#include "controls/frm_status.h"
#include "online/update.h"
#include "settings/setting_file.h"

namespace {

const QString kNoConnection = QStringLiteral("Не удалось соединится с сервером для проверки обновлений");
const QString kCheckFailed = QStringLiteral("Ошибка связи с сервером при проверке обновлений");

QString ScheduleItem(int index) { return QStringLiteral("mnuHelpUpdateType(%1)").arg(index); }

}  // namespace

void TAV2::InstallUpdateCommands() {
    connect(Menu(QStringLiteral("mnuHelpUpdateNow")), &QAction::triggered, this, &TAV2::mnuHelpUpdateNow_Click);
    for (int i = 0; i < 4; ++i)
        connect(Menu(ScheduleItem(i)), &QAction::triggered, this, [this, i] { mnuHelpUpdateType_Click(i); });
}

void TAV2::mnuHelpUpdateNow_Click() {
    try {
        // The check counts as done for the schedule before the server is asked, also when it fails.
        Servis::settings().lngUpdateLast = Servis::TodaySerial();
        tavXML::SaveSettingXML(QStringLiteral("Update"), QStringLiteral("lngUpdateLast"),
                               QString::number(Servis::settings().lngUpdateLast));
        tavUpdate update;
        if (!update.Connection()) {
            SetStatus(kNoConnection);
            return;
        }
        if (!update.IsUpdate()) {
            SetStatus(QStringLiteral("Обновлений нет."));
            return;
        }
        frmStatus status(this, 4);
        status.bytTip = 4;
        status.strTextStatus = update.ChangeLog();
        status.Show();
        if (status.bytCommand == 0) {
            const QString address = tavUpdate::InstallerUrl();
            if (Servis::ShowOrSay(address, QStringLiteral("Страница загрузки обновления: ") + address))
                SetStatus(QStringLiteral("Переход к странице загрузки обновления..."));
        }
    } catch (const AppError&) {
        SetStatus(kCheckFailed);
    }
}

void TAV2::mnuHelpUpdateType_Click(int Index) {
    Servis::settings().bytUpdateType = static_cast<quint8>(Index);
    tavXML::SaveSettingXML(QStringLiteral("Update"), QStringLiteral("bytUpdateType"), QString::number(Index));
    UpdateCheckAuto();
}

void TAV2::UpdateCheckAuto() {
    try {
        const int schedule = Servis::settings().bytUpdateType;
        for (int i = 0; i < 4; ++i) Menu(ScheduleItem(i))->setChecked(false);
        if (schedule > 3) Servis::Raise(9, QStringLiteral("Индекс вне допустимого диапазона"));
        Menu(ScheduleItem(schedule))->setChecked(true);
        if (!online::UpdateReachable()) {
            SetStatus(QStringLiteral("Не удалось проверить обновления из-за отсутствия интернет-соединения"));
            return;
        }
        const qint32 days = Servis::TodaySerial() - Servis::settings().lngUpdateLast;
        const int due[] = {-1, 1, 7, 30};
        if (schedule > 0 && days >= due[schedule]) mnuHelpUpdateNow_Click();
    } catch (const AppError&) {
        SetStatus(kCheckFailed);
    }
}
