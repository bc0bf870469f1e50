#pragma once
// The element operations the coordinate-system records use, over the platform's XML layer:
// a new element in a document of its own, and attributes read and written by the rules of the
// records (no length limits, no normalising, empty values not written). These two helpers give
// way to the settings layer's element helpers once those exist.

#include <QString>

#include "platform/xml.h"

namespace coordsxml {

using Element = platform::XmlNode;

// A new element named name, the document element of a new document of its own.
Element NewElement(const QString& name);
// The document element of an XML text; nothing when the text is not well-formed.
Element ParseElement(const QString& text);

// The attribute's text, or the default when the element is nothing or has no such attribute.
QString GetAttr(const Element& element, const QString& name, const QString& defaultValue);
// Sets the attribute: character 30 removed; an empty text is not written.
void SetAttr(Element& element, const QString& name, const QString& value);
// A number written as the program writes numbers (decimal comma, 15 significant digits).
void SetAttr(Element& element, const QString& name, double value);

}  // namespace coordsxml
