// Every sheet of every spreadsheet template the program ships prints on its page: its columns
// inside the page's width, no word wider than its cell (a viewer would break it in the middle),
// no text taller than a row that keeps its height or than the rows a merge spans, and no line
// so close to its cell's width that one viewer wraps it and another does not.

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include "reports/office/fit.h"
#include "reports/office/workbook.h"
#include "support/test_env.h"

namespace template_pages_test {

using office::Sheet;

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kPaddingPt = 2.0;      // a cell's inner margins, both sides
constexpr double kPageSlackMm = 1.0;    // columns exactly as wide as the page spill onto a second one
constexpr double kWordSlack = 1.03;     // a viewer lays a word out this much wider than measured here
constexpr double kEdge = 0.015;         // a line this near its cell's width wraps in some viewers only

const QRegularExpression kPlaceholder(QStringLiteral("#[A-Z0-9_]+#"));

QPaintDevice* PointDevice() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return &device;
}

QStringList ShippedTemplates() {
    QStringList out;
    const QString data = testing_support::SourceDir() + QStringLiteral("/data");
    for (const QString& folder : {QString(), QStringLiteral("/Templates/Text")})
        for (const QString& name : QDir(data + folder).entryList({QStringLiteral("*.fods")}, QDir::Files))
            out << data + folder + u'/' + name;
    return out;
}

// What is wrong with the sheet's cells, one line each.
QStringList CellFaults(const Sheet& s) {
    QStringList faults;
    const office::Workbook& book = *s.workbook();
    const int columns = office::printedColumns(s);
    int row = 1;
    for (const auto& run : s.rows) {
        int column = 1;
        for (const auto& cr : run.row.cells) {
            const office::Cell& cell = cr.cell;
            // A placeholder's text is the report's to write: the reports' pages are checked as printed.
            if (cr.repeat != 1 || cell.text.trimmed().isEmpty() || run.row.hidden || cell.text.contains(kPlaceholder)) {
                column += cr.repeat;
                continue;
            }
            const office::Area area = s.mergedArea(row, column);
            QString where = office::columnName(column) + QString::number(row);
            if (area.row2 > area.row1 || area.col2 > area.col1) where += u':' + office::columnName(area.col2) + QString::number(area.row2);
            const QString style = office::effectiveCellStyle(s, row, column);
            const QFontMetricsF fm(office::cellFont(book, style), PointDevice());
            const bool wraps = book.styleProperty(QStringLiteral("table-cell"), style, QStringLiteral("style:table-cell-properties"),
                                                  QStringLiteral("fo:wrap-option")) == u"wrap";
            const double room = office::areaWidthMm(s, area) * kPtPerMm - kPaddingPt;
            // A row the viewer fits grows to a text in its own row; a fixed row, or a merge over
            // several rows, keeps its height.
            bool fixed = area.row2 > area.row1;
            for (int r = area.row1; r <= area.row2; ++r) fixed = fixed || !office::rowFitted(s, r);
            double needed = kPaddingPt;
            QStringList edges;
            for (const QString& line : cell.text.split(u'\n')) {
                const double width = fm.horizontalAdvance(line);
                if (!wraps) {
                    needed += fm.lineSpacing();
                    const office::Cell* next = s.findCell(row, area.col2 + 1);
                    if (width > room && (area.col2 >= columns || (next && !next->text.isEmpty())))
                        faults << where + QStringLiteral(": строка шире ячейки без переноса: ") + line;
                    continue;
                }
                for (const QString& word : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (fm.horizontalAdvance(word) * kWordSlack > room)
                        faults << where + QStringLiteral(": слово шире ячейки: ") + word;
                const QRectF r = fm.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, line.isEmpty() ? QStringLiteral(" ") : line);
                needed += std::max(r.height(), fm.lineSpacing());
                // A line at its cell's width: room for it wrapped once more.
                if (std::abs(width - room) < kEdge * room) {
                    needed += fm.lineSpacing();
                    edges << line;
                }
            }
            const double height = office::areaHeightPt(s, area);
            if (!fixed && !edges.isEmpty())
                faults << where + QStringLiteral(": строка на грани ширины ячейки (%1 pt из %2): ").arg(fm.horizontalAdvance(edges[0]), 0, 'f', 1).arg(room, 0, 'f', 1) + edges[0];
            else if (fixed && needed > height + 0.5)
                faults << where + QStringLiteral(": текст выше строк (%1 pt из %2): ").arg(needed, 0, 'f', 1).arg(height, 0, 'f', 1) +
                              cell.text.left(60);
            column += cr.repeat;
        }
        row += run.repeat;
    }
    return faults;
}

TEST(TemplatePages, EverySheetFitsItsPage) {
    const QStringList files = ShippedTemplates();
    ASSERT_GE(files.size(), 20);
    for (const QString& path : files) {
        const auto book = office::readWorkbook(path);
        for (int i = 1; i <= book->sheetCount(); ++i) {
            const Sheet& s = *book->sheet(i);
            const QString name = QFileInfo(path).fileName() + QStringLiteral(" «") + s.name() + QStringLiteral("»");
            const office::PageRoom page = office::pageRoom(s);
            if (!page.fitsWidth) {
                EXPECT_LE(office::printedWidthMm(s), page.widthMm - kPageSlackMm) << name.toStdString();
            }
            const QStringList faults = CellFaults(s);
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
        }
    }
}

// The map picture of a notice is never cut by a page's end: its heading starts a page, and the
// picture's area (under its heading) is shorter than a page.
TEST(TemplatePages, TheNoticesMapPictureStartsAPage) {
    int pictures = 0;
    for (const char* file : {"Notice", "NoticeAct"}) {
        const auto book =
            office::readWorkbook(testing_support::SourceDir() + QStringLiteral("/data/Templates/Text/%1.fods").arg(QLatin1String(file)));
        for (int i = 1; i <= book->sheetCount(); ++i) {
            const Sheet& s = *book->sheet(i);
            for (int row = 2; row <= s.rowCount(); ++row) {
                const office::Cell* c = s.findCell(row, 1);
                if (!c || !c->text.contains(QStringLiteral("#SCREEN_SHOT#"))) continue;
                ++pictures;
                const office::Row* heading = s.findRow(row - 1);
                ASSERT_TRUE(heading) << file;
                EXPECT_EQ(book->styleProperty(QStringLiteral("table-row"), heading->style, QStringLiteral("style:table-row-properties"),
                                              QStringLiteral("fo:break-before")),
                          "page")
                    << file << " «" << s.name().toStdString() << "»";
                EXPECT_LT(office::areaHeightPt(s, s.mergedArea(row, 1)) / kPtPerMm, office::pageRoom(s).heightMm - 10) << file;
            }
        }
    }
    EXPECT_EQ(pictures, 5);
}

// The boundary description's rows are centred, as its head is: a number written flush right
// beside a text flush left ("0,20" and "0° 28,5'") reads as one.
TEST(TemplatePages, TheBoundaryDescriptionsRowsAreCentred) {
    const auto book = office::readWorkbook(testing_support::SourceDir() + QStringLiteral("/data/VedOG.fods"));
    for (const char* name : {"Точки", "Части"}) {
        const Sheet& s = *book->sheet(QString::fromUtf8(name));
        for (int row : {7, 8, 30, 50})
            for (int column = 1; column <= 6; ++column)
                EXPECT_EQ(book->styleProperty(QStringLiteral("table-cell"), office::effectiveCellStyle(s, row, column),
                                              QStringLiteral("style:paragraph-properties"), QStringLiteral("fo:text-align")),
                          "center")
                    << name << " " << office::columnName(column).toStdString() << row;
    }
}

}  // namespace template_pages_test
