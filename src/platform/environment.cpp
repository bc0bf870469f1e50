#include "platform/environment.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QScreen>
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
