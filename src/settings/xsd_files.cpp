#include "settings/xsd_files.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <mutex>

#include "platform/paths.h"
#include "platform/xml.h"

namespace tavXSD {

namespace {

thread_local SchemaLoadScope* t_scope = nullptr;
xmlExternalEntityLoader g_defaultLoader = nullptr;

bool IsNetworkUrl(const QString& url) {
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    if (scheme > 0) return !url.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive);
    return url.startsWith(QStringLiteral("ftp:"), Qt::CaseInsensitive) ||
           url.startsWith(QStringLiteral("http:"), Qt::CaseInsensitive) ||
           url.startsWith(QStringLiteral("https:"), Qt::CaseInsensitive);
}

QString LocalPathOf(const QString& url) {
    QString path = url;
    if (path.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive)) path = path.mid(7);
    else if (path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) path = path.mid(5);
    if (path.contains(u'%')) path = QUrl::fromPercentEncoding(path.toUtf8());
    return QDir::cleanPath(path);
}

xmlParserInputPtr TreeLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
    if (!url) return nullptr;
    const QString u = QString::fromUtf8(url);
    if (IsNetworkUrl(u)) return nullptr;
    SchemaLoadScope* scope = t_scope;
    if (!scope) return g_defaultLoader ? g_defaultLoader(url, id, ctxt) : nullptr;
    const QString path = LocalPathOf(u);
    const QString prefix = scope->root() + u'/';
    if (!path.startsWith(prefix)) return nullptr;
    const QString resolved = ResolvePathUnder(scope->root(), path.mid(prefix.size()));
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile() || !IsInsideTree(scope->root(), resolved)) return nullptr;
    scope->noteRead(resolved);
    return xmlNewInputFromFile(ctxt, QFile::encodeName(resolved).constData());
}

void InstallLoader() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::xmlReady();
        g_defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(TreeLoader);
    });
}

}  // namespace

QString ResolvePathUnder(const QString& base, const QString& relative) {
    if (base.isEmpty() || relative.startsWith(u'/') || relative.startsWith(u'\\')) return QString();
    QString current = base;
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QStringLiteral(".") || part == QStringLiteral("..")) return QString();
        const QString exact = current + u'/' + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QString found;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty()) return QString();
        current += u'/' + found;
    }
    return current;
}

bool IsInsideTree(const QString& root, const QString& path) {
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QString realPath = QFileInfo(path).canonicalFilePath();
    return !realRoot.isEmpty() && realPath.startsWith(realRoot + u'/');
}

QString XsdRoot() {
    const QString folder = ResolvePathUnder(platform::programFolder(), QStringLiteral("XSD"));
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString ResolveXsdPath(const QString& relative) { return ResolvePathUnder(XsdRoot(), relative); }

FileStamp StampOf(const QString& path) {
    const QFileInfo info(path);
    FileStamp s;
    s.path = path;
    if (info.exists()) {
        s.modified = info.lastModified();
        s.size = info.size();
    }
    return s;
}

bool StampsCurrent(const QList<FileStamp>& stamps) {
    for (const FileStamp& s : stamps)
        if (!(StampOf(s.path) == s)) return false;
    return true;
}

SchemaLoadScope::SchemaLoadScope(const QString& root) : root_(QDir::cleanPath(root)), previous_(t_scope) {
    InstallLoader();
    t_scope = this;
}

SchemaLoadScope::~SchemaLoadScope() { t_scope = previous_; }

}  // namespace tavXSD
