#include "common/cadastral_numbers.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"

namespace Servis {

namespace {

// A text that converts to a number: digits, and also a sign, a decimal separator or an exponent.
bool IsNumericText(const QString& text) {
    double v = 0;
    return !text.isEmpty() && TryStrToDbl(text, v);
}

bool IsIntegerText(const QString& text, qint32& value) { return IsLongText(text, value, true); }

// "XX:YY" as the first five characters: districts and the start of every longer number.
bool HasDistrictHead(const QString& t) {
    return t.size() >= 5 && IsNumericText(t.left(2) + t.mid(3, 2)) && t.at(2) == u':';
}

bool Judge(const QString& t, qint32 mode, bool nonZero) {
    if (mode == KNParcelOrContour) return Judge(t, KNParcel, false) || Judge(t, KNContour, false);
    if (mode == KNDistrict) return t.size() == 5 && HasDistrictHead(t);
    if (t.size() < 12 || !HasDistrictHead(t) || t.at(5) != u':') return false;
    const QString r = t.mid(6);
    if (mode == KNBlock) return (r.size() == 6 || r.size() == 7) && IsNumericText(r);
    const qsizetype colon = r.indexOf(u':');  // 0-based: 6 or 7 means position 7 or 8
    if (colon != 6 && colon != 7) return false;
    const QString p = r.mid(colon + 1);
    if (mode == KNParcel) {
        qint32 value = 0;
        return IsIntegerText(p, value) && !(nonZero && value == 0);
    }
    const qsizetype open = p.indexOf(u'(');
    if (open < 1 || !p.endsWith(u')')) return false;
    return IsNumericText(p.left(open)) && IsNumericText(p.mid(open + 1, p.size() - open - 2));
}

}  // namespace

QString TestKNFormat(const QString& text, qint32 mode, bool& ok, bool nonZero) {
    ok = false;
    QString t = text;
    t.remove(u' ');
    ok = Judge(t, mode, nonZero);
    return t;
}

bool TestKN(QString& text, qint32 mode, bool nonZero) {
    bool ok = false;
    text = TestKNFormat(text, mode, ok, nonZero);
    return ok;
}

QString SplitKNTail(QString& text, QString& tail, qint32 mode) {
    if (TestKN(text, mode) || text.isEmpty()) return text;
    QString head = text;
    for (;;) {
        const qsizetype colon = head.lastIndexOf(u':');
        if (colon <= 0) return QString();
        tail = head.mid(colon + 1);
        head = head.left(colon).trimmed();
        bool ok = false;
        TestKNFormat(head, mode, ok);
        if (ok) return head;
    }
}

QString OboznKN(bool full, const QString& number, bool useDefault) {
    QString t = number;
    if (t.isEmpty() && useDefault) t = GetFirstKNIsh();
    if (t.isEmpty()) return QString();
    if (full || !t.contains(u':')) return t;
    if (!TestKN(t, KNParcelOrContour)) return t;
    return t.mid(t.lastIndexOf(u':'));
}

QString KNWithoutLeadZeros(const QString& number) {
    QString t = number;
    if (!TestKN(t, KNParcelOrContour)) return t;
    const qsizetype colon = t.lastIndexOf(u':');
    const QString part = t.mid(colon + 1);
    qsizetype zeros = 0;
    while (zeros < part.size() && part.at(zeros) == u'0') ++zeros;
    if (zeros == part.size()) return t;  // a part made only of zeros stays whole
    return t.left(colon + 1) + part.mid(zeros);
}

QString KNToPKKId(const QString& number) {
    QString t = number;
    if (t.startsWith(u'0')) t.remove(0, 1);
    for (qsizetype before = -1; before != t.size();) {
        before = t.size();
        t.replace(QStringLiteral(":0"), QStringLiteral(":"));
    }
    t.replace(QStringLiteral("::"), QStringLiteral(":0:"));
    return t;
}

bool IsKNNumberZero(const QString& text) {
    QString t = text;
    if (!TestKN(t, KNBlock)) return false;
    const QString part = t.mid(t.lastIndexOf(u':') + 1);
    for (QChar c : part)
        if (c != u'0') return false;
    return true;
}

bool IsNameON(const QString& text) { return IsKKR() && text.left(2).toUpper() == QStringLiteral("ОН"); }

QString GetFirstKNIsh() {
    const auto& list = project().collKNIsh;
    return list.isEmpty() ? QString() : list(1);
}

}  // namespace Servis
