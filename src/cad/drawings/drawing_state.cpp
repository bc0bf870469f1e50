// The state of one drawing, its mode predicates and its coordinates.

#include "cad/drawings/drawing_state.h"

#include <QHashFunctions>
#include <bit>
#include <cmath>

#include "cad/drawings/drawing_contours.h"
#include "cad/tav_cad.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"

namespace ChertegMPcad {

namespace {

// A name as names are compared (Servis::FoldKey): one already in that form, as most are (ASCII
// without capitals, small Cyrillic letters), taken as it is without a pass through the tables.
QString Folded(const QString& name) {
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x80 ? (u >= u'A' && u <= u'Z') : !(u >= 0x430 && u <= 0x45F)) return Servis::FoldKey(name);
    }
    return name;
}

// The value a coordinate's NumText reads back as, as bits: equal for equal texts, and only for
// them (zero of either sign is "0", every NaN "NaN").
quint64 TextBits(double v) {
    const double t = Servis::NumTextValue(v);
    if (std::isnan(t)) return 0x7FF8000000000000ull;
    return t == 0 ? 0 : std::bit_cast<quint64>(t);
}

}  // namespace

bool DrawnPoints::Add(bool named, const QString& name, double x, double y) {
    Point p{named ? name : QString(), QString(), x, y, TextBits(x), TextBits(y), 0, named};
    p.folded = Folded(p.name);
    p.hash = qHashMulti(0, p.xAt, p.yAt, p.folded, named);
    if (2 * (points_.size() + 1) > slots_.size()) Grow(std::max<size_t>(1024, 2 * slots_.size()));
    const size_t mask = slots_.size() - 1;
    size_t i = p.hash & mask;
    for (; slots_[i] != 0; i = (i + 1) & mask) {
        const Point& q = points_[slots_[i] - 1];
        if (q.hash == p.hash && q.xAt == p.xAt && q.yAt == p.yAt && q.named == named && q.folded == p.folded) return false;
    }
    points_.push_back(std::move(p));
    slots_[i] = quint32(points_.size());
    return true;
}

bool DrawnPoints::Contains(const QString& key) const {
    for (; keysMade_ < points_.size(); ++keysMade_) keys_.insert(Servis::FoldKey(Key(qsizetype(keysMade_) + 1)));
    return keys_.contains(Servis::FoldKey(key));
}

QString DrawnPoints::Key(qsizetype i) const {
    const Point& p = points_.at(size_t(i - 1));
    QString k;
    if (p.named) k = p.name + u'\r';
    return k + Servis::NumText(p.x) + u'\r' + Servis::NumText(p.y);
}

void DrawnPoints::Reserve(qsizetype n) {
    points_.reserve(size_t(n));
    if (2 * size_t(n) > slots_.size()) Grow(std::bit_ceil(2 * size_t(n)));
}

void DrawnPoints::Grow(size_t size) {
    slots_.assign(std::max(size, slots_.size()), 0);
    const size_t mask = slots_.size() - 1;
    for (size_t k = 0; k < points_.size(); ++k) {
        size_t i = points_[k].hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = quint32(k + 1);
    }
}

DrawingState& state() {
    static DrawingState s;
    return s;
}

DrawingState& NewDrawing(quint8 kind, double koef, bool printSheet) {
    const tavCAD::DrawingContours& d = tavCAD::drawing();
    DrawingState next;
    next.bytChertegKind = kind;
    next.dblKoef = koef;
    next.blnVynoska = Servis::project().blnVynoska;
    next.blnPrintCherteg = printSheet;
    next.collPolygonsCherteg = d.collPolygonsCherteg;
    next.dblMinX = d.dblChertegMinX;
    next.dblMinY = d.dblChertegMinY;
    next.dblMaxX = d.dblChertegMaxX;
    next.dblMaxY = d.dblChertegMaxY;
    next.lngPolygonsObjectCount = d.lngChertegObjects;
    Servis::project().bytDrawingKind = kind;
    state() = std::move(next);
    return state();
}

bool IsOboznFullKind() {
    const quint8 kind = state().bytChertegKind;
    return kind != 4 && tavCAD::IsRealCentreKind(kind);
}

bool IsWorldDrawing() { return IsOboznFullKind() || state().blnVynoska; }

bool IsGeodataTablePasted() { return state().bytChertegKind == 6 && Servis::settings().blnACadExcel; }

bool IsOldZWCAD() { return false; }

QString SheetName(const tavPolygon& c, quint8 kind) {
    const std::shared_ptr<tavPolygon> parent = c.IsVnutr() ? c.Parent() : nullptr;
    const QString printed = (parent ? *parent : c).OboznToCherteg(kind).trimmed();
    return printed.isEmpty() ? c.Name : printed;
}

cad::Point DrawingPoint(double X, double Y) {
    const DrawingState& s = state();
    if (IsWorldDrawing()) return {Y, X};
    return {(Y - s.dblMinY) / s.dblKoef, (X - s.dblMinX) / s.dblKoef};
}

}  // namespace ChertegMPcad
