// The print preview viewer's arithmetic in twips: page sizes and places per zoom, the bars and
// their ranges, the kept offsets, the drag, keys, zoom steps, pointer positions, thumbnail rows,
// the page label and the Go-to answer.

#include <gtest/gtest.h>

#include <QLocale>

#include "controls/preview/preview_geometry.h"

using PrintPreviewView::Geometry;
using PrintPreviewView::KeyAction;

namespace {

constexpr double kTwipsPerCm = 566.9291338583;
// An A4 portrait page: its size in twips, and its stored image (794 × 1123 pixels) in twips.
const QSizeF kA4(21 * kTwipsPerCm, 29.7 * kTwipsPerCm);
const QSize kA4Image(794 * 15, 1123 * 15);

Geometry View(qint32 zoom) {
    Geometry g;
    g.viewPort = QSize(9000, 6000);
    g.zoom = zoom;
    return g;
}

TEST(PreviewGeometry, PagesAtEachZoom) {
    struct Case {
        qint32 zoom;
        QRect page;
        bool h, v;
        double koef;
    };
    // A 9,000 × 6,000 view port, bars 255 thick, a fresh view (bars at their design minimum 0).
    const Case cases[] = {
        // 50 %: taller than the port, narrower: a vertical bar, centred across, top at offset 0.
        {0, QRect(1524, 0, 5953, 8419), false, true, 0.5},
        // 75 %: the vertical bar makes the width overflow too: both bars, corner at (0, 0).
        {1, QRect(0, 0, 8929, 12628), true, true, 0.75},
        // 100 %: the stored image, pixel for pixel.
        {2, QRect(0, 0, 11910, 16845), true, true, 1},
        {3, QRect(0, 0, 17858, 25257), true, true, 1.5},
        {4, QRect(0, 0, 23811, 33676), true, true, 2},
        // Whole page: fitted into the height less a bar, centred, no bars.
        {5, QRect(2469, 128, 4062, 5745), false, false, 0.0},
        // Page width: the inner width less the bar and 60; never a horizontal bar.
        {6, QRect(0, 0, 8655, 12241), false, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        Geometry g = View(c.zoom);
        ASSERT_TRUE(g.ShowPage(kA4, kA4Image));
        EXPECT_EQ(g.page, c.page);
        EXPECT_EQ(g.hBar.visible, c.h);
        EXPECT_EQ(g.vBar.visible, c.v);
        EXPECT_EQ(g.cornerShown, c.h && c.v);
        EXPECT_EQ(g.Shadow(), QRect(c.page.left() + 15, c.page.top() + 15, c.page.width() + 15, c.page.height() + 15));
        if (c.zoom < 5) {
            EXPECT_DOUBLE_EQ(g.ZoomKoef(kA4Image.width(), kTwipsPerCm), c.koef);
        }
    }
    // Whole page: the shown width over the page's own, the width rounded to 0.01 cm.
    Geometry whole = View(5);
    whole.ShowPage(kA4, kA4Image);
    EXPECT_DOUBLE_EQ(whole.ZoomKoef(kA4Image.width(), kTwipsPerCm), 7.16 / (11910 / kTwipsPerCm));
    Geometry thumbs = View(7);
    EXPECT_FALSE(thumbs.ShowPage(kA4, kA4Image));
    EXPECT_EQ(thumbs.ZoomKoef(kA4Image.width(), kTwipsPerCm), 1);
}

TEST(PreviewGeometry, BarsRangesAndTheCorner) {
    Geometry g = View(1);
    g.ShowPage(kA4, kA4Image);
    // The view port less the bars (8,745 × 5,745), less 60 more.
    EXPECT_EQ(g.hBar.rect, QRect(0, 5685, 8685, 255));
    EXPECT_EQ(g.vBar.rect, QRect(8685, 0, 255, 5685));
    EXPECT_EQ(g.corner, QRect(8685, 5685, 255, 255));
    // |8,929 − 9,000 + 700| / 10 and |12,628 − 6,000 + 500| / 10; steps a tenth and a fifth.
    EXPECT_EQ(std::tie(g.hBar.min, g.hBar.max, g.hBar.smallChange, g.hBar.largeChange), std::make_tuple(-25, 63, 6, 13));
    EXPECT_EQ(std::tie(g.vBar.min, g.vBar.max, g.vBar.smallChange, g.vBar.largeChange), std::make_tuple(-25, 713, 71, 143));
}

TEST(PreviewGeometry, KeptOffsetsDragsAndPagesBetweenSizes) {
    int scrolls = 0;
    Geometry g = View(0);
    g.afterUserScroll = [&] { ++scrolls; };
    g.ShowPage(kA4, kA4Image);
    // A drag snaps to whole bar units; the next page keeps the offset.
    g.DragBy(25, -1234);
    EXPECT_EQ(g.page.topLeft(), QPoint(1524, -1230));  // no horizontal bar: across it stays
    EXPECT_EQ(g.vBar.value, 123);
    EXPECT_GT(scrolls, 0);
    g.DragRelease();
    g.ShowPage(kA4, kA4Image);
    EXPECT_EQ(g.page.top(), -1230);
    // Clamped to the range: 50 % reaches 2,920 twips down.
    g.DragBy(0, -9000);
    EXPECT_EQ(g.scrollTop, 2920);
    g.ShowPage(kA4, kA4Image);
    EXPECT_EQ(g.page.top(), -2920);
    // A page that fits moves nowhere when dragged.
    Geometry fits = View(5);
    fits.ShowPage(kA4, kA4Image);
    fits.DragBy(500, 500);
    EXPECT_EQ(fits.page.topLeft(), QPoint(2469, 128));
    // A page between the port less a bar and the port itself: no bars, its corner at the bars'
    // minimum × −10 (−25 once both bars have been shown).
    Geometry between = View(1);
    between.ShowPage(kA4, kA4Image);
    between.zoom = 2;
    ASSERT_TRUE(between.ShowPage(QSizeF(8800, 5800), QSize(8800, 5800)));
    EXPECT_FALSE(between.hBar.visible || between.vBar.visible);
    EXPECT_EQ(between.page, QRect(250, 250, 8800, 5800));
    // A port lower than 180 twips shows nothing.
    g.viewPort = QSize(9000, 179);
    EXPECT_FALSE(g.ShowPage(kA4, kA4Image));
    EXPECT_FALSE(g.pageShown);
}

TEST(PreviewGeometry, KeysAndZoomSteps) {
    Geometry g = View(0);  // only a vertical bar
    g.ShowPage(kA4, kA4Image);
    EXPECT_EQ(g.KeyReleased(PrintPreviewView::kKeyDown), KeyAction::None);
    EXPECT_EQ(g.vBar.value, 29);
    EXPECT_EQ(g.KeyReleased(PrintPreviewView::kKeyUp), KeyAction::None);
    EXPECT_EQ(g.KeyReleased(PrintPreviewView::kKeyUp), KeyAction::None);
    EXPECT_EQ(g.vBar.value, -25);  // not below the minimum
    EXPECT_EQ(g.KeyReleased(PrintPreviewView::kKeyPageDown), KeyAction::Next);
    EXPECT_EQ(g.KeyReleased(PrintPreviewView::kKeyPageUp), KeyAction::Previous);
    EXPECT_EQ(g.KeyReleased(PrintPreviewView::kKeyG), KeyAction::GoTo);
    EXPECT_EQ(g.KeyReleased('A'), KeyAction::None);
    Geometry whole = View(5);  // no bars: Up and Down turn pages
    whole.ShowPage(kA4, kA4Image);
    EXPECT_EQ(whole.KeyReleased(PrintPreviewView::kKeyUp), KeyAction::Previous);
    EXPECT_EQ(whole.KeyReleased(PrintPreviewView::kKeyDown), KeyAction::Next);

    // In from every mode and out from every mode.
    const std::optional<qint32> in[] = {1, 2, 3, 4, std::nullopt, 4, 4, 4};
    const std::optional<qint32> out[] = {std::nullopt, 0, 1, 2, 3, 4, 5, 6};
    for (qint32 z = 0; z < 8; ++z) {
        EXPECT_EQ(Geometry::ZoomIn(z), in[z]) << z;
        EXPECT_EQ(Geometry::ZoomOut(z), out[z]) << z;
    }
}

TEST(PreviewGeometry, PointerPositionsHoldAtEveryZoom) {
    // An A3 landscape page; the point 10.5 cm across, 7.25 cm down.
    const QSize a3Image(1587 * 15, 1123 * 15);
    const QSizeF a3(42 * kTwipsPerCm, 29.7 * kTwipsPerCm);
    const QPointF point(10.5, 7.25);
    for (const qint32 zoom : {0, 2, 4, 5, 6}) {
        SCOPED_TRACE(zoom);
        Geometry g = View(zoom);
        ASSERT_TRUE(g.ShowPage(a3, a3Image));
        // The pointer over the shown page, in centimetres of the page as shown.
        const double sx = g.page.width() / double(a3Image.width()), sy = g.page.height() / double(a3Image.height());
        const QPointF at = g.PagePosition(point.x() * sx, point.y() * sy, a3Image, kTwipsPerCm);
        EXPECT_NEAR(at.x(), point.x(), 0.0101);
        EXPECT_NEAR(at.y(), point.y(), 0.0101);
    }
}

TEST(PreviewGeometry, ThumbnailRows) {
    const QSize a4(2100, 2970);  // 21 × 29.7 cm at 100 twips a centimetre
    // One page in a port 2 × 2,970 + 150 wide: x = 150, centred in its 2,970 cell.
    auto one = Geometry::LayOutThumbnails({a4}, 2 * 2970 + 150, 0);
    EXPECT_EQ(one.at, (std::vector<QPoint>{QPoint(585, 0)}));
    EXPECT_EQ(one.rowBreaks, 0);
    // Narrower: row 0 stays empty and every page starts a row of its own.
    auto narrow = Geometry::LayOutThumbnails({a4, a4}, 2 * 2970 + 149, 0);
    EXPECT_EQ(narrow.at, (std::vector<QPoint>{QPoint(585, 3020), QPoint(585, 6040)}));
    // Landscape beside portrait: equal cells sized by the first page.
    auto mixed = Geometry::LayOutThumbnails({a4, QSize(2970, 2100)}, 20000, 0);
    EXPECT_EQ(mixed.at, (std::vector<QPoint>{QPoint(585, 0), QPoint(150 + 2970 + 50, 435)}));
    // Fifty rows lie apart, far past 32,767 twips; the bar's value scrolls by whole cells.
    const std::vector<QSize> fifty(50, a4);
    auto many = Geometry::LayOutThumbnails(fifty, 3000, 0);
    for (int i = 1; i < 50; ++i) EXPECT_EQ(many.at[i].y() - many.at[i - 1].y(), 3020) << i;
    EXPECT_EQ(Geometry::LayOutThumbnails(fifty, 3000, 2).at[0].y(), 3020 - 2 * 2970);

    // Ten rows where two fit (5,970 / 2,970 rounded): the bar shows, its maximum 10 \ 2 + 1.
    Geometry g = View(7);
    g.viewPort = QSize(3000 + 30, 6000);
    g.ThumbnailBar(std::vector<QSize>(10, a4));
    EXPECT_TRUE(g.vBar.visible);
    EXPECT_EQ(g.vBar.max, 6);
    EXPECT_EQ(g.vBar.rect, QRect(3000 - 255, 0, 255, 5970));
    Geometry wide = View(7);
    wide.ThumbnailBar({a4});
    EXPECT_FALSE(wide.vBar.visible);
}

TEST(PreviewGeometry, LabelsSizesAndGoTo) {
    EXPECT_EQ(PrintPreviewView::PageLabel(2, 5), QStringLiteral(" 2/ 5"));
    EXPECT_EQ(PrintPreviewView::MinimumSize(0), QSize(4000, 4000));
    EXPECT_EQ(PrintPreviewView::MinimumSize(3), QSize(6000, 4000));
    EXPECT_TRUE(PrintPreviewView::PositionLabelFits(6000, 2000, 150));
    EXPECT_FALSE(PrintPreviewView::PositionLabelFits(5000, 1600, 150));

    struct Case {
        const char* answer;
        std::optional<qint16> index;
    };
    const Case cases[] = {{"3", 2}, {"9", 4}, {"2.6", 2}, {"-1", std::nullopt}, {"0", std::nullopt},
                          {"", std::nullopt}, {"страница", std::nullopt}, {"3 стр", 2}};
    for (const Case& c : cases) EXPECT_EQ(PrintPreviewView::GoToIndex(QString::fromUtf8(c.answer), 4), c.index) << c.answer;

    const QLocale kept;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(PrintPreviewView::PointerText(QPointF(3.5, 10.25), 7), QStringLiteral("X:3,50cm Y:10,25cm "));
    EXPECT_EQ(PrintPreviewView::PointerText(QPointF(1234.5, 0), 5), QStringLiteral("X:1234,50in Y:0,00in "));
    QLocale::setDefault(kept);
}

}  // namespace
