// The workbook in memory: runs of rows and cells, merges on their anchors, the names and anchors
// that follow row operations, and the one map of derived styles.

#include "reports/office/workbook.h"

#include <algorithm>

#include "platform/error.h"

namespace office {

void Cell::clearContent() {
    valueType.clear();
    value.clear();
    text.clear();
    currency.clear();
    formula.clear();
    sup.clear();
    rich.clear();
    extra.clear();
}

bool Cell::sameAs(const Cell& o) const {
    // Only plain cells are ever joined into runs: a style and nothing else.
    return plain() && o.plain() && style == o.style;
}

bool Row::sameAs(const Row& o) const {
    if (style != o.style || defaultCellStyle != o.defaultCellStyle || hidden != o.hidden || header != o.header ||
        cells.size() != o.cells.size())
        return false;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].repeat != o.cells[i].repeat || !cells[i].cell.sameAs(o.cells[i].cell)) return false;
    return true;
}

// ---------------------------------------------------------------- sheet rows

namespace {

// Splits runs[i] so that its element `before` places in stands alone; answers its index.
template <class Run>
size_t splitRun(std::vector<Run>& runs, size_t i, int before) {
    const int after = runs[i].repeat - before - 1;
    // The pieces before and after the element copied in at once: one move of the runs behind.
    // Empty runs made room for first (vector's fill insert copies its value once more, and a run
    // may hold a row of a thousand cells), then each copied in its place.
    const size_t pieces = (before > 0 ? 1 : 0) + (after > 0 ? 1 : 0);
    if (pieces > 0) {
        runs.insert(runs.begin() + i + 1, pieces, Run{});
        for (size_t k = 1; k <= pieces; ++k) runs[i + k] = runs[i];
    }
    if (before > 0) runs[i++].repeat = before;
    runs[i].repeat = 1;
    if (after > 0) runs[i + 1].repeat = after;
    return i;
}

}  // namespace

Sheet::Sheet(Workbook* book, QString name) : book_(book), name_(std::move(name)) {}

size_t Sheet::runOf(int row, int& start) const {
    if (cacheRun_ >= rows.size() || cacheStart_ < 1) {
        cacheRun_ = 0;
        cacheStart_ = 1;
    }
    size_t i = cacheRun_;
    int s = cacheStart_;
    if (row < s) {
        // A row above the last one found: back from there when it is nearer than the first row.
        if (row > s / 2) {
            while (row < s && i > 0) s -= rows[--i].repeat;
        } else {
            i = 0;
            s = 1;
        }
    }
    while (i < rows.size() && row >= s + rows[i].repeat) {
        s += rows[i].repeat;
        ++i;
    }
    if (i < rows.size()) {
        cacheRun_ = i;
        cacheStart_ = s;
    }
    start = s;
    return i;
}

int Sheet::rowCount() const {
    int n = 0;
    for (const auto& r : rows) n += r.repeat;
    return n;
}

const Row* Sheet::findRow(int row) const {
    int start;
    const size_t i = runOf(row, start);
    return i < rows.size() ? &rows[i].row : nullptr;
}

size_t Sheet::isolate(int row) {
    if (row < 1 || row > kMaxRows) throw AppError(5, QStringLiteral("Строка за пределами листа: ") + QString::number(row));
    int start;
    size_t i = runOf(row, start);
    if (i >= rows.size()) {
        // Past the listed rows: empty rows up to it. runOf walked every run to get here, so the
        // rows listed are the ones before start (counting them again made filling a sheet row by
        // row quadratic).
        const int have = start - 1;
        if (row > have + 1) rows.push_back(RowRun{row - have - 1, Row{}});
        rows.push_back(RowRun{1, Row{}});
        cacheRun_ = rows.size() - 1;
        cacheStart_ = row;
        return rows.size() - 1;
    }
    if (rows[i].repeat == 1) return i;
    i = splitRun(rows, i, row - start);
    cacheRun_ = i;
    cacheStart_ = row;
    return i;
}

Row& Sheet::row(int r) { return rows[isolate(r)].row; }

int Sheet::usedRows() const {
    int n = 0, last = 0;
    for (const auto& run : rows) {
        bool content = false;
        for (const auto& c : run.row.cells)
            if (!c.cell.plain()) content = true;
        n += run.repeat;
        if (content) last = n;
    }
    return last;
}

namespace {

const Cell* cellInRow(const Row& row, int column) {
    int s = 1;
    for (const auto& run : row.cells) {
        if (column < s + run.repeat) return &run.cell;
        s += run.repeat;
    }
    return nullptr;
}

Cell& isolateCell(Row& row, int column) {
    if (column < 1 || column > kMaxColumns)
        throw AppError(5, QStringLiteral("Столбец за пределами листа: ") + QString::number(column));
    int s = 1;
    size_t i = 0;
    for (; i < row.cells.size(); ++i) {
        if (column < s + row.cells[i].repeat) break;
        s += row.cells[i].repeat;
    }
    if (i == row.cells.size()) {
        if (column > s) row.cells.push_back(CellRun{column - s, Cell{}});
        row.cells.push_back(CellRun{1, Cell{}});
        return row.cells.back().cell;
    }
    if (row.cells[i].repeat == 1) return row.cells[i].cell;
    return row.cells[splitRun(row.cells, i, column - s)].cell;
}

// A row as new rows inserted at it look: its styles and its cells' styles, no content, no merge.
Row styledEmpty(const Row& from) {
    Row r;
    r.style = from.style;
    r.defaultCellStyle = from.defaultCellStyle;
    r.header = from.header;
    r.cells.reserve(from.cells.size());
    for (const auto& run : from.cells) {
        Cell c;
        c.style = run.cell.style;
        if (!r.cells.empty() && r.cells.back().cell.sameAs(c))
            r.cells.back().repeat += run.repeat;
        else
            r.cells.push_back(CellRun{run.repeat, std::move(c)});
    }
    return r;
}

void shiftArea(Area& a, int row, int delta) {
    // delta > 0: rows inserted at row; delta < 0: row deleted.
    if (delta > 0) {
        if (a.row1 >= row) a.row1 += delta;
        if (a.row2 >= row) a.row2 += delta;
    } else if (a.row1 > row) {
        --a.row1;
        --a.row2;
    } else if (a.row2 >= row && a.row2 > a.row1) {
        --a.row2;  // a range through the row loses it; a name on the row alone stays there
    }
    a.row1 = std::min(a.row1, kMaxRows);
    a.row2 = std::min(a.row2, kMaxRows);
}

}  // namespace

const Cell* Sheet::findCell(int r, int c) const {
    const Row* rr = findRow(r);
    return rr ? cellInRow(*rr, c) : nullptr;
}

Cell& Sheet::cell(int r, int c) { return isolateCell(row(r), c); }

namespace {

void checkColumns(int first, int last) {
    if (first < 1 || last > kMaxColumns || first > last)
        throw AppError(5, QStringLiteral("Столбец за пределами листа: ") + QString::number(first < 1 ? first : last));
}

// The row's cells from first to last each a run of its own, as isolateCell leaves each of them.
void splitCells(std::vector<CellRun>& cells, int first, int last) {
    int s = 1;
    // Nothing to do when every run the columns fall in is a single cell (a row written before:
    // the runs up to the last column looked at only).
    {
        size_t i = 0;
        for (; i < cells.size() && s <= last; s += cells[i++].repeat)
            if (cells[i].repeat > 1 && s + cells[i].repeat > first) break;
        if (s > last) return;
        s = 1;
    }
    // Else the runs the split makes counted, so that the new row is allocated once at its size.
    bool split = false;
    size_t runs = 0;
    for (size_t i = 0; i < cells.size(); s += cells[i++].repeat) {
        const int end = s + cells[i].repeat - 1;
        const int a = std::max(s, first), b = std::min(end, last);
        if (a > b || cells[i].repeat == 1) {
            ++runs;
        } else {
            split = true;
            runs += size_t(b - a + 1) + (a > s ? 1 : 0) + (end > b ? 1 : 0);
        }
    }
    if (!split && s > last) return;
    if (s < first) ++runs;
    runs += size_t(std::max(0, last - std::max(s, first) + 1));
    std::vector<CellRun> out;
    out.reserve(runs);
    s = 1;
    for (auto& run : cells) {
        const int end = s + run.repeat - 1;
        const int a = std::max(s, first), b = std::min(end, last);
        if (a > b || run.repeat == 1) {
            out.push_back(std::move(run));
        } else {
            if (a > s) out.push_back(CellRun{a - s, run.cell});
            for (int c = a; c <= b; ++c) out.push_back(CellRun{1, run.cell});
            if (end > b) out.push_back(CellRun{end - b, std::move(run.cell)});
        }
        s = end + 1;
    }
    // Past the listed cells: empty ones up to the first, then each alone.
    if (s < first) out.push_back(CellRun{first - s, Cell{}});
    for (int c = std::max(s, first); c <= last; ++c) out.push_back(CellRun{1, Cell{}});
    cells = std::move(out);
}

}  // namespace

std::span<CellRun> Sheet::isolateCells(int r, int first, int last) {
    checkColumns(first, last);
    std::vector<CellRun>& cells = row(r).cells;
    splitCells(cells, first, last);
    size_t i = 0;
    for (int s = 1; s < first; ++i) s += cells[i].repeat;
    return std::span<CellRun>(cells).subspan(i, size_t(last - first + 1));
}

Area Sheet::mergedArea(int r, int c) const {
    const Cell* cell = findCell(r, c);
    if (!cell) return Area{r, c, r, c};
    return Area{r, c, r + cell->rowSpan - 1, c + cell->colSpan - 1};
}

int Sheet::rowSpanBound() const {
    if (spanBound_ == 0) {
        spanBound_ = 1;
        for (const auto& run : rows)
            if (run.repeat == 1)
                for (const auto& cr : run.row.cells) spanBound_ = std::max(spanBound_, cr.cell.rowSpan);
    }
    return spanBound_;
}

template <class F>
void Sheet::forAnchorsAbove(int r, size_t i, int start, F f) {
    // Rows in repeated runs hold no merges; a row further up than the tallest merge cannot reach r.
    const int reach = rowSpanBound();
    for (size_t k = i; k-- > 0;) {
        start -= rows[k].repeat;
        if (r - start >= reach) break;
        if (rows[k].repeat == 1)
            for (auto& cr : rows[k].row.cells)
                if (cr.cell.rowSpan > 1) f(cr.cell, start);
    }
}

void Sheet::insertRows(int r, int count) {
    if (count <= 0) return;
    if (r < 1 || r > kMaxRows) throw AppError(5, QStringLiteral("Строка за пределами листа: ") + QString::number(r));
    int start;
    size_t i = runOf(r, start);
    // Merges that run through row r from above grow with it.
    bool grown = false;
    forAnchorsAbove(r, i, start, [&](Cell& c, int at) {
        if (at + c.rowSpan - 1 < r) return;
        c.rowSpan += count;
        grown = true;
    });
    if (grown) spanBound_ += count;
    if (i < rows.size()) {
        Row model = styledEmpty(rows[i].row);
        if (start < r) {
            i = isolate(r);
            start = r;
        }
        rows.insert(rows.begin() + i, RowRun{count, std::move(model)});
        cacheRun_ = i;
        cacheStart_ = r;
    }
    // Rows past the sheet's end: leave them as they are (empty).
    // The sheet keeps its size: rows pushed past the last are dropped.
    int total = start - 1;
    for (size_t k = i; k < rows.size(); ++k) total += rows[k].repeat;
    while (total > kMaxRows && !rows.empty()) {
        RowRun& last = rows.back();
        const int drop = std::min(last.repeat, total - kMaxRows);
        last.repeat -= drop;
        total -= drop;
        if (last.repeat == 0) rows.pop_back();
    }
    shiftAfterInsert(r, count);
}

void Sheet::insertRows(int r, int count, int first, int last) { insertRows(r, count, first, last, {}, last); }

void Sheet::insertRows(int r, int count, int first, int last, std::span<const int> wide, int wideLast) {
    checkColumns(first, last);
    checkColumns(first, wideLast);
    insertRows(r, count);
    if (count <= 0) return;
    int start;
    const size_t i = runOf(r, start);
    if (i >= rows.size() || start != r || rows[i].repeat != count) {
        // Past the sheet's listed rows (nothing inserted) or cut at its end: row by row.
        for (int k = 0; k < count && r + k <= kMaxRows; ++k) isolateCells(r + k, first, last);
        for (const int k : wide)
            if (k >= 0 && k < count && r + k <= kMaxRows) isolateCells(r + k, first, wideLast);
        return;
    }
    // The inserted run split once, then each row a copy of it in its own run: what splitting the
    // rows off one by one leaves. The wide rows copy the run split further, all made here in one
    // go rather than each split again when it is written.
    splitCells(rows[i].row.cells, first, last);
    rows[i].repeat = 1;
    Row wider;
    if (!wide.empty() && wideLast > last) {
        wider = rows[i].row;
        splitCells(wider.cells, first, wideLast);
    }
    // Each row copies its model once (the offsets are taken in any order).
    std::vector<bool> isWide;
    if (!wider.cells.empty()) {
        isWide.assign(size_t(count), false);
        for (const int k : wide)
            if (k >= 0 && k < count) isWide[size_t(k)] = true;
    }
    const auto wideAt = [&isWide](int k) { return !isWide.empty() && isWide[size_t(k)]; };
    if (count > 1) {
        rows.insert(rows.begin() + i + 1, size_t(count - 1), RowRun{});
        for (int k = 1; k < count; ++k) rows[i + k].row = wideAt(k) ? wider : rows[i].row;
    }
    if (wideAt(0)) rows[i].row = std::move(wider);
    cacheRun_ = i;
    cacheStart_ = r;
}

void Sheet::deleteRow(int r) {
    if (r < 1 || r > kMaxRows) throw AppError(5, QStringLiteral("Строка за пределами листа: ") + QString::number(r));
    int start;
    size_t i = runOf(r, start);
    if (i < rows.size()) {
        // Merges from above through the row lose one row; a merge anchored on it moves its anchor
        // to the row below.
        forAnchorsAbove(r, i, start, [&](Cell& c, int at) {
            if (at + c.rowSpan - 1 >= r) --c.rowSpan;
        });
        i = isolate(r);
        std::vector<std::pair<int, Cell>> moving;  // (column, spans) of anchors on the row
        {
            int cs = 1;
            for (const auto& cr : rows[i].row.cells) {
                if (cr.repeat == 1 && cr.cell.rowSpan > 1) moving.emplace_back(cs, cr.cell);
                cs += cr.repeat;
            }
        }
        rows.erase(rows.begin() + i);
        cacheRun_ = i;  // the run after it now starts at r
        cacheStart_ = r;
        for (auto& [col, old] : moving) {
            Cell& below = cell(r, col);
            below.rowSpan = old.rowSpan - 1;
            below.colSpan = old.colSpan;
        }
    }
    shiftAfterDelete(r);
}

void Sheet::copyRows(int first, int last, int target, const Sheet& source) {
    if (first < 1 || last < first || target < 1 || target + (last - first) > kMaxRows)
        throw AppError(5, QStringLiteral("Неверный диапазон строк"));
    std::vector<Row> copied;
    for (int r = first; r <= last; ++r) {
        const Row* src = source.findRow(r);
        copied.push_back(src ? *src : Row{});
    }
    for (int k = 0; k < int(copied.size()); ++k) {
        Row& dst = row(target + k);
        const bool header = dst.header;
        dst = std::move(copied[k]);
        dst.header = header;
    }
    if (&source != this && spanBound_ > 0) spanBound_ = std::max(spanBound_, source.rowSpanBound());
}

void Sheet::shiftAfterInsert(int r, int count) {
    for (auto& p : pictures)
        if (p.row >= r) p.row = std::min(p.row + count, kMaxRows);
    for (auto& a : printRanges) shiftArea(a, r, count);
    for (auto& n : book_->names)
        if (n.sheet == name_) shiftArea(n.area, r, count);
    if (cursorRow >= r) cursorRow = std::min(cursorRow + count, kMaxRows);
}

void Sheet::shiftAfterDelete(int r) {
    std::erase_if(pictures, [r](const Picture& p) { return p.row == r; });
    for (auto& p : pictures)
        if (p.row > r) --p.row;
    for (auto& a : printRanges) shiftArea(a, r, -1);
    for (auto& n : book_->names)
        if (n.sheet == name_) shiftArea(n.area, r, -1);
    if (cursorRow > r) --cursorRow;
}

Column& Sheet::column(int c) {
    if (c < 1 || c > kMaxColumns) throw AppError(5, QStringLiteral("Столбец за пределами листа: ") + QString::number(c));
    int s = 1;
    size_t i = 0;
    for (; i < columns.size(); ++i) {
        if (c < s + columns[i].repeat) break;
        s += columns[i].repeat;
    }
    if (i == columns.size()) {
        if (c > s) columns.push_back(ColumnRun{c - s, Column{}});
        columns.push_back(ColumnRun{1, Column{}});
        return columns.back().column;
    }
    if (columns[i].repeat == 1) return columns[i].column;
    return columns[splitRun(columns, i, c - s)].column;
}

const Column* Sheet::findColumn(int c) const {
    int s = 1;
    for (const auto& run : columns) {
        if (c < s + run.repeat) return &run.column;
        s += run.repeat;
    }
    return nullptr;
}

// ---------------------------------------------------------------- workbook

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

void Sheet::materialize() {
    if (!pending_) return;
    const std::shared_ptr<const Sheet> from = std::move(pending_);
    Workbook* book = book_;
    QString name = std::move(name_);
    *this = *from;
    book_ = book;
    name_ = std::move(name);
    pending_.reset();
    cacheRun_ = 0;
    cacheStart_ = 1;
}

std::unique_ptr<Workbook> Workbook::cloneOf(const std::shared_ptr<const Workbook>& source) {
    auto out = source->clone(true);
    for (size_t i = 0; i < out->sheets_.size(); ++i) {
        const Sheet& from = *source->sheets_[i];
        Sheet& s = *out->sheets_[i];
        s.pending_ = from.pending_ ? from.pending_ : std::shared_ptr<const Sheet>(source, &from);
    }
    if (out->activeSheet) out->activeSheet->materialize();
    return out;
}

std::unique_ptr<Workbook> Workbook::clone() const { return clone(false); }

std::unique_ptr<Workbook> Workbook::clone(bool sheetsPending) const {
    auto out = std::make_unique<Workbook>();
    out->templateName = templateName;
    out->names = names;
    out->namedExpressions = namedExpressions;
    out->fontFaces = fontFaces;
    out->commonStyles = commonStyles;
    out->automaticStyles = automaticStyles;
    out->masterStyles = masterStyles;
    out->bodyExtra = bodyExtra;
    out->namespaces = namespaces;
    out->autoIndex_ = autoIndex_;
    out->commonIndex_ = commonIndex_;
    out->defaultIndex_ = defaultIndex_;
    out->derived_ = derived_;
    out->styleCounter_ = styleCounter_;
    for (const auto& s : sheets_) {
        auto copy = sheetsPending ? std::make_unique<Sheet>(out.get(), s->name_) : std::make_unique<Sheet>(*s);
        copy->book_ = out.get();
        copy->cacheRun_ = 0;
        copy->cacheStart_ = 1;
        if (activeSheet == s.get()) out->activeSheet = copy.get();
        out->sheets_.push_back(std::move(copy));
    }
    return out;
}

Sheet* Workbook::sheet(int index) const {
    if (index < 1 || index > int(sheets_.size()))
        throw AppError(9, QStringLiteral("Нет листа с номером ") + QString::number(index));
    sheets_[index - 1]->materialize();
    return sheets_[index - 1].get();
}

Sheet* Workbook::findSheet(const QString& name) const {
    for (const auto& s : sheets_)
        if (s->name_.compare(name, Qt::CaseInsensitive) == 0) {
            s->materialize();
            return s.get();
        }
    return nullptr;
}

Sheet* Workbook::sheet(const QString& name) const {
    Sheet* s = findSheet(name);
    if (!s) throw AppError(9, QStringLiteral("Нет листа \"") + name + QStringLiteral("\""));
    return s;
}

int Workbook::indexOf(const Sheet* s) const {
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == s) return int(i) + 1;
    throw AppError(9, QStringLiteral("Лист не принадлежит книге"));
}

Sheet* Workbook::addSheet(const QString& name, int position) {
    if (name.isEmpty() || findSheet(name)) throw AppError(5, QStringLiteral("Имя листа занято или пусто: ") + name);
    auto s = std::make_unique<Sheet>(this, name);
    Sheet* raw = s.get();
    if (position <= 0 || position > int(sheets_.size()))
        sheets_.push_back(std::move(s));
    else
        sheets_.insert(sheets_.begin() + position - 1, std::move(s));
    if (!activeSheet) activeSheet = raw;
    return raw;
}

Sheet* Workbook::copySheet(const Sheet* src, const QString& newName) {
    if (newName.isEmpty() || findSheet(newName))
        throw AppError(5, QStringLiteral("Лист с именем \"") + newName + QStringLiteral("\" уже есть"));
    const int at = indexOf(src);
    auto s = std::make_unique<Sheet>(*src);
    s->name_ = newName;
    s->cacheRun_ = 0;
    s->cacheStart_ = 1;
    Sheet* raw = s.get();
    sheets_.insert(sheets_.begin() + at, std::move(s));
    // Names held by the sheet come along, renamed to the copy.
    std::vector<NamedRange> copies;
    for (const auto& n : names)
        if (n.scope.compare(src->name(), Qt::CaseInsensitive) == 0) {
            NamedRange c = n;
            c.scope = newName;
            if (c.sheet == src->name()) c.sheet = newName;
            copies.push_back(c);
        }
    names.insert(names.end(), copies.begin(), copies.end());
    return raw;
}

void Workbook::deleteSheet(const Sheet* s) {
    const int at = indexOf(s);
    const QString name = s->name();
    std::erase_if(names, [&](const NamedRange& n) { return n.sheet == name || n.scope == name; });
    if (activeSheet == s) activeSheet = nullptr;
    sheets_.erase(sheets_.begin() + at - 1);
    if (!activeSheet && !sheets_.empty()) {
        sheets_.front()->materialize();
        activeSheet = sheets_.front().get();
    }
}

void Workbook::renameSheet(Sheet* s, const QString& name) {
    if (name.isEmpty() || (findSheet(name) && findSheet(name) != s))
        throw AppError(5, QStringLiteral("Имя листа занято или пусто: ") + name);
    for (auto& n : names) {
        if (n.sheet == s->name_) n.sheet = name;
        if (n.scope == s->name_) n.scope = name;
    }
    s->name_ = name;
}

const NamedRange* Workbook::findName(const QString& name) const {
    for (const auto& n : names)
        if (n.name.compare(name, Qt::CaseInsensitive) == 0) return &n;
    return nullptr;
}

// ---------------------------------------------------------------- styles

void Workbook::indexStyles() {
    fitCache.reset();
    autoIndex_.clear();
    commonIndex_.clear();
    defaultIndex_.clear();
    for (int i = 0; i < int(automaticStyles.size()); ++i) {
        const XNode& s = automaticStyles[i];
        if (s.name == u"style:style") autoIndex_.insert(s.attr(u"style:family") + u'/' + s.attr(u"style:name"), i);
    }
    for (int i = 0; i < int(commonStyles.size()); ++i) {
        const XNode& s = commonStyles[i];
        if (s.name == u"style:style") commonIndex_.insert(s.attr(u"style:family") + u'/' + s.attr(u"style:name"), i);
        else if (s.name == u"style:default-style") defaultIndex_.insert(s.attr(u"style:family"), i);
    }
}

const XNode* Workbook::findStyle(const QString& family, const QString& name) const {
    const QString key = family + u'/' + name;
    if (auto it = autoIndex_.constFind(key); it != autoIndex_.constEnd()) return &automaticStyles[*it];
    if (auto it = commonIndex_.constFind(key); it != commonIndex_.constEnd()) return &commonStyles[*it];
    return nullptr;
}

QString Workbook::styleProperty(const QString& family, const QString& style, const QString& element,
                                const QString& attribute) const {
    QString name = style.isEmpty() && family == u"table-cell" ? QStringLiteral("Default") : style;
    for (int depth = 0; depth < 32 && !name.isEmpty(); ++depth) {
        const XNode* s = findStyle(family, name);
        if (!s) break;
        if (const XNode* p = s->child(element))
            if (const QString* v = p->findAttr(attribute)) return *v;
        name = s->attr(u"style:parent-style-name");
    }
    if (auto it = defaultIndex_.constFind(family); it != defaultIndex_.constEnd())
        if (const XNode* p = commonStyles[*it].child(element))
            if (const QString* v = p->findAttr(attribute)) return *v;
    return QString();
}

QString Workbook::deriveStyle(const QString& family, const QString& style, const std::vector<StyleChange>& changes) {
    if (changes.empty()) return style;
    // The key in one piece: a row fitted or merged row by row asks for it each time.
    qsizetype size = family.size() + 1 + style.size();
    for (const auto& c : changes) size += 3 + c.element.size() + c.attribute.size() + c.value.size();
    QString key;
    key.reserve(size);
    key.append(family).append(u'\x1f').append(style);
    for (const auto& c : changes)
        key.append(u'\x1f').append(c.element).append(u'\x1e').append(c.attribute).append(u'\x1e').append(c.value);
    if (auto it = derived_.constFind(key); it != derived_.constEnd()) return *it;

    XNode made;
    const QString autoKey = family + u'/' + style;
    if (auto it = autoIndex_.constFind(autoKey); !style.isEmpty() && it != autoIndex_.constEnd()) {
        made = automaticStyles[*it];  // an automatic style cannot be a parent: it is copied
    } else {
        made.name = QStringLiteral("style:style");
        made.setAttr(QStringLiteral("style:family"), family);
        if (!style.isEmpty()) made.setAttr(QStringLiteral("style:parent-style-name"), style);
        else if (family == u"table-cell") made.setAttr(QStringLiteral("style:parent-style-name"), QStringLiteral("Default"));
    }
    const QString prefix = family == u"table-cell"   ? QStringLiteral("vce")
                           : family == u"table-row"  ? QStringLiteral("vro")
                           : family == u"table-column" ? QStringLiteral("vco")
                           : family == u"text"       ? QStringLiteral("vT")
                                                     : QStringLiteral("vst");
    QString name;
    do name = prefix + QString::number(++styleCounter_);
    while (findStyle(family, name));
    made.setAttr(QStringLiteral("style:name"), name);
    for (const auto& c : changes) {
        XNode& props = c.element.isEmpty() ? made : made.ensureChild(c.element);
        if (c.value.isEmpty()) props.removeAttr(c.attribute);
        else props.setAttr(c.attribute, c.value);
    }
    // OpenDocument orders the property elements; keep that order.
    static const QStringList order = {QStringLiteral("style:table-column-properties"),
                                      QStringLiteral("style:table-row-properties"),
                                      QStringLiteral("style:table-cell-properties"),
                                      QStringLiteral("style:paragraph-properties"),
                                      QStringLiteral("style:text-properties")};
    std::stable_sort(made.kids.begin(), made.kids.end(), [](const XNode& a, const XNode& b) {
        const auto ia = order.indexOf(a.name), ib = order.indexOf(b.name);
        return (ia < 0 ? 99 : ia) < (ib < 0 ? 99 : ib);
    });
    automaticStyles.push_back(std::move(made));
    autoIndex_.insert(family + u'/' + name, int(automaticStyles.size()) - 1);
    derived_.insert(key, name);
    return name;
}

QString Workbook::superscriptStyle() {
    return deriveStyle(QStringLiteral("text"), QString(),
                       {{QStringLiteral("style:text-properties"), QStringLiteral("style:text-position"), QStringLiteral("33% 58%")}});
}

QString Workbook::fixedNumberStyle(int decimals) {
    if (decimals < 0 || decimals > 9) throw AppError(5, QStringLiteral("Неверное число знаков после запятой: %1").arg(decimals));
    // Asked for each number written: found in the map of derived styles after the first time.
    const QString key = QStringLiteral("number\x1f") + QChar(u'0' + decimals);
    if (auto it = derived_.constFind(key); it != derived_.constEnd()) return *it;
    const QString name = QStringLiteral("vN%1").arg(decimals);
    derived_.insert(key, name);
    for (const auto* list : {&automaticStyles, &commonStyles})
        for (const XNode& s : *list)
            if (s.name == u"number:number-style" && s.attr(u"style:name") == name) return name;
    XNode number{QStringLiteral("number:number"), QString(),
                 {{QStringLiteral("number:decimal-places"), QString::number(decimals)},
                  {QStringLiteral("number:min-decimal-places"), QString::number(decimals)},
                  {QStringLiteral("number:min-integer-digits"), QStringLiteral("1")}},
                 {}};
    // The language fixes the separator: a comma, as the texts of the same tables have it.
    automaticStyles.push_back(XNode{QStringLiteral("number:number-style"), QString(),
                                    {{QStringLiteral("style:name"), name},
                                     {QStringLiteral("number:language"), QStringLiteral("ru")},
                                     {QStringLiteral("number:country"), QStringLiteral("RU")}},
                                    {std::move(number)}});
    return name;
}

// ---------------------------------------------------------------- addresses

QString columnName(int column) {
    QString out;
    while (column > 0) {
        const int d = (column - 1) % 26;
        out.prepend(QChar(u'A' + d));
        column = (column - 1) / 26;
    }
    return out;
}

bool parseCellName(QStringView text, int& row, int& column) {
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$') ++i;
    int col = 0;
    const qsizetype letters = i;
    while (i < text.size() && text[i].toUpper() >= u'A' && text[i].toUpper() <= u'Z') {
        col = col * 26 + (text[i].toUpper().unicode() - u'A' + 1);
        if (col > kMaxColumns) return false;
        ++i;
    }
    if (i == letters) return false;
    if (i < text.size() && text[i] == u'$') ++i;
    const qsizetype digits = i;
    qint64 r = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        r = r * 10 + (text[i].unicode() - u'0');
        if (r > kMaxRows) return false;
        ++i;
    }
    if (i == digits || i != text.size() || r < 1) return false;
    row = int(r);
    column = col;
    return true;
}

double lengthMm(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i].isDigit() || text[i] == u'.' || text[i] == u'-' || text[i] == u'+')) ++i;
    bool ok = false;
    const double v = text.left(i).toDouble(&ok);
    if (!ok) return 0;
    const QStringView unit = text.mid(i).trimmed();
    if (unit == u"mm") return v;
    if (unit == u"cm") return v * 10;
    if (unit == u"in" || unit == u"inch") return v * 25.4;
    if (unit == u"pt") return v * 25.4 / 72;
    if (unit == u"pc") return v * 25.4 / 6;
    if (unit == u"px") return v * 25.4 / 96;
    return 0;
}

QString mmText(double mm) { return QString::number(mm, 'f', 3) + QStringLiteral("mm"); }

}  // namespace office

namespace office {

namespace {

XNode element(const QString& name, std::vector<std::pair<QString, QString>> attrs, std::vector<XNode> kids = {}) {
    return XNode{name, QString(), std::move(attrs), std::move(kids)};
}

}  // namespace

std::unique_ptr<Workbook> newWorkbook() {
    auto book = std::make_unique<Workbook>();
    const QString font = QStringLiteral("Liberation Sans");
    book->fontFaces.push_back(element(QStringLiteral("style:font-face"),
                                      {{QStringLiteral("style:name"), font},
                                       {QStringLiteral("svg:font-family"), QStringLiteral("'Liberation Sans'")},
                                       {QStringLiteral("style:font-family-generic"), QStringLiteral("swiss")},
                                       {QStringLiteral("style:font-pitch"), QStringLiteral("variable")}}));
    const auto text = [&](const QString& size) {
        return element(QStringLiteral("style:text-properties"),
                       {{QStringLiteral("style:font-name"), font},
                        {QStringLiteral("fo:font-size"), size},
                        {QStringLiteral("fo:language"), QStringLiteral("ru")},
                        {QStringLiteral("fo:country"), QStringLiteral("RU")}});
    };
    book->commonStyles.push_back(element(QStringLiteral("style:default-style"), {{QStringLiteral("style:family"), QStringLiteral("table-cell")}},
                                         {text(QStringLiteral("10pt"))}));
    book->commonStyles.push_back(element(QStringLiteral("style:style"),
                                         {{QStringLiteral("style:name"), QStringLiteral("Default")},
                                          {QStringLiteral("style:family"), QStringLiteral("table-cell")}}));
    book->automaticStyles.push_back(element(
        QStringLiteral("style:page-layout"), {{QStringLiteral("style:name"), QStringLiteral("pm1")}},
        {element(QStringLiteral("style:page-layout-properties"),
                 {{QStringLiteral("fo:page-width"), QStringLiteral("210mm")},
                  {QStringLiteral("fo:page-height"), QStringLiteral("297mm")},
                  {QStringLiteral("style:print-orientation"), QStringLiteral("portrait")},
                  {QStringLiteral("fo:margin-top"), QStringLiteral("15mm")},
                  {QStringLiteral("fo:margin-bottom"), QStringLiteral("15mm")},
                  {QStringLiteral("fo:margin-left"), QStringLiteral("20mm")},
                  {QStringLiteral("fo:margin-right"), QStringLiteral("10mm")}})}));
    book->automaticStyles.push_back(element(
        QStringLiteral("style:style"),
        {{QStringLiteral("style:name"), QStringLiteral("ta1")},
         {QStringLiteral("style:family"), QStringLiteral("table")},
         {QStringLiteral("style:master-page-name"), QStringLiteral("Default")}},
        {element(QStringLiteral("style:table-properties"),
                 {{QStringLiteral("table:display"), QStringLiteral("true")}, {QStringLiteral("style:writing-mode"), QStringLiteral("lr-tb")}})}));
    book->masterStyles.push_back(element(QStringLiteral("style:master-page"),
                                         {{QStringLiteral("style:name"), QStringLiteral("Default")},
                                          {QStringLiteral("style:page-layout-name"), QStringLiteral("pm1")}}));
    book->indexStyles();
    Sheet* sheet = book->addSheet(QStringLiteral("Лист1"));
    sheet->tableStyle = QStringLiteral("ta1");
    return book;
}

}  // namespace office
