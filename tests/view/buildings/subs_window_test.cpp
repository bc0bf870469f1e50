// The parts editor: what it gives back, the characteristic by object kind and the value format it
// sets, the notice, the designation, deleting, cancelling, the levels round trip and showing a
// part without rewriting its characteristic.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../../controls/modal_runner.h"
#include "buildings_test_support.h"
#include "common/state.h"
#include "controls/tav_text.h"
#include "model/buildings/level.h"
#include "model/buildings/sub.h"
#include "support/scripted_ui.h"
#include "view/buildings/frm_position.h"
#include "view/buildings/frm_subs.h"

using namespace buildings_testing;
using testing_support::ScopedScriptedUi;

namespace {

QString SubLine(double area, const QString& code, const QString& encumbrance = QString(),
                const QString& levels = QString()) {
    tavSub s;
    s.Area = area;
    s.Key_Parameter_Type = code;
    s.Encumbrance = encumbrance;
    s.Levels = levels;
    return s.Save();
}

class SubsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetBuildingDictionaries();
        auto& d = tavXSD::dicts();
        d.dicTypeParameterSub = Table({{"-", "-"}, {"Протяженность", "01"}, {"Площадь", "02"}, {"Глубина", "04"}});
        d.dicTypeParameter = d.dicTypeParameterSub;
        savedSchema_ = Servis::settings().bytVersionSchemaTP;
    }
    void TearDown() override { Servis::settings().bytVersionSchemaTP = savedSchema_; }
    static std::unique_ptr<frmSubs> Open(const QString& text) {
        auto w = std::make_unique<frmSubs>();
        w->strSubsCache = text;
        w->Form_Load();
        return w;
    }
    quint8 savedSchema_ = 0;
};

}  // namespace

TEST_F(SubsWindow, EmptyTextGivesAnEmptyListAndDeletingEverythingGivesItBack) {
    ScopedFacts facts(0, 0);
    auto w = Open(QString());
    EXPECT_EQ(w->lstSubs->count(), 0);
    EXPECT_FALSE(w->fraSub->isEnabled());
    EXPECT_FALSE(w->txtArea->isEnabled());
    EXPECT_FALSE(w->cmdDel->isEnabled());
    w->cmdPrinat_Click();
    EXPECT_TRUE(w->blnOk);
    EXPECT_EQ(w->strSubsCache, QString());

    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Удалить выбранные строки?"), platform::vbYes);
    auto full = Open(SubLine(10, QStringLiteral("02")) + QChar(31) + QStringLiteral("-") + QChar(31) + SubLine(20, QStringLiteral("02")));
    ASSERT_EQ(full->lstSubs->count(), 2);
    EXPECT_TRUE(full->fraSub->isEnabled());
    full->lstSubs->selectAll();
    EXPECT_FALSE(full->fraSub->isEnabled());
    full->cmdDel_Click();
    EXPECT_EQ(full->lstSubs->count(), 0);
    EXPECT_EQ(full->Subs().Count(), 0);
    EXPECT_FALSE(full->cmdDel->isEnabled());
    full->cmdPrinat_Click();
    EXPECT_EQ(full->strSubsCache, QString());
    EXPECT_EQ(ui->pending(), 0);
}

TEST_F(SubsWindow, CharacteristicByObjectKindAndTheValueFormatItSets) {
    const struct {
        quint8 kind;
        bool shown;
    } kinds[] = {{0, false}, {1, true}, {3, true}, {4, false}};
    for (const auto& k : kinds) {
        ScopedFacts facts(k.kind, 0);
        auto w = Open(SubLine(12.5, QStringLiteral("02")));
        EXPECT_EQ(w->cboAssignation_Code->isVisibleTo(w.get()), k.shown) << int(k.kind);
        EXPECT_EQ(w->lblAssignation_Code->isVisibleTo(w.get()), k.shown) << int(k.kind);
        EXPECT_EQ(w->lblArea->text(), k.shown ? QStringLiteral("Значение (кв.м.)") : QStringLiteral("Площадь*"));
    }

    ScopedFacts structure(1, 0);
    auto w = Open(SubLine(12.5, QStringLiteral("02")));
    w->cboAssignation_Code->setCurrentIndex(1);
    w->cboAssignation_Code_Click();
    EXPECT_EQ(w->Subs().Item(1)->Key_Parameter_Type, QStringLiteral("01"));
    EXPECT_EQ(w->lblArea->text(), QStringLiteral("Значение (м.)"));
    EXPECT_EQ(w->txtArea->intOkrugl, 0);
    EXPECT_DOUBLE_EQ(w->Subs().Item(1)->Area, 13);
    EXPECT_TRUE(w->lstSubs->item(0)->text().contains(QStringLiteral("Протяженность")));
    w->cboAssignation_Code->setCurrentIndex(2);
    w->cboAssignation_Code_Click();
    EXPECT_EQ(w->lblArea->text(), QStringLiteral("Значение (кв.м.)"));
    EXPECT_EQ(w->txtArea->intOkrugl, 1);
}

TEST_F(SubsWindow, NoticeOnlyForBuildingsUnderTheOldSchema) {
    const struct {
        quint8 schema, kind;
        bool shown;
    } cases[] = {{1, 0, true}, {1, 1, false}, {2, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        Servis::settings().bytVersionSchemaTP = c.schema;
        ScopedFacts facts(c.kind, 0);
        auto w = Open(QString());
        EXPECT_EQ(w->lblAttention->isVisibleTo(w.get()), c.shown) << int(c.schema) << ' ' << int(c.kind);
    }
}

TEST_F(SubsWindow, DesignationValueAndEditsGoIntoThePart) {
    ScopedFacts facts(0, 0);
    auto w = Open(SubLine(5, QStringLiteral("02")));
    EXPECT_FALSE(w->txtObozn2->isEnabled());
    w->chkObozn->click();
    EXPECT_TRUE(w->txtObozn2->isEnabled());
    w->txtObozn2->setText(QStringLiteral("  15 "));
    const SubPtr s = w->Subs().Item(1);
    EXPECT_TRUE(s->IsObozn2);
    EXPECT_EQ(s->Obozn2, QStringLiteral("15"));
    EXPECT_EQ(w->txtObozn2->text(), QStringLiteral("  15 "));
    EXPECT_TRUE(w->lstSubs->item(0)->text().startsWith(QStringLiteral("Существующая")));
    w->chkObozn->click();
    EXPECT_FALSE(w->txtObozn2->isEnabled());

    w->txtEncumbrance->setPlainText(QStringLiteral(" аренда "));
    EXPECT_EQ(s->Encumbrance, QStringLiteral("аренда"));
    EXPECT_TRUE(w->lstSubs->item(0)->text().endsWith(QStringLiteral("Обременение: аренда")));
    w->txtArea->setText(QStringLiteral("12.345"));
    w->txtArea->txt_LostFocus();
    EXPECT_DOUBLE_EQ(s->Area, 12.3);

    // A part without a designation shows its box disabled after one with a designation.
    w->cmdAdd_Click();
    ASSERT_EQ(w->Subs().Count(), 2);
    const auto selectOnly = [&w](int row) {
        w->lstSubs->clearSelection();
        w->lstSubs->item(row)->setSelected(true);
        w->lstSubs->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    };
    selectOnly(0);
    EXPECT_FALSE(w->txtObozn2->isEnabled());
    w->chkObozn->click();
    EXPECT_TRUE(w->txtObozn2->isEnabled());
    selectOnly(1);
    ASSERT_TRUE(w->fraSub->isEnabled());
    EXPECT_FALSE(w->txtObozn2->isEnabled());
}

TEST_F(SubsWindow, CancelGivesBackTheCallersText) {
    ScopedFacts facts(0, 0);
    const QString given = SubLine(7, QStringLiteral("02"), QStringLiteral("сервитут"));
    frmSubs w;
    w.strSubsCache = given;
    ScopedModalRunner run([](QDialog& d) {
        auto& s = static_cast<frmSubs&>(d);
        s.txtEncumbrance->setPlainText(QStringLiteral("другое"));
        s.cmdAdd_Click();
        s.cmdClose_Click();
    });
    w.Show();
    EXPECT_FALSE(w.blnOk);
    EXPECT_EQ(w.strSubsCache, given);
}

TEST_F(SubsWindow, LevelsGoToTheLevelsEditorWithTheirBreaksAndComeBackOnOneLine) {
    ScopedFacts facts(0, 0);
    tavLevel a, b;
    a.strType = QStringLiteral("01");
    a.strNumber = QStringLiteral("1");
    b.strType = QStringLiteral("03");
    b.strNumber = QStringLiteral("-1");
    const QString levels = a.Save() + u'\r' + b.Save();
    auto w = Open(SubLine(3, QStringLiteral("02"), QString(), levels));
    QString given, back;
    ScopedModalRunner run([&](QDialog& d) {
        auto& p = static_cast<frmPosition&>(d);
        given = p.strLevelsCache;
        p.cmdPrinat_Click();
        back = p.strLevelsCache;
    });
    w->cmdPosition_Click();
    EXPECT_EQ(given, levels);
    EXPECT_EQ(w->Subs().Item(1)->Levels, back);
    w->cmdPrinat_Click();
    tavSub saved;
    saved.Import(w->strSubsCache);
    EXPECT_EQ(saved.Levels, back);
    EXPECT_EQ(w->strSubsCache.split(QChar(30)).at(3), QString(back).replace(u'\r', QChar(166)));
    EXPECT_EQ(saved.Levels.count(u'\r'), 1);
}

TEST_F(SubsWindow, ShowingAPartKeepsACharacteristicTheTableLacks) {
    for (quint8 kind : {quint8(4), quint8(1)}) {
        ScopedFacts facts(kind, 0);
        const QString given = SubLine(9, QStringLiteral("99"));
        auto w = Open(given);
        EXPECT_EQ(w->cboAssignation_Code->currentIndex(), 0);
        EXPECT_EQ(w->Subs().Item(1)->Key_Parameter_Type, QStringLiteral("99"));
        w->cmdPrinat_Click();
        EXPECT_EQ(w->strSubsCache, given) << int(kind);
    }
    ScopedFacts facts(0, 0);
    auto blank = Open(SubLine(9, QString()));
    EXPECT_EQ(blank->cboAssignation_Code->currentIndex(), -1);
    EXPECT_EQ(blank->Subs().Item(1)->Key_Parameter_Type, QString());
}
