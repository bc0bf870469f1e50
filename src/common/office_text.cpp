#include "common/office_text.h"

namespace tavOffice {

namespace {

// Blanks are the only characters trimmed: a TAB or a line break is content.
QString TrimBlanks(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ') ++from;
    while (to > from && text.at(to - 1) == u' ') --to;
    return text.mid(from, to - from);
}

QString ReplaceBreaks(const QString& text, const QString& by) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), by);
    out.replace(u'\r', by);
    return out;
}

}  // namespace

QString TextOrDash(const QString& text) {
    return TrimBlanks(text).isEmpty() ? QStringLiteral("-") : text;
}

QString NumberOrDash(qint32 number) {
    return number == 0 ? QStringLiteral("-") : QString::number(number);
}

bool IsTextFilled(const QString& text) {
    const QString t = TrimBlanks(text);
    return !t.isEmpty() && t != u"-";
}

QString TextLF(const QString& text) { return ReplaceBreaks(text, QStringLiteral("\n")); }
QString TextComma(const QString& text) { return ReplaceBreaks(text, QStringLiteral(", ")); }
QString TextSemicolon(const QString& text) { return ReplaceBreaks(text, QStringLiteral("; ")); }

namespace {

bool IsSeparator(QChar c) { return c == u',' || c == u';'; }

// Takes the empty field whose key is at `at` out of the text; false when the key has words before
// it that are no label, to be replaced as it is.
bool DropField(QString& text, qsizetype at, qsizetype length) {
    qsizetype j = at;
    while (j > 0 && text.at(j - 1) == u' ') --j;
    qsizetype from = at;
    if (j > 0 && (text.at(j - 1) == u':' || text.at(j - 1) == u'.')) {
        // The label: back to the field before (a separator and a blank), a bracket or the line's start.
        qsizetype b = j - 1;
        while (b > 0) {
            const QChar c = text.at(b - 1);
            if (c == u'\n' || c == u'(' || ((IsSeparator(c) || c == u'.') && text.at(b) == u' ')) break;
            --b;
        }
        while (b < at && text.at(b) == u' ') ++b;
        from = b;
    } else if (j > 0 && text.at(j - 1) != u'\n' && text.at(j - 1) != u'(' && !IsSeparator(text.at(j - 1))) {
        return false;
    }
    text.remove(from, at + length - from);
    // One separator goes with the field: the one after it, else the one before it.
    qsizetype before = from;
    while (before > 0 && text.at(before - 1) == u' ') --before;
    if (from < text.size() && IsSeparator(text.at(from))) {
        qsizetype end = from + 1;
        while (end < text.size() && text.at(end) == u' ') ++end;
        text.remove(from, end - from);
    } else if (before > 0 && IsSeparator(text.at(before - 1))) {
        text.remove(before - 1, from - before + 1);
        from = before - 1;
    } else if (before > 0 && text.at(before - 1) == u'(' && from < text.size() && text.at(from) == u')') {
        qsizetype open = before - 1;
        if (open > 0 && text.at(open - 1) == u' ') --open;
        text.remove(open, from + 1 - open);
        from = open;
    } else if (before > 0 && text.at(before - 1) == u'.' && from < text.size() && text.at(from) == u'.') {
        text.remove(before, from + 1 - before);
        from = before;
    }
    // A line left with blanks only goes with its line break.
    const qsizetype lineStart = from > 0 ? text.lastIndexOf(u'\n', from - 1) + 1 : 0;
    qsizetype lineEnd = text.indexOf(u'\n', from);
    if (lineEnd < 0) lineEnd = text.size();
    if (TrimBlanks(text.mid(lineStart, lineEnd - lineStart)).isEmpty()) {
        if (lineEnd < text.size()) text.remove(lineStart, lineEnd + 1 - lineStart);
        else if (lineStart > 0) text.remove(lineStart - 1, lineEnd - lineStart + 1);
        else text.clear();
    }
    return true;
}

}  // namespace

void PutField(QString& text, const QString& key, const QString& value) {
    if (key.isEmpty()) return;
    if (!TrimBlanks(value).isEmpty()) {
        text.replace(key, value);
        return;
    }
    // The value holds blanks only, never the key: each key found from the start again.
    for (qsizetype at = text.indexOf(key), from = 0; at >= 0; at = text.indexOf(key, from)) {
        if (DropField(text, at, key.size())) {
            from = 0;
        } else {
            text.replace(at, key.size(), value);
            from = at + value.size();
        }
    }
}

}  // namespace tavOffice
