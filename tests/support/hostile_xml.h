#pragma once
// Files made to exhaust an XML reader, generated at run time (never committed), with a root of
// the caller's name: each is answered within a second when the guard in front of the parser
// holds, and takes libxml2 minutes when it does not.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <iconv.h>
#include <vector>

namespace testing_support {

// Sets the process's peak resident memory back to what it holds now (Linux), so that
// testing_support::PeakMegabytes() after a read tells that read's peak.
inline void ResetPeakMemory() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// " a0="1" a1="1" ...", count of them.
inline QByteArray ManyAttributes(int count, const QByteArray& equals = "=") {
    QByteArray a;
    a.reserve(qsizetype(count) * 12);
    for (int i = 0; i < count; ++i) a += " a" + QByteArray::number(i) + equals + "\"1\"";
    return a;
}

// A document type whose attribute list gives the root `count` default attributes.
inline QByteArray AttlistDefaults(const QByteArray& root, int count = 200000) {
    QByteArray list = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [\n<!ATTLIST " + root;
    list.reserve(qsizetype(count) * 18);
    for (int i = 0; i < count; ++i) list += " a" + QByteArray::number(i) + " CDATA \"1\"";
    return list + ">\n]>\n<" + root + "/>";
}

// The root with `count` attributes in UTF-7, each '=' spelled "+AD0-".
inline QByteArray Utf7Root(const QByteArray& root, int count = 200000) {
    return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<" + root + ManyAttributes(count, "+AD0-") + "/>";
}

// The same root in EBCDIC (IBM037): no ASCII byte of it is markup. Empty when the system has no
// converter for it.
inline QByteArray EbcdicRoot(const QByteArray& root, int count = 200000) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"IBM037\"?>\n<" + root + ManyAttributes(count) + "/>";
    iconv_t cd = iconv_open("IBM037", "UTF-8");
    if (cd == iconv_t(-1)) return {};
    std::vector<char> out(std::size_t(text.size()) * 2 + 16);
    char* in = text.data();
    std::size_t inLeft = std::size_t(text.size());
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (rc == std::size_t(-1)) return {};
    return QByteArray(out.data(), qsizetype(out.size() - outLeft));
}

// A valid UTF-16LE document (with its mark and declaration) whose text `inner` between the
// root's tags holds Cyrillic: «м» is the bytes 3C 04, «н» 3D 04, the bytes of '<' and '='.
inline QByteArray Utf16Document(const QByteArray& root, const QString& inner) {
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<") + QString::fromUtf8(root) +
                         QStringLiteral(">") + inner + QStringLiteral("</") + QString::fromUtf8(root) + QStringLiteral(">");
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// Cyrillic text of 300 «мн» pairs: 600 bytes 0x3C and 0x3D in UTF-16LE.
inline QString CyrillicRun() { return QStringLiteral("мн").repeated(300); }

}  // namespace testing_support
