#pragma once
// The element helpers through which every XML writer builds its documents: find or create a
// child in the parent's own document, write a value as text or attribute after a fixed clean-up
// (length limits, optional skip of empty values, whitespace normalisation, removal of control
// characters, optional formula glyphs), and keep the schema's order of elements.
//
// Names are the element and attribute names as the caller's document writes them, prefix
// included ("tns:Parcel"); a name used for a lookup is a path relative to the parent (see
// platform/xml.h), so a plain name finds the first child element of that name.
// None of the helpers catches errors: a failure of the document (an invalid name, a path that
// selects nothing in RemoveChild) raises AppError to the caller.
//
// Typical writer code:
//     XmlNode parcel = tavXML::GetOrAddChild(package, "Parcel");
//     tavXML::SetAttr(parcel, "Definition", tavXML::Value(name));
//     tavXML::SetChildText(parcel, "Name", name, 0, 255, nullptr, true);   // optional, max 255
//     tavXML::InsertChildBefore(parcel, "Area", "Location", "Utilization", area);

#include <QString>
#include <QtGlobal>

#include "common/compact_text.h"
#include "platform/xml.h"

namespace tavXML {

using platform::XmlNode;

// A value to be written: missing (the caller left it out), a text, a number or a Boolean.
// Numbers take the program's number text (decimal comma); Booleans "True" / "False".
class Value {
public:
    enum class Type { Missing, Text, Integer, Number, Boolean };

    Value() = default;
    Value(const QString& text) : type_(Type::Text), text_(text) {}
    Value(const char* utf8) : type_(Type::Text), text_(QString::fromUtf8(utf8)) {}
    Value(const CompactText& text) : type_(Type::Text), text_(text.str()) {}
    Value(bool flag) : type_(Type::Boolean), bool_(flag) {}
    Value(int number) : type_(Type::Integer), int_(number) {}
    Value(unsigned number) : type_(Type::Integer), int_(number) {}
    Value(long number) : type_(Type::Integer), int_(number) {}
    Value(long long number) : type_(Type::Integer), int_(number) {}
    Value(double number) : type_(Type::Number), double_(number) {}

    Type type() const { return type_; }
    bool isMissing() const { return type_ == Type::Missing; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool boolValue() const { return bool_; }
    // The text form; empty for a missing value.
    QString text() const;

private:
    Type type_ = Type::Missing;
    QString text_;
    bool bool_ = false;
    long long int_ = 0;
    double double_ = 0;
};

// True when the value is given and its text, without blanks at both ends, is not empty.
bool IsValuePresent(const Value& value);

// The text with every control character except TAB, LF and CR removed (the record separator
// of the project file among them).
QString RemoveControlChars(const QString& text);

// The first child element that name selects; when there is none, a new element of that name
// appended as the parent's last child.
XmlNode GetOrAddChild(const XmlNode& parent, const QString& name);

// Writes the value as the text of a child element (see the file comment):
//  - skipIfEmpty and no value present: nothing is created, the result is null;
//  - reuseExisting takes the first child of that name, else a new child is appended;
//  - a missing value, or one not longer than minLength, leaves the element without text;
//  - the value is cut to maxLength (when above 0) before it is normalised;
//  - normalise, or a name containing "name" (any case): CR, LF and TAB become blanks, the ends
//    are trimmed and runs of blanks collapse; in a technical-plan project an element named
//    "Name" also has "ё"/"Ё" written as "е"/"Е";
//  - control characters are removed; formulaGlyphs turns formula words into glyphs.
// written (when given) is true exactly when a text was set.
XmlNode SetChildText(const XmlNode& parent, const QString& name, const Value& value = Value(), qint16 minLength = 0,
                     qint32 maxLength = 0, bool* written = nullptr, bool skipIfEmpty = false,
                     bool reuseExisting = false, bool normalise = false, bool formulaGlyphs = false);

// A new element inserted before the first child named firstSibling, else before the first
// named secondSibling, else appended; an existing child of the same name is never reused.
// The value is cut to maxLength and cleaned of control characters; no normalisation.
XmlNode InsertChildBefore(const XmlNode& parent, const QString& name, const QString& firstSibling,
                          const QString& secondSibling, const Value& value = Value(), qint16 minLength = 0,
                          qint32 maxLength = 0, bool* written = nullptr, bool skipIfEmpty = false);

// The first child of that name; when there is none, a new empty one placed as InsertChildBefore places it.
XmlNode GetOrInsertChild(const XmlNode& parent, const QString& name, const QString& firstSibling,
                         const QString& secondSibling);

// Writes an attribute. The value is cut to maxLength, normalised when asked, cleaned of control
// characters (a Boolean stays a Boolean and is written "True"/"False"); it is written when its
// text is longer than minLength, or empty when writeEmpty is set and the text is empty.
// value holds the written form afterwards.
void SetAttr(const XmlNode& element, const QString& name, Value& value, qint16 minLength = 0, qint32 maxLength = 0,
             bool writeEmpty = false, bool normalise = false);
void SetAttr(const XmlNode& element, const QString& name, const Value& value, qint16 minLength = 0,
             qint32 maxLength = 0, bool writeEmpty = false, bool normalise = false);

// Replaces the parent's first child element of the child's name by the child (which may come
// from another document), or appends it. Nothing happens when either is null.
void ReplaceOrAppendChild(const XmlNode& parent, const XmlNode& child);

// Removes the node that the path selects under the element; raises when it selects nothing.
void RemoveChild(const XmlNode& element, const QString& path);

// Whether a registry document being read describes a building: the building extracts (kinds 6,
// 7, 11, 12) or the reading back of the program's own technical plan or inspection act.
bool IsImportOKS(int importKind, bool ownBuildingDocument);

}  // namespace tavXML
