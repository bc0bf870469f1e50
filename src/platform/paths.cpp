#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

QString& exeFolderOverride() {
    static QString folder;
    return folder;
}

QString clean(const QString& path) {
    QString p = QDir::cleanPath(path);
    if (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}

FolderInputs currentInputs() {
    return {qEnvironmentVariable("VEMORA_HOME"), qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"),
            executableFolder()};
}

// Creates the user folder with the user's permissions only; parents get the usual ones.
void ensureFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return;
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Moves a file or a folder tree; falls back to copy and delete across file systems. Links to
// folders are not followed.
bool moveEntry(const QString& from, const QString& to) {
    const QFileInfo info(from);
    if (!info.isDir() || info.isSymLink()) return QFile::rename(from, to);
    if (QDir().rename(from, to)) return true;
    if (!QDir().mkpath(to)) return false;
    bool ok = true;
    const QStringList entries = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : entries) ok = moveEntry(from + u'/' + name, to + u'/' + name) && ok;
    return ok && QDir().rmdir(from);
}

}  // namespace

QString userFolderFor(const FolderInputs& in) {
    if (!in.vemoraHome.isEmpty()) return clean(in.vemoraHome);
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rule says.
    QString data = in.xdgDataHome;
    if (data.isEmpty() || QDir::isRelativePath(data)) data = joinPath(in.home, QStringLiteral(".local/share"));
    return clean(joinPath(data, QStringLiteral("Vemora")));
}

QString programFolderFor(const FolderInputs& in) {
    if (!in.vemoraHome.isEmpty()) return clean(in.vemoraHome);
    const QString installed = clean(in.exeFolder + QStringLiteral("/../share/vemora"));
    if (QFileInfo(installed).isDir()) return installed;
    return clean(in.exeFolder);
}

QString executableFolder() {
    if (!exeFolderOverride().isEmpty()) return exeFolderOverride();
    if (QCoreApplication::instance()) return clean(QCoreApplication::applicationDirPath());
    return clean(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

void setExecutableFolder(const QString& folder) { exeFolderOverride() = folder.isEmpty() ? QString() : clean(folder); }

QString userFolder() {
    const QString folder = userFolderFor(currentInputs());
    ensureFolder(folder);
    return folder;
}

QString programFolder() { return programFolderFor(currentInputs()); }

QString programPath(Place place, const QString& relative) {
    const QString rel = fromStoredPath(relative);
    const QString user = joinPath(userFolder(), rel);
    if (place == Place::User || QFileInfo::exists(user)) return user;
    return joinPath(programFolder(), rel);
}

QStringList shippedFolders() {
    QStringList folders{userFolder()};
    const QString program = programFolder();
    if (program != folders.first()) folders << program;
    return folders;
}

QString moveOldUserFiles(const QString& oldFolder) {
    if (!qEnvironmentVariable("VEMORA_HOME").isEmpty() || oldFolder.isEmpty()) return QString();
    const QString from = clean(oldFolder);
    const QString to = userFolder();
    const QFileInfo fromInfo(from);
    if (!fromInfo.isDir() || !fromInfo.isWritable() || fromInfo.canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return QString();
    QStringList moved;
    for (const QString& name : {QStringLiteral("Setting.xml"), QStringLiteral("Settings/BackUp"), QStringLiteral("Recovery")}) {
        const QString source = joinPath(from, name);
        const QString target = joinPath(to, name);
        if (!QFileInfo::exists(source) || QFileInfo::exists(target)) continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (moveEntry(source, target)) moved << name;
    }
    if (moved.isEmpty()) return QString();
    return QStringLiteral("Перенесено из папки программы %1 в папку пользователя %2: %3")
        .arg(from, to, moved.join(QStringLiteral(", ")));
}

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
