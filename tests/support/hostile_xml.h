#pragma once
// Files made to exhaust an XML reader, generated at run time (never committed), with a root of
// the caller's name: each is answered within a second when the guard in front of the parser
// holds, and takes libxml2 minutes when it does not.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <iconv.h>
#include <utility>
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

// The text in UTF-16, little- or big-endian, without a mark.
inline QByteArray Utf16Bytes(const QString& text, bool littleEndian) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        bytes += littleEndian ? lo : hi;
        bytes += littleEndian ? hi : lo;
    }
    return bytes;
}

// One class of outside document through every reader: refused at `line` for `reason` (the words
// in the brackets of "строка N: документ XML не разобран (…)"), or read (reason empty) with
// `text` the text of the root's element <a>.
struct OutsideXmlCase {
    const char* what;
    QByteArray bytes;
    int line = 0;
    QString reason;
    QString text = QString();
};

// The classes a guard in front of the parser must close, under a root of the caller's name: a
// UTF-16 name in a declaration written byte by byte, with characters whose bytes libxml2 would
// then read as markup (U+3E3F is "?>", «о» 3E 04 is ">", U+223C is "<\""); declarations that
// contradict the byte-order mark; namespace declarations on a tag and in scope; 11 MB of text, of
// an attribute value, a comment, a processing instruction and a CDATA section; text cut inside a
// character or not in its declared encoding; markup a guard reads otherwise than libxml2 unless it
// follows it exactly: a comment opened by "<!-->" or "<!--->" (whose own dashes close nothing)
// hiding nothing from the count of the root's 200,000 attributes after it, and a quote outside a
// value that would hide a tag of 80,000 attributes from it; a field of 12 MB split by a comment and
// a CDATA section into runs of 4 MB; and US-ASCII and ISO-8859-1 documents, which read.
inline std::vector<OutsideXmlCase> OutsideXmlCases(const QByteArray& root) {
    const QByteArray head = "<?xml version=\"1.0\"?>\n";
    const QByteArray open = '<' + root + '>';
    const QByteArray close = "</" + root + '>';
    const QByteArray big(11 * 1024 * 1024, 'x');
    const QString longer = QStringLiteral(" длиннее 10 000 000 байт");
    std::vector<OutsideXmlCase> cases;
    const auto refused = [&](const char* what, const QByteArray& bytes, int line, const QString& reason) {
        cases.push_back({what, bytes, line, reason, QString()});
    };
    const auto read = [&](const char* what, const QByteArray& bytes, const QString& text) {
        cases.push_back({what, bytes, 0, QString(), text});
    };
    for (const bool le : {true, false}) {
        const QByteArray name = le ? "UTF-16LE" : "UTF-16BE";
        const QString rest = QStringLiteral("\n<") + QString::fromLatin1(root) + u'>' + QChar(0x3E3F) + QStringLiteral("о") +
                             QChar(0x223C) + QStringLiteral("<a") + QString::fromLatin1(ManyAttributes(2000)) +
                             QStringLiteral("/></") + QString::fromLatin1(root) + u'>';
        refused(le ? "UTF-16LE named on a byte head" : "UTF-16BE named on a byte head",
                         "<?xml version=\"1.0\" encoding=\"" + name + "\"?>" + Utf16Bytes(rest, le), 1,
                         QStringLiteral("в объявлении XML указана «%1», а само объявление записано не в UTF-16").arg(QString::fromLatin1(name)));
    }
    for (const auto& [what, named] : {std::pair("UTF-8 mark declaring UTF-7", "UTF-7"), std::pair("UTF-8 mark declaring KOI8-R", "KOI8-R")}) {
        refused(what, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"" + QByteArray(named) + "\"?>\n" + open + close, 1,
                         QStringLiteral("по метке порядка байтов текст в кодировке «UTF-8», а в объявлении XML указана «%1»").arg(QLatin1String(named)));
    }
    refused("UTF-16BE mark declaring windows-1251",
                     QByteArray("\xFE\xFF", 2) + Utf16Bytes(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n") +
                                                                 QString::fromLatin1(open + close), false),
                     1, QStringLiteral("текст в кодировке UTF-16, а в объявлении XML указана «windows-1251»"));
    // `depth` nested elements under the root, each declaring `count` namespaces.
    const auto nested = [&](int depth, int count) {
        QByteArray declarations;
        for (int i = 0; i < count; ++i) declarations += " xmlns:p" + QByteArray::number(i) + "=\"urn:" + QByteArray::number(i) + '"';
        QByteArray bytes = head + open;
        for (int i = 0; i < depth; ++i) bytes += "<e" + declarations + '>';
        return bytes + "<a/>" + close;
    };
    refused("256 namespace declarations a tag, 250 deep", nested(250, 256), 2,
            QStringLiteral("в открывающем теге элемента больше 64 объявлений пространств имён"));
    refused("60 namespace declarations a tag, 5 deep", nested(5, 60), 2,
            QStringLiteral("у элемента действует больше 256 объявлений пространств имён"));
    refused("11 MB of text", head + open + "<a>" + big + "</a>" + close, 2, QStringLiteral("текст элемента") + longer);
    refused("11 MB of an attribute value", head + open + "<a v=\"" + big + "\"/>" + close, 2,
                     QStringLiteral("значение в кавычках") + longer);
    refused("11 MB of a comment", head + open + "<!--" + big + "-->" + close, 2, QStringLiteral("комментарий") + longer);
    refused("11 MB of a processing instruction", head + open + "<?pi " + big + "?>" + close, 2,
                     QStringLiteral("инструкция обработки «<?…?>»") + longer);
    refused("11 MB of CDATA", head + open + "<![CDATA[" + big + "]]>" + close, 2, QStringLiteral("раздел CDATA") + longer);
    refused("cut inside a UTF-8 character", head + open + "<a>\xD0\xA2\xD0\xB2\xD0", 2,
                     QStringLiteral("документ оборван посреди символа в кодировке «UTF-8»"));
    for (const auto& [what, opener] : {std::pair("\"<!-->\" before the root", "<!--><?-->"), std::pair("\"<!--->\" before the root", "<!---><?-->")})
        refused(what, head + opener + '<' + root + ManyAttributes(200000) + "><?x?><x>1</x>" + close, 2,
                QStringLiteral("в открывающем теге элемента больше 256 атрибутов"));
    refused("a quote outside a value before 80,000 attributes",
            head + open + "\n<a b=\"1\" 'q<e" + ManyAttributes(80000) + ">q'/>" + close, 3, QStringLiteral("кавычка вне значения атрибута"));
    const QByteArray third(4 * 1024 * 1024, 'x');
    refused("a field of 12 MB split by a comment and a CDATA section",
            head + open + "<a>" + third + "<!---->" + third + "<![CDATA[" + third + "]]></a>" + close, 2,
            QStringLiteral("текст элемента") + longer);
    refused("UTF-8 declared windows-1251",
                     "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + open + "<a>\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD</a>" + close, 2,
                     QStringLiteral("текст не в объявленной кодировке «windows-1251»"));
    read("US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n" + open + "<a>plain &#1058;ext</a>" + close, QStringLiteral("plain Тext"));
    read("ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + open + "<a>caf\xE9 \xA9</a>" + close, QStringLiteral("café ©"));
    return cases;
}

// A file of 1,000,000,000 bytes of which only the head takes room on the disk: the declaration, the
// root of the caller's name, an element whose text runs 16 MB, then a hole (read as NUL bytes) to
// the end. A reader that looks at the file before it has read it all refuses it at the text's
// overflow, line 2, having read a little more than 10 MB. False when the file cannot be made.
inline constexpr qint64 kHugeFileBytes = 1'000'000'000;
inline bool WriteHugeFile(const QString& path, const QByteArray& root) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + "><a>") < 0) return false;
    const QByteArray mega(1 << 20, 'x');
    for (int i = 0; i < 16; ++i)
        if (f.write(mega) != mega.size()) return false;
    return f.resize(kHugeFileBytes);
}
// Why it is refused: "строка 2: документ XML не разобран (…)"'s reason.
inline QString HugeFileReason() { return QStringLiteral("текст элемента длиннее 10 000 000 байт"); }

}  // namespace testing_support
