// The DXF document: the pair reader, the structural checks, the header, tables and handles, and
// the writer that puts back every unchanged pair with the bytes it was read with.

#include "cad/dxf/dxf_document.h"

#include <QFile>
#include <QFileInfo>
#include <bit>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/text.h"
#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/codec.h"
#include "platform/error.h"

namespace dxf {

namespace {

QByteArray trimmed(QByteArrayView v) {
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t')) --e;
    return v.sliced(b, e - b).toByteArray();
}

// The blanks around a value, found without a copy: [begin, end) of its text.
std::pair<qsizetype, qsizetype> trimmedRange(QByteArrayView v) {
    const char* d = v.constData();
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && (d[b] == ' ' || d[b] == '\t')) ++b;
    while (e > b && (d[e - 1] == ' ' || d[e - 1] == '\t')) --e;
    return {b, e};
}

bool sameText(QByteArrayView a, const char* b) {
    const char* d = a.constData();
    const qsizetype n = a.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Most values have no blanks around them: their length alone tells most names apart, and most
    // are written in the letter case asked for.
    const auto same = [b](const char* t, qsizetype size) {
        return size == qsizetype(std::strlen(b)) && (std::memcmp(t, b, size_t(size)) == 0 || qstrnicmp(t, b, size) == 0);
    };
    if (n > 0 && !blank(d[0]) && !blank(d[n - 1])) return same(d, n);
    const auto [s, e] = trimmedRange(a);
    return same(d + s, e - s);
}

// Whether the value without its blanks is exactly the bytes.
bool sameBytes(QByteArrayView a, const QByteArray& bytes) {
    const auto [s, e] = trimmedRange(a);
    return e - s == bytes.size() && std::memcmp(a.constData() + s, bytes.constData(), size_t(e - s)) == 0;
}

bool isHex(QByteArrayView v) {
    const QByteArray t = trimmed(v);
    if (t.isEmpty() || t.size() > 16) return false;
    for (char c : t) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out.append(QChar(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c)));
    }
    return out;
}

// The Windows-1252 byte of a character, or -1.
int toCp1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == c) return 0x80 + i;
    }
    return -1;
}

void appendEscaped(QByteArray& out, char16_t c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", unsigned(c));
    out += "\\U+";
    out += buf;
}

// "\U+XXXX" decoded; anything else as it stands.
QString decodeUnicodeEscapes(const QString& s) {
    if (!s.contains(QLatin1String("\\U+"), Qt::CaseInsensitive)) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 6 < s.size() && (s[i + 1] == u'U' || s[i + 1] == u'u') && s[i + 2] == u'+') {
            bool ok = false;
            const uint code = s.mid(i + 3, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(s[i]);
    }
    return out;
}

}  // namespace

bool Record::is(const char* name) const {
    return !pairs.empty() && pairs.front().code == 0 && sameText(pairs.front().bytes(), name);
}

qsizetype Record::find(int code, qsizetype from) const {
    for (qsizetype i = from; i < qsizetype(pairs.size()); ++i) {
        if (pairs[size_t(i)].code == code) return i;
    }
    return -1;
}

QByteArray Record::raw(int code) const {
    const qsizetype i = find(code);
    return i < 0 ? QByteArray() : pairs[size_t(i)].value();
}

std::optional<double> ToDouble(QByteArrayView value) {
    const auto [tb, te] = trimmedRange(value);
    const QByteArrayView t = value.sliced(tb, te - tb);
    if (t.isEmpty()) return std::nullopt;
    const char* b = t.constData();
    const char* e = b + t.size();
    if (*b == '+') ++b;
    double v = 0;
    const auto r = std::from_chars(b, e, v);
    if (r.ptr != e) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Past the range of a double: infinite, or 0 for an underflow.
        const bool negative = *b == '-';
        const QByteArray lower = t.toByteArray().toLower();
        const qsizetype ePos = lower.indexOf('e');
        const bool tiny = ePos >= 0 && lower.mid(ePos + 1).startsWith('-');
        if (tiny) return 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (r.ec != std::errc()) return std::nullopt;
    return v;
}

std::optional<qint64> ToInt(QByteArrayView value) {
    const auto [tb, te] = trimmedRange(value);
    const QByteArrayView t = value.sliced(tb, te - tb);
    if (t.isEmpty()) return std::nullopt;
    const char* b = t.constData();
    const char* e = b + t.size();
    if (*b == '+') ++b;
    qint64 v = 0;
    const auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
    return v;
}

namespace {

// The two digits of 0 to 99.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// 10^0 to 10^19, and for each k the fewest decimals D whose step 10^-D is below 2^-k.
constexpr auto kPowers10 = [] {
    std::array<quint64, 20> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();
constexpr auto kDecimalsFor = [] {
    std::array<quint8, 63> d{};
    for (size_t k = 0; k < d.size(); ++k) {
        const unsigned __int128 two = static_cast<unsigned __int128>(1) << k;
        quint8 n = 0;
        for (unsigned __int128 ten = 1; ten < two; ten *= 10) ++n;
        d[k] = n;
    }
    return d;
}();

// The 8 digits of n (below 10^8), leading zeros written.
inline void Digits8(char* to, quint32 n) {
    const quint32 high = n / 10000, low = n % 10000;
    std::memcpy(to, kDigitPairs + 2 * (high / 100), 2);
    std::memcpy(to + 2, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(to + 4, kDigitPairs + 2 * (low / 100), 2);
    std::memcpy(to + 6, kDigitPairs + 2 * (low % 100), 2);
}

// The digits (below 10^18, with at most 16 before the point and 19 after it) as a text with the
// last `decimals` of them after the point, "0." before a value below 1 and ".0" after a whole one
// (no decimals), with a minus when negative; answers its length. All 24 digits with leading zeros
// are written, and the two parts copied out in moves of fixed sizes: `to` has room for 48 bytes.
qsizetype FixedText(quint64 digits, int decimals, bool negative, char* to) {
    char all[48];
    const quint64 upper = digits / 100000000;
    // The first block holds two digits at most.
    std::memcpy(all, "000000", 6);
    std::memcpy(all + 6, kDigitPairs + 2 * (upper / 100000000), 2);
    Digits8(all + 8, quint32(upper % 100000000));
    Digits8(all + 16, quint32(digits % 100000000));
    // The count of digits from the bits' (log10 2 is about 1233 / 4096), set right by one look.
    const int estimate = (std::bit_width(digits | 1) * 1233) >> 12;
    const int count = estimate + 1 - int(digits < kPowers10[size_t(estimate)]);
    const int whole = std::max(count - decimals, 1);
    if (negative) *to++ = '-';
    std::memcpy(to, all + 24 - decimals - whole, 16);
    to[whole] = '.';
    if (decimals == 0) {
        to[whole + 1] = '0';
        return qsizetype(negative) + whole + 2;
    }
    std::memcpy(to + whole + 1, all + 24 - decimals, 24);
    return qsizetype(negative) + whole + 1 + decimals;
}

// The text std::to_chars gives a whole number below 2^53, ".0" after it; 0 when it is written with
// an exponent (100000 as 1e+05: the shorter text, the plain one when they are as long).
qsizetype WholeText(quint64 whole, bool negative, char* to) {
    quint64 rest = whole;
    int zeros = 0;
    while (zeros < 6 && rest % 10 == 0) {
        rest /= 10;
        ++zeros;
    }
    // The exponent's text takes 4 places ("e+05"), and a point after the first of several digits.
    if (zeros > 5 || (zeros == 5 && rest < 10)) return 0;
    return FixedText(whole, 0, negative, to);
}

// The shortest text of a value of at least 0.001 with one to eight decimals, as std::to_chars gives
// it (from 0.001 on, a value with decimals is written without an exponent: that text is no longer);
// 0 for any other value. The value has such a text when m / 10^8, m = its value times 10^8 rounded,
// reads back as it: m below 2^50 and 10^8 are exact, so the division is correctly rounded, the
// double the text reads as (and at that size no other m is). Its trailing zeros dropped, m gives
// the fewest decimals. (A product a half off a whole number is rounded to even: no m reads back
// then, and the exact way below answers.)
qsizetype FewDecimals(double magnitude, bool negative, char* to) {
    const double product = magnitude * 1e8;
    if (!(product < 0x1p50)) return 0;
    const double scaled = (product + 0x1p52) - 0x1p52;
    if (scaled / 1e8 != magnitude) return 0;
    auto m = quint64(scaled);
    int decimals = 8;
    if (m % 10000 == 0) {
        m /= 10000;
        decimals -= 4;
    }
    if (m % 100 == 0) {
        m /= 100;
        decimals -= 2;
    }
    if (m % 10 == 0) {
        m /= 10;
        --decimals;
    }
    return FixedText(m, decimals, negative, to);
}

// The shortest text that reads back as the value, for a value from 0.001 up to 2^53 that is no whole
// number (written without an exponent, as std::to_chars writes it); 0 for a power of two, whose lower
// neighbour is nearer than its upper. The value is M * 2^-k; the texts that read back as it are the
// decimals strictly inside (M ± 1/2) * 2^-k, or on its ends when M is even (a tie reads as the even
// neighbour). On the lattice of D decimals, D the fewest whose step is below 2^-k, at least one lies
// there: they are counted exactly in whole numbers (the bounds times 10^D fit 128 bits, the bounds'
// own numbers 64), and the lattice is thinned tenfold while one remains. Of those left, the one
// nearest the value is the text (a tie to the even one), as to_chars chooses among the shortest.
qsizetype ShortestFixed(double magnitude, bool negative, char* to) {
    using U128 = unsigned __int128;
    const auto bits = std::bit_cast<quint64>(magnitude);
    const int k = 1075 - int(bits >> 52);
    const quint64 fraction = bits & ((quint64(1) << 52) - 1);
    if (k <= 0 || k > 62 || fraction == 0) return 0;
    const quint64 m = fraction | (quint64(1) << 52);
    const quint64 scale = kPowers10[size_t(kDecimalsFor[size_t(k)])];
    int decimals = kDecimalsFor[size_t(k)];
    // A product shifted down by s (1 to 63 places) into 64 bits, and whether bits were shifted out.
    const auto down = [](U128 v, int s) { return (quint64(v) >> s) | (quint64(v >> 64) << (64 - s)); };
    const auto cut = [](U128 v, int s) { return (quint64(v) & ((quint64(1) << s) - 1)) != 0; };
    const U128 below = U128(2 * m - 1) * scale, above = U128(2 * m + 1) * scale;
    const bool ends = (m & 1) == 0;
    quint64 low = down(below, k + 1);
    if (cut(below, k + 1) || !ends) ++low;
    quint64 high = down(above, k + 1);
    if (!cut(above, k + 1) && !ends) --high;
    for (;;) {
        const quint64 lowTen = (low + 9) / 10, highTen = high / 10;
        if (lowTen > highTen) break;
        low = lowTen;
        high = highTen;
        --decimals;
    }
    // The value on the lattice left, rounded to the nearest (a tie to even): it lies between the
    // ends, as the value does half a step or more inside them, or else alone with the one text left.
    const U128 exact = U128(m) * kPowers10[size_t(decimals)];
    quint64 digits = down(exact, k);
    const quint64 rest = quint64(exact) & ((quint64(1) << k) - 1);
    const quint64 half = quint64(1) << (k - 1);
    if (rest > half || (rest == half && (digits & 1))) ++digits;
    return FixedText(digits, decimals, negative, to);
}

}  // namespace

qsizetype NumberText(double value, char* to) {
    // Every point of a flat drawing has its zero height; most coordinates have a few decimals, or
    // are differences of such, with all the digits a double has.
    if (value == 0 && !std::signbit(value)) {
        std::memcpy(to, "0.0", 3);
        return 3;
    }
    const double magnitude = std::abs(value);
    const bool negative = value < 0;
    if (magnitude >= 0.001 && magnitude < 0x1p53) {
        const auto whole = quint64(magnitude);
        if (double(whole) == magnitude) {
            if (const qsizetype n = WholeText(whole, negative, to)) return n;
        } else if (const qsizetype n = FewDecimals(magnitude, negative, to)) {
            return n;
        } else if (const qsizetype n = ShortestFixed(magnitude, negative, to)) {
            return n;
        }
    }
    const auto r = std::to_chars(to, to + 40, value);
    qsizetype n = r.ptr - to;
    if (std::string_view(to, size_t(n)).find_first_of(".en") == std::string_view::npos) {
        to[n++] = '.';
        to[n++] = '0';
    }
    return n;
}

QByteArray Number(double value) {
    char buf[48];
    return QByteArray(buf, NumberText(value, buf));
}

QString EscapeMText(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            out += QLatin1String("\\P");
            if (i + 1 < value.size() && value[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += QLatin1String("\\P");
        } else {
            out += c;
        }
    }
    return out;
}

void Document::Fail(qint64 line, const QString& what) const {
    QString text = QStringLiteral("Файл ") + name_;
    if (line > 0) text += QStringLiteral(", строка ") + QString::number(line);
    throw AppError(Err::InvalidCall, text + QStringLiteral(": ") + what);
}

QString ShownBytes(QByteArrayView bytes, qsizetype most) {
    // Bytes as Latin-1, cleaned as every text from outside: the controls (0x80 to 0x9F among
    // them) show as "?".
    QString out = Servis::ShownText(QString::fromLatin1(bytes.first(std::min(bytes.size(), most))), 0, u'?');
    if (bytes.size() > most) out += u'…';
    return out;
}

Document Document::Read(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [&name](int number, const QString& why) {
        throw AppError(number, QStringLiteral("Файл ") + name + QStringLiteral(" не прочитан: ") + why);
    };
    // Only a plain file within the cap: a device or a pipe under a drawing's name never ends.
    platform::ChosenFileRefusal why;
    const QByteArray bytes = platform::ReadChosenFile(path, kMaxFileBytes, why);
    if (why.kind == platform::ChosenFileRefusal::NotAFile)
        refuse(Err::PathAccess, QStringLiteral("это не файл чертежа, а устройство, канал или папка"));
    if (why.kind == platform::ChosenFileRefusal::TooLarge)
        refuse(Err::InvalidCall, QStringLiteral("файл больше %1 МБ — такой чертёж не импортируется").arg(kMaxFileBytes >> 20));
    if (why)
        refuse(why.error == ENOENT ? Err::FileNotFound : why.error == ENOTDIR ? Err::PathNotFound : Err::PathAccess,
               platform::ReadErrorText(why.error));
    return Parse(bytes, name);
}

Document Document::Parse(const QByteArray& bytes, const QString& name) {
    Document d;
    d.name_ = name;
    d.source_ = bytes;
    const char* data = d.source_.constData();
    const qint64 size = d.source_.size();
    if (trimmed(bytes).trimmed().isEmpty()) d.Fail(0, QStringLiteral("файл пуст"));
    // UTF-16 (a byte-order mark, or a zero byte beside each character of the first line) would
    // otherwise read as a group code that is no number.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
                       (size >= 4 && ((data[0] == 0) != (data[1] == 0)) && ((data[2] == 0) != (data[3] == 0)));
    if (utf16) {
        d.Fail(0, QStringLiteral("файл в кодировке UTF-16, а DXF читается только в однобайтовой кодировке; сохраните "
                                 "чертёж как DXF в кодировке ANSI (Windows-1251)"));
    }
    if (bytes.startsWith("AutoCAD Binary DXF")) {
        d.Fail(0, QStringLiteral("двоичный DXF не читается; сохраните чертёж как DXF в текстовом формате (ASCII)"));
    }
    if (size >= 6 && bytes.startsWith("AC1") && std::isdigit(static_cast<unsigned char>(data[3]))) {
        d.Fail(0, QStringLiteral("это чертёж DWG; сохраните его как DXF в текстовом формате (ASCII)"));
    }

    qint64 pos = 0;
    quint32 line = 0;
    bool eolKnown = false;
    // The next line [b, e) without its line end; pos moves past the end.
    auto nextLine = [&](qint64& b, qint64& e) {
        b = pos;
        const void* nl = std::memchr(data + pos, '\n', size_t(size - pos));
        if (!nl) {
            e = size;
            pos = size;
        } else {
            e = static_cast<const char*>(nl) - data;
            pos = e + 1;
            if (!eolKnown) {
                d.eol_ = (e > b && data[e - 1] == '\r') ? QByteArray("\r\n") : QByteArray("\n");
                eolKnown = true;
            }
        }
        if (e > b && data[e - 1] == '\r') --e;
        ++line;
    };

    bool ended = false;
    while (pos < size) {
        qint64 cb, ce, vb, ve;
        nextLine(cb, ce);
        const quint32 codeLine = line;
        if (pos >= size) {
            // No value line follows: blank lines may close a file, a code may not.
            bool blank = true;
            for (qint64 i = cb; i < ce; ++i) blank = blank && (data[i] == ' ' || data[i] == '\t');
            if (blank) break;
            d.Fail(codeLine, QStringLiteral("у кода группы нет значения (нечётное число строк)"));
        }
        const auto code = ToInt(QByteArray::fromRawData(data + cb, ce - cb));
        if (!code || *code < 0 || *code > 1071) {
            d.Fail(codeLine, QStringLiteral("код группы «") + ShownBytes(QByteArrayView(data + cb, ce - cb)) +
                                 QStringLiteral("» не число"));
        }
        nextLine(vb, ve);
        if (*code == 0 || d.records_.empty()) d.records_.emplace_back();
        d.records_.back().pairs.push_back(Pair::Viewing(data + vb, ve - vb, int(*code), true));
        if (*code == 0 && sameText(QByteArrayView(data + vb, ve - vb), "EOF")) {
            d.tail_ = d.source_.mid(pos);
            ended = true;
            break;
        }
    }
    if (!ended) d.Fail(line, QStringLiteral("файл обрезан: нет записи EOF в конце"));

    const QByteArray ver = trimmed(d.HeaderValue("$ACADVER", 1));
    if (!ver.isEmpty()) d.version_ = QString::fromLatin1(ver).toUpper();
    bool numbered = false;
    const int number = d.version_.mid(2).toInt(&numbered);
    d.versionNumber_ = numbered ? number : 1009;
    if (d.versionNumber() >= 1021) {
        d.encoding_ = Encoding::Utf8;
    } else {
        const QByteArray page = trimmed(d.HeaderValue("$DWGCODEPAGE", 3));
        if (page.isEmpty() || sameText(page, "ANSI_1251")) {
            d.encoding_ = Encoding::Cp1251;
        } else if (sameText(page, "ANSI_1252")) {
            d.encoding_ = Encoding::Cp1252;
        } else {
            const auto var = d.HeaderVariable("$DWGCODEPAGE");
            const auto& header = d.records_[size_t(d.Section("HEADER")->first) - 1];
            d.Fail(d.LineOf(header.pairs[size_t(var->first)]), QStringLiteral("кодовая страница ") + ShownBytes(page) +
                                                              QStringLiteral(" не поддерживается (читаются ANSI_1251 и ANSI_1252)"));
        }
    }
    d.Check();
    return d;
}

void Document::Check() {
    for (const Record& r : records_) {
        // A dimension style keeps its handle in 105; its 5 is a block name.
        const int handleCode = r.is("DIMSTYLE") ? 105 : 5;
        for (const Pair& p : r.pairs) {
            if (p.code == handleCode && !isHex(p.bytes())) {
                Fail(LineOf(p), QStringLiteral("метка объекта «") + ShownBytes(trimmed(p.bytes())) +
                                 QStringLiteral("» не шестнадцатеричное число"));
            }
        }
        if (r.is("LWPOLYLINE")) {
            const qsizetype at = r.find(90);
            if (at < 0) continue;
            const auto count = ToInt(r.pairs[size_t(at)].value());
            qint64 vertices = 0;
            for (const Pair& p : r.pairs) vertices += p.code == 10 ? 1 : 0;
            if (!count || *count < 0 || *count > vertices) {
                Fail(LineOf(r.pairs[size_t(at)]), QStringLiteral("число вершин полилинии (") +
                                                   QString::fromLatin1(trimmed(r.pairs[size_t(at)].value())) +
                                                   QStringLiteral(") больше, чем их в файле (") + QString::number(vertices) +
                                                   QStringLiteral(")"));
            }
        }
    }
}

QString Document::text(const QByteArray& value) const {
    QString s;
    switch (encoding_) {
    case Encoding::Utf8:
        s = QString::fromUtf8(value);
        break;
    case Encoding::Cp1251:
        s = platform::fromCp1251(value);
        break;
    case Encoding::Cp1252:
        s = fromCp1252(value);
        break;
    }
    return decodeUnicodeEscapes(s);
}

namespace {

// A text as a value in the encoding, character by character: control characters and line breaks
// become blanks, a character the code page lacks "\U+XXXX".
QByteArray encodeSlowly(Encoding encoding, const QString& text) {
    QString clean = text;
    clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : clean) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    }
    if (encoding == Encoding::Utf8) return clean.toUtf8();
    QByteArray out;
    out.reserve(clean.size());
    for (const QChar c : clean) {
        if (encoding == Encoding::Cp1251) {
            const QString one(c);
            if (c.unicode() < 0x80) {
                out += char(c.unicode());
            } else if (platform::fitsCp1251(one)) {
                out += platform::toCp1251(one);
            } else {
                appendEscaped(out, c.unicode());
            }
        } else {
            const int b = toCp1252(c.unicode());
            if (b >= 0) out += char(b);
            else appendEscaped(out, c.unicode());
        }
    }
    return out;
}

}  // namespace

bool Document::encodePlain(QStringView text, char* to) const {
    if (encoding_ != Encoding::Cp1251) return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    platform::encodeCp1251(text, to);
    // A character the code page lacks came out as "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (to[i] == '?' && text[i] != u'?') return false;
    }
    return true;
}

void Document::encodeTo(QByteArray& out, const QString& text) const {
    // Most texts hold no control character and fit the code page: encoded in one pass.
    const qsizetype at = out.size();
    out.resize(at + text.size());
    if (encodePlain(text, out.data() + at)) return;
    out.resize(at);
    out += encodeSlowly(encoding_, text);
}

QByteArray Document::encode(const QString& text) const {
    QByteArray out;
    encodeTo(out, text);
    return out;
}

namespace {

constexpr qsizetype kChunk = 256 * 1024;
// At most so many chunks are kept spare (a drawing of 1,500 parcels fills some hundred).
constexpr size_t kSpareChunks = 128;

struct Spares {
    std::mutex lock;
    std::vector<std::unique_ptr<char[]>> chunks;
};
// Never destroyed: a document may go after the program's statics.
Spares& spares() {
    static Spares* s = new Spares;
    return *s;
}

}  // namespace

Document::Store::~Store() {
    Spares& s = spares();
    const std::lock_guard hold(s.lock);
    for (Chunk& c : chunks) {
        if (c.size == kChunk && s.chunks.size() < kSpareChunks) s.chunks.push_back(std::move(c.bytes));
    }
}

qsizetype Document::SpareChunks() {
    Spares& s = spares();
    const std::lock_guard hold(s.lock);
    return qsizetype(s.chunks.size());
}

char* Document::Room(qsizetype size, qsizetype align) {
    if (!store_) store_ = std::make_shared<Store>();
    Store& s = *store_;
    qsizetype at = (s.used + align - 1) / align * align;
    if (s.chunks.empty() || s.room - at < size) {
        s.room = std::max(kChunk, size);
        s.fetched = 0;
        at = 0;
        std::unique_ptr<char[]> spare;
        if (s.room == kChunk) {
            Spares& sp = spares();
            const std::lock_guard hold(sp.lock);
            if (!sp.chunks.empty()) {
                spare = std::move(sp.chunks.back());
                sp.chunks.pop_back();
            }
        }
        if (spare) {
            s.chunks.push_back({std::move(spare), s.room});
        } else {
            // A chunk from new[] is aligned for any pair.
            s.chunks.push_back({std::unique_ptr<char[]>(new char[size_t(s.room)]), s.room});  // not cleared: written before read
            // Its pages mapped at once rather than one fault each as the records fill it (a
            // drawing fills thousands); a system without the call faults them in as before.
            static const auto page = quintptr(sysconf(_SC_PAGESIZE));
            const auto first = reinterpret_cast<quintptr>(s.chunks.back().bytes.get());
            const quintptr begin = (first + page - 1) & ~(page - 1);
            const quintptr end = (first + quintptr(s.room)) & ~(page - 1);
            if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        }
    }
    s.used = at + size;
    char* const chunk = s.chunks.back().bytes.get();
    // The room the next records take, asked for ahead of their writes: record after record goes
    // into memory not written for long, and its writes need then not wait for it.
    constexpr qsizetype kAhead = 1024;
    for (const qsizetype until = std::min(s.used + kAhead, s.room); s.fetched < until; s.fetched += 64)
        __builtin_prefetch(chunk + s.fetched, 1);
    return chunk + at;
}

const char* Document::Keep(const char* data, qsizetype size) {
    char* at = Room(size, 1);
    if (size > 0) std::memcpy(at, data, size_t(size));
    return at;
}

Pair* Document::KeepPairs(qsizetype n) {
    return reinterpret_cast<Pair*>(Room(n * qsizetype(sizeof(Pair)), qsizetype(alignof(Pair))));
}

QByteArrayView Document::KeepNumber(double value) {
    constexpr int kBits = 8;  // 256 texts remembered
    if (numbersKept_.empty()) numbersKept_.resize(size_t(1) << kBits);
    const auto bits = std::bit_cast<quint64>(value);
    NumberKept& k = numbersKept_[size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
    if (k.at && k.bits == bits) return {k.at, k.size};
    char text[48];
    const qsizetype n = NumberText(value, text);
    k = {bits, Keep(text, n), n};
    return {k.at, k.size};
}

QByteArrayView Document::KeepText(const QString& text) {
    // Asked for again, a text is most often the same string: looked for by its place first.
    const TextKept* found = nullptr;
    for (const TextKept& t : textsKept_) {
        if (t.text.constData() == text.constData() && t.text.size() == text.size()) {
            found = &t;
            break;
        }
    }
    for (size_t k = 0; !found && k < textsKept_.size(); ++k) {
        if (textsKept_[k].text == text) found = &textsKept_[k];
    }
    if (found) return {found->at, found->size};
    const QByteArray bytes = encode(text);
    const char* at = Keep(bytes.constData(), bytes.size());
    if (textsKept_.size() >= 32) textsKept_.clear();
    textsKept_.push_back({text, at, bytes.size()});
    return {at, bytes.size()};
}

// ---- Pairs

void Pair::Own(QByteArrayView v) {
    if (v.isEmpty()) {
        View(nullptr, 0);
        return;
    }
    char* own = new char[size_t(v.size())];
    std::memcpy(own, v.data(), size_t(v.size()));
    data_ = own;
    size_ = quint32(v.size());
    owned_ = 1;
}

void Pair::set(QByteArrayView v) {
    read_ = 0;
    // Bytes of its own no shorter than the new value are written over (a handle seed given again
    // and again); the new value may be a part of the old.
    if (owned_ && v.size() <= qsizetype(size_) && v.size() > 0) {
        std::memmove(const_cast<char*>(data_), v.data(), size_t(v.size()));
        size_ = quint32(v.size());
        return;
    }
    const char* old = owned_ ? data_ : nullptr;
    Own(v);
    delete[] old;
}

qint64 Document::LineOf(const Pair& p) const {
    qint64 begin = 0, end = 0;
    if (p.changed() || !RawRange(p, begin, end)) return 0;
    const char* d = source_.constData();
    if (begin < linedAt_) {
        linedAt_ = 0;
        lineThere_ = 1;
    }
    for (const char* at = d + linedAt_; at < d + begin;) {
        const void* nl = std::memchr(at, '\n', size_t(d + begin - at));
        if (!nl) break;
        ++lineThere_;
        at = static_cast<const char*>(nl) + 1;
    }
    linedAt_ = begin;
    return lineThere_;
}

Pairs::Pairs(const Pairs& other) {
    reserve(other.size_);
    std::uninitialized_copy(other.begin(), other.end(), data_);
    size_ = other.size_;
}

Pairs& Pairs::operator=(const Pairs& other) {
    if (this != &other) {
        Pairs copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Pairs Pairs::InKeptRoom(Pair* room, size_t n, bool entity) {
    Pairs out;
    out.data_ = room;
    out.size_ = quint32(n);
    out.capacity_ = quint32(n);
    out.kept_ = 1;
    out.entity_ = entity;
    return out;
}

void Pairs::reserve(size_t n) {
    if (n <= capacity_) return;
    if (n >= (size_t(1) << 30)) throw std::length_error("dxf::Pairs");
    Pair* grown = static_cast<Pair*>(::operator new(n * sizeof(Pair)));
    std::uninitialized_move(begin(), end(), grown);
    std::destroy(begin(), end());
    if (!kept_) ::operator delete(data_);
    data_ = grown;
    capacity_ = quint32(n);
    kept_ = 0;
    entity_ = 0;
}

Pair* Pairs::Gap(size_t i, size_t n) {
    if (size_t(size_) + n > capacity_) reserve(std::max<size_t>({size_t(size_) + n, 2 * size_t(capacity_), 8}));
    std::uninitialized_value_construct_n(end(), n);
    std::move_backward(data_ + i, end(), end() + n);
    size_ += quint32(n);
    return data_ + i;
}

Pair* Pairs::erase(const Pair* first, const Pair* last) {
    Pair* f = data_ + (first - data_);
    const size_t n = size_t(last - first);
    if (n == 0) return f;
    std::move(f + n, end(), f);
    std::destroy(end() - n, end());
    size_ -= quint32(n);
    return f;
}

void Pairs::clear() {
    std::destroy(begin(), end());
    size_ = 0;
}

namespace {

// A new pair's code as "%3d" writes it: right-aligned in three places.
qsizetype codeText(qint32 code, char* to) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, code);
    const qsizetype digits = r.ptr - buf;
    const qsizetype pad = digits < 3 ? 3 - digits : 0;
    std::memset(to, ' ', size_t(pad));
    std::memcpy(to + pad, buf, size_t(digits));
    return pad + digits;
}

// The codes 0 to 999 as codeText writes them, each in four bytes so that one move writes it.
constexpr auto kCodeTexts = [] {
    std::array<std::array<char, 4>, 1000> t{};
    for (int code = 0; code < 1000; ++code) {
        t[size_t(code)][0] = code < 100 ? ' ' : char('0' + code / 100);
        t[size_t(code)][1] = code < 10 ? ' ' : char('0' + code / 10 % 10);
        t[size_t(code)][2] = char('0' + code % 10);
    }
    return t;
}();

// n bytes copied in a few moves of a fixed size (overlapping ones for a length between two of them)
// rather than a call: most values are a few bytes long.
inline void copyShort(char* to, const char* from, qsizetype n) {
    if (n >= 16) {
        if (n > 32) {
            std::memcpy(to, from, size_t(n));
            return;
        }
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

}  // namespace

bool Document::RawRange(const Pair& p, qint64& begin, qint64& end) const {
    // The value line follows its code line; a line ends at LF, a CR before it is the line end's.
    const auto base = reinterpret_cast<quintptr>(source_.constData());
    const auto at = reinterpret_cast<quintptr>(p.data());
    const qint64 size = source_.size();
    if (at <= base || at - base + quintptr(p.size()) > quintptr(size)) return false;
    const char* d = source_.constData();
    const qint64 vb = qint64(at - base);
    const qint64 ve = vb + p.size();
    if (d[vb - 1] != '\n') return false;
    begin = vb - 1;
    while (begin > 0 && d[begin - 1] != '\n') --begin;
    end = ve == size ? ve : d[ve] == '\n' ? ve + 1 : ve + 1 == size ? ve + 1 : ve + 2;
    return true;
}

bool Document::WritePieces(const std::function<bool(const char*, qsizetype)>& put) const {
    // Unchanged pairs stand in the source one after another, so a run of them is copied at once;
    // everything goes out through a buffer, and a run longer than the buffer goes out as it is.
    constexpr qsizetype kBuffer = 1 << 20;
    QByteArray buffer(kBuffer, Qt::Uninitialized);
    char* const buf = buffer.data();
    qsizetype used = 0;
    const auto append = [&](const char* from, qsizetype n) {
        if (used + n > kBuffer) {
            if (used > 0 && !put(buf, used)) return false;
            used = 0;
            if (n > kBuffer) return put(from, n);
        }
        std::memcpy(buf + used, from, size_t(n));
        used += n;
        return true;
    };
    const char* const eol = eol_.constData();
    const auto eolSize = size_t(eol_.size());
    // A line end is CR LF or LF: two bytes written either way (room is left for them), the second
    // of LF's written over by what follows.
    const char eol0 = eol[0], eol1 = eolSize == 2 ? eol[1] : eol[0];
    const auto putEol = [eol0, eol1, eolSize](char*& o) {
        o[0] = eol0;
        o[1] = eol1;
        o += eolSize;
    };
    qint64 runBegin = -1, runEnd = -1;
    const auto endRun = [&]() {
        const bool ok = runBegin < 0 || append(source_.constData() + runBegin, runEnd - runBegin);
        runBegin = runEnd = -1;
        return ok;
    };
    // A new pair's two lines straight into the buffer (its code takes at most 11 places).
    const auto putNew = [&](const Pair& p) {
        const qsizetype size = p.size();
        if (used + size + 16 + 2 * qsizetype(eolSize) > kBuffer) [[unlikely]] {
            if (size + 16 + 2 * qsizetype(eolSize) > kBuffer) {
                char code[16];
                return append(code, codeText(p.code, code)) && append(eol, qsizetype(eolSize)) &&
                       append(p.data(), size) && append(eol, qsizetype(eolSize));
            }
            if (!put(buf, used)) return false;
            used = 0;
        }
        char* o = buf + used;
        if (p.code >= 0 && p.code < 1000) [[likely]] {
            std::memcpy(o, kCodeTexts[size_t(p.code)].data(), 4);
            o += 3;
        } else {
            o += codeText(p.code, o);
        }
        putEol(o);
        copyShort(o, p.data(), size);
        o += size;
        putEol(o);
        used = o - buf;
        return true;
    };
    for (const Record& r : records_) {
        for (const Pair& p : r.pairs) {
            // The pairs of a made record are all new: nothing of the source to look for.
            if (p.changed()) {
                if ((runBegin >= 0 && !endRun()) || !putNew(p)) return false;
                continue;
            }
            qint64 rawBegin = 0, rawEnd = 0;
            if (RawRange(p, rawBegin, rawEnd)) {
                if (runBegin >= 0 && rawBegin != runEnd && !endRun()) return false;
                if (runBegin < 0) runBegin = rawBegin;
                runEnd = rawEnd;
                continue;
            }
            if (!endRun() || !putNew(p)) return false;
        }
    }
    if (!endRun() || !append(tail_.constData(), tail_.size())) return false;
    return used == 0 || put(buf, used);
}

QByteArray Document::Bytes() const {
    QByteArray out;
    out.reserve(source_.size() + 4096);
    WritePieces([&out](const char* from, qsizetype n) {
        out.append(from, n);
        return true;
    });
    return out;
}

void Document::Save(const QString& path) const {
    // Written piece by piece: a drawing of many new entities is never held as one text.
    platform::AtomicFile file(path);
    const bool ok = file.open() && WritePieces([&file](const char* from, qsizetype n) { return file.write(from, n); }) &&
                    file.commit();
    if (!ok) {
        throw AppError(Err::PathAccess, QStringLiteral("Чертёж ") + QFileInfo(path).fileName() +
                                            QStringLiteral(" не сохранён: ") + file.errorText().toLower() +
                                            (file.existed() ? QStringLiteral(". Прежний файл оставлен без изменений")
                                                            : QString()));
    }
}

std::optional<std::pair<qsizetype, qsizetype>> Document::Section(const char* name) const {
    if (!sectionsKnown_) {
        // One look at each record's type: 1 a SECTION, 2 an ENDSEC or EOF, 0 anything else.
        const auto mark = [](const Record& r) {
            if (r.pairs.empty() || r.pairs.front().code != 0) return 0;
            const QByteArrayView v = r.pairs.front().bytes();
            const auto [b, e] = trimmedRange(v);
            const char* t = v.data() + b;
            if (e - b == 7) return qstrnicmp(t, "SECTION", 7) == 0 ? 1 : 0;
            if (e - b == 6) return qstrnicmp(t, "ENDSEC", 6) == 0 ? 2 : 0;
            if (e - b == 3) return qstrnicmp(t, "EOF", 3) == 0 ? 2 : 0;
            return 0;
        };
        sections_.clear();
        lastAsked_ = nullptr;
        for (qsizetype i = 0; i < qsizetype(records_.size()); ++i) {
            const Record& r = records_[size_t(i)];
            if (mark(r) != 1) continue;
            qsizetype e = i + 1;
            while (e < qsizetype(records_.size()) && mark(records_[size_t(e)]) != 2) ++e;
            sections_.push_back({trimmed(r.raw(2)), i + 1, e});
            i = e;
        }
        sectionsKnown_ = true;
    }
    if (name == lastAsked_ && lastAnswer_ < sections_.size()) {
        const SectionRange& s = sections_[lastAnswer_];
        return std::make_pair(s.first, s.end);
    }
    for (size_t i = 0; i < sections_.size(); ++i) {
        const SectionRange& s = sections_[i];
        if (!sameText(s.name, name)) continue;
        lastAsked_ = name;
        lastAnswer_ = i;
        return std::make_pair(s.first, s.end);
    }
    return std::nullopt;
}

std::optional<std::pair<qsizetype, qsizetype>> Document::HeaderVariable(const char* name) const {
    const auto s = Section("HEADER");
    if (!s) return std::nullopt;
    const Record& h = records_[size_t(s->first) - 1];
    for (qsizetype i = 1; i < qsizetype(h.pairs.size()); ++i) {
        if (h.pairs[size_t(i)].code != 9 || !sameText(h.pairs[size_t(i)].bytes(), name)) continue;
        qsizetype e = i + 1;
        while (e < qsizetype(h.pairs.size()) && h.pairs[size_t(e)].code != 9) ++e;
        return std::make_pair(i + 1, e);
    }
    return std::nullopt;
}

QByteArray Document::HeaderValue(const char* name, int code) const {
    const auto v = HeaderVariable(name);
    if (!v) return {};
    const Record& h = records_[size_t(Section("HEADER")->first) - 1];
    for (qsizetype i = v->first; i < v->second; ++i) {
        if (h.pairs[size_t(i)].code == code) return h.pairs[size_t(i)].value();
    }
    return {};
}

void Document::SetHeaderValue(const char* name, int code, const QByteArray& value) {
    const auto s = Section("HEADER");
    if (!s) return;
    Record& h = records_[size_t(s->first) - 1];
    if (const auto v = HeaderVariable(name)) {
        for (qsizetype i = v->first; i < v->second; ++i) {
            if (h.pairs[size_t(i)].code == code) {
                h.pairs[size_t(i)].set(value);
                return;
            }
        }
        Pair p;
        p.code = code;
        p.set(value);
        h.pairs.insert(h.pairs.begin() + v->second, p);
        return;
    }
    Pair n;
    n.code = 9;
    n.set(name);
    Pair p;
    p.code = code;
    p.set(value);
    h.pairs.push_back(n);
    h.pairs.push_back(p);
}

qsizetype Document::Table(const char* table) const {
    const auto s = Section("TABLES");
    if (!s) return -1;
    for (qsizetype i = s->first; i < s->second; ++i) {
        const Record& r = records_[size_t(i)];
        if (r.is("TABLE") && sameText(r.raw(2), table)) return i;
    }
    return -1;
}

namespace {

// Whether the entry record is of the table and named so ("\U+XXXX" in its name decoded).
bool isEntry(const Document& d, const Record& r, const char* table, const QString& name, const QByteArray& bytes) {
    if (!r.is(table)) return false;
    const qsizetype at = r.find(2);
    if (at >= 0 && sameBytes(r.pairs[size_t(at)].bytes(), bytes)) return true;
    const QByteArray raw = r.raw(2);
    return (raw.contains("\\U+") || raw.contains("\\u+")) && d.text(raw) == name;
}

}  // namespace

bool Document::StillEntry(const EntryFound& e) const {
    if (e.index >= qsizetype(records_.size())) return false;
    const Pairs& ps = records_[size_t(e.index)].pairs;
    if (e.nameAt >= ps.size() || ps[e.nameAt].code != 2 || ps.front().code != 0) return false;
    for (size_t i = 1; i < e.nameAt; ++i) {
        if (ps[i].code == 2) return false;
    }
    const auto same = [](QByteArrayView v, const QByteArray& bytes) {
        return v.size() == bytes.size() && std::memcmp(v.data(), bytes.constData(), size_t(v.size())) == 0;
    };
    const QByteArrayView name = ps[e.nameAt].bytes();
    return same(ps.front().bytes(), e.table) && (same(name, e.bytes) || sameBytes(name, e.bytes));
}

qsizetype Document::TableEntry(const char* table, const QString& name) const {
    // Table names are literals and most names asked again are the same text (a layer's, entity
    // after entity): the answers are looked through by those places first, by letters only then.
    const auto samePlaces = [&](const EntryFound& e) {
        return e.tableName == table && e.name.constData() == name.constData() && e.name.size() == name.size();
    };
    // The entry the same places led to last, if it is still that one; else a look through all.
    const quintptr places = quintptr(name.constData()) ^ (quintptr(table) << 5);
    quint8& hint = entryHints_[(places ^ places >> 6 ^ places >> 12) % entryHints_.size()];
    const EntryFound* found = hint > 0 && hint <= entries_.size() && samePlaces(entries_[hint - 1u]) ? &entries_[hint - 1u] : nullptr;
    for (size_t k = 0; !found && k < entries_.size(); ++k) {
        if (samePlaces(entries_[k])) found = &entries_[k];
    }
    bool byLetters = false;
    for (size_t k = 0; !found && k < entries_.size(); ++k) {
        const EntryFound& e = entries_[k];
        if (e.name == name && (e.tableName == table || e.table == table)) found = &e;
        byLetters = found;
    }
    if (found) {
        // Checked against its record: as found (type and name where they stood), or anew.
        if (StillEntry(*found) || (found->index < qsizetype(records_.size()) &&
                                   isEntry(*this, records_[size_t(found->index)], table, name, found->bytes))) {
            const qsizetype index = found->index;
            hint = quint8(found - entries_.data() + 1);
            // Found by its letters: this text is known by its places from now on.
            if (byLetters && entries_.size() < kEntriesKept) {
                EntryFound alias = *found;
                alias.tableName = table;
                alias.name = name;
                entries_.push_back(std::move(alias));
                hint = quint8(entries_.size());
            }
            return index;
        }
        entries_.clear();
    }
    const qsizetype t = Table(table);
    if (t < 0) return -1;
    // The name's bytes are compared first; a name written with "\U+XXXX" is decoded.
    const QByteArray bytes = encode(name);
    for (qsizetype i = t + 1; i < qsizetype(records_.size()) && !records_[size_t(i)].is("ENDTAB"); ++i) {
        const Record& r = records_[size_t(i)];
        if (!isEntry(*this, r, table, name, bytes)) continue;
        if (entries_.size() >= kEntriesKept) entries_.clear();
        entries_.push_back({QByteArray(table), table, name, bytes, i, size_t(std::max<qsizetype>(r.find(2), 0))});
        hint = quint8(entries_.size());
        return i;
    }
    return -1;
}

QByteArray Document::Handle(const Record& r) {
    const QByteArray h = r.raw(r.is("DIMSTYLE") ? 105 : 5);
    return trimmed(h).toUpper();
}

namespace {

// A handle's text: hexadecimal in capitals, written to `to` (room for 16); answers its length.
qsizetype hexUpper(quint64 v, char* to) {
    const qsizetype n = v == 0 ? 1 : (std::bit_width(v) + 3) / 4;
    for (qsizetype i = n - 1; i >= 0; --i, v >>= 4) to[i] = "0123456789ABCDEF"[v & 15];
    return n;
}
QByteArray hexUpper(quint64 v) {
    char buf[16];
    return QByteArray(buf, hexUpper(v, buf));
}

}  // namespace

QByteArray Document::NewHandle() {
    char buf[16];
    const qsizetype n = NewHandle(buf);
    return n == 0 ? QByteArray() : QByteArray(buf, n);
}

qsizetype Document::NewHandle(char* to) {
    quint64 seed = nextHandle_;
    if (nextHandle_ == 0) {
        const QByteArray seedText = trimmed(HeaderValue("$HANDSEED", 5));
        if (seedText.isEmpty()) return 0;
        bool ok = false;
        seed = seedText.toULongLong(&ok, 16);
        // A seed at or below a handle in use (a writer that did not keep it) is raised past them.
        for (const Record& r : records_) {
            const QByteArray h = Handle(r);
            if (h.isEmpty()) continue;
            const quint64 used = h.toULongLong(&ok, 16);
            if (ok && used >= seed) seed = used + 1;
        }
    }
    nextHandle_ = seed + 1;
    const qsizetype handle = hexUpper(seed, to);
    // The seed's pair is remembered, so that handle after handle is not a walk of the header.
    const auto header = Section("HEADER");
    if (header) {
        Record& h = records_[size_t(header->first) - 1];
        const auto at = size_t(handseedAt_);
        if (handseedAt_ > 0 && at < h.pairs.size() && h.pairs[at].code == 5 && h.pairs[at - 1].code == 9 &&
            sameText(h.pairs[at - 1].bytes(), "$HANDSEED")) {
            // Written over the value's own bytes: no new text for every handle given.
            Pair& p = h.pairs[at];
            char buf[16];
            const qsizetype n = hexUpper(seed + 1, buf);
            p.set(QByteArrayView(buf, n));
            return handle;
        }
    }
    SetHeaderValue("$HANDSEED", 5, hexUpper(seed + 1));
    if (const auto v = HeaderVariable("$HANDSEED")) {
        const Record& h = records_[size_t(header->first) - 1];
        for (qsizetype i = v->first; i < v->second; ++i) {
            if (h.pairs[size_t(i)].code == 5) handseedAt_ = i;
        }
    }
    return handle;
}

bool Document::Inserting(Record& r) {
    // Pairs the document made were never read.
    if (!r.pairs.kept()) {
        for (Pair& p : r.pairs) p.setChanged();
    }
    bool structural = false;
    // An entity the adders made is no section, table or entry: its type is not looked at (a
    // drawing appends thousands at once, long after they were made).
    if (!r.pairs.madeEntity()) {
        // The record's type without its blanks, looked at once.
        const bool typed = !r.pairs.empty() && r.pairs.front().code == 0;
        const QByteArrayView type = typed ? r.pairs.front().bytes() : QByteArrayView();
        const auto range = trimmedRange(type);
        const qsizetype tb = range.first, te = range.second;
        const auto is = [&](const char* name, qsizetype size) {
            return typed && te - tb == size && qstrnicmp(type.constData() + tb, name, size) == 0;
        };
        structural = is("SECTION", 7) || is("ENDSEC", 6) || is("EOF", 3);
        // An entry, or a table, that may come before one found is new: every answer is looked for again.
        bool entry = structural || is("TABLE", 5) || is("ENDTAB", 6);
        for (const EntryFound& e : entries_) entry = entry || is(e.table.constData(), e.table.size());
        if (entry) entries_.clear();
    }
    return structural;
}

void Document::Inserted(qsizetype at, qsizetype count) {
    // The entries found at or after the place move up by the records inserted there (each record,
    // inserted one after another at its own place, moves them by one).
    for (EntryFound& e : entries_) {
        if (e.index >= at) e.index += count;
    }
    for (SectionRange& s : sections_) {
        if (at < s.first) {
            s.first += count;
            s.end += count;
        } else if (at <= s.end) {
            s.end += count;
        }
    }
}

void Document::Insert(qsizetype at, Record r) {
    ++generation_;
    const bool structural = Inserting(r);
    records_.insert(records_.begin() + at, std::move(r));
    Inserted(at, 1);
    if (structural) sectionsKnown_ = false;
}

void Document::Relay(std::vector<Record> records, const std::vector<qsizetype>& from) {
    const qsizetype before = qsizetype(records_.size());
    std::vector<qsizetype> to(size_t(before), -1);
    for (size_t k = 0; k < from.size(); ++k) to[size_t(from[k])] = qsizetype(k);
    const auto moved = [&](qsizetype i) { return i == before ? qsizetype(records.size()) : to[size_t(i)]; };
    bool known = sectionsKnown_;
    for (SectionRange& s : sections_) {
        const qsizetype first = s.first > 0 ? moved(s.first - 1) : -1;
        const qsizetype end = moved(s.end);
        known = known && first >= 0 && end >= 0;
        if (!known) break;
        s.first = first + 1;
        s.end = end;
    }
    sectionsKnown_ = known;
    for (EntryFound& e : entries_) e.index = to[size_t(e.index)];
    std::erase_if(entries_, [](const EntryFound& e) { return e.index < 0; });
    records_ = std::move(records);
    ++generation_;
}

void Document::Insert(qsizetype at, std::vector<Record> rs) {
    if (rs.empty()) return;
    ++generation_;
    // Each record as if inserted one after another at its own place.
    bool structural = false;
    for (size_t k = 0; k < rs.size(); ++k) structural = Inserting(rs[k]) || structural;
    records_.insert(records_.begin() + at, std::make_move_iterator(rs.begin()), std::make_move_iterator(rs.end()));
    Inserted(at, qsizetype(rs.size()));
    if (structural) sectionsKnown_ = false;
}

}  // namespace dxf
