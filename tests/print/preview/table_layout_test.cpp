// The table layout: placement, measuring, cells and their events, pages with the header row
// repeated, and the ruling styles, on a recording print job at 600 dpi (positions read back from
// what was painted) and in a PDF read back with poppler-utils.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "preview_util.h"
#include "recording.h"
#include "render/render_util.h"

using preview_test::kDots;
using preview_test::OfKind;
using preview_test::Primitive;

namespace {

// Body rows "r1|x|y;r2|x|y;…" of a three-column table.
QString Rows(int n) {
    QString body;
    for (int r = 1; r <= n; ++r) body += QStringLiteral("r%1|x|y;").arg(r);
    return body;
}

class TableLayout : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::UseDejaVu();
        doc = preview_test::StartedDocument();
        QObject::connect(doc.get(), &PrintPreviewDocument::BeforeTableCell, [this](PreviewTableCellArgs& a) {
            before << QPoint(a.Col, a.Row);
            if (onBefore) onBefore(a);
        });
        QObject::connect(doc.get(), &PrintPreviewDocument::AfterTableCell,
                         [this](PreviewTableCellArgs& a) { after << a; });
        QObject::connect(doc.get(), &PrintPreviewDocument::AfterTableEnd, [this] { ++ends; });
    }
    // Printer mode on a recording job; the first page's start is left out of the log, and plain
    // cells are not painted (the document's fill is already white).
    void Record() {
        preview_test::RecordInto(*doc, &log);
        doc->StartDoc();
        doc->setFillColor(0xFFFFFF);
        log.clear();
    }
    QList<preview_test::Written> Texts() const { return preview_test::TextsOf(log, 600); }
    // Pages of the log (split at the page marks).
    QList<QList<Primitive>> Pages() const {
        QList<QList<Primitive>> pages(1);
        for (const Primitive& p : log) {
            if (p.kind == QStringLiteral("page")) pages.append(QList<Primitive>());
            else pages.last() << p;
        }
        return pages;
    }
    struct Ruling {
        int across = 0, down = 0, frames = 0;
    };
    static Ruling RulingOf(const QList<Primitive>& prims) {
        Ruling r;
        for (const Primitive& p : prims) {
            if (p.kind == QStringLiteral("line")) {
                if (std::abs(p.points[0].y() - p.points[1].y()) < 0.5) ++r.across;
                else ++r.down;
            } else if (p.kind == QStringLiteral("rect") && p.brush.style() == Qt::NoBrush) {
                ++r.frames;
            }
        }
        return r;
    }
    float Y() const { return doc->CurrentY().toFloat(); }

    std::unique_ptr<PrintPreviewDocument> doc;
    QList<Primitive> log;
    QList<QPoint> before;  // (column, row) of each BeforeTableCell
    QList<PreviewTableCellArgs> after;
    int ends = 0;
    std::function<void(PreviewTableCellArgs&)> onBefore;
};

TEST_F(TableLayout, PlacementAcrossThePage) {
    doc->StartDoc();
    // A4, margins 2 and 2: 17 cm between them.
    struct Case {
        qint16 align;
        float left, right;
        QList<float> widths;
    };
    const Case cases[] = {
        {0, 2, 12, {2, 3, 5}},
        {1, 9, 19, {2, 3, 5}},
        {2, 5.5f, 15.5f, {2, 3, 5}},  // centred between the margins
        {3, 2, 19, {3.4f, 5.1f, 8.5f}},
        {4, 0, 10, {2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        doc->setTextAlign(c.align);
        doc->Table(QStringLiteral("<2|<3|<5"), QStringLiteral("a|b|c"), QStringLiteral("1|2|3;"));
        doc->setCurrentY(3);
        doc->EndTable();
        doc->CalcTable();
        EXPECT_NEAR(doc->X1(), c.left, 1e-4);
        EXPECT_NEAR(doc->X2(), c.right, 1e-4);
        EXPECT_FLOAT_EQ(doc->Y1(), 3);
        EXPECT_FLOAT_EQ(doc->Y2(), Y());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(doc->TableColWidth[i], c.widths[i], 1e-4);
    }
    // Justified with no width: left as it is at the left margin.
    doc->setTextAlign(3);
    doc->Table(QStringLiteral("<|<"), QStringLiteral("a|b"), QStringLiteral("1|2;"));
    doc->EndTable();
    doc->CalcTable();
    EXPECT_FLOAT_EQ(doc->X1(), 2);
    EXPECT_FLOAT_EQ(doc->X2(), 2);
}

TEST_F(TableLayout, HeaderOnlyDrawsNothing) {
    Record();
    doc->Table(QStringLiteral("<2|<3"), QStringLiteral("a|b"), QStringLiteral("1|2;"));
    doc->setCurrentY(3);
    doc->EndTable();
    doc->CalcTable();
    const float right = doc->X2(), bottom = doc->Y2();
    log.clear();
    doc->StartTable();
    doc->TableCell(15, {}, {}, 2);
    doc->TableCell(17, {}, 1, 4);
    doc->setTextAlign(1);
    doc->setDrawWidth(3);
    doc->setCurrentY(10);
    ends = 0;
    doc->EndTable();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(Y(), 10);
    EXPECT_EQ(doc->DrawWidth(), 3);
    doc->CalcTable();
    EXPECT_FLOAT_EQ(doc->X1(), 11);  // left and top are the new table's
    EXPECT_FLOAT_EQ(doc->Y1(), 10);
    EXPECT_FLOAT_EQ(doc->X2(), right);
    EXPECT_FLOAT_EQ(doc->Y2(), bottom);
}

TEST_F(TableLayout, RowsMeasuredByTheirText) {
    doc->StartDoc();
    const float th = doc->TextHeight(QStringLiteral("W"));
    // Wrapped to three lines with LineSpace 3: three lines less half a "W".
    doc->setLineSpace(3);
    const float w = doc->TextWidth(QStringLiteral("aaa bbb")) * 0.9f;
    doc->Table(QStringLiteral("<%1").arg(w, 0, 'f', 3), QStringLiteral("h"),
               QStringLiteral("aaa bbb ccc;"));
    doc->EndTable();
    EXPECT_NEAR(doc->TableRowHeight[1], 3 * th - th / 2, 1e-3);
    EXPECT_NEAR(doc->TableRowHeight[0], th - th / 2, 1e-3);
    doc->setLineSpace(0);

    // Without wrapping a text too wide is cut with "..." in the model; an empty one becomes " ".
    doc->Table(QStringLiteral("<1|<1"), QStringLiteral("h|g"), QStringLiteral("a text far too wide for its column|;"),
               -1, -1, 0, 1, false);
    doc->EndTable();
    const QString cut = doc->TableCells[1][0].Text;
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut;
    EXPECT_GT(cut.size(), 3);
    EXPECT_LT(doc->TextWidth(cut), 1);
    EXPECT_EQ(doc->TableCells[1][1].Text, QStringLiteral(" "));
    EXPECT_NEAR(doc->TableRowHeight[1], th, 1e-3);

    // Cells of size 0 are measured in the document's size, which is its own afterwards.
    doc->setFontSize(20);
    doc->StartTable();
    doc->TableCell(15, {}, {}, 2);
    doc->TableCell(16, {}, {}, 2);
    doc->TableCell(17, {}, 1, 3);
    doc->TableCell(0, 2, 1, QStringLiteral("big"));
    doc->EndTable();
    EXPECT_EQ(doc->FontSize(), 20);
    EXPECT_NEAR(doc->TableRowHeight[1], doc->TextHeight(QStringLiteral("W")), 1e-3);
    EXPECT_GT(doc->TableRowHeight[1], th * 2);
}

TEST_F(TableLayout, CellsTheirEventsAndSpans) {
    Record();
    doc->Table(QStringLiteral("<2|<2|<2"), QStringLiteral("a|b|c"), QStringLiteral("p|q|s;merged||;t|u|v;w|covered|z;"));
    doc->TableCell(12, 3, 1, 3);          // row 2: one box over three columns
    doc->TableCell(1, 3, 1, 0x00FF00);
    doc->TableCell(13, 4, 2, 2);          // (4, 2) covers (5, 2)
    doc->TableCell(1, 2, 2, 0);           // black counts as not given: white
    doc->TableCell(2, 2, 3, 0x0000FF);  // red
    doc->setFillColor(0);
    onBefore = [](PreviewTableCellArgs& a) {
        if (a.Row == 1 && a.Col == 0) a.Text = QStringLiteral("X");
    };
    doc->setForeColor(0x123456);
    const qint32 fill = doc->FillColor();
    doc->EndTable();

    // Events: body cells only, once for the merged cell, and for the covered one.
    const QList<QPoint> expected{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}};
    EXPECT_EQ(before, expected);
    ASSERT_EQ(after.size(), expected.size());
    const PreviewTableCellArgs merged = after[3];
    EXPECT_EQ(merged.Row, 2);
    EXPECT_EQ(merged.Col, 0);
    EXPECT_NEAR(merged.Right - merged.Left, 6, 1e-4);  // the merged box
    EXPECT_EQ(merged.Text, QStringLiteral("merged"));
    EXPECT_EQ(ends, 1);

    QStringList texts;
    for (const auto& t : Texts()) texts << t.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("X")));
    EXPECT_FALSE(texts.contains(QStringLiteral("p")));
    EXPECT_EQ(doc->TableCells[1][0].Text, QStringLiteral("X"));
    EXPECT_FALSE(texts.contains(QStringLiteral("covered")));
    EXPECT_EQ(texts.count(QStringLiteral("merged")), 1);

    // Painted backgrounds: the merged cell one green box three columns wide; every other cell white.
    QList<Primitive> green;
    int white = 0;
    for (const Primitive& p : OfKind(log, QStringLiteral("rect"))) {
        if (p.brush.color() == QColor(0, 255, 0)) green << p;
        else if (p.brush.style() == Qt::SolidPattern && p.brush.color() == Qt::white) ++white;
    }
    ASSERT_EQ(green.size(), 1);
    EXPECT_NEAR(green[0].path.boundingRect().width() / kDots, 6, 0.01);
    EXPECT_EQ(white, 3 + 3 + 3 + 2);  // the header, rows 1, 3 and 4 less the covered cell
    // The cell's own text colour only where it has one; the document's settings are back.
    for (const Primitive& p : OfKind(log, QStringLiteral("text"))) {
        if (p.text == QStringLiteral("s")) {
            EXPECT_EQ(p.pen.color(), QColor(255, 0, 0));
        }
        if (p.text == QStringLiteral("q")) {
            EXPECT_EQ(p.pen.color(), QColor(0x56, 0x34, 0x12));
        }
    }
    EXPECT_EQ(doc->FillColor(), fill);
    EXPECT_EQ(doc->ForeColor(), 0x123456);
}

TEST_F(TableLayout, LongTablesBreakWithTheHeaderRepeated) {
    Record();
    doc->setTableBorder(4);
    doc->setFontSize(12);
    doc->Table(QStringLiteral("<3|<3|<3"), QStringLiteral("Номер|x|y"), Rows(60));
    doc->EndTable();
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(ends, 2);
    // Each page: its own frame; the second page's first text is the header row again.
    for (const auto& page : pages) EXPECT_EQ(RulingOf(page).frames, 1);
    const auto texts = preview_test::TextsOf(pages[1], 600);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first().text, QStringLiteral("Номер"));
    // The first page's frame reaches no lower than its bottom margin.
    for (const Primitive& p : pages[0])
        if (p.kind == QStringLiteral("rect") && p.brush.style() == Qt::NoBrush) {
            EXPECT_LE(p.path.boundingRect().bottom() / kDots, doc->PageHeight() - doc->MarginBottom());
        }
    EXPECT_EQ(before.size(), 180);

    // A row taller than a page is drawn once on a page of its own; the table ends.
    log.clear();
    before.clear();
    doc->Table(QStringLiteral("<3|<3|<3"), QStringLiteral("Номер|x|y"), Rows(3));
    doc->TableCell(18, 3, {}, 40);
    doc->EndTable();
    EXPECT_EQ(Pages().size(), 3);
    EXPECT_EQ(before.size(), 9);
    QStringList texts2;
    for (const auto& t : Texts()) texts2 << t.text;
    EXPECT_EQ(texts2.count(QStringLiteral("r2")), 1);
}

TEST_F(TableLayout, RulingStyles) {
    Record();
    struct Case {
        qint16 style;
        int across, down, frames;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 2, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}, {4, 2, 0, 1}, {5, 0, 4, 0},
        {6, 3, 2, 0}, {7, 0, 0, 0}, {8, 0, 0, 5}, {9, 3, 4, 0}, {10, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        log.clear();
        doc->setTableBorder(c.style);
        doc->Table(QStringLiteral("<3|<3|<3"), QStringLiteral("a|b|c"), Rows(4), -1, -1, 0, 2);
        doc->setDrawWidth(3);
        doc->setCurrentY(3);
        doc->EndTable();
        const Ruling r = RulingOf(log);
        EXPECT_EQ(r.across, c.across);
        EXPECT_EQ(r.down, c.down);
        EXPECT_EQ(r.frames, c.frames);
        for (const Primitive& p : OfKind(log, QStringLiteral("line"))) EXPECT_EQ(p.pen.widthF(), 2);
        EXPECT_EQ(doc->DrawWidth(), 3);
        doc->CalcTable();
        EXPECT_FLOAT_EQ(Y(), doc->Y2());
    }
}

TEST_F(TableLayout, RulingOnAContinuationPage) {
    Record();
    // Header 1 cm, body rows 8 cm: three rows on the first page, two on the second.
    const auto table = [&](qint16 style) {
        log.clear();
        doc->setTableBorder(style);
        doc->Table(QStringLiteral("<3|<3|<3"), QStringLiteral("a|b|c"), Rows(5));
        doc->TableCell(18, {}, {}, 1);
        for (int r = 2; r <= 6; ++r) doc->TableCell(18, r, {}, 8);
        doc->setCurrentY(doc->MarginTop());
        doc->EndTable();
        return Pages();
    };
    auto pages = table(8);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(RulingOf(pages[0]).frames, 4);
    EXPECT_EQ(RulingOf(pages[1]).frames, 3);

    // Style 1: the header line right under the repeated header row, nothing above it.
    pages = table(1);
    ASSERT_EQ(pages.size(), 2);
    const auto texts = preview_test::TextsOf(pages[1], 600);
    ASSERT_FALSE(texts.isEmpty());
    const double headerFoot = texts.first().y + doc->TableRowHeight[0];
    QList<double> ys;
    for (const Primitive& p : OfKind(pages[1], QStringLiteral("line"))) ys << p.points[0].y() / kDots;
    ASSERT_EQ(ys.size(), 2);
    EXPECT_NEAR(ys[0], headerFoot, 0.01);
    EXPECT_NEAR(ys[1], headerFoot + 16, 0.01);
}

TEST_F(TableLayout, ThreePagesInAPdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    preview_test::PrintIntoPdf(*doc, path);
    doc->StartDoc();
    doc->setTableBorder(9);
    doc->Paragraph(QStringLiteral("Ведомость координат"));
    doc->Table(QStringLiteral("^2|>5|>5"), QStringLiteral("Номер|X, м|Y, м"), [] {
        QString body;
        for (int r = 1; r <= 170; ++r)
            body += QStringLiteral("н%1|%2,17|%3,42;").arg(r).arg(452000 + r * 13).arg(1340000 + r * 7);
        return body;
    }(), 0xE0E0E0);
    doc->EndTable();
    doc->EndDoc();
    for (int page = 1; page <= 3; ++page) {
        const QString text = preview_test::Run(QStringLiteral("pdftotext"),
                                               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Номер"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("X, м"))) << page;
    }
    const QString last = preview_test::Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("3"),
                                                                         path, QStringLiteral("-")});
    EXPECT_TRUE(last.contains(QStringLiteral("н170"))) << last;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))
                    .match(preview_test::Run(QStringLiteral("pdfinfo"), {path}))
                    .hasMatch());
    const QByteArray keep = qgetenv("VEMORA_KEEP_TABLE_PDF");  // a copy of the PDF to look at
    if (!keep.isEmpty()) QFile::copy(path, QString::fromLocal8Bit(keep));
}

}  // namespace
