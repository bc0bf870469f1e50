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
thread_local XsdLookupBatch* t_batch = nullptr;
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
    QString relative;
    for (const QString& root : scope->roots()) {
        if (path.startsWith(root + u'/')) {
            relative = path.mid(root.size() + 1);
            break;
        }
    }
    if (relative.isEmpty()) return nullptr;
    QString resolved;
    for (const QString& root : scope->roots()) {
        resolved = ResolvePathUnder(root, relative);
        if (!resolved.isEmpty() && QFileInfo(resolved).isFile() && IsInsideTree(root, resolved)) break;
        resolved.clear();
    }
    if (resolved.isEmpty()) return nullptr;
    scope->noteRead(relative, resolved);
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

QStringList XsdRoots() {
    if (t_batch && t_batch->rootsKnown_) return t_batch->roots_;
    QStringList roots;
    for (const QString& base : platform::shippedFolders()) {
        const QString folder = ResolvePathUnder(base, QStringLiteral("XSD"));
        if (QFileInfo(folder).isDir()) roots << folder;
    }
    if (t_batch) {
        t_batch->roots_ = roots;
        t_batch->rootsKnown_ = true;
    }
    return roots;
}

QString UserXsdFolder() {
    const QString base = platform::userFolder();
    const QString existing = ResolvePathUnder(base, QStringLiteral("XSD"));
    return existing.isEmpty() ? platform::joinPath(base, QStringLiteral("XSD")) : existing;
}

namespace {

QString ResolveUnderEachRoot(const QStringList& roots, const QString& relative) {
    for (const QString& root : roots) {
        const QString path = ResolvePathUnder(root, relative);
        if (!path.isEmpty() && IsInsideTree(root, path)) return path;
    }
    return QString();
}

}  // namespace

QString ResolveXsdPath(const QString& relative) {
    XsdLookupBatch* batch = t_batch;
    const QString path = QString(relative).replace(u'\\', u'/');
    const qsizetype cut = path.lastIndexOf(u'/');
    const QString folder = cut < 0 ? QString() : path.left(cut);
    const QString name = path.mid(cut + 1);
    if (!batch || path.startsWith(u'/') || name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return ResolveUnderEachRoot(XsdRoots(), relative);
    auto it = batch->folders_.find(folder);
    if (it == batch->folders_.end()) {
        QList<XsdLookupBatch::Folder> found;
        for (const QString& root : XsdRoots()) {
            XsdLookupBatch::Folder f;
            f.root = root;
            f.path = folder.isEmpty() ? root : ResolvePathUnder(root, folder);
            f.realRoot = QFileInfo(root).canonicalFilePath();
            if (!f.path.isEmpty()) f.realPath = QFileInfo(f.path).canonicalFilePath();
            found << f;
        }
        it = batch->folders_.emplace(folder, found).first;
    }
    for (const XsdLookupBatch::Folder& f : it->second) {
        if (f.path.isEmpty()) continue;  // this tree lacks the folder, so the file too
        const QString exact = f.path + u'/' + name;
        const QFileInfo file(exact);
        if (file.exists() && !file.isSymLink()) {
            // The file's real path is its folder's with its own name.
            if (!f.realRoot.isEmpty() && !f.realPath.isEmpty() &&
                (f.realPath + u'/' + name).startsWith(f.realRoot + u'/'))
                return exact;
            continue;
        }
        // A name in another letter case, or a link: the full lookup in this tree.
        const QString resolved = ResolvePathUnder(f.root, relative);
        if (!resolved.isEmpty() && IsInsideTree(f.root, resolved)) return resolved;
    }
    return QString();
}

XsdLookupBatch::XsdLookupBatch() : previous_(t_batch) { t_batch = this; }

XsdLookupBatch::~XsdLookupBatch() { t_batch = previous_; }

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
    for (const FileStamp& s : stamps) {
        FileStamp now = StampOf(s.path);
        now.lookup = s.lookup;
        if (!(now == s)) return false;
        if (!s.lookup.isEmpty() && ResolveXsdPath(s.lookup) != s.path) return false;
    }
    return true;
}

SchemaLoadScope::SchemaLoadScope(const QStringList& roots) : previous_(t_scope) {
    for (const QString& root : roots) roots_ << QDir::cleanPath(root);
    InstallLoader();
    t_scope = this;
}

SchemaLoadScope::~SchemaLoadScope() { t_scope = previous_; }

}  // namespace tavXSD
