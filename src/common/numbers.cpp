#include "common/numbers.h"
#include "common/number_chars.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "common/error.h"
#include "common/state.h"

namespace Servis {
namespace {

// A finite non-zero number as its 15 significant decimal digits: value = 0.d1..d15 * 10^(exp+1).
struct Decimal {
    bool negative = false;
    std::string digits;  // 15 digits, the first non-zero
    int exp = 0;         // power of ten of the first digit
};

// The sign, digits and exponent of a text "-d.ddde+xx" from std::to_chars.
Decimal parseScientific(const char* p, const char* end) {
    Decimal d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    if (p != end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exp);
    return d;
}

Decimal decompose(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    return parseScientific(buf, r.ptr);
}

// The value's 15 significant digits as NumText shows them (up to trailing zeros), from the
// shortest text that reads back as the value when it has at most 15 digits: the value lies within half a unit
// in its last place of that text, far nearer than half a unit of the 15th digit, so the text is
// also its 15-digit rounding. Longer texts, and subnormal values (whose last place is coarse),
// go through decompose.
Decimal shortDigits(double v) {
    if (std::fabs(v) >= std::numeric_limits<double>::min()) {
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        Decimal d = parseScientific(buf, r.ptr);
        if (d.digits.size() <= 15) return d;
    }
    return decompose(v);
}

// NumText of a value from 1e-4 to 1e15 whose shortest text has at most 15 significant digits,
// straight from the shortest fixed-point text: with the power of ten of the first digit given by
// the value, the fewest characters are the fewest digits, so its digits are those of shortDigits,
// and it is laid out as NumText lays out such a value (no exponent, no trailing zeros after the
// point). 0 for any other value (the caller takes the long way); sepAt as for NumTextChars.
int shortFixedChars(double value, char* out, int& sepAt) {
    const double a = std::fabs(value);
    if (!(a >= 1e-4 && a < 1e15)) return 0;
    const auto r = std::to_chars(out, out + kNumTextChars, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return 0;
    int significant = 0, point = -1;
    bool leading = true;
    for (const char* p = out; p != r.ptr; ++p) {
        if (*p == '.') point = static_cast<int>(p - out);
        else if (*p >= '0' && *p <= '9' && !(leading && *p == '0')) leading = false, ++significant;
    }
    if (significant > 15) return 0;
    sepAt = point;
    return static_cast<int>(r.ptr - out);
}

double parseC(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The number rounded to n decimals as an integer mantissa text M (value = M * 10^-n).
// Empty when the value rounds to zero.
std::string roundedMantissa(const Decimal& d, int n, bool bankers) {
    int keep = d.exp + 1 + n;
    if (keep >= static_cast<int>(d.digits.size())) {
        std::string m = d.digits;
        m.append(static_cast<size_t>(keep - static_cast<int>(d.digits.size())), '0');
        return m;
    }
    if (keep < 0) return {};
    char first = d.digits[static_cast<size_t>(keep)];
    bool restNonZero = false;
    for (size_t i = static_cast<size_t>(keep) + 1; i < d.digits.size(); ++i)
        if (d.digits[i] != '0') restNonZero = true;
    bool up;
    if (first > '5') up = true;
    else if (first < '5') up = false;
    else if (restNonZero || !bankers) up = true;
    else up = keep > 0 && ((d.digits[static_cast<size_t>(keep) - 1] - '0') % 2 == 1);
    std::string m = d.digits.substr(0, static_cast<size_t>(keep));
    if (up) {
        int i = static_cast<int>(m.size()) - 1;
        while (i >= 0 && m[static_cast<size_t>(i)] == '9') m[static_cast<size_t>(i--)] = '0';
        if (i < 0) m.insert(m.begin(), '1');
        else ++m[static_cast<size_t>(i)];
    }
    size_t nz = m.find_first_not_of('0');
    if (nz == std::string::npos) return {};
    return m.substr(nz);
}

// 10^-5 .. 10^19 at index 0 .. 24: for k >= 0 the power 10^k is exact; below, the nearest double.
constexpr double kPow10Wide[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

QString sep() {
    const QString& s = startup().DecimalSeparator;
    return s.isEmpty() ? QStringLiteral(",") : s;
}

bool isBlank(char16_t c) { return QChar(c).isSpace(); }
// Callers hand over ASCII only.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Strict number syntax: [spaces][sign]digits[sep digits][e[sign]digits][spaces], the separator
// being "," or "."; at least one mantissa digit.
template <class Ch>
bool parseNumber(const Ch* text, qsizetype n, double& out, bool& overflow) {
    overflow = false;
    char small[64];
    std::string large;
    char* s = small;
    if (n >= static_cast<qsizetype>(sizeof small)) {
        large.resize(static_cast<size_t>(n) + 1);
        s = large.data();
    }
    qsizetype len = 0;
    qsizetype i = 0;
    while (i < n && isBlank(text[i])) ++i;
    while (n > i && isBlank(text[n - 1])) --n;
    if (i >= n) return false;
    auto digit = [&](qsizetype k) { return text[k] >= Ch('0') && text[k] <= Ch('9'); };
    if (text[i] == Ch('+') || text[i] == Ch('-')) s[len++] = static_cast<char>(text[i++]);
    int mantDigits = 0;
    while (i < n && digit(i)) {
        s[len++] = static_cast<char>(text[i++]);
        ++mantDigits;
    }
    if (i < n && (text[i] == Ch(',') || text[i] == Ch('.'))) {
        s[len++] = '.';
        ++i;
        while (i < n && digit(i)) {
            s[len++] = static_cast<char>(text[i++]);
            ++mantDigits;
        }
    }
    if (mantDigits == 0) return false;
    if (i < n && (text[i] == Ch('e') || text[i] == Ch('E'))) {
        s[len++] = 'e';
        ++i;
        if (i < n && (text[i] == Ch('+') || text[i] == Ch('-'))) s[len++] = static_cast<char>(text[i++]);
        int expDigits = 0;
        while (i < n && digit(i)) {
            s[len++] = static_cast<char>(text[i++]);
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    const char* b = s;
    if (*b == '+') ++b;
    auto r = std::from_chars(b, s + len, out);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars reports underflow too; only a huge magnitude is an overflow
        std::string t(b, static_cast<const char*>(s + len));
        double v = std::strtod(t.c_str(), nullptr);
        if (std::isinf(v)) {
            overflow = true;
            return false;
        }
        out = v;
        return true;
    }
    return r.ec == std::errc();
}

// Either separator counts as the program's when that is "," or "."; with any other setting
// every text reads as 0.
bool separatorReads() {
    const QString& ds = startup().DecimalSeparator;
    return ds.size() == 1 && (ds[0] == u',' || ds[0] == u'.');
}

template <class Ch>
double strToDbl(const Ch* text, qsizetype n) {
    if (n == 0) return 0;
    if (!separatorReads()) return 0;
    double v = 0;
    bool overflow = false;
    if (!parseNumber(text, n, v, overflow)) Raise(overflow ? Err::Overflow : Err::TypeMismatch);
    return v;
}

// ---- The numbers of stored lines, read in one pass over their bytes

// Exact powers of ten: a whole number of at most 53 bits times or over one of them is the double
// nearest to the decimal, as from_chars reads it (one rounding of exact operands).
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr quint64 kExactMantissa = quint64(1) << 53;

enum class Scan { Number, Bad, Overflow, NotAscii };

bool isAsciiByte(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Past the first byte that does not fit the syntax: a byte outside ASCII from there on sends the
// line through its decoded text (which may trim it as a blank), else the text is no number.
Scan failAt(const char* text, qsizetype at, qsizetype n) {
    for (qsizetype k = at; k < n; ++k)
        if (!isAsciiByte(text[k])) return Scan::NotAscii;
    return Scan::Bad;
}

// The number of text[i..n), i at its first non-blank byte, with parseNumber's syntax and value.
// The digits gather into a whole number as they are read; a number of at most 19 significant
// digits whose whole number fits 53 bits and whose power of ten is exact is that quotient or
// product, the rest go through parseNumber.
Scan scanNumber(const char* text, qsizetype i, qsizetype n, double& out) {
    const qsizetype start = i;
    const auto digit = [&](qsizetype k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    quint64 m = 0;
    int significant = 0;  // digits in m, from its first non-zero one
    int scale = 0;        // the power of ten of m's last digit
    int mantDigits = 0;
    bool exact = true;
    const auto take = [&](unsigned d) {
        if (significant == 0 && d == 0) return;
        if (significant == 19) {
            exact = false;
            return;
        }
        m = m * 10 + d;
        ++significant;
    };
    // Once a digit does not fit (exact false) the scale no longer matters: parseNumber reads it.
    for (; digit(i); ++i, ++mantDigits) take(static_cast<unsigned>(text[i] - '0'));
    if (i < n && (text[i] == ',' || text[i] == '.')) {
        ++i;
        for (; digit(i); ++i, ++mantDigits) {
            take(static_cast<unsigned>(text[i] - '0'));
            if (exact) --scale;
        }
    }
    if (mantDigits == 0) return failAt(text, i, n);
    int exp = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        const qsizetype expStart = i;
        for (; digit(i); ++i)
            if (exp < 100000) exp = exp * 10 + (text[i] - '0');
        if (i == expStart) return failAt(text, i, n);
        if (expNegative) exp = -exp;
    }
    const qsizetype end = i;
    while (i < n && isBlank(text[i])) ++i;
    if (i != n) return failAt(text, i, n);
    const int power = scale + exp;
    if (exact && m <= kExactMantissa && power >= -22 && power <= 22) {
        const double v = power >= 0 ? static_cast<double>(m) * kExactPow10[power] : static_cast<double>(m) / kExactPow10[-power];
        out = negative ? -v : v;
        return Scan::Number;
    }
    bool overflow = false;
    if (parseNumber(text + start, end - start, out, overflow)) return Scan::Number;
    return overflow ? Scan::Overflow : Scan::Bad;
}

// What a line's scan answers: true for a number, false for a line to read decoded; the errors
// raised as StrToDbl raises them.
bool scanAnswer(Scan scan) {
    switch (scan) {
    case Scan::Number: return true;
    case Scan::Overflow: Raise(Err::Overflow);
    case Scan::Bad: Raise(Err::TypeMismatch);
    case Scan::NotAscii: break;
    }
    return false;
}

template <class T>
T toIntegral(double v) {
    if (!std::isfinite(v)) Raise(Err::Overflow);
    double r = std::nearbyint(v);  // halves to even under the default rounding mode
    if (r < static_cast<double>(std::numeric_limits<T>::min()) || r > static_cast<double>(std::numeric_limits<T>::max()))
        Raise(Err::Overflow);
    return static_cast<T>(r);
}

double numberForConversion(const QString& text) {
    if (text.trimmed().isEmpty()) Raise(Err::TypeMismatch);
    return StrToDbl(text);
}

double numberForConversion(QLatin1StringView text) {
    if (text.trimmed().isEmpty()) Raise(Err::TypeMismatch);
    return StrToDbl(text);
}

}  // namespace

namespace rounding_detail {

double RoundDecimalOnText(double value, int digits, bool bankers) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
    const int n = ClampDigits(digits);
    Decimal d = decompose(value);
    std::string m = roundedMantissa(d, n, bankers);
    if (m.empty()) return 0.0;
    std::string t = (d.negative ? "-" : "") + m + "e-" + std::to_string(n);
    return parseC(t);
}

double TruncateOnText(double value, int digits) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
    const int n = ClampDigits(digits);
    // The value's own 15-digit text cut after n decimals: a value whose text is an exact decimal
    // (1265,1 held as the double just below it) keeps that decimal. The text of value * 10^n
    // would carry the product's error into its last digits and cut one unit too far.
    const Decimal d = decompose(value);
    const int keep = d.exp + 1 + n;
    if (keep <= 0) return 0.0;
    std::string m = d.digits.substr(0, static_cast<size_t>(std::min(keep, static_cast<int>(d.digits.size()))));
    m.append(static_cast<size_t>(std::max(0, keep - static_cast<int>(d.digits.size()))), '0');
    if (m.find_first_not_of('0') == std::string::npos) return 0.0;
    return parseC((d.negative ? "-" : "") + m + "e-" + std::to_string(n));
}

}  // namespace rounding_detail

double RoundBySetting(double value, int digits) { return RoundByType(settings().bytOkruglType, value, digits); }

QString FormatTwoDecimals(double value) {
    // Away from a half at the third decimal the 15-digit text rounds to two decimals as the
    // value times 100 rounds to its nearest whole number (RoundDecimal's shortcut, on the same
    // bounds): the digits come straight from that whole number. Reports write a length per side.
    using namespace rounding_detail;
    const double s = value * 100;
    const double a = s < 0 ? -s : s;
    if (a < kBinaryLimit) {
        const double whole = static_cast<double>(static_cast<qint64>(a));
        const double fraction = a - whole;
        if (__builtin_fabs(fraction - 0.5) > kNearHalf * a) {
            qint64 m = static_cast<qint64>(whole) + (fraction > 0.5 ? 1 : 0);
            const bool negative = value < 0 && m != 0;
            char digits[24];
            int n = 0;
            do {
                digits[n++] = static_cast<char>('0' + m % 10);
                m /= 10;
            } while (m > 0);
            while (n < 3) digits[n++] = '0';
            char head[24];
            int w = 0;
            if (negative) head[w++] = '-';
            for (int i = n - 1; i >= 2; --i) head[w++] = digits[i];
            // The characters written in place: the text is made at its length once.
            const QString& configured = startup().DecimalSeparator;
            const QStringView separator = configured.isEmpty() ? QStringView(u",") : QStringView(configured);
            QString out(w + separator.size() + 2, Qt::Uninitialized);
            QChar* at = out.data();
            for (int i = 0; i < w; ++i) *at++ = QLatin1Char(head[i]);
            for (const QChar c : separator) *at++ = c;
            *at++ = QLatin1Char(digits[1]);
            *at = QLatin1Char(digits[0]);
            return out;
        }
    }
    return Format(value, QStringLiteral("0.00"));
}
QString FormatTwoDecimals2(double value) { return FormatTwoDecimals(value); }

double StrToDbl(const QString& text) { return strToDbl(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }
double StrToDbl(QLatin1StringView text) { return strToDbl(text.data(), text.size()); }

bool LineStrToDbl(const char* text, qsizetype n, double& value) {
    value = 0;
    if (n == 0 || !separatorReads()) return true;
    qsizetype i = 0;
    while (i < n && isBlank(text[i])) ++i;
    if (i == n) Raise(Err::TypeMismatch);
    return scanAnswer(scanNumber(text, i, n, value));
}

bool LineWholeValue(const char* text, qsizetype n, double& value) {
    qsizetype i = 0;
    while (i < n && isBlank(text[i])) ++i;
    if (i == n) Raise(Err::TypeMismatch);
    // A first byte outside ASCII may be a blank of the decoded line.
    if (!isAsciiByte(text[i])) return false;
    value = 0;
    if (!separatorReads()) return true;
    return scanAnswer(scanNumber(text, i, n, value));
}

bool LineToBool(const char* text, qsizetype n, bool& value) {
    qsizetype i = 0, j = n;
    while (i < j && isBlank(text[i])) ++i;
    while (j > i && isBlank(text[j - 1])) --j;
    // A byte outside ASCII at either end may be a blank of the decoded line, around "True".
    if (i < j && (!isAsciiByte(text[i]) || !isAsciiByte(text[j - 1]))) return false;
    const QLatin1StringView word(text + i, j - i);
    // Most flags are "0" or "1": only a word of four or five letters is compared.
    if (word.size() == 4 && word.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (word.size() == 5 && word.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    double v = 0;
    if (!LineWholeValue(text, n, v)) return false;
    value = v != 0;
    return true;
}

bool TryStrToDbl(const QString& text, double& value) {
    try {
        value = StrToDbl(text);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

bool IsLongText(const QString& text, qint32& value, bool nonNegative) {
    Q_UNUSED(nonNegative);  // a text with a sign never passes
    if (text.isEmpty()) return false;
    qint64 n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + (c.unicode() - u'0');
        if (n > std::numeric_limits<qint32>::max()) return false;
    }
    value = static_cast<qint32>(n);
    return true;
}

qint32 LongFromText(const QString& text, bool nonNegative) {
    qint32 v = 0;
    return IsLongText(text, v, nonNegative) ? v : 0;
}

qint16 BoolTo10(bool flag) { return flag ? 1 : 0; }

bool DateNotAfter(const QDateTime& date1, const QDateTime& date2) { return date1.date() <= date2.date(); }

QString CommaToPoint(const QString& text) {
    QString t = text;
    t.replace(u',', u'.');
    return t;
}

QString PointToComma(const QString& text) {
    QString t = text;
    t.replace(u'.', u',');
    return t;
}

namespace {

// NumText of a value from 1e-4 to 1e15 that is a short decimal (a coordinate to the millimetre,
// say), without a search for its shortest digits. With k the most decimals for which the value's
// last binary place is at most a quarter of 10^-k, only one decimal with k places can read back
// as the value, and the whole number nearest to value * 10^k is it when one does: so when that
// number over 10^k is the value, it is the shortest text (a shorter one is a decimal with k
// places too) with its trailing zeros dropped. 0 for any other value, and for more than 15
// significant digits (the caller takes the long way); sepAt as for NumTextChars.
int shortDecimalChars(double value, char* out, int& sepAt) {
    const double a = std::fabs(value);
    if (!(a >= 1e-4 && a < 1e15)) return 0;
    int len = 0;
    if (value < 0) out[len++] = '-';
    // A whole number (a missing height, say) is its digits.
    const auto whole = static_cast<quint64>(a);
    if (static_cast<double>(whole) == a)
        return static_cast<int>(std::to_chars(out + len, out + kNumTextChars, whole).ptr - out);
    // 2^(e-1) <= a < 2^e, so the last binary place is 2^(e-53).
    const int e = static_cast<int>(std::bit_cast<quint64>(a) >> 52) - 1022;
    // 10^k <= 2^(51-e): the scaled value stays under 2^51 and within 1/8 of its whole number.
    int k = ((51 - e) * 78913) >> 18;  // floor((51 - e) * log10(2)), exact over this range
    if (k > 19) k = 19;
    const double scale = kPow10Wide[k + 5];
    const auto scaled = static_cast<quint64>(a * scale + 0.5);
    if (static_cast<double>(scaled) / scale != a) return 0;
    // The k decimals under the whole part: a decimal that reads back as a value below the next
    // whole number is below it (whole numbers this small are doubles themselves).
    quint64 decimals = scaled - whole * static_cast<quint64>(scale);
    if (decimals == 0) {
        k = 0;
    } else {
        // Trailing zeros dropped in steps: there are at most 15 (the value's decimals and its
        // whole digits stay under 2^51 together).
        if (decimals % 100000000 == 0) decimals /= 100000000, k -= 8;
        if (decimals % 10000 == 0) decimals /= 10000, k -= 4;
        if (decimals % 100 == 0) decimals /= 100, k -= 2;
        if (decimals % 10 == 0) decimals /= 10, k -= 1;
    }
    const int start = len;
    len = static_cast<int>(std::to_chars(out + len, out + kNumTextChars, whole).ptr - out);
    // More than 15 significant digits: those of the whole part and the decimals, or of the
    // decimals alone (without their leading zeros) under 1.
    if (whole > 0 ? len - start + k > 15 : decimals >= 1000000000000000ULL) return 0;
    if (k == 0) return len;
    sepAt = len;
    out[len++] = '.';
    for (int i = k; i > 0; --i) {
        out[len + i - 1] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    return len + k;
}

int numTextChars(double value, char* out, int& sepAt, bool shortest) {
    sepAt = -1;
    int len = 0;
    auto put = [&](const char* t) {
        while (*t) out[len++] = *t++;
    };
    if (std::isnan(value)) {
        put("NaN");
        return len;
    }
    if (std::isinf(value)) {
        put(value > 0 ? "Inf" : "-Inf");
        return len;
    }
    if (value == 0) {
        put("0");
        return len;
    }
    if (shortest) {
        if (const int decimal = shortDecimalChars(value, out, sepAt); decimal > 0) return decimal;
        const int fixed = shortFixedChars(value, out, sepAt);
        if (fixed > 0) return fixed;
    }
    Decimal d = shortest ? shortDigits(value) : decompose(value);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int nd = static_cast<int>(d.digits.size());
    const char* digits = d.digits.c_str();
    if (d.negative) out[len++] = '-';
    const double a = std::fabs(value);
    if (a >= 1e15 || a < 1e-4) {
        out[len++] = digits[0];
        if (nd > 1) {
            sepAt = len;
            out[len++] = '.';
            put(digits + 1);
        }
        put(d.exp < 0 ? "E-" : "E+");
        const int e = std::abs(d.exp);
        if (e < 10) out[len++] = '0';
        const auto r = std::to_chars(out + len, out + len + 8, e);
        return static_cast<int>(r.ptr - out);
    }
    const int intDigits = d.exp + 1;
    if (intDigits <= 0) {
        out[len++] = '0';
        sepAt = len;
        out[len++] = '.';
        for (int k = 0; k < -intDigits; ++k) out[len++] = '0';
        put(digits);
    } else if (nd <= intDigits) {
        put(digits);
        for (int k = nd; k < intDigits; ++k) out[len++] = '0';
    } else {
        for (int k = 0; k < intDigits; ++k) out[len++] = digits[k];
        sepAt = len;
        out[len++] = '.';
        put(digits + intDigits);
    }
    return len;
}

}  // namespace

int NumTextChars(double value, char* out, int& sepAt) { return numTextChars(value, out, sepAt, true); }

int rounding_detail::NumTextCharsOnText(double value, char* out, int& sepAt) {
    return numTextChars(value, out, sepAt, false);
}

QString NumText(double value) {
    char buf[kNumTextChars];
    int sepAt = -1;
    const int len = NumTextChars(value, buf, sepAt);
    QString out = QString::fromLatin1(buf, len);
    if (sepAt >= 0) out.replace(sepAt, 1, sep());
    return out;
}

double SingleToDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 7);
    double v = 0;
    std::from_chars(buf, r.ptr, v);
    return v;
}

double NumTextValue(double value) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
    const double a = std::fabs(value);
    if (a >= 1e-5 && a < 1e15) {
        // a * 10^k with 15 digits before the point, from an exact power of ten: the product
        // is within 1/16 of the exact one, so away from a half it rounds as the text does.
        int e = static_cast<int>(std::floor(std::log10(a)));
        if (a < kPow10Wide[e + 5]) --e;
        else if (e + 6 < static_cast<int>(std::size(kPow10Wide)) && a >= kPow10Wide[e + 6]) ++e;
        const double scale = kPow10Wide[14 - e + 5];
        const double s = a * scale;
        const double whole = std::floor(s);
        if (std::fabs(s - whole - 0.5) > 0.125) {
            const double r = (s - whole > 0.5 ? whole + 1 : whole) / scale;
            return value < 0 ? -r : r;
        }
    }
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    double v = 0;
    std::from_chars(buf, r.ptr, v);
    return v;
}

namespace {

// The digits Format writes for a numeric run of minInt "0"s before the point and fracMax places
// after it (fracMin of them always shown): the whole part without its leading zeros (padded to
// minInt), the decimals without trailing zeros beyond fracMin. Both fit the strings' own room for
// the usual numbers, so nothing is allocated.
void formatParts(double value, int minInt, int fracMin, int fracMax, bool& negative, std::string& intPart,
                 std::string& fracPart) {
    std::string m;
    negative = false;
    if (std::isfinite(value) && value != 0) {
        Decimal d = decompose(value);
        negative = d.negative;
        m = roundedMantissa(d, fracMax, false);
    }
    if (m.empty()) negative = false;
    if (static_cast<int>(m.size()) < fracMax + 1) m.insert(0, static_cast<size_t>(fracMax + 1) - m.size(), '0');
    const size_t split = m.size() - static_cast<size_t>(fracMax);
    const size_t nz = m.find_first_not_of('0');
    intPart.assign(m, nz == std::string::npos || nz >= split ? split : nz, std::string::npos);
    intPart.resize(intPart.size() - static_cast<size_t>(fracMax));
    if (static_cast<int>(intPart.size()) < minInt) intPart.insert(0, static_cast<size_t>(minInt) - intPart.size(), '0');
    fracPart.assign(m, split, std::string::npos);
    while (static_cast<int>(fracPart.size()) > fracMin && !fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
}

}  // namespace

int FormatChars(double value, int minInt, int fracMin, int fracMax, char* out) {
    fracMax = std::clamp(fracMax, 0, 15);
    fracMin = std::clamp(fracMin, 0, fracMax);
    minInt = std::clamp(minInt, 0, 15);
    bool negative = false;
    std::string intPart, fracPart;
    formatParts(value, minInt, fracMin, fracMax, negative, intPart, fracPart);
    int len = 0;
    if (negative) out[len++] = '-';
    std::memcpy(out + len, intPart.data(), intPart.size());
    len += static_cast<int>(intPart.size());
    if (!fracPart.empty()) {
        out[len++] = '.';
        std::memcpy(out + len, fracPart.data(), fracPart.size());
        len += static_cast<int>(fracPart.size());
    }
    if (intPart.empty() && fracPart.empty()) out[len++] = '0';
    return len;
}

QString Format(double value, const QString& pattern) {
    // The pattern as a literal prefix, the numeric run and a literal suffix, read in place.
    const QStringView p(pattern);
    qsizetype b = 0;
    while (b < p.size() && p[b] != u'0' && p[b] != u'#' && p[b] != u'.') ++b;
    qsizetype e = b;
    while (e < p.size() && (p[e] == u'0' || p[e] == u'#' || p[e] == u'.')) ++e;
    const QStringView run = p.sliced(b, e - b);
    const qsizetype dot = run.indexOf(u'.');
    const QStringView ip = dot < 0 ? run : run.left(dot);
    const QStringView fp = dot < 0 ? QStringView() : run.sliced(dot + 1);
    const int minInt = static_cast<int>(ip.count(u'0'));
    int fracMax = static_cast<int>(fp.size());
    int fracMin = static_cast<int>(fp.count(u'0'));
    if (fracMax > 15) fracMax = 15;
    if (fracMin > fracMax) fracMin = fracMax;

    bool negative = false;
    std::string intPart, fracPart;
    formatParts(value, minInt, fracMin, fracMax, negative, intPart, fracPart);
    const QString separator = fracPart.empty() ? QString() : sep();
    QString out;
    out.reserve(b + 2 + qsizetype(intPart.size()) + separator.size() + qsizetype(fracPart.size()) + (p.size() - e));
    out += p.left(b);
    if (negative) out += u'-';
    out += QLatin1StringView(intPart.data(), qsizetype(intPart.size()));
    if (!fracPart.empty()) {
        out += separator;
        out += QLatin1StringView(fracPart.data(), qsizetype(fracPart.size()));
    }
    if (intPart.empty() && fracPart.empty()) out += u'0';
    out += p.sliced(e);
    return out;
}

qint16 ToInt16(const QString& text) { return toIntegral<qint16>(numberForConversion(text)); }
qint32 ToInt32(const QString& text) { return toIntegral<qint32>(numberForConversion(text)); }
quint8 ToByte(const QString& text) { return toIntegral<quint8>(numberForConversion(text)); }
qint16 ToInt16(double value) { return toIntegral<qint16>(value); }
qint32 ToInt32(double value) { return toIntegral<qint32>(value); }
quint8 ToByte(double value) { return toIntegral<quint8>(value); }

bool ToBool(const QString& text) {
    QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
    return numberForConversion(t) != 0;
}

qint16 ToInt16(QLatin1StringView text) { return toIntegral<qint16>(numberForConversion(text)); }
qint32 ToInt32(QLatin1StringView text) { return toIntegral<qint32>(numberForConversion(text)); }
quint8 ToByte(QLatin1StringView text) { return toIntegral<quint8>(numberForConversion(text)); }

bool ToBool(QLatin1StringView text) {
    const QLatin1StringView t = text.trimmed();
    if (t.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0) return false;
    return numberForConversion(t) != 0;
}

QString BoolText(bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

qint32 RoundPixel(double value) {
    constexpr double kLimit = 1e9;
    if (std::isnan(value)) return 0;
    if (value > kLimit) return static_cast<qint32>(kLimit);
    if (value < -kLimit) return static_cast<qint32>(-kLimit);
    return static_cast<qint32>(std::nearbyint(value));
}

double ScreenWorldX(double value, bool toWorld) {
    const ViewTransform& v = view();
    if (toWorld) return v.ViewWorldX0 + v.ViewScale * (v.ViewScreenY0 - value);
    if (v.ViewScale == 0) return 0;
    return (v.ViewWorldX0 - value) / v.ViewScale + v.ViewScreenY0;
}

double ScreenWorldY(double value, bool toWorld) {
    const ViewTransform& v = view();
    if (toWorld) return v.ViewWorldY0 + v.ViewScale * (value - v.ViewScreenX0);
    if (v.ViewScale == 0) return 0;
    return (value - v.ViewWorldY0) / v.ViewScale + v.ViewScreenX0;
}

}  // namespace Servis
