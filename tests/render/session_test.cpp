// The drawing session: pen width by resolution, the sheet pens' dashes, the arrow cap, colours,
// fills; and the basemap layer's blit.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "render/polapi.h"
#include "model/print/print_user.h"
#include "model/records/records.h"
#include "render/labels.h"
#include "render/raster.h"
#include "render_util.h"

using namespace render_test;

namespace {

class Session : public ::testing::Test {
protected:
    void SetUp() override { PolAPI::ResetState(); }
    void TearDown() override { PolAPI::ResetState(); }
};

// Black pixels along the middle row of a line drawn across the image with the pen.
int InkAlongLine(PolAPI::Pen pen) {
    QImage img = MakeImage(200, 20);
    SetView(img, 1, 0, 0);
    QPainter painter(&img);
    PolAPI::InitGdip(painter, 1);
    painter.setPen(PolAPI::SessionPen(pen));
    painter.drawLine(0, 10, 199, 10);
    PolAPI::FreeGdip();
    painter.end();
    int ink = 0;
    for (int x = 0; x < 200; ++x)
        if (qGray(img.pixel(x, 10)) < 128 || qRed(img.pixel(x, 10)) > qGreen(img.pixel(x, 10)) + 100) ++ink;
    return ink;
}

}  // namespace

TEST_F(Session, PenWidthIsFifthOfAMillimetreAtLeastOnePixel) {
    struct Case {
        double pixelsPerMM;
        qint32 width;
    };
    for (const Case& c : {Case{96 / 25.4, 1}, Case{2.5, 1}, Case{600 / 25.4, 5}}) {
        QImage img = MakeImage(10, 10);
        SetView(img, 1, 0, 0);
        Servis::view().dblPixelsPerMMY = c.pixelsPerMM;
        QPainter painter(&img);
        PolAPI::InitGdip(painter, 0);
        EXPECT_EQ(PolAPI::state().lngPenWidth, c.width) << c.pixelsPerMM;
        EXPECT_EQ(PolAPI::SessionPen(PolAPI::Pen::Line).width(), c.width);
        PolAPI::FreeGdip();
    }
}

TEST_F(Session, ComplexWorksDrawTheCeasingDashesSolidButKeepThePartDashes) {
    struct Case {
        PolAPI::Pen pen;
        quint8 projectType;
        bool dashed;
    };
    PolAPI::state().blnCherteg = true;
    for (const Case& c : {Case{PolAPI::Pen::BlackDash, 4, false}, Case{PolAPI::Pen::RedDash, 4, false},
                          Case{PolAPI::Pen::BlackDashSub, 4, true}, Case{PolAPI::Pen::RedDashSub, 4, true},
                          Case{PolAPI::Pen::BlackDash, 0, true}, Case{PolAPI::Pen::RedDash, 0, true}}) {
        Servis::project().bytProjectType = c.projectType;
        const int ink = InkAlongLine(c.pen);
        if (c.dashed) {
            EXPECT_LT(ink, 190) << int(c.pen) << " type " << int(c.projectType);
        }
        else EXPECT_GE(ink, 198) << int(c.pen) << " type " << int(c.projectType);
    }
}

TEST_F(Session, ArrowCapIsHalvedWhenComposingForThePreview) {
    QImage img = MakeImage(10, 10);
    SetView(img, 1, 0, 0);
    auto& s = PolAPI::state();
    s.blnCherteg = true;
    const double ppm = Servis::view().dblPixelsPerMMY;
    for (const auto& [unit, height, width] :
         {std::tuple{ppm, 2 * ppm, 0.75 * ppm}, std::tuple{ppm * 2, 8 * ppm, 3 * ppm}}) {
        s.dblDashUnit = unit;
        QPainter painter(&img);
        PolAPI::InitGdip(painter, 1);
        EXPECT_DOUBLE_EQ(s.arrowHeight, height);
        EXPECT_DOUBLE_EQ(s.arrowWidth, width);
        PolAPI::FreeGdip();
    }
}

TEST_F(Session, ColoursPixelsPerPointAndFills) {
    EXPECT_EQ(PolAPI::ColorToARGB(255, 255), 0xFFFF0000u);
    EXPECT_EQ(PolAPI::ColorToARGB(0x123456, 7), 0x07563412u);
    try {
        PolAPI::ColorToARGB(-2147483643, 255);
        FAIL() << "a system colour code converts";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Err::Overflow);
    }
    EXPECT_DOUBLE_EQ(PolAPI::GetPixelsPerPoint(nullptr), 4.0 / 3.0);
    QImage img = MakeImage(4, 4);
    EXPECT_DOUBLE_EQ(PolAPI::GetPixelsPerPoint(&img), 96.0 / 72.0);

    QPainter painter(&img);
    PolAPI::FillBackground(painter, 4, 4, -1);
    painter.end();
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));
    painter.begin(&img);
    PolAPI::FillBackground(painter, 4, 4, 0);
    painter.end();
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 0));
}

TEST_F(Session, OutputIsClippedToTheViewAndTheMemoryLayerHasItsSize) {
    QImage img = MakeImage(100, 100);
    SetView(img, 1, 0, 0);
    Servis::view().ViewWidth = 50 / Servis::view().dblPixelsPerMMX;
    QPainter painter(&img);
    PolAPI::InitGdip(painter, 0);
    painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    PolAPI::FreeGdip();
    painter.end();
    EXPECT_EQ(img.pixel(40, 50), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(60, 50), qRgb(255, 255, 255));
    PolAPI::CreateMemDC();
    EXPECT_EQ(PolAPI::state().memLayer.size(), QSize(50, 100));
}

TEST_F(Session, RasterLayerBlendsCopiesKeysAndTurns) {
    QImage img = MakeImage(100, 80);
    SetView(img, 1, 0, 0);
    PolAPI::CreateMemDC();
    QImage& layer = PolAPI::state().memLayer;
    ASSERT_EQ(layer.size(), QSize(100, 80));
    layer.fill(QColor(1, 2, 3));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) layer.setPixelColor(x, y, Qt::red);
    layer.setPixelColor(50, 40, QColor(0, 0, 255, 0));  // transparent in the layer's own alpha

    struct Case {
        const char* what;
        bool stretch;
        quint8 alpha;
        qint32 key;
        double angle;
        QPoint probe;
        QColor expected;
    };
    const Case cases[] = {
        {"whole layer one to one, own alpha", false, 0, PolAPI::kRasterDefault, 0, QPoint(5, 5), Qt::red},
        {"own alpha keeps the target", false, 0, PolAPI::kRasterDefault, 0, QPoint(50, 40), Qt::white},
        {"half opacity", false, 128, PolAPI::kRasterDefault, 0, QPoint(5, 5), QColor(255, 127, 127)},
        {"copy", true, 0, PolAPI::kRasterDefault, 0, QPoint(50, 50), QColor(1, 2, 3)},
        {"key colour left out", true, 0, 0x030201, 0, QPoint(50, 50), Qt::white},
        {"key colour, the rest copied", true, 0, 0x030201, 0, QPoint(5, 5), Qt::red},
        {"turned 90 degrees about the centre", false, 0, PolAPI::kRasterDefault, 90, QPoint(15, 84), Qt::red},
    };
    for (const Case& c : cases) {
        QImage target = MakeImage(100, 100);
        QPainter painter(&target);
        PolAPI::DrawRaster(painter, 0, 0, 0, 0, layer, 0, 0, 0, 0, c.angle, false, c.stretch, c.alpha,
                           PolAPI::kRasterDefault, PolAPI::kRasterDefault, c.key);
        EXPECT_TRUE(painter.transform().isIdentity()) << c.what;
        EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver) << c.what;
        painter.end();
        const QColor got = target.pixelColor(c.probe);
        EXPECT_NEAR(got.red(), c.expected.red(), 2) << c.what;
        EXPECT_NEAR(got.green(), c.expected.green(), 2) << c.what;
        EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << c.what;
    }
}

// Texts are placed by their top-left corner, fonts sized by their cell height.
TEST_F(Session, TextsSitBelowAndRightOfTheirPositionInCellHighFonts) {
    UseDejaVu();
    QImage img = MakeImage(200, 100);
    SetView(img, 1, 0, 0);
    QPainter painter(&img);
    PolAPI::InitGdip(painter, 0);
    EXPECT_EQ(PolAPI::FontCellPixels(0), 11);  // 8 points at 96 dpi
    const QFont font = PolAPI::CreateRotatedFont(false, false, false, 20);
    const QFontMetricsF fm(font);
    EXPECT_NEAR(fm.ascent() + fm.descent(), 27, 1.0);  // round(20 * 4/3)
    {
        PolAPI::FontScope scope(font, 0);
        PolAPI::TextOut(painter, 50, 40, QStringLiteral("ЖЖ"));
        const QRect r = PolAPI::DrawTextAt(painter, QStringLiteral("Ж"), 120, 10, 0, 0, 0, false);
        EXPECT_EQ(r.topLeft(), QPoint(120, 10));
    }
    PolAPI::FreeGdip();
    painter.end();
    int top = 1000, left = 1000;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 110; ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    EXPECT_GE(top, 40);
    EXPECT_LE(top, 40 + 27 / 2);
    EXPECT_GE(left, 50);

    // A user's text object other than type 1000 is neither drawn nor registered.
    Recorder rec;
    PolAPI::state().printView = &rec;
    const auto other = tavPrintObjectUser::Create();
    other->objPrintObject->TypeObject = 999;
    other->objPrintObject->Text = QStringLiteral("x");
    QPainter p2(&img);
    PolAPI::InitGdip(p2, 3);
    PolAPI::DrawPrintText(p2, *other);
    EXPECT_TRUE(rec.items.isEmpty());
    other->objPrintObject->TypeObject = 1000;
    PolAPI::DrawPrintText(p2, *other);
    PolAPI::FreeGdip();
    ASSERT_EQ(rec.items.size(), 1);
    EXPECT_EQ(rec.items[0].kind, QStringLiteral("text"));
}

// Text extents are kept by font and text: measured in turn in fonts that differ by size, weight,
// slant or underline alone, every text keeps the width of its own font.
TEST_F(Session, TextExtentsAreEachFontsOwn) {
    UseDejaVu();
    const QFont plain = PolAPI::CreateRotatedFont(false, false, false, 10);
    QFont bold = plain;
    bold.setBold(true);
    const QFont italic = PolAPI::CreateRotatedFont(false, true, false, 10);
    const QFont large = PolAPI::CreateRotatedFont(false, false, false, 20);
    const QFont underlined = PolAPI::CreateRotatedFont(true, false, false, 10);
    const QStringList texts = {QStringLiteral("н1"), QStringLiteral("н12345"), QStringLiteral("WWWW"), QString()};
    for (int round = 0; round < 2; ++round)
        for (const QFont& font : {plain, bold, large, italic, underlined, plain})
            for (const QString& text : texts) {
                PolAPI::FontScope scope(font, 0);
                const QFontMetricsF fm(font);
                const QSize want(Servis::RoundPixel(fm.horizontalAdvance(text)), Servis::RoundPixel(fm.ascent() + fm.descent()));
                EXPECT_EQ(PolAPI::TextExtent(text), want) << text.toStdString() << ' ' << font.toString().toStdString();
            }
}

// The fonts made are kept by what each is made of: asked in turn for fonts that differ by face,
// pixels per point, height or one style alone, each is the font made anew for its own values.
TEST_F(Session, FontsMadeAreEachValuesOwn) {
    UseDejaVu();
    struct Case {
        const char* face;
        double pixelsPerPoint;
        double height;
        bool underline, italic, bold;
    };
    const Case cases[] = {
        {"DejaVu Sans", 4.0 / 3, 10, false, false, false}, {"DejaVu Sans", 4.0 / 3, 10, true, false, false},
        {"DejaVu Sans", 4.0 / 3, 10, false, true, false},  {"DejaVu Sans", 4.0 / 3, 10, false, false, true},
        {"DejaVu Sans", 4.0 / 3, 12, false, false, false}, {"DejaVu Sans", 600.0 / 72, 10, false, false, false},
        {"DejaVu Sans", 4.0 / 3, 0, false, false, false},  {"Sans", 4.0 / 3, 10, false, false, false},
    };
    const auto make = [](const Case& c) {
        Servis::settings().poleFontName = QString::fromLatin1(c.face);
        PolAPI::state().sngPixelsPerPoint = c.pixelsPerPoint;
        return PolAPI::CreateRotatedFont(c.underline, c.italic, c.bold, c.height);
    };
    QList<QFont> anew;
    for (const Case& c : cases) {
        PolAPI::ForgetFonts();
        anew << make(c);
    }
    for (qsizetype i = 1; i < anew.size(); ++i) ASSERT_NE(anew[i], anew[0]) << i;
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < anew.size(); ++i) {
            SCOPED_TRACE(i);
            const QFont font = make(cases[i]);
            EXPECT_EQ(font, anew[i]);
            EXPECT_EQ(font.pixelSize(), anew[i].pixelSize());
        }
}

TEST_F(Session, MaskOutsideRectWhitensTheMarginsOnly) {
    QImage img = MakeImage(20, 20, Qt::black);
    QPainter painter(&img);
    PolAPI::MaskOutsideRect(painter, 20, 20, QRect(QPoint(5, 6), QPoint(14, 15)));
    painter.end();
    EXPECT_EQ(img.pixel(4, 10), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 10), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(14, 10), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(15, 10), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(10, 6), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10, 15), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10, 16), qRgb(255, 255, 255));
}
