#include "geometry/coords/coords_xml.h"

#include "common/numbers.h"
#include "common/text.h"

namespace coordsxml {

Element NewElement(const QString& name) {
    platform::XmlDocument doc;
    return doc.setDocumentElement(doc.createElement(name));
}

Element ParseElement(const QString& text) {
    platform::XmlDocument doc;
    if (!doc.loadXml(text)) return {};
    return doc.documentElement();
}

QString GetAttr(const Element& element, const QString& name, const QString& defaultValue) {
    if (element.isNull()) return defaultValue;
    return element.findAttribute(name).value_or(defaultValue);
}

void SetAttr(Element& element, const QString& name, const QString& value) {
    QString text = Servis::RemoveRS(value);
    if (text.isEmpty()) return;
    element.setAttribute(name, text);
}

void SetAttr(Element& element, const QString& name, double value) { SetAttr(element, name, Servis::NumText(value)); }

}  // namespace coordsxml
