#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>

#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "support/scripted_ui.h"

using testing_support::ScopedScriptedUi;

namespace {

TEST(GridLayout, CreationLeavesTheFirstDataCellCurrentAndTheDefaultFilter) {
    tavGrid g;
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.ColWidth(0), 200);
    EXPECT_EQ(g.Filter(), QStringLiteral("*.pdf;*.sig"));
}

TEST(GridLayout, WidthsAreScaledByTheInterfaceFactor) {
    Servis::settings().koefInterface = 1.25f;
    tavGrid g;
    g.Cols(4);
    EXPECT_EQ(g.ColWidth(1), 1500) << "new columns are 1200 twips times the factor";
    g.ColsWidthArr({QString(), 900, 900, 7000, 5000});
    EXPECT_EQ(g.ColWidth(0), 200);
    EXPECT_EQ(g.ColWidth(1), 1125);
    EXPECT_EQ(g.ColWidth(3), 8750);
    g.ColsWidthArr({3200, 0});
    EXPECT_EQ(g.ColWidth(0), 3200);
    EXPECT_EQ(g.ColWidth(1), 0);
    EXPECT_TRUE(g.fg()->isColumnHidden(0));
    EXPECT_EQ(g.ColWidth(2), 1125) << "columns beyond the array keep their widths";

    g.ColWidth(2, 1000);
    EXPECT_EQ(g.ColWidth(2), 1000);
    g.ColWidth(4, 1000);
    EXPECT_EQ(g.ColWidth(4), 0);
    tavGrid2 g2;
    g2.ColWidth(2, 1000);
    EXPECT_EQ(g2.ColWidth(2), 1250);

    g.NoAddNew();
    g.ColsWidthArr({QString(), 10, 10, 10});
    g.Cols(4);
    EXPECT_EQ(g.ColWidth(2), 1000) << "a fixed table keeps its widths";
}

TEST(GridLayout, RowHeightArrIsAMaskOfVisibleRows) {
    Servis::settings().koefInterface = 1.25f;
    tavGrid g;
    g.Clip(QStringLiteral("1\r2\r3\r4"));
    g.RowHeightArr({QString(), 5, 0, 1});
    EXPECT_EQ(g.RowHeight(1), 319);
    EXPECT_EQ(g.RowHeight(2), 0);
    EXPECT_TRUE(g.fg()->isRowHidden(1));
    g.RowUnvisible(4);
    EXPECT_EQ(g.RowHeight(4), 0);
    g.RowUnvisible(g.Rows());
    // Enter in the last column goes to the next row shown.
    g.Row(1);
    QTest::keyClick(g.fg(), Qt::Key_Return);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 1);
}

TEST(GridLayout, ABadWidthElementEndsWithItsBoxAfterTheColumnsBefore) {
    ScopedScriptedUi ui;
    tavGrid g;
    g.Cols(4);
    ui->ExpectMessage(QStringLiteral("Ошибка: (FCWA)Несоответствие типа(13)"));
    g.ColsWidthArr({QString(), 900, QStringLiteral("x"), 900});
    EXPECT_EQ(g.ColWidth(1), 900);
    EXPECT_EQ(g.ColWidth(3), 1200);
}

TEST(GridLayout, FormatStringGivesHeadersAlignmentsAndColumns) {
    tavGrid g;
    g.FormatString(QStringLiteral(" |<От точки|^До точки|>Смежник"));
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("От точки"));
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Смежник"));
    EXPECT_EQ(g.model()->column(2).alignment, 4);
    EXPECT_EQ(g.model()->column(3).alignment, 7);
    EXPECT_EQ(g.FormatString(), QStringLiteral(" |<От точки|^До точки|>Смежник"));
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("От точки"));
    g.FormatColumn(3, 1);
    EXPECT_EQ(g.ColumnFormat(3).Format, 1) << "the formats follow the columns the header made";
}

TEST(GridLayout, MergeAndCellAlignment) {
    tavGrid g;
    g.Clip(QStringLiteral("a\tb\tc\rd\te\tf"));
    g.Row(2);
    g.Merge(1, 1, 1, 3, QStringLiteral("Итого"));
    EXPECT_EQ(g.RowText(1), QStringLiteral("ИтогоИтогоИтого"));
    EXPECT_EQ(g.fg()->columnSpan(0, 0), 3);
    g.CellAlignment(2, 3, 7);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.model()->data(g.model()->indexOf(2, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
}

// A merged header row shows its text once across the columns that share it, where one column
// alone would clip it.
TEST(GridLayout, AMergedHeaderTextSpansItsColumns) {
    tavGrid g;
    g.resize(400, 120);
    g.FormatString(QStringLiteral("|a|b|c|d"));
    const QString text = QStringLiteral("Код по классификатору");
    g.Merge(0, 0, 2, 4, text);
    for (int c = 1; c <= 4; ++c) g.ColWidth(c, 1000);  // 67 pixels each
    g.show();
    QApplication::processEvents();
    QHeaderView* header = g.fg()->horizontalHeader();
    const QImage img = header->grab().toImage();
    const int textWidth = header->fontMetrics().horizontalAdvance(text);
    const int runLeft = header->sectionViewportPosition(1), runRight = header->sectionViewportPosition(3) + header->sectionSize(3);
    ASSERT_LT(textWidth, runRight - runLeft);
    ASSERT_GT(textWidth, header->sectionSize(1));
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = runLeft; x < runRight; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "no text";
    EXPECT_LE(right - left + 1, textWidth + 4) << "the text is drawn more than once";
    EXPECT_NEAR((left + right) / 2.0, (runLeft + runRight) / 2.0, 6) << "the text stands across the run";
}

TEST(GridLayout, RowNoHeadMakesRowZeroAnOrdinaryRowForGood) {
    tavGrid g;
    g.RowNoHead(true);
    g.Clip(QStringLiteral("a\rb"));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("a"));
    EXPECT_FALSE(g.fg()->horizontalHeader()->isVisible());
    g.RowNoHead(false);
    EXPECT_EQ(g.model()->fixedRows(), 0);
    g.Clip(QString());
    EXPECT_EQ(g.Rows(), 1);
}

TEST(GridLayout, WheelScrollsByRowsWithinTheData) {
    tavGrid g;
    g.resize(300, 120);
    g.show();
    g.Clip(QStringLiteral("1\r2\r3\r4\r5\r6\r7\r8\r9\r10"));
    g.MouseWheel(1);
    EXPECT_EQ(g.TopRow(), 1);
    g.MouseWheel(-3);
    EXPECT_EQ(g.TopRow(), 4);
    for (int i = 0; i < 20; ++i) g.MouseWheel(-1);
    EXPECT_GE(g.TopRow(), 4);
    EXPECT_LE(g.TopRow(), 10);
}

TEST(GridMeanings, ColsDataWritesMeaningsAndHeaders) {
    ScopedScriptedUi ui;
    tavGrid g;
    g.Cols(6);
    g.ColsData(QStringLiteral("0123"));
    EXPECT_EQ(g.ColsData(), QStringLiteral("012300"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Имя"));
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Y"));
    EXPECT_FALSE(g.IsLatLon());
    g.ColsData(QString());
    EXPECT_EQ(g.ColsData(), QStringLiteral("012300"));
    ui->ExpectMessage(QStringLiteral("Ошибка: (FCD)"));
    g.ColsData(QStringLiteral("01a8"));
    EXPECT_EQ(g.ColsData(), QStringLiteral("010000"));
    g.ColsData(QStringLiteral("8000009"));
    EXPECT_FALSE(g.IsLatLon()) << "column 0 is not looked at";
    g.ColsData(QStringLiteral("00009"));
    EXPECT_TRUE(g.IsLatLon());

    tavGrid2 g2;
    EXPECT_EQ(g2.ColsData(), QString()) << "columns never given a meaning write nothing";
}

}  // namespace
