#include "common/record_lines.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "common/text.h"
#include "platform/codec.h"

namespace Servis {

// ---- TextLine

bool TextLine::IsAscii() const {
    for (const char c : bytes_)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

QString TextLine::Text() const {
    if (bytes_.isEmpty()) return QString();
    if (IsAscii()) return QString::fromLatin1(bytes_.data(), bytes_.size());
    return codec_ == LineCodec::Utf8 ? QString::fromUtf8(bytes_) : platform::fromCp1251(bytes_);
}

QString TextLine::Text(const QString& same) const {
    if (same.size() == bytes_.size()) {
        qsizetype i = 0;
        while (i < same.size() && same[i].unicode() < 0x80 && same[i].unicode() == static_cast<unsigned char>(bytes_[i])) ++i;
        if (i == same.size()) return same;
    }
    return Text();
}

// Numbers are read from the bytes in one pass; a line with a byte outside ASCII (a no-break
// space around a number, say) goes through the decoded text, so every line converts as its
// QString does.
double TextLine::Number() const {
    double v = 0;
    return LineStrToDbl(bytes_.data(), bytes_.size(), v) ? v : StrToDbl(Text());
}
qint16 TextLine::Int16() const {
    double v = 0;
    return LineWholeValue(bytes_.data(), bytes_.size(), v) ? ToInt16(v) : ToInt16(Text());
}
qint32 TextLine::Int32() const {
    double v = 0;
    return LineWholeValue(bytes_.data(), bytes_.size(), v) ? ToInt32(v) : ToInt32(Text());
}
quint8 TextLine::Byte() const {
    double v = 0;
    return LineWholeValue(bytes_.data(), bytes_.size(), v) ? ToByte(v) : ToByte(Text());
}
bool TextLine::Bool() const {
    bool v = false;
    return LineToBool(bytes_.data(), bytes_.size(), v) ? v : ToBool(Text());
}

bool TextLine::WholeNumber(qint64& value) const {
    // Blanks, a sign, digits, blanks: the trimmed text toLongLong reads, in one pass.
    const char* t = bytes_.data();
    const qsizetype n = bytes_.size();
    // A tag or a count: a few digits alone.
    if (n > 0 && n <= 4) {
        qint64 v = 0;
        qsizetype k = 0;
        for (; k < n && t[k] >= '0' && t[k] <= '9'; ++k) v = v * 10 + (t[k] - '0');
        if (k == n) {
            value = v;
            return true;
        }
    }
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype i = 0;
    while (i < n && blank(t[i])) ++i;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Magnitudes up to 2^63 (the negative end) in an unsigned accumulator.
    constexpr quint64 kLimit = quint64(1) << 63;
    const qsizetype digits = i;
    quint64 m = 0;
    bool fits = true;
    for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
        const unsigned d = static_cast<unsigned>(t[i] - '0');
        if (m > (kLimit - d) / 10) fits = false;
        else m = m * 10 + d;
    }
    const bool any = i > digits;
    while (i < n && blank(t[i])) ++i;
    if (i < n) {
        // Something else on the line: a byte outside ASCII may be a blank of the decoded text.
        for (; i < n; ++i)
            if (static_cast<unsigned char>(t[i]) >= 0x80) {
                bool ok = false;
                value = Text().trimmed().toLongLong(&ok);
                return ok;
            }
        return false;
    }
    if (!any || !fits || (!negative && m == kLimit)) return false;
    value = negative ? static_cast<qint64>(0 - m) : static_cast<qint64>(m);
    return true;
}

// ---- LineCursor

LineCursor::LineCursor(QByteArrayView bytes, LineCodec codec, qsizetype firstIndex, qsizetype lineCount)
    : bytes_(bytes), codec_(codec), pos_(bytes.data()), end_(bytes.data() + bytes.size()), index_(firstIndex) {
    if (lineCount >= 0) {
        count_ = lineCount;
        return;
    }
    const char* b = bytes_.data();
    const qsizetype n = bytes_.size();
    qsizetype breaks = 0;
    qsizetype i = 1;
#ifdef __SSE2__
    // Sixteen bytes at a time: an LF whose byte before is a CR.
    // Sixteen bytes at a time: an LF whose byte before is a CR counts -1 in its byte of the sum,
    // and the sums are added up every 255 rounds, before a byte can wrap.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i sum = zero;
        for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
            const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i - 1));
            sum = _mm_sub_epi8(sum, _mm_and_si128(_mm_cmpeq_epi8(at, lf), _mm_cmpeq_epi8(before, cr)));
        }
        const __m128i halves = _mm_sad_epu8(sum, zero);
        breaks += _mm_cvtsi128_si64(halves) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves));
    }
#endif
    for (; i < n; ++i) breaks += (b[i] == '\n') & (b[i - 1] == '\r');
    const bool tail = n > 0 && !(n >= 2 && b[n - 2] == '\r' && b[n - 1] == '\n');
    count_ = firstIndex + breaks + (tail ? 1 : 0);
}

void LineCursor::SkipTo(qsizetype index) {
    while (index_ < index) Next();
}

bool LineCursor::LastLineEmpty() const {
    const char* b = bytes_.data();
    const qsizetype n = bytes_.size();
    if (n == 2) return b[0] == '\r' && b[1] == '\n';
    return n >= 4 && std::memcmp(b + n - 4, "\r\n\r\n", 4) == 0;
}

QStringList AllLines(LineCursor& lines, qsizetype lastIndex) {
    QStringList out;
    while (lines.Index() <= lastIndex && !lines.AtEnd()) out << lines.Next().Text();
    return out;
}

// ---- LineWriter

LineWriter::LineWriter(LineCodec codec, qsizetype reserve) : codec_(codec) {
    if (reserve > 0) out_.resize(reserve);
    Resized();
    const QString& s = startup().DecimalSeparator;
    if (s.isEmpty()) separator_ = ',';
    else separator_ = s.size() == 1 && s[0].unicode() < 0x80 ? static_cast<char>(s[0].unicode()) : 0;
}

LineWriter::LineWriter(LineCodec codec, Sink sink, qsizetype chunk) : LineWriter(codec, chunk + 4096) {
    sink_ = std::move(sink);
    chunk_ = chunk;
    Resized();
}

void LineWriter::Resized() {
    buf_ = out_.isEmpty() ? nullptr : out_.data();
    limit_ = sink_ ? qMin(chunk_, out_.size()) : out_.size();
}

void LineWriter::Hand() {
    if (!sinkFailed_ && used_ > 0 && !sink_(out_.constData(), used_)) sinkFailed_ = true;
    used_ = 0;
}

bool LineWriter::Finish() {
    if (sink_) Hand();
    return !sinkFailed_;
}

void LineWriter::MakeRoom(qsizetype n) {
    if (sink_ && used_ + n > chunk_) Hand();
    if (used_ + n > out_.size()) out_.resize(qMax<qsizetype>(2 * out_.size(), used_ + n + 4096));
    Resized();
}

void LineWriter::Line(QStringView text) {
    if (codec_ == LineCodec::Utf8) {
        const QByteArray utf8 = text.toUtf8();
        char* to = Room(utf8.size() + 2);
        std::memcpy(to, utf8.constData(), static_cast<size_t>(utf8.size()));
        to[utf8.size()] = '\r';
        to[utf8.size() + 1] = '\n';
    } else {
        // ASCII here, the rest of the text (from its first other character) through the table.
        const qsizetype n = text.size();
        char* to = Room(n + 2);
        const char16_t* from = text.utf16();
        qsizetype i = 0;
        while (i < n && from[i] < 0x80) {
            to[i] = static_cast<char>(from[i]);
            ++i;
        }
        if (i < n) platform::encodeCp1251(text.sliced(i), to + i);
        to[n] = '\r';
        to[n + 1] = '\n';
    }
    ++lines_;
}

void LineWriter::FlatLine(const QString& text) {
    // The test of CleanString's own shortcut: no break or tab, no space at either end.
    const qsizetype n = text.size();
    const char16_t* c = QStringView(text).utf16();
    bool flat = n == 0 || (c[0] != u' ' && c[n - 1] != u' ');
    for (qsizetype i = 0; flat && i < n; ++i) flat = c[i] != kCR && c[i] != kLF && c[i] != kTab;
    if (flat) Line(QStringView(text));
    else Line(QStringView(CleanString(text)));
}

void LineWriter::Whole(qint64 value) {
    constexpr qsizetype kRoom = 22;  // 19 digits and a sign, CR LF
    char* to = Room(kRoom);
    char* end = std::to_chars(to, to + kRoom, value).ptr;
    *end++ = '\r';
    *end++ = '\n';
    used_ -= kRoom - (end - to);
    ++lines_;
}

void LineWriter::Number(double value) {
    // The readers refuse "NaN" and "Inf": such a value is never written.
    if (!std::isfinite(value)) Raise(Err::Overflow, QStringLiteral("Значение не является конечным числом"));
    // Written in place; what the text leaves of the room is given back.
    constexpr qsizetype kRoom = kNumTextChars + 2;
    char* to = Room(kRoom);
    int sepAt = -1;
    const int len = NumTextChars(value, to, sepAt);
    if (sepAt >= 0 && separator_ == 0) {
        used_ -= kRoom;
        Line(NumText(value));
        return;
    }
    if (sepAt >= 0) to[sepAt] = separator_;
    to[len] = '\r';
    to[len + 1] = '\n';
    used_ -= kRoom - (len + 2);
    ++lines_;
}

QByteArray LineWriter::Take() {
    out_.truncate(used_);
    lines_ = 0;
    used_ = 0;
    QByteArray bytes = std::exchange(out_, QByteArray());
    Resized();
    return bytes;
}

QString LineWriter::Text() const {
    QByteArrayView v(out_.constData(), used_);
    if (v.endsWith("\r\n")) v.chop(2);
    return QString::fromUtf8(v);
}

}  // namespace Servis
