#include "settings/xml_helpers.h"
#include "settings/xml_chars.h"

#include <algorithm>

#include "common/error.h"
#include "common/formulas.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "platform/xml_utf8.h"

namespace tavXML {

namespace {

// The name without its prefix, in place.
QStringView LocalPart(const QString& name) { return QStringView(name).sliced(name.indexOf(u':') + 1); }

bool IsNameRule(const QString& name) { return LocalPart(name).contains(u"name", Qt::CaseInsensitive); }

bool IsExactlyName(const QString& name) { return LocalPart(name).compare(u"name", Qt::CaseInsensitive) == 0; }

QString Normalise(const QString& text) { return Servis::CleanString(text, 0, true); }

XmlNode FindSibling(const XmlNode& parent, const QString& first, const QString& second) {
    for (const QString& wanted : {first, second}) {
        if (wanted.isEmpty()) continue;
        for (XmlNode c = parent.firstChild(); c; c = c.nextSibling())
            if (c.isElement() && c.name() == wanted) return c;
    }
    return {};
}

// A new element of that name appended as the parent's last child.
XmlNode NewLastChild(const XmlNode& parent, const QString& name) {
    if (parent.isElement()) return XmlNode(parent).appendElement(name);
    return XmlNode(parent).appendChild(parent.ownerDocument().createElement(name));
}

// The text SetAttr writes for the value: cut, normalised when asked and cleaned (a Boolean's as it is).
QString AttrText(const Value& value, qint32 maxLength, bool normalise) {
    QString text = value.text();
    if (value.isBoolean()) return text;
    if (maxLength > 0 && text.size() > maxLength) text.truncate(maxLength);
    if (normalise) text = Normalise(text);
    return RemoveControlChars(text);
}

void WriteAttr(const XmlNode& element, const QString& name, const QString& text, qint16 minLength, bool writeEmpty) {
    if (text.size() > minLength) XmlNode(element).setAttribute(name, text);
    else if (text.isEmpty() && writeEmpty) XmlNode(element).setAttribute(name, QString());
}

XmlNode NewChildBefore(const XmlNode& parent, const QString& name, const QString& first, const QString& second) {
    XmlNode element = parent.ownerDocument().createElement(name);
    return XmlNode(parent).insertBefore(element, FindSibling(parent, first, second));
}

}  // namespace

QString Value::text() const {
    switch (type_) {
        case Type::Missing: return {};
        case Type::Text: return text_;
        case Type::Integer: return QString::number(int_);
        case Type::Number: return Servis::NumText(double_);
        case Type::Boolean: return Servis::BoolText(bool_);
    }
    return {};
}

bool IsValuePresent(const Value& value) { return !value.isMissing() && !Servis::TrimText(value.text()).isEmpty(); }

QString RemoveControlChars(const QString& text) {
    // Nearly every value is clean: it is answered as it is, without a copy.
    const auto control = [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; };
    if (std::none_of(text.cbegin(), text.cend(), control)) return text;
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') t += c;
    return t;
}

XmlNode GetOrAddChild(const XmlNode& parent, const QString& name) {
    if (parent.isNull()) Servis::Raise(Err::ObjectNotSet);
    XmlNode found = parent.selectSingleNode(name);
    if (found && found.isElement()) return found;
    return NewLastChild(parent, name);
}

XmlNode SetChildText(const XmlNode& parent, const QString& name, const Value& value, qint16 minLength, qint32 maxLength,
                     bool* written, bool skipIfEmpty, bool reuseExisting, bool normalise, bool formulaGlyphs) {
    if (written) *written = false;
    if (skipIfEmpty && !IsValuePresent(value)) return {};
    if (parent.isNull()) Servis::Raise(Err::ObjectNotSet);
    XmlNode element;
    if (reuseExisting) {
        XmlNode found = parent.selectSingleNode(name);
        if (found && found.isElement()) element = found;
    }
    if (!element) element = NewLastChild(parent, name);
    if (value.isMissing()) return element;
    QString text = value.text();
    if (text.size() <= minLength) return element;
    if (maxLength > 0 && text.size() > maxLength) text.truncate(maxLength);
    if (normalise || IsNameRule(name)) {
        text = Normalise(text);
        if (Servis::project().bytProjectType == 1 && IsExactlyName(name)) {
            text.replace(u'ё', u'е');
            text.replace(u'Ё', u'Е');
        }
    }
    text = RemoveControlChars(text);
    if (formulaGlyphs) text = Servis::FormulaToSymbols(text);
    element.setText(text);
    if (written) *written = true;
    return element;
}

XmlNode InsertChildBefore(const XmlNode& parent, const QString& name, const QString& firstSibling,
                          const QString& secondSibling, const Value& value, qint16 minLength, qint32 maxLength,
                          bool* written, bool skipIfEmpty) {
    if (written) *written = false;
    if (skipIfEmpty && !IsValuePresent(value)) return {};
    if (parent.isNull()) Servis::Raise(Err::ObjectNotSet);
    XmlNode element = NewChildBefore(parent, name, firstSibling, secondSibling);
    if (value.isMissing()) return element;
    QString text = value.text();
    if (text.size() <= minLength) return element;
    if (maxLength > 0 && text.size() > maxLength) text.truncate(maxLength);
    element.setText(RemoveControlChars(text));
    if (written) *written = true;
    return element;
}

XmlNode GetOrInsertChild(const XmlNode& parent, const QString& name, const QString& firstSibling,
                         const QString& secondSibling) {
    if (parent.isNull()) Servis::Raise(Err::ObjectNotSet);
    XmlNode found = parent.selectSingleNode(name);
    if (found && found.isElement()) return found;
    return NewChildBefore(parent, name, firstSibling, secondSibling);
}

void SetAttr(const XmlNode& element, const QString& name, Value& value, qint16 minLength, qint32 maxLength,
             bool writeEmpty, bool normalise) {
    if (element.isNull()) Servis::Raise(Err::ObjectNotSet);
    const QString text = AttrText(value, maxLength, normalise);
    if (!value.isBoolean()) value = Value(text);
    WriteAttr(element, name, text, minLength, writeEmpty);
}

void SetAttr(const XmlNode& element, const QString& name, const Value& value, qint16 minLength, qint32 maxLength,
             bool writeEmpty, bool normalise) {
    if (element.isNull()) Servis::Raise(Err::ObjectNotSet);
    WriteAttr(element, name, AttrText(value, maxLength, normalise), minLength, writeEmpty);
}

void SetAttrChars(const XmlNode& element, const QString& name, std::string_view text, qint16 minLength,
                  qint32 maxLength) {
    // Bytes of ASCII characters other than controls: SetAttr's clean-up leaves them as they are.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && (u >= 0x20 || u == '\t' || u == '\n' || u == '\r');
    });
    if (!plain) {
        SetAttr(element, name, Value(QString::fromUtf8(text.data(), qsizetype(text.size()))), minLength, maxLength);
        return;
    }
    if (element.isNull()) Servis::Raise(Err::ObjectNotSet);
    if (maxLength > 0 && text.size() > size_t(maxLength)) text = text.substr(0, size_t(maxLength));
    if (qsizetype(text.size()) > minLength) platform::setAttributeUtf8(element, name, text);
}

void ReplaceOrAppendChild(const XmlNode& parent, const XmlNode& child) {
    if (parent.isNull() || child.isNull()) return;
    XmlNode target = parent;
    XmlNode existing = parent.selectSingleNode(child.name());
    if (existing) target.replaceChild(child, existing);
    else target.appendChild(child);
}

void RemoveChild(const XmlNode& element, const QString& path) {
    if (element.isNull()) Servis::Raise(Err::ObjectNotSet);
    XmlNode node = element.selectSingleNode(path);
    if (node.isNull() || node.parent().isNull()) Servis::Raise(Err::ObjectNotSet);
    node.parent().removeChild(node);
}

bool IsImportOKS(int importKind, bool ownBuildingDocument) {
    return importKind == 6 || importKind == 7 || importKind == 11 || importKind == 12 || ownBuildingDocument;
}

}  // namespace tavXML
