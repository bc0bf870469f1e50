// The sheet frame: frames, title, legend and scale caption in a 600-dpi PDF read back with
// poppler-utils, on a recording print job and on the 96-dpi preview page against its reference;
// the compact layout of kinds 40 and 41; what the frame leaves behind, also after a failure.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "platform/printers.h"
#include "preview_util.h"
#include "print/conventional_sign.h"
#include "recording.h"
#include "render/polapi.h"
#include "render/render_util.h"
#include "support/errors.h"

using preview_test::OfKind;
using preview_test::Primitive;

namespace {

using Signs = OrderedCollection<std::shared_ptr<tavUZ>>;

Signs SignsOf(std::initializer_list<qint32> kinds) {
    Signs signs;
    for (qint32 k : kinds) {
        auto sign = std::make_shared<tavUZ>();
        sign->SetUZ(k);
        signs.Add(sign);
    }
    return signs;
}

const QString kTitle = QStringLiteral("Чертеж земельных участков и их частей");
const QString kScale = QStringLiteral("Масштаб 1:500");

class PreviewFrame : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::UseDejaVu();
        PolAPI::ResetState();
        doc = preview_test::StartedDocument();
        doc->setFooter(QString());
    }
    // The A4 sheet inside margins of 10 mm, in device pixels of the target.
    void Sheet(qint32& x1, qint32& y1, qint32& x2, qint32& y2) {
        const auto px = [&](double cm, bool across) {
            return static_cast<qint32>(std::lround(across ? doc->ScaleX(cm, 7, 3) : doc->ScaleY(cm, 7, 3)));
        };
        x1 = px(1, true);
        y1 = px(1, false);
        x2 = px(20, true);
        y2 = px(28.7, false);
    }
    struct Frame {
        qint32 x1, y1, x2, y2;
        QString title;
    };
    Frame Draw(const Signs& signs, const QString& title = kTitle) {
        Frame f{0, 0, 0, 0, title};
        Sheet(f.x1, f.y1, f.x2, f.y2);
        doc->DrawRamka(f.x1, f.y1, f.x2, f.y2, f.title, kScale, signs);
        return f;
    }
    void Record(int dpi = 600) {
        platform::printer().DotsPerInch = dpi;
        preview_test::RecordInto(*doc, &log);
        doc->StartDoc();
        log.clear();
    }
    QList<Primitive> FramePen(qreal width) const {
        QList<Primitive> out;
        for (const Primitive& p : OfKind(log, QStringLiteral("rect")))
            if (p.pen.widthF() == width && p.brush.style() == Qt::NoBrush) out << p;
        return out;
    }

    std::unique_ptr<PrintPreviewDocument> doc;
    QList<Primitive> log;
};

TEST_F(PreviewFrame, SheetInAPdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    preview_test::PrintIntoPdf(*doc, path);
    doc->StartDoc();
    const Frame f = Draw(SignsOf({1, 3, 600, 900}));
    doc->EndDoc();

    const QImage page = preview_test::PdfPage(path, 1, dir.path());
    ASSERT_NEAR(page.width(), 2100, 1);
    ASSERT_NEAR(page.height(), 2970, 1);
    // Along a column left of the legend: outer frame, title box, inner frame, their feet.
    const auto rows = preview_test::DarkRuns(page, 120, false);
    ASSERT_EQ(rows.size(), 6) << ::testing::PrintToString(rows);
    EXPECT_NEAR(rows[0], 100, 2);
    EXPECT_NEAR(rows[1], 110, 2);
    EXPECT_NEAR(rows[4], 2860, 2);
    EXPECT_NEAR(rows[5], 2870, 2);
    EXPECT_NEAR(rows[3] - rows[2], 10, 2);  // the gap of 1 mm under the title box
    const auto cols = preview_test::DarkRuns(page, 1500, true);
    ASSERT_EQ(cols.size(), 4) << ::testing::PrintToString(cols);
    EXPECT_NEAR(cols[0], 100, 2);
    EXPECT_NEAR(cols[1], 110, 2);
    EXPECT_NEAR(cols[2], 1990, 2);
    EXPECT_NEAR(cols[3], 2000, 2);

    // The words and their boxes, in millimetres.
    struct Word {
        double x0, y0, x1;
    };
    std::multimap<QString, Word> words;
    const QString xml = preview_test::Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const double mm = 25.4 / 72;
        words.insert({m.captured(4), {m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                                      m.captured(3).toDouble() * mm}});
    }
    ASSERT_TRUE(words.count(QStringLiteral("Масштаб")) == 1 && words.count(QStringLiteral("1:500")) == 1) << xml.toStdString();
    const Word scaleL = words.find(QStringLiteral("Масштаб"))->second, scaleR = words.find(QStringLiteral("1:500"))->second;
    EXPECT_NEAR((scaleL.x0 + scaleR.x1) / 2, 108, 0.5);  // 3 mm right of the frame's centre
    const auto top = [&](const char* word) {
        const auto it = words.find(QString::fromUtf8(word));
        return it == words.end() ? -1.0 : it->second.y0;
    };
    QList<double> designations;
    for (auto [it, end] = words.equal_range(QStringLiteral("обозначение")); it != end; ++it)
        designations << it->second.y0;
    std::sort(designations.begin(), designations.end());
    ASSERT_EQ(designations.size(), 2);
    const QList<double> order{top("Чертеж"), top("Масштаб"), top("Условные"), top("позволяют"), top("вновь"),
                              designations[0], designations[1]};
    for (qsizetype i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
    EXPECT_GT(top("части"), designations[0]);

    // The free area: inside the frame by 1 mm, under the title box, above the caption.
    EXPECT_EQ(f.x1, 236 + 24);
    EXPECT_EQ(f.x2, 4724 - 24);
    EXPECT_NEAR(f.y2 / 600.0 * 25.4, scaleL.y0, 1);
    EXPECT_NEAR(f.y1 / 600.0 * 254, rows[3], 2);
    EXPECT_EQ(f.title, kTitle);
}

TEST_F(PreviewFrame, PenSignsAndOutputsOnARecordingJob) {
    Record();
    doc->setForeColor(0x0000FF);
    doc->setFillStyle(3);
    const Frame f = Draw(SignsOf({1, 3, 600, 900}));
    EXPECT_EQ(doc->FontSize(), 12);
    EXPECT_FALSE(doc->FontBold());
    EXPECT_EQ(doc->FillColor(), 0xFFFFFF);
    EXPECT_EQ(doc->ForeColor(), 0x0000FF);
    EXPECT_EQ(doc->FillStyle(), 3);
    // Outer frame, title box and inner frame, 5 dots wide at 600 dpi.
    const auto frames = FramePen(5);
    ASSERT_EQ(frames.size(), 3);
    const QRectF title = frames[1].path.boundingRect();
    EXPECT_EQ(f.y1, title.bottom() + 1 + 24);
    // The point sign touches the right edge of the sign column: centred at 28.25 mm.
    const auto circles = OfKind(log, QStringLiteral("ellipse"));
    ASSERT_EQ(circles.size(), 1);
    EXPECT_NEAR(circles[0].path.boundingRect().center().x(), 28.25 / 25.4 * 600, 1.5);
    doc->EndDoc();

    // 1 pixel on the preview page (under 5 pixels a millimetre).
    Record(96);
    Draw(SignsOf({1}));
    EXPECT_EQ(FramePen(1).size(), 3);
    doc->EndDoc();
}

TEST_F(PreviewFrame, EmptyLegendCompactKindsAndDesignations) {
    Record();
    Frame f = Draw(Signs());
    const auto heading = [&] {
        for (const Primitive& p : OfKind(log, QStringLiteral("text")))
            if (p.text.contains(QStringLiteral("Условные"))) return p;
        return Primitive();
    };
    // The heading's foot 3 mm above the inner frame's foot (6780 - 24 dots).
    const double descent = preview_test::MetricsAt(heading().font, 600).descent();
    EXPECT_NEAR(heading().at.y() + descent, 6780 - 24 - 0.3 / 2.54 * 600, 2);

    // Kind 40: no gap, no inner frame, 13 points, the caption framed in the first sign's colour.
    PolAPI::state().bytChertegKind = 40;
    log.clear();
    doc->setFontBold(false);
    f = Draw(SignsOf({3, 4}));
    EXPECT_EQ(FramePen(5).size(), 2);
    EXPECT_EQ(f.x1, 236);
    const auto texts = OfKind(log, QStringLiteral("text"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts[0].text, kTitle);
    EXPECT_EQ(texts[0].font.pointSize(), 13);
    EXPECT_FALSE(texts[0].font.bold());
    bool redCaptionFrame = false;
    for (const Primitive& p : OfKind(log, QStringLiteral("rect")))
        redCaptionFrame |= p.pen.color() == QColor(255, 0, 0) && p.brush.style() == Qt::NoBrush;
    EXPECT_TRUE(redCaptionFrame);
    // Without signs the caption's frame is black.
    log.clear();
    Draw(Signs());
    bool blackCaptionFrame = false;
    for (const Primitive& p : FramePen(1)) blackCaptionFrame |= p.pen.color() == QColor(0, 0, 0);
    EXPECT_TRUE(blackCaptionFrame);
    PolAPI::state().bytChertegKind = 0;

    // A designation wider than the sign column runs across both columns; a ceasing one is
    // italic and underlined, and neither stays so.
    Signs signs = SignsOf({600, 800});
    signs.Item(1)->strTitleText = QStringLiteral("ЗУ1(1)-очень-длинное");
    signs.Item(2)->strTitleText = QStringLiteral(":5");
    log.clear();
    Draw(signs);
    const double N = 1.4 / 2.54 * 600;
    bool wide = false, ceasing = false;
    for (const Primitive& p : OfKind(log, QStringLiteral("text"))) {
        if (p.text.startsWith(QStringLiteral("ЗУ1(1)-очень-длинное - обозначение"))) wide = std::abs(p.at.x() - N) < 2;
        if (p.text == QStringLiteral(":5")) ceasing = p.font.italic() && p.font.underline();
    }
    EXPECT_TRUE(wide);
    EXPECT_TRUE(ceasing);
    EXPECT_FALSE(doc->FontItalic());
    EXPECT_FALSE(doc->FontUnderline());

    // A legend taller than the sheet grows upwards over the drawing field, and the free area's
    // foot with it.
    Signs many;
    for (int i = 0; i < 30; ++i) many.Add(SignsOf({1, 3}).Item(1 + i % 2));
    f = Draw(many);
    EXPECT_LT(f.y2, f.y1);

    // A long title comes back wrapped, in a box tall enough for its lines.
    const QString longTitle = QString(QStringLiteral("Схема расположения земельных участков ")).repeated(8);
    f = Draw(Signs(), longTitle);
    EXPECT_GE(f.title.count(u'\r'), 2);
    doc->setFontSize(15);
    doc->setFontBold(true);
    const float lines = doc->ScaleY(doc->TextHeight(f.title), 7, 3);
    EXPECT_GE(f.y1 - (236 + 24), lines + 2 * 24 - 1);
    doc->EndDoc();
}

TEST_F(PreviewFrame, AFailureLeavesTheDocumentAsAFrameDoes) {
    doc->StartDoc();
    doc->setForeColor(0x00FF00);
    doc->setFillStyle(4);
    bool thrown = false;
    QObject::connect(doc.get(), &PrintPreviewDocument::PropertyChanged, [&](const QString& key) {
        if (key == QStringLiteral("FontItalic") && !thrown) {
            thrown = true;
            throw AppError(Err::InvalidCall, QStringLiteral("обработчик отказал"));
        }
    });
    EXPECT_EQ(testing_support::ErrorOf([&] { Draw(SignsOf({1, 800})); }), Err::InvalidCall);
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(PolAPI::SessionOpen());
    EXPECT_EQ(doc->ForeColor(), 0x00FF00);
    EXPECT_EQ(doc->FillStyle(), 4);
    EXPECT_EQ(doc->FontSize(), 12);
    EXPECT_FALSE(doc->FontBold());
    EXPECT_FALSE(doc->FontItalic());
    EXPECT_FALSE(doc->FontUnderline());
    EXPECT_EQ(doc->FillColor(), 0xFFFFFF);
    // The page goes on being drawn.
    doc->DrawLine(1, 1, 5, 1);
    doc->EndDoc();
    EXPECT_LT(qGray(doc->FullPage().pixel(100, 38)), 100);
}

TEST_F(PreviewFrame, SheetOnThePreviewPageMatchesItsReference) {
    doc->StartDoc();
    Draw(SignsOf({1, 2, 3, 4, 5100, 600, 10000}));
    doc->EndDoc();
    EXPECT_TRUE(render_test::MatchesReference(doc->FullPage(), QStringLiteral("preview_sheet_frame"), 8, 40));
}

}  // namespace
