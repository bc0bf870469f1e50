#include "geometry/coords/coords_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include "app/common/numbers.h"
#include "app/common/text.h"

namespace coordsxml {
namespace {

std::shared_ptr<_xmlDoc> own(xmlDocPtr doc) { return std::shared_ptr<_xmlDoc>(doc, xmlFreeDoc); }

const xmlChar* X(const QByteArray& utf8) { return reinterpret_cast<const xmlChar*>(utf8.constData()); }

QString fromXml(const xmlChar* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

}  // namespace

Element Element::Create(const QString& name) {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    doc->encoding = xmlStrdup(BAD_CAST "UTF-8");  // text is written as it is, not as character references
    xmlNodePtr node = xmlNewDocNode(doc, nullptr, X(name.toUtf8()), nullptr);
    xmlDocSetRootElement(doc, node);
    return Element(own(doc), node);
}

Element Element::Parse(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    xmlDocPtr doc = xmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return {};
    auto holder = own(doc);
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) return {};
    return Element(holder, root);
}

QString Element::name() const { return node_ ? fromXml(node_->name) : QString(); }

QList<Element> Element::children() const {
    QList<Element> out;
    if (!node_) return out;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) out.append(Element(doc_, c));
    return out;
}

Element Element::firstChild(const QString& name) const {
    if (!node_) return {};
    QByteArray n = name.toUtf8();
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, X(n))) return Element(doc_, c);
    return {};
}

Element Element::append(const Element& child) {
    if (!node_ || child.isNull()) return {};
    xmlNodePtr copy = xmlDocCopyNode(child.node_, doc_.get(), 1);
    if (!copy) return {};
    xmlAddChild(node_, copy);
    return Element(doc_, copy);
}

bool Element::hasAttribute(const QString& name) const {
    return node_ && xmlHasProp(node_, X(name.toUtf8())) != nullptr;
}

QString Element::attribute(const QString& name) const {
    if (!node_) return {};
    xmlChar* v = xmlGetProp(node_, X(name.toUtf8()));
    if (!v) return {};
    QString s = fromXml(v);
    xmlFree(v);
    return s;
}

void Element::setAttribute(const QString& name, const QString& value) {
    if (node_) xmlSetProp(node_, X(name.toUtf8()), X(value.toUtf8()));
}

QString Element::toString() const {
    if (!node_) return {};
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    if (!out) return {};
    xmlNodeDumpOutput(out, doc_.get(), node_, 0, 0, "UTF-8");
    xmlOutputBufferFlush(out);
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                                  static_cast<qsizetype>(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    return s;
}

QString GetAttr(const Element& element, const QString& name, const QString& defaultValue) {
    if (element.isNull() || !element.hasAttribute(name)) return defaultValue;
    return element.attribute(name);
}

void SetAttr(Element& element, const QString& name, const QString& value) {
    QString text = Servis::RemoveRS(value);
    if (text.isEmpty()) return;
    element.setAttribute(name, text);
}

void SetAttr(Element& element, const QString& name, double value) { SetAttr(element, name, Servis::NumText(value)); }

}  // namespace coordsxml
