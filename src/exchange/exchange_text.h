#pragma once
// Text files exchanged with other programs: the one place the coordinate import and the exports
// read and write them.
//
// Reading: a file that starts with the UTF-8 byte-order mark, or is wholly valid UTF-8 holding a
// non-ASCII byte, is UTF-8; any other file is Windows-1251 (what Windows programs here write).
// Lines end at CR LF, CR or LF; a line break at the very end makes no further empty line.
// Writing: Windows-1251, atomically (a failed write replaces nothing), raising AppError on failure.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace Exchange {

// The text of the bytes by the rule above.
QString DecodeText(const QByteArray& bytes);
// The lines of a decoded text.
QStringList SplitLines(const QString& text);

// The whole file: the lines joined by CR with a CR after the last (the form the readers take),
// the lines through `lines`. A file that cannot be read shows why (a missing file, a missing
// folder, another failure) and gives the empty text.
QString ReadTextFile(const QString& path, QStringList* lines = nullptr);
// The file's size, opened as ReadTextFile opens it but with the cap of the reader that reads it
// afterwards, and nothing read: -1 for a file refused, which is told as ReadTextFile tells it.
qint64 ChosenTextSize(const QString& path, qint64 most);
// The lines of the file as TextFileLines hands them out, counted a block at a time without
// decoding or holding them: what a reader of a line a record will make; 0 for a file that cannot
// be read.
qint64 CountLines(const QString& path);

// The file a line at a time, decoded by the rule above, without the whole text in memory: it is
// read a block at a time, and the encoding is settled at the first byte outside ASCII (the lines
// before it read alike either way) by the bytes from there to the end. A file that cannot be read
// shows why, as ReadTextFile does, and gives no line.
class TextFileLines {
public:
    explicit TextFileLines(const QString& path);
    ~TextFileLines();
    TextFileLines(const TextFileLines&) = delete;
    TextFileLines& operator=(const TextFileLines&) = delete;

    // The next line, without its break, into line (whose buffer is reused); false past the last.
    bool Next(QString& line);
    // The same as the file's bytes, valid until the next call: a reader that takes a line of
    // ASCII bytes as it stands decodes only the other lines, with Decode.
    bool NextBytes(QByteArrayView& bytes);
    // The characters of a line's bytes (as NextBytes gave them) into line.
    void Decode(QByteArrayView bytes, QString& line);
    // The number of the line Next or NextBytes gave last, from 1.
    qsizetype Number() const { return number_; }
    // The file's size in bytes; 0 when it could not be read.
    qint64 Size() const { return size_; }

private:
    struct File;
    bool Fill();
    // Settles the encoding from the bytes in hand and the rest of the file; false (told) when they
    // could not be read.
    bool Settle();

    std::unique_ptr<File> file_;
    qsizetype number_ = 0;
    qint64 size_ = 0;
};

// Whether the file reads as text: its first 64 KiB hold no NUL byte and few other control bytes
// (TAB, line breaks, form feed and the end-of-file mark aside). An archive, a picture or an office
// document is no text. A file that cannot be read counts as text (its reading says why).
bool IsTextFile(const QString& path);

// Writes the text as it stands in Windows-1251 over the file; AppError 75 with the reason on failure.
void WriteText(const QString& path, const QString& text);

}  // namespace Exchange
