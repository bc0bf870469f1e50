// The portal exchange window against a fake portal: its lists, the region file, sending a
// request and what it remembers.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "common/engineers.h"
#include "common/file_bytes.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/client.h"
#include "registry/portal/exchange.h"
#include "settings/setting_file.h"
#include "support/fake_portal.h"
#include "support/scripted_ui.h"
#include "support/test_certificates.h"
#include "support/test_env.h"
#include "view/registry/frm_exchange.h"

using namespace testing_support;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

class PortalWindow : public testing::Test {
protected:
    void SetUp() override {
        Servis::ResetState();
        Servis::startup().WorkFolder = work_.path() + u'/';
        QDir().mkpath(home_.file(QStringLiteral("XSD/REQ")));
        tavSignature::SaveBytes(home_.file(QStringLiteral("XSD/REQ/KLADR.xml")),
                                S("<?xml version='1.0' encoding='UTF-8' ?><KLADR>"
                                  "<Region CODE=\"50\" NAME=\"Московская обл\" OKATO=\"46000000000\">"
                                  "<District NAME=\"Истринский р-н\" OKATO=\"46218000000\"/><District NAME=\"Клин г\"/></Region>"
                                  "<Region NAME=\"Без кода\"/>"
                                  "<Region CODE=\"77\" NAME=\"Москва г\" OKATO=\"45000000000\"/></KLADR>")
                                    .toUtf8());
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Host"), portal_.Host()));
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Namespace"),
                                           QString::fromLatin1(kFakePortalNamespace)));
        QStringList cells(Servis::kKIFields);
        cells[0] = S("Иванов");
        cells[1] = S("Иван");
        cells[2] = S("Иванович");
        cells[10] = QStringLiteral("0");
        Servis::engineers().SetRow(0, cells);
        tavClient a, b;
        a.ClientType = 0, a.Surname = S("Петров"), a.First = S("Пётр");
        b.ClientType = 1, b.Name = S("ООО «Ромашка»");
        Servis::project().strClients = a.Save() + u'\r' + b.Save();
    }
    void TearDown() override {
        QStringList empty(Servis::kKIFields);
        empty[10] = QStringLiteral("0");
        Servis::engineers().SetRow(0, empty);
        Servis::ResetState();
    }
    static QStringList Status(const frmExchange& w) {
        QStringList out;
        for (int i = 0; i < w.lstStatus->count(); ++i) out << w.lstStatus->item(i)->text();
        return out;
    }

    TempHome home_;
    QTemporaryDir work_;
    FakePortal portal_;
    ScopedScriptedUi ui_;
};

}  // namespace

TEST_F(PortalWindow, ListsFollowTheProjectAndTheRegionFile) {
    frmExchange w;
    w.Form_Load();
    ASSERT_EQ(w.cboDeclarant->count(), 13 + 2);
    EXPECT_TRUE(w.cboDeclarant->itemText(0).startsWith(S("[КИ] ")));
    EXPECT_TRUE(w.cboDeclarant->itemText(12).startsWith(S("КИ: ")));
    EXPECT_TRUE(w.cboDeclarant->itemText(13).startsWith(S("Заказчик: ")));
    EXPECT_TRUE(w.cboDeclarant->itemText(14).contains(S("Ромашка")));
    // Requests offer four schema versions, statements three.
    w.cboType->setCurrentIndex(0);
    EXPECT_EQ(w.cboVersion->count(), 4);
    w.cboType->setCurrentIndex(w.cboType->findData(100));
    EXPECT_EQ(w.cboVersion->count(), 3);
    EXPECT_EQ(w.cboVersion->currentIndex(), 2);
    // Regions with a code, and the districts of the one chosen.
    EXPECT_EQ(Items(w.cboRegion), (QStringList{S("Московская обл"), S("Москва г")}));
    EXPECT_EQ(Items(w.cboDistrict), (QStringList{S("Истринский р-н"), S("Клин г")}));
    w.cboRegion->setCurrentIndex(1);
    EXPECT_EQ(w.cboDistrict->count(), 0);
    EXPECT_TRUE(w.cmdSend->isEnabled());

    // Without the region file: empty lists, a status line, no sending.
    QFile::remove(home_.file(QStringLiteral("XSD/REQ/KLADR.xml")));
    frmExchange bare;
    bare.Form_Load();
    EXPECT_EQ(bare.cboRegion->count(), 0);
    EXPECT_FALSE(bare.cmdSend->isEnabled());
    EXPECT_TRUE(bare.cmdRefresh->isEnabled());
    EXPECT_TRUE(Status(bare).join(u'\n').contains(QStringLiteral("KLADR.xml")));
    // Without the portal settings every portal command is off and says why.
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Namespace"), QString()));
    bare.Form_Load();
    EXPECT_FALSE(bare.cmdRefresh->isEnabled());
    EXPECT_TRUE(bare.cmdRefresh->toolTip().contains(QStringLiteral("Namespace")));
}

TEST_F(PortalWindow, SendsARequestAndRemembersItsChoices) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ui_->ExpectCertificate(QString(), 0);
    frmExchange w;
    w.Form_Load();
    w.cboType->setCurrentIndex(0);  // a cadastral plan of territory
    w.cboVersion->setCurrentIndex(3);
    w.cboBasis->setCurrentIndex(2);
    w.cboDistrict->setCurrentIndex(0);
    w.cboCadNum->setEditText(QStringLiteral("50:01:0010101"));
    w.chkSaveBeforeSend->setChecked(false);
    w.cmdSend->click();
    const QStringList status = Status(w);
    ASSERT_FALSE(status.isEmpty());
    // In this order, with the package's own lines between.
    qsizetype at = -1;
    for (const char* line : {"Заявление отправляется...", "Загружается номер заявления...", "Номер заявки: Заявка-1"}) {
        const qsizetype next = status.indexOf(S(line), at + 1);
        EXPECT_GT(next, at) << line << "\n" << status.join(u'\n').toStdString();
        at = std::max(at, next);
    }
    EXPECT_EQ(status.last(), S("Номер заявки: Заявка-1"));
    const auto bodies = portal_.Bodies("createRequest");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(FakePortal::Values(bodies[0], "region"), std::vector<std::string>{"50"});
    EXPECT_EQ(FakePortal::Values(bodies[0], "okato"), std::vector<std::string>{"46218000000"});
    const Servis::Project& p = Servis::project();
    EXPECT_EQ(p.strZaprosy, QStringLiteral("50:01:0010101"));
    EXPECT_EQ(p.bytBasisConsideration, 2);
    EXPECT_EQ(p.bytReqType, 0);
    EXPECT_TRUE(QDir(work_.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());  // deleted after sending

    // Reopened: the choices come back.
    frmExchange again;
    again.Form_Load();
    EXPECT_EQ(again.cboBasis->currentIndex(), 2);
    EXPECT_EQ(again.cboVersion->currentIndex(), 3);
    EXPECT_EQ(again.cboCadNum->currentText(), QStringLiteral("50:01:0010101"));
    EXPECT_EQ(again.cboDistrict->currentText(), S("Истринский р-н"));

    // The requests of the portal, newest first, and a request's state.
    portal_.Set([](FakePortal::State& s) {
        s.events = {{"R-1", "R-1/1", "STATUS", "2024-03-01T10:00:00"}, {"R-2", "R-2/1", "STATUS", "2024-03-05T10:00:00"}};
        s.details["R-2/1"] = {"", "003", "", ""};
    });
    w.cmdRefresh->click();
    ASSERT_EQ(w.lstRequests->topLevelItemCount(), 2);
    EXPECT_EQ(w.lstRequests->topLevelItem(0)->text(0), QStringLiteral("R-2"));
    w.cmdState->click();
    EXPECT_EQ(w.txtState->toPlainText(), S("В работе. Заявка прошла проверку и находится на исполнении."));
    EXPECT_TRUE(w.cmdClose->isEnabled());
}
