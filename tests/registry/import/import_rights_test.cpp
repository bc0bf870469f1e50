#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smegnik.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/rights_extract.h"
#include "settings/setting_file.h"
#include "support/test_env.h"

#include <QDir>

#include "../../../fuzz/registry_import_fuzz_input.h"

namespace {

QString Rights8(const char* utf8) { return QString::fromUtf8(utf8); }

QString RightsFixture(const char* name) {
    return testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/") + QLatin1String(name);
}

// Detection and the dispatcher, as the import command runs them.
tavXML::ImportResult RightsImport(const QString& path) {
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    return tavXML::ImportRegistryXML(dom, loaded, found, path, false);
}

QStringList NeighbourNames() {
    QStringList names;
    for (const auto& s : Servis::project().collSmegniki) names << s->Name;
    return names;
}

}  // namespace

TEST(ImportRights, OneNeighbourPerHolderOnce) {
    testing_support::TempHome home;
    const QString path = RightsFixture("import-rights-two-owners.xml");
    const tavXML::ImportResult r = RightsImport(path);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.skipped, 0);
    const auto& list = Servis::project().collSmegniki;
    // The building (002002001000) is skipped.
    ASSERT_EQ(NeighbourNames(), (QStringList{Rights8("Иванов Иван Иванович"), Rights8("ООО Ромашка")}));
    for (const auto& s : list) {
        EXPECT_EQ(s->KN, QStringLiteral("50:01:0010101:0012"));
        EXPECT_EQ(s->AdresUch, Rights8("Московская обл., д. Липки, 12"));
        EXPECT_EQ(s->VidPrava, Rights8("Собственность"));
        ASSERT_EQ(s->Documents.Count(), 1);
        EXPECT_EQ(s->Documents(1)->strNumberReg, QStringLiteral("50-50/001-50/001/001/2020-1"));
        EXPECT_EQ(s->Documents(1)->dateReg, QDate(2020, 2, 3));
    }
    EXPECT_EQ(list(1)->Propiska, Rights8("Москва"));
    EXPECT_EQ(list(2)->Propiska, QString());
    // The extract became a source document.
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs(1)->strCode, QStringLiteral("558502029900"));

    // A second import adds nothing.
    RightsImport(path);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 1);
}

TEST(ImportRights, OptionsChangeNumbersAndDocuments) {
    testing_support::TempHome home;
    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QStringLiteral("DeleteZeroEGRP"), QStringLiteral("1"));
    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportDocumentEGPR"), QStringLiteral("0"));
    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportCertificationEGRP"), QStringLiteral("0"));
    RightsImport(RightsFixture("import-rights-two-owners.xml"));
    const auto& list = Servis::project().collSmegniki;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list(1)->KN, QStringLiteral("50:01:0010101:12"));
    EXPECT_TRUE(list(1)->Documents.isEmpty());
    EXPECT_TRUE(Servis::project().strDocuments.isEmpty());
}

TEST(ImportRights, RefusalGivesOnlyTheSourceDocument) {
    testing_support::TempHome home;
    RightsImport(RightsFixture("import-rights-refusal.xml"));
    EXPECT_TRUE(Servis::project().collSmegniki.isEmpty());
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs(1)->strCode, QStringLiteral("558502029900"));
    EXPECT_EQ(docs(1)->strName, Rights8("Уведомление об отказе"));
}

// In a parcel extract the rights section's last holder only completes a neighbour of its name.
TEST(ImportRights, EmbeddedLastHolderCompletesSameName) {
    testing_support::TempHome home;
    auto known = std::make_shared<tavSmegnik>();
    known->Name = Rights8("Петров П.П.");
    known->KN = QStringLiteral("50:01:0010101:1");
    Servis::project().collSmegniki.Add(known);
    platform::XmlDocument dom;
    ASSERT_TRUE(dom.loadXml(Rights8(
        "<KVZU><ReestrExtract><ExtractObjectRight><ExtractObject><ObjectRight><ObjectDesc/>"
        "<Right><Owner><Person><Content>Петров П.П.</Content></Person></Owner>"
        "<Registration><Name>Аренда</Name><DocFound><Name>Договор</Name><Number>7</Number><Date>2021-01-01</Date>"
        "</DocFound></Registration></Right>"
        "</ObjectRight></ExtractObject></ExtractObjectRight></ReestrExtract></KVZU>")));
    tavXML::ImportContext context;
    context.bytImportKind = 8;
    context.strRootName = QStringLiteral("KVZU");
    tavXML::ImportRightsExtract(dom, context, true, QStringLiteral("50:01:0010101:5"));
    ASSERT_EQ(Servis::project().collSmegniki.Count(), 1);
    ASSERT_EQ(known->Documents.Count(), 1);
    EXPECT_EQ(known->Documents(1)->strName, Rights8("Договор"));
    EXPECT_EQ(known->Documents(1)->Date1, QDate(2021, 1, 1));
}

TEST(ImportDispatcher, FileThatDoesNotParseIsNamedNotRead) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("broken.xml"));
    testing_support::WriteBytes(path, QByteArray(
        "<Extract><ReestrExtract><ExtractObjectRight><ExtractObject><ObjectRight><ObjectDesc><ObjectType>002001001000"
        "</ObjectType></ObjectDesc><Right><Owner><Person><Content>X</Content></Person></Owner></Right></ObjectRight>"
        "</ExtractObject></ExtractObjectRight></ReestrExtract>"));  // the root is never closed
    const tavXML::ImportResult r = RightsImport(path);
    EXPECT_FALSE(r.read);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.error.contains(QStringLiteral("1"))) << r.error.toStdString();  // names the line
    EXPECT_TRUE(Servis::project().collSmegniki.isEmpty());
    EXPECT_TRUE(Servis::project().strDocuments.isEmpty());
}

// The fuzz target's corpus: every input read or refused, no crash, leak or expansion.
TEST(ImportDispatcher, FuzzCorpusIsReadOrRefused) {
    testing_support::TempHome home;
    const QDir corpus(testing_support::SourceDir() + QStringLiteral("/fuzz/corpus/registry_import"));
    const QStringList inputs = corpus.entryList(QDir::Files);
    ASSERT_GE(inputs.size(), 5);
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        RegistryImportFuzzInput(testing_support::ReadBytes(corpus.filePath(input)));
    }
    // The rights extract among them was read (in import mode): its two holders; the parcel extracts
    // among them were read too.
    qsizetype holders = 0;
    for (const auto& s : Servis::project().collSmegniki) holders += s->KN == QStringLiteral("50:01:0010101:0012") ? 1 : 0;
    EXPECT_EQ(holders, 2);
    EXPECT_TRUE(Servis::project().collPolygons.Exists(QStringLiteral("50:01:0010101:12")));
    EXPECT_TRUE(Servis::project().collPolygons.Exists(QStringLiteral("50:01:0010102:6")));
}
