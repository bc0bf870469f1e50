// The levels and plans editor: what it gives back, the numbers it proposes, its limits, the
// fields of several selected levels with their combined area error, the figures editor, and the
// fields typed before a move or kept for an unknown type.

#include <gtest/gtest.h>

#include <QApplication>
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
#include "common/validators.h"
#include "controls/grid/grid_control.h"
#include "model/buildings/level.h"
#include "support/scripted_ui.h"
#include "view/buildings/frm_position.h"
#include "view/buildings/frm_skp_tp.h"

using namespace buildings_testing;
using testing_support::ScopedScriptedUi;

namespace {

QString LevelLine(const QString& type, const QString& number, const QString& plans = QString(),
                  const QString& numberOnPlan = QString(), const QString& floor = QString()) {
    tavLevel l;
    l.Import(type + u'\t' + number + u'\t' + plans + u'\t' + numberOnPlan + QStringLiteral("\t\t") + floor);
    return l.Save();
}

class PositionWindow : public ::testing::Test {
protected:
    void SetUp() override { SetBuildingDictionaries(); }
    std::unique_ptr<frmPosition> Open(const QString& text, bool oneLevel = false, bool noNumberOnPlan = false) {
        auto w = std::make_unique<frmPosition>();
        w->strLevelsCache = text;
        w->blnOneLevel = oneLevel;
        w->blnNoNumberOnPlan = noNumberOnPlan;
        w->Form_Load();
        return w;
    }
    static void Select(frmPosition& w, std::initializer_list<int> rows) {
        w.lstLevels->clearSelection();
        for (int r : rows) w.lstLevels->item(r)->setSelected(true);
        w.lstLevels->setCurrentRow(*rows.begin(), QItemSelectionModel::NoUpdate);
    }
};

}  // namespace

TEST_F(PositionWindow, GivesBackTheLevelsOrNothingForAnUntouchedNewOne) {
    auto w = Open(QString());
    ASSERT_EQ(w->lstLevels->count(), 1);
    EXPECT_EQ(w->Levels().Item(1)->strType, QStringLiteral("01"));
    w->cmdPrinat_Click();
    EXPECT_EQ(w->strLevelsCache, QString());
    EXPECT_TRUE(w->blnOk);

    auto numbered = Open(QString());
    numbered->txtNumber->setText(QStringLiteral("1"));
    numbered->cmdPrinat_Click();
    EXPECT_EQ(numbered->strLevelsCache, LevelLine(QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("¶1:100")));

    const QString given = LevelLine(QStringLiteral("03"), QStringLiteral("-1"));
    frmPosition cancelled;
    cancelled.strLevelsCache = given;
    ScopedModalRunner run([](QDialog& d) {
        auto& p = static_cast<frmPosition&>(d);
        p.txtNumber->setText(QStringLiteral("7"));
        p.cmdClose_Click();
    });
    cancelled.Show();
    EXPECT_EQ(cancelled.strLevelsCache, given);
    EXPECT_FALSE(cancelled.blnOk);
}

TEST_F(PositionWindow, ProposesTheNextNumber) {
    const struct {
        const char* previous;
        const char* proposed;
    } cases[] = {{"2", "3"}, {"2а", "2а1"}, {"", "1"}, {"2,5", "3"}, {"3,5", "5"}};
    for (const auto& c : cases) {
        auto w = Open(LevelLine(QStringLiteral("01"), QString::fromUtf8(c.previous)));
        w->cmdAdd_Click();
        ASSERT_EQ(w->Levels().Count(), 2);
        EXPECT_EQ(w->Levels().Item(2)->strNumber, QString::fromUtf8(c.proposed)) << c.previous;
        EXPECT_EQ(w->lstLevels->currentRow(), 1);
    }
}

TEST_F(PositionWindow, OneLevelLimitAndDeletingEverything) {
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Допускается не более одного уровня"));
    auto one = Open(QString(), true);
    one->cmdAdd_Click();
    EXPECT_EQ(one->Levels().Count(), 1);

    ui->ExpectMessage(QStringLiteral("Удалить выбранные уровни?"), platform::vbYes);
    auto w = Open(LevelLine(QStringLiteral("01"), QStringLiteral("4")) + u'\r' + LevelLine(QStringLiteral("01"), QStringLiteral("5")));
    Select(*w, {0, 1});
    w->cmdDel_Click();
    ASSERT_EQ(w->Levels().Count(), 1);
    EXPECT_EQ(w->Levels().Item(1)->strNumber, QStringLiteral("1"));
}

TEST_F(PositionWindow, SeveralSelectedLockTheFieldsAndShowTheirCombinedError) {
    const QString rectangle = QStringLiteral("10¶5¶0");
    auto w = Open(LevelLine(QStringLiteral("01"), QStringLiteral("1"), QString(), QString(), rectangle) + u'\r' +
                  LevelLine(QStringLiteral("01"), QStringLiteral("2"), QString(), QString(), rectangle));
    EXPECT_TRUE(w->lblNumber->text().endsWith(u'*'));
    Select(*w, {0, 1});
    for (QWidget* locked : std::initializer_list<QWidget*>{w->cboType, w->txtNumber, w->fraPosition, w->tavFGplans,
                                                           w->txtNumberOnPlan, w->txtDescription, w->cmdSKP})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName();
    for (QPushButton* open : {w->cmdDel, w->cmdUp, w->cmdDown, w->cmdCopy}) EXPECT_TRUE(open->isEnabled());
    EXPECT_EQ(w->cmdSKP->text(), QStringLiteral("Расчет СКП. (СКП выделенных в списке уровней: 0,158кв.м.)"));

    auto single = Open(QString());
    EXPECT_FALSE(single->lblNumber->text().endsWith(u'*'));
    EXPECT_FALSE(single->lblNumber->font().underline());
}

TEST_F(PositionWindow, NumberOnPlanLimitsAndItsAbsence) {
    auto w = Open(QString());
    const QString long201(201, u'5');
    w->txtNumberOnPlan->setText(long201);
    EXPECT_EQ(w->txtNumberOnPlan->palette().color(QPalette::Text), Servis::MarkColor(false));
    w->cmdPrinat_Click();
    tavLevel back;
    back.Import(w->strLevelsCache);
    EXPECT_EQ(back.strNumberOnPlan, long201);

    auto none = Open(QString(), false, true);
    EXPECT_TRUE(none->txtNumberOnPlan->isHidden());
    EXPECT_TRUE(none->lblNumberOnPlan->isHidden());
    const int rows = none->tavFGplans->Rows();
    none->tavFGplans->AddNewRow(-1);
    EXPECT_EQ(none->tavFGplans->Rows(), rows);
}

TEST_F(PositionWindow, FiguresEditorChangesTheShownLevel) {
    auto w = Open(LevelLine(QStringLiteral("01"), QStringLiteral("1")));
    ScopedModalRunner run([](QDialog& d) {
        auto& skp = static_cast<frmSkpTP&>(d);
        EXPECT_EQ(skp.strSkpTp, QString());
        skp.strSkpTp = QStringLiteral("10¶5¶0");
        skp.accept();
    });
    w->cmdSKP_Click();
    EXPECT_EQ(run.shown, 1);
    EXPECT_EQ(w->cmdSKP->text(), QStringLiteral("Расчет СКП. (СКП выделенных в списке уровней: 0,112кв.м.)"));
    w->cmdPrinat_Click();
    EXPECT_TRUE(w->strLevelsCache.endsWith(QStringLiteral("10¶5¶0")));
}

TEST_F(PositionWindow, WhatWasTypedSurvivesAMoveAndAnUnknownTypeIsKept) {
    auto w = Open(LevelLine(QStringLiteral("99"), QStringLiteral("1")) + u'\r' + LevelLine(QStringLiteral("01"), QStringLiteral("2")));
    EXPECT_EQ(w->cboType->currentIndex(), 0);
    w->tavFGplans->TextMatrix(1, 1, QStringLiteral("/планы/1.jpg"));
    w->txtNumberOnPlan->setText(QStringLiteral("12"));
    w->txtDescription->setPlainText(QStringLiteral("у лестницы"));
    w->cmdDown_Click();
    ASSERT_EQ(w->Levels().Item(2)->strNumber, QStringLiteral("1"));
    const LevelPtr& moved = w->Levels().Item(2);
    EXPECT_EQ(moved->strType, QStringLiteral("99"));
    EXPECT_EQ(moved->strPlans, QStringLiteral("/планы/1.jpg\t1:100"));
    EXPECT_EQ(moved->strNumberOnPlan, QStringLiteral("12"));
    EXPECT_EQ(moved->strDescription, QStringLiteral("у лестницы"));
    EXPECT_EQ(w->txtNumberOnPlan->text(), QStringLiteral("12"));

    // Once the user picks a type it is taken.
    w->cboType->setCurrentIndex(2);
    emit w->cboType->activated(2);
    EXPECT_EQ(moved->strType, QStringLiteral("05"));
}

TEST_F(PositionWindow, APlanPathHoldingAListSeparatorIsRefused) {
    auto w = Open(QString());
    ScopedScriptedUi ui;
    for (const char* c : {"|", "¶"}) {
        ui->ExpectMessage(QStringLiteral("Путь к файлу содержит некорректный символ: ") + QString::fromUtf8(c));
        EXPECT_EQ(w->tavFGplans->CheckFilePath(QStringLiteral("/планы/5") + QString::fromUtf8(c) + QStringLiteral("2.jpg")),
                  QString());
    }
}
