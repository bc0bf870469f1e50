#include "model/rules/name_sort.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numbers.h"
#include "platform/codec.h"

namespace Servis {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A plain decimal number: sign, digits, one separator with digits, an exponent; blanks around.
bool looksNumeric(const QString& text) {
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    while (n > i && text[n - 1].isSpace()) --n;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
        qsizetype exp = 0;
        while (i < n && isDigit(text[i])) ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == n;
}

// The characters' codes of the lower-cased name in Windows-1251.
QByteArray textKey(const QString& name) { return platform::toCp1251(name.toLower()); }

// -1 when a is below b at the first differing character within the shorter length, 1 above,
// 0 when no character there differs.
int compareCodes(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const auto* pa = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.constData());
    for (qsizetype i = 0; i < n; ++i)
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    return 0;
}

}  // namespace

bool NameSortNumber(const QString& name, double& value) {
    if (!looksNumeric(name)) return false;
    double v = 0;
    if (!TryStrToDbl(name.trimmed(), v) || !std::isfinite(v)) return false;
    // Whole numbers by rounding halves to even (the default rounding mode of the platform).
    value = std::nearbyint(v);
    return true;
}

QList<qsizetype> NameSortOrder(const QStringList& names, const std::function<void(qsizetype)>& progress) {
    struct Numeric {
        double value;
        qsizetype at;
    };
    QList<Numeric> numbers;
    QList<qsizetype> texts;   // positions, in the order of the text list L
    QList<QByteArray> keys;   // their keys, alongside
    for (qsizetype i = 0; i < names.size(); ++i) {
        double v = 0;
        if (NameSortNumber(names[i], v)) {
            numbers.append({v, i});
        } else {
            QByteArray key = textKey(names[i]);
            qsizetype place = texts.size();
            for (qsizetype t = 0; t < keys.size(); ++t) {
                if (compareCodes(key, keys[t]) < 0) {
                    place = t;
                    break;
                }
            }
            texts.insert(place, i);
            keys.insert(place, std::move(key));
        }
        if (progress) progress(i + 1);
    }
    std::stable_sort(numbers.begin(), numbers.end(), [](const Numeric& a, const Numeric& b) { return a.value < b.value; });
    QList<qsizetype> order;
    order.reserve(names.size());
    for (const Numeric& n : numbers) order.append(n.at);
    order.append(texts);
    return order;
}

}  // namespace Servis
