#include <gtest/gtest.h>

#include <QDir>

#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "settings/xsd_dictionaries.h"
#include "settings/xsd_files.h"
#include "xsd_fixture.h"

using namespace tavXSD;
using testing_support::TempHome;
using testing_support::WriteBytes;

namespace {
DictionaryOptions InFolder(const QString& folder, bool dashRow = false) {
    DictionaryOptions o;
    o.folder = folder;
    o.dashRow = dashRow;
    return o;
}

Array2D Table(const char* text) {
    return Servis::StringToArray2D(QString::fromUtf8(text), QStringLiteral("\r"), QStringLiteral("\t"));
}
}  // namespace

TEST(XsdDictionaries, RealDictionariesLoadIntoTheirTables) {
    xsd_testing::RegistryHome home;
    ASSERT_TRUE(home.linked());
    Servis::settings().bytVersionSchema = 5;
    LoadDictionaries();  // a boundary plan, schema version "06"
    const Dictionaries& d = dicts();
    EXPECT_EQ(d.dicDocumentsMP.Rows(), 422);  // MP/XSD05 for the versions "05" and "06"
    EXPECT_EQ(d.dicDocumentsTP.Rows(), 546);
    EXPECT_EQ(d.dicRegions.Rows(), 87);
    // The coordinate systems' region list is not in the package: the documents' regions stand in.
    EXPECT_EQ(d.dicRegionsSK, d.dicRegions);
    EXPECT_EQ(d.dicWall.Rows(), 30);
    EXPECT_EQ(d.dicAssBuilding.Rows(), 4);      // dash row + 3
    EXPECT_EQ(d.dicUtilizations.Rows(), 190);   // dash row + 189
    EXPECT_EQ(d.dicAllowedUse.Rows(), 94);      // MP/XSD06 below the newest schema
    EXPECT_EQ(d.dicStates.Rows(), 5);
    EXPECT_EQ(d.dicZone.Rows(), 0);             // the file is not in the registry's package
    EXPECT_EQ(d.dicDocumentsKKR.Rows(), 0);
    EXPECT_EQ(d.dicDocuments, d.dicDocumentsKP);  // a boundary plan document
    EXPECT_EQ(d.dicAssBuilding.At(0, 0), QStringLiteral("-"));
    EXPECT_NE(d.dicWall.At(0, 0), QStringLiteral("-"));
    EXPECT_EQ(d.dicWall.Cols(), 2);

    // lookups: an absent code answers row 0 (the first entry, or "-" in a dash table)
    qint32 row = -1;
    bool notFound = false;
    EXPECT_EQ(CodeToText(d.dicWall, QStringLiteral("nope"), &row, &notFound), d.dicWall.At(0, 0));
    EXPECT_TRUE(notFound);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(CodeToText(d.dicWall, QStringLiteral("nope"), nullptr, nullptr, true), QStringLiteral("nope"));
    EXPECT_EQ(CodeToText(d.dicAssBuilding, QStringLiteral("nope")), QStringLiteral("-"));
    EXPECT_EQ(CodeToText(d.dicWall, QStringLiteral("061001001001"), &row, &notFound), QStringLiteral("Кирпичные"));
    EXPECT_FALSE(notFound);
    EXPECT_EQ(row, 2);
    // text lookups ignore letter case, Cyrillic included
    EXPECT_EQ(TextToCode(d.dicWall, QStringLiteral("КИРПИЧНЫЕ"), &notFound), QStringLiteral("061001001001"));
    EXPECT_FALSE(notFound);
    EXPECT_EQ(TextToCode(d.dicAssBuilding, QStringLiteral("нет такого"), &notFound), QStringLiteral("-"));
    EXPECT_TRUE(notFound);

    // newest schema: other folders
    Servis::settings().bytVersionSchema = 6;
    LoadDictionaries();
    EXPECT_EQ(dicts().dicAllowedUse.Rows(), 114);
    EXPECT_EQ(dicts().dicDocuments, dicts().dicDocumentsTP);
}

// The start reads the tables on a thread while the main window is built: the load after it has
// the tables a load alone reads, and one whose project changed meanwhile reads its own.
TEST(XsdDictionaries, PrefetchGivesTheTablesOfTheLoad) {
    xsd_testing::RegistryHome home;
    ASSERT_TRUE(home.linked());
    auto expectSame = [](const Dictionaries& a, const Dictionaries& b) {
#define VEMORA_EXPECT_SAME(name) EXPECT_EQ(a.name, b.name) << #name;
        VEMORA_DICTIONARY_TABLES(VEMORA_EXPECT_SAME)
#undef VEMORA_EXPECT_SAME
    };
    LoadDictionaries();
    const Dictionaries boundaryPlan = dicts();
    Servis::project().bytProjectType = 3;
    LoadDictionaries();
    const Dictionaries mapPlan = dicts();
    bool differ = false;
#define VEMORA_ANY_DIFFERENT(name) differ = differ || !(mapPlan.name == boundaryPlan.name);
    VEMORA_DICTIONARY_TABLES(VEMORA_ANY_DIFFERENT)
#undef VEMORA_ANY_DIFFERENT
    ASSERT_TRUE(differ);

    Servis::project().bytProjectType = 0;
    dicts() = {};
    PrefetchDictionaries();
    LoadDictionaries();
    expectSame(dicts(), boundaryPlan);
    EXPECT_GT(dicts().dicDocuments.Rows(), 0);

    PrefetchDictionaries();
    Servis::project().bytProjectType = 3;
    LoadDictionaries();
    expectSame(dicts(), mapPlan);
    Servis::project().bytProjectType = 0;
}

TEST(XsdDictionaries, MapPlanSecondVersionSharesLocationTables) {
    xsd_testing::RegistryHome home;
    Servis::project().bytProjectType = 3;
    Servis::settings().bytVersionSchemaKP2 = 1;
    LoadDictionaries(255, 255, 1);
    const Dictionaries& d = dicts();
    EXPECT_EQ(d.dicLocationLevel1.Rows(), 14);
    EXPECT_EQ(d.dicLocationLevel2, d.dicLocationLevel1);
    EXPECT_EQ(d.dicLocationLevel3, d.dicLocationLevel1);
    EXPECT_EQ(d.dicUtilizations.Rows(), 114);  // dAllowedUse_v02, no dash row
    EXPECT_NE(d.dicUtilizations.At(0, 0), QStringLiteral("-"));
    EXPECT_EQ(d.dicZone, d.dicZoneInp);
    EXPECT_EQ(d.dicZoneInp.Rows(), 54);
    LoadDictionaries(255, 255, 0);  // not a zone: level 3 of its own
    EXPECT_EQ(dicts().dicLocationLevel3.Rows(), 4);
}

TEST(XsdDictionaries, MissingFolderGivesEmptyTables) {
    TempHome home;  // no XSD folder at all
    Servis::settings().bytVersionSchema = 0;
    LoadDictionaries();
    EXPECT_EQ(Servis::settings().bytVersionSchema, 0);
    const Dictionaries& d = dicts();
#define VEMORA_EXPECT_EMPTY(name) EXPECT_EQ(d.name.Rows(), 0) << #name;
    VEMORA_DICTIONARY_TABLES(VEMORA_EXPECT_EMPTY)
#undef VEMORA_EXPECT_EMPTY
    bool notFound = false;
    qint32 row = 5;
    EXPECT_EQ(CodeToText(d.dicWall, QStringLiteral("061001001001"), &row, &notFound), QString());
    EXPECT_TRUE(notFound);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(TextToCode(d.dicRegions, QStringLiteral("Москва"), &notFound), QString());
    EXPECT_TRUE(notFound);
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("dWall"), InFolder(QStringLiteral("TP/XSDTP02"), true)),
              QString());
}

TEST(XsdDictionaries, StartUpVersionZeroIsPassedNotSwitched) {
    TempHome home;
    // The default folder of version 0 is that of version 1, "03"; the document table comes from MP/XSD04.
    WriteBytes(home.file(QStringLiteral("XSD/MP/XSD03/dDistrict.xsd")),
               xsd_testing::DictionaryXsd(QStringLiteral("dDistrict"), {{QStringLiteral("1"), QStringLiteral("Район")}}));
    WriteBytes(home.file(QStringLiteral("XSD/MP/XSD04/dAllDocuments.xsd")),
               xsd_testing::DictionaryXsd(QStringLiteral("dAllDocuments"), {{QStringLiteral("5"), QStringLiteral("Акт")}}));
    Servis::settings().bytVersionSchema = 0;
    Servis::startup().bytStatusXML = 10;  // not a plan document: address types from the default folder
    LoadDictionaries();
    EXPECT_EQ(Servis::settings().bytVersionSchema, 0);
    EXPECT_EQ(dicts().dicDistrict.At(0, 0), QStringLiteral("Район"));
    EXPECT_EQ(dicts().dicDocumentsMP.At(0, 1), QStringLiteral("5"));
    EXPECT_EQ(dicts().dicDocuments, dicts().dicDocumentsMP);
}

TEST(XsdDictionaries, ReaderRules) {
    TempHome home;
    const QString file = home.file(QStringLiteral("XSD/TP/XSDTP02/dWall.xsd"));
    QByteArray xsd = xsd_testing::DictionaryXsd(
        QStringLiteral("dWall"), {{QStringLiteral("01"), QStringLiteral("Камень")},
                                  {QStringLiteral("02"), QStringLiteral("Кирпич\tи\rблоки")},
                                  {QStringLiteral("01"), QStringLiteral("Повтор")}});
    // an enumeration without documentation gives no row; a second type is read by its name
    xsd.replace("</xs:restriction></xs:simpleType>",
                "<xs:enumeration value=\"03\"/></xs:restriction></xs:simpleType>"
                "<xs:simpleType name=\"dOther\"><xs:restriction base=\"xs:string\"><xs:enumeration value=\"9\">"
                "<xs:annotation><xs:documentation>Другой</xs:documentation></xs:annotation></xs:enumeration>"
                "</xs:restriction></xs:simpleType>");
    WriteBytes(file, xsd);
    const DictionaryOptions tp02 = InFolder(QStringLiteral("TP/XSDTP02"));
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("dWall"), tp02),
              QStringLiteral("Камень\t01\rКирпич и\nблоки\t02\rПовтор\t01"));
    DictionaryOptions dash = tp02;
    dash.dashRow = true;
    EXPECT_TRUE(ReadDictionaryXSD(QStringLiteral("dWall"), dash).startsWith(QStringLiteral("-\t-\rКамень\t01")));
    DictionaryOptions named = tp02;
    named.typeName = QStringLiteral("dOther");
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("dWall"), named), QStringLiteral("Другой\t9"));
    // letter case of folders and files does not matter
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("DWALL"), InFolder(QStringLiteral("tp\\xsdtp02"))),
              ReadDictionaryXSD(QStringLiteral("dWall"), tp02));
    // the technical plan's default folder
    Servis::project().bytProjectType = 1;
    Servis::settings().bytVersionSchemaTP = 0;
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("dWall")).left(6), QStringLiteral("Камень"));
    // paths never leave the tree
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("../XSDTP02/dWall"), tp02), QString());
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("dWall"), InFolder(QStringLiteral("../XSD/TP/XSDTP02"))), QString());

    // a duplicate code answers the first row
    const Array2D table = Servis::StringToArray2D(ReadDictionaryXSD(QStringLiteral("dWall"), tp02),
                                                  QStringLiteral("\r"), QStringLiteral("\t"));
    qint32 row = -1;
    EXPECT_EQ(CodeToText(table, QStringLiteral("01"), &row), QStringLiteral("Камень"));
    EXPECT_EQ(row, 0);

    // a changed file is read again; a broken one and one without enumeration give nothing
    WriteBytes(file, xsd_testing::DictionaryXsd(QStringLiteral("dWall"), {{QStringLiteral("7"), QStringLiteral("Дерево")}}));
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("dWall"), tp02), QStringLiteral("Дерево\t7"));
    WriteBytes(file, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:simpleType>");
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("dWall"), tp02), QString());
    WriteBytes(file, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:simpleType name=\"x\">"
                     "<xs:restriction base=\"xs:string\"/></xs:simpleType></xs:schema>");
    EXPECT_EQ(ReadDictionaryXSD(QStringLiteral("dWall"), dash), QString());
}

TEST(XsdDictionaries, DocumentTableChoice) {
    Dictionaries& d = dicts();
    d.dicDocumentsMP = Table("MP\t1");
    d.dicDocumentsKP = Table("KP\t1");
    d.dicDocumentsKP2 = Table("KP2\t1");
    d.dicDocumentsKKR = Table("KKR\t1");
    d.dicDocumentsTP = Table("TP\t1");
    d.dicDocumentsIA = Table("IA\t1");
    struct Case {
        quint8 type, codeTypeTP, versionMP, versionIA, objectKP, status;
        const char* table;
    } cases[] = {
        {4, 0, 5, 0, 0, 0, "KKR"}, {0, 0, 6, 0, 0, 0, "TP"},  {0, 0, 5, 0, 0, 0, "KP"}, {0, 0, 6, 0, 0, 10, "MP"},
        {2, 0, 5, 0, 0, 0, "MP"},  {1, 3, 5, 0, 0, 0, "IA"},  {1, 3, 5, 1, 0, 0, "TP"}, {1, 0, 5, 0, 0, 0, "TP"},
        {3, 0, 5, 0, 2, 0, "KP2"}, {3, 0, 5, 0, 4, 0, "KP"},
    };
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.type;
        Servis::project().bytCodeTypeTP = c.codeTypeTP;
        Servis::project().bytObjectKP = c.objectKP;
        Servis::settings().bytVersionSchema = c.versionMP;
        Servis::settings().bytVersionSchemaIA = c.versionIA;
        Servis::startup().bytStatusXML = c.status;
        SelectDocumentsDictionary();
        EXPECT_EQ(d.dicDocuments.At(0, 0), QLatin1String(c.table)) << int(c.type) << " " << int(c.codeTypeTP);
    }
    // the arguments win over the project's own values
    Servis::project().bytProjectType = 0;
    Servis::settings().bytVersionSchema = 5;
    SelectDocumentsDictionary(1, 3);
    EXPECT_EQ(d.dicDocuments.At(0, 0), QStringLiteral("IA"));
}

TEST(XsdDictionaries, AddressTypeCheck) {
    Servis::settings().bytVersionSchema = 5;  // boundary plan "06": types are checked
    const Array2D table = Table("улица\t1\rпереулок\t2");
    QString remarks = QStringLiteral("до\r\n");
    EXPECT_TRUE(CheckAddressType(QStringLiteral("2"), table, remarks, QStringLiteral("Ленина")));
    EXPECT_FALSE(CheckAddressType(QStringLiteral("9"), table, remarks, QStringLiteral("Ленина")));
    EXPECT_EQ(remarks, QStringLiteral("до\r\nНекорректный тип адреса ('9') для значения: Ленина\r\n"));
    Servis::settings().bytVersionSchema = 6;  // newest boundary-plan schema: no check
    EXPECT_TRUE(CheckAddressType(QStringLiteral("9"), table, remarks, QStringLiteral("Ленина")));
}

TEST(XsdFiles, PathsResolveWithoutLetterCaseInsideTheTree) {
    TempHome home;
    WriteBytes(home.file(QStringLiteral("xsd/Mp/XSD04/dWall.xsd")), "x");
    EXPECT_EQ(ResolveXsdPath(QStringLiteral("MP/xsd04/DWALL.XSD")), home.file(QStringLiteral("xsd/Mp/XSD04/dWall.xsd")));
    EXPECT_EQ(ResolveXsdPath(QStringLiteral("MP\\XSD04\\dWall.xsd")), home.file(QStringLiteral("xsd/Mp/XSD04/dWall.xsd")));
    EXPECT_EQ(ResolveXsdPath(QStringLiteral("MP/XSD04/missing.xsd")), QString());
    EXPECT_EQ(ResolveXsdPath(QStringLiteral("MP/../MP/XSD04/dWall.xsd")), QString());
    EXPECT_EQ(ResolveXsdPath(QStringLiteral("/etc/passwd")), QString());
}

TEST(XsdFiles, BatchedLookupsAnswerAsSingleOnes) {
    // Two trees, the program's reached through a link, with files in either, in other letter
    // cases, and links that stay inside or lead out of their tree.
    testing_support::SplitHome split;
    const QString real = split.root() + QStringLiteral("/shipped");
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, split.program() + QStringLiteral("/XSD")));
    const QString user = split.user() + QStringLiteral("/XSD");
    WriteBytes(real + QStringLiteral("/MP/XSD04/dWall.xsd"), "p");
    WriteBytes(real + QStringLiteral("/MP/XSD04/dCity.xsd"), "p");
    WriteBytes(real + QStringLiteral("/KP/Common/dZone.xsd"), "p");
    WriteBytes(real + QStringLiteral("/top.xsd"), "p");
    WriteBytes(user + QStringLiteral("/mp/xsd04/DCITY.xsd"), "u");
    WriteBytes(user + QStringLiteral("/mp/other.xsd"), "u");
    WriteBytes(split.root() + QStringLiteral("/outside.xsd"), "o");
    ASSERT_TRUE(QFile::link(split.root() + QStringLiteral("/outside.xsd"), real + QStringLiteral("/MP/XSD04/out.xsd")));
    ASSERT_TRUE(QFile::link(real + QStringLiteral("/top.xsd"), real + QStringLiteral("/MP/XSD04/in.xsd")));
    ASSERT_TRUE(QFile::link(split.root(), real + QStringLiteral("/away")));
    WriteBytes(real + QStringLiteral("/KP/Common/dZone.xsd"), "p");

    const char* lookups[] = {
        "MP/XSD04/dWall.xsd", "mp/xsd04/DWALL.XSD", "MP\\XSD04\\dWall.xsd", "MP/XSD04/dCity.xsd",
        "KP/Common/dZone.xsd", "kp/common/dzone.xsd", "top.xsd", "TOP.XSD", "MP/other.xsd",
        "MP/XSD04/missing.xsd", "MP/none/dWall.xsd", "MP/XSD04/out.xsd", "MP/XSD04/in.xsd",
        "away/outside.xsd", "MP/../MP/XSD04/dWall.xsd", "MP/XSD04/..", "/etc/passwd", "MP/XSD04/", "",
    };
    QStringList single;
    for (const char* relative : lookups) single << ResolveXsdPath(QString::fromLatin1(relative));
    // The expected answers of the single lookups themselves.
    EXPECT_EQ(single[0], split.program() + QStringLiteral("/XSD/MP/XSD04/dWall.xsd"));
    EXPECT_EQ(single[3], user + QStringLiteral("/mp/xsd04/DCITY.xsd"));
    EXPECT_EQ(single[12], split.program() + QStringLiteral("/XSD/MP/XSD04/in.xsd"));
    EXPECT_EQ(single[11], QString());
    EXPECT_EQ(single[13], QString());
    {
        const XsdLookupBatch batch;
        for (int round = 0; round < 2; ++round)  // the second round from what the first found
            for (std::size_t i = 0; i < std::size(lookups); ++i)
                EXPECT_EQ(ResolveXsdPath(QString::fromLatin1(lookups[i])), single[qsizetype(i)]) << lookups[i] << " round " << round;
        EXPECT_EQ(XsdRoots(), QStringList({user, split.program() + QStringLiteral("/XSD")}));
    }
}

TEST(XsdDictionaries, ShippedSchemasUnderTheUsersOwn) {
    testing_support::SplitHome split;
    ASSERT_TRUE(QFile::link(testing_support::RegistryXsdDir(), split.program() + QStringLiteral("/XSD")));
    Servis::project().bytProjectType = 1;  // a technical plan
    LoadDictionaries();
    EXPECT_EQ(dicts().dicDocumentsTP.Rows(), 546);
    const qsizetype regions = dicts().dicRegions.Rows();
    EXPECT_GT(regions, 0);
    EXPECT_EQ(MissingSchemasMessage(), QString());

    // The user's newer copy of one dictionary wins; the others still come from the program folder.
    WriteBytes(split.user() + QStringLiteral("/XSD/TP/XSDTP06/dAllDocuments_v05.xsd"),
               xsd_testing::DictionaryXsd(QStringLiteral("dAllDocuments"), {{QStringLiteral("1"), QStringLiteral("Новый")}}));
    LoadDictionaries();
    EXPECT_EQ(dicts().dicDocumentsTP.Rows(), 1);
    EXPECT_EQ(dicts().dicRegions.Rows(), regions);
}

TEST(XsdDictionaries, MissingSchemasAreNamedWithTheirFolder) {
    testing_support::SplitHome split;
    Servis::project().bytProjectType = 1;
    LoadDictionaries();
    const QString message = MissingSchemasMessage();
    EXPECT_TRUE(message.contains(split.program() + QStringLiteral("/XSD"))) << message.toStdString();
    EXPECT_TRUE(message.contains(split.user() + QStringLiteral("/XSD"))) << message.toStdString();
}

TEST(XsdDictionaries, MethodListHasTheDashFirstAndNoMethodOnlyInBoundaryPlans) {
    TempHome home;
    EXPECT_THROW(Servis::GetMetodColl(), AppError) << "no dictionary, no list";
    WriteBytes(home.file(QStringLiteral("XSD/KP/XSDKP03/SchemaCommon/dGeopointOpred_v01.xsd")),
               xsd_testing::DictionaryXsd(QStringLiteral("dGeopointOpred_v01"),
                                          {{QStringLiteral("692001000000"), QStringLiteral("Геодезический метод")},
                                           {QStringLiteral("692002000000"), QStringLiteral("Метод спутниковых геодезических измерений")}}));
    struct Case {
        quint8 projectType;
        qsizetype count;
        const char* last;
    } cases[] = {{0, 4, "[Без метода]"}, {1, 3, "Метод спутниковых геодезических измерений"}, {4, 3, "Метод спутниковых геодезических измерений"}};
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.projectType;
        const OrderedCollection<QString> m = Servis::GetMetodColl();
        ASSERT_EQ(m.Count(), c.count) << int(c.projectType);
        EXPECT_EQ(m.Item(1), QStringLiteral("-"));
        EXPECT_EQ(m.Item(2), QStringLiteral("Геодезический метод"));
        EXPECT_EQ(m.Item(m.Count()), QString::fromUtf8(c.last)) << int(c.projectType);
    }
}
