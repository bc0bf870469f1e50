#include "platform/user_settings.h"

#include <QSettings>

namespace platform {
namespace {

// One INI file per application name in the user's configuration folder
// (~/.config/Vemora/<application>.ini).
QSettings store(const QString& appName) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vemora"), appName);
}

QString path(const QString& section, const QString& key) { return section + u'/' + key; }

}  // namespace

QString userStoreAppName() { return QStringLiteral("Вемора"); }

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
    QSettings s = store(appName);
    QVariant v = s.value(path(section, key));
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QSettings s = store(appName);
    s.setValue(path(section, key), value);
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    QSettings s = store(appName);
    if (key.isEmpty()) s.remove(section);
    else s.remove(path(section, key));
    s.sync();
}

bool HasSetting(const QString& appName, const QString& section, const QString& key) {
    QSettings s = store(appName);
    return s.contains(path(section, key));
}

}  // namespace platform
