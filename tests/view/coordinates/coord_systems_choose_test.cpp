// The coordinate system chooser: the status of the chosen zone's transformation with OK following
// it, the two options, the project's system and zone, OK and Cancel; the shared drop-down of
// systems and the choice of the exchange slot.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "common/project_state.h"
#include "common/state.h"
#include "controls/main_window.h"
#include "controls/modal_runner.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "controls/tav_text.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/coordinates/frm_coord_systems.h"
#include "view/coordinates/coord_system_combo.h"
#include "view/coordinates/frm_coord_systems_choose.h"

namespace {

const QString kMissing = QStringLiteral("Отсутствуют параметры перехода в WGS-84\r\nПерейти к настройке...");
const QString kBad = QStringLiteral("Некорректные параметры перехода в WGS-84\r\nИзменить...");
const QString kUsable = QStringLiteral("Параметры перехода в WGS-84 указаны\r\nИзменить...");

std::shared_ptr<tavWGSconvert> Usable() {
    auto w = std::make_shared<tavWGSconvert>();
    w->aP = 6378245;
    w->alP = 298.3;
    w->aW = 6378137;
    w->alW = 298.257223563;
    w->Ko = 1;
    w->lon0 = 38.48333;
    w->FE = 1250000;
    w->FN = -5712900.566;
    return w;
}

std::shared_ptr<tavCoordZone> Zone(quint8 number, std::shared_ptr<tavWGSconvert> w) {
    auto z = std::make_shared<tavCoordZone>();
    z->Number = number;
    z->objWGSconvert = std::move(w);
    return z;
}

std::shared_ptr<tavCoordSystem> System(const QString& name, const QString& info,
                                       QList<std::shared_ptr<tavCoordZone>> zones) {
    auto s = std::make_shared<tavCoordSystem>();
    s->Name = name;
    s->AdditionalInfo = info;
    for (const auto& z : zones) s->collZones.Add(z);
    return s;
}

// МСК-50 with zone 1 without parameters, zone 2 with a zero scale factor and zone 3 usable;
// "МСК-77. Москва" with zone 0 usable. The project lies in МСК-50 zone 3.
void TwoSystems() {
    auto bad = Usable();
    bad->Ko = 0;
    auto list = std::make_shared<CoordSystemList>();
    list->Add(System(QStringLiteral("МСК-50"), QString(), {Zone(1, nullptr), Zone(2, bad), Zone(3, Usable())}));
    list->Add(System(QStringLiteral("МСК-77"), QStringLiteral("Москва"), {Zone(0, Usable())}));
    Servis::collCoordSystems() = list;
    Servis::project().strCoordSystemProject = QStringLiteral("МСК-50");
    Servis::project().bytCoordZoneProject = 3;
}

QStringList Items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

void Choose(QComboBox* c, const QString& text) {
    c->setCurrentIndex(c->findText(text));
    ASSERT_GE(c->currentIndex(), 0) << text.toStdString();
}

struct ModifiedSpy : controls::MainWindow {
    int modified = 0;
    ModifiedSpy() { controls::setMainWindow(this); }
    ~ModifiedSpy() override { controls::setMainWindow(nullptr); }
    void SetModified(bool m) override { modified += m ? 1 : 0; }
};

}  // namespace

TEST(CoordSystemsChoose, StatusAndOkFollowTheChosenZone) {
    TwoSystems();
    frmCoordSystemsChoose f;
    f.bytType = 1;
    f.strCS = QStringLiteral("МСК-50");
    f.bytCZ = 1;
    f.Form_Load();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Выбор системы координат"));
    EXPECT_EQ(Items(f.cboCoordSystem), (QStringList{"МСК-50", "МСК-77. Москва"}));
    EXPECT_EQ(Items(f.cboCoordZone), (QStringList{"1", "2", "3"}));
    struct Case {
        const char* system;
        const char* zone;
        const QString& status;
        bool ok;
    } cases[] = {{"МСК-50", "1", kMissing, false},
                 {"МСК-50", "2", kBad, false},
                 {"МСК-50", "3", kUsable, true},
                 {"МСК-77. Москва", "0 (без зоны)", kUsable, true}};
    for (const auto& c : cases) {
        Choose(f.cboCoordSystem, QString::fromUtf8(c.system));
        f.cboCoordSystem_Click();
        Choose(f.cboCoordZone, QString::fromUtf8(c.zone));
        f.cboCoordZone_Click();
        EXPECT_EQ(f.cmdEditCoordSystem->text(), c.status) << c.system << " " << c.zone;
        EXPECT_EQ(f.cmdPrinat->isEnabled(), c.ok) << c.system << " " << c.zone;
    }
    // Zone 0 reads back as 0.
    EXPECT_EQ(f.GetZoneNumber(), 0);
}

TEST(CoordSystemsChoose, OptionsShowTheirOwnSystemAndZone) {
    TwoSystems();
    // The project's system lacks the project's zone: the zone is offered all the same.
    Servis::project().bytCoordZoneProject = 5;
    frmCoordSystemsChoose f;
    f.bytType = 1;
    f.strCS = QStringLiteral("МСК-77. Москва");
    f.bytCZ = 7;  // a zone that system does not have: the first zone is selected
    f.Form_Load();
    EXPECT_EQ(f.cboCoordSystem->currentText(), QStringLiteral("МСК-77. Москва"));
    EXPECT_EQ(f.cboCoordZone->currentText(), QStringLiteral("0 (без зоны)"));
    EXPECT_TRUE(f.cmdPrinat->isEnabled());
    f.optChoose[0]->setChecked(true);
    f.optChoose_Click(0);
    EXPECT_EQ(f.cboCoordSystem->currentText(), QStringLiteral("МСК-50"));
    EXPECT_EQ(Items(f.cboCoordZone), (QStringList{"1", "2", "3", "5"}));
    EXPECT_EQ(f.cboCoordZone->currentText(), QStringLiteral("5"));
    EXPECT_EQ(f.cmdEditCoordSystem->text(), kMissing);
    EXPECT_FALSE(f.cmdPrinat->isEnabled());
    // Switching back discards the unconfirmed choice.
    f.optChoose[1]->setChecked(true);
    f.optChoose_Click(1);
    EXPECT_EQ(f.cboCoordSystem->currentText(), QStringLiteral("МСК-77. Москва"));
}

TEST(CoordSystemsChoose, EmptyListAndNoProjectSystemLeaveOkDisabled) {
    Servis::collCoordSystems() = std::make_shared<CoordSystemList>();
    Servis::project().strCoordSystemProject.clear();
    frmCoordSystemsChoose f;
    f.Form_Load();
    EXPECT_EQ(f.cboCoordSystem->count(), 0);
    EXPECT_EQ(f.cboCoordZone->count(), 11);
    EXPECT_EQ(f.cboCoordZone->itemText(0), QStringLiteral("[не установлена]"));
    EXPECT_EQ(f.cmdEditCoordSystem->text(), kMissing);
    EXPECT_FALSE(f.cmdPrinat->isEnabled());
}

TEST(CoordSystemsChoose, OkUnderTheProjectOptionMovesTheProjectToTheChoice) {
    TwoSystems();
    int rebuilt = 0;
    Servis::startup().SetCoordSystemProjectHook = [&] { ++rebuilt; };
    ModifiedSpy window;
    {
        // Cancel after choosing changes nothing.
        frmCoordSystemsChoose f;
        f.Form_Load();
        Choose(f.cboCoordSystem, QStringLiteral("МСК-77. Москва"));
        f.cboCoordSystem_Click();
        f.cmdClose_Click();
        EXPECT_FALSE(f.blnOk);
        EXPECT_EQ(Servis::project().strCoordSystemProject, QStringLiteral("МСК-50"));
        EXPECT_EQ(rebuilt, 0);
    }
    frmCoordSystemsChoose f;
    f.strCS = QStringLiteral("keep");
    f.bytCZ = 9;
    f.Form_Load();
    Choose(f.cboCoordSystem, QStringLiteral("МСК-77. Москва"));
    f.cboCoordSystem_Click();
    ASSERT_TRUE(f.cmdPrinat->isEnabled());
    f.cmdPrinat_Click();
    EXPECT_TRUE(f.blnOk);
    EXPECT_EQ(f.bytType, 0);
    EXPECT_EQ(Servis::project().strCoordSystemProject, QStringLiteral("МСК-77. Москва"));
    EXPECT_EQ(Servis::project().bytCoordZoneProject, 0);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(window.modified, 1);
    // Under kind 0 the separate fields keep what the caller gave.
    EXPECT_EQ(f.strCS, QStringLiteral("keep"));
    EXPECT_EQ(f.bytCZ, 9);
}

TEST(CoordSystemsChoose, OkUnderTheSeparateOptionChangesOnlyTheFields) {
    TwoSystems();
    int rebuilt = 0;
    Servis::startup().SetCoordSystemProjectHook = [&] { ++rebuilt; };
    frmCoordSystemsChoose f;
    f.bytType = 1;
    f.Form_Load();
    Choose(f.cboCoordSystem, QStringLiteral("МСК-50"));
    f.cboCoordSystem_Click();
    Choose(f.cboCoordZone, QStringLiteral("3"));
    f.cboCoordZone_Click();
    f.cmdPrinat_Click();
    EXPECT_TRUE(f.blnOk);
    EXPECT_EQ(f.bytType, 1);
    EXPECT_EQ(f.strCS, QStringLiteral("МСК-50"));
    EXPECT_EQ(f.bytCZ, 3);
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(Servis::project().bytCoordZoneProject, 3);
}

TEST(CoordSystemsChoose, EditorButtonRefreshesTheListsAndTheCheck) {
    testing_support::TempHome home;
    TwoSystems();
    frmCoordSystemsChoose f;
    f.bytType = 1;
    f.strCS = QStringLiteral("МСК-50");
    f.bytCZ = 1;
    f.Form_Load();
    ASSERT_EQ(f.cmdEditCoordSystem->text(), kMissing);
    {
        // The editor opens on the chosen system and zone; its Cancel leaves the chooser as it was.
        ScopedModalRunner runner([](QDialog& d) {
            auto& e = static_cast<frmCoordSystems&>(d);
            EXPECT_EQ(e.strCS, QStringLiteral("МСК-50"));
            EXPECT_EQ(e.bytCZ, 1);
            e.cmdClose_Click();
        });
        f.cmdEditCoordSystem_Click();
        ASSERT_EQ(runner.shown, 1);
        EXPECT_EQ(f.cmdEditCoordSystem->text(), kMissing);
        EXPECT_FALSE(f.cmdPrinat->isEnabled());
    }
    // The editor's OK with a projection for zone 1 (and a new system): the lists are refilled and
    // the zone checked again.
    ScopedModalRunner runner([](QDialog& d) {
        auto& e = static_cast<frmCoordSystems&>(d);
        e.txtFE->setTextDouble(1250000);
        e.txtlon0->setTextDouble(38.48333);
        e.cmdPrinat_Click();
        ASSERT_TRUE(e.blnOk);
    });
    Servis::collCoordSystems()->Add(System(QStringLiteral("МСК-23"), QString(), {Zone(1, Usable())}));
    f.cmdEditCoordSystem_Click();
    EXPECT_EQ(Items(f.cboCoordSystem), (QStringList{"МСК-50", "МСК-77. Москва", "МСК-23"}));
    EXPECT_EQ(f.cboCoordSystem->currentText(), QStringLiteral("МСК-50"));
    EXPECT_EQ(f.cboCoordZone->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f.cmdEditCoordSystem->text(), kUsable);
    EXPECT_TRUE(f.cmdPrinat->isEnabled());
}

TEST(CoordSystemCombo, FillsTheSystemsAndAddsTheMissingName) {
    TwoSystems();
    QComboBox c;
    struct Case {
        const char* name;
        bool addMissing;
        QStringList items;
    } cases[] = {
        {"", true, {"МСК-50", "МСК-77. Москва"}},                  // the project's system, found
        {"МСК-77", true, {"МСК-50", "МСК-77. Москва"}},            // found by its bare name
        {"МСК-23", true, {"МСК-23", "МСК-50", "МСК-77. Москва"}},  // missing: on top
        {"МСК-23", false, {"МСК-50", "МСК-77. Москва"}},
        {"-", true, {"МСК-50", "МСК-77. Москва"}},                 // not filled
    };
    for (const auto& cs : cases) {
        QString name = QString::fromUtf8(cs.name);
        Servis::FillCoordSystemCombo(&c, false, cs.addMissing, name);
        EXPECT_EQ(Items(&c), cs.items) << cs.name;
        EXPECT_EQ(c.currentIndex(), -1) << cs.name;
    }
    // An empty name is the project's, written back.
    Servis::project().strCoordSystemProject = QStringLiteral("МСК-01");
    QString name;
    Servis::FillCoordSystemCombo(&c, false, true, name);
    EXPECT_EQ(name, QStringLiteral("МСК-01"));
    EXPECT_EQ(c.itemText(0), QStringLiteral("МСК-01"));
    // The text from before comes back with keepText.
    c.setCurrentIndex(1);
    Servis::FillCoordSystemCombo(&c, true, false, name);
    EXPECT_EQ(c.currentText(), QStringLiteral("МСК-50"));
    // An empty list takes the missing name as its only item.
    Servis::collCoordSystems() = std::make_shared<CoordSystemList>();
    Servis::FillCoordSystemCombo(&c, false, true, name);
    EXPECT_EQ(Items(&c), QStringList{"МСК-01"});
}

TEST(CoordSystemCombo, LongListsSizeTheDropDownToTwentyRows) {
    for (const int count : {5, 12, 30}) {
        auto list = std::make_shared<CoordSystemList>();
        for (int i = 0; i < count; ++i) list->Add(System(QStringLiteral("МСК-%1").arg(i + 10), QString(), {}));
        Servis::collCoordSystems() = list;
        QComboBox c;
        const int before = c.maxVisibleItems();
        QString name = QStringLiteral("МСК-10");
        Servis::FillCoordSystemCombo(&c, false, true, name);
        EXPECT_EQ(c.maxVisibleItems(), count > 8 ? std::min(count, 20) : before) << count;
    }
}

TEST(ChooseWGSCoordSystem, OkStoresTheChoiceIntoTheExchangeSlotCancelKeepsIt) {
    TwoSystems();
    tavCoordinatesConvert::ResetState();
    auto& s = Servis::settings();
    s.bytExpConvertType = 0;
    s.strExpConvertCS = QStringLiteral("МСК-50");
    s.bytExpConvertCZ = 1;
    {
        ScopedModalRunner runner([](QDialog& d) {
            auto& f = static_cast<frmCoordSystemsChoose&>(d);
            EXPECT_EQ(f.bytType, 0);
            EXPECT_EQ(f.strCS, QStringLiteral("МСК-50"));
            f.cmdClose_Click();
        });
        EXPECT_FALSE(Servis::ChooseWGSCoordSystem());
        EXPECT_EQ(runner.shown, 1);
    }
    EXPECT_EQ(s.bytExpConvertType, 0);
    EXPECT_EQ(s.strExpConvertCS, QStringLiteral("МСК-50"));
    EXPECT_FALSE(tavCoordinatesConvert::CheckWGSParams(false, false));  // nothing loaded
    ScopedModalRunner runner([](QDialog& d) {
        auto& f = static_cast<frmCoordSystemsChoose&>(d);
        f.optChoose[1]->setChecked(true);
        f.optChoose_Click(1);
        Choose(f.cboCoordSystem, QStringLiteral("МСК-77. Москва"));
        f.cboCoordSystem_Click();
        f.cmdPrinat_Click();
    });
    EXPECT_TRUE(Servis::ChooseWGSCoordSystem());
    EXPECT_EQ(s.bytExpConvertType, 1);
    EXPECT_EQ(s.strExpConvertCS, QStringLiteral("МСК-77. Москва"));
    EXPECT_EQ(s.bytExpConvertCZ, 0);
    // The slot's transformation is the converter's now.
    EXPECT_TRUE(tavCoordinatesConvert::CheckWGSParams(false, false));
    EXPECT_EQ(tavCoordinatesConvert::state().t.lon0, 38.48333);
}
