#include <gtest/gtest.h>

#include <libxml/globals.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <set>

#include <sys/stat.h>

#include "platform/error.h"
#include "platform/codec.h"
#include "platform/xml.h"
#include "platform/xml_guard.h"
#include "platform/xml_progress.h"
#include "platform/xml_utf8.h"
#include "support/hostile_xml.h"
#include "support/test_env.h"
#include "../../fuzz/xml_guard_fuzz_input.h"

using platform::XmlDocument;
using platform::XmlNode;

namespace {

const char* kRegistryDoc = R"(<?xml version="1.0" encoding="UTF-8"?>
<MP xmlns="urn://x-artefacts-rosreestr-ru/outgoing/mp/5" xmlns:Spa="urn://spatial" xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <Package>
    <Parcel Definition="50:20:1">
      <Spa:Entity_Spatial EntSys="id1"><Spa:Spatial_Element/><Spa:Spatial_Element/></Spa:Entity_Spatial>
    </Parcel>
    <Parcel Definition="50:20:2"><Name>Второй</Name></Parcel>
  </Package>
</MP>)";

XmlDocument parsed(const char* text) {
    XmlDocument d;
    EXPECT_TRUE(d.loadBytes(QByteArray(text))) << d.errorText().toStdString();
    return d;
}

// The guard's verdict on bytes fed in pieces of the size: empty when it passes them, else why not.
QString GuardMessage(const QByteArray& bytes, std::size_t piece) {
    platform::XmlGuard guard;
    bool passed = true;
    for (qsizetype at = 0; passed && at < bytes.size(); at += qsizetype(piece))
        passed = guard.feed(bytes.constData() + at, std::min<std::size_t>(piece, std::size_t(bytes.size() - at)));
    passed = passed && guard.finish();
    return passed ? QString() : guard.message();
}

}  // namespace

TEST(XmlPath, NameTestsCompareWrittenNames) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"root/Setting", "*[name()='root']/*[name()='Setting']"},
        {"xs:simpleType/xs:restriction", "*[name()='xs:simpleType']/*[name()='xs:restriction']"},
        {"//a[@b='c d']/@Spa:x", "//*[name()='a'][@*[name()='b']='c d']/@*[name()='Spa:x']"},
        {"a[2]/text()", "*[name()='a'][2]/text()"},
        {"*[count(b) > 1 and c]", "*[count(*[name()='b']) > 1 and *[name()='c']]"},
        {"child::p:*", "child::*[starts-with(name(),'p:')]"},
        {"../Name | .", "../*[name()='Name'] | ."},
        {"a * 2 div b", "*[name()='a'] * 2 div *[name()='b']"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::xmlWrittenNamesPath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(XmlDocument, SelectsByWrittenNamesAcrossDefaultAndPrefixedNamespaces) {
    XmlDocument d = parsed(kRegistryDoc);
    XmlNode root = d.documentElement();
    EXPECT_EQ(root.name(), QStringLiteral("MP"));
    EXPECT_EQ(root.namespaceUri(), QStringLiteral("urn://x-artefacts-rosreestr-ru/outgoing/mp/5"));
    EXPECT_EQ(d.selectNodes(QStringLiteral("MP/Package/Parcel")).size(), 2);
    EXPECT_EQ(root.selectNodes(QStringLiteral("Package/Parcel/Spa:Entity_Spatial/Spa:Spatial_Element")).size(), 2);
    EXPECT_EQ(root.selectSingleNode(QStringLiteral("//Parcel[@Definition='50:20:2']/Name")).text(), QStringLiteral("Второй"));
    EXPECT_EQ(root.selectSingleNode(QStringLiteral("Package/Parcel[1]/Spa:Entity_Spatial/@EntSys")).text(), QStringLiteral("id1"));
    EXPECT_TRUE(root.selectSingleNode(QStringLiteral("Package/Missing")).isNull());
    // A local name alone does not match a prefixed element: names compare as written.
    EXPECT_TRUE(root.selectSingleNode(QStringLiteral("//Entity_Spatial")).isNull());
    EXPECT_EQ(root.attribute(QStringLiteral("xmlns:Spa")), QStringLiteral("urn://spatial"));
    XmlNode spatial = root.selectSingleNode(QStringLiteral("//Spa:Entity_Spatial"));
    EXPECT_EQ(spatial.prefix(), QStringLiteral("Spa"));
    EXPECT_EQ(spatial.localName(), QStringLiteral("Entity_Spatial"));
    EXPECT_EQ(spatial.parent().attribute(QStringLiteral("Definition")), QStringLiteral("50:20:1"));
    EXPECT_EQ(root.childElements().size(), 1);
    EXPECT_EQ(root.firstChildElement().childElements(QStringLiteral("Parcel")).size(), 2);
    // An element's text is all of it: a field split by a comment, a CDATA section, mixed content.
    EXPECT_EQ(parsed("<a>x<!-- c -->y<b>z</b><![CDATA[w]]></a>").documentElement().text(), QStringLiteral("xyzw"));
    try {
        root.selectNodes(QStringLiteral("Package/["));
        ADD_FAILURE() << "an invalid path must raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Err::InvalidCall);
    }
}

TEST(XmlDocument, BuildsAndSavesWithEncodingDeclarationAndCrLf) {
    XmlDocument d;
    XmlNode root = d.setDocumentElement(d.createElement(QStringLiteral("tns:Root")));
    root.setAttribute(QStringLiteral("xmlns:tns"), QStringLiteral("urn:t"));
    root.setAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    EXPECT_EQ(root.namespaceUri(), QStringLiteral("urn:t"));  // bound once declared
    XmlNode a = root.appendElement(QStringLiteral("tns:Name"));
    a.setText(QStringLiteral("Участок № 1 \u2116 \u221A & <x> \x01\x1e"));
    a.setAttribute(QStringLiteral("xsi:type"), QStringLiteral("t\tab\nline"));
    root.appendElement(QStringLiteral("Empty"));

    platform::XmlSaveOptions o;
    o.encoding = QStringLiteral("windows-1251");
    const QByteArray bytes = d.toBytes(o);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<tns:Root")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\n\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.contains(platform::toCp1251(QStringLiteral("Участок № 1"))));
    EXPECT_TRUE(bytes.contains("&#8730;")) << "a sign outside windows-1251 becomes a character reference";
    EXPECT_TRUE(bytes.contains("xsi:type=\"t&#9;ab&#10;line\""));
    EXPECT_FALSE(bytes.contains('\x01'));
    EXPECT_FALSE(bytes.contains('\x1e'));

    XmlDocument back;
    ASSERT_TRUE(back.loadBytes(bytes)) << back.errorText().toStdString();
    XmlNode name = back.selectSingleNode(QStringLiteral("tns:Root/tns:Name"));
    EXPECT_EQ(name.text(), QStringLiteral("Участок № 1 \u2116 \u221A & <x> "));
    EXPECT_EQ(name.attribute(QStringLiteral("xsi:type")), QStringLiteral("t\tab\nline"));
    EXPECT_EQ(name.namespaceUri(), QStringLiteral("urn:t"));
    EXPECT_EQ(back.documentElement().attributes().size(), 2);
}

TEST(XmlDocument, TreeChangesKeepHandlesValidAndCopyForeignNodes) {
    XmlDocument d = parsed("<r><a>1</a><b/><c/></r>");
    XmlNode r = d.documentElement();
    XmlNode a = r.firstChildElement(QStringLiteral("a"));
    XmlNode removed = r.removeChild(a);
    EXPECT_EQ(removed.text(), QStringLiteral("1"));  // a detached node stays usable
    r.insertBefore(removed, r.firstChildElement(QStringLiteral("c")));
    EXPECT_EQ(d.toString(), QStringLiteral("<r><b/><a>1</a><c/></r>"));

    XmlDocument other = parsed("<x><c k=\"v\"><d>текст</d></c></x>");
    XmlNode foreign = other.documentElement().firstChildElement();
    XmlNode old = r.firstChildElement(QStringLiteral("c"));
    r.replaceChild(foreign, old);
    EXPECT_EQ(d.toString(), QStringLiteral("<r><b/><a>1</a><c k=\"v\"><d>текст</d></c></r>"));
    EXPECT_EQ(other.toString(), QStringLiteral("<x><c k=\"v\"><d>текст</d></c></x>")) << "the source keeps its node";

    XmlNode t1 = r.appendChild(d.createTextNode(QStringLiteral("x")));
    XmlNode t2 = r.appendChild(d.createTextNode(QStringLiteral("y")));
    EXPECT_EQ(t1.text() + t2.text(), QStringLiteral("xy"));
    a.setText(QStringLiteral("2"));
    EXPECT_EQ(r.firstChildElement(QStringLiteral("a")).text(), QStringLiteral("2"));
    EXPECT_THROW(a.appendChild(r), AppError) << "a node cannot go under its own descendant";
    EXPECT_THROW(XmlNode().setAttribute(QStringLiteral("a"), QStringLiteral("b")), AppError);
    EXPECT_THROW(d.createElement(QStringLiteral("1bad")), AppError);
}

TEST(XmlDocument, NamesAndShortTextsKeptCheaplyBehaveAsAnyOther) {
    XmlDocument d;
    XmlNode r = d.setDocumentElement(d.createElement(QStringLiteral("r")));
    // Values up to and beyond what a node holds inside itself, set anew, as bytes and with characters
    // XML does not allow.
    const QString values[] = {QString(), QStringLiteral("1"), QStringLiteral("123456789012345"),
                              QStringLiteral("1234567890123456"), QStringLiteral("Точка"),
                              QStringLiteral("a") + QChar(1) + QStringLiteral("b")};
    for (const QString& v : values) {
        XmlNode e = r.appendElement(QStringLiteral("e"));
        e.setAttribute(QStringLiteral("k"), QStringLiteral("old value, longer than sixteen"));
        e.setAttribute(QStringLiteral("k"), v);
        const QByteArray bytes = v.toUtf8();
        platform::setAttributeUtf8(e, QStringLiteral("u"), std::string_view(bytes.constData(), size_t(bytes.size())));
        e.setText(QStringLiteral("long text first"));
        e.setText(v);
        EXPECT_EQ(e.attribute(QStringLiteral("k")), platform::xmlSafeText(v));
        EXPECT_EQ(e.attribute(QStringLiteral("u")), platform::xmlSafeText(v));
        EXPECT_EQ(e.text(), platform::xmlSafeText(v));
    }
    XmlNode copy = r.cloneNode(true);
    r.firstChildElement().removeAttribute(QStringLiteral("k"));
    EXPECT_EQ(copy.childElements().size(), 6);
    EXPECT_EQ(copy.lastChild().attribute(QStringLiteral("u")), QStringLiteral("ab"));
    EXPECT_EQ(d.toString(), QStringLiteral("<r><e u=\"\"/><e k=\"1\" u=\"1\">1</e>"
                                           "<e k=\"123456789012345\" u=\"123456789012345\">123456789012345</e>"
                                           "<e k=\"1234567890123456\" u=\"1234567890123456\">1234567890123456</e>"
                                           "<e k=\"Точка\" u=\"Точка\">Точка</e><e k=\"ab\" u=\"ab\">ab</e></r>"));
    EXPECT_THROW(r.setAttribute(QStringLiteral("1k"), QStringLiteral("v")), AppError);
    EXPECT_THROW(platform::setAttributeUtf8(r, QStringLiteral("1k"), "v"), AppError);
    // Short texts of characters beyond ASCII, up to the length encoded in place and beyond: two-
    // and three-byte characters, a surrogate pair, and what XML does not allow among them.
    XmlDocument wideDoc;
    XmlNode wide = wideDoc.setDocumentElement(wideDoc.createElement(QStringLiteral("w")));
    const QString wideValues[] = {QString::fromUtf8("\xc3\x89\xd0\xb6\xe2\x82\xac"), QString(41, QChar(0x20AC)),
                                  QString(42, QChar(0x20AC)), QStringLiteral("ж") + QChar(1) + QStringLiteral("ж"),
                                  QStringLiteral("ж") + QChar(0xD83D) + QChar(0xDE00), QStringLiteral("ж") + QChar(0xD83D),
                                  QStringLiteral("ж") + QChar(0xFFFE) + QChar(0x7F)};
    for (const QString& v : wideValues) {
        XmlNode e = wide.appendElement(QStringLiteral("e"));
        e.setAttribute(QStringLiteral("k"), v);
        e.setText(v);
        EXPECT_EQ(e.attribute(QStringLiteral("k")), platform::xmlSafeText(v));
        EXPECT_EQ(e.text(), platform::xmlSafeText(v));
    }

    // A load brings another dictionary: names checked for the first content are not reused for it.
    ASSERT_TRUE(d.loadBytes("<r a=\"1\"><e/></r>"));
    XmlNode e = d.documentElement().appendElement(QStringLiteral("e"));
    e.setAttribute(QStringLiteral("k"), QStringLiteral("v"));
    d.documentElement().setAttribute(QStringLiteral("a"), QStringLiteral("2"));
    EXPECT_EQ(d.toString(), QStringLiteral("<r a=\"2\"><e/><e k=\"v\"/></r>"));
    // and a node kept from the content before keeps names of its own.
    r.setAttribute(QStringLiteral("later"), QStringLiteral("1"));
    platform::setAttributeUtf8(r, QStringLiteral("bytes"), "2");
    EXPECT_EQ(r.attribute(QStringLiteral("later")) + r.attribute(QStringLiteral("bytes")), QStringLiteral("12"));
}

TEST(XmlDocument, PrettyOutputIndentsElementsAndReloadsWithoutBlankNodes) {
    XmlDocument d = parsed("<r>\n   <a>  x  </a>\n   <b/>\n</r>");
    EXPECT_EQ(d.documentElement().childNodes().size(), 2) << "indentation is not a node";
    EXPECT_EQ(d.documentElement().firstChild().text(), QStringLiteral("  x  "));
    d.documentElement().appendElement(QStringLiteral("c"));
    EXPECT_EQ(d.toString(true), QStringLiteral("<r>\n  <a>  x  </a>\n  <b/>\n  <c/>\n</r>"));
}

TEST(XmlDocument, ExternalEntitiesAndDtdsAreNeitherFetchedNorExpanded) {
    testing_support::TempHome home;
    const QString secret = home.file(QStringLiteral("secret.txt"));
    testing_support::WriteBytes(secret, "TOP-SECRET");
    const QString dtd = home.file(QStringLiteral("ext.dtd"));
    testing_support::WriteBytes(dtd, "<!ENTITY fromdtd \"DTD-LOADED\">");
    const QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"file://" + dtd.toUtf8() +
                            "\" [\n<!ENTITY file SYSTEM \"file://" + secret.toUtf8() +
                            "\">\n<!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">\n]>\n<r><a>&file;</a><b>&net;</b></r>";
    // A document that declares an external entity is refused at the declaration; one whose text
    // would silently lack what an undefined entity stands for is refused, naming the entity and its
    // line; nothing of the file or the DTD is read.
    XmlDocument d;
    EXPECT_FALSE(d.loadBytes(text));
    EXPECT_EQ(d.errorText(), QStringLiteral("строка 3: документ XML не разобран (объявление типа документа (DOCTYPE) "
                                            "определяет сущность «file»: такой документ не читается)"));
    EXPECT_FALSE(d.toString().contains(QStringLiteral("TOP-SECRET")));
    XmlDocument d2;
    EXPECT_FALSE(d2.loadBytes("<!DOCTYPE r SYSTEM \"file://" + dtd.toUtf8() + "\">\n<r>\n<a>&fromdtd;</a></r>"));
    EXPECT_EQ(d2.errorText(), QStringLiteral("строка 3: документ XML не разобран (сущность «fromdtd» не определена в документе)"));
    EXPECT_FALSE(d2.toString().contains(QStringLiteral("DTD-LOADED")));
    // Nor one the document defines itself: a document type that declares an entity is refused
    // at the declaration, before any reference is read.
    XmlDocument d3;
    EXPECT_FALSE(d3.loadBytes("<!DOCTYPE r [\n<!ENTITY c \"Тверь\">]><r>&c;</r>"));
    EXPECT_EQ(d3.errorText(), QStringLiteral("строка 2: документ XML не разобран (объявление типа документа (DOCTYPE) "
                                             "определяет сущность «c»: такой документ не читается)"));
    EXPECT_FALSE(d3.hasChildNodes());
    // A document type without a subset is read; one whose subset declares anything is refused.
    XmlDocument d4;
    ASSERT_TRUE(d4.loadBytes("<!DOCTYPE r><r>&#1058;&amp;</r>")) << d4.errorText().toStdString();
    EXPECT_EQ(d4.documentElement().text(), QStringLiteral("Т&"));
    XmlDocument d5;
    EXPECT_FALSE(d5.loadBytes("<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]><r>&#1058;&amp;</r>"));
    EXPECT_EQ(d5.errorText(), QStringLiteral("строка 1: документ XML не разобран (объявление типа документа (DOCTYPE) "
                                             "содержит объявление «<!ELEMENT»: такой документ не читается)"));
}

// Files made to exhaust the reader: an internal entity of 100 KB referred to 20,000 times (in
// text, in an attribute, through a parameter entity), and a start tag of 200,000 attributes (whose
// duplicate check in libxml2 is quadratic). Each is refused within a second, naming its line,
// without the memory growing by 100 MB.
TEST(XmlDocument, HostileDocumentsAreRefusedQuicklyAndSmall) {
    const QByteArray entity = "<!DOCTYPE r [\n<!ENTITY big \"" + QByteArray(100 * 1024, 'x') + "\">\n]>\n";
    QByteArray refs;
    for (int i = 0; i < 20000; ++i) refs += "&big;";
    QByteArray attributes = "<?xml version=\"1.0\"?>\n<r>\n<a\n";
    for (int i = 0; i < 200000; ++i) attributes += " a" + QByteArray::number(i) + "=\"1\"";
    attributes += "/></r>";
    const QString declared = QStringLiteral("документ XML не разобран (объявление типа документа (DOCTYPE) определяет сущность");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"entity in text", entity + "<r>" + refs + "</r>", QStringLiteral("строка 2: ") + declared + QStringLiteral(" «big»")},
        {"entity in an attribute", entity + "<r><x v=\"" + refs + "\"/></r>", QStringLiteral("строка 2: ") + declared},
        {"parameter entity", "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY big '" + QByteArray(100 * 1024, 'x') + "'>\">%p;]><r>" + refs + "</r>",
         QStringLiteral("строка 1: ") + declared + QStringLiteral(" «p»")},
        {"200,000 attributes", attributes,
         QStringLiteral("строка 3: документ XML не разобран (в открывающем теге элемента больше 256 атрибутов)")},
        {"ATTLIST of 200,000 defaults", testing_support::AttlistDefaults("r"),
         QStringLiteral("строка 3: документ XML не разобран (объявление типа документа (DOCTYPE) содержит объявление «<!ATTLIST»")},
        {"UTF-7 root", testing_support::Utf7Root("r"), QStringLiteral("строка 1: документ XML не разобран (документ в кодировке «UTF-7»")},
        {"EBCDIC root", testing_support::EbcdicRoot("r"), QStringLiteral("строка 1: документ XML не разобран (документ в кодировке «EBCDIC»")},
    };
    const long before = testing_support::PeakMegabytes();
    for (const Case& c : cases) {
        testing_support::ResetPeakMemory();
        const long start = testing_support::PeakMegabytes();
        XmlDocument d;
        bool loaded = true;
        // Refused before the expansion: the processor time of a few readings of the bytes (an
        // expansion takes minutes), whatever the machine's load.
        const qint64 ms = testing_support::ProcessorMs([&] { loaded = d.loadBytes(c.bytes); });
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_LT(ms, 5000) << c.what;
        EXPECT_TRUE(d.errorText().startsWith(c.error)) << c.what << ": " << d.errorText().toStdString();
        EXPECT_FALSE(d.hasChildNodes()) << c.what;
        std::printf("[ figures ] XmlDocument %s: %lld ms of processor, peak %+ld MB\n", c.what, ms,
                    testing_support::PeakMegabytes() - start);
        EXPECT_LT(testing_support::PeakMegabytes() - start, 100) << c.what;
    }
    EXPECT_LT(testing_support::PeakMegabytes() - before, 100);
}

// libxml2's reasons for refusing a document come in Russian, with the line.
TEST(XmlDocument, ParseFailuresSayWhyInRussian) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"entity loop", "<!DOCTYPE r [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>\n<r>\n&a;</r>",
         QStringLiteral("строка 1: документ XML не разобран (объявление типа документа (DOCTYPE) определяет сущность «a»: "
                        "такой документ не читается)")},
        {"mismatched tag", "<r>\n<a></b></r>",
         QStringLiteral("строка 2: документ XML не разобран (закрывающий тег не совпадает с открывающим)")},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10),
         QStringLiteral("строка 1: документ XML не разобран (нет корневого элемента: файл не является документом XML)")},
    };
    for (const Case& c : cases) {
        XmlDocument d;
        EXPECT_FALSE(d.loadBytes(c.bytes)) << c.what;
        EXPECT_EQ(d.errorText(), c.error) << c.what;
    }
}

TEST(XmlDocument, LoadFailuresLeaveAnEmptyDocumentAndSayWhy) {
    XmlDocument d = parsed("<r/>");
    EXPECT_FALSE(d.loadBytes("this is not xml"));
    EXPECT_FALSE(d.hasChildNodes());
    EXPECT_TRUE(d.errorText().contains(QStringLiteral("строка 1"))) << d.errorText().toStdString();
    EXPECT_FALSE(d.loadBytes(""));
    EXPECT_FALSE(d.load(QStringLiteral("/nonexistent/file.xml")));
    // The reason a file does not open is told in Russian, not in Qt's words.
    EXPECT_EQ(d.errorText(), QStringLiteral("Не удаётся открыть файл /nonexistent/file.xml: папка не найдена"));
    EXPECT_FALSE(d.load(QDir::tempPath()));
    EXPECT_TRUE(d.errorText().endsWith(QStringLiteral(": на месте файла находится папка"))) << d.errorText().toStdString();

    // A file without declaration in windows-1251 is read with the fallback encoding.
    const QByteArray cp = "<r a=\"" + platform::toCp1251(QStringLiteral("Ёлка")) + "\"/>";
    EXPECT_FALSE(d.loadBytes(cp));
    platform::XmlLoadOptions o;
    o.fallbackEncoding = QStringLiteral("windows-1251");
    ASSERT_TRUE(d.loadBytes(cp, o));
    EXPECT_EQ(d.documentElement().attribute(QStringLiteral("a")), QStringLiteral("Ёлка"));
    ASSERT_TRUE(d.loadXml(QStringLiteral("<?xml version='1.0' encoding='windows-1251'?><r>Ёж</r>")));
    EXPECT_EQ(d.documentElement().text(), QStringLiteral("Ёж"));
}

TEST(XmlDocument, SaveIsAtomicAndReportsFailure) {
    testing_support::TempHome home;
    XmlDocument d = parsed("<r/>");
    const QString path = home.file(QStringLiteral("out.xml"));
    ASSERT_TRUE(d.save(path));
    EXPECT_EQ(testing_support::ReadBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>\r\n"));
    EXPECT_FALSE(d.save(home.file(QStringLiteral("missing/out.xml"))));
    EXPECT_FALSE(d.errorText().isEmpty());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left behind";

    // A reader holding the old file keeps the old bytes; the path names a new file.
    const QByteArray old = testing_support::ReadBytes(path);
    QFile held(path);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    const quint64 oldId = testing_support::FileId(path);
    XmlDocument big = parsed("<r/>");
    big.documentElement().setText(QString(50000, QLatin1Char('a')));
    ASSERT_TRUE(big.save(path));
    EXPECT_NE(testing_support::FileId(path), oldId);
    EXPECT_EQ(held.readAll(), old);
    EXPECT_EQ(testing_support::ReadBytes(path).size(), big.toBytes().size());

    // The disk fills up half way through the next save, of a document written in one piece or
    // held in the file's buffer until the end: the file keeps the last saved bytes.
    const QByteArray saved = testing_support::ReadBytes(path);
    for (const qsizetype length : {5000, 50000}) {
        SCOPED_TRACE(length);
        big.documentElement().setText(QString(length, QLatin1Char('b')));
        {
            testing_support::WriteLimit full(length / 2);
            EXPECT_FALSE(big.save(path));
        }
        EXPECT_FALSE(big.errorText().isEmpty());
        EXPECT_EQ(testing_support::ReadBytes(path), saved);
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// Windows-1251 cannot hold U+8000: in a value it becomes a character reference, in a name, a
// comment or a processing instruction it would break the document, so those are left out.
TEST(XmlDocument, SavingInAnEightBitEncodingDropsWhatItCannotWrite) {
    testing_support::TempHome home;
    XmlDocument d = parsed(
        "<root><Setting><Global a=\"1\" \xe8\x80\x80=\"2\" b=\"\xd0\xb2\xe8\x80\x80\"/>"
        "<X\xe8\x80\x80 c=\"3\"><Y/></X\xe8\x80\x80><!--\xd0\x9a\xd0\xbe\xd0\xbc--><!--\xe8\x80\x80-->"
        "<?pi \xe8\x80\x80?><?ok text?><C><![CDATA[\xe8\x80\x80 <x>]]></C></Setting></root>");
    platform::XmlSaveOptions o;
    o.encoding = QStringLiteral("windows-1251");
    const QString path = home.file(QStringLiteral("Setting.xml"));
    ASSERT_TRUE(d.save(path, o)) << d.errorText().toStdString();
    XmlDocument back;
    ASSERT_TRUE(back.load(path)) << back.errorText().toStdString();
    const XmlNode setting = back.selectSingleNode(QStringLiteral("root/Setting"));
    const XmlNode global = setting.firstChildElement(QStringLiteral("Global"));
    EXPECT_EQ(global.attributes().size(), 2);
    EXPECT_EQ(global.attribute(QStringLiteral("b")), QString::fromUtf8("\xd0\xb2\xe8\x80\x80"));
    EXPECT_EQ(setting.childElements().size(), 2);  // Global and C
    EXPECT_EQ(setting.firstChildElement(QStringLiteral("C")).text(), QString::fromUtf8("\xe8\x80\x80 <x>"));
    QStringList others;
    for (const XmlNode& n : setting.childNodes())
        if (!n.isElement()) others << n.text();
    EXPECT_EQ(others, (QStringList{QStringLiteral("Ком"), QStringLiteral("text")}));
    // The document in memory keeps everything.
    EXPECT_EQ(d.selectSingleNode(QStringLiteral("root/Setting")).childElements().size(), 3);

    // A document that would not read back is not written at all.
    XmlDocument bad = parsed("<\xe8\x80\x80/>");
    EXPECT_FALSE(bad.save(path, o));
    EXPECT_TRUE(bad.errorText().contains(QStringLiteral("не читается"))) << bad.errorText().toStdString();
    EXPECT_TRUE(back.load(path));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// libxml2's own messages (parse errors, encoding errors) never reach the terminal.
TEST(XmlDocument, NothingIsPrintedToStandardError) {
    testing_support::StderrCapture capture;
    XmlDocument d;
    EXPECT_FALSE(d.loadBytes("<r><unclosed></r>"));
    EXPECT_FALSE(d.loadBytes("<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><r/>"));
    XmlDocument text = parsed("<r a=\"\xe8\x80\x80\">\xe8\x80\x80</r>");
    platform::XmlSaveOptions o;
    o.encoding = QStringLiteral("windows-1251");
    EXPECT_FALSE(text.toBytes(o).isEmpty());
    EXPECT_THROW(text.selectNodes(QStringLiteral("r[")), AppError);
    EXPECT_THROW(text.selectNodes(QStringLiteral("no-such-function(r)")), AppError);
    EXPECT_EQ(capture.text(), QByteArray());
}

// A path of one written name is answered without XPath; the answer is XPath's, from every kind
// of context: prefixed, default-namespace and unbound-prefix names, names with "." and "-".
TEST(XmlDocument, OneNamePathsSelectWhatTheXPathSelects) {
    XmlDocument d = parsed(kRegistryDoc);
    XmlNode package = d.selectSingleNode(QStringLiteral("MP/Package"));
    package.appendElement(QStringLiteral("u:Loose"));  // prefix u is declared nowhere
    package.appendElement(QStringLiteral("a.b-c"));
    package.appendElement(QStringLiteral("Parcel"));
    const XmlNode parcel = package.firstChildElement(QStringLiteral("Parcel"));
    const XmlNode contexts[] = {d.asNode(), d.documentElement(), package, parcel,
                                parcel.selectSingleNode(QStringLiteral("@Definition")),
                                d.selectSingleNode(QStringLiteral("//Name")).firstChild()};
    const char* names[] = {"MP", "Package", "Parcel", "Spa:Entity_Spatial", "Entity_Spatial", "u:Loose", "Loose",
                           "a.b-c", "Name", "Definition", "xs:Parcel"};
    int found = 0;
    for (const XmlNode& context : contexts) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string(name) + " under " + context.name().toStdString());
            const QString plain = QString::fromLatin1(name);
            const QList<XmlNode> byXPath = context.selectNodes(QStringLiteral("self::node()/") + plain);
            EXPECT_EQ(context.selectNodes(plain), byXPath);
            EXPECT_EQ(context.selectSingleNode(plain), byXPath.isEmpty() ? XmlNode() : byXPath.first());
            found += int(byXPath.size());
        }
    }
    EXPECT_EQ(found, 8);  // MP, Package, 3 × Parcel, u:Loose, a.b-c, Spa:Entity_Spatial
    EXPECT_EQ(d.selectSingleNode(QStringLiteral("MP")), d.documentElement());
}

// Where two large texts part (-1: nowhere); their whole bytes are too many for a message.
qsizetype FirstDifference(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? -1 : n;
}

// save() serialises straight into the file: the bytes are those of toBytes(), whose CR LF breaks
// are the LF output with every LF doubled, also across the blocks a large document is written in,
// and with the read-back left out; an eight-bit encoding writes the pruned copy.
TEST(XmlDocument, SavedBytesAreTheSerialisedBytes) {
    testing_support::TempHome home;
    XmlDocument big = parsed("<r><Setting a=\"1\"/><X\xe8\x80\x80 c=\"3\"/></r>");
    QString lines;
    for (int i = 0; i < 120000; ++i) lines += QStringLiteral("строка %1\n").arg(i);
    big.documentElement().appendElement(QStringLiteral("Text")).setText(lines);
    struct Case {
        const char* encoding;
        bool crlf;
        bool pretty;
    } cases[] = {{"UTF-8", true, true}, {"windows-1251", true, true}, {"UTF-8", false, false}, {"UTF-16", true, true}};
    for (const Case& c : cases) {
        for (const bool readBack : {true, false}) {
            SCOPED_TRACE(std::string(c.encoding) + (c.crlf ? " crlf" : "") + (readBack ? " read back" : ""));
            platform::XmlSaveOptions o;
            o.encoding = QString::fromLatin1(c.encoding);
            o.crlf = c.crlf;
            o.pretty = c.pretty;
            o.readBack = readBack;
            const QString path = home.file(QStringLiteral("big.xml"));
            ASSERT_TRUE(big.save(path, o)) << big.errorText().toStdString();
            const QByteArray saved = testing_support::ReadBytes(path);
            EXPECT_EQ(FirstDifference(saved, big.toBytes(o)), -1);
            platform::XmlSaveOptions lf = o;
            lf.crlf = false;
            QByteArray expected = big.toBytes(lf);
            if (c.crlf && o.encoding != QLatin1String("UTF-16")) expected.replace("\n", "\r\n");
            EXPECT_EQ(FirstDifference(saved, expected), -1);
            EXPECT_GT(saved.size(), 1 << 20);  // more than one block of the file
            EXPECT_EQ(saved.contains("<X"), !o.encoding.startsWith(QLatin1String("windows")) && !o.encoding.startsWith(QLatin1String("UTF-16")));
        }
    }
}

// Without the read-back a save still refuses an output that is no document: an encoding libxml2
// does not know, or a document element the encoding cannot name. Nothing is left on disk.
TEST(XmlDocument, SavingWithoutReadBackRefusesWhatIsNoDocument) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("out.xml"));
    platform::XmlSaveOptions o;
    o.readBack = false;
    o.encoding = QStringLiteral("no-such-encoding");
    XmlDocument plain = parsed("<r/>");
    EXPECT_FALSE(plain.save(path, o));
    EXPECT_TRUE(plain.errorText().contains(QStringLiteral("не читается"))) << plain.errorText().toStdString();
    o.encoding = QStringLiteral("windows-1251");
    XmlDocument unnamed = parsed("<\xe8\x80\x80/>");
    EXPECT_FALSE(unnamed.save(path, o));
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(plain.save(path, platform::XmlSaveOptions{}));
    EXPECT_EQ(testing_support::ReadBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>\r\n"));
}

namespace {

struct RecordingTap : platform::XmlSaveTap {
    QByteArray bytes;
    int finishedCount = 0;
    void written(const char* data, qsizetype length) override { bytes.append(data, length); }
    void finished() override { ++finishedCount; }
};

// A document built in the order a registry writer builds one, with what the serialiser treats
// apart: namespaces, escaped and unencodable values, texts among elements, comments and
// instructions, nesting deeper than the indentation goes, a name windows-1251 cannot hold,
// elements left empty and nodes beside the document element. flush is called where a streaming
// writer would flush.
void BuildStreamed(XmlDocument& d, const std::function<void(const XmlNode&)>& flush) {
    XmlNode root = d.setDocumentElement(d.createElement(QStringLiteral("MP")));
    d.asNode().insertBefore(d.createComment(QStringLiteral("до")), root);
    root.setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:mp"));
    root.setAttribute(QStringLiteral("xmlns:Spa"), QStringLiteral("urn:spa"));
    root.setAttribute(QStringLiteral("GUID"), QString::fromUtf8("a\"<&>\n\t\xd0\x96\xe8\x80\x80"));
    XmlNode package = root.appendElement(QStringLiteral("Package"));
    XmlNode parcels = package.appendElement(QStringLiteral("FormParcels"));
    flush(parcels);  // nothing in it yet
    for (int i = 1; i <= 40; ++i) {
        parcels.setAttribute(QStringLiteral("Method"), QStringLiteral("1"));  // each time, the same
        XmlNode parcel = parcels.appendElement(QStringLiteral("NewParcel"));
        parcel.setAttribute(QStringLiteral("Definition"), QStringLiteral(":ЗУ%1").arg(i));
        XmlNode spatial = parcel.appendElement(QStringLiteral("Spa:Entity_Spatial"));
        for (int k = 0; k < 5; ++k)
            spatial.appendElement(QStringLiteral("Spa:Ordinate")).setAttribute(QStringLiteral("X"), QString::number(i * 10 + k));
        parcel.appendElement(QStringLiteral("Note")).setText(QStringLiteral("текст\nвторая строка & <знаки>"));
        parcel.appendChild(d.createComment(QStringLiteral("участок")));
        parcel.appendElement(QStringLiteral("Empty"));
        if (i % 7 != 0) flush(parcels);
    }
    // Parsed parts a writer never makes itself: instructions, CDATA sections (one holding "]]>"),
    // characters written as references in values and texts.
    XmlDocument parsed;
    parsed.loadXml(QStringLiteral("<Imported a=\"1&#13;2&#9;3&gt;&quot;'\" b=\"\"><?pi data\nmore?><![CDATA[x]]]]>"
                                  "<![CDATA[>y\nz]]>t&#13;&lt;&amp;\"'</Imported>"));
    package.appendChild(parsed.documentElement());
    parsed.loadXml(QStringLiteral("<List><Item/><?pi?><Item b=\"2\">\u0436</Item><!--x--></List>"));
    package.appendChild(parsed.documentElement());
    XmlNode mixed = package.appendElement(QStringLiteral("Mixed"));
    mixed.appendChild(d.createTextNode(QStringLiteral("начало ")));
    mixed.appendElement(QStringLiteral("b")).setText(QStringLiteral("x"));
    flush(mixed);
    mixed.appendChild(d.createTextNode(QStringLiteral(" конец")));
    mixed.appendElement(QStringLiteral("c")).appendElement(QStringLiteral("d"));
    XmlNode deep = package;
    for (int level = 0; level < 34; ++level) deep = deep.appendElement(QStringLiteral("L%1").arg(level));
    deep.appendElement(QStringLiteral("Leaf"));
    flush(deep);
    deep.appendElement(QStringLiteral("Leaf")).setAttribute(QStringLiteral("n"), QStringLiteral("2"));
    XmlNode odd = package.appendElement(QString::fromUtf8("X\xe8\x80\x80"));
    odd.appendElement(QStringLiteral("Inside"));
    flush(odd);
    odd.appendElement(QStringLiteral("Inside"));
    package.appendChild(d.createComment(QString::fromUtf8("\xe8\x80\x80")));
    XmlNode empty = root.appendElement(QStringLiteral("General"));
    flush(empty);
    empty.appendElement(QStringLiteral("Reason")).setText(QStringLiteral("межевание"));
    root.appendElement(QStringLiteral("Conclusion"));
    d.asNode().appendChild(d.createComment(QStringLiteral("после")));
}

}  // namespace

// The streamed document's bytes are the tree save's, whatever the options and wherever it is
// flushed; nothing reaches the path before the end.
TEST(XmlStreamingSave, WritesTheTreeSavesBytes) {
    testing_support::TempHome home;
    struct Case {
        const char* encoding;
        bool pretty;
        bool crlf;
        bool declaration;
    } cases[] = {{"windows-1251", true, true, true}, {"UTF-8", true, true, true}, {"UTF-8", false, false, false},
                 {"windows-1251", false, true, true}, {"UTF-16", true, true, true}};
    for (const Case& c : cases) {
        for (const bool flushing : {true, false}) {
            SCOPED_TRACE(std::string(c.encoding) + (c.pretty ? " pretty" : "") + (flushing ? " flushed" : " whole"));
            platform::XmlSaveOptions o;
            o.encoding = QString::fromLatin1(c.encoding);
            o.pretty = c.pretty;
            o.crlf = c.crlf;
            o.declaration = c.declaration;
            // Both saves hand the tap exactly the bytes of the file, then say they finished.
            RecordingTap treeTap;
            o.tap = &treeTap;
            XmlDocument tree;
            BuildStreamed(tree, [](const XmlNode&) {});
            const QString expectedPath = home.file(QStringLiteral("tree.xml"));
            ASSERT_TRUE(tree.save(expectedPath, o)) << tree.errorText().toStdString();
            RecordingTap streamTap;
            o.tap = &streamTap;

            const QString path = home.file(QStringLiteral("streamed.xml"));
            QFile::remove(path);
            XmlDocument d;
            ASSERT_TRUE(d.beginSave(path, o)) << d.errorText().toStdString();
            EXPECT_TRUE(d.isStreaming());
            BuildStreamed(d, [&](const XmlNode& open) {
                if (flushing) d.flushTo(open);
            });
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_TRUE(d.save(path)) << d.errorText().toStdString();
            EXPECT_FALSE(d.isStreaming());
            const QByteArray expected = testing_support::ReadBytes(expectedPath);
            const qsizetype at = FirstDifference(testing_support::ReadBytes(path), expected);
            EXPECT_EQ(at, -1) << expected.mid(std::max<qsizetype>(0, at - 200), 300).toStdString() << "\n----\n"
                              << testing_support::ReadBytes(path).mid(std::max<qsizetype>(0, at - 200), 300).toStdString();
            EXPECT_GT(expected.size(), 4000);
            EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
            EXPECT_EQ(treeTap.bytes, expected);
            EXPECT_EQ(streamTap.bytes, expected);
            EXPECT_EQ(treeTap.finishedCount, 1);
            EXPECT_EQ(streamTap.finishedCount, 1);
        }
    }
}

// Once written, a part cannot change: a change raises rather than being lost, also through a
// handle to a written element. Setting what the start tag already says is no change.
TEST(XmlStreamingSave, ChangingWhatIsWrittenRaises) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("out.xml"));
    XmlDocument d;
    ASSERT_TRUE(d.beginSave(path));
    XmlNode root = d.setDocumentElement(d.createElement(QStringLiteral("MP")));
    root.setAttribute(QStringLiteral("GUID"), QStringLiteral("1"));
    XmlNode parcels = root.appendElement(QStringLiteral("FormParcels"));
    parcels.setAttribute(QStringLiteral("Method"), QStringLiteral("1"));
    XmlNode first = parcels.appendElement(QStringLiteral("NewParcel"));
    first.appendElement(QStringLiteral("Area"));
    d.flushTo(parcels);
    const auto raisesInvalidCall = [](const std::function<void()>& change) {
        try {
            change();
        } catch (const AppError& e) {
            return e.number() == 5;
        }
        return false;
    };
    EXPECT_TRUE(raisesInvalidCall([&] { parcels.setAttribute(QStringLiteral("Method"), QStringLiteral("2")); }));
    EXPECT_TRUE(raisesInvalidCall([&] { root.setAttribute(QStringLiteral("Version"), QStringLiteral("2")); }));
    EXPECT_TRUE(raisesInvalidCall([&] { root.setAttribute(QStringLiteral("xmlns:Spa"), QStringLiteral("urn:spa")); }));
    EXPECT_TRUE(raisesInvalidCall([&] { root.removeAttribute(QStringLiteral("GUID")); }));
    EXPECT_TRUE(raisesInvalidCall([&] { first.appendElement(QStringLiteral("Note")); }));
    EXPECT_TRUE(raisesInvalidCall([&] { first.setAttribute(QStringLiteral("Definition"), QStringLiteral(":ЗУ1")); }));
    EXPECT_TRUE(raisesInvalidCall([&] { parcels.insertBefore(d.createElement(QStringLiteral("NewParcel")), first); }));
    EXPECT_TRUE(raisesInvalidCall([&] { parcels.removeChild(first); }));
    EXPECT_TRUE(raisesInvalidCall([&] { parcels.setText(QStringLiteral("x")); }));
    EXPECT_TRUE(raisesInvalidCall([&] { parcels.appendChild(d.createTextNode(QStringLiteral("x"))); }));
    EXPECT_TRUE(raisesInvalidCall([&] { root.appendChild(parcels); }));
    EXPECT_TRUE(raisesInvalidCall([&] { d.save(home.file(QStringLiteral("other.xml"))); }));
    // What is not written yet takes anything.
    parcels.setAttribute(QStringLiteral("Method"), QStringLiteral("1"));
    root.removeAttribute(QStringLiteral("Version"));
    XmlNode second = parcels.appendElement(QStringLiteral("NewParcel"));
    second.setAttribute(QStringLiteral("Definition"), QStringLiteral(":ЗУ2"));
    parcels.insertBefore(d.createElement(QStringLiteral("ChangeParcel")), second);
    ASSERT_TRUE(d.save(path)) << d.errorText().toStdString();
    XmlDocument back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.selectNodes(QStringLiteral("MP/FormParcels/*")).size(), 3);
    EXPECT_EQ(back.selectSingleNode(QStringLiteral("MP/FormParcels/NewParcel[2]")).attribute(QStringLiteral("Definition")),
              QStringLiteral(":ЗУ2"));
    EXPECT_TRUE(raisesInvalidCall([&] { d.save(path); }));
}

// A streaming save keeps the nodes it has written for the nodes made after them, except while
// libxml2 is to be told of every node made and freed: then each node freed was told as made.
TEST(XmlStreamingSave, NodesAreToldToLibxml2WhenItAsks) {
    testing_support::TempHome home;
    static std::set<xmlNodePtr>* alive = nullptr;
    static int made = 0, strangers = 0;
    std::set<xmlNodePtr> nodes;
    alive = &nodes;
    const xmlRegisterNodeFunc oldMade = xmlRegisterNodeDefault([](xmlNodePtr n) {
        ++made;
        alive->insert(n);
    });
    const xmlDeregisterNodeFunc oldFreed = xmlDeregisterNodeDefault([](xmlNodePtr n) {
        if (alive->erase(n) == 0) ++strangers;
    });
    {
        XmlDocument d;
        ASSERT_TRUE(d.beginSave(home.file(QStringLiteral("out.xml"))));
        BuildStreamed(d, [&](const XmlNode& open) { d.flushTo(open); });
        ASSERT_TRUE(d.save(home.file(QStringLiteral("out.xml"))));
    }
    xmlRegisterNodeDefault(oldMade);
    xmlDeregisterNodeDefault(oldFreed);
    EXPECT_GT(made, 1000);
    EXPECT_EQ(strangers, 0);
    EXPECT_TRUE(nodes.empty());
}

// A stream that does not reach its save leaves the path as it was and no temporary file: the
// document dropped (an exception, an answer "no"), cancelled, or the disk full half way.
TEST(XmlStreamingSave, AStreamThatDoesNotFinishLeavesThePathAlone) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("out.xml"));
    ASSERT_TRUE(parsed("<old/>").save(path));
    const QByteArray old = testing_support::ReadBytes(path);
    const auto build = [](XmlDocument& d) {
        BuildStreamed(d, [&](const XmlNode& open) { d.flushTo(open); });
    };
    // A tap never hears that such a stream finished.
    RecordingTap tap;
    platform::XmlSaveOptions o;
    o.tap = &tap;
    {
        XmlDocument dropped;
        ASSERT_TRUE(dropped.beginSave(path, o));
        build(dropped);
    }
    XmlDocument cancelled;
    ASSERT_TRUE(cancelled.beginSave(path, o));
    build(cancelled);
    cancelled.cancelSave();
    EXPECT_FALSE(cancelled.isStreaming());
    {
        testing_support::WriteLimit full(2000);
        XmlDocument d;
        ASSERT_TRUE(d.beginSave(path, o));
        build(d);
        EXPECT_FALSE(d.save(path));
        EXPECT_FALSE(d.errorText().isEmpty());
    }
    EXPECT_EQ(tap.finishedCount, 0);
    EXPECT_EQ(testing_support::ReadBytes(path), old);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    XmlDocument nowhere;
    EXPECT_FALSE(nowhere.beginSave(home.file(QStringLiteral("missing/out.xml"))));
    EXPECT_FALSE(nowhere.errorText().isEmpty());
}

// The count before the parser: only the attributes of start tags count, whatever else holds '='
// (declarations, comments, CDATA, quoted values, text), in pieces of any size; 256 pass, one more
// is refused with the line its tag starts on.
TEST(XmlGuard, CountsOnlyStartTagAttributesInPiecesOfAnySize) {
    const QByteArray many(300, '=');
    const auto tag = [](int attributes) {
        QByteArray t = "<e";
        for (int i = 0; i < attributes; ++i) t += "\n a" + QByteArray::number(i) + "='v>'";
        return t + "/>";
    };
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?pi " + many +
                            "?>\n<!DOCTYPE r [ <!-- it's ] " + many + " --> <?p \"]>" + many +
                            "\" ?> ]>\n<!-- " + many + " -->\n<r v=\"" + many + "\" w='" + many + "'>" + many +
                            "<![CDATA[ <x " + many + "> ]]>\n" + tag(256) + "</r >\n";
    const QByteArray bad = head.left(head.size() - 6) + "\n" + tag(257) + "</r>";
    const int badLine = int(head.left(head.size() - 6).count('\n')) + 2;
    for (const std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7), std::size_t(4096),
                                    std::size_t(1) << 20}) {
        const auto scan = [piece](const QByteArray& bytes, platform::XmlGuard& s) {
            for (qsizetype at = 0; at < bytes.size(); at += qsizetype(piece))
                if (!s.feed(bytes.constData() + at, std::min<std::size_t>(piece, std::size_t(bytes.size() - at)))) return false;
            return true;
        };
        platform::XmlGuard good;
        EXPECT_TRUE(scan(head, good)) << piece;
        platform::XmlGuard refused;
        EXPECT_FALSE(scan(bad, refused)) << piece;
        EXPECT_EQ(refused.line(), std::uint32_t(badLine)) << piece;
        EXPECT_FALSE(refused.feed("<a/>", 4));
    }
    XmlDocument d;
    EXPECT_TRUE(d.loadBytes(head)) << d.errorText().toStdString();
    EXPECT_FALSE(d.loadBytes(bad));
    EXPECT_EQ(d.errorText(),
              QStringLiteral("строка %1: документ XML не разобран (в открывающем теге элемента больше 256 атрибутов)").arg(badLine));
}

// Each count of the guard at its limit and one past it: the text an element gathers (one run, or
// runs split by a comment, with blanks between elements that are no field's text), the namespace
// declarations of one tag (a default one among them), those in scope (given back at each end tag,
// so siblings each declaring some pass). The limit passes, one more is refused at its line.
TEST(XmlGuard, EachLimitHoldsToTheByte) {
    const QByteArray head = "<?xml version=\"1.0\"?>\n";
    const auto declarations = [](int count, bool withDefault) {
        QByteArray d = withDefault ? " xmlns=\"urn:d\"" : "";
        for (int i = 0; i < count; ++i) d += " xmlns:p" + QByteArray::number(i) + "=\"urn:" + QByteArray::number(i) + '"';
        return d;
    };
    const auto siblings = [&](int count, int each) {
        QByteArray b = head + "<r>\n";
        for (int i = 0; i < count; ++i) b += "<e" + declarations(each, false) + "/>\n<f" + declarations(each, false) + "></f>\n";
        return b + "</r>";
    };
    const QByteArray deep = "<a" + declarations(64, false) + "><b" + declarations(64, false) + "><c" + declarations(64, false) + '>';
    const QByteArray half(5'000'000, 'x');
    const QString why = QStringLiteral("документ XML не разобран (");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString refusal;  // empty: passes
    } cases[] = {
        {"a text of 10,000,000 bytes", head + "<r>" + half + half + "</r>", {}},
        {"a text of 10,000,001 bytes", head + "<r>" + half + half + "x</r>",
         QStringLiteral("строка 2: ") + why + QStringLiteral("текст элемента длиннее 10 000 000 байт)")},
        {"10,000,000 bytes split by a comment, between blanks", head + "<r>  \n<a/>" + half + "<!-- c -->" + half + "<a/>\n  </r>", {}},
        {"10,000,001 bytes split by a comment", head + "<r>\n" + half + "<!-- c -->\n" + half + "</r>",
         QStringLiteral("строка 3: ") + why + QStringLiteral("текст элемента длиннее 10 000 000 байт)")},
        {"64 namespace declarations on a tag", head + "<r" + declarations(64, false) + "/>", {}},
        {"65 namespace declarations on a tag", head + "<r" + declarations(65, false) + "/>",
         QStringLiteral("строка 2: ") + why + QStringLiteral("в открывающем теге элемента больше 64 объявлений пространств имён)")},
        {"63 prefixes and a default on a tag", head + "<r" + declarations(63, true) + "/>", {}},
        {"64 prefixes and a default on a tag", head + "<r" + declarations(64, true) + "/>",
         QStringLiteral("строка 2: ") + why + QStringLiteral("в открывающем теге элемента больше 64 объявлений пространств имён)")},
        {"300 siblings declaring 2 each", siblings(150, 2), {}},
        {"256 in scope, a default among them", head + deep + "<d" + declarations(63, true) + "/></c></b></a>", {}},
        {"257 in scope, the last a default", head + deep + "<d" + declarations(63, true) + ">\n<e xmlns=\"urn:e\"/></d></c></b></a>",
         QStringLiteral("строка 3: ") + why + QStringLiteral("у элемента действует больше 256 объявлений пространств имён)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::size_t piece : {std::size_t(4093), std::size_t(1) << 24}) EXPECT_EQ(GuardMessage(c.bytes, piece), c.refusal) << piece;
        XmlDocument d;
        EXPECT_EQ(d.loadBytes(c.bytes), c.refusal.isEmpty());
        EXPECT_EQ(d.errorText(), c.refusal);
    }
}

// The guard in front of every parse: the encodings the program's inputs use pass, any other is
// refused naming it; a declaration in a document type's subset is refused naming it; attributes
// are counted on the decoded text, so UTF-16 Cyrillic whose bytes are '<' and '=' passes. In
// pieces of any size, with the line of the refused markup.
TEST(XmlGuard, EncodingsDeclarationsAndAttributesOnTheDecodedText) {
    const auto utf16be = [](const QByteArray& le) {
        QByteArray be = le;
        for (qsizetype i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
        return be;
    };
    const QByteArray cyrillic = testing_support::Utf16Document("r", testing_support::CyrillicRun());
    const QString why = QStringLiteral("документ XML не разобран (");
    const QString subset = why + QStringLiteral("объявление типа документа (DOCTYPE) ");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString refusal;  // empty: passes
    } cases[] = {
        {"UTF-16LE Cyrillic", cyrillic, {}},
        {"UTF-16BE Cyrillic", utf16be(cyrillic), {}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r>Тверь</r>", {}},
        {"windows-1251", "<?xml version='1.0' encoding='WINDOWS-1251'?>\n<r>\xD2\xE2\xE5\xF0\xFC</r>", {}},
        {"no declaration", "<r/>", {}},
        {"a document type without a subset", "<!DOCTYPE r SYSTEM \"r.dtd\">\n<r/>", {}},
        {"comments and instructions in a subset", "<!DOCTYPE r [ <!-- <!ENTITY x 'y'> --> <?p <!ATTLIST r?> ]><r/>", {}},
        {"UTF-7", testing_support::Utf7Root("r", 300),
         QStringLiteral("строка 1: ") + why + QStringLiteral("документ в кодировке «UTF-7»: читаются только UTF-8, UTF-16, windows-1251, US-ASCII и ISO-8859-1)")},
        {"KOI8-R", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r/>", QStringLiteral("строка 1: ") + why +
                                                                      QStringLiteral("документ в кодировке «KOI8-R»")},
        {"EBCDIC", testing_support::EbcdicRoot("r", 300), QStringLiteral("строка 1: ") + why + QStringLiteral("документ в кодировке «EBCDIC»")},
        {"UCS-4", QByteArray("<\0\0\0?\0\0\0x\0\0\0", 12), QStringLiteral("строка 1: ") + why + QStringLiteral("документ в кодировке «UCS-4»")},
        {"UTF-16 declared windows-1251", [&] {
             QByteArray b = cyrillic;
             const QByteArray from = QByteArray("U\0T\0F\0-\0" "1\0" "6\0", 12);
             return b.replace(from, QByteArray("c\0p\0" "1\0" "2\0" "5\0" "1\0", 12));
         }(),
         QStringLiteral("строка 1: ") + why + QStringLiteral("текст в кодировке UTF-16, а в объявлении XML указана «cp1251»)")},
        {"declaration never closed", "<?xml version=\"1.0\"" + QByteArray(5000, ' ') + "<r/>",
         QStringLiteral("строка 1: ") + why + QStringLiteral("объявление XML не закрыто «?>»)")},
        {"ATTLIST", testing_support::AttlistDefaults("r", 3),
         QStringLiteral("строка 3: ") + subset + QStringLiteral("содержит объявление «<!ATTLIST»: такой документ не читается)")},
        {"NOTATION", "<!DOCTYPE r [\n\n<!NOTATION n SYSTEM 'x'>]><r/>", QStringLiteral("строка 3: ") + subset +
                                                                          QStringLiteral("содержит объявление «<!NOTATION»")},
        {"parameter entity", "<!DOCTYPE r [<!ENTITY\n  %  p 'x'>]><r/>",
         QStringLiteral("строка 1: ") + subset + QStringLiteral("определяет сущность «p»: такой документ не читается)")},
        {"a lone low surrogate in UTF-16", testing_support::Utf16Document("r", QStringLiteral("a\n") + QChar(0xDC00) + QStringLiteral("b")),
         QStringLiteral("строка 3: ") + why + QStringLiteral("текст не в объявленной кодировке «UTF-16LE»)")},
        {"attributes in UTF-16", testing_support::Utf16Document("r", QStringLiteral("\n<e") + QString::fromLatin1(testing_support::ManyAttributes(257)) + QStringLiteral("/>")),
         QStringLiteral("строка 3: ") + why + QStringLiteral("в открывающем теге элемента больше 256 атрибутов)")},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(4096), std::size_t(1) << 24}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            platform::XmlGuard guard;
            bool passed = true;
            for (qsizetype at = 0; passed && at < c.bytes.size(); at += qsizetype(piece))
                passed = guard.feed(c.bytes.constData() + at, std::min<std::size_t>(piece, std::size_t(c.bytes.size() - at)));
            passed = passed && guard.finish();
            EXPECT_EQ(passed, c.refusal.isEmpty());
            if (!passed) {
                EXPECT_TRUE(guard.message().startsWith(c.refusal)) << guard.message().toStdString();
            }
        }
        XmlDocument d;
        EXPECT_EQ(d.loadBytes(c.bytes), c.refusal.isEmpty()) << c.what << ": " << d.errorText().toStdString();
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(d.errorText().startsWith(c.refusal)) << c.what << ": " << d.errorText().toStdString();
        }
    }
    XmlDocument d;
    ASSERT_TRUE(d.loadBytes(cyrillic));
    EXPECT_EQ(d.documentElement().text(), testing_support::CyrillicRun());
}

// An .xml that is a link to /dev/zero or a FIFO nobody writes to is refused at once, in Russian,
// before a byte is read; the document is left empty.
TEST(XmlDocument, LoadRefusesDevicesAndFifos) {
    testing_support::TempHome home;
    const QString zero = home.file(QStringLiteral("ноль.xml"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString fifo = home.file(QStringLiteral("канал.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {zero, fifo}) {
        XmlDocument d;
        ASSERT_TRUE(d.loadBytes("<r/>"));
        // A read of /dev/zero never ends and an open of the FIFO waits for a writer for good: an
        // answer at all is the refusal before the first byte (the test's time-out ends the rest).
        bool loaded = true;
        EXPECT_LT(testing_support::BytesReadBy([&] { loaded = d.load(path); }), 64 << 10);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(d.errorText(), QStringLiteral("Не удаётся открыть файл ") + path +
                                     QStringLiteral(": это не файл, а устройство, канал или папка"));
        EXPECT_FALSE(d.hasChildNodes());
    }
}

// libxml2's nesting limit is told in Russian, as its other errors a file from outside meets.
TEST(XmlDocument, ElementsNestedTooDeepAreToldInRussian) {
    QByteArray deep;
    for (int i = 0; i < 3000; ++i) deep += "<a>";
    XmlDocument d;
    EXPECT_FALSE(d.loadBytes(deep));
    EXPECT_EQ(d.errorText(),
              QStringLiteral("строка 1: документ XML не разобран (элементы вложены слишком глубоко: такой документ не читается)"));
}

namespace {

// The CPU time and the growth of the peak memory of one read, printed for the record.
struct ReadFigures {
    const char* reader;
    const char* what;
    std::clock_t start = std::clock();
    long before = (testing_support::ResetPeakMemory(), testing_support::PeakMegabytes());
    ReadFigures(const char* r, const char* w) : reader(r), what(w) {}
    ReadFigures(const ReadFigures&) = delete;
    ReadFigures& operator=(const ReadFigures&) = delete;
    ~ReadFigures() {
        std::printf("[ figures ] %s, %s: %.0f ms CPU, peak %+ld MB\n", reader, what,
                    1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC, testing_support::PeakMegabytes() - before);
    }
};

}  // namespace

// Every class of outside document the guard closes, through every entry of the document model
// (the guard alone in pieces, loadBytes, load, loadXml where the text is Unicode already): each is
// refused naming its own cause at its line, or read.
TEST(XmlGuard, EachClassOfOutsideDocumentIsRefusedForItsCauseOrRead) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("outside.xml"));
    for (const testing_support::OutsideXmlCase& c : testing_support::OutsideXmlCases("r")) {
        SCOPED_TRACE(c.what);
        const QString refusal =
            c.reason.isEmpty() ? QString() : QStringLiteral("строка %1: документ XML не разобран (%2)").arg(c.line).arg(c.reason);
        const auto verdict = [&](XmlDocument& d, bool read) {
            EXPECT_EQ(read, refusal.isEmpty()) << d.errorText().toStdString();
            if (read) {
                EXPECT_EQ(d.documentElement().firstChildElement(QStringLiteral("a")).text(), c.text);
            } else {
                EXPECT_EQ(d.errorText(), refusal);
                EXPECT_FALSE(d.hasChildNodes());
            }
        };
        for (const std::size_t piece : {std::size_t(4093), std::size_t(1) << 24}) EXPECT_EQ(GuardMessage(c.bytes, piece), refusal) << piece;
        {
            ReadFigures f("XmlDocument::loadBytes", c.what);
            XmlDocument d;
            verdict(d, d.loadBytes(c.bytes));
        }
        testing_support::WriteBytes(path, c.bytes);
        {
            ReadFigures f("XmlDocument::load", c.what);
            XmlDocument d;
            verdict(d, d.load(path));
        }
        // Unicode already: only a document that names no encoding reads the same.
        const QString unicode = QString::fromUtf8(c.bytes);
        if (unicode.toUtf8() == c.bytes && !c.bytes.left(100).contains("encoding")) {
            ReadFigures f("XmlDocument::loadXml", c.what);
            XmlDocument d;
            verdict(d, d.loadXml(unicode));
        }
    }
}

// A file of a gigabyte, its text past the limit in its first 16 MB: the load reads it as it
// parses it, through the guard, and stops at the overflow, with no copy of the file before.
TEST(XmlDocument, AHugeFileIsRefusedAtItsFirstOverflow) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("huge.xml"));
    ASSERT_TRUE(testing_support::WriteHugeFile(path, "r"));
    XmlDocument d;
    bool loaded = true;
    qint64 read = 0;
    {
        ReadFigures f("XmlDocument::load", "1 GB file");
        read = testing_support::BytesReadBy([&] { loaded = d.load(path); });
        EXPECT_LT(testing_support::PeakMegabytes() - f.before, 100);
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(d.errorText(), QStringLiteral("строка 2: документ XML не разобран (") + testing_support::HugeFileReason() + u')');
    EXPECT_LT(read, qint64(12) << 20);
    EXPECT_FALSE(d.hasChildNodes());
}

// A parse ends at libxml2's first fatal error, which the guard does not look for (an end tag that
// does not match): the 16 MB after it are not read, as libxml2's recovery would read them.
TEST(XmlDocument, AParseEndsAtItsFirstError) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("mismatched.xml"));
    testing_support::WriteBytes(path, "<r>\n<a></b>\n" + QByteArray("<x y=\"1\"/>\n").repeated(16 << 16) + "</r>");
    XmlDocument d;
    bool loaded = true;
    const qint64 read = testing_support::BytesReadBy([&] { loaded = d.load(path); });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(d.errorText(), QStringLiteral("строка 2: документ XML не разобран (закрывающий тег не совпадает с открывающим)"));
    EXPECT_LT(read, qint64(1) << 20);
}

// A read asked to stop by its progress step ends with the stop's error and leaves the document as
// it was; without a stop the read reports every megabyte it parses, up to the whole. The stop is
// seen by the read's own next step: a file's read ends within the megabyte after the step that
// asked, whatever the document holds there (the guard's counts keep every megabyte's parse
// short), so no clock is needed to tell it is seen at once.
TEST(XmlDocument, AStoppedLoadLeavesTheDocumentAsItWas) {
    const QByteArray bytes = "<r>" + QByteArray("<a>text</a>\n").repeated(500000) + "</r>";  // 6 MB
    std::vector<std::int64_t> steps;
    {
        platform::XmlProgressScope scope([&](std::int64_t done, std::int64_t total) {
            EXPECT_EQ(total, bytes.size());
            EXPECT_LE(done, total);
            steps.push_back(done);
            return true;
        });
        XmlDocument d;
        ASSERT_TRUE(d.loadBytes(bytes));
    }
    EXPECT_GE(steps.size(), std::size_t(bytes.size() >> 20));
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("long.xml"));
    testing_support::WriteBytes(path, bytes);
    for (const int stopAt : {0, 3, 5}) {
        SCOPED_TRACE(stopAt);
        for (const bool file : {false, true}) {
            XmlDocument d = parsed("<kept/>");
            int calls = 0;
            std::int64_t asked = -1;  // the input done when the stop was asked
            platform::XmlProgressScope scope([&](std::int64_t done, std::int64_t) {
                if (calls++ < stopAt) return true;
                asked = done;
                return false;
            });
            const qint64 before = testing_support::BytesReadSoFar();
            try {
                file ? d.load(path) : d.loadBytes(bytes);
                ADD_FAILURE() << "read";
            } catch (const AppError& e) {
                EXPECT_EQ(e.number(), Err::XmlStopped);
            }
            const qint64 read = testing_support::BytesReadSoFar() - before;
            EXPECT_EQ(d.documentElement().name(), QStringLiteral("kept"));
            EXPECT_EQ(calls, stopAt + 1);
            if (file) {
                EXPECT_EQ(asked, std::int64_t(stopAt) << 20);
                EXPECT_LE(read, asked + (1 << 20));
            }
        }
    }
}

// What the guard reads is what libxml2 reads (fuzz/xml_guard_fuzz_input.h), pushed in the guard's
// pieces and pulled whole, up to where either stops: for every input the differential fuzzer keeps
// (fuzz/corpus/xml_guard/, each led by the byte that chooses its pieces) and for every class of
// outside document, whole and in pieces of 192 bytes.
TEST(XmlGuard, TheParserReadsWhatTheGuardRead) {
    const QDir corpus(testing_support::SourceDir() + QStringLiteral("/fuzz/corpus/xml_guard"));
    const QStringList files = corpus.entryList(QDir::Files);
    EXPECT_GE(files.size(), 10);
    for (const QString& name : files) {
        const QByteArray bytes = testing_support::ReadBytes(corpus.filePath(name));
        std::string why;
        EXPECT_TRUE(fuzz::GuardAgreesWithParser(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()), &why))
            << name.toStdString() << ": " << why;
    }
    for (const testing_support::OutsideXmlCase& c : testing_support::OutsideXmlCases("r")) {
        for (const char choice : {'\xFF', '\xBF'}) {
            const QByteArray bytes = choice + c.bytes;
            std::string why;
            EXPECT_TRUE(fuzz::GuardAgreesWithParser(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()), &why))
                << c.what << ": " << why;
        }
    }
}
