// Whether a drawing's sheets show the points it was made for.

#include "cad/sheet_fit.h"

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

// A sheet's frame on paper: the box of the largest polyline of its paper space (the border the
// templates draw); none when it has no polyline.
std::optional<Box> SheetFrame(const CadDocument& doc, const QString& layout) {
    const dxf::Document& d = doc.dxf();
    std::optional<Box> best;
    for (const QByteArray& h : doc.PaperSpace(layout)) {
        const qsizetype i = doc.Find(h);
        if (i < 0) continue;
        const dxf::Record& r = d.records()[size_t(i)];
        if (!r.is("LWPOLYLINE")) continue;
        Box b;
        int corners = 0;
        const size_t n = r.pairs.size();
        for (size_t k = 1; k + 1 < n; ++k) {
            const dxf::Pair& p = r.pairs[k];
            if (p.code != 10 || r.pairs[k + 1].code != 20) continue;
            b.Add({dxf::ToDouble(p.value()).value_or(0), dxf::ToDouble(r.pairs[k + 1].value()).value_or(0)});
            ++corners;
        }
        if (corners < 3) continue;
        if (!best || (b.x1 - b.x0) * (b.y1 - b.y0) > (best->x1 - best->x0) * (best->y1 - best->y0)) best = b;
    }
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
            QStringList what;
            if (!f.outside.isEmpty()) what << QStringLiteral("точки ") + Listed(f.outside);
            for (const auto& [contour, n] : f.unlabelled)
                what << Counted(n, "точка", "точки", "точек") + QStringLiteral(" контура ") + contour;
            what += f.outlines;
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
