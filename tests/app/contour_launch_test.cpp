// The commands "Контур" and "ЕНК" of the contour data frame: what the contour editor receives,
// the refusal without a selection, and when the buttons are enabled.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "../controls/modal_runner.h"
#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "view/contour/frm_kontur.h"
#include "view/lists/kontur_list.h"
#include "view/lists/tav2_lists.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;

namespace {

class ContourLaunch : public ShownMainWindow {
protected:
    std::shared_ptr<tavPolygon> AddContour(const QString& name, qint32 kind) {
        auto& coll = Servis::project().collPolygons;
        auto c = MakeContour(Rect(1000, 2000 + 20 * coll.Count(), 10, 10), kind, name);
        coll.Add(c, name);
        return c;
    }
    QPushButton* Button(const char* name) const { return w->PanelButton(QString::fromLatin1(name)); }
};

}  // namespace

TEST_F(ContourLaunch, KonturOpensTheEditorOnTheSelectionInListOrder) {
    ScopedScriptedUi ui;
    for (const char* name : {"ЗУ1", "ЗУ2", "ЗУ3", "ЗУ4"}) AddContour(QString::fromUtf8(name), 5);
    Refill();

    ui->ExpectMessage(QStringLiteral("Выберите контур"));
    w->cmdKontur_Click();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().buttons & platform::vbCritical, platform::vbCritical);

    w->fgKontur->SetRow(3);
    w->fgKontur->AddSelected(1);
    EXPECT_TRUE(Button("cmdKontur")->isEnabled()) << "parcels allow the editor";
    QStringList received;
    ScopedModalRunner runner([&](QDialog& d) {
        auto& editor = dynamic_cast<frmKontur&>(d);
        for (const auto& c : editor.polygonsKontur) received << c->Name;
        editor.reject();
    });
    QTest::mouseClick(Button("cmdKontur"), Qt::LeftButton);
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(received, (QStringList{QStringLiteral("ЗУ2"), QStringLiteral("ЗУ4")}));
    EXPECT_TRUE(w->fgKontur->hasFocus() || w->focusWidget() == w->fgKontur);

    w->fgKontur->ClearSelection();
    w->Lists()->ClearKonturData();
    EXPECT_FALSE(Button("cmdKontur")->isEnabled());
}

TEST_F(ContourLaunch, EnkIsForTheSingleRealEstateComplexOnly) {
    Servis::project().bytProjectType = 1;
    Servis::project().bytTipTP = 0;
    w->SetProjectType();
    EXPECT_FALSE(Button("cmdENK")->isEnabled());
    int shown = 0;
    ScopedModalRunner runner([&](QDialog& d) {
        ++shown;
        auto& editor = dynamic_cast<frmKontur&>(d);
        ASSERT_EQ(editor.polygonsKontur.Count(), 1);
        EXPECT_EQ(editor.polygonsKontur.Item(1), Servis::project().PolENK);
        EXPECT_EQ(editor.pageState(), KonturEditor::PageComplex);
        editor.reject();
    });
    w->cmdENK_Click();
    EXPECT_EQ(shown, 0);

    Servis::project().bytTipTP = 5;
    w->SetProjectType();
    EXPECT_TRUE(Button("cmdENK")->isEnabled());
    QTest::mouseClick(Button("cmdENK"), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
}
