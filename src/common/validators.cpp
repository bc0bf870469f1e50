#include "common/validators.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include "common/numbers.h"
#include "common/text.h"

namespace Servis {

namespace {

bool IsDigits(const QString& text) {
    qint32 v = 0;
    return IsLongText(text, v, true);
}

bool IsDigitChar(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool IsEndsWithOne(qint32 number) {
    const QString t = QString::number(number);
    return !t.endsWith(QStringLiteral("11")) && t.endsWith(u'1');
}

bool IsSnilsFormat(const QString& text) {
    return text.size() == 14 && IsDigits(text.mid(0, 3)) && text[3] == u'-' && IsDigits(text.mid(4, 3)) &&
           text[7] == u'-' && IsDigits(text.mid(8, 3)) && text[11] == u' ' && IsDigits(text.mid(12, 2));
}

QString SnilsToDigits(const QString& text) {
    QString t = text;
    t.remove(u'-');
    t.remove(u' ');
    return t;
}

QString DigitsToSnils(const QString& text) {
    return text.mid(0, 3) + u'-' + text.mid(3, 3) + u'-' + text.mid(6, 3) + u' ' + text.mid(9);
}

bool IsAttestatFormat(const QString& text) {
    if (text.size() <= 6) return false;
    const QStringList parts = text.split(u'-');
    return parts.size() == 3 && parts[0].size() == 2 && parts[1].size() == 2 && IsDigits(parts[0]) &&
           IsDigits(parts[1]) && IsDigits(parts[2]);
}

bool IsOgrnFormat(const QString& text) {
    if (text.size() != 13) return false;
    const QChar first = text[0];
    if (first != u'1' && first != u'2' && first != u'5') return false;
    return IsDigits(text.mid(1, 6)) && IsDigits(text.mid(7, 6));
}

bool MatchesPattern(const QString& text, const QString& pattern) {
    const QRegularExpression re(pattern);
    if (!re.isValid()) return false;
    return re.match(text).hasMatch();
}

bool IsEmailFormat(const QString& text) {
    return MatchesPattern(text, QStringLiteral("^[a-zA-Z0-9][\\w.-]*[a-zA-Z0-9]@[\\w.-]*[a-zA-Z0-9]\\.[a-zA-Z]{2,7}$"));
}

bool IsAccountNumberFormat(const QString& text, bool dotted) {
    if (dotted) return MatchesPattern(text, QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.(([0-3])|([3][0-9]))\\.[0-9]+$"));
    return MatchesPattern(text, QStringLiteral("^[0-9]{1,40}$"));
}

bool IsZoneNumberKind(const QString& text, bool kind) {
    const QStringList parts = TrimText(text).split(u'.');
    if (parts.size() >= 4) return kind && TrimText(parts[2]) == QStringLiteral("1");
    qsizetype first = 0, last = text.size() - 1;
    while (first < text.size() && !IsDigitChar(text[first])) ++first;
    while (last >= first && !IsDigitChar(text[last])) --last;
    QStringList groups;
    QString current;
    for (qsizetype i = first; i <= last; ++i) {
        if (IsDigitChar(text[i])) {
            current += text[i];
        } else if (!current.isEmpty()) {
            groups.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty()) groups.append(current);
    if (groups.size() < 4) return false;
    return kind ? groups[2] == QStringLiteral("7") : groups[2].size() < 5;
}

QColor MarkColor(bool valid) {
    if (!valid) return QColor(255, 0, 0);
    return QGuiApplication::palette().color(QPalette::Text);
}

}  // namespace Servis
