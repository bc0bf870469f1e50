#pragma once
// The few XML operations the coordinate-system records need: a new element in a document of
// its own, attributes, children and appending. A thin handle over libxml2 that keeps its
// document alive; the settings layer's element helpers take its place once they exist.

#include <QList>
#include <QString>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

namespace coordsxml {

class Element {
public:
    Element() = default;

    // A new element named name, the root of a new document of its own.
    static Element Create(const QString& name);
    // The document element of an XML text; a null element when the text is not well-formed.
    // No DTDs, no external entities, no network.
    static Element Parse(const QString& text);

    bool isNull() const { return node_ == nullptr; }
    QString name() const;
    // The element children in document order.
    QList<Element> children() const;
    // The first element child of that name; null when there is none.
    Element firstChild(const QString& name) const;
    // Appends a copy of child (and its subtree) as the last child; returns the copy.
    Element append(const Element& child);

    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);

    // The element and its subtree as XML text.
    QString toString() const;

private:
    Element(std::shared_ptr<_xmlDoc> doc, _xmlNode* node) : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<_xmlDoc> doc_;
    _xmlNode* node_ = nullptr;
};

// The attribute's text, or the default when the element is null or has no such attribute.
QString GetAttr(const Element& element, const QString& name, const QString& defaultValue);
// Sets the attribute with the rules the coordinate records use: no length limits, no
// normalising; character 30 removed; an empty text is not written.
void SetAttr(Element& element, const QString& name, const QString& value);
// A number written as the program writes numbers (decimal comma, 15 significant digits).
void SetAttr(Element& element, const QString& name, double value);

}  // namespace coordsxml
