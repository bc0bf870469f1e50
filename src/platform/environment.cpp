#include "platform/environment.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostInfo>
#include <QMimeDatabase>
#include <QNetworkInterface>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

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

bool isPrivateFolder(const QString& folder) {
    struct stat st {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString userRuntimeFolder() {
    const QString runtime = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    return isPrivateFolder(runtime) ? runtime : QString();
}

namespace {

// The folder made (mode 0700) or found as this user's own and closed to others; empty otherwise.
QString ownPrivateFolder(const QString& path) {
    const QString folder = QDir::cleanPath(path);
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return QString();
    struct stat st {};
    // A link or a folder of another user in its place is not taken.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return QString();
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) return QString();
    return folder;
}

}  // namespace

QString userWorkFolder() {
    const QString runtime = userRuntimeFolder();
    if (!runtime.isEmpty()) {
        const QString folder = ownPrivateFolder(runtime + QStringLiteral("/Vemora"));
        if (!folder.isEmpty()) return folder;
    }
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
    if (QDir().mkpath(cache)) {
        const QString folder = ownPrivateFolder(cache + QStringLiteral("/Vemora"));
        if (!folder.isEmpty()) return folder;
    }
    const QString temp = ownPrivateFolder(tempFolder() + QStringLiteral("/Vemora-") + QString::number(::getuid()));
    if (!temp.isEmpty()) return temp;
    // The last place of the user's own: "Work" in the user folder.
    const QString user = userFolder();
    if (user.isEmpty() || !QDir().mkpath(user)) return QString();
    return ownPrivateFolder(user + QStringLiteral("/Work"));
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

namespace {
Viewer& replacedViewer() {
    static Viewer viewer;
    return viewer;
}
}  // namespace

Viewer setViewer(Viewer viewer) { return std::exchange(replacedViewer(), std::move(viewer)); }

namespace {
HandlerLookup& replacedLookup() {
    static HandlerLookup lookup;
    return lookup;
}
}  // namespace

HandlerLookup setHandlerLookup(HandlerLookup lookup) { return std::exchange(replacedLookup(), std::move(lookup)); }

QString desktopHandler(const QString& type) {
    if (type.isEmpty()) return QString();
    if (replacedLookup()) return replacedLookup()(type);
    const QString mime = findExecutable(QStringLiteral("xdg-mime"));
    if (mime.isEmpty()) return QString();
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return QString();
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return QString();
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

QString viewerTypeOf(const QString& pathOrUrl) {
    const QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid()) return QString();
    if (!url.isLocalFile()) return url.scheme().isEmpty() ? QString() : QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile()) return QString();
    return QMimeDatabase().mimeTypeForFile(file).name();
}

bool openInViewer(const QString& pathOrUrl) {
    if (replacedViewer()) return replacedViewer()(pathOrUrl);
    const QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid()) return false;
    // xdg-open starts whether or not anything handles the type, and says so only by a later exit
    // status: the desktop is asked first whether it has a program for the type.
    if (desktopHandler(viewerTypeOf(pathOrUrl)).isEmpty()) return false;
    // Not found in PATH, it is started by name and fails to start.
    QString opener = findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) opener = QStringLiteral("xdg-open");
    return startProgram(opener, {url.isLocalFile() && !url.hasFragment() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

namespace {
ProgramStarter& replacedStarter() {
    static ProgramStarter starter;
    return starter;
}
}  // namespace

ProgramStarter setProgramStarter(ProgramStarter starter) {
    ProgramStarter before = std::move(replacedStarter());
    replacedStarter() = std::move(starter);
    return before;
}

bool startProgram(const QString& executable, const QStringList& arguments) {
    if (replacedStarter()) return replacedStarter()(executable, arguments);
    if (executable.isEmpty()) return false;
    return QProcess::startDetached(executable, arguments);
}

}  // namespace platform
