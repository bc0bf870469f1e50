// The project dialog's grid of initial points and the source-point catalogue: the automatic
// choice as one undo step (or none), the sign-state menu and the rows sent to the catalogue.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "common/project_state.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "model/records/ish_punkt.h"
#include "model/polygon/polygon.h"
#include "project/undo.h"
#include "project_test_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/reflists/setting_lists.h"

using namespace project_testing;
using testing_support::ScopedScriptedUi;

namespace {

void CatalogueStore(const QString& text) { Servis::StoreSettingList(S("MZ"), S("strKatalog3"), text); }
QString CatalogueRow(const char* name, const char* x, const char* y) {
    return S(name) + S("\tГГС\t3\t") + S(x) + u'\t' + S(y) + S("\t\t\t\t\tq");
}

// Picks the menu item of the caption, remembering which menus were opened.
struct CatalogueMenus {
    QStringList opened;
    QString pick;
    controls::MenuRunner previous;
    CatalogueMenus() {
        previous = controls::SetMenuRunner([this](QMenu& m) -> QAction* {
            opened << m.objectName();
            for (QAction* a : m.actions())
                if (a->text() == pick) return a;
            return nullptr;
        });
    }
    ~CatalogueMenus() { controls::SetMenuRunner(previous); }
};

}  // namespace

TEST(ProjectCatalogue, AutomaticChoiceIsOneStepAndABadCoordinateChangesNothing) {
    testing_support::TempHome home;
    CatalogueStore(CatalogueRow("A", "10", "0") + u'\r' + CatalogueRow("B", "5", "0"));
    OpenProjectDialog([](frmProject& f) {
        ASSERT_EQ(f.tavFGish->Rows(), 2);  // its one blank row
        f.cmdKatalogAuto->click();
        EXPECT_EQ(f.tavFGish->Rows(), 3);  // the blank row replaced by the two points
        EXPECT_EQ(f.tavFGish->TextMatrix(1, 1), S("A"));  // no contour: catalogue order
        ASSERT_EQ(f.collUndo().Count(), 1);
        EXPECT_EQ(f.collUndo().Item(1)->ToolTip(), S("Редактирование исходных пунктов"));
        f.cmdUndo->click();
        EXPECT_EQ(f.tavFGish->TextMatrix(1, 1), QString());

        // A catalogue point that would fill the empty cells of a grid row, then a letter in X.
        f.tavFGish->Clip(S("C\t\t\t1\t1\t\t\t"));
        f.Grid_LostFocus(f.tavFGish);
        CatalogueStore(CatalogueRow("C", "1", "1") + u'\r' + CatalogueRow("D", "1x", "1"));
        const QString before = f.tavFGish->Clip2();
        {
            ScopedScriptedUi ui;
            ui->ExpectMessage(S("Ошибка: Несоответствие типа(13)"));
            f.cmdKatalogAuto->click();
        }
        EXPECT_EQ(f.tavFGish->Clip2(), before);
        EXPECT_EQ(f.collUndo().Count(), 0);
        f.cmdClose_Click();
    });
}

// A row whose name is not typed yet but whose type, coordinates and states are stays when another
// row is edited, and OK keeps it as an initial point; the grid's blank row (nothing but the
// default class) is dropped as before.
TEST(ProjectCatalogue, ARowWithoutANameKeepsWhatWasTyped) {
    auto& p = Servis::project();
    p.objIshPunkty = std::make_shared<tavIshPunkty>();
    p.objIshPunkty->ClipFromFG(S("A\tГГС\t3\t1\t1\t\t\t"));
    ProjectMain main;
    const int shown = OpenProjectDialog([](frmProject& f) {
        tavGrid& g = *f.tavFGish;
        const QString klass = g.TextMatrix(1, 3);
        g.Clip(S("A\tГГС\t3\t1\t1\t\t\t\r\tОМС\t") + klass + S("\t5\t6\tсохранился\t\tутрачен\r\t\t") + klass + S("\t\t\t\t\t"));
        // The user goes to the unnamed row, then on to the first row and edits it.
        for (int row : {2, 1}) g.fg()->setCurrentIndex(g.model()->indexOf(row, 2));
        g.TextMatrix(1, 2, S("ГГС2"));
        EXPECT_EQ(g.Rows(), 4) << g.Clip2().toStdString();
        EXPECT_EQ(g.TextMatrix(2, 2), S("ОМС"));
        // The blank row is still the blank row: leaving it drops it.
        g.fg()->setCurrentIndex(g.model()->indexOf(3, 2));
        g.fg()->setCurrentIndex(g.model()->indexOf(1, 2));
        EXPECT_EQ(g.Rows(), 3) << g.Clip2().toStdString();
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(shown, QDialog::Accepted);
    ASSERT_EQ(p.objIshPunkty->collIshPunkty.Count(), 2);
    const auto& unnamed = p.objIshPunkty->collIshPunkty(2);
    EXPECT_EQ(unnamed->Name(), QString());
    EXPECT_EQ(unnamed->Tip, S("ОМС"));
    EXPECT_DOUBLE_EQ(unnamed->X(), 5);
    EXPECT_DOUBLE_EQ(unnamed->Y(), 6);
}

TEST(ProjectCatalogue, StateMenuOnlyInTheStateColumnsFillsTheSelectedRows) {
    auto& p = Servis::project();
    p.objIshPunkty = std::make_shared<tavIshPunkty>();
    p.objIshPunkty->ClipFromFG(S("A\t\t\t1\t1\t\t\t\rB\t\t\t2\t2\t\t\t\rC\t\t\t3\t3\t\t\t\rD\t\t\t4\t4\t\t\t"));
    OpenProjectDialog([](frmProject& f) {
        CatalogueMenus menus;
        menus.pick = S("утрачен");
        for (quint8 col = 1; col <= 5; ++col) f.tavFGish_Click(col, 2, 2);
        f.tavFGish_Click(7, 0, 2);  // the header row
        f.tavFGish_Click(7, 2, 1);  // the left button
        EXPECT_TRUE(menus.opened.isEmpty());
        f.tavFGish->Row(2);
        f.tavFGish->RowSel(4);
        f.tavFGish_Click(7, 2, 2);
        EXPECT_EQ(menus.opened, QStringList{S("mnuListIshPunktState0")});
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(f.tavFGish->TextMatrix(r, 7), r == 1 ? QString() : S("утрачен")) << r;
        EXPECT_EQ(f.collUndo().Count(), 0);
        f.cmdClose_Click();
    });
}

TEST(ProjectCatalogue, RowsSentToAnAbsentCatalogue) {
    testing_support::TempHome home;
    auto& p = Servis::project();
    p.objIshPunkty = std::make_shared<tavIshPunkty>();
    p.objIshPunkty->ClipFromFG(S("A\t\t\t1\t1\t\t\t\rB\t\t\t2\t2\t\t\t"));
    OpenProjectDialog([](frmProject& f) {
        f.tavFGish->SelectRow(1, 1);
        f.tavFGish->RowSel(2);
        for (QAction* a : f.tavFGish->findChildren<QAction*>())
            if (a->text() == S("Сохранить в каталог исходных пунктов")) a->trigger();
        f.cmdClose_Click();
    });
    const QStringList rows = Servis::LoadSettingList(S("MZ"), S("strKatalog3")).split(u'\r');
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith(S("-\t-\t-\t0\t0")));
    for (const QString& r : rows) {
        EXPECT_EQ(r.split(u'\t').size(), 10);
        EXPECT_TRUE(r.endsWith(u'q'));
    }
}
