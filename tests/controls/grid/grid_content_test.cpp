#include <gtest/gtest.h>

#include "controls/grid/grid_control.h"
#include "grid_test_support.h"
#include "platform/ui.h"
#include "support/scripted_ui.h"

using testing_support::ScopedScriptedUi;

namespace {

// Both flavours fill and read alike.
template <class G>
class GridText : public testing::Test {};
using Flavours = testing::Types<tavGrid, tavGrid2>;
TYPED_TEST_SUITE(GridText, Flavours);

TYPED_TEST(GridText, ClipFillsRowsAndColumnsAndClip2GivesTheSameTextBack) {
    TypeParam g;
    const QString text = QStringLiteral("a\tb\rc\td");
    g.Clip(text);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("a"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("b"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("c"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("d"));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Clip2(), text);
    EXPECT_EQ(g.Row(), 1);

    // An empty text leaves one empty data row: nothing of the earlier content is read back.
    g.Clip(QString());
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.Clip2(), QString());
}

TYPED_TEST(GridText, CountsGivenOrTakenFromTheText) {
    TypeParam g;
    g.Clip(QStringLiteral("a\tb\r"));
    EXPECT_EQ(g.Rows(), 3) << "a final CR counts one more line";
    EXPECT_EQ(g.Clip2(), QStringLiteral("a\tb\r\t"));

    g.Clip(QStringLiteral("1\t2\r3\t4\r5\t6"), 3, 0);
    EXPECT_EQ(g.Rows(), 3) << "surplus lines are dropped";
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\t2\r3\t4"));

    g.Clip(QStringLiteral("x\ty"), 0, 2, true);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("y"));
}

TYPED_TEST(GridText, EmptyGridTextsAndNonEmptyRows) {
    TypeParam g;
    g.Clip(QStringLiteral("\t\r\t"));
    EXPECT_EQ(g.Clip2(), QStringLiteral("\t\r\t")) << "several empty rows keep their separators";
    g.Clip(QStringLiteral("1\ta\r\tb\r  \tc"));
    EXPECT_EQ(g.Clip3(), QStringLiteral("1\ta\r  \tc"));
    EXPECT_EQ(g.Clip3(0, 0, 0, 0), g.Clip3());
    EXPECT_EQ(g.RowText(1), QStringLiteral("1a"));
    EXPECT_FALSE(g.CellEmpty(g.Rows(), 1));
    EXPECT_TRUE(g.CellEmpty(3, 1));
}

TEST(GridText2, AppendingFillFollowsTheRowsAlreadyThere) {
    tavGrid2 g;
    g.Clip(QStringLiteral("1\t2"), 0, 0, false, false, true);
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\t2")) << "an empty grid counts as no text";
    g.Clip(QStringLiteral("3\t4"), 0, 0, false, false, true);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\t2\r3\t4"));
}

TEST(GridCells, NumbersAndBooleansFromCellTexts) {
    ScopedScriptedUi ui;
    tavGrid2 g;
    g.Clip(QStringLiteral("1,5\t1.5\t\tabc\tTrue\t-1"));
    EXPECT_DOUBLE_EQ(g.TextMatrixDouble(1, 1), 1.5);
    EXPECT_DOUBLE_EQ(g.TextMatrixDouble(1, 2), 1.5);
    EXPECT_DOUBLE_EQ(g.TextMatrixDouble(1, 3), 0);
    EXPECT_FALSE(g.TextMatrixBoolean(1, 3));
    EXPECT_TRUE(g.TextMatrixBoolean(1, 5));
    EXPECT_TRUE(g.TextMatrixBoolean(1, 6));

    ui->ExpectMessage(QStringLiteral("Ошибка: (FTMg)Несоответствие типа(13)"));
    EXPECT_DOUBLE_EQ(g.TextMatrixDouble(1, 4), 0);
    ui->ExpectMessage(QStringLiteral("Ошибка: (FTMg)Несоответствие типа(13)"));
    EXPECT_FALSE(g.TextMatrixBoolean(1, 4));
}

TEST(GridCells, AnIndexOutsideTheGridShowsTheMembersErrorBox) {
    ScopedScriptedUi ui;
    tavGrid g;
    g.Clip(QStringLiteral("a\tb"));
    ui->ExpectMessage(QStringLiteral("Ошибка: (FTMg)Индекс вне допустимого диапазона(9)"))
        .ExpectMessage(QStringLiteral("Ошибка: (FTMl)Индекс вне допустимого диапазона(9)"))
        .ExpectMessage(QStringLiteral("Ошибка: (FCE)"))
        .ExpectMessage(QStringLiteral("Ошибка: (LetRow)"));
    EXPECT_EQ(g.TextMatrix(5, 1), QString());
    g.TextMatrix(1, 7, QStringLiteral("x"));
    EXPECT_FALSE(g.CellEmpty(-1, 1));
    g.Row(9);
    EXPECT_EQ(g.Row(), 1);
    ASSERT_EQ(ui->shown().size(), 4);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Ошибка: (FTMg)Индекс вне допустимого диапазона(9)"));
    EXPECT_EQ(ui->shown()[0].buttons, platform::vbOKOnly);
}

// --- removing rows --------------------------------------------------------------------------

TEST(GridRemove, SelectedRowsGoFromTheBottomUpWithTheirEventsThenOneLostFocusMy) {
    tavGrid g;
    g.Clip(QStringLiteral("1\r2\r3\r4\r5"));
    g.Row(2);
    g.RowSel(4);
    GridEventLog log(g);
    g.Remove();
    EXPECT_EQ(log.events, (QStringList{"BeforeChange", "BeforeRemoveItem(4)", "BeforeChange", "BeforeRemoveItem(3)",
                                       "BeforeChange", "BeforeRemoveItem(2)", "LostFocusMy"}));
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\r5"));
    EXPECT_EQ(g.Row(), 2);
}

TEST(GridRemove, TheLastDataRowIsClearedNotRemoved) {
    tavGrid g;
    g.Clip(QStringLiteral("a\tb\rc\td"));
    g.Row(1);
    g.RowSel(2);
    GridEventLog log(g);
    g.Remove();
    EXPECT_EQ(log.events, (QStringList{"BeforeChange", "BeforeRemoveItem(2)", "BeforeChange", "BeforeRemoveItem(1)",
                                       "LostFocusMy"}));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_TRUE(g.CellEmpty(1, 1));
    EXPECT_TRUE(g.CellEmpty(1, 2));
    EXPECT_EQ(g.Row(), 1);
}

TEST(GridRemove, TheHostMayNameAnotherRowAndMayRefuse) {
    ScopedScriptedUi ui;
    tavGrid2 g;
    g.Clip(QStringLiteral("1\r2\r3"));
    QObject::connect(&g, &GridControl::BeforeRemoveItem, [](qint32& row) { row = 3; });
    g.Remove(1);
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\r2"));

    g.IsConfirm(true);
    ui->ExpectMessage(QStringLiteral("Удалить выбранные строки?"), platform::vbNo);
    GridEventLog log(g);
    g.Remove(1);
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(ui->shown().last().buttons, platform::vbQuestion + platform::vbYesNo);

    g.NoDelete(true);
    g.Remove(1);
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\r2"));
    EXPECT_TRUE(log.events.isEmpty());
}

// A row left with nothing typed in it goes: a blank first cell and, in the other cells, blanks or
// what a new row is given (the column's default, a check cell). A row without its first cell but
// with a value typed elsewhere is the user's and stays.
TEST(GridRemove, LeavingARowWithNothingTypedDropsItUnlessDeletingIsOff) {
    struct Case {
        const char* what;
        QString row;
        bool dropped;
    } cases[] = {
        {"blanks", QStringLiteral(" \t \tq"), true},
        {"the column's default", QStringLiteral("\t3\tю"), true},
        {"a value typed past the first cell", QStringLiteral(" \ty\tq"), false},
        {"a value other than the default", QStringLiteral("\t4\tq"), false},
    };
    for (const Case& c : cases) {
        tavGrid g;
        g.Clip(QStringLiteral("a\tx\tq\r") + c.row + QStringLiteral("\rc\tz\tq"));
        g.FormatColumn(2, 0, QStringLiteral("3"));
        g.FormatColumn(3, 4);
        g.Row(2);
        g.Row(3);
        EXPECT_EQ(g.Rows(), c.dropped ? 3 : 4) << c.what;
    }

    tavGrid g;
    g.Clip(QStringLiteral("a\tx\r\t\rc\tz"));
    g.NoDelete(true);
    g.Row(2);
    g.Row(3);
    EXPECT_EQ(g.Rows(), 4);
}

TEST(GridContent, ClearEmptiesCellsAndKeepsTheShape) {
    tavGrid g;
    g.FormatString(QStringLiteral(" |<От|<До"));
    g.Clip(QStringLiteral("1\t2\r3\t4"));
    g.Clear();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 1), QString());
    EXPECT_EQ(g.Clip2(), QStringLiteral("\t\r\t"));
}

TEST(GridContent, SelectRowSelectsFromTheColumnToTheEnd) {
    tavGrid g;
    g.Clip(QStringLiteral("1\t2\r3\t4\r5\t6"));
    g.SelectRow(3);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.ColSel(), 2);
    EXPECT_EQ(g.Clip2(false), QStringLiteral("\t5\t6"));
}

TEST(GridContent, RowsCopyAndRowPasteCarryColumnZero) {
    tavGrid g;
    g.Clip(QStringLiteral("a\t1\rb\t2\rc\t3"));
    g.TextMatrix(2, 0, QStringLiteral("*"));
    g.Row(2);
    const QString rows = g.RowsCopy();
    EXPECT_EQ(rows, QStringLiteral("*\tb\t2"));
    g.RowPaste(rows, 1);
    EXPECT_EQ(g.Clip2(), QStringLiteral("b\t2\ra\t1\rb\t2\rc\t3"));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("*"));
}

}  // namespace
