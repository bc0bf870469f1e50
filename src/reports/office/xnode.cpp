#include "reports/office/xnode.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <QHash>

#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/xml.h"
#include "platform/xml_errors.h"
#include "platform/xml_guard.h"
#include "platform/xml_progress.h"

namespace office {

const QString* XNode::findAttr(QStringView attrName) const {
    for (const auto& [n, v] : attrs)
        if (n == attrName) return &v;
    return nullptr;
}

QString XNode::attr(QStringView attrName, const QString& fallback) const {
    const QString* v = findAttr(attrName);
    return v ? *v : fallback;
}

void XNode::setAttr(const QString& attrName, const QString& value) {
    for (auto& [n, v] : attrs)
        if (n == attrName) {
            v = value;
            return;
        }
    attrs.emplace_back(attrName, value);
}

void XNode::removeAttr(QStringView attrName) {
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        if (it->first == attrName) {
            attrs.erase(it);
            return;
        }
}

const XNode* XNode::child(QStringView childName) const {
    for (const auto& k : kids)
        if (k.name == childName) return &k;
    return nullptr;
}

XNode* XNode::child(QStringView childName) {
    for (auto& k : kids)
        if (k.name == childName) return &k;
    return nullptr;
}

XNode& XNode::ensureChild(const QString& childName) {
    if (XNode* k = child(childName)) return *k;
    kids.push_back(XNode{childName, {}, {}, {}});
    return kids.back();
}

QString XNode::allText() const {
    if (isText()) return text;
    QString out;
    for (const auto& k : kids) out += k.allText();
    return out;
}

const Namespaces& standardNamespaces() {
    static const Namespaces ns = [] {
        const QString oasis = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:");
        Namespaces n;
        n.insert(QStringLiteral("office"), oasis + QStringLiteral("office:1.0"));
        n.insert(QStringLiteral("style"), oasis + QStringLiteral("style:1.0"));
        n.insert(QStringLiteral("text"), oasis + QStringLiteral("text:1.0"));
        n.insert(QStringLiteral("table"), oasis + QStringLiteral("table:1.0"));
        n.insert(QStringLiteral("draw"), oasis + QStringLiteral("drawing:1.0"));
        n.insert(QStringLiteral("fo"), oasis + QStringLiteral("xsl-fo-compatible:1.0"));
        n.insert(QStringLiteral("xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
        n.insert(QStringLiteral("dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
        n.insert(QStringLiteral("meta"), oasis + QStringLiteral("meta:1.0"));
        n.insert(QStringLiteral("number"), oasis + QStringLiteral("datastyle:1.0"));
        n.insert(QStringLiteral("svg"), oasis + QStringLiteral("svg-compatible:1.0"));
        n.insert(QStringLiteral("chart"), oasis + QStringLiteral("chart:1.0"));
        n.insert(QStringLiteral("dr3d"), oasis + QStringLiteral("dr3d:1.0"));
        n.insert(QStringLiteral("math"), QStringLiteral("http://www.w3.org/1998/Math/MathML"));
        n.insert(QStringLiteral("form"), oasis + QStringLiteral("form:1.0"));
        n.insert(QStringLiteral("script"), oasis + QStringLiteral("script:1.0"));
        n.insert(QStringLiteral("config"), oasis + QStringLiteral("config:1.0"));
        n.insert(QStringLiteral("presentation"), oasis + QStringLiteral("presentation:1.0"));
        n.insert(QStringLiteral("of"), oasis + QStringLiteral("of:1.2"));
        n.insert(QStringLiteral("ooo"), QStringLiteral("http://openoffice.org/2004/office"));
        n.insert(QStringLiteral("ooow"), QStringLiteral("http://openoffice.org/2004/writer"));
        n.insert(QStringLiteral("oooc"), QStringLiteral("http://openoffice.org/2004/calc"));
        n.insert(QStringLiteral("xhtml"), QStringLiteral("http://www.w3.org/1999/xhtml"));
        n.insert(QStringLiteral("loext"),
                 QStringLiteral("urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0"));
        n.insert(QStringLiteral("calcext"),
                 QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"));
        n.insert(QStringLiteral("field"), QStringLiteral("urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0"));
        n.insert(QStringLiteral("tableooo"), QStringLiteral("http://openoffice.org/2009/table"));
        n.insert(QStringLiteral("drawooo"), QStringLiteral("http://openoffice.org/2010/draw"));
        n.insert(QStringLiteral("css3t"), QStringLiteral("http://www.w3.org/TR/css3-text/"));
        return n;
    }();
    return ns;
}

namespace {

const QHash<QString, QString>& prefixByUri() {
    static const QHash<QString, QString> m = [] {
        QHash<QString, QString> r;
        const Namespaces& ns = standardNamespaces();
        for (auto it = ns.begin(); it != ns.end(); ++it) r.insert(it.value(), it.key());
        return r;
    }();
    return m;
}

QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }
QString fromXml(const xmlChar* s, const xmlChar* end) {
    return QString::fromUtf8(reinterpret_cast<const char*>(s), end - s);
}

// The names met in one document: the parser hands out each name, prefix and namespace as one
// interned string for the whole document, so the three pointers stand for the canonical name.
struct NameKey {
    const xmlChar* uri;
    const xmlChar* local;
    const xmlChar* prefix;
    bool operator==(const NameKey&) const = default;
};
size_t qHash(const NameKey& k, size_t seed = 0) { return qHashMulti(seed, k.uri, k.local, k.prefix); }
struct NameKeyHash {
    std::size_t operator()(const NameKey& k) const { return qHash(k); }
};

bool isBlank(QStringView text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    return true;
}

// One pass of the parser's events into the tree.
struct TreeBuilder {
    TreeBuilder(XNode& r, Namespaces& e, xmlParserCtxtPtr c, const XNodeTaken& t) : root(r), extra(e), ctxt(c), taken(t) {}
    XNode& root;
    Namespaces& extra;
    QString reason;  // set when the document is refused
    std::vector<XNode*> stack;
    // As many as the document's names: a standard container, whose growth throws where memory
    // runs out (the failure then reaches the reader's caller instead of ending the program).
    std::unordered_map<NameKey, QString, NameKeyHash> names;
    bool haveRoot = false;
    QString pending;           // character data since the last tag
    bool pendingKept = false;  // part of it was CDATA, which is never indentation
    xmlParserCtxtPtr ctxt;
    const XNodeTaken& taken;
    std::exception_ptr failure;  // what the taker raised
    int errorCode = 0;           // the parse's first fatal error, where it ended
    int errorLine = 0;
    QString errorMessage;

    // The canonical name of an element or attribute. The few names of a document come again and
    // again: the last one met at each of a small table's places answers before the hash is asked.
    struct RecentName {
        NameKey key{nullptr, nullptr, nullptr};
        QString name;
    };
    std::array<RecentName, 64> recent;
    QString name(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
        const NameKey key{uri, local, prefix};
        const quint64 mixed = (quint64(reinterpret_cast<quintptr>(local)) ^ (quint64(reinterpret_cast<quintptr>(uri)) << 1) ^
                               (quint64(reinterpret_cast<quintptr>(prefix)) << 2)) *
                              0x9E3779B97F4A7C15ull;
        RecentName& r = recent[size_t(mixed >> 58)];
        if (r.key == key && local) return r.name;
        auto it = names.find(key);
        if (it == names.end()) it = names.emplace(key, canonical(local, prefix, uri)).first;
        r.key = key;
        r.name = it->second;
        return r.name;
    }
    QString canonical(const xmlChar* local, const xmlChar* prefixText, const xmlChar* uriText) {
        const QString uri = fromXml(uriText);
        const QString localName = fromXml(local);
        if (uri.isEmpty()) return localName;
        const auto known = prefixByUri().constFind(uri);
        if (known != prefixByUri().constEnd()) return *known + u':' + localName;
        QString prefix = fromXml(prefixText);
        if (prefix.isEmpty()) prefix = QStringLiteral("ns") + QString::number(extra.size() + 1);
        if (!extra.contains(prefix) && !standardNamespaces().contains(prefix)) extra.insert(prefix, uri);
        return prefix + u':' + localName;
    }

    // An attribute's value; the short ones (style names, value types, small numbers) repeat
    // from cell to cell and are shared.
    QString value(const xmlChar* begin, const xmlChar* end) {
        const std::string_view raw(reinterpret_cast<const char*>(begin), size_t(end - begin));
        if (raw.size() > 24) return decodedValue(begin, end);
        const auto it = values.find(raw);
        if (it != values.end()) return it->second;
        if (values.size() > 4096) values.clear();
        return values.emplace(std::string(raw), decodedValue(begin, end)).first->second;
    }
    static QString decodedValue(const xmlChar* begin, const xmlChar* end) {
        QString v = fromXml(begin, end);
        // Without entity substitution the parser hands each "&" of a value on as "&#38;".
        if (v.contains(u'&')) v.replace(QStringLiteral("&#38;"), QStringLiteral("&"));
        return v;
    }
    struct ViewHash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    std::unordered_map<std::string, QString, ViewHash, std::equal_to<>> values;

    // The character data gathered goes into the open element: blanks between elements are
    // indentation, except inside paragraphs.
    void flush() {
        if (pending.isEmpty()) return;
        if (!stack.empty() && (pendingKept || !isBlank(pending) || stack.back()->name.startsWith(QLatin1String("text:")))) {
            XNode* parent = stack.back();
            if (!parent->kids.empty() && parent->kids.back().isText()) parent->kids.back().text += pending;
            else parent->kids.push_back(XNode{QString(), pending, {}, {}});
        }
        pending.clear();
        pendingKept = false;
    }

    void refuse(const QString& why) {
        if (reason.isEmpty()) reason = why;
        xmlStopParser(ctxt);
    }

    static TreeBuilder& of(void* ctx) { return *static_cast<TreeBuilder*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

    static void error(void* ctx, xmlErrorPtr e) {
        platform::xmlStopAtFatal(e);
        TreeBuilder& b = of(ctx);
        if (!e || e->level != XML_ERR_FATAL || b.errorCode != 0) return;
        b.errorCode = e->code;
        b.errorLine = e->line;
        b.errorMessage = e->message ? QString::fromUtf8(e->message).trimmed() : QString();
    }

    // An exception may not pass through the parser's own frames (memory run out while the tree
    // grows as the document dictates, a taker's error): it is kept, the parser stopped, and raised
    // at its end.
    template <class Step>
    static void guarded(void* ctx, Step&& step) {
        TreeBuilder& b = of(ctx);
        if (b.failure) return;
        try {
            step(b);
        } catch (...) {
            b.failure = std::current_exception();
            xmlStopParser(b.ctxt);
        }
    }

    static void startElement(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int nb,
                             const xmlChar** ns, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
        guarded(ctx, [&](TreeBuilder& b) { b.start(local, prefix, uri, nb, ns, nbAttributes, nbDefaulted, attributes); });
    }
    void start(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int, const xmlChar**, int nbAttributes, int,
               const xmlChar** attributes) {
        TreeBuilder& b = *this;
        b.flush();
        XNode el;
        el.name = b.name(local, prefix, uri);
        el.attrs.reserve(size_t(nbAttributes));
        for (int i = 0; i < nbAttributes; ++i) {
            const xmlChar* const* a = attributes + 5 * i;  // local name, prefix, URI, value, its end
            el.attrs.emplace_back(b.name(a[0], a[1], a[2]), b.value(a[3], a[4]));
        }
        if (b.stack.empty()) {
            if (b.haveRoot) return b.refuse(QStringLiteral("в документе больше одного корневого элемента"));
            b.root = std::move(el);
            b.haveRoot = true;
            b.stack.push_back(&b.root);
            return;
        }
        XNode* parent = b.stack.back();
        parent->kids.push_back(std::move(el));
        b.stack.push_back(&parent->kids.back());
    }
    static void endElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        guarded(ctx, [](TreeBuilder& b) {
            b.flush();
            if (b.stack.empty()) return;
            if (b.taken && b.stack.size() > 1 && b.taken(*b.stack.back(), b.stack)) b.stack[b.stack.size() - 2]->kids.pop_back();
            b.stack.pop_back();
        });
    }
    static void characters(void* ctx, const xmlChar* text, int length) {
        guarded(ctx, [&](TreeBuilder& b) { b.pending += fromXml(text, text + length); });
    }
    static void cdata(void* ctx, const xmlChar* text, int length) {
        guarded(ctx, [&](TreeBuilder& b) {
            b.pending += fromXml(text, text + length);
            b.pendingKept = true;
        });
    }
    static void doctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        of(ctx).refuse(QStringLiteral("документ содержит объявление типа (DTD) и внешние сущности, они не допускаются"));
    }
    static xmlEntityPtr entity(void* ctx, const xmlChar* entityName) {
        if (xmlEntityPtr predefined = xmlGetPredefinedEntity(entityName)) return predefined;
        of(ctx).refuse(QStringLiteral("документ ссылается на сущности, они не допускаются"));
        return nullptr;
    }
};

struct ContextFree {
    void operator()(xmlParserCtxtPtr c) const {
        if (c->myDoc) xmlFreeDoc(c->myDoc);
        xmlFreeParserCtxt(c);
    }
};

}  // namespace

bool parseXml(const QByteArray& bytes, XNode& root, Namespaces& extra, QString& reason, const XNodeTaken& taken) {
    platform::xmlReady();
    root = XNode{};
    // What no part of an office file holds (an encoding the program does not read, a declaration
    // in a document type, a start tag of hundreds of attributes, a text of megabytes...) never
    // reaches the parser, which reads the guard's UTF-8 in pieces as the guard passes them, with
    // the read's progress.
    qint64 at = 0;
    platform::XmlGuardedInput input(
        [&](char* buffer, std::int64_t size) {
            const std::int64_t n = std::min<std::int64_t>(size, bytes.size() - at);
            std::memcpy(buffer, bytes.constData() + at, std::size_t(n));
            at += n;
            return n;
        },
        bytes.size());
    std::unique_ptr<xmlParserCtxt, ContextFree> ctxt(
        xmlCreateIOParserCtxt(nullptr, nullptr, &platform::XmlGuardedInput::read, nullptr, &input, XML_CHAR_ENCODING_NONE));
    if (!ctxt) {
        reason = QStringLiteral("не удаётся разобрать XML");
        return false;
    }
    TreeBuilder b(root, extra, ctxt.get(), taken);
    xmlSAXHandler& sax = *ctxt->sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &TreeBuilder::startElement;
    sax.endElementNs = &TreeBuilder::endElement;
    sax.characters = &TreeBuilder::characters;
    sax.ignorableWhitespace = &TreeBuilder::characters;
    sax.cdataBlock = &TreeBuilder::cdata;
    sax.internalSubset = &TreeBuilder::doctype;
    sax.externalSubset = &TreeBuilder::doctype;
    sax.getEntity = &TreeBuilder::entity;
    sax.getParameterEntity = &TreeBuilder::entity;
    sax.serror = &TreeBuilder::error;
    ctxt->_private = &b;
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    xmlParseDocument(ctxt.get());
    if (input.guard().stopped()) throw platform::xmlStoppedError();
    if (input.refused()) {
        reason = QStringLiteral("ошибка XML в строке ") + QString::number(input.guard().line()) + QStringLiteral(": ") +
                 input.guard().reason();
        return false;
    }
    if (b.failure) std::rethrow_exception(b.failure);
    if (!b.reason.isEmpty()) {
        reason = b.reason;
        return false;
    }
    if (!ctxt->wellFormed || !b.haveRoot) {
        const xmlError& last = ctxt->lastError;
        const int code = b.errorCode != 0 ? b.errorCode : last.code;
        const int line = b.errorCode != 0 ? b.errorLine : last.line;
        const QString message = b.errorCode != 0 ? b.errorMessage : last.message ? QString::fromUtf8(last.message).trimmed() : QString();
        const QByteArray utf8 = message.toUtf8();
        const char* russian = platform::XmlErrorDescription(code, utf8.constData());
        const QString why = russian ? QString::fromUtf8(russian) : message;
        reason = QStringLiteral("ошибка XML") + (line > 0 ? QStringLiteral(" в строке ") + QString::number(line) : QString()) +
                 (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        return false;
    }
    return true;
}

void appendEscaped(QString& out, QStringView text, bool inAttribute) {
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"':
            if (inAttribute) out += u"&quot;";
            else out += ch;
            break;
        case u'\n':
            if (inAttribute) out += u"&#10;";
            else out += ch;
            break;
        case u'\r': out += u"&#13;"; break;
        case u'\t':
            if (inAttribute) out += u"&#9;";
            else out += ch;
            break;
        default:
            // Characters XML does not allow are left out.
            if (ch.unicode() < 0x20 || ch.unicode() == 0xFFFE || ch.unicode() == 0xFFFF) break;
            out += ch;
        }
    }
}

void appendNode(QString& out, const XNode& node) {
    if (node.isText()) {
        appendEscaped(out, node.text, false);
        return;
    }
    out += u'<';
    out += node.name;
    for (const auto& [n, v] : node.attrs) {
        out += u' ';
        out += n;
        out += u"=\"";
        appendEscaped(out, v, true);
        out += u'"';
    }
    if (node.kids.empty()) {
        out += u"/>";
        return;
    }
    out += u'>';
    for (const auto& k : node.kids) appendNode(out, k);
    out += u"</";
    out += node.name;
    out += u'>';
}

void appendNamespaceDeclarations(QString& out, const Namespaces& extra) {
    auto add = [&out](const QString& prefix, const QString& uri) {
        out += u" xmlns:";
        out += prefix;
        out += u"=\"";
        appendEscaped(out, uri, true);
        out += u'"';
    };
    const Namespaces& ns = standardNamespaces();
    for (auto it = ns.begin(); it != ns.end(); ++it) add(it.key(), it.value());
    for (auto it = extra.begin(); it != extra.end(); ++it)
        if (!ns.contains(it.key())) add(it.key(), it.value());
}

}  // namespace office
