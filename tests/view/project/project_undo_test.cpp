// The project dialog's own undo and redo: one step per visit, the tooltips, the texts kept with
// a works-kind choice and with a list opened, the grids, the stacks across openings, and a
// restore that fails.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGroupBox>

#include "common/project_state.h"
#include "controls/openers.h"
#include "model/records/client.h"
#include "controls/grid/grid_control.h"
#include "project/undo.h"
#include "project_test_support.h"
#include "support/scripted_ui.h"

using namespace project_testing;
using testing_support::ScopedScriptedUi;

TEST(ProjectUndo, OneVisitIsOneStepAndRedoBringsItBack) {
    OpenProjectDialog([](frmProject& f) {
        EXPECT_FALSE(f.cmdUndo->isEnabled());
        EXPECT_FALSE(f.cmdRedo->isEnabled());
        f.RememberUndoValue(f.txtNotes);  // a visit without a change records nothing
        f.RememberUndoValue(f.txtNotes);
        for (const char* t : {"a", "ab", "abc"}) f.txtNotes->setPlainText(S(t));
        ASSERT_EQ(f.collUndo().Count(), 1);
        EXPECT_EQ(f.cmdUndo->toolTip(), S("Отменить: Изменение заметок"));

        f.cmdUndo->click();
        EXPECT_EQ(f.txtNotes->toPlainText(), QString());
        EXPECT_EQ(f.collUndo().Count(), 0);
        EXPECT_TRUE(f.cmdRedo->isEnabled());
        EXPECT_EQ(f.cmdRedo->toolTip(), S("Восстановить: Изменение заметок"));
        f.cmdRedo->click();
        EXPECT_EQ(f.txtNotes->toPlainText(), S("abc"));

        f.cmdUndo->click();
        f.RememberUndoValue(f.txtPurpose);
        f.txtPurpose->setPlainText(S("цель"));
        EXPECT_EQ(f.collRedo().Count(), 0);  // a new edit empties redo
        EXPECT_FALSE(f.cmdRedo->isEnabled());
        f.cmdClose_Click();
    });
}

TEST(ProjectUndo, WorksKindStepKeepsTheTextFromBeforeTheChoice) {
    Servis::project().bytProjectType = 0;
    Servis::project().bytVidRabot = 8;
    Servis::project().strVidRabot = S("прежний текст");
    OpenProjectDialog([](frmProject& f) {
        f.RememberUndoValue(f.cboVidRabot);
        f.cboVidRabot->setCurrentIndex(2);
        f.txtVidRabot->setPlainText(S("новый текст"));  // as the work-kind composer rewrites it
        ASSERT_EQ(f.collUndo().Count(), 1);
        f.cmdUndo->click();
        EXPECT_EQ(f.cboVidRabot->currentIndex(), 8);
        EXPECT_EQ(f.txtVidRabot->toPlainText(), S("прежний текст"));
        f.cmdClose_Click();
    });
}

TEST(ProjectUndo, ListChoiceRecordsTheTextShownWhenTheListOpened) {
    Servis::project().strCoordSystemProject = S("МСК-50");
    OpenProjectDialog([](frmProject& f) {
        f.ComboDropDown(f.cboCoordSystem);  // the list opens before the box has the focus
        f.cboCoordSystem->setEditText(S("МСК-77"));
        f.RememberComboUndoValue(f.cboCoordSystem);
        ASSERT_EQ(f.collUndo().Count(), 1);
        EXPECT_EQ(f.collUndo().Item(1)->ValueStr, S("МСК-50"));
        EXPECT_EQ(f.cmdUndo->toolTip(), S("Отменить: Изменение системы координат"));

        f.RememberUndoValue(f.cboVisit_Purpose);
        f.cboVisit_Purpose->setCurrentIndex(3);
        EXPECT_EQ(f.cmdUndo->toolTip(), S("Отменить: "));
        EXPECT_EQ(f.cboVisit_Purpose->toolTip(), S("Ликвидация"));
        f.cmdClose_Click();
    });
}

TEST(ProjectUndo, ThreeEditsOfOneGridVisitAreOneStep) {
    OpenProjectDialog([](frmProject& f) {
        tavGrid* g = f.tavFGScheme_Geodesic_Plotting;
        for (const char* file : {"\\a.pdf", "\\b.pdf", "\\c.pdf"}) {
            f.Grid_BeforeChange(g);
            g->TextMatrix(1, 1, S(file));
        }
        f.Grid_LostFocus(g);
        ASSERT_EQ(f.collUndo().Count(), 1);
        f.cmdUndo->click();
        EXPECT_EQ(g->Clip2(), QString());
        f.cmdRedo->click();
        EXPECT_EQ(g->Clip2(), S("\\c.pdf"));
        f.cmdClose_Click();
    });
}

TEST(ProjectUndo, ObjectKindStepRearrangesTheTab) {
    Servis::project().bytProjectType = 1;
    OpenProjectDialog([](frmProject& f) {
        f.RememberUndoValue(f.cboTP);
        f.cboTP->setCurrentIndex(6);
        EXPECT_FALSE(f.fraScheme->isHidden());
        f.cmdUndo->click();
        EXPECT_EQ(f.cboTP->currentIndex(), 0);
        EXPECT_TRUE(f.fraScheme->isHidden());
        EXPECT_FALSE(f.cmdMM->isEnabled());
        EXPECT_FALSE(f.IsLoading());
        f.cmdClose_Click();
    });
}

TEST(ProjectUndo, StacksLiveFromOkToTheNextOpeningAndEndWithTheProject) {
    OpenProjectDialog([](frmProject& f) {
        f.RememberUndoValue(f.txtNotes);
        f.txtNotes->setPlainText(S("a"));
        f.cmdPrinat_Click();
    });
    OpenProjectDialog([](frmProject& f) {
        EXPECT_TRUE(f.cmdUndo->isEnabled());
        EXPECT_EQ(f.cmdUndo->toolTip(), S("Отменить: Изменение заметок"));
        f.RememberUndoValue(f.txtPurpose);
        f.txtPurpose->setPlainText(S("b"));
        EXPECT_EQ(f.collUndo().Count(), 2);
        f.cmdClose_Click();
    });
    EXPECT_EQ(Servis::project().collUndoProject.Count(), 1);  // Cancel dropped this opening's step
    Servis::SwapProject(std::make_unique<Servis::Project>());   // another project
    OpenProjectDialog([](frmProject& f) {
        EXPECT_FALSE(f.cmdUndo->isEnabled());
        f.cmdClose_Click();
    });
}

TEST(ProjectUndo, FailedRestoreKeepsTheStepAndRecordingGoesOn) {
    auto bad = std::make_shared<tavUndo>();
    bad->CtrlName = QStringLiteral("cmdLandUse");
    bad->ValueStr = QStringLiteral("не землепользование");
    bad->SetToolTip(S("Изменение вида разрешенного использования"));
    Servis::project().collUndoProject.Add(bad);
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Ошибка: "));
    OpenProjectDialog([](frmProject& f) {
        f.cmdUndo->click();
        EXPECT_EQ(f.collUndo().Count(), 1);
        EXPECT_EQ(f.collRedo().Count(), 0);
        EXPECT_FALSE(f.IsLoading());
        f.RememberUndoValue(f.txtNotes);
        f.txtNotes->setPlainText(S("a"));
        EXPECT_EQ(f.collUndo().Count(), 2);
        f.cmdClose_Click();
    });
}

TEST(ProjectUndo, CustomersStepRestoresTheProjectsCustomersAndMarksItModified) {
    ProjectMain main;
    Servis::project().dateAcceptance = QDate(2026, 1, 2);
    tavClient client;
    client.Surname = S("Иванов");
    const QString line = client.Save();
    Servis::openers().clients = [line] {
        Servis::project().strClients = line;
        Servis::project().dateAcceptance = QDate(2026, 7, 8);
        return true;
    };
    OpenProjectDialog([&, line](frmProject& f) {
        EXPECT_TRUE(f.cmdClient->isEnabled());
        f.cmdClient->click();
        EXPECT_EQ(Servis::project().strClients, line);
        EXPECT_TRUE(f.txtZakazchik->toPlainText().contains(S("Иванов")));
        EXPECT_EQ(f.cmdUndo->toolTip(), S("Отменить: Изменение данных заказчика"));
        main.modified = false;
        f.cmdUndo->click();
        EXPECT_EQ(Servis::project().strClients, QString());
        EXPECT_EQ(Servis::project().dateAcceptance, QDate(2026, 1, 2));
        EXPECT_EQ(f.txtZakazchik->toPlainText(), QString());
        EXPECT_TRUE(main.modified);  // the project changed again, at once
        f.cmdClose_Click();
    });
    Servis::openers().clients = nullptr;
}
