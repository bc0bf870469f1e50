// Shapes and pictures: what each draws, with which pen and brush, on a recording print job at
// 600 dpi and on the 96-dpi preview page; the settings every shape leaves behind, also after a
// failure; pictures by size, raster operation and box, on the page and in a PDF.

#include <gtest/gtest.h>

#include <QPicture>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "preview_util.h"
#include "recording.h"
#include "render/render_util.h"
#include "support/errors.h"

using preview_test::kDots;
using preview_test::OfKind;
using preview_test::Primitive;
using testing_support::ErrorOf;

namespace {

bool Black(QRgb c) { return qGray(c) < 100; }

class PreviewShapes : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::UseDejaVu();
        doc = preview_test::StartedDocument();
    }
    // Printer mode on a recording job; the page's own background is left out of the log.
    void Record() {
        preview_test::RecordInto(*doc, &log);
        doc->StartDoc();
        log.clear();
    }
    struct Settings {
        qint32 fore, fill;
        qint16 fillStyle, drawStyle, drawWidth;
        bool operator==(const Settings&) const = default;
    };
    Settings Now() const {
        return {doc->ForeColor(), doc->FillColor(), doc->FillStyle(), doc->DrawStyle(), doc->DrawWidth()};
    }

    std::unique_ptr<PrintPreviewDocument> doc;
    QList<Primitive> log;
};

TEST_F(PreviewShapes, RectanglesTakeTheirColoursForOneCall) {
    Record();
    doc->setForeColor(0x00FF00);
    doc->setDrawWidth(3);
    doc->setDrawStyle(1);
    doc->DrawRectangle(1, 1, 2, 1);
    ASSERT_EQ(log.size(), 1);
    const Primitive plain = log[0];
    EXPECT_EQ(plain.pen.color(), QColor(0, 255, 0));
    EXPECT_EQ(plain.pen.widthF(), 3);
    EXPECT_EQ(plain.pen.style(), Qt::DashLine);
    EXPECT_EQ(plain.brush.style(), Qt::NoBrush);
    // 1 cm is 236.2 dots: left 236, right 709 less the device's last column.
    EXPECT_EQ(plain.path.boundingRect(), QRectF(236, 236, 472, 235));

    log.clear();
    doc->DrawRectangle(1, 1, 4, 2, QStringLiteral("5mm"), QStringLiteral("5mm"), 255, -1, 0);
    ASSERT_EQ(log.size(), 1);
    const Primitive round = log[0];
    EXPECT_EQ(round.pen.color(), QColor(255, 0, 0));
    EXPECT_EQ(round.brush.style(), Qt::SolidPattern);
    EXPECT_EQ(round.brush.color(), QColor(255, 0, 0));
    // The corner ellipse is 5 mm (118 dots) across: its arc passes 17 dots in along the diagonal.
    const QPointF corner(236, 236);
    EXPECT_FALSE(round.path.contains(corner + QPointF(14, 14)));
    EXPECT_TRUE(round.path.contains(corner + QPointF(21, 21)));
    EXPECT_TRUE(round.path.contains(corner + QPointF(59, 2)));
    doc->EndDoc();
}

TEST_F(PreviewShapes, FillStylesAreQtPatterns) {
    Record();
    const Qt::BrushStyle expected[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,
                                       Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    for (qint32 style = 0; style < 8; ++style) {
        log.clear();
        doc->DrawRectangle(1, 1, 2, 2, 0, 0, 0, 255, style);
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].brush.style(), expected[style]) << style;
    }
    const Qt::PenStyle pens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    for (qint32 style = 0; style < 5; ++style) {
        log.clear();
        doc->DrawLine(1, 1, 2, 2, 2, 0, style);
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].pen.style(), pens[style]) << style;
    }
    doc->EndDoc();
}

TEST_F(PreviewShapes, EveryShapeLeavesTheSettingsAsItFoundThem) {
    struct Case {
        const char* name;
        std::function<void(PrintPreviewDocument&)> draw;
        std::function<void(PrintPreviewDocument&)> fail;
        int error;
    };
    const Case cases[] = {
        {"rectangle", [](auto& d) { d.DrawRectangle(1, 1, 2, 2, 0, 0, 255, 0xFF00, 6); },
         [](auto& d) { d.DrawRectangle(1, QStringLiteral("abc"), 2, 2, 0, 0, 255, 0xFF00, 0); }, Err::TypeMismatch},
        {"line", [](auto& d) { d.DrawLine(1, 1, 3, 3, 4, 255, 2); },
         [](auto& d) { d.DrawLine(1, 1, 3, QVariant(), 4, 255, 2); }, Err::InvalidCall},
        {"polyline", [](auto& d) { d.DrawPolyline(QStringLiteral("1 1,2 2,3 1"), 5, 255); },
         [](auto& d) { d.DrawPolyline(QStringLiteral("1 1,2"), 5, 255); }, Err::OutOfRange},
        {"polygon", [](auto& d) { d.DrawPolygon(QStringLiteral("1 1,2 2,3 1"), 255, 0xFF00, 4); },
         [](auto& d) { d.DrawPolygon(QStringLiteral("1 1,x 2,3 1"), 255, 0xFF00, 4); }, Err::TypeMismatch},
        {"circle", [](auto& d) { d.DrawCircle(3, 3, 1, 0, 0, 255, 0xFF00, 3, 0); },
         [](auto& d) { d.DrawCircle(3, 3, QStringLiteral("ширина"), 0, 0, 255, 0xFF00, 3, 0); }, Err::TypeMismatch},
        {"ellipse", [](auto& d) { d.DrawEllipse(1, 1, 4, 2, 0, 0, 255, 0xFF00, 3, 0); },
         [](auto& d) { d.DrawEllipse(1, 1, 0, 2, 0, 0, 255, 0xFF00, 3, 0); }, Err::DivisionByZero},
    };
    doc->StartDoc();
    doc->setForeColor(0x123456);
    doc->setFillColor(0x654321);
    doc->setFillStyle(1);
    doc->setDrawStyle(2);
    doc->setDrawWidth(3);
    const Settings before = Now();
    for (const Case& c : cases) {
        c.draw(*doc);
        EXPECT_TRUE(Now() == before) << c.name;
        EXPECT_EQ(ErrorOf([&] { c.fail(*doc); }), c.error) << c.name;
        EXPECT_TRUE(Now() == before) << c.name << " after a failure";
    }
    doc->EndDoc();
}

TEST_F(PreviewShapes, LinesPolylinesAndPolygons) {
    Record();
    doc->setCurrentX(3);
    doc->setCurrentY(4);
    doc->DrawLine(1, 1);
    ASSERT_EQ(log.size(), 1);
    EXPECT_NEAR(log[0].points[0].x(), 3 * kDots, 1);
    EXPECT_NEAR(log[0].points[0].y(), 4 * kDots, 1);
    EXPECT_NEAR(log[0].points[1].x(), 1 * kDots, 1);

    doc->setDrawWidth(3);
    doc->setDrawStyle(2);
    log.clear();
    doc->DrawLine(1, 1, 5, 1);
    doc->DrawLine(1, 1, 5, 1, 0);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].pen.widthF(), 1);
    EXPECT_EQ(log[0].pen.style(), Qt::SolidLine);
    EXPECT_EQ(log[1].pen.widthF(), 3);
    EXPECT_EQ(log[1].pen.style(), Qt::DotLine);
    EXPECT_FLOAT_EQ(doc->CurrentX().toFloat(), 5);  // the position ends at the end point

    log.clear();
    doc->DrawPolyline(QStringLiteral("1 1,2 2,3 1"));
    doc->DrawPolyline(QStringLiteral("1 1"));
    doc->DrawPolygon(QStringLiteral("1 1"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].kind, QStringLiteral("polyline"));
    EXPECT_EQ(log[0].points.size(), 3);  // two segments

    // Blanks after the commas and a doubled one: a polygon takes them, a polyline does not.
    log.clear();
    doc->setForeColor(0xFF0000);
    const QString loose = QStringLiteral("1 1, 2  2, 3 1");
    doc->DrawPolygon(loose);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].kind, QStringLiteral("polygon"));
    EXPECT_EQ(log[0].points.size(), 3);
    EXPECT_EQ(log[0].brush.style(), Qt::SolidPattern);
    EXPECT_EQ(log[0].brush.color(), QColor(0, 0, 255));
    EXPECT_EQ(ErrorOf([&] { doc->DrawPolyline(loose); }), Err::TypeMismatch);

    log.clear();
    doc->DrawCircle(3, 3, 1, 0, 0);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].kind, QStringLiteral("ellipse"));
    EXPECT_NEAR(log[0].path.boundingRect().width(), 2 * kDots, 1);
    doc->EndDoc();
}

TEST_F(PreviewShapes, EllipseInItsBoxOnThePage) {
    doc->StartDoc();
    doc->setFooter(QString());
    doc->DrawEllipse(0, 0, 4, 2);
    doc->EndDoc();
    const QImage& page = doc->FullPage();
    const double px = 96 / 2.54;
    const auto darkNear = [&](double x, double y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Black(page.pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy))) return true;
        return false;
    };
    EXPECT_TRUE(darkNear(4 * px - 1, 1 * px));  // the right end of the long half-axis
    EXPECT_TRUE(darkNear(2 * px, 2 * px - 1));  // the foot of the short one
    EXPECT_FALSE(darkNear(2 * px, 1 * px));     // unfilled
    EXPECT_FALSE(darkNear(4 * px - 1, 2 * px - 1));
}

TEST_F(PreviewShapes, APageWithoutPainterRaisesError) {
    PrintPreviewDocument bare(96);
    bare.setSendToPrinter(false);  // a page surface that has no page yet
    QList<std::pair<qint32, QString>> errors;
    QObject::connect(&bare, &PrintPreviewDocument::Error,
                     [&](qint32 id, const QVariant& text) { errors.append({id, text.toString()}); });
    bare.setForeColor(7);
    bare.DrawRectangle(1, 1, 2, 2, 0, 0, 255);
    bare.DrawPolyline(QStringLiteral("1 1,2 2"));
    bare.DrawPolygon(QStringLiteral("1 1,2 2,3 1"));
    EXPECT_EQ(errors, (QList<std::pair<qint32, QString>>{{1002, QStringLiteral("Error DrawRectangle")},
                                                         {1001, QStringLiteral("Error DrawPolyline")},
                                                         {1002, QStringLiteral("Error DrawPolygon")}}));
    EXPECT_EQ(bare.ForeColor(), 7);
}

// ---- pictures ----

QImage Bitmap(int width, int height, QColor colour) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour);
    img.setDotsPerMeterX(1000);  // ten pixels a centimetre
    img.setDotsPerMeterY(1000);
    return img;
}

TEST_F(PreviewShapes, PicturesBySize) {
    doc->StartDoc();
    const QImage img = Bitmap(100, 50, Qt::gray);  // 10 × 5 cm
    struct Case {
        QVariant width, height;
        float w, h;
    } cases[] = {{QStringLiteral("50%"), 0, 5, 5}, {0, 0, 10, 5}, {QStringLiteral("20mm"), 3, 2, 3}};
    for (const Case& c : cases) {
        doc->DrawPicture(img, 1, 2, c.width, c.height);
        doc->CalcPicture();
        EXPECT_FLOAT_EQ(doc->X1(), 1);
        EXPECT_FLOAT_EQ(doc->Y1(), 2);
        EXPECT_FLOAT_EQ(doc->X2() - doc->X1(), c.w) << c.width.toString().toStdString();
        EXPECT_FLOAT_EQ(doc->Y2() - doc->Y1(), c.h) << c.width.toString().toStdString();
    }
    doc->EndDoc();
}

TEST_F(PreviewShapes, AWhiteBitmapOverALineKeepsTheLine) {
    // The page: AND of the colours keeps the line, a plain copy covers it.
    const double px = 96 / 2.54;
    for (const qint32 opcode : {0x8800C6, 0xCC0020}) {
        doc->StartDoc();
        doc->setFooter(QString());
        doc->DrawLine(1, 3, 8, 3, 3);
        doc->DrawPicture(Bitmap(40, 20, Qt::white), 2, 2, 0, 0, opcode);
        doc->EndDoc();
        EXPECT_EQ(Black(doc->FullPage().pixel(static_cast<int>(4 * px), static_cast<int>(3 * px))), opcode == 0x8800C6)
            << std::hex << opcode;
    }

    // A PDF knows no raster operations: under AND the white of the bitmap is left out.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.pdf"));
    preview_test::PrintIntoPdf(*doc, path);
    doc->StartDoc();
    doc->setFooter(QString());
    doc->DrawLine(1, 3, 8, 3, 12);
    doc->DrawPicture(Bitmap(40, 20, Qt::white), 2, 2);
    doc->EndDoc();
    QProcess p;
    const QString prefix = dir.filePath(QStringLiteral("picture"));
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage pdf(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(pdf.isNull());
    EXPECT_TRUE(Black(pdf.pixel(400, 300)));  // 4 cm, 3 cm under the white bitmap
    EXPECT_FALSE(Black(pdf.pixel(400, 250)));
}

TEST_F(PreviewShapes, ABitmapIsCombinedADrawingIsNot) {
    Record();
    QPicture drawing;
    {
        QPainter p(&drawing);
        p.drawRect(0, 0, 50, 50);
    }
    doc->DrawPicture(drawing, 1, 1, 2, 2);
    QImage marked = Bitmap(10, 10, Qt::white);
    marked.setPixel(3, 3, qRgb(0, 0, 0));
    doc->DrawPicture(marked, 1, 1, 2, 2);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].mode, QPainter::CompositionMode_SourceOver);
    EXPECT_NEAR(log[0].path.boundingRect().width(), 2 * kDots, 0.05 * 2 * kDots);  // scaled into its box
    EXPECT_EQ(log[1].kind, QStringLiteral("image"));
    EXPECT_NEAR(log[1].rect.left(), kDots, 1);
    EXPECT_EQ(qAlpha(log[1].image.pixel(0, 0)), 0);  // white under AND leaves the page as it is
    EXPECT_EQ(log[1].image.pixel(3, 3), qRgb(0, 0, 0));
    doc->EndDoc();
}

}  // namespace
