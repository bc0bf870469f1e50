// The map-plan's applicant from the project dialog's button through the slot the main window
// installs: the real applicant editor, the regular-customers list, the caption and the undo.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "../controls/modal_runner.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "model/records/client.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/project/frm_project.h"
#include "view/records/frm_client_frame.h"
#include "view/reflists/frm_grid.h"
#include "view/registry/frm_declarant.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

tavClient Organisation(const char* name) {
    tavClient c;
    c.ClientType = 1;
    c.Name = S(name);
    c.INN = QStringLiteral("7700000000");
    return c;
}

}  // namespace

TEST(MainWindowDeclarant, TheProjectDialogEditsTheApplicantThroughTheRealEditor) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    TAV2 w;
    Servis::Project& p = Servis::project();
    p.bytProjectType = 3;
    p.strDeclarant.clear();
    w.SetProjectType();
    const tavClient romashka = Organisation("ООО «Ромашка»"), lyutik = Organisation("АО «Лютик»");
    Servis::settings().strClientsT = romashka.Save() + u'\r' + lyutik.Save();

    // What the nested windows do, step by step; the list ticks its row and accepts.
    std::function<void(frmDeclarant&)> applicant;
    int tickRow = 0;
    QString lyutikLine;
    ScopedModalRunner run([&](QDialog& d) {
        if (auto* project = qobject_cast<frmProject*>(&d)) {
            QPushButton* button = project->cmdDeclarantKP;
            ASSERT_TRUE(button->isEnabled());
            EXPECT_EQ(button->text(), S("Добавить данные заявителя..."));

            // An empty applicant opens as a public authority; Cancel changes nothing.
            applicant = [&](frmDeclarant& f) {
                EXPECT_EQ(f.fraClient->cboType->currentIndex(), 2);
                EXPECT_FALSE(f.fraClient->cboGovernance_Code->isHidden());
                f.fraClient->txtName->setText(S("Администрация"));
                f.cmdCancel->click();
            };
            button->click();
            EXPECT_EQ(p.strDeclarant, QString());
            EXPECT_EQ(button->text(), S("Добавить данные заявителя..."));

            // "Загрузить..." with the second customer ticked fills the frame; OK writes its line.
            tickRow = 2;
            applicant = [&](frmDeclarant& f) {
                f.cmdLoad->click();
                EXPECT_EQ(f.fraClient->txtName->text(), S("АО «Лютик»"));
                EXPECT_EQ(f.fraClient->cboType->currentIndex(), 1);
                EXPECT_FALSE(f.fraClient->txtINN->isHidden());
                EXPECT_EQ(f.fraClient->txtINN->text(), QStringLiteral("7700000000"));
                f.fraClient->txtCode_OGRN->setText(QStringLiteral("1027700132195"));
                f.cmdOK->click();
            };
            button->click();
            tavClient written;
            ASSERT_TRUE(written.Import(p.strDeclarant));
            EXPECT_EQ(written.Name, S("АО «Лютик»"));
            EXPECT_EQ(written.Code_OGRN, QStringLiteral("1027700132195"));
            EXPECT_EQ(button->text(), S("Изменить данные заявителя: ") + written.StringToList(true));
            lyutikLine = p.strDeclarant;

            // Another applicant, then the dialog's undo brings the old one back.
            tickRow = 1;
            applicant = [&](frmDeclarant& f) {
                EXPECT_EQ(f.fraClient->txtName->text(), S("АО «Лютик»"));
                f.cmdLoad->click();
                f.cmdOK->click();
            };
            button->click();
            EXPECT_EQ(button->text(), S("Изменить данные заявителя: ООО «Ромашка»"));
            project->cmdUndo->click();
            EXPECT_EQ(p.strDeclarant, lyutikLine);
            EXPECT_EQ(button->text(), S("Изменить данные заявителя: АО «Лютик»"));
            project->cmdClose_Click();
        } else if (auto* editor = qobject_cast<frmDeclarant*>(&d)) {
            applicant(*editor);
        } else if (auto* list = qobject_cast<frmGrid*>(&d)) {
            list->tavFG->TextMatrix(tickRow, 1, QStringLiteral("ю"));
            list->cmdPrinat->click();
        } else {
            ADD_FAILURE() << d.objectName().toStdString();
            d.reject();
        }
    });
    w.cmdProject_Click();
    EXPECT_EQ(run.shown, 6);
    Servis::project().boolSaveZapros = false;
}
