#include <gtest/gtest.h>

#include <QFile>

#include "registry/import/kind_detection.h"
#include "support/test_env.h"

namespace {

QString Kinds8(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(ImportKinds, RootNamesByTheTable) {
    struct Case {
        const char* name;
        int kind;
    };
    const Case cases[] = {
        {"KPT", 9},
        {"kpt", 0},
        {"Region_Cadastr_Vidimus", 2},
        {"Region_Cadastr_Vidimus_KP", 5},
        {"Extract", 13},
        {"extract_about_property_build", 35},
        {"extract_base_params_construction", 35},
        {"extract_about_property_land", 34},
        {"extract_base_params_land", 34},
        {"extract_base_params_room", 36},
        {"extract_about_zone", 37},
        {"extract_about_zone_x", 0},
        {"extract_cadastral_plan_territory", 33},
        {"STD_MP", 14},
        {"MP", 14},
        {"STD_MPx", 0},
        {"TP", 16},
        {"TerritoryToGKN", 17},
        {"InspectionAct", 38},
        {"KVZone", 39},
        {"", 0},
    };
    for (const Case& c : cases) {
        const tavXML::XMLKind found = tavXML::KindAndRootByName(Kinds8(c.name));
        EXPECT_EQ(found.kind, c.kind) << c.name;
        // The root path comes with a kind and only with one.
        EXPECT_EQ(found.root, c.kind ? Kinds8(c.name) : QString()) << c.name;
    }
}

TEST(ImportKinds, FilesStreamedFirstThenLoaded) {
    testing_support::TempHome home;
    struct Case {
        const char* label;
        QByteArray bytes;
        int kind;
        const char* root;
        bool loaded;  // the document was loaded whole
    };
    const Case cases[] = {
        {"prefixed root", "<ns3:KVZU xmlns:ns3=\"urn:x\"><ns3:Parcels/></ns3:KVZU>", 8, "KVZU", false},
        {"settings", "<?xml version=\"1.0\"?><root><Setting><Global a=\"1\"/></Setting></root>", 1,
         "root/Setting/Global", true},
        {"plain text", "hello", 0, "", true},
        {"KPT as first child", "<Package><KPT><x/></KPT></Package>", 9, "KPT", false},
        {"declaration and comments", "<?xml version=\"1.0\"?><!-- a --><!-- b --><KVZU/>", 8, "KVZU", false},
        {"three unknown then broken", QByteArray("<a><b><c>") + QByteArray("\xff\xfe<<<&&", 7), 0, "", true},
        {"empty", "", 0, "", true},
        {"truncated", "<?xml version=\"1.0\"?><KP", 0, "", true},
        {"binary", QByteArray("\x00\x01\x02\x03\x04\x05\x89PNG", 10), 0, "", true},
        {"utf-16 with BOM", QByteArray("\xff\xfe<\0K\0P\0T\0/\0>\0", 14), 9, "KPT", false},
    };
    for (const Case& c : cases) {
        const QString path = home.file(QStringLiteral("f.xml"));
        testing_support::WriteBytes(path, c.bytes);
        platform::XmlDocument dom;
        bool loaded = false;
        const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
        EXPECT_EQ(found.kind, c.kind) << c.label;
        EXPECT_EQ(found.root, QString::fromUtf8(c.root)) << c.label;
        EXPECT_EQ(loaded, c.loaded) << c.label;
        if (c.kind == 0) {
            EXPECT_FALSE(dom.hasChildNodes()) << c.label;
        }
        // The same over memory.
        platform::XmlDocument mem;
        EXPECT_EQ(tavXML::GetXMLKindBytes(c.bytes, mem).kind, c.kind) << c.label;
    }
    EXPECT_EQ(tavXML::GetXMLKind(home.file(QStringLiteral("missing.xml"))).kind, 0);
}

// Entities are neither fetched nor expanded: a DOCTYPE naming an external file and nested internal
// entities before an unknown root gives 0 and reads nothing of the file it names.
TEST(ImportKinds, DoctypeEntitiesAreNotExpandedOrFetched) {
    testing_support::TempHome home;
    const QString secret = home.file(QStringLiteral("secret.txt"));
    testing_support::WriteBytes(secret, "KPT");
    QByteArray laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    QByteArray prev = "a";
    for (int i = 0; i < 12; ++i) {
        const QByteArray name = "e" + QByteArray::number(i);
        laughs += "<!ENTITY " + name + " \"&" + prev + ";&" + prev + ";&" + prev + ";&" + prev + ";&" + prev + ";&" +
                  prev + ";&" + prev + ";&" + prev + ";&" + prev + ";&" + prev + ";\">";
        prev = name;
    }
    laughs += "<!ENTITY ext SYSTEM \"file://" + secret.toUtf8() + "\">]><r><x>&" + prev + ";&ext;</x></r>";
    const QString path = home.file(QStringLiteral("e.xml"));
    testing_support::WriteBytes(path, laughs);
    platform::XmlDocument dom;
    EXPECT_EQ(tavXML::GetXMLKind(path, dom).kind, 0);
    // Had the external entity been read, the root's text would hold "KPT".
    EXPECT_FALSE(dom.toString().contains(QStringLiteral("KPT")));
    EXPECT_LT(dom.toString().size(), 100000);
}
