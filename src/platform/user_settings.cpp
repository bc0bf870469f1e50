#include "platform/user_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// One INI file per application name in the user's configuration folder
// (~/.config/Vemora/<application>.ini).
QSettings store(const QString& appName) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vemora"), appName);
}

QString path(const QString& section, const QString& key) { return section + u'/' + key; }

QString valueOf(const QSettings& s, const QString& section, const QString& key, const QString& defaultValue) {
    const QVariant v = s.value(path(section, key));
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

// The store holds the user's recent projects and the like: readable by the user only, as every
// other file of the user's. A new file is made 0600 before the first write (each write replaces
// the file and keeps its mode); one of an earlier version is closed.
void keepPrivate(const QSettings& s) {
    const QString file = s.fileName();
    constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFileInfo::exists(file)) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    } else if (QFile::permissions(file) & ~(kOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)) {
        QFile::setPermissions(file, kOwner);
    }
}

}  // namespace

QString userStoreAppName() { return QStringLiteral("Вемора"); }

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
    return valueOf(store(appName), section, key, defaultValue);
}

SettingsReader::SettingsReader(QString appName) : appName_(std::move(appName)) {}

SettingsReader::~SettingsReader() = default;

QString SettingsReader::value(const QString& section, const QString& key, const QString& defaultValue) const {
    if (!store_)
        store_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vemora"), appName_);
    return valueOf(*store_, section, key, defaultValue);
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QSettings s = store(appName);
    keepPrivate(s);
    s.setValue(path(section, key), value);
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    QSettings s = store(appName);
    if (QFileInfo::exists(s.fileName())) keepPrivate(s);
    if (key.isEmpty()) s.remove(section);
    else s.remove(path(section, key));
    s.sync();
}

bool HasSetting(const QString& appName, const QString& section, const QString& key) {
    QSettings s = store(appName);
    return s.contains(path(section, key));
}

}  // namespace platform
