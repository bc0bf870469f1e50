// The table model: the text form of Table (rows, cells, format entries), what TableArray
// normalises, and TableCell's reads and writes of cells, rows, columns and the whole table,
// with the faults a caller can make.

#include <gtest/gtest.h>

#include "preview_util.h"
#include "support/errors.h"

using testing_support::ErrorOf;

namespace {

class TableModel : public ::testing::Test {
protected:
    void SetUp() override {
        doc = preview_test::StartedDocument();
        doc->StartDoc();  // lengths convert only with a drawing target
    }
    QStringList RowTexts(int r) const {
        QStringList out;
        for (const auto& c : doc->TableCells[r]) out << c.Text;
        return out;
    }
    QVariant Cell(qint32 code, const QVariant& row, const QVariant& col) { return doc->TableCell(code, row, col); }
    std::unique_ptr<PrintPreviewDocument> doc;
};

TEST_F(TableModel, TextFormGivesTheGridWidthsAndCodes) {
    doc->setFontBold(true);
    doc->Table(QStringLiteral("<3|>2|^+4"), QStringLiteral("a|b|c"), QStringLiteral("1|2|3;4|5|6;"));
    EXPECT_EQ(doc->TableLastCol, 2);
    EXPECT_EQ(doc->TableLastRow, 2);
    EXPECT_EQ(doc->TableColAlign, (QList<qint32>{0, 1, 6}));
    EXPECT_EQ(doc->TableColWidth, (QList<float>{3, 2, 4}));
    EXPECT_EQ(doc->TableCells[2][1].Text, QStringLiteral("5"));
    EXPECT_EQ(doc->TableCells[2][1].Row, 1);  // the body row from 0
    EXPECT_EQ(doc->TableCells[2][1].Align, 1);
    EXPECT_TRUE(doc->TableCells[2][1].FontBold);  // cells copy the document's font
    EXPECT_EQ(doc->TableCells[0][2].BackColor, 0xFFFFFF);
    EXPECT_EQ(doc->TableRowHeight.size(), 3);

    // Reads.
    EXPECT_EQ(Cell(15, {}, {}).toInt(), 3);
    EXPECT_EQ(Cell(16, {}, {}).toInt(), 3);
    EXPECT_EQ(Cell(0, 1, 2).toString(), QStringLiteral("b"));
    EXPECT_EQ(Cell(0, QStringLiteral("3"), QStringLiteral("3")).toString(), QStringLiteral("6"));  // numeric texts
    EXPECT_FALSE(Cell(0, {}, 2).isValid());  // a text needs both positions
    EXPECT_EQ(Cell(6, {}, 2).toBool(), true);  // the header cell of the column
    EXPECT_FALSE(doc->TableCell(20).isValid());
}

TEST_F(TableModel, BodyRowsAndCells) {
    struct Case {
        QString body;
        QList<QStringList> rows;  // the body rows' texts
    };
    const Case cases[] = {
        {QStringLiteral("1|2|3;4|5|6"), {{"1", "2", "3"}}},          // the unended last row is lost
        {QStringLiteral("1|2|3|;4|5|6;"), {{"1", "2", "3"}, {"4", "5", "6"}}},  // "|;" reads as ";"
        {QStringLiteral("1|2|3;|4|5|6;"), {{"1", "2", "3"}, {"4", "5", "6"}}},  // ";|" reads as ";"
        {QString(), {{"", "", ""}}},                                 // an empty body: one empty row
        {QStringLiteral("1|2|3;;"), {{"1", "2", "3"}, {"", "", ""}}},  // ";;": an empty row
        {QStringLiteral("x;"), {{"x", "", ""}}},                     // missing cells stay empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        doc->Table(QStringLiteral("<3|>2|^4"), QStringLiteral("a|b|c"), c.body);
        ASSERT_EQ(doc->TableLastRow, c.rows.size());
        for (qsizetype r = 0; r < c.rows.size(); ++r) EXPECT_EQ(RowTexts(int(r) + 1), c.rows[r]);
    }
}

TEST_F(TableModel, FormatEntries) {
    struct Case {
        QString format;
        QList<qint32> codes;
        QList<float> widths;
    };
    const Case cases[] = {
        {QStringLiteral("^_1.5|2<|=+1"), {10, 0, 7}, {1.5f, 2, 1}},  // the mark before or after the width
        {QStringLiteral("<1;|>_2|3"), {0, 9, 0}, {1, 2, 3}},          // ";" ignored, no mark: left
        {QStringLiteral("<1|>1|^1|=1"), {0, 1, 2}, {1, 1, 1}},        // entries past the header ignored
        {QStringLiteral("10mm|>"), {0, 1, 0}, {1, 0, 0}},             // a unit; no width: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        doc->Table(c.format, QStringLiteral("a|b|c"), QStringLiteral("1|2|3;"));
        EXPECT_EQ(doc->TableColAlign, c.codes);
        EXPECT_EQ(doc->TableColWidth, c.widths);
    }
    // Fewer entries than header pieces: the last column's header cell is left empty (covered),
    // its body cells are filled.
    doc->Table(QStringLiteral("<1|<1"), QStringLiteral("a|b|c"), QStringLiteral("1|2|3;"));
    EXPECT_EQ(doc->TableCells[0][2].RowSpan, 0);
    EXPECT_TRUE(doc->TableCells[0][2].Text.isEmpty());
    EXPECT_EQ(doc->TableCells[1][2].Text, QStringLiteral("3"));
    EXPECT_EQ(doc->TableCells[1][2].RowSpan, 1);
}

TEST_F(TableModel, ArrayNormalisesShadesWidthAndIndent) {
    doc->StartTable();
    doc->TableCell(19, {}, {}, 0.5);
    qint32 head = -1, body = -1;
    qint16 width = 0;
    QVariant indent = -1;
    doc->TableArray(QStringLiteral("<2|<2"), QStringLiteral("a|b"), {{QStringLiteral("x")}, {QStringLiteral("y")}},
                    head, body, 0x0000FF, width, true, indent);
    EXPECT_EQ(head, 0xFFFFFF);
    EXPECT_EQ(body, 0xFFFFFF);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(doc->TableLineWidth, 1);
    EXPECT_EQ(doc->TableLineColor, 0x0000FF);
    EXPECT_FLOAT_EQ(doc->TableIndent, 0.5f);  // -1 keeps the indent
    EXPECT_EQ(doc->TableCells[1][1].BackColor, 0xFFFFFF);
    EXPECT_EQ(doc->TableCells[1][1].Text, QStringLiteral("y"));
    indent = QStringLiteral("2mm");
    doc->TableArray(QStringLiteral("<2|<2"), QStringLiteral("a|b"), {{1}, {2}}, head, body, 0, width, false, indent);
    EXPECT_FLOAT_EQ(doc->TableIndent, 0.2f);
    EXPECT_FLOAT_EQ(indent.toFloat(), 0.2f);
    EXPECT_FALSE(doc->TableWrap);
}

TEST_F(TableModel, WritesReachCellsRowsColumnsAndTheTable) {
    doc->Table(QStringLiteral("<1|<1|<1"), QStringLiteral("a|b|c"), QStringLiteral("1|2|3;4|5|6;7|8|9;"));
    // Column spans are cut at the last column.
    doc->TableCell(12, 2, 2, 5);
    EXPECT_EQ(doc->TableCells[1][1].ColSpan, 2);
    doc->TableCell(12, 2, 3, 1);
    EXPECT_EQ(doc->TableCells[1][2].ColSpan, 1);
    // A row span marks the cells below it as covered.
    doc->TableCell(13, 2, 1, 3);
    EXPECT_EQ(doc->TableCells[1][0].RowSpan, 3);
    EXPECT_EQ(doc->TableCells[2][0].RowSpan, 0);
    EXPECT_EQ(doc->TableCells[3][0].RowSpan, 0);
    EXPECT_EQ(doc->TableCell(13, 2, 1).toInt(), 3);
    // A span past the last row is cut to it, and nothing fails half-way.
    EXPECT_EQ(ErrorOf([&] { doc->TableCell(13, 3, 2, 5); }), 0);
    EXPECT_EQ(doc->TableCells[2][1].RowSpan, 2);
    EXPECT_EQ(doc->TableCells[3][1].RowSpan, 0);

    // Widths: column 1 sets every column, another column only itself, no column nothing.
    doc->TableCell(17, {}, 1, 2);
    EXPECT_EQ(doc->TableColWidth, (QList<float>{2, 2, 2}));
    doc->TableCell(17, {}, 3, QStringLiteral("15mm"));
    EXPECT_EQ(doc->TableColWidth, (QList<float>{2, 2, 1.5f}));
    doc->TableCell(17, {}, {}, 9);
    EXPECT_EQ(doc->TableColWidth, (QList<float>{2, 2, 1.5f}));
    EXPECT_FLOAT_EQ(doc->TableCell(17, {}, 3).toFloat(), 1.5f);
    // Heights: no row or row 1 sets every row, another row only itself.
    doc->TableCell(18, {}, {}, 1);
    EXPECT_EQ(doc->TableRowHeight, (QList<float>{1, 1, 1, 1}));
    doc->TableCell(18, 3, {}, 2);
    EXPECT_EQ(doc->TableRowHeight, (QList<float>{1, 1, 2, 1}));
    doc->TableCell(18, 1, {}, 0.5);
    EXPECT_EQ(doc->TableRowHeight, (QList<float>{0.5f, 0.5f, 0.5f, 0.5f}));

    // Cell settings: every cell, one row, one column, one cell.
    const qint16 size = doc->FontSize();
    doc->TableCell(1, {}, {}, 0x00FF00);
    for (const auto& row : doc->TableCells)
        for (const auto& c : row) EXPECT_EQ(c.BackColor, 0x00FF00);
    doc->TableCell(4, 3, {}, 14);
    doc->TableCell(2, {}, 2, QStringLiteral("255"));
    doc->TableCell(6, 4, 3, true);
    for (int r = 0; r <= 3; ++r)
        for (int c = 0; c <= 2; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            EXPECT_EQ(doc->TableCells[r][c].FontSize, r == 2 ? 14 : size);
            EXPECT_EQ(doc->TableCells[r][c].ForeColor, c == 1 ? 255 : 0);
            EXPECT_EQ(doc->TableCells[r][c].FontBold, r == 3 && c == 2);
        }
    // Text, picture and spans write only with both positions.
    doc->TableCell(0, {}, 1, QStringLiteral("z"));
    EXPECT_EQ(RowTexts(1), (QStringList{"1", "2", "3"}));
    doc->TableCell(0, 2, 1, QStringLiteral("z"));
    EXPECT_EQ(RowTexts(1), (QStringList{"z", "2", "3"}));
    QImage pic(4, 4, QImage::Format_RGB32);
    doc->TableCell(11, 2, 2, pic);
    EXPECT_EQ(doc->TableCell(11, 2, 2).value<QImage>().size(), QSize(4, 4));
}

TEST_F(TableModel, GridGrownCellByCell) {
    doc->StartTable();
    doc->TableCell(15, {}, {}, 3);
    EXPECT_TRUE(doc->TableCells.isEmpty());  // one row: the counters only
    doc->TableWrap = false;
    doc->TableCell(16, {}, {}, 4);
    ASSERT_EQ(doc->TableCells.size(), 4);
    for (const auto& row : doc->TableCells) {
        ASSERT_EQ(row.size(), 3);
        for (const auto& c : row) {
            EXPECT_EQ(c.ColSpan, 1);
            EXPECT_EQ(c.RowSpan, 1);
            EXPECT_EQ(c.FontSize, 0);
        }
    }
    EXPECT_TRUE(doc->TableWrap);
    EXPECT_EQ(doc->TableColWidth.size(), 3);
    EXPECT_EQ(doc->TableRowHeight.size(), 4);

    // More rows copy the last one with empty texts; fewer cut the grid.
    doc->TableCell(0, 4, 2, QStringLiteral("last"));
    doc->TableCell(4, 4, {}, 12);
    doc->TableCell(13, 3, 3, 2);  // (4, 3) covered
    doc->TableCell(16, {}, {}, 6);
    ASSERT_EQ(doc->TableCells.size(), 6);
    EXPECT_EQ(doc->TableLastRow, 5);
    for (int r : {4, 5}) {
        EXPECT_EQ(RowTexts(r), (QStringList{"", "", ""}));
        EXPECT_EQ(doc->TableCells[r][0].FontSize, 12);
        EXPECT_EQ(doc->TableCells[r][2].RowSpan, 1);
    }
    EXPECT_EQ(doc->TableCells[3][1].Text, QStringLiteral("last"));
    doc->TableCell(16, {}, {}, 2);
    EXPECT_EQ(doc->TableCells.size(), 2);
    EXPECT_EQ(doc->TableRowHeight.size(), 2);
    // Columns cut and grown keep their cells.
    doc->TableCell(0, 2, 1, QStringLiteral("keep"));
    doc->TableCell(15, {}, {}, 5);
    EXPECT_EQ(RowTexts(1), (QStringList{"keep", "", "", "", ""}));
    EXPECT_EQ(doc->TableColWidth.size(), 5);
}

TEST_F(TableModel, FaultsRaiseAndLeaveTheDocumentUsable) {
    doc->Table(QStringLiteral("<1|<1"), QStringLiteral("a|b"), QStringLiteral("1|2;"));
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    const Case cases[] = {
        {"more cells than header pieces",
         [&] { doc->Table(QStringLiteral("<1|<1"), QStringLiteral("a|b"), QStringLiteral("1|2|3;")); }, 9},
        {"a body without a row end", [&] { doc->Table(QStringLiteral("<1"), QStringLiteral("a"), QStringLiteral("1|2")); },
         5},
        {"row 0", [&] { doc->TableCell(0, 0, 1); }, 9},
        {"a column past the last", [&] { doc->TableCell(1, 1, 3, 5); }, 9},
        {"a width of a column past the last", [&] { doc->TableCell(17, {}, 4, 1); }, 9},
        {"a colour that is no number", [&] { doc->TableCell(1, {}, {}, QStringLiteral("red")); }, 13},
        {"a picture that is no picture", [&] { doc->TableCell(11, 1, 1, 5); }, 13},
        {"a width that is no length", [&] { doc->Table(QStringLiteral("<x"), QStringLiteral("a"), QString()); }, 13},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
    // A bad value writes nothing; the model is usable again.
    doc->Table(QStringLiteral("<1|<1"), QStringLiteral("a|b"), QStringLiteral("1|2;"));
    EXPECT_EQ(ErrorOf([&] { doc->TableCell(1, {}, {}, QStringLiteral("red")); }), 13);
    EXPECT_EQ(doc->TableCells[0][0].BackColor, 0xFFFFFF);
    doc->Table(QStringLiteral("<1|<1"), QStringLiteral("a|b"), QStringLiteral("1|2;3|4;"));
    EXPECT_EQ(doc->TableLastRow, 2);
    EXPECT_EQ(doc->TableCell(0, 3, 2).toString(), QStringLiteral("4"));
}

}  // namespace
