// The map-plan's applicant editor: a new applicant, one taken from the regular customers, OK and
// Cancel.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "../../controls/modal_runner.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "model/client.h"
#include "support/scripted_ui.h"
#include "view/reflists/frm_grid.h"
#include "view/registry/frm_declarant.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(DeclarantWindow, NewLoadedAcceptedAndCancelled) {
    testing_support::ScopedScriptedUi ui;
    Servis::project().strDeclarant.clear();
    {
        frmDeclarant f;
        f.Form_Load();
        EXPECT_EQ(f.windowTitle(), S("Заявитель"));
        EXPECT_EQ(f.cboType->currentIndex(), 2);  // a public authority
        EXPECT_EQ(f.txtName->text(), QString());
    }

    QStringList archive;
    for (const char* name : {"ООО «Ромашка»", "АО «Лютик»"}) {
        tavClient c;
        c.ClientType = 1;
        c.Name = S(name);
        c.INN = QStringLiteral("7700000000");
        archive.append(c.Save());
    }
    Servis::settings().strClientsT = archive.join(u'\r');
    frmDeclarant f;
    ScopedModalRunner run([&](QDialog& d) {
        if (&d != &f) {
            auto& g = static_cast<frmGrid&>(d);
            g.tavFG->TextMatrix(2, 1, QStringLiteral("ю"));
            g.cmdPrinat->click();
            return;
        }
        f.cmdLoad->click();
        EXPECT_EQ(f.txtName->text(), S("АО «Лютик»"));
        EXPECT_EQ(f.cboType->currentIndex(), 1);
        f.txtTelephone->setText(QStringLiteral("+7 495 111-22-33"));
        f.cmdOK->click();
    });
    EXPECT_EQ(f.Show(), QDialog::Accepted);
    tavClient written;
    ASSERT_TRUE(written.Import(Servis::project().strDeclarant));
    EXPECT_EQ(written.Name, S("АО «Лютик»"));
    EXPECT_EQ(written.Telephone, QStringLiteral("+7 495 111-22-33"));

    // Cancel leaves the applicant as it was.
    const QString before = Servis::project().strDeclarant;
    frmDeclarant cancelled;
    ScopedModalRunner cancel([&](QDialog&) {
        cancelled.txtName->setText(S("Другой"));
        cancelled.cmdCancel->click();
    });
    EXPECT_EQ(cancelled.Show(), QDialog::Rejected);
    EXPECT_EQ(Servis::project().strDeclarant, before);
    Servis::ResetState();
}
