#pragma once
// Which registry document an XML file is, from the name of its document element.
//
// Kinds: 0 not a registry document, 1 the program's settings file (root/Setting/Global), 2 to 17
// the older extracts and the program's own documents, 33 to 39 the newer extracts, the
// inspection act and the zone extract. A kind other than 0 comes with the root path the readers
// build their paths on (the element's name, or "root/Setting/Global").
//
// Detection first streams the file through libxml2's SAX2 parser and stops at the first
// recognised element name among the first three element starts, so a file of any size costs a
// few kilobytes of parsing. Only when that gives nothing is the file loaded whole; the loaded
// document is handed back so that the import parses it once. Neither way touches the network,
// loads a DTD or substitutes an entity, and neither ever raises.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "platform/xml.h"

namespace tavXML {

struct XMLKind {
    quint8 kind = 0;
    QString root;  // empty for kind 0
};

// The kind of a root element's name: exact, case-sensitive comparisons in table order; any other
// name containing "extract_about_property_" or "extract_base_params_" is 35; else 0.
quint8 KindByRootName(const QString& name);
XMLKind KindAndRootByName(const QString& name);

// The streaming test of a file, and of a buffer (the same parse over memory).
XMLKind TestTitleSAX(const QString& path);
XMLKind TestTitleSAXBytes(const QByteArray& bytes);

// The whole detection. dom receives the loaded document when the streaming test did not decide
// (and is left as it came otherwise); domLoaded tells which.
XMLKind GetXMLKind(const QString& path, platform::XmlDocument& dom, bool* domLoaded = nullptr);
XMLKind GetXMLKindBytes(const QByteArray& bytes, platform::XmlDocument& dom, bool* domLoaded = nullptr);
// Detection alone, the document dropped.
XMLKind GetXMLKind(const QString& path);

}  // namespace tavXML

namespace tavSAX {

// The kind of the first recognised element among the first three element starts of the file
// (local names); 0 when none, when the file cannot be opened or is not well-formed before that.
quint8 TestTitle(const QString& path);

}  // namespace tavSAX
