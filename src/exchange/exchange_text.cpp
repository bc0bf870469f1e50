#include "exchange/exchange_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/error.h"
#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/codec.h"
#include "platform/ui.h"

namespace Exchange {

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// No coordinate or text file the exchange reads comes near this size.
constexpr qint64 kTextFileMost = qint64(512) << 20;

// The file and why it was not read: "Файл «…» не прочитан: <reason>".
QString UnreadText(const QFile& file, const QString& reason) {
    return QStringLiteral("Файл «%1» не прочитан: %2").arg(QDir::toNativeSeparators(file.fileName()), reason);
}

// Opens the file for reading; when it cannot, tells why (a missing folder, a missing file, another
// failure) and answers false.
bool OpenTextFile(QFile& file, qint64 most = kTextFileMost) {
    // Only a plain file within the cap, opened without waiting: a FIFO would hold the program.
    platform::ChosenFileRefusal why;
    if (platform::OpenChosenFile(file, most, why)) return true;
    const QFileInfo info(file.fileName());
    if (!info.absoluteDir().exists())
        platform::MsgBox(QStringLiteral("Возможно, каталог содержащий выбранный файл удален, или перемещен"),
                         platform::vbCritical, QStringLiteral("Дирректория отсутствует"));
    else if (!info.exists())
        platform::MsgBox(QStringLiteral("Возможно, выбранный файл удален, или перемещен"), platform::vbCritical,
                         QStringLiteral("Файл отсутствует"));
    else
        platform::MsgBox(Servis::ErrorText(Err::PermissionDenied, UnreadText(file, platform::ChosenFileText(why, most))));
    return false;
}

void TellReadFailure(const QFile& file) {
    platform::MsgBox(Servis::ErrorText(Err::PathAccess, UnreadText(file, platform::ReadErrorText(file))));
}

// Where bytes may be cut without splitting a UTF-8 sequence: before a lead byte near the end
// whose sequence the bytes do not complete.
qsizetype Utf8Cut(const char* b, qsizetype n) {
    for (qsizetype back = 1; back <= 4 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(b[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

}  // namespace

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Mark)) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    bool nonAscii = false;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    if (nonAscii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError()) return text;
    }
    return platform::fromCp1251(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}


// The reading state: the bytes read and not yet handed out are buffer[pos, end).
struct TextFileLines::File {
    QFile file;
    // Until the first byte outside ASCII the encoding is open: such bytes read alike either way.
    bool settled = false;
    bool utf8 = false;
    bool atEnd = false;
    QByteArray buffer;
    qsizetype pos = 0, end = 0;
    QStringDecoder decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    // The characters of the Windows-1251 bytes.
    QString cp1251;
};

namespace {
// The file is read this much at a time: what is resident is a block, not the file.
constexpr qsizetype kTextBlock = qsizetype(64) << 10;
// When the encoding is settled, a rest of the file no longer than this is read after the bytes in
// hand (the file is then read once); a longer one is looked through and read again.
constexpr qsizetype kWholeRest = qsizetype(1) << 20;

// Whether the bytes hold one outside ASCII, eight at a time.
bool HasNonAscii(const char* b, qsizetype n) {
    qsizetype i = 0;
    for (; i + 32 <= n; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, b + i, sizeof w);
        if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) return true;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(b[i]) >= 0x80) return true;
    return false;
}

}  // namespace

TextFileLines::TextFileLines(const QString& path) : file_(std::make_unique<File>()) {
    File& f = *file_;
    f.file.setFileName(path);
    if (!OpenTextFile(f.file)) {
        file_.reset();
        return;
    }
    size_ = f.file.size();
    f.buffer.resize(kTextBlock);
    const qint64 n = f.file.read(f.buffer.data(), kTextBlock);
    if (n < 0) {
        TellReadFailure(f.file);
        file_.reset();
        return;
    }
    f.end = n;
    f.atEnd = n == 0;
    if (n >= 3 && QByteArrayView(f.buffer.constData(), 3) == kUtf8Mark) {
        f.settled = f.utf8 = true;
        f.pos = 3;
    } else if (HasNonAscii(f.buffer.constData(), f.end) && !Settle()) {
        file_.reset();
    }
}

TextFileLines::~TextFileLines() = default;

bool TextFileLines::Settle() {
    // A file holding a byte outside ASCII is UTF-8 when every one of its bytes is. Those handed
    // out so far were all ASCII: the bytes in hand and the rest of the file settle it, the rest
    // taken piece by piece, cut between sequences, until the first bad piece.
    File& f = *file_;
    f.settled = true;
    bool valid = true;
    const qint64 restAt = f.file.pos();
    const qsizetype rest = static_cast<qsizetype>(std::max<qint64>(f.file.size() - restAt, 0));
    if (rest <= kWholeRest) {
        for (;;) {
            if (f.buffer.size() == f.end) f.buffer.resize(f.end + std::max(rest, kTextBlock) + 1);
            const qint64 n = f.file.read(f.buffer.data() + f.end, f.buffer.size() - f.end);
            if (n < 0) {
                TellReadFailure(f.file);
                return false;
            }
            if (n == 0) break;
            f.end += n;
        }
        f.atEnd = true;
        valid = QByteArrayView(f.buffer.constData() + f.pos, f.end - f.pos).isValidUtf8();
    } else {
        qsizetype cut = Utf8Cut(f.buffer.constData() + f.pos, f.end - f.pos);
        valid = QByteArrayView(f.buffer.constData() + f.pos, cut).isValidUtf8();
        QByteArray block(kTextBlock + 4, Qt::Uninitialized);
        char* b = block.data();
        qsizetype carry = f.end - f.pos - cut;
        std::memcpy(b, f.buffer.constData() + f.pos + cut, static_cast<size_t>(carry));
        while (valid) {
            const qint64 n = f.file.read(b + carry, kTextBlock);
            if (n < 0) {
                TellReadFailure(f.file);
                return false;
            }
            if (n == 0) {
                valid = carry == 0;  // else a sequence cut off by the end
                break;
            }
            const qsizetype have = carry + n;
            cut = Utf8Cut(b, have);
            valid = QByteArrayView(b, cut).isValidUtf8();
            carry = have - cut;
            std::memmove(b, b + cut, static_cast<size_t>(carry));
        }
        if (!f.file.seek(restAt)) {
            TellReadFailure(f.file);
            return false;
        }
    }
    f.utf8 = valid;
    if (!f.utf8) {
        QByteArray all(256, Qt::Uninitialized);
        for (int c = 0; c < 256; ++c) all[c] = static_cast<char>(c);
        f.cp1251 = platform::fromCp1251(all);
    }
    return true;
}

// Moves the bytes not yet handed out to the front and reads more after them (the buffer grows for
// a line longer than it); false when nothing more could be read.
bool TextFileLines::Fill() {
    File& f = *file_;
    if (f.atEnd) return false;
    const qsizetype left = f.end - f.pos;
    if (f.pos > 0) std::memmove(f.buffer.data(), f.buffer.constData() + f.pos, static_cast<size_t>(left));
    f.pos = 0;
    f.end = left;
    // A long line doubles the buffer, so that it is read in a number of steps that grows as its log.
    if (f.buffer.size() - left < kTextBlock) f.buffer.resize(std::max(left + kTextBlock, 2 * left));
    const qint64 n = f.file.read(f.buffer.data() + left, f.buffer.size() - left);
    if (n < 0) TellReadFailure(f.file);
    if (n <= 0) {
        f.atEnd = true;
        return false;
    }
    f.end += n;
    if (!f.settled && HasNonAscii(f.buffer.constData() + left, n) && !Settle()) {
        // The encoding could not be settled: nothing more is handed out.
        f.atEnd = true;
        f.end = f.pos;
        return false;
    }
    return true;
}

bool TextFileLines::Next(QString& line) {
    QByteArrayView bytes;
    if (!NextBytes(bytes)) return false;
    Decode(bytes, line);
    return true;
}

bool TextFileLines::NextBytes(QByteArrayView& bytes) {
    if (!file_) return false;
    File& f = *file_;
    qsizetype i = f.pos;
    for (;;) {
        const char* b = f.buffer.constData();
        // The first CR or LF: the first LF, and a CR before it if there is one.
        const char* lf = static_cast<const char*>(std::memchr(b + i, '\n', static_cast<size_t>(f.end - i)));
        const qsizetype limit = lf ? lf - b : f.end;
        const char* cr = static_cast<const char*>(std::memchr(b + i, '\r', static_cast<size_t>(limit - i)));
        i = cr ? cr - b : limit;
        // A CR last in the buffer may be followed by LF in the bytes not yet read.
        const bool crLast = i + 1 == f.end && b[i] == '\r';
        if (i < f.end && !(crLast && !f.atEnd)) break;
        const qsizetype scanned = i - f.pos;
        const bool more = Fill();
        i = f.pos + scanned;
        if (!more) {
            if (f.pos == f.end) return false;
            break;  // the last line, with or without its break
        }
    }
    const char* b = f.buffer.constData();
    bytes = QByteArrayView(b + f.pos, i - f.pos);
    if (i < f.end) i += b[i] == '\r' && i + 1 < f.end && b[i + 1] == '\n' ? 2 : 1;
    f.pos = i;
    ++number_;
    return true;
}

void TextFileLines::Decode(QByteArrayView bytes, QString& line) {
    File& f = *file_;
    if (f.utf8) {
        line.resize(bytes.size());
        QChar* to = f.decoder.appendToBuffer(line.data(), bytes);
        line.resize(to - line.constData());
    } else {
        line.resize(bytes.size());
        char16_t* to = reinterpret_cast<char16_t*>(line.data());
        const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
        // ASCII as it is (a loop the compiler widens many bytes at a time), then the rest by the table.
        unsigned char high = 0;
        for (qsizetype k = 0; k < bytes.size(); ++k) {
            to[k] = from[k];
            high |= from[k];
        }
        if (high >= 0x80) {
            const QChar* table = f.cp1251.constData();
            for (qsizetype k = 0; k < bytes.size(); ++k)
                if (from[k] >= 0x80) to[k] = table[from[k]].unicode();
        }
    }
}

qint64 ChosenTextSize(const QString& path, qint64 most) {
    QFile file(path);
    return OpenTextFile(file, most) ? file.size() : -1;
}

qint64 CountLines(const QString& path) {
    QFile file(path);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, kTextFileMost, why)) return 0;
    // A break is an LF, a CR before it, or a CR alone; the last line may have none.
    QByteArray block(kTextBlock, Qt::Uninitialized);
    qint64 lines = 0;
    char last = '\n';
    bool crLast = false;
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n <= 0) break;
        const char* b = block.constData();
        for (qint64 i = 0; i < n; ++i) {
            const char c = b[i];
            if (c == '\n') {
                if (!crLast) ++lines;
            } else if (c == '\r') {
                ++lines;
            }
            crLast = c == '\r';
        }
        last = b[n - 1];
    }
    return lines + (last != '\n' && last != '\r' ? 1 : 0);
}

bool IsTextFile(const QString& path) {
    // A file that is refused here is refused again, with its reason, by the read that follows.
    QFile file(path);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, kTextFileMost, why)) return true;
    const QByteArray head = file.read(64 * 1024);
    qsizetype controls = 0;
    for (const char ch : head) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0) return false;
        if (b < 32 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A) ++controls;
    }
    // A stray control byte or two is a text's; one byte in twenty is a binary file's.
    return controls * 20 <= head.size();
}

QString ReadTextFile(const QString& path, QStringList* lines) {
    if (lines) lines->clear();
    QFile file(path);
    if (!OpenTextFile(file)) return QString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        TellReadFailure(file);
        return QString();
    }
    const QStringList all = SplitLines(DecodeText(bytes));
    if (lines) *lines = all;
    if (all.isEmpty()) return QString();
    return all.join(u'\r') + u'\r';
}

void WriteText(const QString& path, const QString& text) {
    QString reason;
    if (!platform::writeFileAtomically(path, platform::toCp1251(text), platform::NewFileMode::Shared, &reason))
        Servis::Raise(Err::PathAccess, reason);
}

}  // namespace Exchange
