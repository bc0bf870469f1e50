#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <string>

#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "grid_test_support.h"
#include "platform/ui.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ScopedScriptedUi;

namespace {

// Types text into the open in-place editor and presses Enter there.
void TypeAndEnter(tavGrid& g, const QString& text) {
    ASSERT_FALSE(g.txtEdit()->isHidden());
    g.txtEdit()->setText(text);
    QTest::keyClick(g.txtEdit(), Qt::Key_Return);
}

class GridEditing : public testing::Test {
protected:
    void SetUp() override { Servis::startup().DecimalSeparator = QStringLiteral(","); }
};

TEST_F(GridEditing, ANumberColumnStoresTheNumberInTheProgramsForm) {
    tavGrid g;
    g.Clip(QStringLiteral("x\t\ty"));
    g.FormatColumn(2, 1);
    g.SelectRow(1, 2);
    g.FGEdit('1');
    EXPECT_EQ(g.txtEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(g.txtEdit()->cursorPosition(), 1);
    TypeAndEnter(g, QStringLiteral("12.50"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("12,5"));
    EXPECT_TRUE(g.txtEdit()->isHidden());
    EXPECT_EQ(g.Col(), 3) << "Enter moves one column right";
}

TEST_F(GridEditing, ATextThatIsNoNumberIsRefusedWithTheValueMessage) {
    ScopedScriptedUi ui;
    tavGrid g;
    g.Clip(QStringLiteral("x\t7\ty"));
    g.FormatColumn(2, 1);
    g.SelectRow(1, 2);
    g.FGEdit(32);
    EXPECT_EQ(g.txtEdit()->selectedText(), QStringLiteral("7")) << "a double-click opens with the text selected";
    ui->ExpectMessage(QStringLiteral("значение 'abc' не подходит для данного поля"));
    TypeAndEnter(g, QStringLiteral("  abc "));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("значение 'abc' не подходит для данного поля"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("7"));
    EXPECT_EQ(g.Col(), 2) << "the cursor stays on the cell";
}

TEST_F(GridEditing, CommittedTextsAreCleanedAndDatesNormalised) {
    ScopedScriptedUi ui;
    tavGrid g;
    g.Clip(QStringLiteral("x\t\t5"));
    g.FormatColumn(2, 7);
    g.FGEdit('a');
    TypeAndEnter(g, QStringLiteral(" a\tb\rc "));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("a b c"));
    g.FGEdit('1');
    TypeAndEnter(g, QStringLiteral("1.2.2020"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("01.02.2020"));
    g.FormatColumn(3, 1);
    g.FGEdit(8);
    TypeAndEnter(g, QString());
    EXPECT_EQ(g.TextMatrix(1, 3), QString()) << "an emptied number cell stays empty";
    ui->ExpectMessage(QStringLiteral("значение '31.02.2020' не подходит"));
    g.SelectRow(1, 2);
    g.FGEdit('3');
    TypeAndEnter(g, QStringLiteral("31.02.2020"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("01.02.2020"));
}

TEST_F(GridEditing, EscapeLeavesTheCellAndEnterOrEscapeOnTheGridOpenNothing) {
    tavGrid g;
    g.Clip(QStringLiteral("old\ty"));
    g.FGEdit(13);
    g.FGEdit(27);
    EXPECT_TRUE(g.txtEdit()->isHidden());
    g.FGEdit('n');
    g.txtEdit()->setText(QStringLiteral("new"));
    QTest::keyClick(g.txtEdit(), Qt::Key_Escape);
    EXPECT_TRUE(g.txtEdit()->isHidden());
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("old"));
}

TEST_F(GridEditing, Grid2ChecksNumbersAfterItsOwnEditor) {
    ScopedScriptedUi ui;
    tavGrid2 g;
    g.Clip(QStringLiteral("a\t5"));
    g.FormatColumn(2, 1);
    GridEventLog log(g);
    QModelIndex cell = g.model()->indexOf(1, 2);
    g.model()->setData(cell, QStringLiteral("2.25"), Qt::EditRole);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("2,25"));
    ui->ExpectMessage(QStringLiteral("Значение не подходит для данного поля"));
    g.model()->setData(cell, QStringLiteral("abc"), Qt::EditRole);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("2,25"));
    g.model()->setData(cell, QString(), Qt::EditRole);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("0"));
    EXPECT_EQ(log.events.count(QStringLiteral("LostFocusMy")), 3);
}

// --- new rows -------------------------------------------------------------------------------

struct AutoTextCase {
    quint8 mode;
    const char16_t* above;
    const char16_t* expected;
};

class GridAutoText : public testing::TestWithParam<AutoTextCase> {};

TEST_P(GridAutoText, ANewRowTakesItsFirstCellFromTheRowAbove) {
    const AutoTextCase& c = GetParam();
    for (bool second : {false, true}) {
        std::unique_ptr<GridControl> g;
        if (second) g = std::make_unique<tavGrid2>();
        else g = std::make_unique<tavGrid>();
        g->AutoText(c.mode);
        if (second) static_cast<tavGrid2&>(*g).Clip(QString::fromUtf16(c.above) + QStringLiteral("\tz"));
        else static_cast<tavGrid&>(*g).Clip(QString::fromUtf16(c.above) + QStringLiteral("\tz"));
        // Enter in the last cell of the last row adds the row.
        QTest::keyClick(g->fg(), Qt::Key_Return);
        QTest::keyClick(g->fg(), Qt::Key_Return);
        ASSERT_EQ(g->Rows(), 3) << (second ? "tavGrid2" : "tavGrid");
        EXPECT_EQ(g->Row(), 2);
        EXPECT_EQ(g->Col(), 1);
        EXPECT_EQ(g->TextMatrix(2, 1), QString::fromUtf16(c.expected)) << (second ? "tavGrid2" : "tavGrid");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridAutoText,
                         testing::Values(AutoTextCase{1, u"н05", u"н6"}, AutoTextCase{1, u"1.5", u"1.6"},
                                         AutoTextCase{1, u"12", u"13"}, AutoTextCase{1, u"abc", u""},
                                         AutoTextCase{1, u"2147483647", u"2147483648"},
                                         AutoTextCase{1, u"н2147483646", u"н2147483647"},
                                         AutoTextCase{2, u"abc", u"z"}, AutoTextCase{0, u"7", u""}),
                         [](const testing::TestParamInfo<AutoTextCase>& info) {
                             return "Mode" + std::to_string(info.param.mode) + "_" + std::to_string(info.index);
                         });

// Row numbers past 32,767: Enter in the last cell moves to the next shown row of a long grid.
TEST_F(GridEditing, EnterFindsTheNextShownRowOfALongGrid) {
    tavGrid g;
    QStringList rows;
    for (int r = 1; r <= 40000; ++r) rows << QStringLiteral("%1\tz").arg(r);
    g.Clip(rows.join(QLatin1Char('\r')));
    ASSERT_EQ(g.Rows(), 40001);
    g.RowHeight(39001, 0);  // a hidden row is passed over
    g.SelectRow(39000, 2);
    ASSERT_EQ(g.Row(), 39000);
    ASSERT_EQ(g.Col(), 2);
    QTest::keyClick(g.fg(), Qt::Key_Return);
    EXPECT_EQ(g.Row(), 39002);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Rows(), 40001) << "no row is added in the middle of the grid";
}

TEST_F(GridEditing, NoNewRowNextToAnEmptyRowOrInAFixedTable) {
    tavGrid g;
    g.Clip(QStringLiteral("\t"));
    QTest::keyClick(g.fg(), Qt::Key_Insert);
    QTest::keyClick(g.fg(), Qt::Key_Return);
    QTest::keyClick(g.fg(), Qt::Key_Return);
    EXPECT_EQ(g.Rows(), 2);

    g.Clip(QStringLiteral("x\ty"));
    g.NoAddNew();
    QTest::keyClick(g.fg(), Qt::Key_Insert);
    EXPECT_EQ(g.Rows(), 2);
}

TEST_F(GridEditing, InsertAddsARowAtTheCurrentRowWithTheColumnDefaults) {
    tavGrid g;
    g.Clip(QStringLiteral("a\tb\tc\rd\te\tf"));
    g.FormatColumn(3, 4);
    g.FormatColumn(2, 2, QStringLiteral("-"));
    g.Row(2);
    QTest::keyClick(g.fg(), Qt::Key_Insert);
    EXPECT_EQ(g.Clip2(), QStringLiteral("a\tb\tc\r\t-\tю\rd\te\tf"));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
}

TEST_F(GridEditing, DownInTheEditorOnTheLastRowAddsARowAndUpDropsAnEmptyOne) {
    tavGrid g;
    g.Clip(QStringLiteral("a\t1"));
    g.FGEdit('b');
    QTest::keyClick(g.txtEdit(), Qt::Key_Down);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Row(), 2);
    g.FGEdit(32);
    QTest::keyClick(g.txtEdit(), Qt::Key_Up);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Row(), 1);
}

TEST_F(GridEditing, DeleteKeyRemovesTheSelectedRows) {
    tavGrid g;
    g.Clip(QStringLiteral("1\r2\r3"));
    g.Row(2);
    GridEventLog log(g);
    QTest::keyClick(g.fg(), Qt::Key_Delete);
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\r3"));
    EXPECT_EQ(log.events, (QStringList{"BeforeChange", "BeforeRemoveItem(2)", "LostFocusMy"}));
}

// The question a host asks: the host reads the grid's text meanwhile, as a host does whose grid
// loses the focus to the question box.
class QuestionReadingTheGrid : public testing_support::ScriptedUi {
public:
    explicit QuestionReadingTheGrid(GridControl& grid) : grid_(grid) {}
    int messageBox(const QString& text, int buttons, const QString& title) override {
        grid_.Clip2();
        return ScriptedUi::messageBox(text, buttons, title);
    }

private:
    GridControl& grid_;
};

// Whatever selects rows 2 to 4 (a drag of the mouse, a click and a shift-click, shift and the
// arrow keys), Delete removes the three rows the grid shows selected when it asks, also when the
// grid's text is read while the question is on the screen.
TEST_F(GridEditing, DeleteRemovesEveryRowShownSelected) {
    enum Gesture { Drag, ShiftClick, ShiftArrows };
    for (const Gesture gesture : {Drag, ShiftClick, ShiftArrows}) {
        SCOPED_TRACE(gesture);
        tavGrid g;
        g.Clip(QStringLiteral("1\r2\r3\r4\r5"));
        g.IsConfirm(true);
        auto question = std::make_unique<QuestionReadingTheGrid>(g);
        question->ExpectMessage(QStringLiteral("Удалить выбранные строки?"), platform::vbYes);
        std::unique_ptr<platform::Ui> previous = platform::setUi(std::move(question));
        g.resize(300, 300);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QWidget* view = g.fg()->viewport();
        const auto at = [&](int row) { return g.fg()->visualRect(g.model()->indexOf(row, 1)).center(); };
        switch (gesture) {
            case Drag: {
                QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(2));
                for (int row : {3, 4}) {
                    QMouseEvent move(QEvent::MouseMove, at(row), view->mapToGlobal(at(row)), Qt::NoButton, Qt::LeftButton,
                                     Qt::NoModifier);
                    QApplication::sendEvent(view, &move);
                }
                QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(4));
                break;
            }
            case ShiftClick:
                QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(2));
                QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, at(4));
                break;
            case ShiftArrows:
                QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(2));
                QTest::keyClick(g.fg(), Qt::Key_Down, Qt::ShiftModifier);
                QTest::keyClick(g.fg(), Qt::Key_Down, Qt::ShiftModifier);
                break;
        }
        QSet<int> shown;
        for (const QModelIndex& i : g.fg()->selectionModel()->selectedIndexes()) shown << i.row();
        ASSERT_EQ(shown.size(), 3);
        QTest::keyClick(g.fg(), Qt::Key_Delete);
        platform::setUi(std::move(previous));
        EXPECT_EQ(g.Clip2(), QStringLiteral("1\r5"));
    }
}

TEST_F(GridEditing, ACheckCellTurnsOverEverySelectedRow) {
    tavGrid g;
    g.Clip(QStringLiteral("1\tq\r2\tю\r3\t\r4\tq"));
    g.FormatColumn(2, 4);
    g.SelectRow(1, 2);
    g.RowSel(3);
    GridEventLog log(g);
    g.FGEdit(32);
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\tю\r2\tю\r3\tю\r4\tq"));
    EXPECT_EQ(log.events, QStringList{"LostFocusMy"});
    // Reading the grid back collapsed the selection onto the current cell.
    g.FGEdit(' ');
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("q"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("ю"));
}

// --- list columns ---------------------------------------------------------------------------

TEST_F(GridEditing, AListColumnOfStyleTwoTakesOnlyItsItems) {
    ScopedScriptedUi ui;
    tavGrid g;
    auto items = std::make_shared<OrderedCollection<QString>>(OrderedCollection<QString>{"лес", "поле"});
    g.Start(QStringLiteral("лес"), 2, {QString(), 4200}, QStringLiteral("Виды"), true, true, 1, 2, items, 18);
    EXPECT_EQ(g.ColumnFormat(1).Format, 2);
    EXPECT_EQ(g.fg()->toolTip(), QStringLiteral("Виды"));
    EXPECT_TRUE(g.ShowMnuCopy());
    EXPECT_EQ(g.cboEdit()->count(), 2);
    EXPECT_EQ(g.cboEdit()->maxVisibleItems(), 18) << "the drop-down shows intResize items";

    g.FGEdit(32);
    ASSERT_FALSE(g.cboEdit()->isHidden());
    g.cboEdit()->setEditText(QStringLiteral("луг"));
    ui->ExpectMessage(QStringLiteral("значение 'луг' не подходит для данного поля"));
    QTest::keyClick(g.cboEdit(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("лес"));

    items->Add(QStringLiteral("луг"));
    g.CollCboListUpdate(QStringLiteral("1"), items);
    g.FGEdit(32);
    g.cboEdit()->setEditText(QStringLiteral("луг"));
    QTest::keyClick(g.cboEdit(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("луг"));
}

// The arrow of a list cell (a base point's "Наружный знак") opens the list without closing the
// editor, and the item picked from it goes into the cell as the dictionary spells it.
TEST_F(GridEditing, TheArrowOfAListCellOpensTheList) {
    tavGrid g;
    auto items = std::make_shared<OrderedCollection<QString>>(OrderedCollection<QString>{"Сохранился", "Утрачен"});
    g.Start(QString(), 2, {QString(), 4200}, QString(), true, true, 1, 0, items, 18);
    g.resize(400, 200);
    g.show();
    g.activateWindow();
    // However long the platform takes to say so: a state waited for, not a time.
    testing_support::ProcessEventsUntil([&] { return g.isActiveWindow(); });
    g.FGEdit(32);
    QComboBox* cbo = g.cboEdit();
    ASSERT_FALSE(cbo->isHidden());
    ASSERT_TRUE(cbo->isAncestorOf(QApplication::focusWidget()) || cbo->hasFocus());
    const QRect r = cbo->rect();
    QTest::mouseClick(cbo, Qt::LeftButton, {}, QPoint(r.right() - 3, r.center().y()));
    EXPECT_TRUE(cbo->view()->isVisible()) << "the list is shown";
    EXPECT_FALSE(cbo->isHidden()) << "the editor stays open";
    cbo->view()->setCurrentIndex(cbo->model()->index(1, 0));
    QTest::keyClick(cbo->view(), Qt::Key_Return);
    EXPECT_FALSE(cbo->view()->isVisible());
    ASSERT_FALSE(cbo->isHidden());
    EXPECT_EQ(cbo->currentText(), QStringLiteral("Утрачен"));
    QTest::keyClick(cbo, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Утрачен"));
}

TEST_F(GridEditing, CboList2PicksFillTheNextTwoCells) {
    tavGrid g;
    g.Clip(QStringLiteral("\t\t"));
    g.FormatColumn(1, 2);
    g.CboList2(QStringLiteral("a\t1\t2\rb\t3\t4"));
    ASSERT_EQ(g.cboEdit()->count(), 2);
    GridEventLog log(g);
    emit g.cboEdit()->activated(1);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("3"));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("4"));
    EXPECT_EQ(log.events, QStringList{"BeforeChange"});
}

}  // namespace

