#pragma once
// The lines of a stored text, read and written without a string per line.
//
// A LineCursor walks the bytes of a text from line to line; the record readers take each value
// from it, numbers straight from the bytes, texts decoded only when they are kept. A LineWriter
// appends lines to one byte buffer, encoded as they come. Stored files are Windows-1251; texts
// that stay inside the program (clipboard records, copies of objects) are UTF-8, which keeps
// every character.
//
// What holds: a line ends at CR LF; a lone CR or LF stays inside its line; the empty text after
// the final CR LF is not a line (so "A\r\n" is one line and "A\r\n\r\n" two, the second empty).
// The conversions of a line give exactly what the QString conversions of numbers.h give on the
// decoded line, errors included.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <cstring>
#include <functional>

namespace Servis {

enum class LineCodec { Cp1251, Utf8 };

// One line of a text: a view of its bytes, valid while the text is.
class TextLine {
public:
    TextLine() = default;
    TextLine(QByteArrayView bytes, LineCodec codec) : bytes_(bytes), codec_(codec) {}

    QByteArrayView Bytes() const { return bytes_; }
    bool IsEmpty() const { return bytes_.isEmpty(); }
    // The line decoded.
    QString Text() const;
    // The same, answered by same itself (shared, nothing allocated) when it holds that text.
    QString Text(const QString& same) const;
    // The line is exactly this ASCII text.
    bool Is(QLatin1StringView ascii) const { return QLatin1StringView(bytes_.data(), bytes_.size()) == ascii; }
    // StrToDbl, ToInt16, ToInt32, ToByte, ToBool of the decoded line (raising as they do).
    double Number() const;
    qint16 Int16() const;
    qint32 Int32() const;
    quint8 Byte() const;
    bool Bool() const;
    // The line as QString::trimmed().toLongLong(&ok) reads it; false when it is not a whole number.
    bool WholeNumber(qint64& value) const;

private:
    bool IsAscii() const;

    QByteArrayView bytes_;
    LineCodec codec_ = LineCodec::Cp1251;
};

class LineCursor {
public:
    // The lines of bytes, the first numbered firstIndex. lineCount is the number of lines of the
    // whole text when bytes hold only part of it (the counts a reader checks are checked against
    // the whole); by default the lines the bytes hold, counted once here.
    LineCursor(QByteArrayView bytes, LineCodec codec, qsizetype firstIndex = 0, qsizetype lineCount = -1);

    // The index of the next line.
    qsizetype Index() const { return index_; }
    // The index past the last line.
    qsizetype Count() const { return count_; }
    bool AtEnd() const { return pos_ >= end_; }
    LineCodec Codec() const { return codec_; }
    // The next line, and the cursor past it; past the end an empty line.
    TextLine Next() {
        const char* end = nullptr;
        const char* next = LineEnd(end);
        const TextLine line(QByteArrayView(pos_, end - pos_), codec_);
        pos_ = next;
        ++index_;
        return line;
    }
    TextLine Peek() const {
        const char* end = nullptr;
        LineEnd(end);
        return TextLine(QByteArrayView(pos_, end - pos_), codec_);
    }
    // Moves on to the line of this index (never back).
    void SkipTo(qsizetype index);
    // The last line of the text is empty (a writer ends its files so).
    bool LastLineEmpty() const;

private:
    // Where the line at pos_ ends (lineEnd) and the next one starts (the answer). Lines are
    // short (a tag, a number): a plain scan beats a library search per line.
    const char* LineEnd(const char*& lineEnd) const {
        const char* p = pos_;
        while (p + 1 < end_) {
            if (p[1] == '\n' && p[0] == '\r') {
                lineEnd = p;
                return p + 2;
            }
            ++p;
        }
        lineEnd = end_;
        return end_;
    }

    QByteArrayView bytes_;
    LineCodec codec_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    qsizetype index_ = 0;
    qsizetype count_ = 0;
};

// Every line of a text, decoded (the older layouts and the blocks kept as lines read so).
QStringList AllLines(LineCursor& lines, qsizetype lastIndex);

class LineWriter {
public:
    // Takes the bytes a writer hands on; false when they could not be kept.
    using Sink = std::function<bool(const char* data, qsizetype size)>;

    explicit LineWriter(LineCodec codec, qsizetype reserve = 0);
    // A writer that hands its bytes to sink whenever it holds about chunk of them, so that a
    // large file is never built whole in memory (a fresh buffer of the file's size costs a page
    // fault per page). Finish hands on the rest.
    LineWriter(LineCodec codec, Sink sink, qsizetype chunk = 1 << 20);
    // Hands the bytes still held to the sink. False when the sink refused any bytes; nothing
    // more is handed on after a refusal.
    bool Finish();

    void Line(QStringView text);
    // Inline: a tag line written from a literal is a copy of known size.
    void Line(QLatin1StringView ascii) {
        char* to = Room(ascii.size() + 2);
        std::memcpy(to, ascii.data(), static_cast<size_t>(ascii.size()));
        to[ascii.size()] = '\r';
        to[ascii.size() + 1] = '\n';
        ++lines_;
    }
    void Line(const char* ascii) { Line(QLatin1StringView(ascii)); }
    // The text as CleanString flattens it to one line (breaks and tabs as spaces, trimmed),
    // without a copy of a text that is one line already.
    void FlatLine(const QString& text);
    void Whole(qint64 value);
    // NumText of the value.
    void Number(double value);

    qsizetype LineCount() const { return lines_; }
    qsizetype Size() const { return used_; }
    // The bytes written; the writer is empty after.
    QByteArray Take();
    // The lines written as one text (UTF-8 writers), without the final CR LF.
    QString Text() const;

private:
    // Room for n more bytes at the end, the buffer grown geometrically. Called for every line,
    // so kept to a compare in the usual case.
    char* Room(qsizetype n) {
        if (used_ + n > limit_) MakeRoom(n);
        char* at = buf_ + used_;
        used_ += n;
        return at;
    }
    // Hands the bytes on (a writer with a sink) or grows the buffer, so that n more bytes fit
    // under limit_.
    void MakeRoom(qsizetype n);
    // Sets buf_ and limit_ after the buffer changed.
    void Resized();

    void Hand();

    // Filled up to used_. The buffer is the writer's own (never shared: Take hands it over
    // whole), so it is written through buf_, its data taken once a resize.
    QByteArray out_;
    char* buf_ = nullptr;
    Sink sink_;
    qsizetype chunk_ = 0;
    bool sinkFailed_ = false;
    qsizetype used_ = 0;
    // Where Room stops to hand the bytes on or to grow: the buffer's size, or the chunk of a
    // writer with a sink when that is smaller.
    qsizetype limit_ = 0;
    LineCodec codec_;
    qsizetype lines_ = 0;
    // The program's decimal separator when it is one ASCII character, else 0.
    char separator_ = ',';
};

}  // namespace Servis
