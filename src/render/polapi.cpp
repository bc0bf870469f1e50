// The drawing session: state, pens, pixel factors, colours, the memory layer and the fills.

#include "render/polapi.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/state.h"
#include "render/contour_draw.h"
#include "render/labels.h"

namespace PolAPI {

namespace {

std::unique_ptr<DrawState>& holder() {
    static std::unique_ptr<DrawState> s = std::make_unique<DrawState>();
    return s;
}

constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kGreen = 0x00FF00;
constexpr qint32 kBlue = 0xFF0000;

QPen MakePen(qint32 colour, double width) {
    QPen pen(ToQColor(colour));
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPen DashPen(qint32 colour, double width, const QList<qreal>& pattern) {
    QPen pen = MakePen(colour, width);
    pen.setDashPattern(pattern);
    return pen;
}

// The sheet pens of the line width w, the dash unit u and the dot length t, in pixels.
void FillSheetPens(std::array<QPen, kPenCount>& p, double w, double u, double t) {
    const QList<qreal> dash{2 * u, u};
    const QList<qreal> dashDot{2 * u, u, t, u};
    const QList<qreal> dashDotDot{2 * u, u, t, u, t, u};
    // Complex works draw the ceasing and neighbouring dashes solid.
    const bool solid = Servis::IsKKR();
    p[int(Pen::Red)] = MakePen(kRed, w);
    p[int(Pen::Black)] = MakePen(0, w);
    p[int(Pen::BlackDash)] = solid ? MakePen(0, w) : DashPen(0, w, dash);
    p[int(Pen::RedDash)] = solid ? MakePen(kRed, w) : DashPen(kRed, w, dash);
    p[int(Pen::RedDashDotDot)] = DashPen(kRed, w, dashDotDot);
    p[int(Pen::BlackDashDotDot)] = DashPen(0, w, dashDotDot);
    p[int(Pen::RedDashDot)] = DashPen(kRed, w, dashDot);
    p[int(Pen::BlueDashDot)] = DashPen(Servis::IsTP() ? kBlue : 0, w, dashDot);
    p[int(Pen::RedDashSub)] = DashPen(kRed, w, dash);
    p[int(Pen::BlackDashSub)] = DashPen(0, w, dash);
    p[int(Pen::Kvartal)] = MakePen(kGreen, w);
    p[int(Pen::Shema)] = MakePen(0, w * 2.5);
    p[int(Pen::Arrow)] = MakePen(0, w);
}

void CreateSheetPens(DrawState& s) {
    const double u = s.dblDashUnit;
    FillSheetPens(s.pens, s.lngPenWidth, u, s.lngPenWidth / Servis::view().dblPixelsPerMMY * u);
    // The preview composes with the page's own pixels per millimetre as the unit: a half cap.
    const double f = u == Servis::view().dblPixelsPerMMY ? 0.5 : 1.0;
    s.arrowHeight = 4 * u * f;
    s.arrowWidth = 1.5 * u * f;
}

}  // namespace

DrawState& state() { return *holder(); }

void ResetState() {
    holder() = std::make_unique<DrawState>();
    SheetPointLabel() = nullptr;
    ForgetFonts();
}

void InitPixelsPerMM(const QPaintDevice& device) {
    auto& v = Servis::view();
    v.dblPixelsPerMMX = device.logicalDpiX() / 25.4;
    v.dblPixelsPerMMY = device.logicalDpiY() / 25.4;
}

double GetPixelsPerPoint(const QPaintDevice* device) {
    return device ? device->logicalDpiY() / 72.0 : 4.0 / 3.0;
}

quint32 MakeARGB(quint8 alpha, quint8 red, quint8 green, quint8 blue) {
    return (quint32(alpha) << 24) | (quint32(red) << 16) | (quint32(green) << 8) | quint32(blue);
}

quint32 ColorToARGB(qint32 colour, quint8 alpha) {
    if (colour < 0) Servis::Raise(Err::Overflow);
    return MakeARGB(alpha, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QColor ToQColor(qint32 colour, int alpha) {
    if (colour < 0) colour = 0;
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, alpha);
}

QColor ArgbToQColor(quint32 argb) { return QColor::fromRgba(argb); }

DrawnPoints::Key DrawnPoints::KeyOf(double x, double y) {
    // The value the coordinate's text reads back as: equal for equal texts, and only for them
    // (zero of either sign is "0", every NaN "NaN").
    const auto bits = [](double v) -> quint64 {
        const double t = Servis::NumTextValue(v);
        if (std::isnan(t)) return 0x7FF8000000000000ull;
        return t == 0 ? 0 : std::bit_cast<quint64>(t);
    };
    return {bits(x), bits(y)};
}

namespace {

size_t HashOf(const DrawnPoints::Key& k) {
    // Rounded coordinates differ mostly in their high bits: mixed down to the low ones.
    quint64 h = k.x ^ (k.y * 0x9E3779B97F4A7C15ull) ^ (k.y >> 29);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return size_t(h);
}

}  // namespace

size_t DrawnPoints::SlotOf(const Key& key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = HashOf(key) & mask;
    while (slots_[i].mark == mark_ && !(slots_[i].key == key)) i = (i + 1) & mask;
    return i;
}

void DrawnPoints::Prefetch(const Key& key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[HashOf(key) & (slots_.size() - 1)]);
}

bool DrawnPoints::Exists(const Key& key) const {
    return !slots_.empty() && slots_[SlotOf(key)].mark == mark_;
}

bool DrawnPoints::Add(const Key& key) {
    if (2 * (size_t(count_) + 1) > slots_.size()) Grow();
    Slot& slot = slots_[SlotOf(key)];
    if (slot.mark == mark_) return false;
    slot.key = key;
    slot.mark = mark_;
    ++count_;
    return true;
}

void DrawnPoints::Grow() {
    std::vector<Slot> old(std::max<size_t>(1024, 2 * slots_.size()));
    old.swap(slots_);
    const quint32 oldMark = mark_;
    mark_ = 1;
    for (const Slot& slot : old)
        if (slot.mark == oldMark) {
            Slot& to = slots_[SlotOf(slot.key)];
            to.key = slot.key;
            to.mark = mark_;
        }
}

void DrawnPoints::Clear() {
    count_ = 0;
    // A new mark frees every slot; once in four billion the slots are wiped for the marks to restart.
    if (++mark_ == 0) {
        for (Slot& slot : slots_) slot.mark = 0;
        mark_ = 1;
    }
}

void InitGdip(QPainter& painter, qint32 pass) {
    DrawState& s = state();
    const auto& v = Servis::view();
    s.painter = &painter;
    s.pass = pass;
    s.sessionCherteg = s.blnCherteg;
    // Device points made under another view are made anew.
    const std::array<double, 9> view{v.ViewScale,   v.ViewWorldX0,  v.ViewWorldY0,     v.ViewScreenX0,   v.ViewScreenY0,
                                     v.ViewWidth,   v.ViewHeight,   v.dblPixelsPerMMX, v.dblPixelsPerMMY};
    if (!s.keepScreen || std::memcmp(view.data(), s.screenView.data(), sizeof view) != 0) s.screen.clear();
    s.screenView = view;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    s.sngPixelsPerPoint = GetPixelsPerPoint(painter.device());
    s.lngPenWidth = Servis::RoundPixel(v.dblPixelsPerMMY * 0.2);
    if (s.lngPenWidth < 1) s.lngPenWidth = 1;
    painter.setClipRect(QRect(0, 0, Servis::RoundPixel(v.dblPixelsPerMMX * v.ViewWidth),
                              Servis::RoundPixel(v.ViewHeight * v.dblPixelsPerMMY)),
                        Qt::IntersectClip);
    s.pens.fill(QPen(Qt::NoPen));
    if (s.blnCherteg) {
        s.lngLineColor = 0;
        if (pass == 0 || pass == 2) {
            s.blnLegendNewGran = s.blnLegendOldGran = s.blnLegendKvartal = false;
            s.legendGeodetic = {};
        }
        CreateSheetPens(s);
    } else {
        s.lngLineColor = Servis::settings().lngColorLine;
        QPen grid = MakePen(0xDCDCDC, 1.0);
        grid.setStyle(Qt::DashLine);
        s.pens[int(Pen::Grid)] = grid;
    }
    s.varColorSelLine = 0x00FFFF;
    s.pens[int(Pen::Line)] = MakePen(s.lngLineColor, s.lngPenWidth);
    s.pens[int(Pen::Green)] = MakePen(kGreen, s.lngPenWidth);
    s.text = TextState{};
    s.text.font = CreateRotatedFont(false, false, false, 0);
    s.text.textColor = Servis::settings().poleForeColor;
}

void FreeGdip() {
    DrawState& s = state();
    if (!s.painter) return;
    s.painter->restore();
    s.painter = nullptr;
    s.pens.fill(QPen(Qt::NoPen));
    if (!s.keepScreen) s.screen.clear();
}

bool SessionOpen() { return state().painter != nullptr; }

const QPen& SessionPen(Pen pen) { return state().pens[int(pen)]; }

QPen SheetPen(Pen pen, double width, double dashUnit) {
    std::array<QPen, kPenCount> pens;
    pens.fill(QPen(Qt::NoPen));
    FillSheetPens(pens, width, dashUnit, width);
    return pens[int(pen)];
}

ScreenPoints& Screen(const tavPolygon& contour) { return state().screen[&contour]; }

KeepScreenPoints::KeepScreenPoints() : outer_(!state().keepScreen) {
    if (!outer_) return;
    state().keepScreen = true;
    state().screen.clear();
}

KeepScreenPoints::~KeepScreenPoints() {
    if (!outer_) return;
    state().keepScreen = false;
    if (!SessionOpen()) state().screen.clear();
}

void CreateMemDC() {
    const auto& v = Servis::view();
    const qint32 w = Servis::RoundPixel(v.dblPixelsPerMMX * v.ViewWidth);
    const qint32 h = Servis::RoundPixel(v.dblPixelsPerMMY * v.ViewHeight);
    state().memLayer = w > 0 && h > 0 ? QImage(w, h, QImage::Format_ARGB32_Premultiplied) : QImage();
    if (!state().memLayer.isNull()) state().memLayer.fill(Qt::transparent);
}

void FreeMemDC() { state().memLayer = QImage(); }

void FillBackground(QPainter& painter, qint32 width, qint32 height, qint32 colour) {
    if (colour < 0) return;
    painter.fillRect(QRect(0, 0, width, height), ToQColor(colour));
}

void MaskOutsideRect(QPainter& painter, qint32 width, qint32 height, const QRect& rect) {
    const QColor white(255, 255, 255);
    const int left = rect.left(), top = rect.top();
    const int right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
    painter.fillRect(QRect(QPoint(0, 0), QPoint(left - 1, height - 1)), white);
    painter.fillRect(QRect(QPoint(right, 0), QPoint(width - 1, height - 1)), white);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(width - 1, top - 1)), white);
    painter.fillRect(QRect(QPoint(0, bottom), QPoint(width - 1, height - 1)), white);
}

void AfterDrawPolygons(QPainter&) {}

void ApplyScreenDiagonal() {}

}  // namespace PolAPI
