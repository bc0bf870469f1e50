#include "reports/office/xnode.h"

#include <libxml/xmlreader.h>

#include <QHash>

#include <memory>

#include "platform/xml.h"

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

// The canonical name of the reader's current node (element or attribute).
QString canonicalName(xmlTextReaderPtr r, Namespaces& extra) {
    const QString uri = fromXml(xmlTextReaderConstNamespaceUri(r));
    const QString local = fromXml(xmlTextReaderConstLocalName(r));
    if (uri.isEmpty()) return local;
    const auto known = prefixByUri().constFind(uri);
    if (known != prefixByUri().constEnd()) return *known + u':' + local;
    QString prefix = fromXml(xmlTextReaderConstPrefix(r));
    if (prefix.isEmpty()) prefix = QStringLiteral("ns") + QString::number(extra.size() + 1);
    if (!extra.contains(prefix) && !standardNamespaces().contains(prefix)) extra.insert(prefix, uri);
    return prefix + u':' + local;
}

struct ReaderFree {
    void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

}  // namespace

bool parseXml(const QByteArray& bytes, XNode& root, Namespaces& extra, QString& reason) {
    platform::xmlReady();
    std::unique_ptr<xmlTextReader, ReaderFree> reader(
        xmlReaderForMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET));
    if (!reader) {
        reason = QStringLiteral("не удаётся разобрать XML");
        return false;
    }
    xmlTextReaderPtr r = reader.get();
    root = XNode{};
    std::vector<XNode*> stack;
    bool haveRoot = false;
    int rc;
    while ((rc = xmlTextReaderRead(r)) == 1) {
        const int type = xmlTextReaderNodeType(r);
        switch (type) {
        case XML_READER_TYPE_ELEMENT: {
            XNode el;
            el.name = canonicalName(r, extra);
            const bool empty = xmlTextReaderIsEmptyElement(r);
            while (xmlTextReaderMoveToNextAttribute(r) == 1) {
                if (xmlTextReaderIsNamespaceDecl(r)) continue;
                QString n = canonicalName(r, extra);
                el.attrs.emplace_back(std::move(n), fromXml(xmlTextReaderConstValue(r)));
            }
            xmlTextReaderMoveToElement(r);
            XNode* placed;
            if (stack.empty()) {
                if (haveRoot) {
                    reason = QStringLiteral("в документе больше одного корневого элемента");
                    return false;
                }
                root = std::move(el);
                haveRoot = true;
                placed = &root;
            } else {
                stack.back()->kids.push_back(std::move(el));
                placed = &stack.back()->kids.back();
            }
            if (!empty) stack.push_back(placed);
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            if (!stack.empty()) stack.pop_back();
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
            if (stack.empty()) break;
            XNode* parent = stack.back();
            // Blanks between elements are indentation, except inside paragraphs.
            if ((type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) &&
                !parent->name.startsWith(u"text:"))
                break;
            const QString t = fromXml(xmlTextReaderConstValue(r));
            if (!parent->kids.empty() && parent->kids.back().isText())
                parent->kids.back().text += t;
            else
                parent->kids.push_back(XNode{QString(), t, {}, {}});
            break;
        }
        case XML_READER_TYPE_DOCUMENT_TYPE:
            reason = QStringLiteral("документ содержит объявление типа (DTD) и внешние сущности, они не допускаются");
            return false;
        case XML_READER_TYPE_ENTITY_REFERENCE:
        case XML_READER_TYPE_ENTITY:
            reason = QStringLiteral("документ ссылается на сущности, они не допускаются");
            return false;
        default:
            break;
        }
    }
    if (rc != 0 || !haveRoot) {
        const xmlError* err = xmlGetLastError();
        QString why = err && err->message ? QString::fromUtf8(err->message).trimmed() : QString();
        reason = QStringLiteral("ошибка XML") +
                 (err && err->line > 0 ? QStringLiteral(" в строке ") + QString::number(err->line) : QString()) +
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
