// The coordinate table: its rows by layout, then its block of lines and texts.

#include "cad/cad_table.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>

#include "cad/cad_entities.h"
#include "cad/dxf/dxf_entities.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/angle_texts.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace {

// A coordinate or a length rounded by the rounding setting, with exactly its decimals as the text
// parts print them: "11,60" beside "48,21", never "11,6".
QString Fixed(double v) {
    const int d = std::clamp(int(Servis::settings().intOkruglCount), 0, 9);
    return Servis::Format(v, d > 0 ? QStringLiteral("0.") + QString(d, u'0') : QStringLiteral("0"));
}

// A LINE's lineweight (370) after its layer.
void SetLineweight(dxf::Document& d, qsizetype record, int weight) {
    dxf::Record& r = d.records()[size_t(record)];
    const qsizetype layer = r.find(8);
    dxf::Pair p;
    p.code = 370;
    p.set(QByteArray::number(weight));
    r.pairs.insert(r.pairs.begin() + (layer < 0 ? qsizetype(r.pairs.size()) : layer + 1), p);
}

}  // namespace

void tavCADtable::SetVariable(cad::CadDocument& doc, const QByteArray& tag, qint32 layout) {
    doc_ = &doc;
    layout_ = layout;
    columns_ = layout == 2 ? 5 : 3;
    h_ = doc.EntityHeight(tag);
    if (!(h_ > 0)) h_ = 2.5;
    at_ = doc.EntityInsertion(tag);
    layer_ = doc.EntityLayer(tag);
    style_ = doc.EntityStyle(tag);
    layoutName_.clear();
    for (const QString& l : doc.Layouts().mid(1)) {
        const auto ps = doc.PaperSpace(l);
        if (std::find(ps.begin(), ps.end(), dxf::Document::Handle(doc.dxf().records()[size_t(doc.Find(tag))])) != ps.end()) {
            layoutName_ = l;
        }
    }
    cells_.clear();
    merges_.clear();
    if (layout == 3) return;
    QStringList header{QStringLiteral("Точка"), QStringLiteral("Координата X"), QStringLiteral("Координата Y")};
    if (layout == 1 || layout == 2) {
        header = {QStringLiteral("Точка"), QStringLiteral("Дирекционный угол"), QStringLiteral("Длина линии(м)")};
        if (layout == 2) header << QStringLiteral("Координата X") << QStringLiteral("Координата Y");
    }
    const int r = AppendRow();
    for (int c = 0; c < columns_; ++c) Set(r, c + 1, header[c]);
}

int tavCADtable::AppendRow() {
    cells_.push_back(QStringList(columns_, QString()));
    return int(cells_.size());
}

void tavCADtable::Set(int row, int column, const QString& text) { cells_[size_t(row) - 1][column - 1] = text; }

void tavCADtable::MergeRange(int r1, int r2, int c1, int c2) { merges_.push_back({r1, r2, c1, c2}); }

const tavCADtable::Merge* tavCADtable::MergeOf(int row, int column) const {
    for (const Merge& m : merges_) {
        if (row >= m.r1 && row <= m.r2 && column >= m.c1 && column <= m.c2) return &m;
    }
    return nullptr;
}

QString tavCADtable::Cell(int row, int column) const {
    if (row < 1 || row > RowCount() || column < 1 || column > columns_) return {};
    return cells_[size_t(row) - 1][column - 1];
}

bool tavCADtable::IsMerged(int row, int column) const { return MergeOf(row, column) != nullptr; }

void tavCADtable::AddPol(const tavPolygon& contour) {
    if (!doc_) return;
    switch (layout_) {
    case 0: Rows0(contour); break;
    case 1:
    case 2: Rows12(contour); break;
    case 3: Rows3(contour); break;
    default: break;
    }
    if (contour.VnutrKonturs) {
        for (const auto& inner : *contour.VnutrKonturs) {
            if (inner && inner->ToDoc) AddPol(*inner);
        }
    }
}

void tavCADtable::Rows0(const tavPolygon& k) {
    const auto& pts = *k.objTochki;
    const qsizetype n = pts.Count();
    const int head = AppendRow();
    MergeRange(head, head, 1, 3);
    if (!k.IsVnutr()) Set(head, 1, k.Obozn(false, false, false, false));
    for (qsizetype i = 1; i <= n + 1; ++i) {
        const auto& t = pts.Item(i <= n ? i : 1);
        const int r = AppendRow();
        Set(r, 1, t->NameFull());
        Set(r, 2, Fixed(t->X2()));
        Set(r, 3, Fixed(t->Y2()));
    }
}

void tavCADtable::Rows12(const tavPolygon& k) {
    const auto& pts = *k.objTochki;
    const qsizetype n = pts.Count();
    if (k.IsVnutr()) {
        const int sep = AppendRow();
        MergeRange(sep, sep, 1, columns_);
    }
    const auto point = [&](qsizetype i) {
        const auto& t = pts.Item(i);
        const int r = AppendRow();
        Set(r, 1, t->NameFull());
        if (layout_ == 2) {
            Set(r, 4, Fixed(t->X2()));
            Set(r, 5, Fixed(t->Y2()));
        }
    };
    for (qsizetype i = 1; i <= n; ++i) {
        point(i);
        const int r = AppendRow();
        Set(r, 2, Zadachi::DegToDM(k.dirr2(i)));
        Set(r, 3, Fixed(k.Rasst(i)));
    }
    if (n > 0) point(1);
}

void tavCADtable::Rows3(const tavPolygon& k) {
    if (k.IsVnutr() || k.IsNameMK()) {
        const int r = AppendRow();
        MergeRange(r, r, 1, 3);
        if (!k.IsVnutr()) Set(r, 1, k.OboznT(false, true, false));
    } else {
        const auto& formed = Servis::project().collPolygonsObr;
        const int c = AppendRow();
        for (int i = 0; i < 4; ++i) AppendRow();
        MergeRange(c, c, 1, 3);
        Set(c, 1, QStringLiteral("Условный номер земельного участка: ") +
                      (formed && formed->Count() > 1 ? k.OboznT(true, true, false) : QStringLiteral("-")));
        MergeRange(c + 1, c + 1, 1, 3);
        Set(c + 1, 1, QStringLiteral("Площадь земельного участка: ") + Servis::NumText(k.TAVtoDocMK()) + QStringLiteral(" м²"));
        MergeRange(c + 2, c + 3, 1, 1);
        Set(c + 2, 1, QStringLiteral("Обозначение характерных точек границ"));
        MergeRange(c + 2, c + 2, 2, 3);
        Set(c + 2, 2, QStringLiteral("Координаты, м"));
        Set(c + 3, 2, QStringLiteral("X"));
        Set(c + 3, 3, QStringLiteral("Y"));
        Set(c + 4, 1, QStringLiteral("1"));
        Set(c + 4, 2, QStringLiteral("2"));
        Set(c + 4, 3, QStringLiteral("3"));
    }
    if (k.IsMK() && !k.IsNameMK() && k.VneshKonturs) {
        for (const auto& part : *k.VneshKonturs) {
            if (part) Rows3(*part);
        }
        return;
    }
    const auto& pts = *k.objTochki;
    const qsizetype n = pts.Count();
    for (qsizetype i = 1; i <= n + 1 && n > 0; ++i) {
        const auto& t = pts.Item(i <= n ? i : 1);
        const int r = AppendRow();
        Set(r, 1, t->NameFull());
        Set(r, 2, t->X2_2str());
        Set(r, 3, t->Y2_2str());
    }
}

std::vector<double> tavCADtable::ColumnWidths() const {
    const double h = h_;
    switch (layout_) {
    case 0: return {6 * h, 12 * h, 12 * h};
    case 1: return {6 * h, 12 * h, 6 * h};
    case 2: return {6 * h, 12 * h, 6 * h, 12 * h, 12 * h};
    default: return {60, 60, 60};
    }
}

QByteArray tavCADtable::TableFinish(std::vector<cad::PastedTable>* placed) {
    if (!doc_ || cells_.empty() || layoutName_.isEmpty()) return {};
    cad::GridTable t;
    t.columns = columns_;
    t.cells = cells_;
    const int rows = RowCount();
    for (const Merge& m : merges_) t.merges.push_back({m.r1, m.c1, m.r2, m.c2});
    t.thin = t.outlines = {{1, 1, rows, columns_}};
    t.widths = ColumnWidths();
    // Row heights: the header row taller; every row holds its text and the cell margins.
    t.heights.assign(size_t(rows), h_ + 1.0);
    if (layout_ == 0) t.heights[0] = 1.5 * 1.6 * h_;
    if (layout_ == 1 || layout_ == 2) t.heights[0] = 2.5 * 1.6 * h_;
    t.textHeights.assign(size_t(rows), h_);
    if (layout_ != 3) t.textHeights[0] = 1.2 * h_;
    cad::PastedTable table;
    const QByteArray handle = cad::InsertGridTable(*doc_, layoutName_, layer_, style_, at_, false, t, &table);
    if (placed) placed->push_back(table);
    return handle;
}

namespace cad {

namespace {

constexpr double kLinePitch = 1.4;  // the lines of a cell's text, in text heights
constexpr double kCellMargin = 1;   // the room a cell's text leaves across, millimetres

// A cell's text as it fits the cell: whole on one line when it does; else wrapped at blanks into
// the lines the cell's height holds; still too wide, its height made smaller (a spreadsheet's
// shrink to fit). Texts never cross the cell's lines.
QStringList FitCell(const QString& text, double& height, double width, double cellHeight) {
    const double room = std::max(width - kCellMargin, 0.5);
    if (StyleTextWidth(text, height) <= room) return {text};
    const int most = std::max(1, int((cellHeight - height) / (kLinePitch * height)) + 1);
    QStringList lines;
    if (most > 1) {
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        QString line;
        for (qsizetype w = 0; w < words.size(); ++w) {
            const QString trial = line.isEmpty() ? words[w] : line + u' ' + words[w];
            if (!line.isEmpty() && StyleTextWidth(trial, height) > room && lines.size() + 1 < most) {
                lines << line;
                line = words[w];
            } else {
                line = trial;
            }
        }
        lines << line;
    } else {
        lines << text;
    }
    double widest = 0;
    for (const QString& l : lines) widest = std::max(widest, StyleTextWidth(l, height));
    if (widest > room) height *= room / widest;
    return lines;
}

}  // namespace

double StyleTextWidth(const QString& text, double height) {
    static const QFontMetricsF metrics = [] {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(100);
        return QFontMetricsF(font);
    }();
    const double cap = metrics.capHeight() > 0 ? metrics.capHeight() : 73.0;
    return metrics.horizontalAdvance(text) * height / cap;
}

double GridTable::Width() const {
    double w = 0;
    for (double x : widths) w += x;
    return w;
}

double GridTable::Height() const {
    double h = 0;
    for (double y : heights) h += y;
    return h;
}

PastedTable PastedAt(const QString& layout, Point at, bool fromBottom, const GridTable& table) {
    PastedTable t;
    t.layout = layout;
    t.x0 = at.x;
    t.x1 = at.x + table.Width();
    t.top = fromBottom ? at.y + table.Height() : at.y;
    t.rows = table.heights;
    return t;
}

QByteArray InsertGridTable(CadDocument& doc, const QString& layout, const QString& layer, const QString& style,
                           Point at, bool fromBottom, const GridTable& table, PastedTable* placed) {
    dxf::Document& d = doc.dxf();
    const int rows = int(table.cells.size());
    const int columns = table.columns;
    // Column and row edges in the block; rows go down from the top (or from the height above 0).
    std::vector<double> xs{0}, ys{fromBottom ? table.Height() : 0.0};
    for (int c = 0; c < columns; ++c) xs.push_back(xs.back() + table.widths[size_t(c)]);
    for (int r = 0; r < rows; ++r) ys.push_back(ys.back() - table.heights[size_t(r)]);
    // The merged area a cell lies in, and whether a cell edge is in a range's lines or outline.
    std::vector<int> mergeOf(size_t(rows * columns), -1);
    for (size_t m = 0; m < table.merges.size(); ++m) {
        const CellRange& g = table.merges[m];
        for (int r = std::max(g.row1, 1); r <= std::min(g.row2, rows); ++r)
            for (int c = std::max(g.col1, 1); c <= std::min(g.col2, columns); ++c) mergeOf[size_t((r - 1) * columns + c - 1)] = int(m);
    }
    const auto merge = [&](int r, int c) {
        return r < 1 || r > rows || c < 1 || c > columns ? -1 : mergeOf[size_t((r - 1) * columns + c - 1)];
    };
    // An edge along row line r (above row r) at column c, or along column line c (left of column
    // c) at row r: inside a thin range, or on a medium range's outline.
    const auto horizontal = [](const CellRange& g, int r, int c) {
        return c >= g.col1 && c <= g.col2 && r >= g.row1 && r <= g.row2 + 1;
    };
    const auto vertical = [](const CellRange& g, int r, int c) {
        return r >= g.row1 && r <= g.row2 && c >= g.col1 && c <= g.col2 + 1;
    };

    QString name;
    for (int n = 1;; ++n) {
        name = QStringLiteral("*U%1").arg(n);
        if (d.TableEntry("BLOCK_RECORD", name) < 0) break;
    }
    EnsureBlock(doc, name, 1);
    std::vector<QByteArray> parts;
    const auto line = [&](double x1, double y1, double x2, double y2, bool outline) {
        const qsizetype i = dxf::AddLine(d, QStringLiteral("0"), {x1, y1, 0}, {x2, y2, 0});
        SetLineweight(d, i, outline ? 50 : 25);
        parts.push_back(dxf::Document::Handle(d.records()[size_t(i)]));
    };
    for (int r = 1; r <= rows + 1; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const int above = merge(r - 1, c);
            if (above >= 0 && above == merge(r, c)) continue;
            bool thin = false, outline = false;
            for (const CellRange& g : table.thin) thin = thin || horizontal(g, r, c);
            for (const CellRange& g : table.outlines)
                outline = outline || (horizontal(g, r, c) && (r == g.row1 || r == g.row2 + 1));
            if (thin || outline) line(xs[size_t(c) - 1], ys[size_t(r) - 1], xs[size_t(c)], ys[size_t(r) - 1], outline);
        }
    }
    for (int c = 1; c <= columns + 1; ++c) {
        for (int r = 1; r <= rows; ++r) {
            const int left = merge(r, c - 1);
            if (left >= 0 && left == merge(r, c)) continue;
            bool thin = false, outline = false;
            for (const CellRange& g : table.thin) thin = thin || vertical(g, r, c);
            for (const CellRange& g : table.outlines)
                outline = outline || (vertical(g, r, c) && (c == g.col1 || c == g.col2 + 1));
            if (thin || outline) line(xs[size_t(c) - 1], ys[size_t(r) - 1], xs[size_t(c) - 1], ys[size_t(r)], outline);
        }
    }
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const int m = merge(r, c);
            const CellRange* g = m >= 0 ? &table.merges[size_t(m)] : nullptr;
            if (g && (std::max(g->row1, 1) != r || std::max(g->col1, 1) != c)) continue;
            const QString& text = table.cells[size_t(r) - 1].value(c - 1);
            if (text.trimmed().isEmpty()) continue;
            const int r2 = g ? std::min(g->row2, rows) : r, c2 = g ? std::min(g->col2, columns) : c;
            double height = table.textHeights[size_t(r) - 1];
            const QStringList lines = FitCell(text, height, xs[size_t(c2)] - xs[size_t(c) - 1], ys[size_t(r) - 1] - ys[size_t(r2)]);
            const double pitch = kLinePitch * height;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                dxf::TextSpec t;
                t.text = lines[i];
                t.x = (xs[size_t(c) - 1] + xs[size_t(c2)]) / 2;
                t.y = (ys[size_t(r) - 1] + ys[size_t(r2)]) / 2 + ((lines.size() - 1) / 2.0 - double(i)) * pitch;
                t.height = height;
                t.alignment = 10;
                t.style = style;
                parts.push_back(dxf::Document::Handle(d.records()[size_t(dxf::AddText(d, QStringLiteral("0"), t))]));
            }
        }
    }
    MoveIntoBlock(doc, parts, name);
    const qsizetype insert = dxf::AddInsert(d, layer.isEmpty() ? QStringLiteral("0") : layer, name, {at.x, at.y, 0});
    const dxf::Record& r = d.records()[size_t(insert)];
    const QByteArray handle = dxf::Document::Handle(r);
    if (placed) {
        *placed = PastedAt(layout, at, fromBottom, table);
        placed->block = r.raw(2).trimmed();
        placed->at = at;
    }
    doc.MoveToPaperSpace(handle, layout);
    return handle;
}

}  // namespace cad
