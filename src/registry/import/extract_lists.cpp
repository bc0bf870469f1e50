#include <QRegularExpression>
#include <algorithm>

#include "common/error.h"
#include "model/buildings/old_number.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavXML {

namespace {

// Whether the step is a plain element name (an optional prefix and a colon before it).
bool IsPlainStep(QStringView step) {
    if (step.isEmpty()) return false;
    qsizetype colons = 0;
    for (qsizetype i = 0; i < step.size(); ++i) {
        const QChar c = step[i];
        const bool start = i == 0 || step[i - 1] == u':';
        if (c == u':') {
            if (start || i + 1 == step.size() || ++colons > 1) return false;
        } else if (!(c.isLetter() || c == u'_' || (!start && (c.isDigit() || c == u'-' || c == u'.')))) {
            return false;
        }
    }
    return true;
}

// Whether the element's written name answers the step: the name itself, or for a step without a
// prefix the name after its prefix (a file that writes the registry's elements with a prefix reads
// as one without).
bool AnswersStep(const QString& name, QStringView step) {
    if (name == step) return true;
    const qsizetype colon = name.indexOf(u':');
    return colon >= 0 && !step.contains(u':') && QStringView(name).mid(colon + 1) == step;
}

// The first element in document order at the end of the child steps from steps[k] on.
XmlNode FirstOnSteps(const XmlNode& from, const QList<QStringView>& steps, qsizetype k) {
    if (k == steps.size()) return from;
    for (XmlNode c = from.firstChild(); c; c = c.nextSibling()) {
        if (!c.isElement() || !AnswersStep(c.name(), steps[k])) continue;
        XmlNode found = FirstOnSteps(c, steps, k + 1);
        if (found) return found;
    }
    return {};
}

}  // namespace

XmlNode ExtractNode(const XmlNode& node, const QString& path) {
    if (node.isNull() || path.isEmpty()) return {};
    // Most paths are element names joined by "/": walked here, they cost no XPath evaluation,
    // whose context alone outweighs the walk. Anything else goes to XPath.
    const QList<QStringView> steps = QStringView(path).split(u'/');
    if (std::all_of(steps.begin(), steps.end(), IsPlainStep)) return FirstOnSteps(node, steps, 0);
    try {
        return node.selectSingleNode(path);
    } catch (const AppError&) {
        return {};
    }
}

QString ExtractText(const XmlNode& node, const QString& path, const QString& defaultValue) {
    const XmlNode n = ExtractNode(node, path);
    return n.isNull() ? defaultValue : n.text();
}

QDate ExtractDate(const QString& text) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([T +\\-Z].*)?$"));
    const auto m = iso.match(text.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

void UniqueImportName(ImportContext& context, tavPolygon& contour, qint32 j, bool setObozn) {
    if (contour.Name.isEmpty()) contour.Name = QStringLiteral("1");
    const QString original = contour.Name;
    const QString key = original.toCaseFolded() + QChar(0) + QString::number(j);
    const auto next = context.hashNameNext.find(key);
    const qint32 start = std::max(j, next == context.hashNameNext.end() ? j : next->second);
    contour.TestName(start, setObozn);
    if (contour.Name.size() > original.size() + 1) {
        bool ok = false;
        const qint32 used = contour.Name.mid(original.size() + 1).toInt(&ok);
        if (ok && used >= start) context.hashNameNext.insert_or_assign(key, used + 1);
    }
}

QString ReadOldNumber(const XmlNode& element, QString& list) {
    tavOldNumber entry;
    entry.TypeN = element.attribute(QStringLiteral("Type"), QStringLiteral("01"));
    entry.Number = element.attribute(QStringLiteral("Number"), QStringLiteral("-"));
    entry.DateN = ExtractDate(element.attribute(QStringLiteral("Date")));
    entry.Organ = element.attribute(QStringLiteral("Organ"));
    if (entry.IsEmpty()) return list;
    if (!list.isEmpty()) list += QChar(13);
    list += entry.Save();
    return list;
}

QString ReadOldNumbers(ImportContext& context, const XmlNode& element, const QString& name) {
    QString list;
    const XmlNode holder = ExtractNode(element, StripUnderscore(context, name));
    for (const XmlNode& child : holder.childElements()) ReadOldNumber(child, list);
    return list;
}

}  // namespace tavXML

namespace tavImportEGRN {

QStringList GetListValues(const platform::XmlNode& node, const QString& path, const QString& childPath) {
    QStringList values;
    const platform::XmlNode list = tavXML::ExtractNode(node, path);
    for (const platform::XmlNode& item : list.childElements())
        values << (childPath == QStringLiteral("-") ? item.text() : tavXML::ExtractText(item, childPath));
    return values;
}

}  // namespace tavImportEGRN
