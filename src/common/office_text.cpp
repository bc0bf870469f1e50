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

}  // namespace tavOffice
