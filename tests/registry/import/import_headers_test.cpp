#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/records/record_lists.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/import_names.h"
#include "registry/import/source_document.h"
#include "support/test_env.h"

namespace {

QString Head8(const char* utf8) { return QString::fromUtf8(utf8); }

QString HeadFixture(const char* name) {
    return testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/") + QLatin1String(name);
}

// The header-only record of a document given as text (written to a file and detected as the
// program detects it).
tavXML::ImportResult HeaderOf(const testing_support::TempHome& home, const QString& text) {
    const QString path = home.file(QStringLiteral("h.xml"));
    testing_support::WriteBytes(path, text.toUtf8());
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    return tavXML::ImportRegistryXML(dom, loaded, found, path, true);
}

const char* kKvzuOfficial =
    "<KVZU xmlns:c=\"urn://x/certification-doc/1\" xmlns:s=\"urn://x/supplementary/1\"><CertificationDoc>"
    "<c:Organization>Кадастровая палата</c:Organization><c:Date>2023-03-01</c:Date><c:Number>N1</c:Number>"
    "<c:Official>%1<s:FamilyName>Иванова</s:FamilyName><s:FirstName>Анна</s:FirstName>"
    "<s:Patronymic>Петровна</s:Patronymic></c:Official></CertificationDoc></KVZU>";

}  // namespace

TEST(ImportHeaders, IssuingBodyOfEachLayout) {
    testing_support::TempHome home;
    const QString lastYear = QString::number(QDate::currentDate().year() - 1);
    struct Case {
        const char* label;
        QString text;
        const char* code;    // null: no document
        const char* organ;
    };
    const Case cases[] = {
        {"parcel extract", Head8(kKvzuOfficial).arg(Head8("<c:Appointment>Инженер</c:Appointment>")), "558214010000",
         "Кадастровая палата. Инженер: Иванова Анна Петровна"},
        {"without position", Head8(kKvzuOfficial).arg(QString()), "558214010000",
         "Кадастровая палата. Иванова Анна Петровна"},
        {"scheme, two organs",
         Head8("<SchemaParcels><Document><Name>Схема</Name><Number>5</Number><Date>2024-01-10</Date>"
               "<IssueOrgans><IssueOrgan>Администрация</IssueOrgan><IssueOrgan>Комитет</IssueOrgan></IssueOrgans>"
               "</Document></SchemaParcels>"),
         "558502029900", "Администрация. Комитет. "},
        {"newer extract, lower texts empty",
         Head8("<extract_about_property_land><details_statement><group_top_requisites><organ_registr_rights>O"
               "</organ_registr_rights><date_formation>2024-02-02</date_formation><registration_number>R1"
               "</registration_number></group_top_requisites><group_lower_requisites/></details_statement>"
               "</extract_about_property_land>"),
         "558214010000", "O. . "},
        {"zone extract", Head8("<KVZone><CertificationDoc><Organization>Палата</Organization><Date>") + lastYear +
                             Head8("-05-05</Date><Number>Z1</Number><Official><Appointment>Специалист</Appointment>"
                                   "<FamilyName>Петров</FamilyName></Official></CertificationDoc></KVZone>"),
         "558214030000", "Палата. Специалист: Петров"},
        {"no number, no date", Head8("<KVZU><CertificationDoc><Organization>П</Organization></CertificationDoc></KVZU>"),
         nullptr, ""},
    };
    for (const Case& c : cases) {
        const tavXML::ImportResult r = HeaderOf(home, c.text);
        EXPECT_TRUE(r.read) << c.label;
        if (!c.code) {
            EXPECT_EQ(r.document, nullptr) << c.label;
            continue;
        }
        ASSERT_NE(r.document, nullptr) << c.label;
        EXPECT_EQ(r.document->strCode, QLatin1String(c.code)) << c.label;
        EXPECT_EQ(r.document->strIssueOrgan, Head8(c.organ)) << c.label;
        EXPECT_EQ(r.document->strListov, QStringLiteral("0")) << c.label;
    }
    // Header-only reads leave the project's source documents alone.
    EXPECT_TRUE(Servis::project().strDocuments.isEmpty());
}

TEST(ImportHeaders, FixturesByKindInHeaderOnlyMode) {
    struct Case {
        const char* fixture;
        const char* code;  // null: no record
        const char* organ;
        const char* number;
    };
    const Case cases[] = {
        {"import-kvzu-header.xml", "558214010000", "Кадастровая палата. Инженер: Иванова Анна Петровна", "99/2023/1"},
        {"import-rights-two-owners.xml", "558502029900", "Управление. по области. Сидоров С.С.", "90-12345"},
        {"import-rights-refusal.xml", "558502029900", "Управление. . Петрова П.П.", "77-1"},
        {"skeleton-mp08-formed.xml", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        const QString path = HeadFixture(c.fixture);
        platform::XmlDocument dom;
        bool loaded = false;
        const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
        ASSERT_NE(found.kind, 0) << c.fixture;
        const tavXML::ImportResult r = tavXML::ImportRegistryXML(dom, loaded, found, path, true);
        if (!c.code) {
            EXPECT_EQ(found.kind, 14);
            EXPECT_EQ(r.document, nullptr) << c.fixture;
            continue;
        }
        ASSERT_NE(r.document, nullptr) << c.fixture;
        EXPECT_EQ(r.document->strCode, QLatin1String(c.code)) << c.fixture;
        EXPECT_EQ(r.document->strIssueOrgan, Head8(c.organ)) << c.fixture;
        EXPECT_EQ(r.document->strNumber, QLatin1String(c.number)) << c.fixture;
    }
    EXPECT_TRUE(Servis::project().strDocuments.isEmpty());
}

TEST(ImportHeaders, RegisteredOnceUnnumberedByCodeDateAndBody) {
    testing_support::TempHome home;
    platform::XmlDocument dom;
    ASSERT_TRUE(dom.load(HeadFixture("import-kvzu-header.xml")));
    tavXML::ImportContext context;
    context.bytImportKind = 8;
    context.strRootName = QStringLiteral("KVZU");
    context.blnNamesWithoutUnderscore = true;
    tavXML::FindNamespacePrefixes(dom, context);
    ASSERT_NE(tavXML::ReadSourceDocument(dom, context, QStringLiteral("558214010000"), false), nullptr);
    EXPECT_EQ(tavXML::ReadSourceDocument(dom, context, QStringLiteral("558214010000"), false), nullptr);
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 1);

    // Two extracts without numbers, of other dates: both are documents of their own.
    const QDate d1 = QDate::currentDate().addYears(-3), d2 = QDate::currentDate().addYears(-2);
    ASSERT_NE(tavImportEGRN::AddExtractDocument(QStringLiteral("558214010000"), QStringLiteral("П"), d1, QString(), false), nullptr);
    EXPECT_NE(tavImportEGRN::AddExtractDocument(QStringLiteral("558214010000"), QStringLiteral("П"), d2, QString(), false), nullptr);
    // The same unnumbered extract again is known.
    EXPECT_EQ(tavImportEGRN::AddExtractDocument(QStringLiteral("558214010000"), QStringLiteral("П"), d1, QString(), false), nullptr);
    // Unnumbered and 20 years old, or without a date: no document.
    EXPECT_EQ(tavImportEGRN::AddExtractDocument(QStringLiteral("558214010000"), QStringLiteral("Q"),
                                                QDate::currentDate().addYears(-20), QString(), false), nullptr);
    EXPECT_EQ(tavImportEGRN::AddExtractDocument(QStringLiteral("558214010000"), QStringLiteral("Q"), QDate(), QString(), false), nullptr);
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 3);
}

TEST(ImportHeaders, ContractorsOneLineEach) {
    platform::XmlDocument dom;
    ASSERT_TRUE(dom.load(HeadFixture("import-kvzu-header.xml")));
    tavXML::ImportContext context;
    context.strRootName = QStringLiteral("KVZU");
    EXPECT_EQ(tavXML::ReadContractors(dom, context),
              Head8("Петров Пётр Петрович. 50-11-111\r\nСидоров Олег. 77-22-222. ООО Кадастр"));
}
