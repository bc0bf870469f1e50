#include "platform/codec.h"

#include <iconv.h>

#include <array>
#include <vector>
#include <mutex>

namespace platform {
namespace {

// A single-byte code page as two lookup tables, filled once through iconv.
struct SingleByteTable {
    std::array<char16_t, 256> toUnicode{};
    // The byte of each character, 0 for none (U+0000 is ASCII and never looked up here).
    std::vector<unsigned char> fromUnicode = std::vector<unsigned char>(0x10000, 0);

    explicit SingleByteTable(const char* name) {
        iconv_t cd = iconv_open("UTF-16LE", name);
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char out[4] = {0, 0, 0, 0};
            char* pin = &in;
            char* pout = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            char16_t u = u'?';
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1) && outLeft == 2) {
                    u = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                              (static_cast<unsigned char>(out[1]) << 8));
                } else if (b < 128) {
                    u = static_cast<char16_t>(b);
                }
            } else if (b < 128) {
                u = static_cast<char16_t>(b);
            }
            toUnicode[static_cast<size_t>(b)] = u;
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        // Lower bytes win where two bytes decode to the same character, so ASCII keeps its own bytes.
        for (int b = 255; b >= 0; --b) fromUnicode[toUnicode[static_cast<size_t>(b)]] = static_cast<unsigned char>(b);
        fromUnicode[u'?'] = '?';
    }

    QString decode(QByteArrayView bytes) const {
        QString s(bytes.size(), Qt::Uninitialized);
        QChar* d = s.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            d[i] = QChar(toUnicode[static_cast<unsigned char>(bytes[i])]);
        return s;
    }

    // Writes the text's bytes from to (room for text.size() bytes); false when a character
    // became "?".
    bool encodeInto(QStringView text, char* to) const {
        bool ok = true;
        const char16_t* from = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = from[i];
            if (c < 128) {
                to[i] = static_cast<char>(c);
                continue;
            }
            const unsigned char b = fromUnicode[c];
            if (b == 0) {
                to[i] = '?';
                ok = false;
            } else {
                to[i] = static_cast<char>(b);
            }
        }
        return ok;
    }

    QByteArray encode(const QString& text, bool* lossless = nullptr) const {
        QByteArray b(text.size(), Qt::Uninitialized);
        const bool ok = encodeInto(text, b.data());
        if (lossless) *lossless = ok;
        return b;
    }
};

const SingleByteTable& cp1251() {
    static const SingleByteTable t("CP1251");
    return t;
}
const SingleByteTable& cp866() {
    static const SingleByteTable t("CP866");
    return t;
}

}  // namespace

QByteArray toCp1251(const QString& text) { return cp1251().encode(text); }
QString fromCp1251(QByteArrayView bytes) { return cp1251().decode(bytes); }

void encodeCp1251(QStringView text, char* to) { cp1251().encodeInto(text, to); }

void appendCp1251(QByteArray& out, QStringView text) {
    const qsizetype at = out.size();
    out.resize(at + text.size());
    cp1251().encodeInto(text, out.data() + at);
}
QByteArray toCp866(const QString& text) { return cp866().encode(text); }
QString fromCp866(const QByteArray& bytes) { return cp866().decode(bytes); }

bool fitsCp1251(const QString& text) {
    bool ok = true;
    cp1251().encode(text, &ok);
    return ok;
}

}  // namespace platform
