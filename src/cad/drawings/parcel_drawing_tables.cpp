// The statement and the coordinate table of the boundary description's drawing.

#include "cad/drawings/parcel_drawing_tables.h"

#include <algorithm>

#include "cad/drawings/parcel_drawing.h"
#include "common/numbers.h"
#include "platform/error.h"
#include "reports/office/office_layer.h"
#include "reports/office/workbook.h"
#include "reports/statements/ved_rows.h"
#include "reports/templates.h"

namespace ACad {

namespace {

// A coordinate or a length with the decimals of the rounding setting, as the text parts print them
// ("11,60" beside "48,21").
QString FixedText(const QVariant& v) { return tavOffice::FixedNumberText(v.toDouble(), tavOffice::RoundingDecimals()); }

// The texts of a statement row in the table's columns A to E: name, angle, length, X, Y.
QStringList StatementTexts(const std::array<QVariant, 5>& r) {
    return {r[0].toString(), r[1].toString(), r[2].isNull() ? QString() : FixedText(r[2]),
            r[3].isNull() ? QString() : FixedText(r[3]), r[4].isNull() ? QString() : FixedText(r[4])};
}

// Rows of the table's height and text, columns as wide as their widest text plus 2 mm.
void Measure(cad::GridTable& t) {
    const size_t rows = t.cells.size();
    t.heights.assign(rows, 1.6 * kTableTextHeight);
    t.textHeights.assign(rows, kTableTextHeight);
    t.widths.assign(size_t(t.columns), 0);
    for (const QStringList& row : t.cells) {
        for (int c = 0; c < t.columns; ++c) {
            const double w = CadTextWidthMm(row.value(c), kTableTextHeight);
            t.widths[size_t(c)] = std::max(t.widths[size_t(c)], w);
        }
    }
    for (double& w : t.widths) w += 2;
}

// A block of cells framed as the statement frames its table: thin lines and a medium outline.
void Frame(cad::GridTable& t, cad::CellRange r) {
    if (r.row2 < r.row1) return;
    t.thin.push_back(r);
    t.outlines.push_back(r);
}

void SetCell(cad::GridTable& t, int row, int column, const QString& text) {
    if (int(t.cells.size()) < row) t.cells.resize(size_t(row), QStringList(t.columns, QString()));
    t.cells[size_t(row) - 1][column - 1] = text;
}

// The shipped header texts of the coordinate table.
const QStringList& UchetkaHeader() {
    static const QStringList h{QStringLiteral("Точка"),        QStringLiteral("Дирекционный угол"),
                               QStringLiteral("Длина линии(м)"), QStringLiteral("Координата X"),
                               QStringLiteral("Координата Y"), QStringLiteral("Точка"),
                               QStringLiteral("Координата X"), QStringLiteral("Координата Y")};
    return h;
}

const QStringList& PlanHeader() {
    static const QStringList h{QStringLiteral("Точка"), QStringLiteral("Дирекционный угол"), QStringLiteral("Длина, м")};
    return h;
}

// A template's header row, or the shipped texts with a remark when the template cannot be read.
QStringList HeaderOf(cad::CadApplication& app, const QString& name, int row, const QStringList& shipped) {
    try {
        return TemplateRow(name, row, int(shipped.size()));
    } catch (const AppError& e) {
        app.Remark(e.description() + QStringLiteral(": заголовок таблицы взят по умолчанию"));
        return shipped;
    }
}

}  // namespace

cad::GridTable PlanTable(const tavPolygon& parcel, const QStringList& header) {
    cad::GridTable t;
    t.columns = 3;
    t.cells.push_back(header.mid(0, 3));
    t.cells.back().resize(3);
    const VedExcel::VedRowsTable v = VedExcel::VedRows(parcel, true);
    for (const auto& r : v.rows) t.cells.push_back(StatementTexts(r).mid(0, 3));
    // The statement's rows begin at offset 2: table row 2 is offset 2.
    const int last = std::max(1, v.last);
    for (int s : v.separators)
        if (s <= last) t.merges.push_back({s, 1, s, 3});
    Frame(t, {1, 1, 1, 3});
    Frame(t, {2, 1, last, 3});
    Measure(t);
    return t;
}

cad::GridTable UchetkaTable(const tavPolygon& parcel, const TochkaList& partPoints, const QStringList& header) {
    const qsizetype m = partPoints.Count();
    cad::GridTable t;
    t.columns = m == 0 ? 5 : 8;
    QStringList head = header.mid(0, t.columns);
    head.resize(t.columns);
    t.cells.push_back(head);
    // The parcel's block from row 2 (statement offsets from 0), separators merged over A to E.
    const VedExcel::VedRowsTable v = VedExcel::VedRows(parcel, false);
    for (const auto& r : v.rows) {
        QStringList texts = StatementTexts(r);
        texts.resize(t.columns);
        t.cells.push_back(texts);
    }
    const int b = std::max(1, v.last);
    for (int s : v.separators)
        if (s <= b) t.merges.push_back({s, 1, s, 5});
    Frame(t, {1, 1, 1, t.columns});
    Frame(t, {2, 1, b, 5});
    if (m == 0) {
        Measure(t);
        return t;
    }
    const auto part = [&](int row, int column, qsizetype i) {
        const tavTochka& p = *partPoints.Item(i);
        SetCell(t, row, column, p.NameFull());
        SetCell(t, row, column == 1 ? 4 : column + 1, FixedText(p.X2()));
        SetCell(t, row, column == 1 ? 5 : column + 2, FixedText(p.Y2()));
    };
    // How far a list of the part points on rows 2 to m + 1 would reach below the block.
    const qint64 d = m - b + 1;
    int last = 0;
    if (d > 4) {
        // The first h points below the block (one or two rows left empty after it), the rest
        // beside it: both lists end on one row.
        const int h = int((d - 1) / 2);
        const int first = int(m) - 2 * h + 2;
        for (int i = 1; i <= h; ++i) part(first + i - 1, 1, i);
        Frame(t, {first, 1, first + h - 1, 5});
        for (qsizetype i = h + 1; i <= m; ++i) part(int(i - h) + 1, 6, i);
        last = int(m) - h + 1;
        Frame(t, {2, 6, last, 8});
    } else {
        for (qsizetype i = 1; i <= m; ++i) part(int(i) + 1, 6, i);
        Frame(t, {2, 6, int(m) + 1, 8});
        last = d > 0 ? int(m) + 1 : b;
    }
    if (int(t.cells.size()) < last) t.cells.resize(size_t(last), QStringList(t.columns, QString()));
    t.outlines.push_back({2, 1, last, 8});
    Measure(t);
    return t;
}

bool CollectChastiTochki() {
    ParcelDrawingState& st = state();
    st.polChastiTochki = TochkaList();
    if (st.collCherteg.Count() > 1) {
        st.collTochkiNames.clear();
        for (const auto& c : st.collCherteg) {
            if (c->TipPod != 65 && !c->IsChast(true, false, false, true, false)) continue;
            for (const auto& p : *c->objTochki)
                if (!IsTochkaDrawn(p->Name())) st.polChastiTochki.Add(p);
        }
    }
    return st.polChastiTochki.Count() > 0;
}

QStringList TemplateRow(const QString& name, int row, int columns) {
    const QString path = reports::TemplatePath(name);
    if (path.isEmpty()) throw AppError(53, QStringLiteral("Не найден шаблон ") + name);
    const auto book = office::readWorkbook(path);
    office::Sheet* sheet = book->sheet(1);
    QStringList out;
    for (int c = 1; c <= columns; ++c) out << Servis::GetCellValue(sheet, row, c).toString();
    return out;
}

std::vector<cad::PastedTable> PlaceTables(cad::CadApplication& app, cad::CadDocument& doc, const tavPolygon& parcel) {
    std::vector<cad::PastedTable> placed;
    const QString style = doc.dxf().text(doc.dxf().HeaderValue("$TEXTSTYLE", 7));
    const auto missing = [&](const QString& layout) {
        app.Remark(QStringLiteral("В шаблоне ") + doc.Name() + QStringLiteral(" нет листа «") + layout +
                   QStringLiteral("»: таблица не добавлена"));
    };
    const QString plan = QStringLiteral("План");
    if (doc.HasLayout(plan)) {
        const cad::GridTable t = PlanTable(parcel, HeaderOf(app, QStringLiteral("Ved"), 3, PlanHeader()));
        cad::InsertGridTable(doc, plan, QStringLiteral("0"), style, {12, 240}, false, t, &placed.emplace_back());
    } else {
        missing(plan);
    }
    CollectChastiTochki();
    const QString uchetka = QStringLiteral("Учетка");
    if (doc.HasLayout(uchetka)) {
        const cad::GridTable t =
            UchetkaTable(parcel, state().polChastiTochki, HeaderOf(app, QStringLiteral("Uchetka"), 1, UchetkaHeader()));
        cad::InsertGridTable(doc, uchetka, QStringLiteral("0"), style, {7, 11}, true, t, &placed.emplace_back());
    } else {
        missing(uchetka);
    }
    return placed;
}

}  // namespace ACad
