#include "platform/environment.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

namespace platform {

QString envValue(const char* name) { return qEnvironmentVariable(name); }

QString newGuid() {
    QUuid id = QUuid::createUuid();
    if (id.isNull()) return {};
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString hostName() { return QHostInfo::localHostName(); }

QString findExecutable(const QString& nameOrPath) {
    if (nameOrPath.isEmpty()) return QString();
    if (QDir::isAbsolutePath(nameOrPath)) {
        const QFileInfo info(nameOrPath);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    if (nameOrPath.contains(u'/')) return QString();
    return QStandardPaths::findExecutable(nameOrPath);
}

QString tempFolder() {
    QString t = QDir::tempPath();
    while (t.size() > 1 && t.endsWith(u'/')) t.chop(1);
    return t;
}

int screenHeightPx() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return 0;
    return s->geometry().height();
}

bool isNetworkReachable(QString* kind) {
    bool online = false;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nif : interfaces) {
        const auto flags = nif.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)) continue;
        if (flags & QNetworkInterface::IsLoopBack) continue;
        if (!nif.addressEntries().isEmpty()) {
            online = true;
            break;
        }
    }
    if (kind) *kind = online ? QStringLiteral("LAN") : QString();
    return online;
}

bool openInViewer(const QString& pathOrUrl) {
    QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace platform
