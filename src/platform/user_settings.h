#pragma once
// The per-user settings store: texts under an application name, a section and a key.

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace platform {

// The application name of the program's own store.
QString userStoreAppName();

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
};

}  // namespace platform
