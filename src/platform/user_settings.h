#pragma once
// The per-user settings store: texts under an application name, a section and a key.

#include <QString>
#include <QStringList>

namespace platform {

// The application name of the program's own store.
QString userStoreAppName();

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
bool HasSetting(const QString& appName, const QString& section, const QString& key);

}  // namespace platform
