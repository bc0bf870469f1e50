#pragma once
// The per-user settings store: texts under an application name, a section and a key.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class QSettings;

namespace platform {

// The application name of the program's own store.
QString userStoreAppName();

// The store of an application name is one INI file in the user's configuration folder
// (~/.config/Vemora/<application>.ini), read only when it is a regular file of at most
// kUserStoreMost bytes. A FIFO, a device, a folder or a larger file in its place is renamed aside
// ("<application>_damaged_<date>_<time>.ini", kept as it is) with a message, and the store starts
// empty; when it cannot be moved, the store gives the defaults and keeps nothing (told once).
QString userStoreFile(const QString& appName);
// Some dozens of short values (window placement, folders, recent projects) are far below it.
inline constexpr qint64 kUserStoreMost = qint64(1) << 20;

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
bool HasSetting(const QString& appName, const QString& section, const QString& key);

// Reads many keys of one store: the store is opened once, at the first read, instead of once a
// key as GetSetting does (each opening looks for its files anew). Values as GetSetting gives them.
class SettingsReader {
public:
    explicit SettingsReader(QString appName);
    ~SettingsReader();
    SettingsReader(const SettingsReader&) = delete;
    SettingsReader& operator=(const SettingsReader&) = delete;

    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;

private:
    QString appName_;
    mutable std::unique_ptr<QSettings> store_;
    mutable bool opened_ = false;
};

}  // namespace platform
