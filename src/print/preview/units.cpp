#include "print/preview/units.h"

#include <QLocale>
#include <array>
#include <cmath>

#include "common/numbers.h"
#include "platform/error.h"

namespace PrintPreviewUnits {

double TwipsPerUnit(qint32 code, bool horizontal, double twipsPerPixel) {
    switch (code) {
    case kTwips: return 1;
    case kPoints: return 20;
    case kPixels: return twipsPerPixel;
    case kCharacters: return horizontal ? 120 : 240;
    case kInches: return 1440;
    case kMillimetres: return 1440 / 25.4;
    case kCentimetres: return 1440 / 2.54;
    default: break;
    }
    throw AppError(Err::TypeMismatch, QStringLiteral("Единица измерения %1 не поддерживается").arg(code));
}

double LeadingNumber(const QString& text) {
    QByteArray digits;
    bool seenDigit = false, seenPoint = false, seenExp = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        const char a = c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\0';
        if (a >= '0' && a <= '9') {
            digits += a;
            seenDigit = true;
        } else if ((a == '+' || a == '-') &&
                   (digits.isEmpty() || digits.endsWith('E'))) {
            digits += a;
        } else if (a == '.' && !seenPoint && !seenExp) {
            digits += a;
            seenPoint = true;
        } else if ((a == 'e' || a == 'E' || a == 'd' || a == 'D') && seenDigit && !seenExp) {
            digits += 'E';
            seenExp = true;
        } else {
            break;
        }
    }
    // A dangling exponent or sign reads as what stands before it.
    while (!digits.isEmpty() && (digits.endsWith('E') || digits.endsWith('+') || digits.endsWith('-')))
        digits.chop(1);
    if (!seenDigit) return 0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0;
}

double LocaleNumber(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok) throw AppError(Err::TypeMismatch, QStringLiteral("Несоответствие типа: «%1» не число").arg(text));
    return v;
}

int WholePixel(double value) { return static_cast<int>(std::nearbyint(value)); }

float Round3(double value) { return static_cast<float>(Servis::RoundDecimal(value, 3, true)); }

QString NormalizeText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(u'\n', u'\r');
    t.remove(QChar(u'\0'));
    t.replace(u'\t', QStringLiteral("     "));
    return t;
}

qint16 CharSetFromCodePage(const QString& codePage) {
    struct Row {
        const char16_t* page;
        qint16 charset;
    };
    static constexpr std::array<Row, 12> kRows{{{u"932", 128},
                                                {u"936", 134},
                                                {u"949", 129},
                                                {u"950", 136},
                                                {u"1250", 238},
                                                {u"1251", 204},
                                                {u"1252", 0},
                                                {u"1253", 161},
                                                {u"1254", 162},
                                                {u"1255", 177},
                                                {u"1256", 178},
                                                {u"1257", 186}}};
    for (const auto& r : kRows)
        if (codePage == QStringView(r.page)) return r.charset;
    return 0;
}

qint16 CharSetFromLocale() { return CharSetFromCodePage(QStringLiteral("1251")); }

}  // namespace PrintPreviewUnits
