// "Импортировать реквизиты из XML" of the document editor: extracts' own details as documents.

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>

#include "common/project_state.h"
#include "records_test_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using namespace records_testing;

namespace {

QString DocXml8(const char* utf8) { return QString::fromUtf8(utf8); }

const char* kDocXmlKvzu =
    "<KVZU><CertificationDoc><Organization>Палата</Organization><Date>2024-03-01</Date><Number>K-1</Number>"
    "</CertificationDoc></KVZU>";

}  // namespace

TEST(DocumentXml, ExtractsGiveTheirDocumentsOthersAreNamed) {
    testing_support::TempHome home;
    SetKinds();
    const QString kvzu = home.file(QStringLiteral("a.XML")), txt = home.file(QStringLiteral("b.txt"));
    const QString kpt = home.file(QStringLiteral("c.xml")), settings = home.file(QStringLiteral("d.xml"));
    testing_support::WriteBytes(kvzu, kDocXmlKvzu);
    testing_support::WriteBytes(txt, kDocXmlKvzu);
    testing_support::WriteBytes(kpt,
                                "<extract_cadastral_plan_territory><details_statement><group_top_requisites>"
                                "<organ_registr_rights>Филиал</organ_registr_rights><date_formation>2024-05-06</date_formation>"
                                "<registration_number>KPT-9</registration_number></group_top_requisites></details_statement>"
                                "</extract_cadastral_plan_territory>");
    testing_support::WriteBytes(settings, "<root><Setting><Global/></Setting></root>");
    frmDocument::data().strDocumentsCurrent.clear();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectOpenFile({kvzu, txt, kpt, settings})
        .ExpectMessage(DocXml8("Файл b.txt не является выпиской из ЕГРН или КПТ\r\n"
                               "Файл d.xml не является выпиской из ЕГРН или КПТ"));
    OpenDocumentEditor(2, [&](frmDocument& f) {
        EXPECT_TRUE(f.mnuLstDocumentsFromXML->isEnabled());
        f.mnuLstDocumentsFromXML->trigger();
        EXPECT_EQ(f.lstDocuments->count(), 2);
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(ui->pending(), 0);
    const auto& docs = frmDocument::data().collDocuments;
    ASSERT_EQ(docs.Count(), 2);
    // From the last chosen file to the first.
    EXPECT_EQ(docs.Item(1)->strCode, QStringLiteral("558217000000"));
    EXPECT_EQ(docs.Item(1)->strNumber, QStringLiteral("KPT-9"));
    EXPECT_EQ(docs.Item(2)->strCode, QStringLiteral("558214010000"));
    EXPECT_EQ(docs.Item(2)->strIssueOrgan, DocXml8("Палата. "));
    // The project's own source documents are not touched.
    EXPECT_TRUE(Servis::project().strDocuments.isEmpty());
}
