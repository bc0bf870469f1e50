#include "platform/xml.h"
#include "platform/xml_utf8.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/globals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/xml_guard.h"
#include "platform/xml_progress.h"
#include "platform/xml_errors.h"
#include "platform/error.h"

namespace platform {

namespace {

void quietGeneric(void*, const char*, ...) {}
void quietStructured(void*, xmlErrorPtr error) { xmlStopAtFatal(error); }

}  // namespace

void xmlStopAtFatal(const xmlError* error) {
    if (!error || error->level != XML_ERR_FATAL || !error->ctxt) return;
    // Only these domains raise their errors with the parser's context.
    if (error->domain != XML_FROM_PARSER && error->domain != XML_FROM_NAMESPACE && error->domain != XML_FROM_IO) return;
    auto* ctxt = static_cast<xmlParserCtxtPtr>(error->ctxt);
    // Not xmlStopParser, which frees the input under the parse that called this handler. The
    // parse's loops end at this state; a pull parse reads nothing more (the rest of what it holds
    // is what a push parse holds of its chunk, which libxml2 ends after a fatal error anyway); no
    // handler is called but, in libxml2 2.9, for a run of text already read, which every reader
    // drops with the failed parse.
    ctxt->instate = XML_PARSER_EOF;
    ctxt->disableSAX = 1;
    if (ctxt->input && ctxt->input->buf) ctxt->input->buf->readcallback = nullptr;
}

void xmlReady() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlThrDefSetGenericErrorFunc(nullptr, quietGeneric);
        xmlThrDefSetStructuredErrorFunc(nullptr, quietStructured);
    });
    // libxml2 keeps its handlers per thread.
    thread_local bool ready = false;
    if (!ready) {
        xmlSetGenericErrorFunc(nullptr, quietGeneric);
        xmlSetStructuredErrorFunc(nullptr, quietStructured);
        ready = true;
    }
}

namespace {

// A new empty document with its own dictionary, so element and attribute names are interned
// (one copy of each name, nothing to free per node) as in a parsed document.
xmlDocPtr newEmptyDoc() {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (doc && !doc->dict) doc->dict = xmlDictCreate();
    return doc;
}

}  // namespace

namespace xmldetail {

struct StreamState;
struct DocHolder;
// Closes a streaming save that did not finish: the temporary file goes.
void dropStream(DocHolder& holder);
// Raises when inserting child under parent before reference would change what was written.
void guardStreamInsert(DocHolder& holder, void* parent, void* child, void* reference);

// The blocks of elements, text nodes and attributes a streaming save has written and freed, kept
// for the nodes made after them: a writer makes and writes the same shapes part after part, so
// nearly every node then costs no allocation. Nodes are made and freed as libxml2 makes and frees
// them. When libxml2 is to be told of every node made or freed (xmlRegisterNodeDefault, settled
// when the document is made), the pool stands aside.
class NodePool {
public:
    NodePool() : on_(!xmlRegisterNodeDefaultValue && !xmlDeregisterNodeDefaultValue) {}
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() {
        for (xmlNodePtr n : nodes_) xmlFree(n);
        for (xmlAttrPtr a : attrs_) xmlFree(a);
    }
    bool on() const { return on_; }

    // A zeroed block for a node (on() only); nothing when memory is out.
    xmlNodePtr node() { return static_cast<xmlNodePtr>(take(nodes_, sizeof(xmlNode))); }
    xmlAttrPtr attr() { return static_cast<xmlAttrPtr>(take(attrs_, sizeof(xmlAttr))); }

    // Frees a list of siblings and everything below it as xmlFreeNodeList does, keeping the blocks
    // of elements (without namespace declarations), text nodes and attributes (not IDs).
    void release(xmlNodePtr list) {
        if (on_) releaseNodes(list);
        else if (list) xmlFreeNodeList(list);
    }
    void releaseProps(xmlAttrPtr list) {
        if (on_) releaseAttrs(list);
        else if (list) xmlFreePropList(list);
    }

private:
    static constexpr size_t kKept = size_t(1) << 16;

    template <typename T>
    static void* take(std::vector<T>& spare, size_t size) {
        void* block = nullptr;
        if (!spare.empty()) {
            block = spare.back();
            spare.pop_back();
        } else {
            block = xmlMalloc(size);
            if (!block) return nullptr;
        }
        std::memset(block, 0, size);
        return block;
    }
    template <typename T>
    static void keep(std::vector<T>& spare, T block) {
        if (spare.size() < kKept) spare.push_back(block);
        else xmlFree(block);
    }
    // A string of a node: the dictionary's stays.
    static void drop(xmlDictPtr dict, const xmlChar* s) {
        if (s && (!dict || !xmlDictOwns(dict, s))) xmlFree(const_cast<xmlChar*>(s));
    }
    static bool kept(const xmlNode* n) { return (n->type == XML_ELEMENT_NODE && !n->nsDef) || n->type == XML_TEXT_NODE; }

    void releaseNodes(xmlNodePtr cur) {
        if (!cur) return;
        xmlDictPtr dict = cur->doc ? cur->doc->dict : nullptr;
        size_t depth = 0;
        for (;;) {
            while (cur->children && cur->type == XML_ELEMENT_NODE && kept(cur)) {
                cur = cur->children;
                ++depth;
            }
            xmlNodePtr next = cur->next;
            xmlNodePtr parent = cur->parent;
            if (!kept(cur)) {
                xmlFreeNode(cur);  // with what is below it
            } else {
                if (cur->type == XML_ELEMENT_NODE) {
                    releaseAttrs(cur->properties);
                    drop(dict, cur->name);
                } else if (cur->content != reinterpret_cast<xmlChar*>(&cur->properties)) {
                    drop(dict, cur->content);
                }
                keep(nodes_, cur);
            }
            if (next) {
                cur = next;
            } else {
                if (depth == 0 || !parent) return;
                --depth;
                cur = parent;
                cur->children = nullptr;
            }
        }
    }
    void releaseAttrs(xmlAttrPtr a) {
        while (a) {
            xmlAttrPtr next = a->next;
            if (a->atype == XML_ATTRIBUTE_ID) {
                xmlFreeProp(a);  // its document's ID table goes with it
            } else {
                releaseNodes(a->children);
                drop(a->doc ? a->doc->dict : nullptr, a->name);
                keep(attrs_, a);
            }
            a = next;
        }
    }

    const bool on_;
    std::vector<xmlNodePtr> nodes_;  // blocks of an xmlNode
    std::vector<xmlAttrPtr> attrs_;  // blocks of an xmlAttr
};

// One libxml2 document and every node that was created for it or detached from it. Detached
// nodes are kept until the document goes, so handles to them never dangle.
struct DocHolder {
    xmlDocPtr doc = nullptr;
    std::vector<xmlDocPtr> retired;  // earlier contents of a reloaded document
    std::vector<xmlNodePtr> loose;
    std::vector<xmlAttrPtr> looseAttrs;
    QString error;
    StreamState* stream = nullptr;  // while bound to its output (XmlDocument::beginSave)
    bool streamed = false;          // written by a streaming save: what is left is stand-ins
    // Element and attribute names already checked, as the document's dictionary holds them: a
    // writer names the same few elements thousands of times. Valid for namesDict only (a load
    // brings a document with a dictionary of its own).
    struct Name {
        const xmlChar* utf8 = nullptr;
        bool plain = false;  // no prefix, no namespace declaration
    };
    xmlDictPtr namesDict = nullptr;
    QHash<QString, Name> names;
    // The names asked for last, by where their characters are (a writer's literals and cached
    // names stay put); the copy keeps the characters alive, and they are compared too.
    struct RecentName {
        QString text;
        Name name;
    };
    std::array<RecentName, 64> recent;
    NodePool pool;

    DocHolder() {
        xmlReady();
        doc = newEmptyDoc();
    }
    ~DocHolder() {
        if (stream) dropStream(*this);
        std::set<xmlNodePtr> freeNodes;
        for (xmlNodePtr n : loose)
            if (n->parent == nullptr) freeNodes.insert(n);
        for (xmlNodePtr n : freeNodes) xmlFreeNode(n);
        std::set<xmlAttrPtr> freeAttrs;
        for (xmlAttrPtr a : looseAttrs)
            if (a->parent == nullptr) freeAttrs.insert(a);
        for (xmlAttrPtr a : freeAttrs) xmlFreeProp(a);
        for (xmlDocPtr d : retired) xmlFreeDoc(d);
        xmlFreeDoc(doc);
    }
    DocHolder(const DocHolder&) = delete;
    DocHolder& operator=(const DocHolder&) = delete;
};

// The one place that builds node handles.
struct NodeFactory {
    static XmlNode make(const std::shared_ptr<DocHolder>& holder, void* node) { return XmlNode(holder, node); }
    static void setAttributeUtf8(const XmlNode& element, const QString& name, std::string_view value);
};

}  // namespace xmldetail

using xmldetail::DocHolder;

namespace {

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }

XmlNode makeNode(const std::shared_ptr<DocHolder>& holder, xmlNodePtr node) {
    return xmldetail::NodeFactory::make(holder, node);
}

QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

// Takes ownership of a libxml2 string.
QString takeXml(xmlChar* s) {
    QString r = fromXml(s);
    if (s) xmlFree(s);
    return r;
}

// The text xmlNodeGetContent gives for the node, read once where it is held: a character node's
// content, or the one text of an element or attribute (a field), without a copy of it made first.
// Anything else (an element of several children) is gathered by libxml2.
QString contentOf(xmlNodePtr n) {
    switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        if (n->content) return fromXml(n->content);
        break;
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
        const xmlNode* only = n->children;
        if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE) && only->content)
            return fromXml(only->content);
        break;
    }
    default: break;
    }
    return takeXml(xmlNodeGetContent(n));
}

[[noreturn]] void raise(const QString& description) { throw AppError(Err::InvalidCall, description); }
[[noreturn]] void raiseNothing() { throw AppError(Err::ObjectNotSet, QStringLiteral("Переменная объекта не задана")); }

// A streaming save marks nodes in their _private: the element's start tag is written (it is open),
// or the node is written and what it held is freed (a stand-in of its name).
char openMark;
char writtenMark;
bool streamedNode(const xmlNode* n) { return n && (n->_private == &openMark || n->_private == &writtenMark); }
bool writtenNode(const xmlNode* n) { return n->_private == &writtenMark; }
bool openNode(const xmlNode* n) { return n->_private == &openMark; }
[[noreturn]] void raiseWritten() { raise(QStringLiteral("Узел XML уже записан в файл и не может измениться")); }
void requireUnwritten(const xmlNode* n) {
    if (streamedNode(n)) raiseWritten();
}

QString qualifiedName(const xmlNode* n) {
    QString local = fromXml(n->name);
    if (n->ns && n->ns->prefix) return fromXml(n->ns->prefix) + u':' + local;
    return local;
}

QString qualifiedAttrName(const xmlAttr* a) {
    QString local = fromXml(a->name);
    if (a->ns && a->ns->prefix) return fromXml(a->ns->prefix) + u':' + local;
    return local;
}

// Whether an element's or attribute's written name ("p:local", or "local" without a prefix)
// is the UTF-8 name; no string is built.
bool writtenNameIs(const xmlNs* ns, const xmlChar* local, const QByteArray& name) {
    const char* wanted = name.constData();
    size_t length = static_cast<size_t>(name.size());
    if (ns && ns->prefix) {
        const size_t prefixLength = std::strlen(reinterpret_cast<const char*>(ns->prefix));
        if (length <= prefixLength || std::memcmp(wanted, ns->prefix, prefixLength) != 0 || wanted[prefixLength] != ':')
            return false;
        wanted += prefixLength + 1;
        length -= prefixLength + 1;
    }
    return local && std::strlen(reinterpret_cast<const char*>(local)) == length && std::memcmp(local, wanted, length) == 0;
}

bool elementNamed(const xmlNode* n, const QByteArray& name) {
    return n->type == XML_ELEMENT_NODE && (name.isEmpty() || writtenNameIs(n->ns, n->name, name));
}

void validateUtf8Name(const QByteArray& u, const QString& name) {
    if (u.isEmpty() || xmlValidateQName(BAD_CAST u.constData(), 0) != 0)
        raise(QStringLiteral("Недопустимое имя XML: ") + name);
}

void validateName(const QString& name) { validateUtf8Name(name.toUtf8(), name); }

bool isAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node) {
    for (xmlNodePtr p = node; p; p = p->parent)
        if (p == candidate) return true;
    return false;
}

// Gives elements and attributes created with a written prefix ("p:name") their namespace
// once the prefix is declared above them.
void bindPrefixes(xmlDocPtr doc, xmlNodePtr top) {
    // The common case, a new element of a plain name without attributes: nothing to bind.
    if (!top->children && !top->properties && top->name && !std::strchr(reinterpret_cast<const char*>(top->name), ':'))
        return;
    std::vector<xmlNodePtr> stack{top};
    while (!stack.empty()) {
        xmlNodePtr n = stack.back();
        stack.pop_back();
        if (n->type != XML_ELEMENT_NODE) continue;
        auto bind = [&](xmlNodePtr owner, const xmlChar* name, xmlNsPtr* target, bool element) {
            const char* s = reinterpret_cast<const char*>(name);
            const char* colon = std::strchr(s, ':');
            if (*target || !colon) return;
            QByteArray prefix(s, static_cast<qsizetype>(colon - s));
            xmlNsPtr ns = xmlSearchNs(doc, owner, BAD_CAST prefix.constData());
            if (!ns) return;
            QByteArray local(colon + 1);
            *target = ns;
            if (element) xmlNodeSetName(owner, BAD_CAST local.constData());
            return;
        };
        bind(n, n->name, &n->ns, true);
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            const char* s = reinterpret_cast<const char*>(a->name);
            const char* colon = std::strchr(s, ':');
            if (a->ns || !colon) continue;
            QByteArray prefix(s, static_cast<qsizetype>(colon - s));
            xmlNsPtr ns = xmlSearchNs(doc, n, BAD_CAST prefix.constData());
            if (!ns) continue;
            QByteArray local(colon + 1);
            a->ns = ns;
            // Names of a document with a dictionary belong to the dictionary.
            if (!doc->dict || !xmlDictOwns(doc->dict, a->name)) xmlFree(const_cast<xmlChar*>(a->name));
            a->name = doc->dict ? xmlDictLookup(doc->dict, BAD_CAST local.constData(), -1)
                                : xmlStrdup(BAD_CAST local.constData());
        }
        for (xmlNodePtr c = n->children; c; c = c->next) stack.push_back(c);
    }
}

// Links an unlinked node under parent before the reference (or last). No merging of text
// nodes, so the node given stays the node in the tree.
void linkBefore(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before) {
    child->parent = parent;
    child->doc = parent->doc;
    if (!before) {
        child->next = nullptr;
        child->prev = parent->last;
        if (parent->last) parent->last->next = child;
        else parent->children = child;
        parent->last = child;
    } else {
        child->next = before;
        child->prev = before->prev;
        if (before->prev) before->prev->next = child;
        else parent->children = child;
        before->prev = child;
    }
}

void silentXPathError(void*, const xmlError*) {}

// The checked name as the document's dictionary holds it; nothing for a document without one.
// Raises for a name XML does not allow, as the uncached checks do.
std::optional<DocHolder::Name> internedName(DocHolder& holder, const QString& name) {
    xmlDictPtr dict = holder.doc->dict;
    if (!dict) return std::nullopt;
    if (holder.namesDict != dict) {
        holder.names.clear();
        holder.recent.fill({});
        holder.namesDict = dict;
    }
    DocHolder::RecentName& slot =
        holder.recent[(reinterpret_cast<quintptr>(name.constData()) >> 4) % holder.recent.size()];
    if (slot.text.constData() == name.constData() && slot.text.size() == name.size() && slot.name.utf8 &&
        std::memcmp(slot.text.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0)
        return slot.name;
    if (const auto it = holder.names.constFind(name); it != holder.names.cend()) {
        slot = {name, *it};
        return *it;
    }
    const QByteArray u = name.toUtf8();
    validateUtf8Name(u, name);
    DocHolder::Name interned;
    interned.utf8 = xmlDictLookup(dict, BAD_CAST u.constData(), static_cast<int>(u.size()));
    if (!interned.utf8) return std::nullopt;
    interned.plain = !name.contains(u':') && name != QStringLiteral("xmlns");
    holder.names.insert(name, interned);
    slot = {name, interned};
    return interned;
}

bool allowedAscii(unsigned c) { return c < 0x80 && (c >= 0x20 || c == 9 || c == 10 || c == 13); }

// The UTF-8 bytes of a text with what XML does not allow dropped (xmlSafeText): a short text of
// allowed ASCII characters, nearly every value a writer sets, goes straight into the object.
class SafeUtf8 {
public:
    explicit SafeUtf8(const QString& text) {
        const qsizetype n = text.size();
        if (n < qsizetype(sizeof(stack_))) {
            const QChar* s = text.constData();
            qsizetype i = 0;
            for (; i < n && allowedAscii(s[i].unicode()); ++i) stack_[i] = char(s[i].unicode());
            if (i == n) {
                stack_[n] = '\0';
                data_ = stack_;
                size_ = n;
                return;
            }
            // Short texts of other allowed characters of the basic plane ("Точка") too, encoded here.
            if (n < qsizetype(sizeof(stack_)) / 3) {
                char* o = stack_ + i;
                for (; i < n; ++i) {
                    const char16_t c = s[i].unicode();
                    if (c < 0x80) {
                        if (!allowedAscii(c)) break;
                        *o++ = char(c);
                    } else if (c < 0x800) {
                        *o++ = char(0xC0 | (c >> 6));
                        *o++ = char(0x80 | (c & 0x3F));
                    } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
                        break;
                    } else {
                        *o++ = char(0xE0 | (c >> 12));
                        *o++ = char(0x80 | ((c >> 6) & 0x3F));
                        *o++ = char(0x80 | (c & 0x3F));
                    }
                }
                if (i == n) {
                    *o = '\0';
                    data_ = stack_;
                    size_ = o - stack_;
                    return;
                }
            }
        }
        heap_ = xmlSafeText(text).toUtf8();
        data_ = heap_.constData();
        size_ = heap_.size();
    }
    SafeUtf8(const SafeUtf8&) = delete;
    SafeUtf8& operator=(const SafeUtf8&) = delete;
    const xmlChar* data() const { return reinterpret_cast<const xmlChar*>(data_); }
    qsizetype size() const { return size_; }

private:
    char stack_[128];
    QByteArray heap_;
    const char* data_ = nullptr;
    qsizetype size_ = 0;
};

// A text node of the document; a short text is held inside the node, as the parser's compact
// mode holds it (libxml2 frees and replaces such content itself), so it costs no block of its own.
xmlNodePtr newTextNode(DocHolder& holder, const xmlChar* text, qsizetype length) {
    xmlDocPtr doc = holder.doc;
    if (length >= qsizetype(2 * sizeof(void*)) || !holder.pool.on())
        return xmlNewDocTextLen(doc, text, static_cast<int>(length));
    xmlNodePtr node = holder.pool.node();
    if (!node) return nullptr;
    node->type = XML_TEXT_NODE;
    node->name = xmlStringText;
    node->doc = doc;
    node->content = reinterpret_cast<xmlChar*>(&node->properties);
    std::memcpy(node->content, text, size_t(length));
    node->content[length] = 0;
    return node;
}

// A new element of the holder's document, recorded as loose (not yet in the tree).
xmlNodePtr newElement(DocHolder& holder, const QString& name) {
    xmlNodePtr n = nullptr;
    if (const auto interned = internedName(holder, name)) {
        // The dictionary's name: the node takes it as it is.
        if (holder.pool.on()) {
            // As xmlNewDocNodeEatName makes it.
            n = holder.pool.node();
            if (n) {
                n->type = XML_ELEMENT_NODE;
                n->name = interned->utf8;
                n->doc = holder.doc;
            }
        } else {
            n = xmlNewDocNodeEatName(holder.doc, nullptr, const_cast<xmlChar*>(interned->utf8), nullptr);
        }
    } else {
        const QByteArray nm = name.toUtf8();
        validateUtf8Name(nm, name);
        n = xmlNewDocNode(holder.doc, nullptr, BAD_CAST nm.constData(), nullptr);
    }
    if (!n) raise(QStringLiteral("Недостаточно памяти для узла XML"));
    holder.loose.push_back(n);
    return n;
}

// Sets an attribute of a plain name held by the document's dictionary to a checked UTF-8 value;
// the element is of the holder's document.
void setPlainAttribute(DocHolder& holder, xmlNodePtr n, const xmlChar* name, const xmlChar* value, qsizetype length) {
    xmlAttrPtr last = nullptr;
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if ((!a->ns || !a->ns->prefix) && xmlStrEqual(a->name, name)) {
            xmlSetNsProp(n, a->ns, a->name, value);
            return;
        }
        last = a;
    }
    // A document with a document type may declare the attribute an ID: libxml2 records those.
    xmlDocPtr doc = n->doc;
    if (length == 0 || !doc || doc->intSubset || doc->extSubset) {
        xmlNewProp(n, name, value);
        return;
    }
    xmlAttrPtr a = nullptr;
    if (holder.pool.on()) {
        // As xmlNewNsPropEatName makes it: the last attribute, of the name as it is.
        a = holder.pool.attr();
        if (a) {
            a->type = XML_ATTRIBUTE_NODE;
            a->name = name;
            a->parent = n;
            a->doc = doc;
            a->prev = last;
            if (last) last->next = a;
            else n->properties = a;
        }
    } else {
        a = xmlNewNsPropEatName(n, nullptr, const_cast<xmlChar*>(name), nullptr);
    }
    if (!a) raise(QStringLiteral("Недостаточно памяти для узла XML"));
    xmlNodePtr text = newTextNode(holder, value, length);
    if (!text) raise(QStringLiteral("Недостаточно памяти для узла XML"));
    text->parent = reinterpret_cast<xmlNodePtr>(a);
    a->children = a->last = text;
}

}  // namespace

QString xmlSafeText(const QString& text) {
    // Nearly every text is allowed as it is: answered without a copy.
    const auto allowed = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 || u == 9 || u == 10 || u == 13) && u != 0xFFFE && u != 0xFFFF && !QChar::isSurrogate(u);
    };
    if (std::all_of(text.cbegin(), text.cend(), allowed)) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != 9 && c != 10 && c != 13) continue;
        if (c == 0xFFFE || c == 0xFFFF) continue;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                out += text[i];
                out += text[++i];
            }
            continue;
        }
        if (QChar::isLowSurrogate(c)) continue;
        out += text[i];
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Name tests as written.

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() > 0x7F; }
bool isNameChar(QChar c) { return isNameStart(c) || c.isDigit() || c == u'.' || c == u'-'; }

}  // namespace

QString xmlWrittenNamesPath(const QString& path) {
    enum class Prev { None, Opener, Operator, Other };
    QString out;
    Prev prev = Prev::None;
    const qsizetype n = path.size();
    qsizetype i = 0;
    auto peekAfterSpace = [&](qsizetype j) {
        while (j < n && path[j].isSpace()) ++j;
        return j;
    };
    while (i < n) {
        const QChar c = path[i];
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            qsizetype e = path.indexOf(c, i + 1);
            if (e < 0) e = n - 1;
            out += path.mid(i, e - i + 1);
            i = e + 1;
            prev = Prev::Other;
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && path[i + 1].isDigit())) {
            qsizetype s = i;
            while (i < n && (path[i].isDigit() || path[i] == u'.')) ++i;
            out += path.mid(s, i - s);
            prev = Prev::Other;
            continue;
        }
        if (c == u'.') {
            const bool two = i + 1 < n && path[i + 1] == u'.';
            out += two ? QStringLiteral("..") : QStringLiteral(".");
            i += two ? 2 : 1;
            prev = Prev::Other;
            continue;
        }
        if (c == u'$') {
            qsizetype s = i++;
            while (i < n && (isNameChar(path[i]) || path[i] == u':')) ++i;
            out += path.mid(s, i - s);
            prev = Prev::Other;
            continue;
        }
        if (c == u'(' || c == u'[' || c == u',' || c == u'@') {
            out += c;
            ++i;
            prev = Prev::Opener;
            continue;
        }
        if (c == u':' && i + 1 < n && path[i + 1] == u':') {
            out += QStringLiteral("::");
            i += 2;
            prev = Prev::Opener;
            continue;
        }
        if (c == u')' || c == u']') {
            out += c;
            ++i;
            prev = Prev::Other;
            continue;
        }
        if (c == u'/' || c == u'|' || c == u'+' || c == u'-' || c == u'=' || c == u'!' || c == u'<' || c == u'>') {
            qsizetype s = i++;
            if (i < n && ((c == u'/' && path[i] == u'/') || (c != u'/' && path[i] == u'='))) ++i;
            out += path.mid(s, i - s);
            prev = Prev::Operator;
            continue;
        }
        if (c == u'*') {
            out += c;
            ++i;
            prev = prev == Prev::Other ? Prev::Operator : Prev::Other;
            continue;
        }
        if (isNameStart(c)) {
            qsizetype s = i;
            while (i < n && isNameChar(path[i])) ++i;
            bool star = false;
            if (i + 1 < n && path[i] == u':' && path[i + 1] != u':') {
                if (path[i + 1] == u'*') {
                    star = true;
                    i += 2;
                } else if (isNameStart(path[i + 1])) {
                    ++i;
                    while (i < n && isNameChar(path[i])) ++i;
                }
            }
            const QString name = path.mid(s, i - s);
            if (prev == Prev::Other) {  // and, or, div, mod
                out += name;
                prev = Prev::Operator;
                continue;
            }
            const qsizetype j = peekAfterSpace(i);
            const bool function = j < n && path[j] == u'(';
            const bool axis = j + 1 < n && path[j] == u':' && path[j + 1] == u':';
            if (function || axis) {
                out += name;
                prev = Prev::Other;
                continue;
            }
            if (star) out += QStringLiteral("*[starts-with(name(),'%1')]").arg(name.left(name.size() - 1));
            else out += QStringLiteral("*[name()='%1']").arg(name);
            prev = Prev::Other;
            continue;
        }
        out += c;  // anything else: let XPath report it
        ++i;
        prev = Prev::Other;
    }
    return out;
}

namespace {

// A path that is one written name ("Parcel", "tns:Parcel"), the name test xmlWrittenNamesPath
// turns into "*[name()='…']" and nothing else.
bool isPlainName(const QString& path) {
    const qsizetype n = path.size();
    if (n == 0 || !isNameStart(path[0])) return false;
    qsizetype i = 1;
    while (i < n && isNameChar(path[i])) ++i;
    if (i == n) return true;
    if (path[i] != u':' || i + 1 >= n || !isNameStart(path[i + 1])) return false;
    i += 2;
    while (i < n && isNameChar(path[i])) ++i;
    return i == n;
}

QList<XmlNode> selectFrom(const std::shared_ptr<DocHolder>& holder, xmlNodePtr context, const QString& path,
                          XmlNode (*make)(const std::shared_ptr<DocHolder>&, xmlNodePtr)) {
    QList<XmlNode> result;
    if (isPlainName(path)) {
        // The child elements of that written name in document order, as XPath selects them, without
        // building an XPath context for each look-up (the writers make one for nearly every element).
        if (context->type == XML_ATTRIBUTE_NODE) return result;
        const QByteArray wanted = path.toUtf8();
        for (xmlNodePtr c = context->children; c; c = c->next)
            if (elementNamed(c, wanted)) result.append(make(holder, c));
        return result;
    }
    const QByteArray expr = xmlWrittenNamesPath(path).toUtf8();
    xmlXPathContextPtr ctx = xmlXPathNewContext(holder->doc);
    if (!ctx) raise(QStringLiteral("Недопустимый вызов процедуры или аргумент"));
    ctx->node = context;
    ctx->error = reinterpret_cast<xmlStructuredErrorFunc>(silentXPathError);
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST expr.constData(), ctx);
    const bool ok = r && r->type == XPATH_NODESET;
    if (ok && r->nodesetval) {
        for (int k = 0; k < r->nodesetval->nodeNr; ++k) {
            xmlNodePtr node = r->nodesetval->nodeTab[k];
            if (node->type == XML_NAMESPACE_DECL) continue;
            result.append(make(holder, node));
        }
    }
    if (r) xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    if (!ok) raise(QStringLiteral("Неверный путь XML: ") + path);
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// XmlNode

XmlNode::Kind XmlNode::kind() const {
    if (!node_) return Kind::Null;
    switch (N(node_)->type) {
        case XML_ELEMENT_NODE: return Kind::Element;
        case XML_ATTRIBUTE_NODE: return Kind::Attribute;
        case XML_TEXT_NODE: return Kind::Text;
        case XML_CDATA_SECTION_NODE: return Kind::CData;
        case XML_COMMENT_NODE: return Kind::Comment;
        case XML_PI_NODE: return Kind::ProcessingInstruction;
        case XML_DOCUMENT_NODE: return Kind::Document;
        default: return Kind::Other;
    }
}

void XmlNode::requireElement() const {
    if (!node_) raiseNothing();
    if (N(node_)->type != XML_ELEMENT_NODE) raise(QStringLiteral("Узел XML не является элементом"));
}

QString XmlNode::name() const {
    if (!node_) return {};
    xmlNodePtr n = N(node_);
    switch (n->type) {
        case XML_ELEMENT_NODE: return qualifiedName(n);
        case XML_ATTRIBUTE_NODE: return qualifiedAttrName(reinterpret_cast<xmlAttrPtr>(n));
        case XML_TEXT_NODE: return QStringLiteral("#text");
        case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
        case XML_COMMENT_NODE: return QStringLiteral("#comment");
        case XML_DOCUMENT_NODE: return QStringLiteral("#document");
        default: return fromXml(n->name);
    }
}

const char* XmlErrorReason(const xmlError* e) {
    if (!e) return nullptr;
    const char* m = e->message ? e->message : "";
    // libxml2 words its limit on one name, value or text in several ways and under several codes
    // (an exhausted memory among them): all say the same to the engineer.
    for (const char* limit : {"Huge input lookup", "huge text node", "too long", "too big", "huge text"})
        if (std::strstr(m, limit)) return "значение или имя длиннее 10 000 000 байт";
    if (std::strstr(m, "Char 0x0 ")) return "нулевой байт: файл не является текстом XML";
    if (e->code == XML_I18N_CONV_FAILED || std::strstr(m, "switching encoding") || std::strstr(m, "conversion failed") ||
        std::strstr(m, "not proper UTF-8"))
        return "текст не в объявленной кодировке";
    return XmlErrorDescription(e->code, e->message);
}

QString XmlNode::localName() const {
    if (!node_) return {};
    QString full = name();
    if (N(node_)->ns || kind() == Kind::Element || kind() == Kind::Attribute) {
        qsizetype p = full.indexOf(u':');
        return p < 0 ? full : full.mid(p + 1);
    }
    return full;
}

QString XmlNode::prefix() const {
    if (!node_ || (kind() != Kind::Element && kind() != Kind::Attribute)) return {};
    QString full = name();
    qsizetype p = full.indexOf(u':');
    return p < 0 ? QString() : full.left(p);
}

QString XmlNode::namespaceUri() const {
    if (!node_) return {};
    xmlNodePtr n = N(node_);
    if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) {
        if (n->ns) return fromXml(n->ns->href);
        if (n->type == XML_ELEMENT_NODE && !std::strchr(reinterpret_cast<const char*>(n->name), ':')) {
            xmlNsPtr def = xmlSearchNs(n->doc, n, nullptr);
            if (def) return fromXml(def->href);
        }
    }
    return {};
}

QString XmlNode::text() const {
    if (!node_) return {};
    return contentOf(N(node_));
}

void XmlNode::setText(const QString& text) {
    if (!node_) raiseNothing();
    xmlNodePtr n = N(node_);
    const SafeUtf8 v(text);
    if (n->type == XML_ATTRIBUTE_NODE) {
        auto* a = reinterpret_cast<xmlAttrPtr>(n);
        if (a->parent) requireUnwritten(a->parent);
        if (a->parent) {
            xmlSetNsProp(a->parent, a->ns, a->name, v.data());
        } else {
            if (a->children) xmlFreeNodeList(a->children);
            a->children = a->last = nullptr;
            xmlNodePtr t = xmlNewDocText(doc_->doc, v.data());
            t->parent = n;
            a->children = a->last = t;
        }
        return;
    }
    requireUnwritten(n);
    if (n->type == XML_ELEMENT_NODE) {
        while (xmlNodePtr c = n->children) {
            xmlUnlinkNode(c);
            doc_->loose.push_back(c);
        }
        if (v.size() == 0) return;
        xmlNodePtr t = newTextNode(*doc_, v.data(), v.size());
        if (!t) raise(QStringLiteral("Недостаточно памяти для узла XML"));
        linkBefore(n, t, nullptr);
        return;
    }
    if (n->type == XML_DOCUMENT_NODE) raise(QStringLiteral("Недопустимый вызов процедуры или аргумент"));
    xmlNodeSetContentLen(n, nullptr, 0);
    xmlNodeAddContentLen(n, v.data(), static_cast<int>(v.size()));
}

std::optional<QString> XmlNode::findAttribute(const QString& name) const {
    if (!node_ || N(node_)->type != XML_ELEMENT_NODE) return std::nullopt;
    xmlNodePtr n = N(node_);
    if (name == QStringLiteral("xmlns") || name.startsWith(QStringLiteral("xmlns:"))) {
        const QString prefix = name.mid(6);
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
            if (fromXml(ns->prefix) == prefix) return fromXml(ns->href);
        return std::nullopt;
    }
    const QByteArray wanted = name.toUtf8();
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        if (writtenNameIs(a->ns, a->name, wanted)) return contentOf(reinterpret_cast<xmlNodePtr>(a));
    return std::nullopt;
}

bool XmlNode::hasAttribute(const QString& name) const { return findAttribute(name).has_value(); }

QString XmlNode::attribute(const QString& name, const QString& defaultValue) const {
    return findAttribute(name).value_or(defaultValue);
}

void XmlNode::setAttribute(const QString& name, const QString& value) {
    requireElement();
    xmlNodePtr n = N(node_);
    if (streamedNode(n)) {
        // The start tag is out: setting what it already says changes nothing, anything else is lost.
        if (findAttribute(name) == xmlSafeText(value)) return;
        raiseWritten();
    }
    // Names are interned for the document's present content (a node kept from before a load is not).
    if (n->doc == doc_->doc && !name.startsWith(QStringLiteral("xmlns"))) {
        if (const auto interned = internedName(*doc_, name); interned && interned->plain) {
            const SafeUtf8 v(value);
            setPlainAttribute(*doc_, n, interned->utf8, v.data(), v.size());
            return;
        }
    }
    const QByteArray v = xmlSafeText(value).toUtf8();
    if (name == QStringLiteral("xmlns") || name.startsWith(QStringLiteral("xmlns:"))) {
        const QByteArray prefix = name.mid(6).toUtf8();
        if (!prefix.isEmpty()) validateName(name.mid(6));
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
            if (fromXml(ns->prefix).toUtf8() == prefix) {
                xmlFree(const_cast<xmlChar*>(ns->href));
                ns->href = xmlStrdup(BAD_CAST v.constData());
                return;
            }
        }
        xmlNewNs(n, BAD_CAST v.constData(), prefix.isEmpty() ? nullptr : BAD_CAST prefix.constData());
        bindPrefixes(n->doc, n);
        return;
    }
    const QByteArray nm = name.toUtf8();
    validateUtf8Name(nm, name);
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (writtenNameIs(a->ns, a->name, nm)) {
            xmlSetNsProp(n, a->ns, a->name, BAD_CAST v.constData());
            return;
        }
    }
    const qsizetype colon = name.indexOf(u':');
    if (colon > 0) {
        const QByteArray prefix = name.left(colon).toUtf8();
        if (xmlNsPtr ns = xmlSearchNs(n->doc, n, BAD_CAST prefix.constData())) {
            const QByteArray local = name.mid(colon + 1).toUtf8();
            xmlSetNsProp(n, ns, BAD_CAST local.constData(), BAD_CAST v.constData());
            return;
        }
    }
    xmlNewProp(n, BAD_CAST nm.constData(), BAD_CAST v.constData());
}

void setAttributeUtf8(const XmlNode& element, const QString& name, std::string_view value) {
    xmldetail::NodeFactory::setAttributeUtf8(element, name, value);
}

void xmldetail::NodeFactory::setAttributeUtf8(const XmlNode& element, const QString& name, std::string_view value) {
    const bool plainText =
        std::all_of(value.begin(), value.end(), [](char c) { return allowedAscii(static_cast<unsigned char>(c)); });
    element.requireElement();
    if (plainText && N(element.node_)->doc == element.doc_->doc && !streamedNode(N(element.node_)) &&
        !name.startsWith(QStringLiteral("xmlns"))) {
        if (const auto interned = internedName(*element.doc_, name); interned && interned->plain) {
            // Bounded by the view, not by a terminating zero.
            const std::string text(value);
            setPlainAttribute(*element.doc_, N(element.node_), interned->utf8, BAD_CAST text.c_str(), qsizetype(text.size()));
            return;
        }
    }
    XmlNode(element).setAttribute(name, QString::fromUtf8(value.data(), qsizetype(value.size())));
}

void XmlNode::removeAttribute(const QString& name) {
    requireElement();
    if (streamedNode(N(node_)) && hasAttribute(name)) raiseWritten();
    const QByteArray wanted = name.toUtf8();
    for (xmlAttrPtr a = N(node_)->properties; a; a = a->next) {
        if (writtenNameIs(a->ns, a->name, wanted)) {
            xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(a));
            doc_->looseAttrs.push_back(a);
            return;
        }
    }
    // Namespace declarations stay: elements of the document may refer to them.
}

QList<std::pair<QString, QString>> XmlNode::attributes() const {
    QList<std::pair<QString, QString>> out;
    if (!node_ || N(node_)->type != XML_ELEMENT_NODE) return out;
    xmlNodePtr n = N(node_);
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
        out.append({ns->prefix ? QStringLiteral("xmlns:") + fromXml(ns->prefix) : QStringLiteral("xmlns"), fromXml(ns->href)});
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        out.append({qualifiedAttrName(a), contentOf(reinterpret_cast<xmlNodePtr>(a))});
    return out;
}

XmlNode XmlNode::parent() const {
    if (!node_ || !N(node_)->parent) return {};
    return XmlNode(doc_, N(node_)->parent);
}

XmlNode XmlNode::firstChild() const {
    if (!node_ || N(node_)->type == XML_ATTRIBUTE_NODE || !N(node_)->children) return {};
    return XmlNode(doc_, N(node_)->children);
}

XmlNode XmlNode::lastChild() const {
    if (!node_ || N(node_)->type == XML_ATTRIBUTE_NODE || !N(node_)->last) return {};
    return XmlNode(doc_, N(node_)->last);
}

XmlNode XmlNode::nextSibling() const {
    if (!node_ || N(node_)->type == XML_ATTRIBUTE_NODE || !N(node_)->next) return {};
    return XmlNode(doc_, N(node_)->next);
}

XmlNode XmlNode::previousSibling() const {
    if (!node_ || N(node_)->type == XML_ATTRIBUTE_NODE || !N(node_)->prev) return {};
    return XmlNode(doc_, N(node_)->prev);
}

bool XmlNode::hasChildNodes() const { return !firstChild().isNull(); }

QList<XmlNode> XmlNode::childNodes() const {
    QList<XmlNode> out;
    for (XmlNode c = firstChild(); c; c = c.nextSibling()) out.append(c);
    return out;
}

QList<XmlNode> XmlNode::childElements(const QString& name) const {
    QList<XmlNode> out;
    if (!node_ || N(node_)->type == XML_ATTRIBUTE_NODE) return out;
    const QByteArray wanted = name.toUtf8();
    for (xmlNodePtr c = N(node_)->children; c; c = c->next)
        if (elementNamed(c, wanted)) out.append(XmlNode(doc_, c));
    return out;
}

XmlNode XmlNode::firstChildElement(const QString& name) const {
    if (!node_ || N(node_)->type == XML_ATTRIBUTE_NODE) return {};
    const QByteArray wanted = name.toUtf8();
    for (xmlNodePtr c = N(node_)->children; c; c = c->next)
        if (elementNamed(c, wanted)) return XmlNode(doc_, c);
    return {};
}

XmlDocument XmlNode::ownerDocument() const {
    if (!node_) return XmlDocument(std::shared_ptr<DocHolder>());
    return XmlDocument(doc_);
}

XmlNode XmlNode::insertBefore(const XmlNode& child, const XmlNode& reference) {
    if (!node_ || !child.node_) raiseNothing();
    xmlNodePtr parent = N(node_);
    if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE)
        raise(QStringLiteral("Узел XML не может иметь дочерних узлов"));
    if (reference.node_ && N(reference.node_)->parent != parent)
        raise(QStringLiteral("Узел XML не является дочерним"));
    XmlNode toInsert = child;
    if (child.doc_ != doc_) toInsert = XmlDocument(doc_).importNode(child, true);
    xmlNodePtr c = N(toInsert.node_);
    if (c->type == XML_ATTRIBUTE_NODE || c->type == XML_DOCUMENT_NODE || isAncestorOrSelf(c, parent))
        raise(QStringLiteral("Узел XML нельзя вставить сюда"));
    if (parent->type == XML_DOCUMENT_NODE && c->type == XML_ELEMENT_NODE && xmlDocGetRootElement(doc_->doc) &&
        xmlDocGetRootElement(doc_->doc) != c)
        raise(QStringLiteral("Документ XML уже имеет корневой элемент"));
    if (reference.node_ == c) return toInsert;
    if (doc_->stream || doc_->streamed) xmldetail::guardStreamInsert(*doc_, parent, c, reference.node_);
    if (c->parent) {
        xmlUnlinkNode(c);
    } else if (!doc_->loose.empty() && doc_->loose.back() == c) {
        // Made just now and recorded as loose: from here on the tree it joins owns it. (A node
        // recorded earlier keeps its record; the destructor skips nodes that have a parent.)
        doc_->loose.pop_back();
    }
    linkBefore(parent, c, reference.node_ ? N(reference.node_) : nullptr);
    if (c->type == XML_ELEMENT_NODE) bindPrefixes(doc_->doc, c);
    return toInsert;
}

XmlNode XmlNode::appendChild(const XmlNode& child) { return insertBefore(child, XmlNode()); }

XmlNode XmlNode::replaceChild(const XmlNode& newChild, const XmlNode& oldChild) {
    if (!node_ || !newChild.node_ || !oldChild.node_) raiseNothing();
    if (N(oldChild.node_)->parent != N(node_))
        raise(QStringLiteral("Узел XML не является дочерним"));
    if (newChild.node_ == oldChild.node_) return oldChild;
    if (N(node_)->type == XML_DOCUMENT_NODE && N(oldChild.node_)->type == XML_ELEMENT_NODE) {
        // The document element itself is being replaced.
        removeChild(oldChild);
        appendChild(newChild);
    } else {
        insertBefore(newChild, oldChild);
        removeChild(oldChild);
    }
    return oldChild;
}

XmlNode XmlNode::removeChild(const XmlNode& child) {
    if (!node_ || !child.node_) raiseNothing();
    xmlNodePtr c = N(child.node_);
    if (c->parent != N(node_)) raise(QStringLiteral("Узел XML не является дочерним"));
    requireUnwritten(c);
    xmlUnlinkNode(c);
    doc_->loose.push_back(c);
    return child;
}

XmlNode XmlNode::cloneNode(bool deep) const {
    if (!node_) raiseNothing();
    return XmlDocument(doc_).importNode(*this, deep);
}

XmlNode XmlNode::appendElement(const QString& name) {
    requireElement();
    // What appendChild does with a new element of the document, without handles made on the way.
    xmlNodePtr parent = N(node_);
    xmlNodePtr c = newElement(*doc_, name);
    if (doc_->stream || doc_->streamed) xmldetail::guardStreamInsert(*doc_, parent, c, nullptr);
    doc_->loose.pop_back();  // in the tree from here on
    linkBefore(parent, c, nullptr);
    bindPrefixes(doc_->doc, c);
    return makeNode(doc_, c);
}

QList<XmlNode> XmlNode::selectNodes(const QString& path) const {
    if (!node_) raiseNothing();
    return selectFrom(doc_, N(node_), path, &makeNode);
}

XmlNode XmlNode::selectSingleNode(const QString& path) const {
    if (node_ && isPlainName(path)) return firstChildElement(path);
    const QList<XmlNode> all = selectNodes(path);
    return all.isEmpty() ? XmlNode() : all.first();
}

QString XmlNode::toString(bool pretty) const {
    if (!node_) return {};
    if (N(node_)->type == XML_DOCUMENT_NODE) return XmlDocument(doc_).toString(pretty);
    xmlBufferPtr buf = xmlBufferCreate();
    QString s;
    // Attribute values of a document that names no encoding would come out as character
    // references; the text is Unicode, so name UTF-8 for the time of the dump.
    xmlDocPtr doc = doc_->doc;
    const xmlChar* savedEncoding = doc->encoding;
    doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
    if (xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_AS_XML | (pretty ? XML_SAVE_FORMAT : 0))) {
        xmlSaveTree(ctxt, N(node_));
        xmlSaveClose(ctxt);
        s = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
    }
    xmlFree(const_cast<xmlChar*>(doc->encoding));
    doc->encoding = savedEncoding;
    xmlBufferFree(buf);
    while (s.endsWith(u'\n')) s.chop(1);
    return s;
}

// ---------------------------------------------------------------------------------------------
// XmlDocument

const char* XmlErrorDescription(int code, const char* message) {
    switch (code) {
    case XML_ERR_INTERNAL_ERROR:
        // libxml2 raises its nesting limit as an internal error.
        if (message && std::strncmp(message, "Excessive depth", 15) == 0)
            return "элементы вложены слишком глубоко: такой документ не читается";
        if (message && std::strstr(message, "xmlParseInternalSubset"))
            return "объявление типа документа (DOCTYPE) не разобрано";
        return nullptr;
    case XML_ERR_NO_MEMORY: return "недостаточно памяти";
    case XML_ERR_DOCUMENT_START:
    case XML_ERR_DOCUMENT_EMPTY: return "нет корневого элемента: файл не является документом XML";
    case XML_ERR_DOCUMENT_END: return "лишнее содержимое после корневого элемента";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF: return "недопустимый символ";
    case XML_ERR_INVALID_ENCODING: return "текст не в объявленной кодировке";
    case XML_ERR_UNSUPPORTED_ENCODING: return "неизвестная кодировка";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY: return "сущность не определена в документе";
    case XML_ERR_ENTITY_LOOP: return "рекурсивные сущности";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING: return "ссылка на сущность без «;»";
    case XML_ERR_LT_IN_ATTRIBUTE: return "символ «<» в значении атрибута";
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE: return "атрибут без значения в кавычках";
    case XML_ERR_ATTRIBUTE_REDEFINED: return "атрибут повторён";
    case XML_ERR_COMMENT_NOT_FINISHED: return "комментарий не закрыт";
    case XML_ERR_NAME_REQUIRED: return "ожидается имя";
    case XML_ERR_GT_REQUIRED: return "ожидается «>»";
    case XML_ERR_LTSLASH_REQUIRED: return "ожидается закрывающий тег";
    case XML_ERR_TAG_NAME_MISMATCH: return "закрывающий тег не совпадает с открывающим";
    case XML_ERR_TAG_NOT_FINISHED: return "элемент не закрыт: документ оборван";
    case XML_ERR_STRING_NOT_STARTED:
    case XML_ERR_LITERAL_NOT_STARTED: return "ожидается значение в кавычках";
    case XML_ERR_STRING_NOT_CLOSED:
    case XML_ERR_LITERAL_NOT_FINISHED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED: return "значение не закрыто кавычкой";
    case XML_ERR_EQUAL_REQUIRED: return "ожидается «=»";
    case XML_ERR_SPACE_REQUIRED: return "ожидается пробел";
    case XML_ERR_XMLDECL_NOT_FINISHED: return "объявление XML не закрыто «?>»";
    case XML_ERR_VERSION_MISSING: return "в объявлении XML нет версии";
    case XML_ERR_RESERVED_XML_NAME: return "объявление XML не в начале документа";
    case XML_ERR_ENCODING_NAME: return "недопустимое имя кодировки";
    case XML_ERR_PI_NOT_FINISHED: return "инструкция обработки «<?…?>» не закрыта";
    case XML_ERR_CDATA_NOT_FINISHED: return "раздел CDATA не закрыт";
    case XML_ERR_MISPLACED_CDATA_END: return "«]]>» в тексте вне раздела CDATA";
    case XML_ERR_HYPHEN_IN_COMMENT: return "«--» внутри комментария";
    case XML_ERR_DOCTYPE_NOT_FINISHED: return "объявление типа документа (DOCTYPE) не закрыто";
    case XML_NS_ERR_UNDEFINED_NAMESPACE: return "префикс пространства имён не объявлен";
    case XML_NS_ERR_QNAME: return "имя с двоеточием не по правилам пространств имён";
    case XML_NS_ERR_ATTRIBUTE_REDEFINED: return "атрибут повторён";
    case XML_NS_ERR_EMPTY: return "пустой адрес пространства имён у префикса";
    case XML_NS_ERR_XML_NAMESPACE: return "пространство имён «xml» переопределено";
    case XML_NS_ERR_COLON: return "в имени больше одного двоеточия";
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF: return "недопустимая ссылка на символ";
    case XML_ERR_STANDALONE_VALUE: return "в объявлении XML недопустимый признак автономности документа";
    case XML_ERR_VERSION_MISMATCH:
    case XML_ERR_UNKNOWN_VERSION: return "неизвестная версия XML";
    case XML_ERR_UNKNOWN_ENCODING: return "неизвестная кодировка";
    case XML_ERR_EXT_ENTITY_STANDALONE:
    case XML_ERR_ENTITY_PE_INTERNAL:
    case XML_ERR_ENTITY_PROCESSING: return "сущности документа не читаются";
    default: return nullptr;
    }
}

XmlDocument::XmlDocument() : d_(std::make_shared<DocHolder>()) {}

namespace {

// "строка N: документ XML не разобран (<why>)" for libxml2's error; an error of the encoding layer,
// which knows no line, stands at the line the parser was on.
QString parseFailure(const xmlError* e, xmlParserCtxtPtr ctxt) {
    const char* russian = XmlErrorReason(e);
    QString why = russian ? QString::fromUtf8(russian)
                  : e && e->message ? QString::fromUtf8(e->message).trimmed()
                                    : QStringLiteral("неизвестная ошибка");
    int line = e ? e->line : 0;
    if (line <= 0) line = ctxt && ctxt->input ? std::max(ctxt->input->line, 1) : 1;
    return QStringLiteral("строка %1: документ XML не разобран (%2)").arg(line).arg(why);
}

// The first reference in the tree to an entity the document does not define in itself: one
// undeclared, or external (never loaded here). Such a document would be read with the
// entity's text silently missing. Null when there is none.
xmlNodePtr unresolvedEntity(xmlDocPtr doc) {
    if (!doc->intSubset && !doc->extSubset) return nullptr;
    xmlNodePtr n = doc->children;
    while (n) {
        if (n->type == XML_ENTITY_REF_NODE) {
            const xmlEntity* entity = xmlGetDocEntity(doc, n->name);
            if (!entity || entity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
                entity->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY)
                return n;
        } else if (n->children && n->type != XML_DTD_NODE && n->type != XML_ENTITY_REF_NODE) {
            n = n->children;
            continue;
        }
        while (n && !n->next) {
            n = n->parent;
            if (n == reinterpret_cast<xmlNodePtr>(doc)) n = nullptr;
        }
        if (n) n = n->next;
    }
    return nullptr;
}

// The first entity a document type declares, where the parse stopped on it; and the parse's first
// fatal error, which names the cause (libxml2's last one is often what the cause left behind: a
// NUL byte or a value past the limits ends in «ожидается «>»»).
struct EntityDeclared {
    bool seen = false;
    int line = 0;
    QString name;
    xmlError first{};
    EntityDeclared() = default;
    EntityDeclared(const EntityDeclared&) = delete;
    EntityDeclared& operator=(const EntityDeclared&) = delete;
    ~EntityDeclared() { xmlResetError(&first); }
    const xmlError* firstOr(const xmlError* last) const { return first.code != XML_ERR_OK ? &first : last; }
};

// libxml2's structured report of a parse error (the context's userData is the context): the
// first fatal one kept, where the parse ends.
void KeepFirstError(void* ctx, xmlErrorPtr error) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    auto* kept = ctxt ? static_cast<EntityDeclared*>(ctxt->_private) : nullptr;
    if (kept && error && error->level == XML_ERR_FATAL && kept->first.code == XML_ERR_OK) xmlCopyError(error, &kept->first);
    xmlStopAtFatal(error);
}

// The parser's entity declarations: the parse stops there. A document the program reads never
// needs an entity of its own, and one entity of 100 KB referred to 20,000 times is 2 GB of text.
void RefuseEntity(void* ctx, const xmlChar* name) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    auto* declared = static_cast<EntityDeclared*>(ctxt->_private);
    if (declared && !declared->seen) {
        declared->seen = true;
        declared->line = ctxt->input ? ctxt->input->line : 0;
        declared->name = QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    xmlStopParser(ctxt);
}
void RefuseEntityDeclaration(void* ctx, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*) {
    RefuseEntity(ctx, name);
}
void RefuseUnparsedEntityDeclaration(void* ctx, const xmlChar* name, const xmlChar*, const xmlChar*, const xmlChar*) {
    RefuseEntity(ctx, name);
}

// Parses the document its source gives, read through the guard as it comes (XmlGuardedInput): the
// parser reads the guard's UTF-8, never the source's bytes, and no copy of the whole document is
// made before the tree. The guard's refusal, the parser's first error or a failed read ends it.
// Raises when the progress step asks to stop.
xmlDocPtr parseGuarded(XmlGuardedInput& in, bool dropBlanks, QString& error) {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        error = QStringLiteral("Недостаточно памяти для разбора XML");
        return nullptr;
    }
    // Never the network, never external DTDs or entities (no DTDLOAD, no NOENT); huge-input
    // limits stay on (no HUGE); errors are collected, not printed, and the first fatal one ends
    // the parse. A document type that declares an entity ends the parse (RefuseEntityDeclaration),
    // so no entity is ever expanded.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
    if (dropBlanks) options |= XML_PARSE_NOBLANKS;
    EntityDeclared declared;
    ctxt->_private = &declared;
    ctxt->sax->entityDecl = RefuseEntityDeclaration;
    ctxt->sax->unparsedEntityDecl = RefuseUnparsedEntityDeclaration;
    ctxt->sax->serror = KeepFirstError;
    xmlDocPtr doc = xmlCtxtReadIO(ctxt, &XmlGuardedInput::read, nullptr, &in, nullptr, nullptr, options);
    if (in.guard().stopped()) {
        if (doc) xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        throw xmlStoppedError();
    }
    if (in.refused()) {
        error = in.guard().message();
        if (doc) xmlFreeDoc(doc);
        doc = nullptr;
    } else if (in.readFailed()) {
        error = QStringLiteral("Не удаётся прочитать документ XML");
        if (doc) xmlFreeDoc(doc);
        doc = nullptr;
    } else if (declared.seen) {
        error = QStringLiteral("строка %1: документ XML не разобран (объявление типа документа (DOCTYPE) определяет "
                               "сущность «%2»: такой документ не читается)")
                    .arg(declared.line)
                    .arg(declared.name);
        if (doc) xmlFreeDoc(doc);
        doc = nullptr;
    } else if (!doc || !ctxt->wellFormed) {
        error = parseFailure(declared.firstOr(xmlCtxtGetLastError(ctxt)), ctxt);
        if (doc) xmlFreeDoc(doc);
        doc = nullptr;
    } else if (const xmlNodePtr ref = unresolvedEntity(doc)) {
        error = QStringLiteral("строка %1: документ XML не разобран (сущность «%2» не определена в документе)")
                    .arg(xmlGetLineNo(ref))
                    .arg(QString::fromUtf8(reinterpret_cast<const char*>(ref->name)));
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

}  // namespace

// A document's bytes from where they lie (a file, bytes in memory), read again from the start when
// asked; whether any of them is more than a blank.
struct xmldetail::DocumentSource {
    std::function<std::int64_t(char*, std::int64_t)> read;
    std::function<bool()> rewind;
    qint64 size = 0;
    bool content = false;
};

namespace {

using xmldetail::DocumentSource;

// The document of the source parsed through the guard; a document that names no encoding, has no
// mark and is no UTF-8 is read again in the assumed encoding when one is given (hand-made
// settings files in windows-1251).
xmlDocPtr parseSource(DocumentSource& source, const XmlLoadOptions& options, QString& error) {
    const QByteArray assumed = options.fallbackEncoding.toLatin1();
    const auto counted = [&source](char* buffer, std::int64_t size) {
        const std::int64_t n = source.read(buffer, size);
        // QByteArray::trimmed()'s blanks.
        for (std::int64_t i = 0; !source.content && i < n; ++i) {
            const char c = buffer[i];
            source.content = !(c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r');
        }
        return n;
    };
    xmlDocPtr doc = nullptr;
    {
        XmlGuardedInput in(counted, source.size);
        doc = parseGuarded(in, options.dropBlankText, error);
        if (doc || assumed.isEmpty() || !in.guard().undecodableUnnamed() || !source.rewind()) {
            if (!doc && !source.content) error = QStringLiteral("Документ XML пуст");
            return doc;
        }
    }
    error.clear();
    XmlGuardedInput again(counted, source.size, assumed);
    doc = parseGuarded(again, options.dropBlankText, error);
    return doc;
}

// The bytes' well-formedness alone, building no tree: the save's read-back check of a large
// document costs one scan instead of a second document in memory. Same options and error text
// as parseBytes. What it reads is the program's own serialisation of a document it holds, not a
// file from outside, so the guard against hostile input is not put in front of it: a document the
// program built with many attributes on one element (a settings file) is still written.
bool wellFormedBytes(const QByteArray& bytes, QString& error) {
    if (bytes.size() > INT_MAX) {
        error = QStringLiteral("Файл XML слишком велик");
        return false;
    }
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.constData(), static_cast<int>(bytes.size()));
    if (!ctxt) {
        error = QStringLiteral("Недостаточно памяти для разбора XML");
        return false;
    }
    // No callbacks: the parser still checks every well-formedness rule, it just builds nothing.
    std::memset(ctxt->sax, 0, sizeof(xmlSAXHandler));
    ctxt->sax->initialized = XML_SAX2_MAGIC;
    EntityDeclared kept;
    ctxt->_private = &kept;
    ctxt->sax->serror = KeepFirstError;
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(ctxt);
    const bool ok = ctxt->wellFormed != 0;
    if (!ok) error = parseFailure(kept.firstOr(xmlCtxtGetLastError(ctxt)), ctxt);
    xmlFreeParserCtxt(ctxt);
    return ok;
}

}  // namespace

bool XmlDocument::loadBytes(const QByteArray& bytes, const XmlLoadOptions& options) {
    if (d_->stream) raise(QStringLiteral("Документ XML записывается"));
    d_->error.clear();
    qint64 at = 0;
    DocumentSource source;
    source.read = [&](char* buffer, std::int64_t size) {
        const std::int64_t n = std::min<std::int64_t>(size, bytes.size() - at);
        std::memcpy(buffer, bytes.constData() + at, std::size_t(n));
        at += n;
        return n;
    };
    source.rewind = [&] {
        at = 0;
        return true;
    };
    source.size = bytes.size();
    return take(source, options);
}

bool XmlDocument::take(DocumentSource& source, const XmlLoadOptions& options) {
    QString error;
    xmlDocPtr doc = parseSource(source, options, error);
    d_->retired.push_back(d_->doc);
    if (doc) {
        d_->doc = doc;
        return true;
    }
    d_->doc = newEmptyDoc();
    d_->error = error;
    return false;
}

bool XmlDocument::loadXml(const QString& text, const XmlLoadOptions& options) {
    // The text is Unicode already: drop a declared encoding so that the UTF-8 bytes are read as such.
    QString t = text;
    static const QRegularExpression declEnc(QStringLiteral("^(\\s*<\\?xml[^>]*?)\\s+encoding\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    t.replace(declEnc, QStringLiteral("\\1"));
    XmlLoadOptions o = options;
    o.fallbackEncoding.clear();
    return loadBytes(t.toUtf8(), o);
}

bool XmlDocument::load(const QString& path, const XmlLoadOptions& options) {
    if (d_->stream) raise(QStringLiteral("Документ XML записывается"));
    d_->error.clear();
    QFile file(path);
    ChosenFileRefusal why;
    if (!OpenChosenFile(file, kXmlFileMost, why)) {
        d_->retired.push_back(d_->doc);
        d_->doc = newEmptyDoc();
        d_->error = QStringLiteral("Не удаётся открыть файл ") + path + QStringLiteral(": ") + ChosenFileText(why, kXmlFileMost, path);
        return false;
    }
    // The file is read as the parse goes, through the guard: nothing of it is held whole.
    DocumentSource source;
    source.read = [&file](char* buffer, std::int64_t size) { return std::int64_t(file.read(buffer, size)); };
    source.rewind = [&file] { return file.seek(0); };
    source.size = file.size();
    return take(source, options);
}

QString XmlDocument::errorText() const { return d_ ? d_->error : QString(); }

bool XmlDocument::hasChildNodes() const { return d_ && d_->doc->children != nullptr; }

XmlNode XmlDocument::asNode() const {
    if (!d_) return {};
    return makeNode(d_, reinterpret_cast<xmlNodePtr>(d_->doc));
}

XmlNode XmlDocument::documentElement() const {
    if (!d_) return {};
    xmlNodePtr root = xmlDocGetRootElement(d_->doc);
    return root ? makeNode(d_, root) : XmlNode();
}

XmlNode XmlDocument::setDocumentElement(const XmlNode& element) {
    if (!d_ || element.isNull()) raiseNothing();
    XmlNode e = element;
    if (e.doc_ != d_) e = importNode(element, true);
    if (!e.isElement()) raise(QStringLiteral("Узел XML не является элементом"));
    XmlNode old = documentElement();
    if (old == e) return e;
    XmlNode docNode = asNode();
    if (old) docNode.removeChild(old);
    return docNode.appendChild(e);
}


XmlNode XmlDocument::createElement(const QString& name) {
    if (!d_) raiseNothing();
    return makeNode(d_, newElement(*d_, name));
}

XmlNode XmlDocument::createTextNode(const QString& text) {
    if (!d_) raiseNothing();
    const QByteArray v = xmlSafeText(text).toUtf8();
    xmlNodePtr n = xmlNewDocText(d_->doc, BAD_CAST v.constData());
    d_->loose.push_back(n);
    return makeNode(d_, n);
}

XmlNode XmlDocument::createComment(const QString& text) {
    if (!d_) raiseNothing();
    const QByteArray v = xmlSafeText(text).toUtf8();
    xmlNodePtr n = xmlNewDocComment(d_->doc, BAD_CAST v.constData());
    d_->loose.push_back(n);
    return makeNode(d_, n);
}

XmlNode XmlDocument::importNode(const XmlNode& node, bool deep) {
    if (!d_ || node.isNull()) raiseNothing();
    xmlNodePtr src = N(node.node_);
    if (src->type == XML_DOCUMENT_NODE || src->type == XML_ATTRIBUTE_NODE)
        raise(QStringLiteral("Узел XML нельзя скопировать"));
    xmlNodePtr copy = xmlDocCopyNode(src, d_->doc, deep ? 1 : 2);
    if (!copy) raise(QStringLiteral("Узел XML нельзя скопировать"));
    d_->loose.push_back(copy);
    return makeNode(d_, copy);
}

QList<XmlNode> XmlDocument::selectNodes(const QString& path) const {
    if (!d_) raiseNothing();
    return selectFrom(d_, reinterpret_cast<xmlNodePtr>(d_->doc), path, &makeNode);
}

XmlNode XmlDocument::selectSingleNode(const QString& path) const {
    if (d_ && isPlainName(path)) return asNode().firstChildElement(path);
    const QList<XmlNode> all = selectNodes(path);
    return all.isEmpty() ? XmlNode() : all.first();
}

namespace {

bool unicodeEncoding(const QByteArray& enc) {
    const QByteArray e = enc.toUpper();
    return e.isEmpty() || e.startsWith("UTF") || e.startsWith("UCS");
}

// Whether names and comment texts survive the output encoding. libxml2 writes a character the
// encoding cannot hold as a character reference, which is right in text and attribute values
// and breaks the document inside a name, a comment or a processing instruction.
class EncodingTest {
public:
    explicit EncodingTest(const QByteArray& encoding) : cd_(iconv_open(encoding.constData(), "UTF-8")) {
        // Whether the encoding writes ASCII as it is (every byte-wise one the program meets): ASCII
        // texts, nearly all names, then need no conversion to tell.
        static const char printable[] = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                        "abcdefghijklmnopqrstuvwxyz{|}~";
        asciiAsIs_ = converts(printable, std::strlen(printable), true);
    }
    ~EncodingTest() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    EncodingTest(const EncodingTest&) = delete;
    EncodingTest& operator=(const EncodingTest&) = delete;
    bool known() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    bool fits(const xmlChar* text) {
        if (!text || !known()) return true;
        const char* chars = reinterpret_cast<const char*>(text);
        const size_t length = std::strlen(chars);
        if (length == 0) return true;
        if (asciiAsIs_ && std::all_of(chars, chars + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return true;
        return converts(chars, length, false);
    }
    bool fitsName(const xmlNs* ns, const xmlChar* name) { return (!ns || fits(ns->prefix)) && fits(name); }

private:
    // Whether iconv converts the text whole; same: and into the same bytes.
    bool converts(const char* text, size_t length, bool same) {
        if (!known()) return false;
        std::vector<char> in(text, text + length);
        std::vector<char> out(length * 4 + 16);
        char* inp = in.data();
        size_t inLeft = length;
        char* outp = out.data();
        size_t outLeft = out.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
        return !same || (size_t(outp - out.data()) == length && std::memcmp(out.data(), text, length) == 0);
    }

    iconv_t cd_;
    bool asciiAsIs_ = false;
};

// Drops from the tree what the encoding cannot write back as it is: elements and attributes
// whose names it cannot hold (with their content), namespace declarations of such prefixes,
// and comments and processing instructions whose text it cannot hold. A CDATA section that it
// cannot hold becomes a text node of the same text. Answers whether anything was changed.
bool pruneUnwritable(xmlNodePtr parent, EncodingTest& test, bool change);

// Inside an element whose name the encoding holds: its attributes, content and namespace
// declarations, as pruneUnwritable drops them.
bool pruneInside(xmlNodePtr n, EncodingTest& test, bool change) {
    bool found = false;
    for (xmlAttrPtr a = n->properties; a;) {
        xmlAttrPtr nextAttr = a->next;
        if (!test.fitsName(a->ns, a->name)) {
            found = true;
            if (change) xmlRemoveProp(a);
        }
        a = nextAttr;
    }
    found = pruneUnwritable(n, test, change) || found;
    for (xmlNsPtr* link = &n->nsDef; *link;) {
        xmlNsPtr ns = *link;
        if (test.fits(ns->prefix)) {
            link = &ns->next;
            continue;
        }
        found = true;
        if (!change) break;
        // Every element and attribute of this prefix is gone by now.
        *link = ns->next;
        ns->next = nullptr;
        xmlFreeNs(ns);
    }
    return found;
}

bool pruneUnwritable(xmlNodePtr parent, EncodingTest& test, bool change) {
    bool found = false;
    for (xmlNodePtr n = parent->children; n;) {
        xmlNodePtr next = n->next;
        bool drop = false;
        switch (n->type) {
        case XML_ELEMENT_NODE:
            if (!test.fitsName(n->ns, n->name)) {
                drop = true;
                break;
            }
            found = pruneInside(n, test, change) || found;
            break;
        case XML_COMMENT_NODE: drop = !test.fits(n->content); break;
        case XML_PI_NODE: drop = !test.fits(n->name) || !test.fits(n->content); break;
        case XML_CDATA_SECTION_NODE:
            if (!test.fits(n->content)) {
                found = true;
                if (change) {
                    xmlNodePtr text = xmlNewDocText(n->doc, n->content);
                    xmlReplaceNode(n, text);
                    xmlFreeNode(n);
                }
            }
            break;
        case XML_DTD_NODE: drop = !test.fits(n->name); break;
        default: break;
        }
        if (drop) {
            found = true;
            if (change) {
                xmlUnlinkNode(n);
                xmlFreeNode(n);
            }
        }
        n = next;
    }
    return found;
}

}  // namespace

namespace {

// Where the serialiser's output goes: a byte array, or the atomic file in large blocks (the file
// is written without a buffer of its own). LF becomes CR LF on the way when asked. The streaming
// save's own writer puts its pieces straight into the block (raw, newline).
class SaveSink {
public:
    SaveSink(QByteArray* bytes, AtomicFile* file, bool crlf, XmlSaveTap* tap = nullptr)
        : bytes_(bytes), file_(file), crlf_(crlf), tap_(tap) {
        if (file_) block_ = std::make_unique<char[]>(kCapacity);
    }
    static int write(void* context, const char* data, int length) {
        return static_cast<SaveSink*>(context)->put(data, length) ? length : -1;
    }
    // Writes what is still held; false when the file refused anything.
    bool finish() {
        flush();
        return !failed_;
    }
    bool crlf() const { return crlf_; }

    // Bytes that hold no line break, as they are, into the file's block.
    void raw(const char* data, size_t n) {
        if (used_ + n < kBlock) [[likely]] {  // nearly every piece
            std::memcpy(block_.get() + used_, data, n);
            used_ += n;
            return;
        }
        rawPieces(data, n);
    }
    void newline() {
        if (crlf_) raw("\r\n", 2);
        else raw("\n", 1);
    }

private:
    static constexpr size_t kBlock = size_t(1) << 20;
    static constexpr size_t kRoom = size_t(128) << 10;  // a piece copied at once
    static constexpr size_t kCapacity = kBlock + kRoom;

    // Room for n (at most kRoom) more bytes, after the block is flushed when they would not fit;
    // advance(n) then takes them.
    char* room(size_t n) {
        if (used_ + n > kCapacity) flush();
        return block_.get() + used_;
    }
    void advance(size_t n) {
        used_ += n;
        if (used_ >= kBlock) flush();
    }
    [[gnu::noinline]] void rawPieces(const char* data, size_t n) {
        while (n > 0) {
            const size_t piece = std::min(n, kRoom);
            std::memcpy(room(piece), data, piece);
            advance(piece);
            data += piece;
            n -= piece;
        }
    }

    bool put(const char* data, int length) {
        if (failed_) return false;
        const char* p = data;
        const char* end = data + length;
        while (p < end) {
            const char* lf = crlf_ ? static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))) : nullptr;
            const char* stop = lf ? lf : end;
            append(p, stop - p);
            if (!lf) break;
            append("\r\n", 2);
            p = lf + 1;
        }
        return !failed_;
    }
    void append(const char* data, qsizetype length) {
        if (length <= 0) return;
        if (bytes_) {
            bytes_->append(data, length);
            return;
        }
        raw(data, size_t(length));
    }
    void flush() {
        if (!file_ || used_ == 0) return;
        if (!failed_ && !file_->write(block_.get(), qint64(used_))) failed_ = true;
        if (tap_ && !failed_) tap_->written(block_.get(), qsizetype(used_));
        used_ = 0;
    }

    QByteArray* bytes_;
    AtomicFile* file_;
    bool crlf_;
    XmlSaveTap* tap_;
    bool failed_ = false;
    std::unique_ptr<char[]> block_;
    size_t used_ = 0;
};

// Serialises the document into the sink: for an encoding that cannot hold every name, a copy
// without what it cannot hold (the caller's document stays as it is). False when libxml2 cannot
// write the encoding or the sink refused the output.
bool serialise(xmlDocPtr doc, const XmlSaveOptions& options, SaveSink& sink) {
    const QByteArray enc = options.encoding.isEmpty() ? QByteArray("UTF-8") : options.encoding.toLatin1();
    xmlDocPtr copy = nullptr;
    if (!unicodeEncoding(enc)) {
        EncodingTest test(enc);
        if (test.known() && pruneUnwritable(reinterpret_cast<xmlNodePtr>(doc), test, false)) {
            copy = xmlCopyDoc(doc, 1);
            if (copy) {
                pruneUnwritable(reinterpret_cast<xmlNodePtr>(copy), test, true);
                doc = copy;
            }
        }
    }
    int flags = XML_SAVE_AS_XML;
    if (options.pretty) flags |= XML_SAVE_FORMAT;
    if (!options.declaration) flags |= XML_SAVE_NO_DECL;
    // Without its document element (or with it dropped for the encoding) the output is no document.
    bool ok = xmlDocGetRootElement(doc) != nullptr;
    if (xmlSaveCtxtPtr ctxt = xmlSaveToIO(&SaveSink::write, nullptr, &sink, enc.constData(), flags)) {
        xmlSaveDoc(ctxt, doc);
        ok = xmlSaveClose(ctxt) >= 0 && ok;
    } else {
        ok = false;
    }
    if (copy) xmlFreeDoc(copy);
    return ok;
}

// CR LF line breaks for byte-wise encodings only. Text nodes never hold a raw CR (it is written
// as a reference), so every LF is a line break or a text LF; a reader turns CR LF back into LF
// either way.
bool crlfFor(const XmlSaveOptions& options) {
    const QByteArray enc = options.encoding.toLatin1().toUpper();
    return options.crlf && !enc.startsWith("UTF-16") && !enc.startsWith("UCS");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Streaming save

namespace xmldetail {

// A document bound to its output. Every piece goes through the one output buffer (libxml2's
// escaping and encoding, as the tree save has them); the open elements form one chain from the
// document element down, each with what the tree save would have at its level.
struct StreamState {
    struct Open {
        xmlNodePtr node;
        int level;
        bool format;      // its children are written indented, one a line
        bool silent;      // its name does not fit the encoding: nothing of it is written
        xmlNodePtr done;  // the last child written (or closed)
    };

    QString path;
    XmlSaveOptions options;
    QByteArray encoding;
    AtomicFile file;
    SaveSink sink;
    xmlOutputBufferPtr out = nullptr;
    std::unique_ptr<EncodingTest> test;  // encodings that cannot hold every name
    bool byteWise = true;                // pieces can be joined byte for byte (not UTF-16/UCS)
    bool headWritten = false;
    std::vector<Open> chain;
    std::string indent;
    int indentSize = 0;
    int indentLevels = 0;
    // UTF-8 output: the own writer (writeNode) puts every piece straight into the sink's block, the
    // bytes the serialiser (xmlNodeDumpOutput) writes for the same node, level and format.
    bool direct = false;
    NodePool& pool;  // the document's: what is written is freed into it

    StreamState(const QString& p, const XmlSaveOptions& o, NodePool& nodes)
        : path(p), options(o), encoding(o.encoding.isEmpty() ? QByteArray("UTF-8") : o.encoding.toLatin1()),
          file(p, o.newFileMode), sink(nullptr, &file, crlfFor(o), o.tap), pool(nodes) {
        const QByteArray upper = encoding.toUpper();
        byteWise = !upper.startsWith("UTF-16") && !upper.startsWith("UCS");
        if (!unicodeEncoding(encoding)) {
            test = std::make_unique<EncodingTest>(encoding);
            if (!test->known()) test.reset();
        }
        // The indentation the serialiser uses: the indent string repeated up to 60 characters.
        const char* unit = xmlTreeIndentString ? xmlTreeIndentString : "  ";
        indentSize = int(std::strlen(unit));
        if (indentSize > 0) {
            indentLevels = 60 / indentSize;
            for (int i = 0; i < indentLevels; ++i) indent += unit;
        }
        direct = utf8() && !xmlSaveNoEmptyTags;
    }
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;

    // UTF-8 is what the serialiser writes: such output goes to the sink without a converter (which
    // would copy every byte once more), as libxml2's own writers do it.
    bool utf8() const { return encoding.compare("UTF-8", Qt::CaseInsensitive) == 0; }
    xmlCharEncodingHandlerPtr converter() const {
        return utf8() ? nullptr : xmlFindCharEncodingHandler(encoding.constData());
    }
    bool openOutput() {
        xmlCharEncodingHandlerPtr handler = converter();
        if (!handler && !utf8()) return false;
        out = xmlOutputBufferCreateIO(&SaveSink::write, nullptr, &sink, handler);
        return out != nullptr;
    }
    // Flushes and frees the output buffer; false when it met an error.
    bool closeOutput() {
        if (!out) return true;
        const int rc = xmlOutputBufferClose(out);
        out = nullptr;
        return rc >= 0;
    }

    void write(const char* data, int length) {
        if (length <= 0) return;
        if (direct) SaveSink::write(&sink, data, length);
        else xmlOutputBufferWrite(out, length, data);
    }
    void writeIndent(int level) {
        if (xmlIndentTreeOutput && indentSize > 0) write(indent.data(), indentSize * std::min(level, indentLevels));
    }
    // A node whole, as the serialiser writes it at that level; the document names the output
    // encoding meanwhile, so that attribute values are written as characters.
    void dump(xmlNodePtr n, int level, bool format) { dumpIn(n->doc, n, level, format); }
    void dumpIn(xmlDocPtr doc, xmlNodePtr n, int level, bool format) {
        const xmlChar* saved = doc->encoding;
        doc->encoding = reinterpret_cast<const xmlChar*>(encoding.constData());
        xmlNodeDumpOutput(out, doc, n, level, format ? 1 : 0, encoding.constData());
        doc->encoding = saved;
        if (direct) xmlOutputBufferFlush(out);  // before anything the own writer puts after it
    }

    // The text escaped as the serialiser escapes a text node (attribute false: "<", ">", "&" and
    // CR; a line break is the sink's) or an attribute value read as characters (also the quote,
    // LF and TAB).
    void escaped(const xmlChar* text, bool attribute) {
        // 0: the end; 1: as it is; 2: a line break; else the reference's index.
        using Classes = std::array<unsigned char, 256>;
        static const auto classesOf = [](bool forAttribute) {
            Classes t{};
            t.fill(1);
            t[0] = 0;
            t['<'] = 3;
            t['>'] = 4;
            t['&'] = 5;
            t['\r'] = 6;
            t['\n'] = 2;
            if (forAttribute) {
                t['\n'] = 7;
                t['"'] = 8;
                t['\t'] = 9;
            }
            return t;
        };
        static const Classes textClasses = classesOf(false);
        static const Classes attributeClasses = classesOf(true);
        static const std::string_view references[] = {{}, {}, {}, "&lt;", "&gt;", "&amp;", "&#13;", "&#10;", "&quot;", "&#9;"};
        const Classes& classes = attribute ? attributeClasses : textClasses;
        const unsigned char* p = text;
        for (;;) {
            const unsigned char* run = p;
            while (classes[*p] == 1) ++p;
            if (p > run) sink.raw(reinterpret_cast<const char*>(run), size_t(p - run));
            const unsigned c = classes[*p];
            if (c == 0) return;
            if (c == 2) sink.newline();
            else sink.raw(references[c].data(), references[c].size());
            ++p;
        }
    }
    // Bytes written as they are but for their line breaks (comments, instructions, CDATA).
    void lines(const char* text, size_t n) {
        const char* end = text + n;
        while (text < end) {
            const char* lf = static_cast<const char*>(std::memchr(text, '\n', size_t(end - text)));
            const char* stop = lf ? lf : end;
            sink.raw(text, size_t(stop - text));
            if (!lf) return;
            sink.newline();
            text = lf + 1;
        }
    }
    void lines(const xmlChar* text) {
        lines(reinterpret_cast<const char*>(text), std::strlen(reinterpret_cast<const char*>(text)));
    }
    void name(const xmlNs* ns, const xmlChar* local) {
        if (ns && ns->prefix) {
            sink.raw(reinterpret_cast<const char*>(ns->prefix), std::strlen(reinterpret_cast<const char*>(ns->prefix)));
            sink.raw(":", 1);
        }
        sink.raw(reinterpret_cast<const char*>(local), std::strlen(reinterpret_cast<const char*>(local)));
    }
    void indentTo(int level) { sink.raw(indent.data(), size_t(indentSize) * size_t(std::min(level, indentLevels))); }

    // Whether the own writer writes the element's tag: the serialiser's namespace declarations
    // and the values of attributes of another document (whose characters it may write as
    // references) are left to it.
    static bool ownTag(const xmlNode* e, const xmlDoc* doc) {
        if (e->nsDef) return false;
        for (const xmlAttr* a = e->properties; a; a = a->next)
            if (a->doc != doc) return false;
        return true;
    }

    // What dump writes, by the serialiser's walk (xmlNodeDumpOutputInternal) over the node.
    void writeNode(xmlNodePtr top, int topLevel, bool topFormat) {
        if (!direct || xmlGetIntSubset(top->doc)) {  // a document type may make it XHTML
            dump(top, topLevel, topFormat);
            return;
        }
        const bool indented = xmlIndentTreeOutput && indentSize > 0;
        int level = topLevel;
        bool format = topFormat;
        xmlNodePtr unformatted = nullptr;
        xmlNodePtr cur = top;
        for (;;) {
            switch (cur->type) {
            case XML_ELEMENT_NODE: {
                if (cur != top && format && indented) indentTo(level);
                if (!ownTag(cur, top->doc)) {
                    dumpIn(top->doc, cur, level, format);
                    break;
                }
                sink.raw("<", 1);
                name(cur->ns, cur->name);
                for (xmlAttrPtr a = cur->properties; a; a = a->next) {
                    sink.raw(" ", 1);
                    name(a->ns, a->name);
                    sink.raw("=\"", 2);
                    for (xmlNodePtr v = a->children; v; v = v->next) {
                        if (v->type == XML_TEXT_NODE && v->content) {
                            escaped(v->content, true);
                        } else if (v->type == XML_ENTITY_REF_NODE) {
                            sink.raw("&", 1);
                            name(nullptr, v->name);
                            sink.raw(";", 1);
                        }
                    }
                    sink.raw("\"", 1);
                }
                if (!cur->children) {
                    sink.raw("/>", 2);
                    break;
                }
                if (format && hasTextChild(cur)) {
                    format = false;
                    unformatted = cur;
                }
                sink.raw(">", 1);
                if (format) sink.newline();
                if (level >= 0) ++level;
                cur = cur->children;
                continue;
            }
            case XML_TEXT_NODE:
                if (!cur->content) break;
                if (cur->name == xmlStringTextNoenc) lines(cur->content);
                else escaped(cur->content, false);
                break;
            case XML_PI_NODE:
                if (cur != top && format && indented) indentTo(level);
                sink.raw("<?", 2);
                name(nullptr, cur->name);
                if (cur->content) {
                    sink.raw(" ", 1);
                    lines(cur->content);
                }
                sink.raw("?>", 2);
                break;
            case XML_COMMENT_NODE:
                if (cur != top && format && indented) indentTo(level);
                if (cur->content) {
                    sink.raw("<!--", 4);
                    lines(cur->content);
                    sink.raw("-->", 3);
                }
                break;
            case XML_ENTITY_REF_NODE:
                sink.raw("&", 1);
                name(nullptr, cur->name);
                sink.raw(";", 1);
                break;
            case XML_CDATA_SECTION_NODE:
                if (!cur->content || !*cur->content) {
                    sink.raw("<![CDATA[]]>", 12);
                } else {
                    // A "]]>" inside ends one section after its "]]" and starts the next.
                    const auto section = [this](const char* from, const char* to) {
                        sink.raw("<![CDATA[", 9);
                        lines(from, size_t(to - from));
                        sink.raw("]]>", 3);
                    };
                    const char* start = reinterpret_cast<const char*>(cur->content);
                    const char* end = start;
                    for (; *end; ++end) {
                        if (end[0] == ']' && end[1] == ']' && end[2] == '>') {
                            end += 2;
                            section(start, end);
                            start = end;
                        }
                    }
                    if (start != end) section(start, end);
                }
                break;
            default:
                // Nothing else stands inside an element of a built document: the serialiser's.
                dumpIn(top->doc, cur, level, format);
                break;
            }
            for (;;) {
                if (cur == top) return;
                if (format && cur->type != XML_XINCLUDE_START && cur->type != XML_XINCLUDE_END) sink.newline();
                if (cur->next) {
                    cur = cur->next;
                    break;
                }
                cur = cur->parent;
                if (level > 0) --level;
                if (format && indented) indentTo(level);
                sink.raw("</", 2);
                name(cur->ns, cur->name);
                sink.raw(">", 1);
                if (cur == unformatted) {
                    format = topFormat;
                    unformatted = nullptr;
                }
            }
        }
    }

    static bool textLike(const xmlNode* n) {
        return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE || n->type == XML_ENTITY_REF_NODE;
    }
    static bool hasTextChild(const xmlNode* n) {
        for (const xmlNode* c = n->children; c; c = c->next)
            if (textLike(c)) return true;
        return false;
    }

    Open* find(xmlNodePtr n) {
        for (Open& o : chain)
            if (o.node == n) return &o;
        return nullptr;
    }

    // The declaration and what precedes the document element, as the tree save writes them.
    void writeHead(xmlDocPtr doc, xmlNodePtr root) {
        if (headWritten) return;
        headWritten = true;
        // Made now, not at the start: the buffer of some encodings begins with a mark of its own.
        if (!openOutput()) raise(QStringLiteral("Неизвестная кодировка XML: ") + QString::fromLatin1(encoding));
        if (options.declaration) {
            const auto quoted = [](const QByteArray& v) {
                const char q = v.contains('"') ? '\'' : '"';
                return q + v + q;
            };
            QByteArray decl = "<?xml version=";
            decl += quoted(doc->version ? QByteArray(reinterpret_cast<const char*>(doc->version)) : QByteArray("1.0"));
            decl += " encoding=" + quoted(encoding);
            if (doc->standalone == 0) decl += " standalone=\"no\"";
            if (doc->standalone == 1) decl += " standalone=\"yes\"";
            decl += "?>\n";
            write(decl.constData(), int(decl.size()));
        }
        for (xmlNodePtr c = doc->children; c && c != root; c = c->next) {
            writeTop(c);
            c->_private = &writtenMark;
        }
    }
    // A node beside the document element: whole, then a line break.
    void writeTop(xmlNodePtr c) {
        if (test && !prunedFits(c)) return;
        dump(c, 0, options.pretty);
        write("\n", 1);
    }

    // Drops what the encoding cannot hold from a node about to be written; false when the node
    // itself goes. A CDATA section it cannot hold is written as text (the tree save's copy
    // turns it into a text node).
    bool prunedFits(xmlNodePtr& c) {
        switch (c->type) {
        case XML_ELEMENT_NODE:
            if (!test->fitsName(c->ns, c->name)) return false;
            pruneInside(c, *test, true);
            return true;
        case XML_COMMENT_NODE: return test->fits(c->content);
        case XML_PI_NODE: return test->fits(c->name) && test->fits(c->content);
        case XML_DTD_NODE: return test->fits(c->name);
        case XML_CDATA_SECTION_NODE:
            if (!test->fits(c->content)) {
                xmlNodePtr text = xmlNewDocText(c->doc, c->content);
                xmlReplaceNode(c, text);
                xmlFreeNode(c);
                c = text;
            }
            return true;
        default: return true;
        }
    }

    // Writes the start tag of an element with children under the open parent and opens it.
    void start(xmlNodePtr e, const Open* parent) {
        const int level = parent ? parent->level + 1 : 0;
        const bool parentFormat = parent ? parent->format : options.pretty;
        bool silent = parent && parent->silent;
        if (!silent && test && !test->fitsName(e->ns, e->name)) silent = true;
        const bool format = parentFormat && !hasTextChild(e);
        if (!silent) {
            // Attributes the encoding cannot name are never written; namespace declarations it cannot
            // name are left out of the tag (elements below may still refer to them).
            std::vector<xmlNsPtr> keptOut;
            if (test) {
                for (xmlAttrPtr a = e->properties; a;) {
                    xmlAttrPtr next = a->next;
                    if (!test->fitsName(a->ns, a->name)) xmlRemoveProp(a);
                    a = next;
                }
                for (xmlNsPtr* link = &e->nsDef; *link;) {
                    if (test->fits((*link)->prefix)) {
                        link = &(*link)->next;
                        continue;
                    }
                    keptOut.push_back(*link);
                    *link = (*link)->next;
                }
            }
            if (parent && parentFormat) writeIndent(level);
            // The element without its children comes out as "<name attributes/>": its start tag,
            // once "/>" is ">".
            xmlNodePtr children = e->children;
            xmlNodePtr last = e->last;
            e->children = e->last = nullptr;
            QByteArray tag;
            if (xmlOutputBufferPtr piece = xmlOutputBufferCreateIO(&appendBytes, nullptr, &tag, converter())) {
                xmlDocPtr doc = e->doc;
                const xmlChar* saved = doc->encoding;
                doc->encoding = reinterpret_cast<const xmlChar*>(encoding.constData());
                xmlNodeDumpOutput(piece, doc, e, level, 0, encoding.constData());
                doc->encoding = saved;
                xmlOutputBufferClose(piece);
            }
            e->children = children;
            e->last = last;
            for (auto it = keptOut.rbegin(); it != keptOut.rend(); ++it) {
                (*it)->next = e->nsDef;
                e->nsDef = *it;
            }
            if (tag.endsWith("/>")) tag.chop(2);
            tag += format ? ">\n" : ">";
            // Already in the output encoding: straight to the file, after what the buffer holds.
            xmlOutputBufferFlush(out);
            SaveSink::write(&sink, tag.constData(), int(tag.size()));
        }
        e->_private = &openMark;
        chain.push_back({e, level, format, silent, nullptr});
    }
    static int appendBytes(void* context, const char* data, int length) {
        static_cast<QByteArray*>(context)->append(data, length);
        return length;
    }

    // The node is written: it stays as a stand-in of its name, what it held is freed.
    void retire(xmlNodePtr c) {
        c->_private = &writtenMark;
        if (c->type == XML_ELEMENT_NODE) {
            pool.release(c->children);
            c->children = c->last = nullptr;
            pool.releaseProps(c->properties);
            c->properties = nullptr;
        } else if (c->type == XML_TEXT_NODE || c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE ||
                   c->type == XML_CDATA_SECTION_NODE) {
            xmlNodeSetContent(c, nullptr);
        }
    }

    // Writes the children of the open element e up to stop (all of them for none), closing open
    // ones on the way.
    void writeChildren(xmlNodePtr e, xmlNodePtr stop) {
        Open* o = find(e);
        const Open at = *o;
        for (xmlNodePtr c = at.done ? at.done->next : e->children; c && c != stop;) {
            xmlNodePtr next = c->next;
            if (openNode(c)) {
                close(c, at);
            } else if (!writtenNode(c)) {
                if (!at.silent && (!test || prunedFits(c))) {
                    if (at.format && (c->type == XML_ELEMENT_NODE || c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE))
                        writeIndent(at.level + 1);
                    writeNode(c, at.level + 1, at.format);
                    if (at.format) write("\n", 1);
                }
                retire(c);
            }
            find(e)->done = c;
            c = next;
        }
    }

    // Writes the rest of the open element c and its end tag; parent: the element it is in.
    void close(xmlNodePtr c, const Open& parent) {
        writeChildren(c, nullptr);
        const Open o = *find(c);
        if (!o.silent) {
            if (o.format) writeIndent(o.level);
            QByteArray tag = "</";
            if (c->ns && c->ns->prefix) tag += QByteArray(reinterpret_cast<const char*>(c->ns->prefix)) + ':';
            tag += reinterpret_cast<const char*>(c->name);
            tag += '>';
            write(tag.constData(), int(tag.size()));
            if (parent.format) write("\n", 1);
        }
        chain.pop_back();
        retire(c);
    }

    void flushTo(xmlDocPtr doc, xmlNodePtr target) {
        std::vector<xmlNodePtr> path;
        for (xmlNodePtr n = target; n && n->type != XML_DOCUMENT_NODE; n = n->parent) {
            if (writtenNode(n)) raiseWritten();
            path.push_back(n);
        }
        std::reverse(path.begin(), path.end());
        xmlNodePtr root = xmlDocGetRootElement(doc);
        if (path.empty() || path.front() != root || target->type != XML_ELEMENT_NODE)
            raise(QStringLiteral("Узел XML не принадлежит документу"));
        if (!byteWise) return;
        writeHead(doc, root);
        for (size_t i = 0; i < path.size(); ++i) {
            xmlNodePtr e = path[i];
            if (!openNode(e)) {
                // An element without children has no start tag of its own ("<name/>"): it opens later.
                if (!e->children) return;
                start(e, i == 0 ? nullptr : find(path[i - 1]));
            }
            writeChildren(e, i + 1 < path.size() ? path[i + 1] : nullptr);
        }
    }

    // The rest of the document once its head is out.
    void finish(xmlDocPtr doc) {
        xmlNodePtr root = xmlDocGetRootElement(doc);
        if (!root) return;
        if (!openNode(root) && root->children) start(root, nullptr);
        if (openNode(root)) {
            const Open top{nullptr, -1, true, false, nullptr};
            close(root, top);
        } else {
            writeTop(root);  // no children: "<name/>"
            root->_private = &writtenMark;
        }
        for (xmlNodePtr c = root->next; c; c = c->next) {
            writeTop(c);
            c->_private = &writtenMark;
        }
    }
};

void dropStream(DocHolder& holder) {
    StreamState* s = holder.stream;
    holder.stream = nullptr;
    s->closeOutput();
    s->file.cancel();
    delete s;
}

void guardStreamInsert(DocHolder& holder, void* parentNode, void* childNode, void* referenceNode) {
    const xmlNodePtr parent = N(parentNode);
    const xmlNodePtr child = N(childNode);
    requireUnwritten(child);
    if (referenceNode) requireUnwritten(N(referenceNode));
    if (parent->type == XML_DOCUMENT_NODE) return;  // after the document element: written at the end
    if (writtenNode(parent)) raiseWritten();
    if (openNode(parent) && StreamState::textLike(child) && holder.stream) {
        // A text among the children of an element written indented would change how its written
        // part looks.
        const StreamState::Open* o = holder.stream->find(parent);
        if (o && o->format) raiseWritten();
    }
}

}  // namespace xmldetail

using xmldetail::StreamState;

bool XmlDocument::beginSave(const QString& path, const XmlSaveOptions& options) {
    if (!d_) return false;
    if (d_->stream || d_->streamed) raise(QStringLiteral("Документ XML уже записывается"));
    d_->error.clear();
    auto* s = new StreamState(path, options, d_->pool);
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(s->encoding.constData());
    const bool known = handler != nullptr;
    if (handler) xmlCharEncCloseFunc(handler);
    if (!known || !s->file.open()) {
        d_->error = QStringLiteral("Не удаётся записать файл ") + path + QStringLiteral(": ") +
                    (known ? s->file.errorText() : QStringLiteral("неизвестная кодировка"));
        s->file.cancel();
        delete s;
        return false;
    }
    d_->stream = s;
    return true;
}

bool XmlDocument::isStreaming() const { return d_ && d_->stream; }

void XmlDocument::flushTo(const XmlNode& open) {
    if (!d_ || !d_->stream) return;
    if (open.isNull()) raiseNothing();
    if (open.doc_ != d_) raise(QStringLiteral("Узел XML не принадлежит документу"));
    // Records of detached nodes that are in the tree again go: the tree may free them from now on.
    std::erase_if(d_->loose, [](xmlNodePtr n) { return n->parent != nullptr; });
    d_->stream->flushTo(d_->doc, N(open.node_));
    if (d_->stream->headWritten) d_->streamed = true;
}

void XmlDocument::cancelSave() {
    if (d_ && d_->stream) dropStream(*d_);
}

namespace {

// The check of what reached the disk before it replaces the file (XmlSaveOptions::readBack).
bool writtenWellFormed(const QByteArray& written, QString& reason) {
    QString error;
    // Blanks only is no document (found without a trimmed copy of the whole text).
    const bool blank = std::all_of(written.cbegin(), written.cend(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    if (blank || !wellFormedBytes(written, error)) {
        reason = QStringLiteral("записанный документ не читается (") +
                 (error.isEmpty() ? QStringLiteral("документ пуст") : error) + u')';
        return false;
    }
    return true;
}

}  // namespace

QByteArray XmlDocument::toBytes(const XmlSaveOptions& options) const {
    if (!d_) return {};
    QByteArray out;
    SaveSink sink(&out, nullptr, crlfFor(options));
    serialise(d_->doc, options, sink);
    return out;
}

bool XmlDocument::save(const QString& path, const XmlSaveOptions& options) {
    if (!d_) return false;
    if (d_->streamed && !d_->stream) raise(QStringLiteral("Документ XML уже записан"));
    d_->error.clear();
    std::unique_ptr<StreamState> own;
    StreamState* s = d_->stream;
    if (s) {
        if (path != s->path) raise(QStringLiteral("Документ XML записывается в другой файл: ") + s->path);
        d_->stream = nullptr;
        own.reset(s);
    } else {
        own = std::make_unique<StreamState>(path, options, d_->pool);
        s = own.get();
        if (!s->file.open()) {
            d_->error = QStringLiteral("Не удаётся записать файл ") + path + QStringLiteral(": ") + s->file.errorText();
            return false;
        }
    }
    const XmlSaveOptions& o = s->options;
    bool serialised = false;
    if (s->headWritten) {
        std::erase_if(d_->loose, [](xmlNodePtr n) { return n->parent != nullptr; });  // as flushTo
        s->finish(d_->doc);
        serialised = s->closeOutput();
    } else {
        // Serialised straight into the file: no copy of the whole text in memory.
        serialised = serialise(d_->doc, o, s->sink);
        s->closeOutput();
    }
    bool ok = s->sink.finish();
    if (ok && serialised && o.tap) o.tap->finished();
    if (ok && o.readBack) {
        // What reached the disk is read back and parsed before it replaces the file.
        ok = s->file.commit(writtenWellFormed);
    } else if (ok && !serialised) {
        // Without the read-back an output libxml2 could not finish is refused here.
        s->file.cancel();
        d_->error = QStringLiteral("Не удаётся записать файл ") + path +
                    QStringLiteral(": записанный документ не читается (документ пуст)");
        return false;
    } else if (ok) {
        ok = s->file.commit();
    }
    if (!ok) {
        d_->error = QStringLiteral("Не удаётся записать файл ") + path + QStringLiteral(": ") + s->file.errorText();
        s->file.cancel();
        return false;
    }
    return true;
}

QString XmlDocument::toString(bool pretty) const {
    XmlSaveOptions o;
    o.declaration = false;
    o.pretty = pretty;
    o.crlf = false;
    QString s = QString::fromUtf8(toBytes(o));
    while (s.endsWith(u'\n')) s.chop(1);
    return s;
}

}  // namespace platform
