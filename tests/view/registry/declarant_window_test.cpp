// The map-plan's applicant editor on the customer frame: a new applicant laid out as a public
// authority, its address edited in the address editor and written with it on OK.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "../../controls/modal_runner.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/client.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/records/frm_address.h"
#include "view/records/frm_client_frame.h"
#include "view/registry/frm_declarant.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(DeclarantWindow, ANewApplicantWithItsAddress) {
    testing_support::TempHome home;
    QFile::link(testing_support::RegistryXsdDir(), home.file(QStringLiteral("XSD")));
    testing_support::ScopedScriptedUi ui;
    Servis::project().bytProjectType = 3;
    Servis::project().strDeclarant.clear();
    frmDeclarant f;
    ScopedModalRunner run([&](QDialog& d) {
        if (auto* address = qobject_cast<frmAddress*>(&d)) {
            address->txtName[frmAddress::City]->setText(S("Тверь"));
            address->cboType[frmAddress::City]->setEditText(S("г"));
            address->cmdPrinat_Click();
            return;
        }
        ClientFrame& frame = *f.fraClient;
        EXPECT_EQ(f.windowTitle(), S("Заявитель"));
        EXPECT_EQ(frame.cboType->currentIndex(), 2);
        // A map-plan's public authority: its code and the power of attorney, no INN, no representative.
        EXPECT_FALSE(frame.cboGovernance_Code->isHidden());
        EXPECT_FALSE(frame.cmdDocumentDov->isHidden());
        EXPECT_TRUE(frame.txtINN->isHidden());
        EXPECT_TRUE(frame.cboPredstavitel->isHidden());
        EXPECT_EQ(frame.cmdAddress->text(), S("Адрес представителя не установлен..."));
        frame.txtName->setText(S("Администрация города"));
        frame.cmdAddress->click();
        EXPECT_TRUE(frame.cmdAddress->text().contains(S("г Тверь"))) << frame.cmdAddress->text().toStdString();
        f.cmdOK->click();
    });
    EXPECT_EQ(f.Show(), QDialog::Accepted);
    EXPECT_EQ(run.shown, 2);
    tavClient written;
    ASSERT_TRUE(written.Import(Servis::project().strDeclarant));
    EXPECT_EQ(written.ClientType, 2);
    EXPECT_EQ(written.Name, S("Администрация города"));
    ASSERT_TRUE(written.objAdresClient);
    EXPECT_EQ(written.objAdresClient->CityName, S("Тверь"));
    Servis::ResetState();
}
