#pragma once
// A plain XML element tree for the parts of an OpenDocument file the workbook keeps as they are
// (styles, page layouts, annotations, rich paragraphs), with its writer and a safe reader.
//
// Names are canonical: an element or attribute of a known OpenDocument namespace carries that
// namespace's usual prefix ("table:table-cell") whatever prefix the file used, so the model
// compares names only. Other namespaces keep the prefix the file gave them; the reader records
// their declarations so that a writer can declare them again.
//
// Reading never touches the network, expands no entity and refuses any document type
// declaration (an OpenDocument file has none; an external entity can only come through one).

#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace office {

struct XNode {
    QString name;  // empty for a text node
    QString text;  // a text node's characters
    std::vector<std::pair<QString, QString>> attrs;
    std::vector<XNode> kids;

    bool isText() const { return name.isEmpty(); }
    const QString* findAttr(QStringView attr) const;
    QString attr(QStringView attr, const QString& fallback = QString()) const;
    void setAttr(const QString& attr, const QString& value);
    void removeAttr(QStringView attr);
    const XNode* child(QStringView childName) const;
    XNode* child(QStringView childName);
    XNode& ensureChild(const QString& childName);
    // The text of all descendant text nodes.
    QString allText() const;
};

// Prefix -> URI of the namespaces a writer declares: the standard ones and any a reader met.
using Namespaces = QMap<QString, QString>;
const Namespaces& standardNamespaces();

void appendEscaped(QString& out, QStringView text, bool inAttribute);
void appendNode(QString& out, const XNode& node);
// The start tag's namespace declarations for the root of a part.
void appendNamespaceDeclarations(QString& out, const Namespaces& extra);

// Called as each element ends, with the open elements from the root down to it (the last); true
// when the element has been taken in and is to be left out of the tree. An exception it raises
// ends the parse and goes on to parseXml's caller.
using XNodeTaken = std::function<bool(XNode& node, const std::vector<XNode*>& open)>;

// Parses the bytes into root (the document element). False with a Russian reason on any error.
bool parseXml(const QByteArray& bytes, XNode& root, Namespaces& extra, QString& reason,
              const XNodeTaken& taken = nullptr);

}  // namespace office
