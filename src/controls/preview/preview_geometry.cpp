#include "controls/preview/preview_geometry.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "print/preview/units.h"

namespace PrintPreviewView {

namespace {

double Round2(double v) { return std::nearbyint(v * 100) / 100; }

// The zoom button's right edge on the navigation bar.
constexpr qint32 kZoomButtonRight = 3045 + 315;

}  // namespace

qint32 Whole(double v) { return static_cast<qint32>(std::lrint(v)); }

double Geometry::Factor(qint32 zoom) {
    static constexpr double kFactors[] = {0.5, 0.75, 1, 1.5, 2};
    if (zoom >= 0 && zoom <= 4) return kFactors[zoom];
    return zoom == 7 ? 1 : 0;
}

void Geometry::ShowNothing() {
    hBar.visible = false;
    vBar.visible = false;
    cornerShown = false;
    pageShown = false;
}

bool Geometry::ShowPage(QSizeF pageTwips, QSize imageTwips) {
    ShowNothing();
    if (viewPort.height() < kMinHeightForPage || zoom == 7 || zoom < 0 || zoom > 7) return false;
    const double vpW = viewPort.width(), vpH = viewPort.height();
    QSize size;
    std::optional<QPoint> fittedAt;  // mode 6 places the page itself
    switch (zoom) {
    case 2: size = imageTwips; break;
    case 5: {
        const double pw = imageTwips.width(), ph = imageTwips.height();
        if (pw <= 0 || ph <= 0) return false;
        if (static_cast<float>(pw / vpW) < static_cast<float>(ph / vpH)) {
            const double h = vpH - barThickness;
            size = QSize(Whole(h * pw / ph), Whole(h));
        } else {
            const double w = vpW - barThickness;
            size = QSize(Whole(w), Whole(w * ph / pw));
        }
        break;
    }
    case 6: {
        if (pageTwips.width() <= 0) return false;
        const double w = Inner().width() - barThickness - 60;
        const double h = w * pageTwips.height() / pageTwips.width();
        size = QSize(Whole(w), Whole(h));
        fittedAt = h < vpH ? QPoint(Whole((vpW - w) / 2), Whole((vpH - h) / 2)) : QPoint(0, 0);
        break;
    }
    default: {
        const double f = Factor(zoom);
        size = QSize(Whole(pageTwips.width() * f), Whole(pageTwips.height() * f));
    }
    }
    page.setSize(size);
    if (fittedAt) page.moveTo(*fittedAt);

    // Which bars the page needs.
    const qint32 pw = size.width(), ph = size.height();
    qint32 vw = viewPort.width(), vh = viewPort.height();
    bool hNeed = pw > vw;
    if (hNeed) vh -= barThickness;
    const bool vNeed = ph > vh;
    if (vNeed) {
        vw -= barThickness;
        if (!hNeed && pw > vw) {
            hNeed = true;
            vh -= barThickness;
        }
    }

    // Where it lies before the kept offsets take over on an axis with a bar.
    if (!fittedAt) {
        const qint32 w1 = viewPort.width() - barThickness, h1 = viewPort.height() - barThickness;
        if (w1 < pw && h1 < ph) {
            SetHValue(hBar.min);
            SetVValue(vBar.min);
            page.moveTo(hBar.value * -10, vBar.value * -10);
        } else if (ph > viewPort.height()) {
            SetVValue(vBar.min);
            page.moveTo(Whole((viewPort.width() - pw) / 2.0), vBar.value * -10);
        } else {
            page.moveTo(Whole((viewPort.width() - pw) / 2.0), Whole((viewPort.height() - ph) / 2.0));
        }
    }

    // The bars' places and ranges: a little past the page's far edges, 250 twips before its near.
    const auto range = [](Bar& bar, qint32 span) {
        bar.min = -25;
        bar.max = Whole(std::abs(span) / 10.0);
        bar.smallChange = Whole(bar.max * 0.1);
        bar.largeChange = Whole(bar.max * 0.2);
        bar.value = std::clamp(bar.value, bar.min, bar.max);
    };
    if (hNeed) {
        hBar.rect = QRect(0, vh - 60, vw - 60, barThickness);
        range(hBar, pw - viewPort.width() + 700);
    }
    if (vNeed) {
        vBar.rect = QRect(vw - 60, 0, barThickness, vh - 60);
        range(vBar, ph - viewPort.height() + 500);
    }
    PagePictureLastScrollMove(hNeed, vNeed);
    cornerShown = hNeed && vNeed;
    if (cornerShown) corner = QRect(vBar.rect.left(), vBar.rect.top() + vBar.rect.height(), vBar.rect.width(), hBar.rect.height());
    pageShown = true;
    return true;
}

double Geometry::ZoomKoef(double ownWidthTwips, double twipsPerUnit) const {
    if (zoom == 5 || zoom == 6) {
        const double own = ownWidthTwips / twipsPerUnit;
        return own > 0 ? Round2(page.width() / twipsPerUnit) / own : 0;
    }
    return Factor(zoom);
}

QPointF Geometry::PagePosition(double x, double y, QSizeF ownTwips, double unitTwips) const {
    if (zoom == 5 || zoom == 6) {
        const double w = Round2(page.width() / unitTwips), h = Round2(page.height() / unitTwips);
        const double pw = ownTwips.width() / unitTwips, ph = ownTwips.height() / unitTwips;
        if (w <= 0 || h <= 0) return {};
        return {Round2(x / (w / pw)), Round2(y / (h / ph))};
    }
    const double k = Factor(zoom);
    if (k <= 0) return {};
    return {Round2(x / k), Round2(y / k)};
}

void Geometry::SetHValue(qint32 v) {
    v = std::clamp(v, hBar.min, hBar.max);
    if (v == hBar.value) return;
    hBar.value = v;
    if (hBar.visible) page.moveLeft(-10 * v);
}

void Geometry::SetVValue(qint32 v) {
    v = std::clamp(v, vBar.min, vBar.max);
    if (v == vBar.value) return;
    vBar.value = v;
    if (zoom == 7) {
        if (layOutThumbnails) layOutThumbnails(v);
    } else {
        page.moveTop(-10 * v);
    }
    if (afterUserScroll) afterUserScroll();
}

void Geometry::PagePictureLastScrollMove(bool hVisible, bool vVisible) {
    if (vVisible) scrollTop = std::clamp(scrollTop, vBar.min * 10, std::max(vBar.min, vBar.max) * 10);
    else scrollTop = -page.top();
    vBar.visible = vVisible;
    if (hVisible) scrollLeft = std::clamp(scrollLeft, hBar.min * 10, std::max(hBar.min, hBar.max) * 10);
    else scrollLeft = -page.left();
    hBar.visible = hVisible;
    page.moveTo(-scrollLeft, -scrollTop);
    SyncScrollBars();
}

void Geometry::SyncScrollBars() {
    if (vBar.visible) SetVValue(Whole(page.top() / -10.0));
    if (hBar.visible) SetHValue(Whole(page.left() / -10.0));
}

void Geometry::StorePageOffset() {
    scrollTop = -page.top();
    scrollLeft = -page.left();
}

void Geometry::DragBy(double dx, double dy) {
    scrollTop = Whole(-(page.top() + dy));
    scrollLeft = Whole(-(page.left() + dx));
    PagePictureLastScrollMove(hBar.visible, vBar.visible);
}

void Geometry::DragRelease() { SyncScrollBars(); }

KeyAction Geometry::KeyReleased(int key) {
    switch (key) {
    case kKeyUp:
        if (!vBar.visible) return KeyAction::Previous;
        SetVValue(vBar.value - vBar.smallChange > vBar.min ? vBar.value - vBar.smallChange : vBar.min);
        return KeyAction::None;
    case kKeyDown:
        if (!vBar.visible) return KeyAction::Next;
        SetVValue(vBar.value + vBar.smallChange < vBar.max ? vBar.value + vBar.smallChange : vBar.max);
        return KeyAction::None;
    case kKeyLeft:
    case kKeyRight:
    case kKeyPageUp:
    case kKeyPageDown:
    case kKeyG: return HorizontalKey(key);
    default: return KeyAction::None;
    }
}

KeyAction Geometry::HorizontalKey(int key) {
    switch (key) {
    case kKeyLeft:
        SetHValue(hBar.value - hBar.smallChange > hBar.min ? hBar.value - hBar.smallChange : hBar.min);
        return KeyAction::None;
    case kKeyRight:
        SetHValue(hBar.value + hBar.smallChange < hBar.max ? hBar.value + hBar.smallChange : hBar.max);
        return KeyAction::None;
    case kKeyPageUp: return KeyAction::Previous;
    case kKeyPageDown: return KeyAction::Next;
    case kKeyG: return KeyAction::GoTo;
    default: return KeyAction::None;
    }
}

std::optional<qint32> Geometry::ZoomIn(qint32 zoom) {
    if (zoom == 4) return std::nullopt;
    return std::min(zoom + 1, 4);
}

std::optional<qint32> Geometry::ZoomOut(qint32 zoom) {
    if (zoom == 0) return std::nullopt;
    return std::max(zoom - 1, 0);
}

Geometry::Thumbs Geometry::LayOutThumbnails(const std::vector<QSize>& sizes, qint32 innerWidth, qint32 v) {
    Thumbs out;
    if (sizes.empty()) return out;
    const qint32 s = std::max(sizes[0].width(), sizes[0].height());
    qint32 x = 100, started = 0;
    qint32 y = -v * s;
    for (const QSize& size : sizes) {
        if (innerWidth < x + 2 * s + 50) {
            y += s + 50;
            x = 150;
            started = 1;
            ++out.rowBreaks;
        } else {
            x += started * s + 50;
            started = 1;
        }
        out.at.emplace_back(x + Whole((s - size.width()) / 2.0), y + Whole((s - size.height()) / 2.0));
    }
    return out;
}

void Geometry::ThumbnailBar(const std::vector<QSize>& sizes) {
    if (sizes.empty() || sizes[0].height() <= 0) return;
    const qint32 rows = LayOutThumbnails(sizes, Inner().width(), 0).rowBreaks;
    const qint32 perView = Whole(static_cast<double>(Inner().height()) / sizes[0].height());
    if (perView <= 0) return;
    vBar.max = rows / perView + (rows % perView != 0 ? 1 : 0) + 1;
    if (rows < perView) return;
    vBar.rect = QRect(Inner().width() - barThickness, 0, barThickness, Inner().height());
    vBar.min = 0;
    vBar.smallChange = 1;
    vBar.largeChange = 1;
    SetVValue(0);
    vBar.visible = true;
}

QSize MinimumSize(qint32 navBar) { return QSize(navBar > 0 ? 6000 : 4000, 4000); }

bool PositionLabelFits(qint32 barInnerWidth, qint32 labelWidth, qint32 wWidth) {
    return barInnerWidth - labelWidth - wWidth >= kZoomButtonRight;
}

QString PageLabel(qint32 current, qint32 count) {
    const auto str = [](qint32 n) { return n >= 0 ? u' ' + QString::number(n) : QString::number(n); };
    return str(current) + u'/' + str(count);
}

std::optional<qint16> GoToIndex(const QString& answer, qint16 maxPage) {
    const double number = PrintPreviewUnits::LeadingNumber(answer);
    if (number == 0) return std::nullopt;
    const double index = std::min<double>(number - 1, maxPage);
    const qint32 page = Whole(index);
    if (page < 0) return std::nullopt;
    return static_cast<qint16>(page);
}

QString PointerText(QPointF position, qint32 scaleMode) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString unit = scaleMode == PrintPreviewUnits::kCentimetres ? QStringLiteral("cm") : QStringLiteral("in");
    return QStringLiteral("X:") + locale.toString(position.x(), 'f', 2) + unit + QStringLiteral(" Y:") +
           locale.toString(position.y(), 'f', 2) + unit + u' ';
}

}  // namespace PrintPreviewView
