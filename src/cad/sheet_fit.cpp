// Whether a drawing's sheets show the points it was made for.

#include "cad/sheet_fit.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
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

// A place on a sheet drawn from a block: the block's point turned, scaled and moved as its INSERT
// puts it (the block's base point first taken to the origin).
struct Placement {
    double x = 0, y = 0;      // where the base point goes
    double xx = 1, xy = 0;    // the block's x axis on the sheet
    double yx = 0, yy = 1;    // its y axis
    double bx = 0, by = 0;    // the block's base point
    Point Of(double px, double py) const {
        const double u = px - bx, v = py - by;
        return {x + u * xx + v * yx, y + u * xy + v * yy};
    }
    Placement Then(const Placement& inner) const {
        // inner first (a block inside this one), then this.
        Placement p;
        const Point o = Of(inner.x, inner.y);
        p.x = o.x;
        p.y = o.y;
        p.xx = inner.xx * xx + inner.xy * yx;
        p.xy = inner.xx * xy + inner.xy * yy;
        p.yx = inner.yx * xx + inner.yy * yx;
        p.yy = inner.yx * xy + inner.yy * yy;
        p.bx = inner.bx;
        p.by = inner.by;
        return p;
    }
};

double Value(const dxf::Record& r, int code, double fallback) {
    const qsizetype at = r.find(code);
    return at < 0 ? fallback : dxf::ToDouble(r.pairs[size_t(at)].value()).value_or(fallback);
}

// What a sheet draws as outlines: the boxes of its polylines (of three vertices or more) and its
// lines, all on paper; and the blocks' records as they were found (a sheet inserts a mark's block
// many times).
struct Outlines {
    std::vector<Box> polylines;
    std::vector<std::pair<Point, Point>> lines;
    QHash<QByteArray, std::pair<qsizetype, std::vector<qsizetype>>> blocks;  // BLOCK record, entities
};

// The outlines of the entities of the records [from, to) (a layout's paper space given by its
// handles, or a block's records), placed on the sheet. Blocks inside blocks are followed a few
// levels deep; an anonymous block (a pasted table, a dimension, a hatch) is no frame.
void GatherOutlines(const CadDocument& doc, const std::vector<qsizetype>& records, const Placement& at, int depth,
                    Outlines& out) {
    const dxf::Document& d = doc.dxf();
    const auto& rs = d.records();
    for (const qsizetype i : records) {
        const dxf::Record& r = rs[size_t(i)];
        if (r.is("LWPOLYLINE") || r.is("POLYLINE")) {
            Box b;
            int corners = 0;
            const auto add = [&](const dxf::Record& v) {
                const size_t n = v.pairs.size();
                for (size_t k = 1; k + 1 < n; ++k) {
                    if (v.pairs[k].code != 10 || v.pairs[k + 1].code != 20) continue;
                    b.Add(at.Of(dxf::ToDouble(v.pairs[k].value()).value_or(0), dxf::ToDouble(v.pairs[k + 1].value()).value_or(0)));
                    ++corners;
                }
            };
            if (r.is("LWPOLYLINE")) {
                add(r);
            } else {
                // A 2D polyline: its VERTEX records follow it up to its SEQEND. A 3D polyline or a
                // mesh (flags 8, 16, 64) is no outline of a sheet.
                if (qint64(Value(r, 70, 0)) & (8 | 16 | 64)) continue;
                for (size_t k = size_t(i) + 1; k < rs.size() && rs[k].is("VERTEX"); ++k) add(rs[k]);
            }
            if (corners >= 3) out.polylines.push_back(b);
        } else if (r.is("LINE")) {
            out.lines.push_back({at.Of(Value(r, 10, 0), Value(r, 20, 0)), at.Of(Value(r, 11, 0), Value(r, 21, 0))});
        } else if (r.is("INSERT") && depth < 8) {
            const QByteArray name = r.raw(2);
            if (name.isEmpty() || name.startsWith('*')) continue;
            auto known = out.blocks.find(name);
            if (known == out.blocks.end()) {
                std::pair<qsizetype, std::vector<qsizetype>> block{-1, {}};
                if (const auto section = d.Section("BLOCKS")) {
                    for (qsizetype k = section->first; k < section->second && block.first < 0; ++k)
                        if (rs[size_t(k)].is("BLOCK") && rs[size_t(k)].raw(2) == name) block.first = k;
                    for (qsizetype k = block.first + 1; block.first >= 0 && k < section->second && !rs[size_t(k)].is("ENDBLK"); ++k)
                        if (!IsSubRecord(rs[size_t(k)])) block.second.push_back(k);
                }
                known = out.blocks.insert(name, block);
            }
            const qsizetype begin = known->first;
            if (begin < 0) continue;
            const std::vector<qsizetype> inside = known->second;
            const double sx = Value(r, 41, 1), sy = Value(r, 42, 1), turn = Value(r, 50, 0) * M_PI / 180;
            Placement p;
            p.x = Value(r, 10, 0);
            p.y = Value(r, 20, 0);
            p.xx = sx * std::cos(turn);
            p.xy = sx * std::sin(turn);
            p.yx = -sy * std::sin(turn);
            p.yy = sy * std::cos(turn);
            p.bx = Value(rs[size_t(begin)], 10, 0);
            p.by = Value(rs[size_t(begin)], 20, 0);
            GatherOutlines(doc, inside, at.Then(p), depth + 1, out);
        }
    }
}

// The boxes of the closed outlines the lines make: lines meeting end to end (within a hundredth of
// a millimetre), the lines that lead nowhere (an end no other line meets) left out until none is
// left; each group of joined lines that remains is one outline.
std::vector<Box> LineOutlines(const std::vector<std::pair<Point, Point>>& lines) {
    constexpr double kMeet = 0.01;
    std::vector<Point> ends;
    const auto node = [&](Point p) {
        for (size_t k = 0; k < ends.size(); ++k)
            if (std::abs(ends[k].x - p.x) <= kMeet && std::abs(ends[k].y - p.y) <= kMeet) return k;
        ends.push_back(p);
        return ends.size() - 1;
    };
    std::vector<std::pair<size_t, size_t>> edges;
    for (const auto& [a, b] : lines) {
        const size_t u = node(a), v = node(b);
        if (u != v) edges.push_back({u, v});
    }
    std::vector<int> degree(ends.size(), 0);
    for (const auto& [u, v] : edges) {
        ++degree[u];
        ++degree[v];
    }
    std::vector<bool> gone(edges.size(), false);
    for (bool pruned = true; pruned;) {
        pruned = false;
        for (size_t e = 0; e < edges.size(); ++e) {
            if (gone[e] || (degree[edges[e].first] > 1 && degree[edges[e].second] > 1)) continue;
            gone[e] = true;
            --degree[edges[e].first];
            --degree[edges[e].second];
            pruned = true;
        }
    }
    std::vector<size_t> group(ends.size());
    for (size_t k = 0; k < group.size(); ++k) group[k] = k;
    const auto root = [&](size_t k) {
        while (group[k] != k) k = group[k] = group[group[k]];
        return k;
    };
    for (size_t e = 0; e < edges.size(); ++e)
        if (!gone[e]) group[root(edges[e].first)] = root(edges[e].second);
    std::vector<Box> boxes(ends.size());
    std::vector<bool> used(ends.size(), false);
    for (size_t e = 0; e < edges.size(); ++e) {
        if (gone[e]) continue;
        const size_t g = root(edges[e].first);
        used[g] = true;
        boxes[g].Add(ends[edges[e].first]);
        boxes[g].Add(ends[edges[e].second]);
    }
    std::vector<Box> out;
    for (size_t g = 0; g < boxes.size(); ++g)
        if (used[g]) out.push_back(boxes[g]);
    return out;
}

// A sheet's frame on paper: the box of the largest closed outline its paper space draws, whatever
// draws it (a polyline, old-style or light, lines joined end to end, a block inserted turned and
// scaled holding any of these); a stamp boxed inside the frame is smaller. None when it draws none.
std::optional<Box> SheetFrame(const CadDocument& doc, const QString& layout) {
    std::vector<qsizetype> records;
    for (const QByteArray& h : doc.PaperSpace(layout))
        if (const qsizetype i = doc.Find(h); i >= 0) records.push_back(i);
    Outlines found;
    GatherOutlines(doc, records, Placement{}, 0, found);
    std::vector<Box> boxes = LineOutlines(found.lines);
    boxes.insert(boxes.end(), found.polylines.begin(), found.polylines.end());
    std::optional<Box> best;
    for (const Box& b : boxes)
        if (!best || (b.x1 - b.x0) * (b.y1 - b.y0) > (best->x1 - best->x0) * (best->y1 - best->y0)) best = b;
    return best;
}

// The tables of a layout that run past its frame or lie over one of its drawing viewports.
std::vector<TableCut> CutTables(const CadDocument& doc, const QString& layout, const std::vector<PastedTable>& tables) {
    std::vector<TableCut> out;
    std::optional<Box> frame;
    std::vector<Box> drawings;
    bool read = false;
    constexpr double kSlack = 1e-6;
    for (const PastedTable& t : tables) {
        if (t.layout != layout || t.rows.empty()) continue;
        if (!read) {
            read = true;
            frame = SheetFrame(doc, layout);
            for (const QByteArray& h : doc.DrawingViewports(layout)) {
                const Viewport v = doc.ViewportOf(h);
                if (v.width > 0 && v.height > 0)
                    drawings.push_back({v.centre.x - v.width / 2, v.centre.y - v.height / 2, v.centre.x + v.width / 2,
                                        v.centre.y + v.height / 2});
            }
        }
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
        if (cut.cut > 0) out.push_back(cut);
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
                                  const std::vector<PastedTable>& tables) {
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
    // A layout's tables are judged once, with its first window; a sheet without one (a callout
    // sheet, a sheet of tables alone) for its tables only, after the others.
    QSet<QString> tablesJudged;
    for (const Window& win : Windows(doc)) {
        const Box& w = win.box;
        SheetFit fit;
        fit.layout = win.layout;
        if (!tablesJudged.contains(win.layout)) {
            tablesJudged.insert(win.layout);
            fit.tables = CutTables(doc, win.layout, tables);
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
        if (fit.outside.isEmpty() && fit.unlabelled.empty() && fit.outlines.isEmpty() && fit.tables.empty()) continue;
        out.push_back(fit);
    }
    for (const QString& layout : doc.Layouts().mid(1)) {
        if (tablesJudged.contains(layout)) continue;
        SheetFit fit;
        fit.layout = layout;
        fit.tables = CutTables(doc, layout, tables);
        if (!fit.tables.empty()) out.push_back(fit);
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
        for (const TableCut& t : f.tables) {
            QString where;
            if (t.offSheet && t.overDrawing) where = QStringLiteral("выходит за рамку листа и закрывает чертёж");
            else if (t.offSheet) where = QStringLiteral("выходит за рамку листа");
            else where = QStringLiteral("закрывает чертёж");
            parts << QStringLiteral("таблица геоданных ") + where + QStringLiteral(": не помещаются ") +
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
