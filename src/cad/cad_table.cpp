// The coordinate table: its rows by layout, then its block of lines and texts.

#include "cad/cad_table.h"

#include <algorithm>

#include "cad/cad_entities.h"
#include "cad/dxf/dxf_entities.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "geometry/angle_texts.h"
#include "model/point.h"
#include "model/polygon.h"

namespace {

QString Coordinate(double v) { return Servis::Format(v, QStringLiteral("0.00")); }

// A LINE's lineweight (370) after its layer.
void SetLineweight(dxf::Document& d, qsizetype record, int weight) {
    dxf::Record& r = d.records()[size_t(record)];
    const qsizetype layer = r.find(8);
    dxf::Pair p;
    p.code = 370;
    p.value = QByteArray::number(weight);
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

void tavCADtable::SetCells(cad::CadDocument& doc, const QString& layoutName, cad::Point at, double h,
                           const QList<QStringList>& cells, const QList<CellMerge>& merges) {
    doc_ = &doc;
    layout_ = 3;
    columns_ = 3;
    h_ = h > 0 ? h : 2.5;
    at_ = at;
    layer_.clear();
    style_.clear();
    layoutName_ = layoutName;
    cells_.clear();
    merges_.clear();
    for (const QStringList& row : cells) {
        const int r = AppendRow();
        for (int c = 0; c < columns_ && c < row.size(); ++c) Set(r, c + 1, row[c]);
    }
    for (const CellMerge& m : merges) {
        if (m.r1 < 1 || m.c1 < 1 || m.r2 > RowCount() || m.c2 > columns_ || m.r2 < m.r1 || m.c2 < m.c1) continue;
        MergeRange(m.r1, m.r2, m.c1, m.c2);
    }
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
        Set(r, 2, Coordinate(t->X2()));
        Set(r, 3, Coordinate(t->Y2()));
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
            Set(r, 4, Coordinate(t->X2()));
            Set(r, 5, Coordinate(t->Y2()));
        }
    };
    for (qsizetype i = 1; i <= n; ++i) {
        point(i);
        const int r = AppendRow();
        Set(r, 2, Zadachi::DegToDM(k.dirr2(i)));
        Set(r, 3, Servis::NumText(k.Rasst(i)));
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

QByteArray tavCADtable::TableFinish() {
    if (!doc_ || cells_.empty() || layoutName_.isEmpty()) return {};
    dxf::Document& d = doc_->dxf();
    const std::vector<double> widths = ColumnWidths();
    const int rows = RowCount();
    // Row heights: the header row taller; every row holds its text and the cell margins.
    std::vector<double> heights(size_t(rows), h_ + 1.0);
    if (layout_ == 0) heights[0] = 1.5 * 1.6 * h_;
    if (layout_ == 1 || layout_ == 2) heights[0] = 2.5 * 1.6 * h_;
    std::vector<double> xs{0}, ys{0};  // column and row edges; rows go down from the top
    for (double w : widths) xs.push_back(xs.back() + w);
    for (double rh : heights) ys.push_back(ys.back() - rh);

    QString name;
    for (int n = 1;; ++n) {
        name = QStringLiteral("*U%1").arg(n);
        if (d.TableEntry("BLOCK_RECORD", name) < 0) break;
    }
    cad::EnsureBlock(*doc_, name, 1);
    std::vector<QByteArray> parts;
    const auto line = [&](double x1, double y1, double x2, double y2, bool outline) {
        const qsizetype i = dxf::AddLine(d, QStringLiteral("0"), {x1, y1, 0}, {x2, y2, 0});
        SetLineweight(d, i, outline ? 50 : 25);
        parts.push_back(dxf::Document::Handle(d.records()[size_t(i)]));
    };
    // Horizontal edges: above row r (r = 1..rows+1), cell by cell, none inside a merge.
    for (int r = 1; r <= rows + 1; ++r) {
        for (int c = 1; c <= columns_; ++c) {
            const Merge* above = r > 1 ? MergeOf(r - 1, c) : nullptr;
            const Merge* below = r <= rows ? MergeOf(r, c) : nullptr;
            if (above && above == below) continue;
            line(xs[size_t(c) - 1], ys[size_t(r) - 1], xs[size_t(c)], ys[size_t(r) - 1], r == 1 || r == rows + 1);
        }
    }
    // Vertical edges: left of column c (c = 1..columns+1), row by row.
    for (int c = 1; c <= columns_ + 1; ++c) {
        for (int r = 1; r <= rows; ++r) {
            const Merge* left = c > 1 ? MergeOf(r, c - 1) : nullptr;
            const Merge* right = c <= columns_ ? MergeOf(r, c) : nullptr;
            if (left && left == right) continue;
            line(xs[size_t(c) - 1], ys[size_t(r) - 1], xs[size_t(c) - 1], ys[size_t(r)], c == 1 || c == columns_ + 1);
        }
    }
    // Texts, middle centre of their cell or merged area.
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns_; ++c) {
            const Merge* m = MergeOf(r, c);
            if (m && (m->r1 != r || m->c1 != c)) continue;
            const QString& text = cells_[size_t(r) - 1][c - 1];
            if (text.trimmed().isEmpty()) continue;
            const int r2 = m ? m->r2 : r, c2 = m ? m->c2 : c;
            dxf::TextSpec t;
            t.text = text;
            t.x = (xs[size_t(c) - 1] + xs[size_t(c2)]) / 2;
            t.y = (ys[size_t(r) - 1] + ys[size_t(r2)]) / 2;
            t.height = r == 1 && layout_ != 3 ? 1.2 * h_ : h_;
            t.alignment = 10;
            t.style = style_;
            parts.push_back(dxf::Document::Handle(d.records()[size_t(dxf::AddText(d, QStringLiteral("0"), t))]));
        }
    }
    for (const QByteArray& h : parts) cad::MoveIntoBlock(*doc_, h, name);
    const qsizetype insert = dxf::AddInsert(d, layer_.isEmpty() ? QStringLiteral("0") : layer_, name, {at_.x, at_.y, 0});
    const QByteArray handle = dxf::Document::Handle(d.records()[size_t(insert)]);
    doc_->MoveToPaperSpace(handle, layoutName_);
    return handle;
}
