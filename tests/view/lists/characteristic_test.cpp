// The point characteristics dialog: its lists, the clipboard entry, assigning and the edited
// mark list kept in Setting.xml.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>

#include "../../controls/modal_runner.h"
#include "../../settings/xsd_fixture.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "model/polygon/polygon.h"
#include "settings/setting_file.h"
#include "settings/xsd_dictionaries.h"
#include "support/scripted_ui.h"
#include "view/lists/frm_characteristic.h"
#include "view/reflists/frm_grid.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

std::shared_ptr<tavPolygon> Contour(int points) {
    auto c = std::make_shared<tavPolygon>();
    for (int i = 1; i <= points; ++i) c->AddTochka(QString::number(i), 100 * i, 200 * i);
    return c;
}

class Characteristic : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.linked());
        tavXSD::LoadDictionaries(tavXSD::kCurrent, tavXSD::kCurrent, tavXSD::kCurrent);
        QApplication::clipboard()->clear();
    }
    void Choose(int k) { f.lstCharacteristic->setCurrentRow(k); }
    void ChooseValue(const QString& text) {
        const auto found = f.lstValue->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        f.lstValue->setCurrentItem(found.first());
    }
    xsd_testing::RegistryHome home;
    frmCharacteristic f;
};

}  // namespace

TEST_F(Characteristic, ListsButtonsAndTheClipboardEntry) {
    Servis::project().bytProjectType = 0;
    f.Form_Load();
    EXPECT_EQ(f.lstCharacteristic->count(), 4);
    EXPECT_FALSE(f.cmdFind->isEnabled());
    EXPECT_FALSE(f.cmdPrinat->isEnabled());
    Servis::project().bytProjectType = 4;
    f.Form_Load();
    ASSERT_EQ(f.lstCharacteristic->count(), 5);
    EXPECT_EQ(f.lstCharacteristic->item(4)->text(), S("Формула расчета СКП"));

    Choose(0);
    EXPECT_EQ(Items(f.lstValue).first(), S("-"));
    EXPECT_FALSE(f.cmdFind->isEnabled());
    ChooseValue(S("0,5"));
    EXPECT_TRUE(f.cmdPrinat->isEnabled());
    Choose(1);
    EXPECT_TRUE(f.cmdFind->isEnabled());
    EXPECT_FALSE(f.cmdPrinat->isEnabled());

    // A number on the clipboard joins every list but the methods; a word all but those and the errors.
    struct Case {
        const char* clip;
        int k;
        bool last;
    };
    const Case cases[] = {{"0,07", 0, true},  {"0,07", 1, true},  {"Забор", 0, false}, {"Забор", 1, true},
                          {"Забор", 2, true}, {"Забор", 3, false}, {"Забор", 4, true}};
    for (const Case& c : cases) {
        QApplication::clipboard()->setText(S(c.clip));
        Choose(-1);
        Choose(c.k);
        ASSERT_GT(f.lstValue->count(), 0) << c.k;
        EXPECT_EQ(Items(f.lstValue).last() == S(c.clip), c.last) << c.clip << " " << c.k;
    }
}

TEST_F(Characteristic, AssignsToEveryPointOfEveryContourAndRefusesAWrongNumber) {
    Servis::project().bytProjectType = 0;
    f.collKonturs = {Contour(3), Contour(2)};
    f.Form_Load();
    Choose(0);
    ChooseValue(S("0,5"));
    f.cmdPrinat->click();
    for (const auto& c : f.collKonturs)
        for (const auto& p : *c->objTochki) EXPECT_EQ(p->SKP, 0.5);

    // "-" is no number: the error is shown and no point changes.
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("Ошибка"));
    ChooseValue(S("-"));
    f.cmdPrinat->click();
    for (const auto& c : f.collKonturs)
        for (const auto& p : *c->objTochki) EXPECT_EQ(p->SKP, 0.5);

    // A mark with a tab is stored with a space; the dialog stays for the next characteristic.
    QApplication::clipboard()->setText(S("знак\tметаллический"));
    Choose(1);
    ChooseValue(S("знак\tметаллический"));
    f.cmdPrinat->click();
    EXPECT_EQ(f.collKonturs.first()->objTochki->Item(1)->MZ(), S("знак металлический"));
}

TEST_F(Characteristic, TheEditedMarkListIsStoredAndOfferedNextTime) {
    Servis::project().bytProjectType = 0;
    f.Form_Load();
    Choose(1);
    ScopedModalRunner runner([](QDialog& d) {
        auto& g = static_cast<frmGrid&>(d);
        EXPECT_TRUE(g.IsFind);
        g.tavFG->Clip(S("колышек\rтруба"));
        g.cmdPrinat->click();
    });
    f.cmdFind->click();
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(Servis::refLists().bytGridKind, 21);
    EXPECT_EQ(tavXML::GetSettingXML(S("MZ"), S("strListMZ2")), S("колышек¦труба"));
    EXPECT_EQ(Items(f.lstValue), (QStringList{S("колышек"), S("труба")}));

    Servis::refLists().strListMZ2.clear();
    frmCharacteristic next;
    next.Form_Load();
    next.lstCharacteristic->setCurrentRow(1);
    EXPECT_EQ(Items(next.lstValue), (QStringList{S("колышек"), S("труба")}));
}
