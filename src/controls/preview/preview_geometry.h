#pragma once
// The print preview viewer's arithmetic, apart from any widget: where the shown page lies in the
// grey view port at each zoom, which scroll bars it needs with their ranges and steps, the kept
// scroll offsets and their clamping, the drag, the keys' bar steps, the zoom steps, the pointer's
// page position, the thumbnail rows, the page label and the navigation bar's minimum size.
//
// Every position and size is in twips (15 a pixel at 96 dpi), in the view port's own coordinates;
// a scroll-bar unit is 10 twips, so a bar value v puts the page's edge at −10·v. The widget maps
// these to pixels and does nothing of its own but paint.
//
// What holds: the page picture and its shadow always sit 15 twips apart; a visible bar's value is
// the page's edge / −10; a kept offset survives page and zoom changes clamped to the new range;
// pointer positions are the page's own centimetres (or inches) whatever the zoom, measured against
// the shown page itself (not the printer's paper).

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace PrintPreviewView {

// A whole number of a single, a half going to the even neighbour.
qint32 Whole(double v);

// One scroll bar.
struct Bar {
    bool visible = false;
    qint32 min = 0;
    qint32 max = 100;
    qint32 smallChange = 1;
    qint32 largeChange = 10;
    qint32 value = 0;
    QRect rect;
};

// What a released key asks of the page navigation.
enum class KeyAction { None, Previous, Next, GoTo };

// Key codes as the keyboard gives them.
inline constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40,
                     kKeyG = 71;

class Geometry {
public:
    static constexpr qint32 kBorder = 15;       // the view port's single border, each side
    static constexpr qint32 kShadow = 15;       // the shadow's offset right and below the page
    static constexpr qint32 kMinHeightForPage = 180;

    // The view port's outer size and the bars' thickness (the horizontal bar's height, the
    // vertical one's width).
    QSize viewPort{9000, 6000};
    qint32 barThickness = 255;
    QSize Inner() const { return viewPort - QSize(2 * kBorder, 2 * kBorder); }

    qint32 zoom = 5;        // 0..7
    qint32 scrollTop = 0;   // the kept offsets: the page picture's top and left, sign changed
    qint32 scrollLeft = 0;
    QRect page;             // the page picture
    bool pageShown = false;
    Bar hBar;
    Bar vBar;
    bool cornerShown = false;
    QRect corner;
    // Raised after every change of the vertical bar's value.
    std::function<void()> afterUserScroll;
    // The thumbnail rows, laid out again on a change of the vertical bar in mode 7.
    std::function<void(qint32 value)> layOutThumbnails;

    // The page shadow: 15 twips right and below, reaching 30 beyond the right and bottom edges.
    QRect Shadow() const { return QRect(page.left() + kShadow, page.top() + kShadow, page.width() + kShadow, page.height() + kShadow); }

    // The zoom's factor for modes 0 to 4 and 7 (1 for 2 and 7); 0 for 5 and 6, whose factor is
    // the shown width against the page's own (ZoomKoef).
    static double Factor(qint32 zoom);

    // ShowPage's steps 5 and 7 to 12 for a page of pageTwips (PageWidth × PageHeight in twips)
    // whose stored image has imageTwips (its pixels × 15). False, and nothing shown, for a view
    // port lower than 180 twips or mode 7. In mode 5 the page's size becomes the image's:
    // the caller sets PageWidth and PageHeight from imageTwips.
    bool ShowPage(QSizeF pageTwips, QSize imageTwips);
    // Nothing stored under the page: both bars hidden, the page hidden.
    void ShowNothing();

    // The zoom factor of the shown page: the table's for 0–4 and 7; for 5 and 6 the shown width
    // (rounded to 0.01 of a unit) over the page's own width, both in units of twipsPerUnit.
    double ZoomKoef(double ownWidthTwips, double twipsPerUnit) const;
    // The page position of a pointer at (x, y) in units of the shown page (unitTwips twips a
    // unit), rounded to 0.01: the same point of the page gives the same position at every zoom.
    QPointF PagePosition(double x, double y, QSizeF ownTwips, double unitTwips) const;

    // Keeps the offsets within the bars' ranges (or takes them from the page on an axis without a
    // bar), shows the bars so, places the page at the offsets and brings the bars' values along.
    void PagePictureLastScrollMove(bool hVisible, bool vVisible);
    void SyncScrollBars();
    void StorePageOffset();
    // A bar's value set as the bar's change does it (a value outside its range is clamped).
    void SetHValue(qint32 v);
    void SetVValue(qint32 v);

    // One drag step by (dx, dy) twips of the pointer over the page, and the release.
    void DragBy(double dx, double dy);
    void DragRelease();

    // A key released in the control (the vertical handler, which hands the others on).
    KeyAction KeyReleased(int key);

    // The zoom steps: the next mode, or nullopt when the step does nothing.
    static std::optional<qint32> ZoomIn(qint32 zoom);
    static std::optional<qint32> ZoomOut(qint32 zoom);

    // Thumbnails of the given sizes laid out for the vertical bar's value v: their top-left
    // corners, and the number of row breaks. The row origin is 32-bit: rows far down keep apart.
    struct Thumbs {
        std::vector<QPoint> at;
        qint32 rowBreaks = 0;
    };
    static Thumbs LayOutThumbnails(const std::vector<QSize>& sizes, qint32 innerWidth, qint32 v);
    // After the thumbnails were made: the vertical bar for their rows (shown only when the rows
    // do not fit; its maximum is set either way).
    void ThumbnailBar(const std::vector<QSize>& sizes);

private:
    KeyAction HorizontalKey(int key);
};

// The control's least size for the navigation bar setting (6,000 × 4,000 twips with a bar,
// 4,000 × 4,000 without).
QSize MinimumSize(qint32 navBar);
// Whether the position label, ending a "W" short of the bar's right edge, clears the zoom
// button: its left edge at or right of 3,360 twips.
bool PositionLabelFits(qint32 barInnerWidth, qint32 labelWidth, qint32 wWidth);
// " 2/ 5": each number of 0 or more after a blank.
QString PageLabel(qint32 current, qint32 count);
// The page index a Go-to answer asks for (its leading number less one, at most the last
// page, a half to the even index), or nullopt when it asks for none (0, below 1, no number).
std::optional<qint16> GoToIndex(const QString& answer, qint16 maxPage);
// "X:3,50cm Y:10,25cm " with the user's decimal separator; "in" for scale modes other than 7.
QString PointerText(QPointF position, qint32 scaleMode);

}  // namespace PrintPreviewView
