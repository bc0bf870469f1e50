// The project dialog's attached-file grids and used-document lists: the paths they store, one
// undo step for a run of edits, the map-plan's own grid, and the document editor's changes.

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "common/project_state.h"
#include "common/settings_globals.h"
#include "controls/grid/grid_control.h"
#include "controls/openers.h"
#include "model/records/document.h"
#include "project_test_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using namespace project_testing;
using testing_support::ScopedScriptedUi;

TEST(ProjectFiles, ChosenFilesStoredRelativeToTheProjectAsOneStep) {
    testing_support::TempHome home;
    const QString job = home.file(S("job"));
    QDir().mkpath(job + S("/sub"));
    testing_support::WriteBytes(job + S("/plan.tv3"), "x");
    testing_support::WriteBytes(job + S("/sub/a.pdf"), "x");
    testing_support::WriteBytes(home.file(S("b.pdf")), "x");
    Servis::project().strInitDir = job + S("/plan.tv3");
    Servis::project().bytProjectType = 0;
    ScopedScriptedUi ui;
    OpenProjectDialog([&](frmProject& f) {
        tavGrid* g = f.tavFGScheme_Geodesic_Plotting;
        g->SelectRow(1, 1);
        ui->ExpectOpenFile({home.file(S("b.pdf"))});  // outside the folder: the full path
        g->FGEdit(32);
        EXPECT_EQ(g->TextMatrix(1, 1), home.file(S("b.pdf")));
        ui->ExpectOpenFile({job + S("/sub/a.pdf")});
        g->FGEdit(32);
        EXPECT_EQ(g->TextMatrix(1, 1), S("\\sub\\a.pdf"));
        f.Grid_LostFocus(g);
        ASSERT_EQ(f.collUndo().Count(), 1);  // two edits in one visit
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(Servis::project().strSchemeGeodesicPlotting, S("\\sub\\a.pdf"));
    EXPECT_EQ(Servis::project().strAgreementDocument, QString());  // an empty grid stores nothing
}

TEST(ProjectFiles, MapPlanStoresItsOwnPlanGrid) {
    for (quint8 type : {0, 3}) {
        Servis::project().bytProjectType = type;
        Servis::project().strDiagramParcelsSubParcels = QString();
        OpenProjectDialog([](frmProject& f) {
            f.tavFGdiagramKP->TextMatrix(1, 1, S("\\план.pdf"));
            f.tavFGDiagram_Parcels_SubParcels->TextMatrix(1, 1, S("\\чертеж.pdf"));
            f.cmdPrinat_Click();
        });
        EXPECT_EQ(Servis::project().strDiagramParcelsSubParcels, type == 3 ? S("\\план.pdf") : S("\\чертеж.pdf"));
    }
}

TEST(ProjectFiles, DocumentEditorReloadsItsPageAndItsListSurvivesCancel) {
    ProjectMain main;
    Servis::project().bytProjectType = 2;
    bool accept = false;
    Servis::openers().documents = [&](Servis::DocumentsCall& call) {
        EXPECT_EQ(call.bytStatus, 0);
        tavDocument d;
        d.strName = accept ? S("Выписка") : S("Справка");
        Servis::project().strDocuments = d.Save();  // the editor writes the project's list itself
        return accept;
    };
    OpenProjectDialog([&](frmProject& f) {
        ASSERT_TRUE(f.cmdDocumentsPM->isEnabled());
        f.cmdDocumentsPM->click();  // cancelled, the list reloaded all the same
        EXPECT_TRUE(f.tavFGdocumentsPM->TextMatrix(1, 1).contains(S("Справка")));
        accept = true;
        f.cmdDocumentsPM->click();
        EXPECT_TRUE(f.tavFGdocumentsPM->TextMatrix(1, 1).contains(S("Выписка")));
        EXPECT_EQ(f.collUndo().Count(), 0);
        f.cmdClose_Click();
    });
    Servis::openers().documents = nullptr;
    EXPECT_TRUE(Servis::project().strDocuments.contains(S("Выписка")));
    EXPECT_TRUE(main.modified);
}
