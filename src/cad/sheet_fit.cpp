// Whether a drawing's sheets show the points it was made for.

#include "cad/sheet_fit.h"

#include <QHash>
#include <QSet>
#include <unordered_map>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "cad/dxf/dxf_document.h"
#include "cad/tav_cad.h"

namespace cad {

namespace {

// Names listed in a sentence: the first ones, then how many more.
QString Listed(const QStringList& names) {
    constexpr int kShown = 12;
    QString text = names.mid(0, kShown).join(QStringLiteral(", "));
    if (names.size() > kShown) text += QStringLiteral(" и ещё ") + QString::number(names.size() - kShown);
    return text;
}

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(Point p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

// A drawing viewport's window in model units and how many model units a paper millimetre shows.
struct Window {
    QString layout;
    Box box;
    double perMm = 1;
};

// The windows of the sheets' drawing viewports in model units (x0, y0, x1, y1), the callout sheets
// aside.
std::vector<Window> Windows(const CadDocument& doc) {
    std::vector<Window> out;
    for (const QString& layout : doc.Layouts().mid(1)) {
        if (layout.startsWith(QStringLiteral("Выноска"))) continue;
        for (const QByteArray& h : doc.DrawingViewports(layout)) {
            const Viewport v = doc.ViewportOf(h);
            if (!(v.width > 0 && v.height > 0 && v.viewHeight > 0)) continue;
            const double halfH = v.viewHeight / 2, halfW = v.viewHeight * v.width / v.height / 2;
            out.push_back({layout,
                           Box{v.viewCentre.x - halfW, v.viewCentre.y - halfH, v.viewCentre.x + halfW,
                               v.viewCentre.y + halfH},
                           v.viewHeight / v.height});
        }
    }
    return out;
}

// Where a block's points go on the sheet: x' = xx x + yx y + x0, y' = xy x + yy y + y0 (turned,
// scaled, mirrored and moved).
struct Placement {
    double xx = 1, xy = 0;  // the image of the x axis
    double yx = 0, yy = 1;  // of the y axis
    double x0 = 0, y0 = 0;  // of the origin
    Point Of(Point p) const { return {x0 + p.x * xx + p.y * yx, y0 + p.x * xy + p.y * yy}; }
    // `inner` first (a block inside this one), then this.
    Placement Then(const Placement& inner) const {
        Placement p;
        p.xx = xx * inner.xx + yx * inner.xy;
        p.xy = xy * inner.xx + yy * inner.xy;
        p.yx = xx * inner.yx + yx * inner.yy;
        p.yy = xy * inner.yx + yy * inner.yy;
        const Point o = Of({inner.x0, inner.y0});
        p.x0 = o.x;
        p.y0 = o.y;
        return p;
    }
};

double Value(const dxf::Record& r, int code, double fallback) {
    const qsizetype at = r.find(code);
    return at < 0 ? fallback : dxf::ToDouble(r.pairs[size_t(at)].value()).value_or(fallback);
}

// An entity's object coordinate system as it shows on the sheet's plane: the axes the arbitrary
// axis rule gives its extrusion (210/220/230), seen from above (a mirrored entity, extrusion -Z,
// has its x axis turned about).
Placement ObjectAxes(const dxf::Record& r) {
    double nx = Value(r, 210, 0), ny = Value(r, 220, 0), nz = Value(r, 230, 1);
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 0)) return {};
    nx /= length, ny /= length, nz /= length;
    if (std::abs(nx) < 1e-12 && std::abs(ny) < 1e-12 && nz > 0) return {};
    // Ax = (Wy or Wz) x N, Ay = N x Ax.
    double ax, ay, az;
    if (std::abs(nx) < 1.0 / 64 && std::abs(ny) < 1.0 / 64) ax = nz, ay = 0, az = -nx;   // Wy x N
    else ax = -ny, ay = nx, az = 0;                                                     // Wz x N
    const double la = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= la, ay /= la, az /= la;
    Placement p;
    p.xx = ax;
    p.xy = ay;
    p.yx = ny * az - nz * ay;
    p.yy = nz * ax - nx * az;
    return p;
}

// The points of the pairs (10, 20) of records [from, to): a polyline's vertices.
void Vertices(const dxf::Record& v, std::vector<Point>& out) {
    const size_t n = v.pairs.size();
    for (size_t k = 1; k + 1 < n; ++k) {
        if (v.pairs[k].code != 10 || v.pairs[k + 1].code != 20) continue;
        out.push_back({dxf::ToDouble(v.pairs[k].value()).value_or(0), dxf::ToDouble(v.pairs[k + 1].value()).value_or(0)});
    }
}

// The points along a closed spline: its curve evaluated (de Boor) at a few points of every span
// of its knots; its control points when the knots do not fit them, its fit points when it has no
// control points.
std::vector<Point> SplinePoints(const dxf::Record& r) {
    std::vector<Point> control, fit;
    std::vector<double> knots, weights;
    for (size_t k = 1; k + 1 < r.pairs.size(); ++k) {
        const int code = r.pairs[k].code;
        if (code == 40) knots.push_back(dxf::ToDouble(r.pairs[k].value()).value_or(0));
        else if (code == 41) weights.push_back(dxf::ToDouble(r.pairs[k].value()).value_or(1));
        else if ((code == 10 || code == 11) && r.pairs[k + 1].code == code + 10)
            (code == 10 ? control : fit).push_back({dxf::ToDouble(r.pairs[k].value()).value_or(0),
                                                    dxf::ToDouble(r.pairs[k + 1].value()).value_or(0)});
    }
    if (control.empty()) return fit;
    const int degree = int(Value(r, 71, 3));
    const size_t n = control.size();
    if (degree < 1 || knots.size() != n + size_t(degree) + 1) return control;
    if (weights.size() != n) weights.assign(n, 1);
    std::vector<Point> out;
    constexpr int kPerSpan = 16;
    for (size_t span = size_t(degree); span < n; ++span) {
        const double u0 = knots[span], u1 = knots[span + 1];
        if (!(u1 > u0)) continue;
        for (int s = 0; s <= kPerSpan; ++s) {
            const double u = u0 + (u1 - u0) * s / kPerSpan;
            // de Boor in homogeneous coordinates.
            std::vector<std::array<double, 3>> d(size_t(degree) + 1);
            for (int j = 0; j <= degree; ++j) {
                const size_t i = span - size_t(degree) + size_t(j);
                d[size_t(j)] = {control[i].x * weights[i], control[i].y * weights[i], weights[i]};
            }
            for (int level = 1; level <= degree; ++level) {
                for (int j = degree; j >= level; --j) {
                    const size_t i = span - size_t(degree) + size_t(j);
                    const double den = knots[i + size_t(degree) + 1 - size_t(level)] - knots[i];
                    const double a = den > 0 ? (u - knots[i]) / den : 0;
                    for (int c = 0; c < 3; ++c) d[size_t(j)][size_t(c)] = (1 - a) * d[size_t(j) - 1][size_t(c)] + a * d[size_t(j)][size_t(c)];
                }
            }
            const auto& h = d[size_t(degree)];
            if (h[2] != 0) out.push_back({h[0] / h[2], h[1] / h[2]});
        }
    }
    return out.empty() ? control : out;
}

// What a block draws of outlines, in its own coordinates: lines (a line, an open polyline's
// sides), closed outlines (a closed polyline's vertices, a closed spline's curve), the blocks it
// inserts with their placements. Read once, however often the block is inserted.
struct Shapes {
    std::vector<std::pair<Point, Point>> lines;
    std::vector<std::vector<Point>> closed;
    std::vector<std::pair<QByteArray, Placement>> inserts;
};

constexpr double kMeet = 1.0;  // ends of lines within a millimetre meet

void ReadShapes(const dxf::Document& d, const std::vector<qsizetype>& records, const QSet<QByteArray>& skipped, Shapes& out) {
    const auto& rs = d.records();
    for (const qsizetype i : records) {
        const dxf::Record& r = rs[size_t(i)];
        if (r.is("LWPOLYLINE") || r.is("POLYLINE")) {
            std::vector<Point> points;
            if (r.is("LWPOLYLINE")) {
                Vertices(r, points);
            } else {
                // A 2D polyline: its VERTEX records follow it up to its SEQEND. A 3D polyline or a
                // mesh (flags 8, 16, 64) is no outline of a sheet.
                if (qint64(Value(r, 70, 0)) & (8 | 16 | 64)) continue;
                for (size_t k = size_t(i) + 1; k < rs.size() && rs[k].is("VERTEX"); ++k) Vertices(rs[k], points);
            }
            if (points.size() < 2) continue;
            const Placement axes = ObjectAxes(r);
            for (Point& p : points) p = axes.Of(p);
            const bool closed = (qint64(Value(r, 70, 0)) & 1) ||
                                (std::abs(points.front().x - points.back().x) <= kMeet &&
                                 std::abs(points.front().y - points.back().y) <= kMeet && points.size() > 3);
            if (closed && points.size() >= 3) {
                out.closed.push_back(std::move(points));
            } else {
                for (size_t k = 0; k + 1 < points.size(); ++k) out.lines.push_back({points[k], points[k + 1]});
            }
        } else if (r.is("SPLINE")) {
            // A closed or periodic spline (flags 1, 2), or one that ends where it starts.
            std::vector<Point> points = SplinePoints(r);
            if (points.size() < 3) continue;
            const bool closed = (qint64(Value(r, 70, 0)) & 3) || (std::abs(points.front().x - points.back().x) <= kMeet &&
                                                                  std::abs(points.front().y - points.back().y) <= kMeet);
            if (closed) out.closed.push_back(std::move(points));
        } else if (r.is("LINE")) {
            out.lines.push_back({{Value(r, 10, 0), Value(r, 20, 0)}, {Value(r, 11, 0), Value(r, 21, 0)}});
        } else if (r.is("INSERT")) {
            const QByteArray name = r.raw(2).trimmed();
            if (name.isEmpty() || skipped.contains(name)) continue;
            const double sx = Value(r, 41, 1), sy = Value(r, 42, 1), turn = Value(r, 50, 0) * M_PI / 180;
            Placement p;
            p.xx = sx * std::cos(turn);
            p.xy = sx * std::sin(turn);
            p.yx = -sy * std::sin(turn);
            p.yy = sy * std::cos(turn);
            // Moved to the insertion point (in the insert's object coordinates); the block's base
            // point is added when the block is read.
            p.x0 = Value(r, 10, 0);
            p.y0 = Value(r, 20, 0);
            out.inserts.push_back({name, ObjectAxes(r).Then(p)});
        }
    }
}

// The boxes of the closed outlines the lines make: lines meeting end to end (ends within kMeet of
// each other in both directions), the lines that lead nowhere (an end no other line meets) left
// out until none is left; each group of joined lines that remains is one outline. The ends are
// found through a grid of kMeet cells: every end of a cell is one node, and two neighbouring
// cells are one when an end of each lies within kMeet of the other.
std::vector<Box> LineOutlines(const std::vector<std::pair<Point, Point>>& lines) {
    struct Cell {
        size_t node;
        Box box;
        std::vector<Point> ends;
    };
    const auto key = [](Point p) {
        return std::pair{qint64(std::floor(p.x / kMeet)), qint64(std::floor(p.y / kMeet))};
    };
    struct KeyHash {
        size_t operator()(const std::pair<qint64, qint64>& k) const {
            return std::hash<qint64>()(k.first * 0x9E3779B97F4A7C15LL ^ k.second);
        }
    };
    std::unordered_map<std::pair<qint64, qint64>, Cell, KeyHash> cells;
    cells.reserve(lines.size() * 2);
    std::vector<size_t> parent;
    const auto root = [&parent](size_t k) {
        while (parent[k] != k) k = parent[k] = parent[parent[k]];
        return k;
    };
    std::vector<std::pair<size_t, size_t>> edges;  // by cell node
    edges.reserve(lines.size());
    const auto node = [&](Point p) {
        auto [it, made] = cells.try_emplace(key(p), Cell{parent.size(), Box{}, {}});
        if (made) parent.push_back(parent.size());
        it->second.box.Add(p);
        it->second.ends.push_back(p);
        return it->second.node;
    };
    for (const auto& [a, b] : lines) edges.push_back({node(a), node(b)});
    // Neighbouring cells (right, above, and the two above diagonally) joined where two ends meet:
    // side by side, the cells' boxes tell; diagonally, their ends, but for cells so full that the
    // boxes must do.
    constexpr size_t kPairsLooked = 4096;
    for (const auto& [k, c] : cells) {
        for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}}) {
            const auto other = cells.find({k.first + dx, k.second + dy});
            if (other == cells.end()) continue;
            const Cell& o = other->second;
            if (root(c.node) == root(o.node)) continue;
            const auto near = [](const Box& a, const Box& b) {
                return b.x0 - a.x1 <= kMeet + 1e-9 && a.x0 - b.x1 <= kMeet + 1e-9 && b.y0 - a.y1 <= kMeet + 1e-9 &&
                       a.y0 - b.y1 <= kMeet + 1e-9;
            };
            bool meet = near(c.box, o.box);
            if (meet && dx != 0 && dy != 0 && c.ends.size() * o.ends.size() <= kPairsLooked) {
                meet = false;
                for (const Point& p : c.ends)
                    for (const Point& q : o.ends)
                        meet = meet || (std::abs(p.x - q.x) <= kMeet + 1e-9 && std::abs(p.y - q.y) <= kMeet + 1e-9);
            }
            if (meet) parent[root(c.node)] = root(o.node);
        }
    }
    // Each edge between the ends' nodes; a line whose ends meet each other is no side.
    std::vector<std::pair<size_t, size_t>> sides;
    std::vector<size_t> lineOf;
    for (size_t e = 0; e < edges.size(); ++e) {
        const size_t u = root(edges[e].first), v = root(edges[e].second);
        if (u == v) continue;
        sides.push_back({u, v});
        lineOf.push_back(e);
    }
    // The lines that lead nowhere pruned, one end at a time.
    std::vector<int> degree(parent.size(), 0);
    std::vector<std::vector<size_t>> at(parent.size());
    for (size_t s = 0; s < sides.size(); ++s) {
        for (const size_t n : {sides[s].first, sides[s].second}) {
            ++degree[n];
            at[n].push_back(s);
        }
    }
    std::vector<bool> gone(sides.size(), false);
    std::vector<size_t> loose;
    for (size_t n = 0; n < degree.size(); ++n)
        if (degree[n] == 1) loose.push_back(n);
    while (!loose.empty()) {
        const size_t n = loose.back();
        loose.pop_back();
        for (const size_t s : at[n]) {
            if (gone[s]) continue;
            gone[s] = true;
            for (const size_t m : {sides[s].first, sides[s].second})
                if (--degree[m] == 1) loose.push_back(m);
        }
    }
    // The groups of the sides left, each with the box of its lines.
    std::vector<size_t> group(parent.size());
    for (size_t k = 0; k < group.size(); ++k) group[k] = k;
    const auto top = [&group](size_t k) {
        while (group[k] != k) k = group[k] = group[group[k]];
        return k;
    };
    for (size_t s = 0; s < sides.size(); ++s)
        if (!gone[s]) group[top(sides[s].first)] = top(sides[s].second);
    std::vector<Box> boxes(parent.size());
    std::vector<bool> used(parent.size(), false);
    for (size_t s = 0; s < sides.size(); ++s) {
        if (gone[s]) continue;
        const size_t g = top(sides[s].first);
        used[g] = true;
        boxes[g].Add(lines[lineOf[s]].first);
        boxes[g].Add(lines[lineOf[s]].second);
    }
    std::vector<Box> out;
    for (size_t g = 0; g < boxes.size(); ++g)
        if (used[g]) out.push_back(boxes[g]);
    return out;
}

// The box of the points placed.
Box PlacedBox(const std::vector<Point>& points, const Placement& at) {
    Box b;
    for (const Point& p : points) b.Add(at.Of(p));
    return b;
}

}  // namespace

FrameFound FindSheetFrame(const CadDocument& doc, const QString& layout, const QSet<QByteArray>& skipped) {
    FrameFound found;
    const dxf::Document& d = doc.dxf();
    const auto& rs = d.records();
    // The sheet's own entities, then the blocks as they are inserted, each block read once.
    std::vector<qsizetype> records;
    for (const QByteArray& h : doc.PaperSpace(layout))
        if (const qsizetype i = doc.Find(h); i >= 0) records.push_back(i);
    // The blocks by name (their BLOCK records), looked up once; each block's shapes read when it
    // is first inserted, with its base point.
    std::unordered_map<QByteArray, qsizetype> named;
    std::optional<std::pair<qsizetype, qsizetype>> section;
    std::unordered_map<QByteArray, std::optional<std::pair<Point, Shapes>>> blocks;
    const auto block = [&](const QByteArray& name) -> const std::optional<std::pair<Point, Shapes>>& {
        if (const auto it = blocks.find(name); it != blocks.end()) return it->second;
        if (!section && (section = d.Section("BLOCKS"))) {
            for (qsizetype k = section->first; k < section->second; ++k)
                if (rs[size_t(k)].is("BLOCK")) named.emplace(rs[size_t(k)].raw(2).trimmed(), k);
        }
        std::optional<std::pair<Point, Shapes>> read;
        if (const auto it = named.find(name); it != named.end()) {
            const qsizetype k = it->second;
            std::vector<qsizetype> inside;
            for (qsizetype e = k + 1; e < section->second && !rs[size_t(e)].is("ENDBLK"); ++e)
                if (!IsSubRecord(rs[size_t(e)])) inside.push_back(e);
            read.emplace(Point{Value(rs[size_t(k)], 10, 0), Value(rs[size_t(k)], 20, 0)}, Shapes{});
            ReadShapes(d, inside, skipped, read->second);
        }
        return blocks.emplace(name, std::move(read)).first->second;
    };
    Shapes sheet;
    ReadShapes(d, records, skipped, sheet);
    // The centres of the sheet's drawing viewports: the frame holds one of them.
    std::vector<Point> drawings;
    for (const QByteArray& h : doc.DrawingViewports(layout)) drawings.push_back(doc.ViewportOf(h).centre);
    const auto holdsDrawing = [&drawings](const Box& b) {
        return drawings.empty() || std::any_of(drawings.begin(), drawings.end(), [&b](Point c) {
                   return c.x >= b.x0 && c.x <= b.x1 && c.y >= b.y0 && c.y <= b.y1;
               });
    };
    // A block's extent in its own coordinates (its base point not yet taken off), each block's
    // once; none for an empty block; a block nesting itself, or blocks nested deeper than followed
    // here, has no known extent (it is never passed over).
    constexpr int kExtentDepth = 64;
    std::unordered_map<QByteArray, std::optional<Box>> extents;
    QSet<QByteArray> open;
    const std::function<std::optional<Box>(const QByteArray&, int)> extent = [&](const QByteArray& name, int depth) {
        const Box unknown{-1e300, -1e300, 1e300, 1e300};
        if (const auto it = extents.find(name); it != extents.end()) return it->second;
        const auto& inner = block(name);
        if (!inner) return std::optional<Box>();
        if (open.contains(name) || depth > kExtentDepth) return std::optional<Box>(unknown);
        open.insert(name);
        Box b;
        bool any = false;
        for (const auto& [a, c] : inner->second.lines) {
            b.Add(a);
            b.Add(c);
            any = true;
        }
        for (const auto& points : inner->second.closed)
            for (const Point& q : points) {
                b.Add(q);
                any = true;
            }
        for (const auto& [nested, placement] : inner->second.inserts) {
            const std::optional<Box> e = extent(nested, depth + 1);
            if (!e) continue;
            any = true;
            if (e->x0 <= -1e299) {
                b = unknown;
                break;
            }
            const Point base = block(nested)->first;
            for (const Point corner : {Point{e->x0, e->y0}, Point{e->x1, e->y0}, Point{e->x0, e->y1}, Point{e->x1, e->y1}})
                b.Add(placement.Of({corner.x - base.x, corner.y - base.y}));
        }
        open.remove(name);
        const std::optional<Box> out = any ? std::optional<Box>(b) : std::nullopt;
        extents.emplace(name, out);
        return out;
    };
    std::vector<std::pair<Point, Point>> lines;
    std::vector<Box> outlines;
    // What is placed, depth first: the sheet's shapes, then each insert's block at its placement.
    // Past the bound, once more passing over the inserts that lie wholly away from the drawing (an
    // ornament, a logo in a block): the frame, which holds the drawing, is not in them; past it
    // again, the search is not made.
    struct Pending {
        const Shapes* shapes;
        Placement at;
    };
    const auto place = [&](bool passOver) {
        lines.clear();
        outlines.clear();
        found.placed = 0;
        std::vector<Pending> pending{{&sheet, Placement{}}};
        while (!pending.empty()) {
            const Pending p = pending.back();
            pending.pop_back();
            found.placed += qint64(p.shapes->lines.size() + p.shapes->closed.size() + p.shapes->inserts.size());
            if (found.placed > kFrameSearchEntities) return false;
            for (const auto& [a, b] : p.shapes->lines) lines.push_back({p.at.Of(a), p.at.Of(b)});
            for (const auto& points : p.shapes->closed) outlines.push_back(PlacedBox(points, p.at));
            for (const auto& [name, placement] : p.shapes->inserts) {
                const auto& inner = block(name);
                if (!inner) continue;
                // The block's base point taken to the origin, then the block placed as inserted,
                // inside what holds it.
                Placement base;
                base.x0 = -inner->first.x;
                base.y0 = -inner->first.y;
                const Placement at = p.at.Then(placement).Then(base);
                if (passOver) {
                    const std::optional<Box> e = extent(name, 0);
                    if (!e) continue;
                    if (e->x0 > -1e299) {
                        Box placed;
                        for (const Point corner : {Point{e->x0, e->y0}, Point{e->x1, e->y0}, Point{e->x0, e->y1}, Point{e->x1, e->y1}})
                            placed.Add(at.Of(corner));
                        if (!holdsDrawing(placed)) continue;
                    }
                }
                pending.push_back({&inner->second, at});
            }
        }
        return true;
    };
    if (!place(false) && !place(true)) {
        found.searched = false;
        return found;
    }
    const std::vector<Box> joined = LineOutlines(lines);
    outlines.insert(outlines.end(), joined.begin(), joined.end());
    // The largest inside the paper around the drawing: an outline at the paper's edge (within half
    // a millimetre) is the paper's own border, one that holds no drawing viewport's centre (a
    // stamp, a box of the legend) is not the sheet's frame.
    const auto paper = doc.PaperOf(layout);
    constexpr double kEdge = 0.5;
    std::optional<Box> best;
    for (const Box& b : outlines) {
        if (paper && !(b.x0 >= paper->first.x + kEdge && b.y0 >= paper->first.y + kEdge && b.x1 <= paper->second.x - kEdge &&
                       b.y1 <= paper->second.y - kEdge))
            continue;
        if (!holdsDrawing(b)) continue;
        if (!best || (b.x1 - b.x0) * (b.y1 - b.y0) > (best->x1 - best->x0) * (best->y1 - best->y0)) best = b;
    }
    if (best) found.box = std::array<double, 4>{best->x0, best->y0, best->x1, best->y1};
    return found;
}

namespace {

// A layout's tables (each where the written sheets insert it) judged against its frame, or its
// paper, and its drawing viewports; what they were measured against.
struct TablesJudged {
    std::vector<TableCut> cuts;
    Measure measure = Measure::Frame;
    int checked = 0;
};

TablesJudged CutTables(const CadDocument& doc, const QString& layout, const std::vector<PastedTable>& tables,
                       const QSet<QByteArray>& tableBlocks) {
    TablesJudged out;
    std::optional<Box> frame;
    std::vector<Box> drawings;
    bool read = false;
    constexpr double kSlack = 1e-6;
    for (const PastedTable& t : tables) {
        if (t.layout != layout || t.rows.empty()) continue;
        if (!read) {
            read = true;
            const FrameFound found = FindSheetFrame(doc, layout, tableBlocks);
            if (found.box) {
                frame = Box{(*found.box)[0], (*found.box)[1], (*found.box)[2], (*found.box)[3]};
            } else if (const auto paper = doc.PaperOf(layout)) {
                frame = Box{paper->first.x, paper->first.y, paper->second.x, paper->second.y};
                out.measure = found.searched ? Measure::Paper : Measure::PaperUnsearched;
            } else {
                out.measure = Measure::Viewports;
            }
            for (const QByteArray& h : doc.DrawingViewports(layout)) {
                const Viewport v = doc.ViewportOf(h);
                if (v.width > 0 && v.height > 0)
                    drawings.push_back({v.centre.x - v.width / 2, v.centre.y - v.height / 2, v.centre.x + v.width / 2,
                                        v.centre.y + v.height / 2});
            }
        }
        ++out.checked;
        TableCut cut;
        cut.rows = int(t.rows.size());
        double top = t.top;
        for (const double h : t.rows) {
            const Box row{t.x0, top - h, t.x1, top};
            top -= h;
            const bool off = frame && (row.x0 < frame->x0 - kSlack || row.x1 > frame->x1 + kSlack ||
                                       row.y0 < frame->y0 - kSlack || row.y1 > frame->y1 + kSlack);
            bool over = false;
            for (const Box& v : drawings)
                over = over || (row.x0 < v.x1 - kSlack && row.x1 > v.x0 + kSlack && row.y0 < v.y1 - kSlack &&
                                row.y1 > v.y0 + kSlack);
            cut.offSheet = cut.offSheet || off;
            cut.overDrawing = cut.overDrawing || over;
            cut.cut += off || over ? 1 : 0;
        }
        if (cut.cut > 0) out.cuts.push_back(cut);
    }
    return out;
}

// The tables as the written sheets have them: a table of a block wherever a sheet inserts that
// block (moved as far as its insert went since it was pasted, on every sheet that holds a copy),
// none where no sheet does; a table without a block where it was given.
std::vector<PastedTable> TablesAsWritten(const CadDocument& doc, const std::vector<PastedTable>& tables) {
    std::vector<PastedTable> out;
    std::unordered_map<QByteArray, const PastedTable*> byBlock;
    for (const PastedTable& t : tables) {
        if (t.block.isEmpty()) out.push_back(t);
        else byBlock.emplace(t.block, &t);
    }
    if (byBlock.empty()) return out;
    const dxf::Document& d = doc.dxf();
    for (const QString& layout : doc.Layouts().mid(1)) {
        for (const QByteArray& h : doc.PaperSpace(layout)) {
            const qsizetype i = doc.Find(h);
            if (i < 0 || !d.records()[size_t(i)].is("INSERT")) continue;
            const dxf::Record& r = d.records()[size_t(i)];
            const auto it = byBlock.find(r.raw(2).trimmed());
            if (it == byBlock.end()) continue;
            PastedTable t = *it->second;
            const double dx = Value(r, 10, 0) - t.at.x, dy = Value(r, 20, 0) - t.at.y;
            t.layout = layout;
            t.x0 += dx;
            t.x1 += dx;
            t.top += dy;
            t.at = {t.at.x + dx, t.at.y + dy};
            out.push_back(std::move(t));
        }
    }
    return out;
}

// "1 точка", "3 точки", "5 точек"; the same of rows.
QString Counted(int n, const char* one, const char* few, const char* many) {
    const int tens = n % 100, units = n % 10;
    const char* word = tens >= 11 && tens <= 14 ? many : units == 1 ? one : units >= 2 && units <= 4 ? few : many;
    return QString::number(n) + u' ' + QString::fromUtf8(word);
}

}  // namespace

std::vector<SheetFit> CheckSheets(const CadDocument& doc, const std::vector<DrawnMark>& marks, double scale,
                                  const std::vector<PastedTable>& pasted) {
    std::vector<SheetFit> out;
    // The contours in drawing order, each with the box of its points.
    QStringList contours;
    std::vector<Box> boxes;
    for (const DrawnMark& m : marks) {
        if (m.outline) continue;
        qsizetype at = contours.indexOf(m.contour);
        if (at < 0) {
            contours << m.contour;
            boxes.emplace_back();
            at = contours.size() - 1;
        }
        boxes[size_t(at)].Add(m.at);
    }
    const bool judged = !marks.empty() && scale > 0;
    constexpr double kSlack = 1e-6;
    // The tables where the written sheets have them; their blocks are no frame.
    const std::vector<PastedTable> tables = TablesAsWritten(doc, pasted);
    QSet<QByteArray> tableBlocks;
    for (const PastedTable& t : pasted)
        if (!t.block.isEmpty()) tableBlocks.insert(t.block);
    const auto judgeTables = [&](SheetFit& fit) {
        const TablesJudged t = CutTables(doc, fit.layout, tables, tableBlocks);
        fit.tables = t.cuts;
        fit.measure = t.measure;
        fit.tablesChecked = t.checked;
    };
    // Whether the check has something to say of the sheet's tables: one that does not fit, or
    // what they were measured against when that is not the frame.
    const auto tablesSaid = [](const SheetFit& fit) {
        return !fit.tables.empty() || (fit.tablesChecked > 0 && fit.measure != Measure::Frame);
    };
    // A layout's tables are judged once, with its first window; a sheet without one (a callout
    // sheet, a sheet of tables alone) for its tables only, after the others.
    QSet<QString> tablesJudged;
    for (const Window& win : Windows(doc)) {
        const Box& w = win.box;
        SheetFit fit;
        fit.layout = win.layout;
        if (!tablesJudged.contains(win.layout)) {
            tablesJudged.insert(win.layout);
            judgeTables(fit);
        }
        if (judged) {
            const Point c{(w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2};
            const double halfW = (w.x1 - w.x0) / 2, halfH = (w.y1 - w.y0) / 2;
            const auto inside = [&](Point p) {
                return std::abs(p.x - c.x) <= halfW + kSlack && std::abs(p.y - c.y) <= halfH + kSlack;
            };
            bool shown = false;
            for (const Box& b : boxes) shown = shown || (b.x0 <= w.x1 && b.x1 >= w.x0 && b.y0 <= w.y1 && b.y1 >= w.y0);
            // How many times the window must grow for the farthest point (and label) to fit.
            double need = 0;
            const auto reach = [&](Point p) { need = std::max({need, std::abs(p.x - c.x) / halfW, std::abs(p.y - c.y) / halfH}); };
            QSet<QString> named;
            for (const DrawnMark& m : marks) {
                reach(m.at);
                bool out = !inside(m.at);
                if (m.label && !m.point.isEmpty()) {
                    // The label as this viewport shows it.
                    const double k = m.paperLabel ? win.perMm : 1;
                    const Point a{m.at.x + m.label->x0 * k, m.at.y + m.label->y0 * k};
                    const Point b{m.at.x + m.label->x1 * k, m.at.y + m.label->y1 * k};
                    reach(a);
                    reach(b);
                    out = out || !(inside(a) && inside(b));
                }
                if (!out) continue;
                if (m.outline) {
                    if (!fit.outlines.contains(m.contour)) fit.outlines << m.contour;
                } else if (m.point.isEmpty()) {
                    auto it = std::find_if(fit.unlabelled.begin(), fit.unlabelled.end(),
                                           [&m](const auto& u) { return u.first == m.contour; });
                    if (it == fit.unlabelled.end()) fit.unlabelled.push_back({m.contour, 1});
                    else ++it->second;
                } else if (!named.contains(m.point)) {
                    named.insert(m.point);
                    fit.outside << m.point;
                }
            }
            if (!fit.outside.isEmpty() || !fit.unlabelled.empty() || !fit.outlines.isEmpty()) {
                for (const qint32 s : tavCAD::StandardScales()) {
                    if (s >= scale * need * (1 - 1e-9)) {
                        fit.fitScale = s;
                        break;
                    }
                }
                fit.blank = !shown;
                if (fit.blank) fit.contours = contours;
            }
        }
        if (fit.outside.isEmpty() && fit.unlabelled.empty() && fit.outlines.isEmpty() && !tablesSaid(fit)) continue;
        out.push_back(fit);
    }
    for (const QString& layout : doc.Layouts().mid(1)) {
        if (tablesJudged.contains(layout)) continue;
        SheetFit fit;
        fit.layout = layout;
        judgeTables(fit);
        if (tablesSaid(fit)) out.push_back(fit);
    }
    return out;
}

int DropCutTexts(CadDocument& doc, const std::vector<PlacedText>& texts) {
    const auto windows = Windows(doc);
    int dropped = 0;
    for (const PlacedText& t : texts) {
        for (const Window& win : windows) {
            const Box& w = win.box;
            const bool touches = t.x0 < w.x1 && t.x1 > w.x0 && t.y0 < w.y1 && t.y1 > w.y0;
            const bool within = t.x0 >= w.x0 && t.x1 <= w.x1 && t.y0 >= w.y0 && t.y1 <= w.y1;
            if (touches && !within) {
                doc.Delete(t.handle);
                ++dropped;
                break;
            }
        }
    }
    return dropped;
}

bool AnyBlank(const std::vector<SheetFit>& fits) {
    return std::any_of(fits.begin(), fits.end(), [](const SheetFit& f) { return f.blank; });
}

bool AnyLeftOut(const std::vector<SheetFit>& fits) {
    return std::any_of(fits.begin(), fits.end(), [](const SheetFit& f) {
        return !f.outside.isEmpty() || !f.unlabelled.empty() || !f.outlines.isEmpty() || !f.tables.empty();
    });
}

QString FitText(const std::vector<SheetFit>& fits) {
    QStringList sentences;
    for (const SheetFit& f : fits) {
        QStringList parts;
        if (f.blank) {
            parts << QStringLiteral("не видно ни одного контура (") + Listed(f.contours) + u')';
        } else if (!f.outside.isEmpty() || !f.unlabelled.empty() || !f.outlines.isEmpty()) {
            // Each list names its first ones and counts the rest: 250 callouts' frames are a line.
            QStringList what;
            if (!f.outside.isEmpty()) what << QStringLiteral("точки ") + Listed(f.outside);
            QStringList contours;
            for (const auto& [contour, n] : f.unlabelled)
                contours << Counted(n, "точка", "точки", "точек") + QStringLiteral(" контура ") + contour;
            if (!contours.isEmpty()) what << Listed(contours);
            if (!f.outlines.isEmpty()) what << Listed(f.outlines);
            parts << QStringLiteral("за рамкой ") + what.join(QStringLiteral(", "));
        }
        if (!parts.isEmpty())
            parts.back() += f.fitScale > 0 ? QStringLiteral("; всё помещается в масштабе 1:") + QString::number(f.fitScale)
                                           : QStringLiteral("; ни в одном масштабе списка всё не помещается");
        // What the tables were measured against, when it is not the frame.
        const bool one = f.tablesChecked == 1;
        const QString checked = one ? QStringLiteral("таблица координат проверена") : QStringLiteral("таблицы координат проверены");
        switch (f.measure) {
        case Measure::Frame:
            break;
        case Measure::Paper:
            parts << QStringLiteral("рамка листа не найдена: ") + checked + QStringLiteral(" по краю бумаги");
            break;
        case Measure::PaperUnsearched:
            parts << QStringLiteral("рамка листа не искалась: в листе и его блоках больше ") +
                         QString::number(kFrameSearchEntities) + QStringLiteral(" объектов; ") + checked +
                         QStringLiteral(" по краю бумаги");
            break;
        case Measure::Viewports:
            parts << QStringLiteral("рамка листа и размер бумаги не найдены: ") + checked +
                         QStringLiteral(" только по видовым экранам чертежа");
            break;
        }
        const QString edge = f.measure == Measure::Frame ? QStringLiteral("за рамку листа") : QStringLiteral("за край бумаги");
        for (const TableCut& t : f.tables) {
            QString where;
            if (t.offSheet && t.overDrawing) where = QStringLiteral("выходит ") + edge + QStringLiteral(" и закрывает чертёж");
            else if (t.offSheet) where = QStringLiteral("выходит ") + edge;
            else where = QStringLiteral("закрывает чертёж");
            parts << QStringLiteral("таблица координат ") + where + QStringLiteral(": не помещаются ") +
                         QString::number(t.cut) + QStringLiteral(" из ") + Counted(t.rows, "строки", "строк", "строк");
        }
        sentences << QStringLiteral("На листе «") + f.layout + QStringLiteral("» ") + parts.join(QStringLiteral("; "));
    }
    return sentences.join(QStringLiteral(". "));
}

QString OutcomeText(const QString& path, const std::vector<SheetFit>& fits) {
    if (fits.empty()) return QStringLiteral("Чертёж сохранён: ") + path;
    if (AnyBlank(fits)) return QStringLiteral("Чертёж не удался: ") + FitText(fits) + QStringLiteral(". Файл: ") + path;
    return QStringLiteral("Чертёж сохранён: ") + path + QStringLiteral(". ") + FitText(fits);
}

}  // namespace cad
