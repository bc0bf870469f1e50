#pragma once
// A small XML document model over libxml2, in the shape the program's readers and writers use:
// documents, elements, attributes, text, children and path selection.
//
// Handles: XmlDocument and XmlNode are cheap handles that share the underlying document, so a
// node keeps its document alive and copies of a handle refer to the same node. A default
// XmlNode is "nothing": every query on it answers empty, every change raises AppError 91.
//
// Names are always the qualified names as the document writes them ("xs:element",
// "tns:Parcel", "Setting"). Elements in a default namespace are found by their plain name;
// callers never deal with namespace URIs. Paths given to selectNodes/selectSingleNode are
// XPath 1.0 whose name tests compare these written names:
//     "Setting/Global", "xs:simpleType/xs:restriction", "//xs:enumeration/@value",
//     "*[@LEVEL]", "Parcel[2]", "../Name", "SubParcel[@Number='1']"
// An invalid path raises AppError 5.
//
// Safety: parsing never touches the network, never loads external DTDs or external entities
// and never substitutes entities; libxml2's limits on huge input stay in force. Characters that
// XML 1.0 does not allow (C0 controls other than TAB, LF and CR, U+FFFE, U+FFFF, lone
// surrogates) are dropped from every text and attribute value that is set, so a saved document
// is always well-formed.
//
// Saving: any encoding libxml2 can convert to (the stored files use "windows-1251"); characters
// of texts and attribute values that the encoding cannot hold become numeric character
// references. Where a reference is not allowed the output drops what it cannot write as it is:
// elements and attributes whose names the encoding cannot hold (with their content and values),
// and comments and processing instructions whose text it cannot hold; a CDATA section becomes
// plain text. The document itself is not changed. By default the output is pretty-printed with
// CR LF line breaks and carries the XML declaration. save() serialises straight into a
// platform::AtomicFile and parses what it wrote before that replaces the file: a document that
// would not read back is never written (unless the caller checks the file itself, see
// XmlSaveOptions::readBack).
//
// New documents intern element and attribute names in a dictionary, as parsed ones do. A path
// that is one written name ("Parcel", "tns:Parcel") is answered by a walk over the children,
// with XPath's answer.
//
// Streaming save: a document bound to its output with beginSave() is written while it is built.
// At each flushTo(open) every part of the tree that precedes `open` in document order (and every
// child `open` has so far) is serialised to the atomic temporary file and freed; the start tags
// of `open` and its ancestors are written once. save(path) writes the rest and renames the file
// over path; a document destroyed or cancelled before that removes the temporary file and leaves
// path as it was. The bytes are those the tree save writes. What was written can no longer change:
// setting an attribute of an element whose start tag is out (to another value), changing or
// removing a written node, inserting before one, or a text into an open element that was written
// indented raises AppError 5. A written child of an open element stays as an empty stand-in of its
// name, so a handle to it raises instead of dangling; handles to nodes inside a written element
// must not be used.
//
// Messages: libxml2 never prints to the terminal; its first error is the reason errorText()
// gives. Code that calls libxml2 directly calls xmlReady() first.
//
// Not thread-safe: a document and its nodes belong to one thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/xml_save_tap.h"

namespace platform {

// Initialises libxml2 once for the process and silences its messages for the calling thread.
void xmlReady();

namespace xmldetail {
struct DocHolder;
struct NodeFactory;
struct DocumentSource;
}

class XmlDocument;

class XmlNode {
public:
    enum class Kind { Null, Element, Attribute, Text, CData, Comment, ProcessingInstruction, Document, Other };

    XmlNode() = default;

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    Kind kind() const;
    bool isElement() const { return kind() == Kind::Element; }
    // Same node of the same document.
    bool operator==(const XmlNode& other) const { return node_ == other.node_; }

    // The qualified name as written ("xs:element"); "#text", "#cdata-section", "#comment" for
    // character nodes; the attribute's written name for attributes.
    QString name() const;
    QString localName() const;
    QString prefix() const;
    QString namespaceUri() const;

    // The text of the node: for an element all descendant text joined in document order,
    // for an attribute its value, for a character node its content.
    QString text() const;
    // Replaces the element's children (or the character node's content, or the attribute's
    // value) by the text. Characters XML does not allow are dropped.
    void setText(const QString& text);

    // Attributes of an element, by written name. Namespace declarations count as attributes
    // named "xmlns" and "xmlns:p", as in the document text.
    bool hasAttribute(const QString& name) const;
    std::optional<QString> findAttribute(const QString& name) const;
    QString attribute(const QString& name, const QString& defaultValue = QString()) const;
    // Sets (or replaces) an attribute; "xmlns" and "xmlns:p" declare a namespace.
    // A prefixed name binds to the namespace in scope when there is one.
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    // Every attribute as (written name, value), namespace declarations first, in document order.
    QList<std::pair<QString, QString>> attributes() const;

    // Navigation; a missing node answers nothing.
    XmlNode parent() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    XmlNode previousSibling() const;
    bool hasChildNodes() const;
    QList<XmlNode> childNodes() const;
    // Child elements only; with a name, those of that written name.
    QList<XmlNode> childElements(const QString& name = QString()) const;
    XmlNode firstChildElement(const QString& name = QString()) const;
    XmlDocument ownerDocument() const;

    // Tree changes. A node of another document is copied (deeply) into this one and the copy is
    // inserted; the result is always the node that now stands in the tree. A node that is
    // already in the tree is moved. insertBefore with a null reference appends.
    XmlNode appendChild(const XmlNode& child);
    XmlNode insertBefore(const XmlNode& child, const XmlNode& reference);
    // Puts newChild where oldChild stood; answers the removed oldChild.
    XmlNode replaceChild(const XmlNode& newChild, const XmlNode& oldChild);
    // Detaches the child; it stays usable (and can be inserted again) while handles exist.
    XmlNode removeChild(const XmlNode& child);
    XmlNode cloneNode(bool deep) const;
    // Convenience: a new element of the owner document appended as the last child.
    XmlNode appendElement(const QString& name);

    // Path selection relative to this node (see the file comment).
    QList<XmlNode> selectNodes(const QString& path) const;
    XmlNode selectSingleNode(const QString& path) const;

    // The node as XML text (no declaration); pretty adds line breaks (LF) and indentation.
    QString toString(bool pretty = false) const;

private:
    friend class XmlDocument;
    friend struct xmldetail::NodeFactory;
    XmlNode(std::shared_ptr<xmldetail::DocHolder> doc, void* node) : doc_(std::move(doc)), node_(node) {}
    void requireElement() const;
    std::shared_ptr<xmldetail::DocHolder> doc_;
    void* node_ = nullptr;  // xmlNodePtr
};

// The largest XML file loaded whole into a document: a document takes several times its file in
// memory. A file is read through OpenChosenFile, so a device, a FIFO or a folder named .xml is
// refused before a byte is read.
inline constexpr qint64 kXmlFileMost = qint64(1) << 30;
// The largest XML file read as a stream (the plan of territory's streaming reader, the kind
// detection's look at the head of a file).
inline constexpr qint64 kXmlStreamMost = qint64(16) << 30;

struct XmlLoadOptions {
    // Drops text nodes of blanks only between elements (indentation), as a DOM does by default.
    bool dropBlankText = true;
    // Encoding assumed for a text that names none and is not valid UTF-8 (for instance
    // "windows-1251" for hand-made settings files). Empty: no second attempt.
    QString fallbackEncoding;
};

struct XmlSaveOptions {
    QString encoding = QStringLiteral("UTF-8");  // named in the declaration too
    bool declaration = true;
    bool pretty = true;
    bool crlf = true;  // CR LF line breaks, as the program's stored files keep them
    NewFileMode newFileMode = NewFileMode::Shared;  // save(): the mode of a file that does not exist yet
    // save(): parse what reached the disk before it replaces the file. A caller that reads the
    // written file through a parser anyway (the registry export validates it against its schema)
    // may leave this out; an output libxml2 could not finish is still refused.
    bool readBack = true;
    // save() and a streaming save hand every byte they write to the file to the tap too (not
    // owned; it outlives the save).
    XmlSaveTap* tap = nullptr;
};

class XmlDocument {
public:
    // A new empty document (no nodes).
    XmlDocument();

    // Loading replaces the content. On failure the document is left empty, the result is false
    // and errorText() tells why (in Russian, with the line number). The document is parsed as it
    // is read, through the guard in front of every parse of outside XML (platform/xml_guard.h):
    // no copy of the whole file is made first, and a file the guard refuses is read no further
    // than its refusal. Progress is reported as bytes of the input read (xml_progress.h).
    bool load(const QString& path, const XmlLoadOptions& options = {});
    bool loadXml(const QString& text, const XmlLoadOptions& options = {});
    bool loadBytes(const QByteArray& bytes, const XmlLoadOptions& options = {});
    QString errorText() const;

    bool hasChildNodes() const;
    XmlNode documentElement() const;
    // Makes the element the document element (replacing any other); answers it.
    XmlNode setDocumentElement(const XmlNode& element);
    // A new element of this document, not yet in the tree. A "p:name" binds to the namespace
    // of prefix p when the element is inserted under an element where p is declared.
    XmlNode createElement(const QString& name);
    XmlNode createTextNode(const QString& text);
    XmlNode createComment(const QString& text);
    // A copy of a node of any document, not yet in the tree.
    XmlNode importNode(const XmlNode& node, bool deep = true);

    // Paths relative to the document node ("root/Setting" selects the document element
    // root's child Setting).
    QList<XmlNode> selectNodes(const QString& path) const;
    XmlNode selectSingleNode(const QString& path) const;

    QByteArray toBytes(const XmlSaveOptions& options = {}) const;
    // Writes atomically (platform::AtomicFile), serialising straight into the file, after checking
    // that the output parses (see XmlSaveOptions::readBack); false and errorText() ("Не удаётся
    // записать файл <path>: <reason>") on failure, the file unchanged.
    bool save(const QString& path, const XmlSaveOptions& options = {});
    // Binds the document to its output at path before it is built (see the file comment). False
    // and errorText() when the temporary file cannot be made. save() then takes the same path
    // (the options given here hold) and ends the stream.
    bool beginSave(const QString& path, const XmlSaveOptions& options = {});
    bool isStreaming() const;
    // Writes and frees what is complete: everything before `open` in document order and the
    // children `open` has now. Nothing for a document that is not streaming.
    void flushTo(const XmlNode& open);
    // Ends the stream without a file: the temporary file goes, path keeps what it had.
    void cancelSave();
    // The document as text without declaration; pretty with LF breaks.
    QString toString(bool pretty = false) const;

    XmlNode asNode() const;

private:
    friend class XmlNode;
    explicit XmlDocument(std::shared_ptr<xmldetail::DocHolder> holder) : d_(std::move(holder)) {}
    // Parses the source's document in place of the content.
    bool take(xmldetail::DocumentSource& source, const XmlLoadOptions& options);
    std::shared_ptr<xmldetail::DocHolder> d_;
};

// The text with every character XML 1.0 does not allow removed (C0 controls other than TAB,
// LF and CR, U+FFFE, U+FFFF, unpaired surrogates).
QString xmlSafeText(const QString& text);

// Rewrites the name tests of an XPath expression so that they compare the names as written
// ("p:a/b" becomes "*[name()='p:a']/*[name()='b']"). Used by the selection functions; public
// for tests.
QString xmlWrittenNamesPath(const QString& path);

}  // namespace platform
