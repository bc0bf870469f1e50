#include "common/text.h"

#include <algorithm>

#include "common/error.h"
#include "common/lists.h"

namespace Servis {
namespace {
QString replaced(const QString& text, char16_t from, char16_t to) {
    QString t = text;
    t.replace(QChar(from), QChar(to));
    return t;
}
}  // namespace

QString EncodeCR(const QString& text, bool clean) {
    if (clean) return CleanString(text, 0, false, false, false);
    return replaced(text, kCR, kBrokenBar);
}

QString DecodeCR(const QString& text) { return replaced(text, kBrokenBar, kCR); }

QString EncodeCRLF(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QString(QChar(kBrokenBar)));
    return t;
}

QString EncodeCRPipe(const QString& text, bool withTab) {
    QString t = text;
    t.replace(QChar(kCR), QChar(u'|'));
    if (withTab) t.replace(QChar(kTab), QChar(kPilcrow));
    return t;
}

QString DecodeCRPipe(const QString& text, bool withTab) {
    QString t = text;
    t.replace(QChar(u'|'), QChar(kCR));
    if (withTab) t.replace(QChar(kPilcrow), QChar(kTab));
    return t;
}

QString EncodeTabPipe(const QString& text, bool crToSpace) {
    QString t = text;
    t.replace(QChar(kTab), QChar(u'|'));
    if (crToSpace) t.replace(QChar(kCR), QChar(u' '));
    return t;
}

QString DecodeTabPipe(const QString& text) { return replaced(text, u'|', kTab); }

QString EncodeCRPilcrow(const QString& text) { return replaced(text, kCR, kPilcrow); }

QString DecodeCRPilcrow(const QString& text) { return replaced(text, kPilcrow, kCR); }

QString EncodeRS(const QString& text) {
    QString t = text;
    t.replace(QChar(kRS), QChar(kPilcrow));
    t.replace(QChar(kCR), QChar(kBrokenBar));
    return t;
}

QString DecodeRS(const QString& text) {
    QString t = text;
    t.replace(QChar(kPilcrow), QChar(kRS));
    t.replace(QChar(kBrokenBar), QChar(kCR));
    return t;
}

namespace {
inline constexpr char16_t kNestedEscape = 0x00A4;  // ¤

bool BreaksField(char16_t c) {
    return c == kTab || c == kCR || c == kLF || (c >= 28 && c <= 31) || c == kBrokenBar;
}
}  // namespace

namespace {
// Characters that reorder or hide the text around them.
bool HidesText(char16_t c) {
    return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}
}  // namespace

QString ShownText(const QString& text, qsizetype most, QChar control) {
    const qsizetype n = text.size();
    const qsizetype room = most > 0 ? most : n;
    QString out;
    out.reserve(std::min(n, room));
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            if (out.size() + 2 > room) break;
            out += text[i];
            out += text[++i];
            continue;
        }
        if (QChar::isSurrogate(c)) c = 0xFFFD;
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) c = control.unicode();
        else if (HidesText(c)) continue;
        if (out.size() + 1 > room) break;
        out += QChar(c);
    }
    return out;
}

QString CleanField(const QString& text, bool trim) {
    QString t = text;
    for (QChar& c : t)
        if (BreaksField(c.unicode())) c = u' ';
    return trim ? TrimText(t) : t;
}

QString EncodeNestedLine(const QString& line) {
    QString out;
    out.reserve(line.size() + 8);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (c == kTab) {
            out += u'|';
        } else if (c == kCR) {
            out += u' ';
        } else if (c == u'|') {
            out += QChar(kNestedEscape);
            out += u'|';
        } else if (c == kNestedEscape) {
            out += QChar(kNestedEscape);
            const char16_t next = i + 1 < line.size() ? line[i + 1].unicode() : 0;
            if (next == kTab || next == u'|' || next == kNestedEscape) out += QChar(kNestedEscape);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString DecodeNestedLine(const QString& field) {
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c == kNestedEscape && i + 1 < field.size() &&
            (field[i + 1] == QChar(u'|') || field[i + 1] == QChar(kNestedEscape))) {
            out += field[++i];
        } else if (c == u'|') {
            out += QChar(kTab);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString CleanString(const QString& text, qint32 maxLength, bool collapseSpaces, bool lowerCase, bool stripQuotes) {
    const auto isBreak = [](QChar c) { return c == QChar(kCR) || c == QChar(kLF) || c == QChar(kTab); };
    // A text with nothing to clean (the usual one, as a save writes every free text through here)
    // comes back as it is, shared, after one look at its characters.
    if (!collapseSpaces && !lowerCase && !stripQuotes && (maxLength <= 0 || text.size() <= maxLength)) {
        const qsizetype n = text.size();
        const QChar* c = text.constData();
        if (n == 0 || (c[0] != u' ' && c[n - 1] != u' ' && std::none_of(c, c + n, isBreak))) return text;
    }
    QString t = text;
    // Written through only when a break is there: most texts come out shared, uncopied.
    if (std::any_of(text.cbegin(), text.cend(), isBreak))
        for (QChar& c : t)
            if (isBreak(c)) c = u' ';
    t = TrimText(t);
    if (collapseSpaces) {
        qsizetype before;
        do {
            before = t.size();
            t.replace(QStringLiteral("  "), QStringLiteral(" "));
        } while (t.size() < before);
    }
    if (stripQuotes) t.remove(u'"');
    if (lowerCase) t = t.toLower();
    if (maxLength > 0 && t.size() > maxLength) t.truncate(maxLength);
    return t;
}

QString RemoveRS(const QString& value) {
    QString t = value;
    t.remove(QChar(kRS));
    return t;
}

QString ValidFileName(const QString& text) {
    QString t = text;
    for (QChar c : {u'*', u'|', u'\\', u':', u'"', u'<', u'>', u'?', u'/'}) t.replace(c, u'_');
    return t;
}

bool IsNotEmpty(const QString& text) { return !text.isEmpty(); }

QString TrimText(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ') ++b;
    while (e > b && text[e - 1] == u' ') --e;
    return text.mid(b, e - b);
}

QString RemoveSpaces(const QString& value) {
    QString t = value;
    t.remove(u' ');
    return t;
}

QString QuoteChar() { return QStringLiteral("\""); }

QString DelimiterChar(int index) {
    switch (index) {
        case 1: return QStringLiteral("\t");
        case 2: return QStringLiteral(" ");
        case 3: return QStringLiteral(";");
        case 4: return QStringLiteral(",");
        default: return QString();
    }
}

bool HasContourNumber(const QString& text) {
    if (!text.endsWith(u')')) return false;
    qsizetype p = text.lastIndexOf(u'(');
    if (p < 0) return false;
    // at least one character between the brackets
    if (!(p + 2 < text.size())) return false;
    return text[p + 1].isDigit() && text[p + 1].unicode() < 128;
}

QString LeftOfBracket(const QString& text) {
    qsizetype p = text.indexOf(u'(');
    return p < 0 ? text : text.left(p);
}

QString TextBeforeBracket(const QString& text) {
    qsizetype p = text.indexOf(u'(');
    return p <= 0 ? text : text.left(p);
}

QString SetListLine(const QString& list, const QString& item, int n) {
    OrderedCollection<QString> lines = StringToColl(list, QStringLiteral("\r"));
    if (n < 1 || n > lines.Count()) Raise(Err::OutOfRange);
    if (lines(n) != QStringLiteral("0") && item == QStringLiteral("1")) return list;
    lines(n) = item;
    return CollToString(lines, QStringLiteral("\r"), false);
}

QString ListovText(qint32 n) {
    QString t = QString::number(n) + QStringLiteral(" лист");
    int last = static_cast<int>(n % 10);
    int tens = static_cast<int>((n / 10) % 10);
    if (last == 0 || last >= 5 || (n > 10 && tens == 1)) t += QStringLiteral("ов");
    else if (last == 1) return t;
    else t += QStringLiteral("а");
    return t;
}

}  // namespace Servis
