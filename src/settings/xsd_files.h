#pragma once
// The registry's schema tree XSD/: the user folder's, whose files win, over the one shipped in the
// program folder (platform/paths.h). A relative path is looked up in each tree in turn, and every
// part is matched without regard to letter case, as the registry's packages spell folder and file
// names freely. While a schema is compiled, its includes and imports are read only from inside
// these trees, by the same lookup and by their real paths (a symbolic link out of a tree is
// refused), and never from the network.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <unordered_map>

namespace tavXSD {

// The XSD folders (any letter case) that exist, the user folder's first; empty when there is none.
QStringList XsdRoots();
// The folder where the user puts the registry's schemas: XSD/ of the user folder (whether or not
// it exists yet).
QString UserXsdFolder();

// The file or folder at a path relative to the XSD folders ("/" or "\" separators), each part
// matched without regard to letter case, from the first tree that has it; empty when none has it
// or when the path is absolute, steps outside the tree ("..") or leads out of it by a link.
QString ResolveXsdPath(const QString& relative);
// The same below a given folder.
QString ResolvePathUnder(const QString& base, const QString& relative);
// Whether the real path of the file (symbolic links followed) lies inside the real path of root:
// a link in the tree that points out of it does not count as inside.
bool IsInsideTree(const QString& root, const QString& path);

// For its lifetime, on the thread that made it, a batch of lookups in the XSD folders (the
// classifier dictionaries read at start) finds the XSD folders, each folder below them and the real
// path of each once, instead of once a file: a file then costs one status query. The answers are
// those of the lookups without it, as long as the folders do not change meanwhile.
class XsdLookupBatch {
public:
    XsdLookupBatch();
    ~XsdLookupBatch();
    XsdLookupBatch(const XsdLookupBatch&) = delete;
    XsdLookupBatch& operator=(const XsdLookupBatch&) = delete;
    // One XSD folder's copy of a folder below it: its path as found (empty when that tree lacks
    // it) and the real paths of both, or empty when the folder leads out of its tree.
    struct Folder {
        QString root;
        QString path;
        QString realRoot;
        QString realPath;
    };

private:
    friend QStringList XsdRoots();
    friend QString ResolveXsdPath(const QString& relative);
    bool rootsKnown_ = false;
    QStringList roots_;
    // By the folder part of a relative path; a standard container, whose growth throws where
    // memory runs out (a project read may have taken it all).
    std::unordered_map<QString, QList<Folder>> folders_;
    XsdLookupBatch* previous_;
};

// What identifies one version of a file on disk: a changed file gives another stamp. A file found
// by a lookup in the XSD folders keeps the relative path it was looked up by, so that a copy the
// user puts into the user folder later, which that lookup would now find, counts as a change.
struct FileStamp {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QString lookup;  // relative to the XSD folders; empty for a file named directly
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const QString& path);
// True when every file is unchanged and every lookup still finds the same file.
bool StampsCurrent(const QList<FileStamp>& stamps);

// For its lifetime, lets libxml2 read external resources (schema includes and imports) only
// from inside the roots: a path under any root is looked up again in each root in turn (the
// first wins), matched without regard to letter case, and every file read is recorded.
// Outside such a scope every network resource is refused; local files are read as usual.
class SchemaLoadScope {
public:
    explicit SchemaLoadScope(const QStringList& roots);
    ~SchemaLoadScope();
    SchemaLoadScope(const SchemaLoadScope&) = delete;
    SchemaLoadScope& operator=(const SchemaLoadScope&) = delete;
    const QList<FileStamp>& filesRead() const { return files_; }
    // Called by the loader.
    void noteRead(const QString& lookup, const QString& path) {
        FileStamp stamp = StampOf(path);
        stamp.lookup = lookup;
        files_.append(stamp);
    }
    const QStringList& roots() const { return roots_; }

private:
    QStringList roots_;
    QList<FileStamp> files_;
    SchemaLoadScope* previous_;
};

}  // namespace tavXSD
