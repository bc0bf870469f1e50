#pragma once
// The registry's schema tree in the program folder (XSD/...): paths inside it are matched without
// regard to letter case, as the registry's packages spell folder and file names freely.
// While a schema is compiled, its includes and imports are read only from inside that tree (by
// their real paths: a symbolic link out of the tree is refused) and never from the network.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavXSD {

// The XSD folder of the program folder (any letter case); empty when there is none.
QString XsdRoot();

// The file or folder at a path relative to the XSD folder ("/" or "\" separators), each part
// matched without regard to letter case; empty when it does not exist or when the path is
// absolute or steps outside the tree ("..").
QString ResolveXsdPath(const QString& relative);
// The same below a given folder.
QString ResolvePathUnder(const QString& base, const QString& relative);
// Whether the real path of the file (symbolic links followed) lies inside the real path of root:
// a link in the tree that points out of it does not count as inside.
bool IsInsideTree(const QString& root, const QString& path);

// What identifies one version of a file on disk: a changed file gives another stamp.
struct FileStamp {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const QString& path);
bool StampsCurrent(const QList<FileStamp>& stamps);

// For its lifetime, lets libxml2 read external resources (schema includes and imports) only
// from inside root, matched without regard to letter case, and records every file read.
// Outside such a scope every network resource is refused; local files are read as usual.
class SchemaLoadScope {
public:
    explicit SchemaLoadScope(const QString& root);
    ~SchemaLoadScope();
    SchemaLoadScope(const SchemaLoadScope&) = delete;
    SchemaLoadScope& operator=(const SchemaLoadScope&) = delete;
    const QList<FileStamp>& filesRead() const { return files_; }
    // Called by the loader.
    void noteRead(const QString& path) { files_.append(StampOf(path)); }
    const QString& root() const { return root_; }

private:
    QString root_;
    QList<FileStamp> files_;
    SchemaLoadScope* previous_;
};

}  // namespace tavXSD
