// "Смежники" on the main panel: enabled for one parcel the neighbours editor takes, refusing any
// other selection, and opening the editor for the selected parcel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "../controls/modal_runner.h"
#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/lists/kontur_list.h"
#include "view/neighbours/frm_sosedi.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;

namespace {

class NeighboursLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TAV2>();
        Servis::settings().intACad = 0;  // no first-start probe window
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        Servis::project().boolSaveZapros = false;
        w.reset();
    }
    // Contours of the kinds, listed, nothing selected.
    void Contours(const QList<qint32>& kinds) {
        auto& coll = Servis::project().collPolygons;
        coll.Clear();
        for (qint32 k : kinds) {
            const QString name = QStringLiteral("k%1_%2").arg(k).arg(coll.Count());
            coll.Add(MakeContour(Rect(1000, 2000 + 20 * coll.Count(), 10, 10), k, name), name);
        }
        w->fgKontur_Update(false, true, true, true, false);
        w->fgKontur->ClearSelection();
    }
    void Select(const QList<int>& rows) {
        w->fgKontur->SetRow(rows.first());
        for (int r : rows.mid(1)) w->fgKontur->AddSelected(r);
        QApplication::processEvents();
    }
    QPushButton* Button() const { return w->PanelButton(QStringLiteral("cmdSosedi")); }

    testing_support::TempHome home;
    ScopedScriptedUi ui;
    std::unique_ptr<TAV2> w;
};

}  // namespace

TEST_F(NeighboursLauncher, EnabledForOneParcelTheEditorTakes) {
    struct Case {
        const char* what;
        quint8 type;
        qint32 kind;
        bool enabled;
    };
    const QList<Case> cases{{"refined", 0, 0, true},     {"refined multi", 0, 2, true}, {"formed", 0, 5, true},
                            {"formed multi", 0, 7, true}, {"formed part", 0, 40, false}, {"linear", 0, 80, false},
                            {"linear in a map-plan", 3, 80, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::project().bytProjectType = c.type;
        Contours({c.kind, 5});
        EXPECT_FALSE(Button()->isEnabled());
        Select({0});
        EXPECT_EQ(Button()->isEnabled(), c.enabled);
        Select({0, 1});
        EXPECT_FALSE(Button()->isEnabled());
    }
}

TEST_F(NeighboursLauncher, RefusesAnyOtherSelectionAndOpensTheEditorForTheParcel) {
    Contours({5, 0, 40});
    Select({0, 1});
    ui->ExpectMessage(QStringLiteral("Выберите один участок для указания смежников"));
    w->cmdSosedi_Click();
    Select({2});
    ui->ExpectMessage(QStringLiteral("Выберите уточняемый или образуемый участок для указания смежников"));
    w->cmdSosedi_Click();
    ASSERT_EQ(ui->pending(), 0);
    EXPECT_EQ(ui->shown().at(0).title, QStringLiteral("Участок не выбран"));
    EXPECT_EQ(ui->shown().at(1).title, QStringLiteral("Выбран неподходящий контур"));

    Select({1});
    std::shared_ptr<tavPolygon> opened;
    ScopedModalRunner run([&](QDialog& d) {
        auto* f = qobject_cast<frmSosedi*>(&d);
        ASSERT_TRUE(f);
        opened = f->PolUch;
        f->cmdCancel->click();
    });
    Button()->click();
    EXPECT_EQ(run.shown, 1);
    EXPECT_EQ(opened, Servis::project().collPolygons.Item(2));
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), 0);
}
