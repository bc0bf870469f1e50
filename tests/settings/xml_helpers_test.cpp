#include <gtest/gtest.h>

#include "common/error.h"
#include "common/project_state.h"
#include "settings/xml_chars.h"
#include "settings/xml_helpers.h"

using platform::XmlDocument;
using platform::XmlNode;
using tavXML::Value;

namespace {

struct Fixture {
    XmlDocument doc;
    XmlNode p;
    explicit Fixture(const char* xml = "<p/>") {
        EXPECT_TRUE(doc.loadBytes(QByteArray(xml)));
        p = doc.documentElement();
    }
    QString text() const { return p.toString(); }
};

}  // namespace

TEST(SetChildText, CleanUpRulesGiveTheSerialisedText) {
    const QString rs = QString(QChar(30));
    struct Case {
        const char* label;
        QString name;
        Value value;
        qint16 min;
        qint32 max;
        bool skip, normalise, glyphs;
        int projectType;
        QString expected;
        bool written;
        bool returned;
    } cases[] = {
        {"empty skipped", "A", Value(QString()), 0, 0, true, false, false, 0, "<p/>", false, false},
        {"blanks skipped", "A", Value("   "), 0, 0, true, false, false, 0, "<p/>", false, false},
        {"missing skipped", "A", Value(), 0, 0, true, false, false, 0, "<p/>", false, false},
        {"empty kept", "A", Value(QString()), 0, 0, false, false, false, 0, "<p><A/></p>", false, true},
        {"blanks kept", "A", Value("  "), 0, 0, false, false, false, 0, "<p><A>  </A></p>", true, true},
        {"blanks normalised", "A", Value("  "), 0, 0, false, true, false, 0, "<p><A/></p>", true, true},
        {"missing", "A", Value(), 0, 0, false, false, false, 0, "<p><A/></p>", false, true},
        {"length equals minimum", "A", Value("abc"), 3, 0, false, false, false, 0, "<p><A/></p>", false, true},
        {"one above minimum", "A", Value("abcd"), 3, 0, false, false, false, 0, "<p><A>abcd</A></p>", true, true},
        {"cut before normalising", "A", Value("a  b"), 0, 3, false, true, false, 0, "<p><A>a</A></p>", true, true},
        {"name rule", "NameOwner", Value(" x \t\r\n y  "), 0, 0, false, false, false, 0,
         "<p><NameOwner>x y</NameOwner></p>", true, true},
        {"no rule elsewhere", "Owner", Value(" x  y"), 0, 0, false, false, false, 0, "<p><Owner> x  y</Owner></p>", true,
         true},
        {"yo in technical plan Name", "Name", Value("Ёлкин Пётр"), 0, 0, false, false, false, 1,
         "<p><Name>Елкин Петр</Name></p>", true, true},
        {"yo kept in FamilyName", "FamilyName", Value("Ёлкин"), 0, 0, false, false, false, 1,
         "<p><FamilyName>Ёлкин</FamilyName></p>", true, true},
        {"yo kept outside technical plan", "Name", Value("Ёж"), 0, 0, false, false, false, 0, "<p><Name>Ёж</Name></p>", true,
         true},
        {"controls dropped", "A", Value(QStringLiteral("a") + rs + QChar(1) + QChar(31) + QStringLiteral("b\tc")), 0, 0, false, false,
         false, 0, "<p><A>ab\tc</A></p>", true, true},
        {"glyphs", "A", Value("Mt=sqr(m^2)"), 0, 0, false, false, true, 0, QStringLiteral("<p><A>Mt=\u221A(m\u00B2)</A></p>"),
         true, true},
        {"number text", "A", Value(12.5), 0, 0, false, false, false, 0, "<p><A>12,5</A></p>", true, true},
        {"boolean text", "A", Value(true), 0, 0, false, false, false, 0, "<p><A>True</A></p>", true, true},
    };
    for (const Case& c : cases) {
        Servis::project().bytProjectType = static_cast<quint8>(c.projectType);
        Fixture f;
        bool written = !c.written;
        XmlNode r = tavXML::SetChildText(f.p, c.name, c.value, c.min, c.max, &written, c.skip, false, c.normalise, c.glyphs);
        EXPECT_EQ(f.text(), c.expected) << c.label;
        EXPECT_EQ(written, c.written) << c.label;
        EXPECT_EQ(!r.isNull(), c.returned) << c.label;
    }
}

TEST(SetChildText, ReuseExistingReplacesTheFirstChildsText) {
    Fixture f("<p><A>old<b/></A><A>second</A></p>");
    tavXML::SetChildText(f.p, QStringLiteral("A"), Value("new"), 0, 0, nullptr, false, true);
    EXPECT_EQ(f.text(), QStringLiteral("<p><A>new</A><A>second</A></p>"));
    tavXML::SetChildText(f.p, QStringLiteral("A"), Value("third"));
    EXPECT_EQ(f.text(), QStringLiteral("<p><A>new</A><A>second</A><A>third</A></p>"));
    // A missing value leaves a reused element as it was.
    tavXML::SetChildText(f.p, QStringLiteral("A"), Value(), 0, 0, nullptr, false, true);
    EXPECT_EQ(f.p.childElements().size(), 3);
    EXPECT_EQ(f.p.firstChildElement().text(), QStringLiteral("new"));
}

TEST(InsertChildBefore, KeepsTheSchemaOrder) {
    struct Case {
        const char* label;
        const char* first;
        const char* second;
        const char* expected;
    } cases[] = {
        {"first sibling present", "B", "C", "<p><A/><X>v</X><B/><C/></p>"},
        {"first absent, second present", "Z", "B", "<p><A/><X>v</X><B/><C/></p>"},
        {"first wins over second", "C", "A", "<p><A/><B/><X>v</X><C/></p>"},
        {"both absent: appended", "Z", "Y", "<p><A/><B/><C/><X>v</X></p>"},
        {"empty second name", "Z", "", "<p><A/><B/><C/><X>v</X></p>"},
    };
    for (const Case& c : cases) {
        Fixture f("<p><A/><B/><C/></p>");
        bool written = false;
        tavXML::InsertChildBefore(f.p, QStringLiteral("X"), QString::fromUtf8(c.first), QString::fromUtf8(c.second),
                                  Value("v"), 0, 0, &written);
        EXPECT_EQ(f.text(), QString::fromUtf8(c.expected)) << c.label;
        EXPECT_TRUE(written);
    }
    Fixture f("<p><B/></p>");
    tavXML::InsertChildBefore(f.p, QStringLiteral("X"), QStringLiteral("B"), QString(), Value("1"));
    tavXML::InsertChildBefore(f.p, QStringLiteral("X"), QStringLiteral("B"), QString(), Value("  a  b "), 0, 4);
    tavXML::InsertChildBefore(f.p, QStringLiteral("X"), QStringLiteral("B"), QString(), Value(""), 0, 0, nullptr, true);
    EXPECT_EQ(f.text(), QStringLiteral("<p><X>1</X><X>  a </X><B/></p>")) << "never reused, no normalisation";

    tavXML::GetOrInsertChild(f.p, QStringLiteral("Y"), QStringLiteral("B"), QString());
    EXPECT_EQ(tavXML::GetOrInsertChild(f.p, QStringLiteral("X"), QStringLiteral("B"), QString()).text(), QStringLiteral("1"));
    EXPECT_EQ(f.text(), QStringLiteral("<p><X>1</X><X>  a </X><Y/><B/></p>"));
}

TEST(SetAttr, LimitsEmptinessAndTypes) {
    Fixture f;
    Value v("  long  value  ");
    tavXML::SetAttr(f.p, QStringLiteral("a"), v, 0, 8, false, true);
    EXPECT_EQ(v.text(), QStringLiteral("long")) << "the caller's value holds the written form";
    tavXML::SetAttr(f.p, QStringLiteral("e"), Value(QString()), 0, 0, true);
    tavXML::SetAttr(f.p, QStringLiteral("n"), Value(QString()));
    tavXML::SetAttr(f.p, QStringLiteral("m"), Value("ab"), 2);
    tavXML::SetAttr(f.p, QStringLiteral("k"), Value("abc"), 2);
    tavXML::SetAttr(f.p, QStringLiteral("b"), Value(false));
    tavXML::SetAttr(f.p, QStringLiteral("r"), Value(QStringLiteral("x") + QChar(30) + QStringLiteral("y")));
    EXPECT_EQ(f.text(), QStringLiteral("<p a=\"long\" e=\"\" k=\"abc\" b=\"False\" r=\"xy\"/>"));
    Value b(true);
    tavXML::SetAttr(f.p, QStringLiteral("b"), b, 0, 2);
    EXPECT_TRUE(b.isBoolean()) << "a Boolean stays a Boolean";
    EXPECT_EQ(f.p.attribute(QStringLiteral("b")), QStringLiteral("True"));
}

TEST(SetAttr, BytesGiveTheAttributeOfTheText) {
    struct Case {
        const char* text;
        qint16 min;
        qint32 max;
    } cases[] = {
        {"412345.68", 0, 38}, {"", 0, 0}, {"ab", 2, 0}, {"abc", 2, 0}, {"0123456789ABCDEFGH", 0, 16},
        {"x\x1ey", 0, 0},    {"Точка", 0, 3}, {"a\tb", 0, 0},
    };
    for (const Case& c : cases) {
        Fixture bytes, text;
        tavXML::SetAttrChars(bytes.p, QStringLiteral("X"), c.text, c.min, c.max);
        tavXML::SetAttr(text.p, QStringLiteral("X"), Value(QString::fromUtf8(c.text)), c.min, c.max);
        EXPECT_EQ(bytes.text(), text.text()) << c.text;
    }
    EXPECT_THROW(tavXML::SetAttrChars(XmlNode(), QStringLiteral("X"), "1"), AppError);
}

TEST(XmlHelpers, ChildLookupReplacementAndRemoval) {
    Fixture f("<p><s:A xmlns:s=\"urn:s\"/><B k=\"1\"><c/></B><D/></p>");
    EXPECT_EQ(tavXML::GetOrAddChild(f.p, QStringLiteral("B")).attribute(QStringLiteral("k")), QStringLiteral("1"));
    tavXML::GetOrAddChild(f.p, QStringLiteral("E"));
    EXPECT_EQ(f.p.childElements().size(), 4);

    XmlDocument other;
    ASSERT_TRUE(other.loadBytes("<x><B k=\"2\"/></x>"));
    tavXML::ReplaceOrAppendChild(f.p, other.documentElement().firstChildElement());
    tavXML::ReplaceOrAppendChild(f.p, other.documentElement());
    tavXML::ReplaceOrAppendChild(f.p, XmlNode());
    EXPECT_EQ(f.text(), QStringLiteral("<p><s:A xmlns:s=\"urn:s\"/><B k=\"2\"/><D/><E/><x><B k=\"2\"/></x></p>"));

    tavXML::RemoveChild(f.p, QStringLiteral("D"));
    EXPECT_THROW(tavXML::RemoveChild(f.p, QStringLiteral("D")), AppError);
    EXPECT_EQ(f.p.childElements().size(), 4);
    EXPECT_EQ(tavXML::GetOrAddChild(f.p, QStringLiteral("s:A")).namespaceUri(), QStringLiteral("urn:s"));
}

TEST(XmlHelpers, ValuePresenceAndBuildingImports) {
    EXPECT_FALSE(tavXML::IsValuePresent(Value()));
    EXPECT_FALSE(tavXML::IsValuePresent(Value("  ")));
    EXPECT_TRUE(tavXML::IsValuePresent(Value("\t")));
    EXPECT_TRUE(tavXML::IsValuePresent(Value(0)));
    for (int kind : {6, 7, 11, 12}) EXPECT_TRUE(tavXML::IsImportOKS(kind, false)) << kind;
    EXPECT_FALSE(tavXML::IsImportOKS(5, false));
    EXPECT_TRUE(tavXML::IsImportOKS(16, true));
}
