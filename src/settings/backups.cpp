#include "settings/backups.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/dates.h"
#include "common/error.h"
#include "common/files.h"
#include "platform/paths.h"
#include "settings/setting_file.h"
#include "settings/setting_report.h"

namespace tavXML {

QString BackupFolder() { return platform::programPath(platform::Place::User, QStringLiteral("Settings/BackUp")); }

bool BackupSettings(const platform::XmlNode& globalElement) {
    if (globalElement.isNull()) return false;
    qint32 last = 0;
    try {
        last = GetAttr(globalElement, QStringLiteral("dateLastSettingsBackUp"), 0);
    } catch (const AppError&) {
        last = 0;  // an unreadable date must not stop the backups for good
    }
    const qint32 today = Servis::TodaySerial();
    if (static_cast<qint64>(today) - last <= 7) return false;

    const QString folder = BackupFolder();
    const auto failed = [](const QString& where, const QString& why) {
        ReportSettingWriteFailure(QStringLiteral("Не удаётся сделать резервную копию настроек ") + where +
                                  QStringLiteral(": ") + why);
        return false;
    };
    if (!tavZIP::CreateFolder(platform::programPath(platform::Place::User, QStringLiteral("Settings")), true) ||
        !tavZIP::CreateFolder(folder, true))
        return failed(folder, QStringLiteral("папка не создана"));
    const QDateTime now = QDateTime::currentDateTime();
    const QString target =
        platform::joinPath(folder, QStringLiteral("Setting_") + now.toString(QStringLiteral("yy-MM-dd_hh-mm-ss")) + QStringLiteral(".xml"));
    // No file yet: nothing to keep a copy of.
    if (!QFileInfo::exists(SettingFilePath())) return false;
    if (!tavZIP::CopyFile(SettingFilePath(), target, true)) return failed(target, QStringLiteral("файл не записан"));
    // The copy carries the time it was made, so the purge counts its age from today.
    QFile stamped(target);
    if (!stamped.setPermissions(kOwnerOnly)) {
        tavZIP::DeleteFile(target, false, false);
        return failed(target, QStringLiteral("не удаётся закрыть доступ к копии"));
    }
    if (stamped.open(QIODevice::ReadWrite)) stamped.setFileTime(now, QFileDevice::FileModificationTime);
    stamped.close();
    try {
        SetAttrRaw(globalElement, QStringLiteral("dateLastSettingsBackUp"), today);
    } catch (const AppError&) {
        return false;
    }
    PurgeBackups(folder);
    return true;
}

void PurgeBackups(const QString& folder) {
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time);
    if (files.isEmpty()) return;
    const QDate today = QDate::currentDate();
    // Sorted newest first: the first file is never deleted.
    for (qsizetype i = 1; i < files.size(); ++i) {
        if (files[i].lastModified().date().daysTo(today) > 90) tavZIP::DeleteFile(files[i].filePath(), false, false);
    }
}

}  // namespace tavXML
