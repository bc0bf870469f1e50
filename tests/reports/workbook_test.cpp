// The office layer on the program's workbook: every case is written as a package and read back
// before it is checked, so what is tested is what a viewer gets.

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "platform/ui.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "reports_support.h"
#include "support/errors.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

using office::Sheet;
using office::Workbook;
using testing_support::ErrorOf;

namespace {

QString Text(Sheet* s, int row, int column) { return Servis::GetCellValue(s, row, column).toString(); }

// A sheet with "1".."20" in column A, row 10 bold over A:C.
struct Numbered {
    std::unique_ptr<Workbook> book = office::newWorkbook();
    Sheet* sheet = book->sheet(1);
    Numbered() {
        for (int r = 1; r <= 20; ++r) Servis::SetCellValue(sheet, r, 1, QString::number(r));
        tavOffice::SetFontBold(sheet, QStringLiteral("A10"), QStringLiteral("C10"), 1);
    }
    void reread() {
        book = reports_test::RoundTrip(*book);
        sheet = book->sheet(1);
    }
};

bool Bold(Sheet* s, int row, int column) {
    return s->workbook()->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, row, column),
                                        QStringLiteral("style:text-properties"), QStringLiteral("fo:font-weight")) == u"bold";
}

TEST(OfficeRows, InsertMovesContentMergesNamesAndGrowsMergesItCrosses) {
    Numbered n;
    Servis::MergeCells(n.sheet, QStringLiteral("A15"), QStringLiteral("B15"));
    Servis::MergeCells(n.sheet, QStringLiteral("D9"), QStringLiteral("D11"));  // crossed by the insert
    n.book->names.push_back({QStringLiteral("KI_FIO"), n.sheet->name(), {14, 3, 14, 3}, QString()});
    n.sheet->printRanges.push_back({1, 1, 20, 3});
    Servis::InsertRows(n.sheet, 10, 3);
    n.reread();

    EXPECT_EQ(Text(n.sheet, 13, 1), "10");
    EXPECT_EQ(Text(n.sheet, 9, 1), "9");
    for (int r = 10; r <= 12; ++r) {
        EXPECT_EQ(Text(n.sheet, r, 1), "") << r;
        EXPECT_TRUE(Bold(n.sheet, r, 1) && Bold(n.sheet, r, 3)) << "row " << r << " takes row 10's styles";
    }
    EXPECT_FALSE(Bold(n.sheet, 9, 1));
    const office::Area merged = n.sheet->mergedArea(18, 1);
    EXPECT_EQ(merged.row2, 18);
    EXPECT_EQ(merged.col2, 2);
    EXPECT_EQ(n.sheet->mergedArea(9, 4).row2, 14) << "a merge the insert crosses grows";
    int row = 0, column = 0;
    Servis::GetRangeRowColumn(n.sheet, QStringLiteral("ki_fio"), row, column);
    EXPECT_EQ(row, 17);
    EXPECT_EQ(column, 3);
    ASSERT_EQ(n.sheet->printRanges.size(), 1u);
    EXPECT_EQ(n.sheet->printRanges[0].row2, 23);
}

// A report inserts and deletes row after row: a merge made tall after the first insert, or
// copied in from another sheet, still grows and shrinks with the rows that run through it.
TEST(OfficeRows, MergesMadeOrCopiedBetweenInsertsFollowThem) {
    Numbered n;
    Servis::InsertRows(n.sheet, 30, 1);
    Servis::MergeCells(n.sheet, QStringLiteral("D2"), QStringLiteral("D16"));
    Servis::InsertRows(n.sheet, 16, 2);
    EXPECT_EQ(n.sheet->mergedArea(2, 4).row2, 18);
    Servis::DeleteRows(n.sheet, 17, 17);
    EXPECT_EQ(n.sheet->mergedArea(2, 4).row2, 17);

    Sheet* other = n.book->addSheet(QStringLiteral("Образец"));
    Servis::MergeCells(other, QStringLiteral("E1"), QStringLiteral("E30"));
    n.sheet->copyRows(1, 1, 40, *other);
    Servis::InsertRows(n.sheet, 69, 1);
    n.reread();
    EXPECT_EQ(n.sheet->mergedArea(2, 4).row2, 17);
    EXPECT_EQ(n.sheet->mergedArea(40, 5).row2, 70);
}

TEST(OfficeRows, DeleteRowsFromTheLastUp) {
    Numbered n;
    n.book->names.push_back({QStringLiteral("Below"), n.sheet->name(), {12, 1, 12, 1}, QString()});
    Servis::DeleteRows(n.sheet, 5, 4);  // last before first: nothing
    EXPECT_EQ(Text(n.sheet, 5, 1), "5");
    Servis::DeleteRows(n.sheet, 5, 7);
    n.reread();
    EXPECT_EQ(Text(n.sheet, 4, 1), "4");
    EXPECT_EQ(Text(n.sheet, 5, 1), "8");
    EXPECT_EQ(n.book->findName(QStringLiteral("Below"))->area.row1, 9);
}

// A row is looked up from the run found last: down from it, back up from it when the row is nearer
// to it than to the top, else from the top. Rows written every third leave runs of two empty rows.
TEST(OfficeRows, RowsAreFoundWhicheverWayTheLookUpsGo) {
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    for (int r = 1; r <= 200; r += 3) Servis::SetCellValue(s, r, 1, QString::number(r));
    for (int r : {199, 190, 189, 100, 98, 97, 160, 40, 4, 1, 3, 121, 119, 118, 7, 200, 2})
        EXPECT_EQ(Text(s, r, 1), r % 3 == 1 ? QString::number(r) : QString()) << r;
    // Written back up the sheet: each cell lands on its row.
    for (int r = 200; r >= 2; r -= 3) Servis::SetCellValue(s, r, 2, r);
    for (int r = 1; r <= 200; ++r)
        ASSERT_EQ(Text(s, r, 2), r % 3 == 2 ? QString::number(r) : QString()) << r;
}

TEST(OfficeRows, MergeKeepsATallWrappedFirstRowAndUnmergingPlainCellsDoesNothing) {
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    tavOffice::SetWrapText(s, QStringLiteral("A1"), QStringLiteral("A1"), true);
    Servis::SetCellValue(s, 1, 1, QString(40, u'ш').replace(u'ш', QStringLiteral("шов ")));
    tavOffice::AutoFitRow(s, 1);
    const double tall = tavOffice::GetRowHeight(s, 1);
    ASSERT_GT(tall, 3 * office::kDefaultRowHeightPt);
    Servis::MergeCells(s, QStringLiteral("A1"), QStringLiteral("C1"));
    EXPECT_GE(tavOffice::GetRowHeight(s, 1), tall - 0.01);  // stored in thousandths of a millimetre

    Servis::UnmergeCells(s, QStringLiteral("E5"), QStringLiteral("F6"));
    EXPECT_EQ(s->findCell(5, 5), nullptr);
    book = reports_test::RoundTrip(*book);
    EXPECT_NEAR(office::rowHeightPt(*book->sheet(1), 1), tall, 0.5);
}

// Row fitting lays a line out word by word only when it is wider than its cell: every prefix of a
// line growing past the cell gets the height of one line until it no longer fits, then of its
// wrapped lines.
TEST(OfficeRows, AWrappedLineTakesMoreLinesExactlyWhenItOutgrowsItsCell) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);  // 72 dpi: one unit is one point
    device.setDotsPerMeterY(2835);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    const QFontMetricsF fm(font, &device);
    const double room = office::kDefaultColumnWidthMm * 72 / 25.4 - 2;
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    tavOffice::SetWrapText(s, QStringLiteral("A1"), QStringLiteral("A1"), true);
    const QString words = QStringLiteral("Участок 50:01:0101001:17 площадью 1250 кв.м. — ВВВ");
    ASSERT_GT(fm.horizontalAdvance(words), room);
    int wrapped = 0;
    for (int n = 1; n <= words.size(); ++n) {
        const QString line = words.left(n);
        Servis::SetCellValue(s, 1, 1, line);
        double lines = fm.lineSpacing();
        if (fm.horizontalAdvance(line) > room) {
            lines = std::max(fm.boundingRect(QRectF(0, 0, room, 1e7), Qt::TextWordWrap, line).height(), lines);
            ++wrapped;
        }
        EXPECT_NEAR(office::fittedRowHeightPt(*s, 1), std::max(lines + 2, office::kDefaultRowHeightPt), 0.01) << n;
    }
    EXPECT_GT(wrapped, 5);
    // Lines of a text each take their own height, empty ones and a last empty one too.
    Servis::SetCellValue(s, 1, 1, QStringLiteral("1\n\n") + words + QStringLiteral("\n"));
    const double wide = fm.boundingRect(QRectF(0, 0, room, 1e7), Qt::TextWordWrap, words).height();
    EXPECT_NEAR(office::fittedRowHeightPt(*s, 1), 3 * fm.lineSpacing() + wide + 2, 0.01);
}

// Fitting keeps each style's font and the heights of the lines it wrapped: a line is measured anew
// in a cell of another width or another style, and after the styles change where they stand.
TEST(OfficeRows, FittedHeightsFollowTheWidthTheStyleAndChangedStyles) {
    const QString words = QStringLiteral("Участок 50:01:0101001:17 площадью 1250 кв.м. по фактическому использованию");
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const auto expected = [&](double size, double widthMm) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(size);
        const QFontMetricsF fm(font, &device);
        const double room = widthMm * 72 / 25.4 - 2;
        const double h = std::max(fm.boundingRect(QRectF(0, 0, room, 1e7), Qt::TextWordWrap, words).height(), fm.lineSpacing());
        return std::max(h + 2, office::kDefaultRowHeightPt);
    };
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    tavOffice::SetWrapText(s, QStringLiteral("A1"), QStringLiteral("C3"), true);
    tavOffice::SetColumnWidth(s, 2, 60);
    for (int r = 1; r <= 3; ++r) Servis::SetCellValue(s, r, r, words);
    tavOffice::SetFontSize(s, QStringLiteral("C3"), QStringLiteral("C3"), 14);
    const double narrow = expected(10, office::kDefaultColumnWidthMm), wide = expected(10, 60),
                 large = expected(14, office::kDefaultColumnWidthMm);
    ASSERT_GT(narrow, wide + 1);
    ASSERT_GT(large, narrow + 1);
    EXPECT_NEAR(office::fittedRowHeightPt(*s, 1), narrow, 0.01);
    EXPECT_NEAR(office::fittedRowHeightPt(*s, 2), wide, 0.01);
    EXPECT_NEAR(office::fittedRowHeightPt(*s, 3), large, 0.01);
    EXPECT_NEAR(office::fittedRowHeightPt(*s, 1), narrow, 0.01);
    // The default font made larger where it stands, the styles indexed anew.
    office::XNode* text = book->commonStyles.front().child(u"style:text-properties");
    ASSERT_TRUE(text);
    text->setAttr(QStringLiteral("fo:font-size"), QStringLiteral("12pt"));
    book->indexStyles();
    ASSERT_GT(expected(12, office::kDefaultColumnWidthMm), narrow + 1);
    EXPECT_NEAR(office::fittedRowHeightPt(*s, 1), expected(12, office::kDefaultColumnWidthMm), 0.01);
    EXPECT_NEAR(office::fittedRowHeightPt(*s, 3), large, 0.01);
}

// A finished workbook's rows hold the lines of their wrapped texts, as no viewer grows them: a
// fixed row, a fitted row whose text is in a cell merged across columns (which a viewer leaves
// out when it fits a row), and the last row of a merge down over rows. A fitted row of plain cells
// keeps the height fitted to its lines but fixed (a viewer fitting it again ends a little short of
// them); a row of one-line texts keeps its height.
TEST(OfficeRows, AFinishedWorkbooksRowsHoldTheLinesOfTheirWrappedTexts) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    const QString address = QStringLiteral("Российская Федерация, Московская область, городской округ Подольск, "
                                           "город Подольск, улица Ленина, дом 1");
    const double fixed = 5.3 * 72 / 25.4;
    const struct {
        const char* name;
        bool fitted;
        int mergeColumns;  // the text's cell merged over A and so many columns more
        int mergeRows;     // ... and over its row and so many rows below
        bool oneLine;
        bool grows;
        bool fittedAfter;
    } cases[] = {
        {"fixed row", false, 0, 0, false, true, false},
        {"fixed row, merged across", false, 1, 0, false, true, false},
        {"fitted row, merged across", true, 1, 0, false, true, false},
        {"fitted row of plain cells", true, 0, 0, false, false, false},
        {"fitted row of one line", true, 0, 0, true, false, true},
        {"merged down over two fixed rows", false, 1, 1, false, true, false},
        {"fixed row of one line", false, 1, 0, true, false, false},
    };
    for (const auto& c : cases) {
        auto book = office::newWorkbook();
        Sheet* s = book->sheet(1);
        tavOffice::SetWrapText(s, QStringLiteral("A1"), QStringLiteral("C3"), true);
        const QString text = c.oneLine ? QStringLiteral("д. 1") : address;
        // As a template has them: the cells merged, the rows' heights set.
        if (c.mergeColumns || c.mergeRows)
            Servis::MergeArea(s, office::Area{1, 1, 1 + c.mergeRows, 1 + c.mergeColumns}, false, false);
        for (int r = 1; r <= 3; ++r) office::setRowHeight(*s, r, fixed, c.fitted);
        Servis::SetCellValue(s, 1, 1, text);
        if (c.fitted && c.mergeColumns == 0) tavOffice::AutoFitRow(s, 1);
        const double before = office::rowHeightPt(*s, 1);
        // What the text needs, measured in the same cell alone.
        auto alone = office::newWorkbook();
        tavOffice::SetWrapText(alone->sheet(1), QStringLiteral("A1"), QStringLiteral("A1"), true);
        tavOffice::SetColumnWidth(alone->sheet(1), 1, office::kDefaultColumnWidthMm * (1 + c.mergeColumns));
        Servis::SetCellValue(alone->sheet(1), 1, 1, text);
        const double needed = office::fittedRowHeightPt(*alone->sheet(1), 1);
        std::unique_ptr<Workbook> owned(std::move(book));
        const QString path = Servis::OfficeFinishWorkbook(owned);
        const auto back = office::readWorkbook(path);
        const Sheet& b = *back->sheet(1);
        const double height = office::rowHeightPt(b, 1) + (c.mergeRows ? office::rowHeightPt(b, 2) : 0);
        if (c.grows) {
            EXPECT_NEAR(height, needed, 0.1) << c.name;
            EXPECT_GT(height, fixed * (1 + c.mergeRows) + 5) << c.name;
            // A merge down grows its last row; the rows above keep theirs.
            if (c.mergeRows) {
                EXPECT_NEAR(office::rowHeightPt(b, 1), fixed, 0.1) << c.name;
            }
        } else {
            EXPECT_NEAR(office::rowHeightPt(b, 1), before, 0.1) << c.name;
        }
        EXPECT_EQ(office::rowFitted(b, 1), c.fittedAfter) << c.name;
    }
}

// A finished workbook's wrapped cell holding a word wider than the cell prints in a font small
// enough for the word (a viewer would break it, "Сохранилс" over "я"), but never below 6 pt, which
// a cell too narrow for the word even so takes; a cell its word fits keeps its font.
TEST(OfficeRows, AWordWiderThanItsWrappedCellTakesASmallerFont) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const QString word = QStringLiteral("Сохранился");
    const double narrowMm = 18, narrowestMm = 8;
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    tavOffice::SetWrapText(s, QStringLiteral("A1"), QStringLiteral("C1"), true);
    tavOffice::SetColumnWidth(s, 1, narrowMm);
    tavOffice::SetColumnWidth(s, 3, narrowestMm);
    for (int c = 1; c <= 3; ++c) Servis::SetCellValue(s, 1, c, word);
    const auto widthPt = [&](const Workbook& b, const Sheet& sheet, int column) {
        return QFontMetricsF(office::cellFont(b, office::effectiveCellStyle(sheet, 1, column)), &device).horizontalAdvance(word);
    };
    const double roomPt = narrowMm * 72 / 25.4 - 2;
    ASSERT_GT(widthPt(*book, *s, 1), roomPt);
    const double size = office::cellFont(*book, office::effectiveCellStyle(*s, 1, 2)).pointSizeF();
    // In proportion the narrowest cell's word would take less than 5 pt.
    ASSERT_LT((narrowestMm * 72 / 25.4 - 2) / widthPt(*book, *s, 3) * size, 5);
    std::unique_ptr<Workbook> owned(std::move(book));
    const auto back = office::readWorkbook(Servis::OfficeFinishWorkbook(owned));
    const Sheet& b = *back->sheet(1);
    EXPECT_LE(widthPt(*back, b, 1), roomPt);
    EXPECT_GT(office::cellFont(*back, office::effectiveCellStyle(b, 1, 1)).pointSizeF(), size * 0.7);
    EXPECT_DOUBLE_EQ(office::cellFont(*back, office::effectiveCellStyle(b, 1, 2)).pointSizeF(), size);
    EXPECT_DOUBLE_EQ(office::cellFont(*back, office::effectiveCellStyle(b, 1, 3)).pointSizeF(), 6);
}

// Heights set on rows of one style, fitted and not in turns and runs: each row keeps the kind and
// the height it was given.
TEST(OfficeRows, HeightsSetFittedAndNotInTurns) {
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    const std::pair<double, bool> set[] = {{20, false}, {20, true}, {20, true}, {20, false}, {20, true}, {30, true}, {30, false}, {20, false}};
    for (int i = 0; i < int(std::size(set)); ++i) office::setRowHeight(*s, i + 1, set[i].first, set[i].second);
    for (int i = 0; i < int(std::size(set)); ++i) {
        EXPECT_EQ(office::rowFitted(*s, i + 1), set[i].second) << i;
        EXPECT_NEAR(office::rowHeightPt(*s, i + 1), set[i].first, 0.01) << i;
    }
}

// Fitting keeps what it measured per cell, row and column style, width and height: rows of two
// fonts, wrapped over one column or three of other widths, fitted in one workbook, each get what the row alone in a fresh workbook
// gets, also after the cell's font changed between two fits.
TEST(OfficeRows, RowsFittedInOneWorkbookMeasureAsEachAlone) {
    const QString text = QStringLiteral("Участок 50:01:0101001:17 площадью 1250 кв.м. с постройками и сооружениями");
    const auto fill = [&](Sheet* s, int row, double size, int lastColumn) {
        const QString first = QStringLiteral("A%1").arg(row), last = QStringLiteral("%1%2").arg(QChar(u'A' + lastColumn - 1)).arg(row);
        tavOffice::SetColumnWidth(s, 2, 40);
        tavOffice::SetColumnWidth(s, 3, 5);
        tavOffice::SetWrapText(s, first, first, true);
        if (size != 10) tavOffice::SetFontSize(s, first, first, size);
        if (lastColumn > 1) Servis::MergeCells(s, first, last);
        Servis::SetCellValue(s, row, 1, text);
        tavOffice::AutoFitRow(s, row);
    };
    const std::pair<double, int> rows[] = {{10, 1}, {10, 3}, {16, 1}, {16, 3}, {10, 1}};
    auto shared = office::newWorkbook();
    Sheet* s = shared->sheet(1);
    QList<double> heights;
    for (int i = 0; i < 5; ++i) {
        auto alone = office::newWorkbook();
        fill(alone->sheet(1), 1, rows[i].first, rows[i].second);
        fill(s, i + 1, rows[i].first, rows[i].second);
        EXPECT_EQ(office::fittedRowHeightPt(*s, i + 1), office::fittedRowHeightPt(*alone->sheet(1), 1)) << i;
        EXPECT_EQ(office::rowHeightPt(*s, i + 1), office::rowHeightPt(*alone->sheet(1), 1)) << i;
        heights << office::rowHeightPt(*s, i + 1);
    }
    // Four different heights: the font and the width each count.
    EXPECT_EQ(QSet<double>(heights.begin(), heights.end()).size(), 4);
    EXPECT_EQ(office::columnWidthMm(*s, 2), 40);
    EXPECT_EQ(office::columnWidthMm(*s, 3), 5);
    tavOffice::SetFontSize(s, QStringLiteral("A1"), QStringLiteral("A1"), 16);
    tavOffice::AutoFitRow(s, 1);
    EXPECT_EQ(office::rowHeightPt(*s, 1), heights[2]);
}

// Splitting several cells of a row at once leaves the row as splitting them one by one does:
// runs of several cells of two styles, single cells, the row's end and columns past it.
TEST(OfficeRows, CellsSplitTogetherAsOneByOne) {
    const auto layout = [](const office::Row& r) {
        QStringList runs;
        for (const auto& run : r.cells) runs << run.cell.style + u'*' + QString::number(run.repeat);
        return runs.join(u' ');
    };
    const auto made = [] {
        auto book = office::newWorkbook();
        office::Row& r = book->sheet(1)->row(3);
        r.cells = {{3, {}}, {1, {}}, {4, {}}, {2, {}}};
        r.cells[0].cell.style = QStringLiteral("Frame");
        r.cells[1].cell.style = QStringLiteral("Date");
        r.cells[2].cell.style = QStringLiteral("Frame");
        r.cells[3].cell.style = QStringLiteral("Note");
        return book;
    };
    const std::pair<int, int> ranges[] = {{1, 3}, {1, 10}, {2, 2}, {4, 4}, {3, 6}, {6, 9}, {5, 8}, {9, 14}, {12, 13}, {1, 1}};
    for (const auto& [first, last] : ranges) {
        auto together = made(), single = made();
        together->sheet(1)->isolateCells(3, first, last);
        for (int c = first; c <= last; ++c) single->sheet(1)->cell(3, c);
        EXPECT_EQ(layout(together->sheet(1)->row(3)), layout(single->sheet(1)->row(3))) << first << ".." << last;
    }
    // The cells answered are the range's, in order: written through, each lands in its column.
    for (const auto& [first, last] : ranges) {
        auto book = made();
        const auto cells = book->sheet(1)->isolateCells(3, first, last);
        ASSERT_EQ(int(cells.size()), last - first + 1);
        for (int c = first; c <= last; ++c) Servis::SetCellString(cells[size_t(c - first)].cell, QString::number(c));
        for (int c = 1; c <= 15; ++c)
            EXPECT_EQ(Servis::GetCellValue(book->sheet(1), 3, c).toString(), c >= first && c <= last ? QString::number(c) : QString())
                << first << ".." << last << ' ' << c;
    }
    auto twice = made();
    twice->sheet(1)->isolateCells(3, 2, 5);
    const QString once = layout(twice->sheet(1)->row(3));
    twice->sheet(1)->isolateCells(3, 3, 4);
    EXPECT_EQ(layout(twice->sheet(1)->row(3)), once);
}

// Rows inserted with their cells split leave the sheet as inserting them and splitting each row's
// cells after does: at a styled row, under a merge running through it, inside a run of repeated
// rows, and at the sheet's last rows (rows pushed past the end are dropped, the last inserted too).
TEST(OfficeRows, RowsInsertedSplitAsOneByOne) {
    const auto layout = [](const Sheet& s) {
        QStringList out;
        for (const auto& run : s.rows) {
            QStringList cells;
            for (const auto& c : run.row.cells) cells << c.cell.style + u'*' + QString::number(c.repeat) + u'/' + QString::number(c.cell.rowSpan);
            out << QString::number(run.repeat) + u':' + run.row.style + u'[' + cells.join(u' ') + u']';
        }
        return out.join(u' ');
    };
    const auto made = [] {
        auto book = office::newWorkbook();
        Sheet* s = book->sheet(1);
        office::Row& r = s->row(3);
        r.style = QStringLiteral("ro7");
        r.cells = {{3, {}}, {1, {}}, {4, {}}, {2, {}}};
        r.cells[0].cell.style = QStringLiteral("Frame");
        r.cells[1].cell.style = QStringLiteral("Date");
        r.cells[2].cell.style = QStringLiteral("Frame");
        r.cells[3].cell.style = QStringLiteral("Note");
        s->rows.push_back({office::kMaxRows - 3, office::Row{}});
        s->rows.back().row.cells = {{6, {}}};
        s->rows.back().row.cells[0].cell.style = QStringLiteral("Plain");
        Servis::MergeCells(s, QStringLiteral("B2"), QStringLiteral("B3"));
        Servis::SetCellValue(s, 30, 2, QStringLiteral("ниже"));
        return book;
    };
    // Some rows split further (wide, to wideLast): as splitting those again after.
    struct Case {
        int row, count, first, last;
        std::vector<int> wide = {};
        int wideLast = 0;
    } cases[] = {{3, 1, 1, 3}, {3, 3, 1, 9}, {3, 2, 4, 5}, {10, 4, 2, 3}, {3, 1, 12, 13}, {40, 2, 1, 3}, {office::kMaxRows - 1, 3, 1, 2},
                 {office::kMaxRows, 1, 3, 3}, {3, 5, 1, 3, {0, 2, 3}, 9}, {3, 3, 1, 3, {1}, 2}, {10, 4, 2, 3, {3}, 12},
                 {office::kMaxRows - 1, 3, 1, 2, {0, 1, 2}, 6}};
    for (const Case& c : cases) {
        auto together = made(), single = made();
        together->sheet(1)->insertRows(c.row, c.count, c.first, c.last, c.wide, std::max(c.wideLast, c.first));
        single->sheet(1)->insertRows(c.row, c.count);
        for (int k = 0; k < c.count && c.row + k <= office::kMaxRows; ++k) single->sheet(1)->isolateCells(c.row + k, c.first, c.last);
        for (const int k : c.wide)
            if (c.row + k <= office::kMaxRows) single->sheet(1)->isolateCells(c.row + k, c.first, c.wideLast);
        const QString where = QStringLiteral("%1+%2 %3..%4 wide %5").arg(c.row).arg(c.count).arg(c.first).arg(c.last).arg(c.wide.size());
        EXPECT_EQ(layout(*together->sheet(1)), layout(*single->sheet(1))) << where.toStdString();
        const QByteArray a = office::writeOds(*together), b = office::writeOds(*single);
        EXPECT_EQ(reports_test::Entry(a, QStringLiteral("content.xml")), reports_test::Entry(b, QStringLiteral("content.xml")))
            << where.toStdString();
        // Each inserted row is its own: a write into one reaches no other.
        Servis::SetCellValue(together->sheet(1), c.row, c.first, QStringLiteral("первая"));
        if (c.count > 1 && c.row + 1 <= office::kMaxRows) {
            EXPECT_EQ(Servis::GetCellValue(together->sheet(1), c.row + 1, c.first).toString(), QString()) << where.toStdString();
        }
    }
}

// A text written as a text leaves the cell as SetCellValue of the same text does, over a cell that
// held a number, a formula and raised characters.
TEST(OfficeRows, ATextWrittenAsTextIsTheValueWritten) {
    const auto made = [] {
        auto book = office::newWorkbook();
        Sheet* s = book->sheet(1);
        tavOffice::SetCellTextSup(s, 2, 2, QStringLiteral("м^2"));
        Servis::SetCellValue(s, 2, 3, 12.5);
        s->cell(2, 3).formula = QStringLiteral("of:=[.A1]");
        return book;
    };
    for (const QString& text : {QString(), QStringLiteral(""), QStringLiteral("текст"), QStringLiteral("две\nстроки"), QStringLiteral("-")}) {
        auto direct = made(), wrapped = made();
        for (int c : {2, 3, 5}) {
            Servis::SetCellString(direct->sheet(1), 2, c, text);
            Servis::SetCellValue(wrapped->sheet(1), 2, c, text);
        }
        EXPECT_EQ(reports_test::Entry(office::writeOds(*direct), QStringLiteral("content.xml")),
                  reports_test::Entry(office::writeOds(*wrapped), QStringLiteral("content.xml")))
            << text.toStdString();
        EXPECT_EQ(direct->sheet(1)->findCell(2, 2)->sup.isEmpty(), true);
        EXPECT_EQ(Servis::GetCellValue(direct->sheet(1), 2, 3), Servis::GetCellValue(wrapped->sheet(1), 2, 3));
    }
}

// A cell's rarely set parts (formula, raised positions, kept content) are the cell's own: a copied
// sheet's cells change without the original's, and a part set empty reads empty.
TEST(OfficeRows, ACellsRarePartsAreCopiedWithIt) {
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    office::Cell& c = s->cell(2, 2);
    c.formula = QStringLiteral("of:=[.A1]*2");
    c.currency = QStringLiteral("RUB");
    tavOffice::SetCellTextSup(s, 3, 1, QStringLiteral("м^2"));
    s->cell(2, 2).extra.push_back(office::XNode{QStringLiteral("office:annotation"), QString(), {}, {}});
    Sheet* copy = book->copySheet(s, QStringLiteral("Копия"));
    copy->cell(2, 2).formula = QStringLiteral("of:=1");
    copy->cell(2, 2).extra.clear();
    copy->cell(3, 1).sup.edit() << 0;
    EXPECT_EQ(s->findCell(2, 2)->formula, "of:=[.A1]*2");
    EXPECT_EQ(s->findCell(2, 2)->currency, "RUB");
    EXPECT_EQ(s->findCell(2, 2)->extra.size(), 1u);
    EXPECT_EQ(s->findCell(3, 1)->sup, QVector<int>({1}));
    EXPECT_EQ(copy->findCell(2, 2)->formula, "of:=1");
    EXPECT_TRUE(copy->findCell(2, 2)->extra.empty());
    EXPECT_EQ(copy->findCell(3, 1)->sup, QVector<int>({1, 0}));
    copy->cell(2, 2).formula = QString();
    EXPECT_TRUE(copy->findCell(2, 2)->formula.isEmpty());
    EXPECT_FALSE(copy->findCell(2, 2)->hasContent());
    EXPECT_TRUE(s->findCell(2, 2)->hasContent());
}

// Merging the columns of an area at once writes what merging them one by one does: a fitted row
// keeps its height once, earlier merges of the area are undone first, and an unfitted row stays
// as it is.
TEST(OfficeRows, ColumnsMergedTogetherAsOneByOne) {
    const auto made = [](bool fitted) {
        auto book = office::newWorkbook();
        Sheet* s = book->sheet(1);
        tavOffice::SetWrapText(s, QStringLiteral("A2"), QStringLiteral("A2"), true);
        Servis::SetCellValue(s, 2, 1, QString(30, u'ш').replace(u'ш', QStringLiteral("шов ")));
        Servis::SetCellValue(s, 2, 3, QStringLiteral("лицо"));
        Servis::MergeCells(s, QStringLiteral("D3"), QStringLiteral("E4"));
        if (fitted) tavOffice::AutoFitRow(s, 2);
        return book;
    };
    for (bool fitted : {true, false}) {
        auto together = made(fitted), single = made(fitted);
        Servis::MergeColumns(together->sheet(1), office::Area{2, 3, 5, 6}, true);
        for (int c = 3; c <= 6; ++c) Servis::MergeArea(single->sheet(1), office::Area{2, c, 5, c}, false, true);
        const QByteArray a = office::writeOds(*together), b = office::writeOds(*single);
        for (const char* part : {"content.xml", "styles.xml"})
            EXPECT_EQ(reports_test::Entry(a, QString::fromLatin1(part)), reports_test::Entry(b, QString::fromLatin1(part))) << fitted << part;
        EXPECT_EQ(together->sheet(1)->mergedArea(2, 4).row2, 5) << fitted;
        EXPECT_EQ(together->sheet(1)->mergedArea(3, 4).col2, 4) << fitted;
        EXPECT_EQ(office::rowFitted(*together->sheet(1), 2), false) << fitted;
    }
}

// A grid lines each cell of its block by the cell's place in it (bottom always, top below the
// first row, left after the first column, right before the last) on the cell's own style, and
// leaves the cells beside the block alone.
TEST(OfficeRows, AGridLinesItsOwnCellsByTheirPlace) {
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 5; ++c) Servis::SetCellValue(s, r, c, QStringLiteral("%1%2").arg(QChar(u'A' + c - 1)).arg(r));
    tavOffice::SetFontBold(s, QStringLiteral("C2"), QStringLiteral("C3"), 1);
    Servis::RangeGrid(s, QStringLiteral("B2"), QStringLiteral("D3"));
    const auto lines = [&](int r, int c) {
        QString out;
        for (const char* side : {"top", "bottom", "left", "right"})
            if (!s->workbook()->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, r, c),
                                              QStringLiteral("style:table-cell-properties"), QStringLiteral("fo:border-") + QLatin1String(side))
                     .isEmpty())
                out += QLatin1Char(side[0]);
        return out;
    };
    const char* expected[4][5] = {{"", "", "", "", ""}, {"", "br", "blr", "bl", ""}, {"", "tbr", "tblr", "tbl", ""}, {"", "", "", "", ""}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 5; ++c) EXPECT_EQ(lines(r, c), QLatin1String(expected[r - 1][c - 1])) << r << ' ' << c;
    EXPECT_TRUE(Bold(s, 3, 3));
    EXPECT_FALSE(Bold(s, 3, 4));
}

TEST(OfficeCells, TextsAndTypedValues) {
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    Servis::SetCellText(s, 1, 1, QStringLiteral("   "));
    Servis::SetCellTextLines(s, 2, 1, QStringLiteral("a\r\nb\rc"));
    Servis::SetCellValue(s, 3, 1, 12.5);
    Servis::SetCellValue(s, 4, 1, QDate(2026, 3, 8));
    Servis::SetCellValue(s, 5, 1, QStringLiteral("=1+1"));
    book = reports_test::RoundTrip(*book);
    s = book->sheet(1);
    EXPECT_EQ(Text(s, 1, 1), "-");
    EXPECT_EQ(Text(s, 2, 1), "a\nb\nc");
    EXPECT_TRUE(reports_test::Entry(office::writeOds(*book), QStringLiteral("content.xml"))
                    .contains("<text:p>a</text:p><text:p>b</text:p><text:p>c</text:p>"));
    EXPECT_EQ(Servis::GetCellValue(s, 3, 1).typeId(), QMetaType::Double);
    EXPECT_EQ(Servis::GetCellValue(s, 3, 1).toDouble(), 12.5);
    EXPECT_EQ(Servis::GetCellValue(s, 4, 1).toDate(), QDate(2026, 3, 8));
    EXPECT_EQ(Text(s, 5, 1), "=1+1");
    EXPECT_TRUE(s->findCell(5, 1)->formula.isEmpty()) << "a string is never a formula";
}

// A coordinate, a length or an area keeps its decimals in every viewer: a number with a fixed
// format of its own (a comma, no grouping), the same format for every cell of that many decimals;
// a dash in its place stays a text.
TEST(OfficeCells, NumbersKeepTheirDecimals) {
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    tavOffice::SetCellNumber(s, 1, 1, 11.6, 2);
    tavOffice::SetCellNumber(s, 2, 1, 48.21, 2);
    tavOffice::SetCellNumber(s, 3, 1, 2201100.0, 2);
    tavOffice::SetCellNumber(s, 4, 1, 1436.0, 0);
    tavOffice::SetCellNumber(s, 5, 1, 48.212, 3);
    tavOffice::SetCellNumber(s, 6, 1, QStringLiteral("-"), 2);
    tavOffice::SetFontBold(s, QStringLiteral("B1"), QStringLiteral("B1"), 1);
    tavOffice::SetCellNumber(s, 1, 2, 0.1, 2);
    book = reports_test::RoundTrip(*book);
    s = book->sheet(1);
    const char* texts[] = {"11,60", "48,21", "2201100,00", "1436", "48,212", "-"};
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(s->findCell(r, 1)->text, QString::fromLatin1(texts[r - 1])) << r;
    EXPECT_EQ(Servis::GetCellValue(s, 1, 1).toDouble(), 11.6);
    EXPECT_EQ(s->findCell(6, 1)->valueType, "string");
    const auto format = [&](int r, int c) {
        const office::XNode* style = book->findStyle(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, r, c));
        const QString name = style ? style->attr(u"style:data-style-name") : QString();
        for (const auto& n : book->automaticStyles)
            if (n.name == u"number:number-style" && n.attr(u"style:name") == name)
                if (const office::XNode* d = n.child(u"number:number")) return d->attr(u"number:decimal-places");
        return QStringLiteral("none");
    };
    EXPECT_EQ(format(1, 1), "2");
    EXPECT_EQ(office::effectiveCellStyle(*s, 1, 1), office::effectiveCellStyle(*s, 3, 1));
    EXPECT_EQ(format(4, 1), "0");
    EXPECT_EQ(format(5, 1), "3");
    EXPECT_EQ(format(6, 1), "none");
    // A cell's own style keeps what it had: the bold cell is bold and shows two decimals.
    EXPECT_EQ(format(1, 2), "2");
    EXPECT_EQ(book->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, 1, 2),
                                  QStringLiteral("style:text-properties"), QStringLiteral("fo:font-weight")),
              "bold");
    EXPECT_THROW(tavOffice::SetCellNumber(s, 7, 1, 1.5, 10), AppError);
}

TEST(OfficeCells, SuperscriptMarkers) {
    struct Case {
        QString in, text;
        QVector<int> raised;
    } cases[] = {
        {QStringLiteral("м^2"), QStringLiteral("м2"), {1}},
        {QStringLiteral("10^-3"), QStringLiteral("10-3"), {2, 3}},
        {QStringLiteral("a^b"), QStringLiteral("ab"), {}},
        {QStringLiteral("=5 м^2"), QStringLiteral("=5 м2"), {4}},
        {QStringLiteral("^"), QString(), {}},
    };
    auto book = office::newWorkbook();
    int row = 1;
    for (const auto& c : cases) tavOffice::SetCellTextSup(book->sheet(1), row++, 1, c.in);
    book = reports_test::RoundTrip(*book);
    row = 1;
    for (const auto& c : cases) {
        const office::Cell* cell = book->sheet(1)->findCell(row++, 1);
        EXPECT_EQ(cell ? cell->text : QString(), c.text) << c.in.toStdString();
        EXPECT_EQ(cell ? cell->sup : QVector<int>(), c.raised) << c.in.toStdString();
        if (cell && !c.text.isEmpty()) {
            EXPECT_EQ(cell->valueType, "string");
        }
    }
}

// A stored colour keeps red in its low byte, then green, then blue: each byte lands in its own
// place of the cell's colour, for the text and for the background alike.
TEST(OfficeCells, ColoursKeepRedInTheLowByte) {
    struct Case {
        qint32 colour;
        const char* text;
    } cases[] = {
        {0x0000FF, "#ff0000"},
        {0x00FF00, "#00ff00"},
        {0xFF0000, "#0000ff"},
        {0x123456, "#563412"},
    };
    auto book = office::newWorkbook();
    int row = 1;
    for (const auto& c : cases) {
        const QString cell = QStringLiteral("A%1").arg(row++);
        tavOffice::SetFontColor(book->sheet(1), cell, cell, c.colour);
        tavOffice::SetBackColor(book->sheet(1), cell, cell, c.colour);
    }
    book = reports_test::RoundTrip(*book);
    const auto property = [&](int r, const char* element, const char* attribute) {
        return book->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*book->sheet(1), r, 1),
                                   QString::fromLatin1(element), QString::fromLatin1(attribute));
    };
    row = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(property(row, "style:text-properties", "fo:color"), c.text) << c.colour;
        EXPECT_EQ(property(row, "style:table-cell-properties", "fo:background-color"), c.text) << c.colour;
        ++row;
    }
}

TEST(OfficeCells, ColumnWidthsInMillimetres) {
    auto book = office::newWorkbook();
    tavOffice::SetColumnWidth(book->sheet(1), 2, 35);
    Servis::SetCellValue(book->sheet(1), 1, 3, QStringLiteral("Очень длинный текст ячейки"));
    tavOffice::AutoFitColumn(book->sheet(1), 3);
    book = reports_test::RoundTrip(*book);
    EXPECT_NEAR(office::columnWidthMm(*book->sheet(1), 2), 35, 0.01);
    EXPECT_NEAR(office::columnWidthMm(*book->sheet(1), 1), office::kDefaultColumnWidthMm, 0.01);
    EXPECT_GT(office::columnWidthMm(*book->sheet(1), 3), 40);
}

// A fitted column is as wide as its widest line, measured exactly, whichever cell and line it is.
TEST(OfficeCells, AFittedColumnTakesItsWidestLineExactly) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    const QFontMetricsF fm(font, &device);
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    // The widest line only a little wider than one before it: it may not be taken for narrower.
    // In column 3 by a point or so, less than the 2 mm kept beside it, as a coordinate's
    // parenthesised neighbour in a column fitted to "2201100,00".
    const QStringList columns[] = {
        {QStringLiteral("1234,56"), QStringLiteral("Участок 50:01:0101001:1"),
         QStringLiteral("Участок\nУчасток 50:01:0101001:17"), QStringLiteral("AVAVAV")},
        {QStringLiteral("2201100,00"), QStringLiteral("(2201100,0)")},
    };
    ASSERT_GT(fm.horizontalAdvance(columns[1][1]) - fm.horizontalAdvance(columns[1][0]), 0.5);
    ASSERT_LT(fm.horizontalAdvance(columns[1][1]) - fm.horizontalAdvance(columns[1][0]), 1.5);
    for (int column = 2; column <= 3; ++column) {
        const QStringList& texts = columns[column - 2];
        double widest = 0;
        for (int i = 0; i < texts.size(); ++i) {
            Servis::SetCellValue(s, i + 1, column, texts[i]);
            for (const QString& line : texts[i].split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
        }
        // The widest line and the 2 mm a viewer keeps beside it.
        EXPECT_NEAR(office::fittedColumnWidthMm(*s, column), widest * 25.4 / 72 + 2, 1e-6) << column;
    }
}

// Fonts are resolved once for the process: workbooks one after another, each with its cell in
// another size or weight, measure each as its own font does, also back to a font met before.
TEST(OfficeCells, EachWorkbookMeasuresItsOwnFont) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const QString text = QStringLiteral("Участок 50:01:0101001:17 площадью 1250 кв.м.");
    const std::pair<double, bool> fonts[] = {{10, false}, {10, true}, {14, false}, {14, true}, {10, false}};
    QSet<double> widths;
    for (const auto& [size, bold] : fonts) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(size);
        font.setBold(bold);
        const QFontMetricsF fm(font, &device);
        auto book = office::newWorkbook();
        Sheet* s = book->sheet(1);
        Servis::SetCellValue(s, 1, 1, text);
        if (size != 10) tavOffice::SetFontSize(s, QStringLiteral("A1"), QStringLiteral("A1"), size);
        if (bold) tavOffice::SetFontBold(s, QStringLiteral("A1"), QStringLiteral("A1"), 1);
        const double width = office::fittedColumnWidthMm(*s, 1);
        EXPECT_NEAR(width, fm.horizontalAdvance(text) * 25.4 / 72 + 2, 1e-6) << size << bold;
        EXPECT_NEAR(office::fittedRowHeightPt(*s, 1), std::max(fm.lineSpacing() + 2, office::kDefaultRowHeightPt), 1e-6) << size << bold;
        widths << width;
    }
    EXPECT_EQ(widths.size(), 4);
}

// Borders over an area: the outer edges and the inner lines each cell lies on, every cell keeping
// the rest of its own style (here one bold cell among plain ones of the same position).
TEST(OfficeCells, BordersOverAnAreaKeepEachCellsOwnStyle) {
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    tavOffice::SetFontBold(s, QStringLiteral("C3"), QStringLiteral("C3"), 1);
    Servis::RangeBorders(s, QStringLiteral("B2"), QStringLiteral("E4"), false, false, true, true, true);
    const auto property = [&](int r, int c, const char* element, const char* attribute) {
        return book->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(*s, r, c),
                                   QString::fromLatin1(element), QString::fromLatin1(attribute));
    };
    const auto border = [&](int r, int c, const char* side) {
        return property(r, c, "style:table-cell-properties", (QByteArray("fo:border-") + side).constData());
    };
    const QString outer = border(2, 2, "top"), inner = border(3, 3, "top");
    ASSERT_FALSE(outer.isEmpty());
    ASSERT_FALSE(inner.isEmpty());
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 5; ++c) {
            EXPECT_EQ(border(r, c, "top"), r == 2 ? outer : inner) << r << "," << c;
            EXPECT_EQ(border(r, c, "bottom"), r == 4 ? outer : inner) << r << "," << c;
            EXPECT_EQ(border(r, c, "left"), c == 2 ? outer : inner) << r << "," << c;
            EXPECT_EQ(border(r, c, "right"), c == 5 ? outer : inner) << r << "," << c;
            EXPECT_EQ(property(r, c, "style:text-properties", "fo:font-weight") == u"bold", r == 3 && c == 3)
                << r << "," << c;
        }
}

TEST(OfficeCells, LongTextRowsNeverOverwriteWhatFollows) {
    const QString line(500, u'ж');
    struct Case {
        const char* name;
        QString text;
        int rows;  // rows the text takes
    } cases[] = {
        {"three lines of 1500", line + u'\n' + line + u'\n' + line, 3},
        {"one line of 1500", line + line + line, 1},
        {"1000 in many lines", QString(line.left(100) + u'\n').repeated(10), 1},
        {"an empty middle line", line + u'\n' + line + QStringLiteral("\n\n") + line.left(300), 3},
        {"two lines around an empty one", line + line + QStringLiteral("\n\n") + line, 2},
    };
    for (const auto& c : cases) {
        auto book = office::newWorkbook();
        Sheet* s = book->sheet(1);
        Servis::SetCellValue(s, 6, 1, QStringLiteral("ниже"));
        int row = 5;
        Servis::SetCellLongText(s, c.text, row, 1, 3, 3);
        book = reports_test::RoundTrip(*book);
        s = book->sheet(1);
        EXPECT_EQ(row, 5 + c.rows - 1) << c.name;
        EXPECT_EQ(Text(s, 6 + c.rows - 1, 1), "ниже") << c.name;
        if (c.rows == 1) {
            EXPECT_EQ(Text(s, 5, 1), c.text) << c.name;
        }
        for (int r = 5; r < 5 + c.rows && c.rows > 1; ++r) {
            EXPECT_FALSE(Text(s, r, 1).isEmpty()) << c.name << " row " << r;
            EXPECT_EQ(s->mergedArea(r, 1).col2, 3) << c.name;
        }
    }
    auto book = office::newWorkbook();
    int row = 2;
    Servis::SetCellLongText(book->sheet(1), QStringLiteral("  "), row, 1, 1, 1);
    EXPECT_EQ(Text(book->sheet(1), 2, 1), "-");
}

TEST(OfficeSheets, PositionsCopiesAndMissingNames) {
    auto book = office::newWorkbook();
    for (const char* name : {"Второй", "Третий", "Четвёртый"}) book->addSheet(QString::fromUtf8(name));
    Sheet* third = Servis::OfficeGetSheet(book.get(), 3, true, QString());
    EXPECT_EQ(tavOffice::GetSheetIndex(third), 3);
    EXPECT_EQ(tavOffice::GetSheetByIndex(book.get(), tavOffice::GetSheetIndex(third) + 1, false)->name(), "Четвёртый");
    EXPECT_EQ(tavOffice::GetSheetByIndex(book.get(), 1, true), book->sheet(1));

    Sheet* last = book->sheet(4);
    Servis::SetCellValue(last, 2, 2, QStringLiteral("x"));
    tavOffice::CopySheet(book.get(), last, QStringLiteral("Четвёртый (2)"));
    tavOffice::CopySheet(book.get(), third, QStringLiteral("Третий (2)"));
    EXPECT_EQ(ErrorOf([&] { tavOffice::CopySheet(book.get(), third, QStringLiteral("второй")); }), 5);
    tavOffice::DeleteSheet(book.get(), QStringLiteral("Второй"));
    book = reports_test::RoundTrip(*book);
    QStringList names;
    for (int i = 1; i <= Servis::OfficeSheetCount(book.get()); ++i) names << book->sheet(i)->name();
    EXPECT_EQ(names.join(u','), "Лист1,Третий,Третий (2),Четвёртый,Четвёртый (2)");
    EXPECT_EQ(Text(book->sheet(5), 2, 2), "x");

    try {
        Servis::OfficeGetSheet(book.get(), 1, false, QStringLiteral("Пятый"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 9);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Пятый"))) << e.what();
    }
    EXPECT_EQ(ErrorOf([&] { Servis::GetRangeValue(book->sheet(1), QStringLiteral("НетТакого")); }), 9);
    EXPECT_EQ(ErrorOf([&] { tavOffice::DeleteSheetIndex(book.get(), 9); }), 9);
}

TEST(OfficeSheets, PicturesFillTheLongerSideOfTheMergedArea) {
    QTemporaryDir dir;
    auto picture = [&](int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = dir.filePath(QStringLiteral("p%1x%2.png").arg(w).arg(h));
        img.save(path);
        return path;
    };
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    tavOffice::SetColumnWidth(s, 1, 60);
    tavOffice::SetColumnWidth(s, 2, 40);
    tavOffice::SetRowHeight(s, 1, 20 * 72 / 25.4);
    tavOffice::SetRowHeight(s, 2, 20 * 72 / 25.4);
    Servis::MergeCells(s, QStringLiteral("A1"), QStringLiteral("B2"));
    Servis::MergeCells(s, QStringLiteral("A4"), QStringLiteral("B5"));
    tavOffice::SetRowHeight(s, 4, 20 * 72 / 25.4);
    tavOffice::SetRowHeight(s, 5, 20 * 72 / 25.4);
    tavOffice::InsertPicture(book.get(), s, 1, 1, picture(200, 100), 200, 100);
    tavOffice::InsertPicture(book.get(), s, 4, 1, picture(50, 100), 50, 100);

    auto& script = dynamic_cast<testing_support::ScriptedUi&>(platform::ui());
    script.ExpectMessage(QStringLiteral("Ошибка: "));
    tavOffice::InsertPicture(book.get(), s, 7, 1, dir.filePath(QStringLiteral("нет.png")), 1, 1);

    book = reports_test::RoundTrip(*book);
    const auto& pics = book->sheet(1)->pictures;
    ASSERT_EQ(pics.size(), 2u);
    // A quarter of a millimetre inside the area: a picture as wide as its columns would reach into
    // the next one where a viewer rounds the widths.
    EXPECT_NEAR(pics[0].widthMm, 99.75, 0.01);
    EXPECT_NEAR(pics[0].heightMm, 99.75 / 2, 0.01);
    EXPECT_NEAR(pics[1].heightMm, 39.75, 0.01);
    EXPECT_NEAR(pics[1].widthMm, 39.75 / 2, 0.01);
    EXPECT_FALSE(QImage::fromData(pics[1].data).isNull());
}

// A picture is read up to 50 MB: one of exactly that size goes in, one byte more is refused.
TEST(OfficeSheets, APictureIsTakenUpToItsCap) {
    QTemporaryDir dir;
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    auto book = office::newWorkbook();
    Sheet* s = book->sheet(1);
    testing_support::ScopedScriptedUi script;
    for (const qint64 size : {qint64(50) << 20, (qint64(50) << 20) + 1}) {
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(size));
        ASSERT_TRUE(img.save(path));
        ASSERT_TRUE(QFile::resize(path, size));  // sparse, after the picture's end
        if (size > qint64(50) << 20) script->ExpectMessage(QStringLiteral("Ошибка: Рисунок больше 50 МБ: ") + path + QStringLiteral("(5)"));
        tavOffice::InsertPicture(book.get(), s, 1, 1, path, 20, 10);
    }
    EXPECT_EQ(script->pending(), 0);
    ASSERT_EQ(s->pictures.size(), 1u);
    EXPECT_EQ(s->pictures[0].data.size(), qint64(50) << 20);
}

TEST(OfficeLayer, ArgumentsOutsideTheirRange) {
    auto book = office::newWorkbook();
    EXPECT_EQ(tavOffice::LetterOfColumn(26), "Z");
    EXPECT_EQ(ErrorOf([] { tavOffice::LetterOfColumn(27); }), 5);
    EXPECT_EQ(ErrorOf([] { tavOffice::LetterOfColumn(0); }), 5);
    EXPECT_EQ(ErrorOf([&] { tavOffice::SetHorAlign(book->sheet(1), QStringLiteral("A1"), QStringLiteral("A1"), 4); }), 5);
    EXPECT_EQ(ErrorOf([&] { Servis::InsertRows(book->sheet(1), 0, 1); }), 5);
    EXPECT_EQ(tavOffice::FileUrl(QStringLiteral("C:\\Program Files\\App\\Templates\\Text\\MP.xlt")),
              "file:///C:/Program Files/App/Templates/Text/MP.xlt");
}

}  // namespace
