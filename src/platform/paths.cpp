#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString programFolder() {
    QString home = qEnvironmentVariable("VEMORA_HOME");
    if (home.isEmpty()) {
        if (QCoreApplication::instance()) {
            home = QCoreApplication::applicationDirPath();
        } else {
            home = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        }
    }
    home = QDir::cleanPath(home);
    if (home.size() > 1 && home.endsWith(u'/')) home.chop(1);
    return home;
}

QString programPath(const QString& relative) { return joinPath(programFolder(), fromStoredPath(relative)); }

QString fromStoredPath(const QString& stored) {
    QString p = stored;
    p.replace(u'\\', u'/');
    return p;
}

QString toStoredPath(const QString& path) {
    QString p = path;
    p.replace(u'/', u'\\');
    return p;
}

QString joinPath(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    QString left = a;
    QString right = b;
    while (left.endsWith(u'/') && left.size() > 1) left.chop(1);
    while (right.startsWith(u'/')) right.remove(0, 1);
    if (left == QStringLiteral("/")) return left + right;
    return left + u'/' + right;
}

}  // namespace platform
