// Fitting rows and columns: the cell's font from its style, measured on a 72-dpi device so that
// one device unit is one point, over the width of the cell or of its merged area.

#include "reports/office/fit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace office {

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kPaddingPt = 2.0;  // a cell's inner margins, both sides together
// What a fitted column keeps beside its widest text: the 2 mm a spreadsheet program adds when it
// fits a column itself. With the inner margins alone a viewer that lays the text out a little
// wider than measured here wraps a number over two lines.
constexpr double kColumnRoomPt = 2.0 * kPtPerMm;

const QString kCellFamily = QStringLiteral("table-cell");
const QString kText = QStringLiteral("style:text-properties");

QPaintDevice* pointDevice() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(2835);  // 72 dpi
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return &device;
}

QFont styleFont(const Workbook& book, const QString& style) {
    QString family;
    const QString fontName = book.styleProperty(kCellFamily, style, kText, QStringLiteral("style:font-name"));
    if (!fontName.isEmpty())
        for (const auto& f : book.fontFaces)
            if (f.attr(u"style:name") == fontName) family = f.attr(u"svg:font-family");
    if (family.isEmpty()) family = book.styleProperty(kCellFamily, style, kText, QStringLiteral("fo:font-family"));
    family.remove(u'\'');
    if (family.isEmpty()) family = QStringLiteral("Liberation Sans");
    QFont font(family);
    double size = lengthMm(book.styleProperty(kCellFamily, style, kText, QStringLiteral("fo:font-size"))) * kPtPerMm;
    if (size <= 0) size = 10;
    font.setPointSizeF(size);
    const QString weight = book.styleProperty(kCellFamily, style, kText, QStringLiteral("fo:font-weight"));
    font.setBold(weight == u"bold" || weight.toInt() >= 600);
    return font;
}

// The metrics of a font on the point device, kept for the process: resolving a font is most of
// what measuring a few rows costs (a look-up in the font database), and every report's workbook
// asks for the same few fonts again. A copy shares the font resolved once.
QFontMetricsF pointMetrics(const QFont& font) {
    static std::mutex guard;
    static auto* const known = new QHash<QString, QFontMetricsF>;  // kept to the end, as the fonts are
    const QString key = font.key();
    const std::lock_guard<std::mutex> lock(guard);
    if (const auto it = known->constFind(key); it != known->constEnd()) return *it;
    if (known->size() >= 256) known->clear();
    return *known->insert(key, QFontMetricsF(font, pointDevice()));
}

bool wraps(const Workbook& book, const QString& style) {
    return book.styleProperty(kCellFamily, style, QStringLiteral("style:table-cell-properties"), QStringLiteral("fo:wrap-option")) ==
           u"wrap";
}

// Advances of single characters of one font, looked up once each: a line whose characters add up
// to clearly less than the room cannot wrap, so it is never laid out. Control characters (a tab
// widens to its stop), characters past Cyrillic and surrogates are not summed: such a line takes
// the exact way.
//
// An advance is a whole number of 1/64 points (the font engine's unit) and is kept as that number,
// so the sum is exact in any order: the loop over a line adds without a branch (a fitted row may
// hold a hundred thousand characters) and looks at what it met only at its end. A character
// whose advance is not such a number is not summed either.
class CharAdvances {
public:
    explicit CharAdvances(const QFontMetricsF& fm) : fm_(fm) {
        units_.fill(kUnknown);
        for (char16_t u = 0; u < 0x20; ++u) units_[u] = kNever;
        units_[kCached] = kNever;
    }
    bool surelyFits(QStringView line, double room) {
        qint64 sum = 0;
        qint32 met = 0;  // negative once a character not known or never summed was met
        const qint32* units = units_.data();
        for (const QChar ch : line) {
            const qint32 a = units[std::min(ch.unicode(), kCached)];
            sum += a;
            met |= a;
        }
        if (met < 0) return learnedFits(line, room);
        return fits(sum, room);
    }

private:
    static constexpr char16_t kCached = 0x500;
    static constexpr qint32 kUnknown = -1;
    static constexpr qint32 kNever = -2;
    // Kerning and shaping move a line by far less than this margin.
    static bool fits(qint64 units, double room) { return double(units) / 64 * 1.02 + 1.0 <= room; }
    // The line again, learning the characters met for the first time (kept out of the fast loop).
    [[gnu::noinline]] bool learnedFits(QStringView line, double room) {
        qint64 sum = 0;
        for (const QChar ch : line) {
            const char16_t u = std::min(ch.unicode(), kCached);
            if (units_[u] == kUnknown) {
                const double units = fm_.horizontalAdvance(QChar(u)) * 64;
                units_[u] = units >= 0 && units < 1e6 && units == std::floor(units) ? qint32(units) : kNever;
            }
            if (units_[u] < 0) return false;
            sum += units_[u];
        }
        return fits(sum, room);
    }
    const QFontMetricsF& fm_;
    std::array<qint32, kCached + 1> units_;
};

}  // namespace

// A cell style's font measured once, with the heights of the lines it laid out word by word.
struct FitCache {
    struct Style {
        Style(const QFont& font, bool wraps) : fm(pointMetrics(font)), wrap(wraps), lineSpacing(fm.lineSpacing()), quick(fm) {}
        // The height of a line within the room (points): one line unless it is wider.
        double lineHeight(QStringView view, double room) {
            if (quick.surelyFits(view, room)) return lineSpacing;
            const std::pair<double, QString> key{room, view.toString()};
            if (const auto it = laidOut.constFind(key); it != laidOut.constEnd()) return *it;
            const QString& line = key.second;
            double h = lineSpacing;
            if (fm.horizontalAdvance(line) > room) {
                const QRectF r = fm.boundingRect(QRectF(0, 0, room, 1e7), Qt::TextWordWrap, line.isEmpty() ? QStringLiteral(" ") : line);
                h = std::max(r.height(), lineSpacing);
            }
            if (laidOut.size() >= 4096) laidOut.clear();
            laidOut.insert(key, h);
            return h;
        }
        QFontMetricsF fm;
        bool wrap;
        double lineSpacing;
        CharAdvances quick;
        QHash<std::pair<double, QString>, double> laidOut;
    };
    // A row style's height in points (the default where it sets none) and whether it is fitted.
    struct RowStyle {
        double heightPt;
        bool optimal;
    };
    std::unordered_map<QString, std::unique_ptr<Style>> styles;
    QHash<QString, RowStyle> rowStyles;
    QHash<QString, double> columnWidths;  // millimetres, by column style
    // The row styles setRowHeight derived: (style, height in points) -> style, fitted and not.
    QHash<std::pair<QString, double>, QString> heightStyles[2];
    // The styles looked up last in each of the maps above, by the place of their names'
    // characters: rows are filled and fitted one after another with the same few styles, named by
    // the same shared strings. A name kept here keeps its characters (shared, they cannot change
    // or go), so a name at the same place and of the same length is that name; any other name
    // takes the map.
    template <class V>
    struct Recent {
        struct Slot {
            QString name;
            V value{};
        };
        std::array<Slot, 16> kept;
        static size_t at(const QString& name) { return (quintptr(name.constData()) >> 4) % 16; }
        const V* find(const QString& name) const {
            const Slot& x = kept[at(name)];
            return !x.name.isEmpty() && x.name.constData() == name.constData() && x.name.size() == name.size() ? &x.value
                                                                                                                : nullptr;
        }
        void keep(const QString& name, const V& value) {
            if (!name.isEmpty()) kept[at(name)] = {name, value};
        }
    };
    Recent<Style*> recentStyles;
    Recent<RowStyle> recentRows;
    Recent<double> recentColumns;
    // The height set last, fitted and not (a merge keeps a row's height, fitting then sets it).
    struct {
        QString style;
        double heightPt = 0;
        QString made;  // empty: nothing asked yet
    } lastHeight[2];
};

namespace {

FitCache& cacheOf(const Workbook& book) {
    if (!book.fitCache) book.fitCache = std::make_shared<FitCache>();
    return *book.fitCache;
}

FitCache::Style& styleFit(const Workbook& book, const QString& style) {
    FitCache& cache = cacheOf(book);
    if (FitCache::Style* const* known = cache.recentStyles.find(style)) return **known;
    std::unique_ptr<FitCache::Style>& fit = cache.styles[style];
    if (!fit) fit = std::make_unique<FitCache::Style>(styleFont(book, style), wraps(book, style));
    cache.recentStyles.keep(style, fit.get());
    return *fit;
}

FitCache::RowStyle rowStyle(const Workbook& book, const QString& style) {
    FitCache& cache = cacheOf(book);
    if (const FitCache::RowStyle* known = cache.recentRows.find(style)) return *known;
    auto it = cache.rowStyles.constFind(style);
    if (it == cache.rowStyles.constEnd()) {
        const QString family = QStringLiteral("table-row"), props = QStringLiteral("style:table-row-properties");
        const double mm = lengthMm(book.styleProperty(family, style, props, QStringLiteral("style:row-height")));
        const bool optimal = book.styleProperty(family, style, props, QStringLiteral("style:use-optimal-row-height")) == u"true";
        it = cache.rowStyles.insert(style, {mm > 0 ? mm * kPtPerMm : kDefaultRowHeightPt, optimal});
    }
    cache.recentRows.keep(style, *it);
    return *it;
}

// The width of a column of the style (millimetres).
double columnStyleWidthMm(const Workbook& book, const QString& style) {
    FitCache& cache = cacheOf(book);
    if (const double* known = cache.recentColumns.find(style)) return *known;
    auto it = cache.columnWidths.constFind(style);
    if (it == cache.columnWidths.constEnd()) {
        const double mm = lengthMm(book.styleProperty(QStringLiteral("table-column"), style, QStringLiteral("style:table-column-properties"),
                                                      QStringLiteral("style:column-width")));
        it = cache.columnWidths.insert(style, mm > 0 ? mm : kDefaultColumnWidthMm);
    }
    cache.recentColumns.keep(style, *it);
    return *it;
}

// The widths of a sheet's columns from left to right, walking the column runs once.
class ColumnWidths {
public:
    explicit ColumnWidths(const Sheet& sheet) : sheet_(sheet) {}
    // Columns asked for in increasing order.
    double mm(int column) {
        while (run_ < sheet_.columns.size() && column >= start_ + sheet_.columns[run_].repeat) start_ += sheet_.columns[run_++].repeat;
        if (run_ >= sheet_.columns.size()) return kDefaultColumnWidthMm;
        const Column& c = sheet_.columns[run_].column;
        return c.style.isEmpty() ? kDefaultColumnWidthMm : columnStyleWidthMm(*sheet_.workbook(), c.style);
    }

private:
    const Sheet& sheet_;
    size_t run_ = 0;
    int start_ = 1;
};

// The text's height in points within the width (points).
void measure(const Workbook& book, const QString& style, const QString& text, double widthPt, double& height) {
    FitCache::Style& fit = styleFit(book, style);
    const bool wrap = widthPt > kPaddingPt && fit.wrap;
    const double room = widthPt - kPaddingPt;
    height = 0;
    // A line no wider than the cell stays one line: only a longer one is laid out word by word.
    // The lines as views of the text (a tall cell holds thousands): a line is copied only when it
    // is laid out.
    for (qsizetype from = 0;;) {
        const qsizetype end = text.indexOf(u'\n', from);
        const QStringView line = QStringView(text).sliced(from, (end < 0 ? text.size() : end) - from);
        height += wrap ? fit.lineHeight(line, room) : fit.lineSpacing;
        if (end < 0) break;
        from = end + 1;
    }
    height += kPaddingPt;
}

}  // namespace

QString effectiveCellStyle(const Sheet& sheet, int row, int column) {
    if (const Cell* c = sheet.findCell(row, column); c && !c->style.isEmpty()) return c->style;
    if (const Row* r = sheet.findRow(row); r && !r->defaultCellStyle.isEmpty()) return r->defaultCellStyle;
    if (const Column* c = sheet.findColumn(column); c && !c->defaultCellStyle.isEmpty()) return c->defaultCellStyle;
    return QString();
}

QFont cellFont(const Workbook& book, const QString& style) { return styleFont(book, style); }

PageRoom pageRoom(const Sheet& sheet) {
    const Workbook& book = *sheet.workbook();
    QString master;
    if (const XNode* t = book.findStyle(QStringLiteral("table"), sheet.tableStyle)) master = t->attr(u"style:master-page-name");
    if (master.isEmpty()) master = QStringLiteral("Default");
    QString layout;
    for (const XNode& m : book.masterStyles)
        if (m.name == u"style:master-page" && m.attr(u"style:name") == master) layout = m.attr(u"style:page-layout-name");
    PageRoom room{210 - 40, 297 - 40, false};  // a page without a style: A4 with 2 cm margins
    for (const auto* list : {&book.automaticStyles, &book.commonStyles})
        for (const XNode& l : *list) {
            if (l.name != u"style:page-layout" || l.attr(u"style:name") != layout) continue;
            const XNode* p = l.child(u"style:page-layout-properties");
            if (!p) continue;
            const auto mm = [p](const char* a, double fallback) {
                const QString* v = p->findAttr(QString::fromLatin1(a));
                return v ? lengthMm(*v) : fallback;
            };
            room.widthMm = mm("fo:page-width", 210) - mm("fo:margin-left", 20) - mm("fo:margin-right", 20);
            room.heightMm = mm("fo:page-height", 297) - mm("fo:margin-top", 20) - mm("fo:margin-bottom", 20);
            room.fitsWidth = p->attr(u"style:scale-to-X") == u"1" || p->attr(u"style:scale-to-pages") == u"1";
            return room;
        }
    return room;
}

int printedColumns(const Sheet& sheet) {
    if (!sheet.printRanges.empty()) {
        int last = 0;
        for (const Area& a : sheet.printRanges) last = std::max(last, a.col2);
        return last;
    }
    const Workbook& book = *sheet.workbook();
    const QString props = QStringLiteral("style:table-cell-properties");
    QHash<QString, bool> visible;  // by style: a border or a background shows
    const auto shows = [&](const QString& style) {
        auto it = visible.constFind(style);
        if (it == visible.constEnd()) {
            bool v = false;
            for (const char* side : {"fo:border", "fo:border-top", "fo:border-bottom", "fo:border-left", "fo:border-right"}) {
                const QString b = book.styleProperty(QStringLiteral("table-cell"), style, props, QLatin1String(side));
                v = v || (!b.isEmpty() && b != u"none");
            }
            const QString back = book.styleProperty(QStringLiteral("table-cell"), style, props, QStringLiteral("fo:background-color"));
            v = v || (!back.isEmpty() && back != u"transparent");
            it = visible.insert(style, v);
        }
        return *it;
    };
    int last = 0;
    for (const auto& run : sheet.rows) {
        int c = 1;
        for (const auto& cr : run.row.cells) {
            const Cell& cell = cr.cell;
            if (cell.hasContent() || cell.colSpan > 1 || (!cell.style.isEmpty() && shows(cell.style)))
                last = std::max(last, c + std::max(cr.repeat, cell.colSpan) - 1);
            c += cr.repeat;
            if (c > kMaxColumns) break;
        }
    }
    // A picture prints with the columns it reaches into.
    for (const Picture& p : sheet.pictures) {
        int c = p.column;
        for (double right = p.xMm + p.widthMm - columnWidthMm(sheet, c); right > 0 && c < kMaxColumns;)
            right -= columnWidthMm(sheet, ++c);
        last = std::max(last, c);
    }
    return last;
}

double printedWidthMm(const Sheet& sheet) {
    double w = 0;
    for (int c = 1, n = printedColumns(sheet); c <= n; ++c) w += columnWidthMm(sheet, c);
    return w;
}

double rowHeightPt(const Sheet& sheet, int row) {
    const Row* r = sheet.findRow(row);
    return r && !r->style.isEmpty() ? rowStyle(*sheet.workbook(), r->style).heightPt : kDefaultRowHeightPt;
}

bool rowFitted(const Sheet& sheet, int row) {
    const Row* r = sheet.findRow(row);
    return r && !r->style.isEmpty() && rowStyle(*sheet.workbook(), r->style).optimal;
}

double columnWidthMm(const Sheet& sheet, int column) {
    const Column* c = sheet.findColumn(column);
    if (!c || c->style.isEmpty()) return kDefaultColumnWidthMm;
    return columnStyleWidthMm(*sheet.workbook(), c->style);
}

double areaWidthMm(const Sheet& sheet, const Area& area) {
    double w = 0;
    for (int c = area.col1; c <= area.col2; ++c) w += columnWidthMm(sheet, c);
    return w;
}

double areaHeightPt(const Sheet& sheet, const Area& area) {
    double h = 0;
    for (int r = area.row1; r <= area.row2; ++r) h += rowHeightPt(sheet, r);
    return h;
}

double fittedRowHeightPt(const Sheet& sheet, int row) {
    double best = kDefaultRowHeightPt;
    const Row* r = sheet.findRow(row);
    if (!r) return best;
    int column = 1;
    ColumnWidths widths(sheet);
    for (const auto& run : r->cells) {
        const Cell& cell = run.cell;
        if (run.repeat == 1 && !cell.text.isEmpty() && cell.rowSpan == 1) {
            // The cell's own style read in place (a copy would count a reference up and down).
            QString inherited;
            const QString& style = cell.style.isEmpty() ? (inherited = effectiveCellStyle(sheet, row, column)) : cell.style;
            double mm = 0;
            for (int c = column; c < column + cell.colSpan; ++c) mm += widths.mm(c);
            const double width = mm * kPtPerMm;
            double height;
            measure(*sheet.workbook(), style, cell.text, width, height);
            best = std::max(best, height);
        }
        column += run.repeat;
    }
    return best;
}

namespace {

// What the texts of one row need: the height of the cells of this row alone whose text takes more
// than one line (0 when none does), whether one of those is merged across columns, and the texts
// merged down over several rows with the height they need.
struct RowNeed {
    double wrappedPt = 0;
    bool mergedAcross = false;
    struct Down {
        Area area;
        double heightPt;
    };
    std::vector<Down> down;
};

RowNeed rowNeed(const Sheet& sheet, int row, const Row& r) {
    RowNeed need;
    int column = 1;
    ColumnWidths widths(sheet);
    for (const auto& run : r.cells) {
        const Cell& cell = run.cell;
        if (run.repeat == 1 && !cell.text.isEmpty()) {
            QString inherited;
            const QString& style = cell.style.isEmpty() ? (inherited = effectiveCellStyle(sheet, row, column)) : cell.style;
            double mm = 0;
            for (int c = column; c < column + cell.colSpan; ++c) mm += widths.mm(c);
            double height;
            measure(*sheet.workbook(), style, cell.text, mm * kPtPerMm, height);
            const FitCache::Style& fit = styleFit(*sheet.workbook(), style);
            if (height > fit.lineSpacing + kPaddingPt + 0.5) {
                if (cell.rowSpan > 1) {
                    need.down.push_back({Area{row, column, row + cell.rowSpan - 1, column + cell.colSpan - 1}, height});
                } else {
                    need.wrappedPt = std::max(need.wrappedPt, height);
                    need.mergedAcross = need.mergedAcross || cell.colSpan > 1;
                }
            }
        }
        column += run.repeat;
    }
    return need;
}

}  // namespace

namespace {

// The widest word of a line that does not surely fit the room, and its width (points).
void widestWord(FitCache::Style& fit, QStringView line, double room, QString& word, double& widthPt) {
    if (fit.quick.surelyFits(line, room)) return;
    for (qsizetype from = 0; from < line.size();) {
        while (from < line.size() && line[from].isSpace()) ++from;
        qsizetype end = from;
        while (end < line.size() && !line[end].isSpace()) ++end;
        if (end > from) {
            const QString w = line.sliced(from, end - from).toString();
            if (const double width = fit.fm.horizontalAdvance(w); width > widthPt) {
                widthPt = width;
                word = w;
            }
        }
        from = end;
    }
}

// A wrapped cell holding a word wider than the cell prints in a font small enough for the word
// (6 points at the least): a viewer would break the word in two.
void shrinkLongWords(Sheet& sheet) {
    Workbook& book = *sheet.workbook();
    constexpr double kSmallestPt = 6;
    int row = 1;
    for (auto& run : sheet.rows) {
        if (run.repeat == 1 && !run.row.hidden) {
            int column = 1;
            ColumnWidths widths(sheet);
            for (auto& cr : run.row.cells) {
                Cell& cell = cr.cell;
                if (cr.repeat == 1 && !cell.text.isEmpty()) {
                    const QString style = cell.style.isEmpty() ? effectiveCellStyle(sheet, row, column) : cell.style;
                    FitCache::Style& fit = styleFit(book, style);
                    double mm = 0;
                    for (int c = column; c < column + cell.colSpan; ++c) mm += widths.mm(c);
                    const double room = mm * kPtPerMm - kPaddingPt;
                    QString word;
                    double widest = 0;
                    if (fit.wrap && room > 0)
                        for (const QStringView line : QStringView(cell.text).split(u'\n')) widestWord(fit, line, room, word, widest);
                    if (widest > room) {
                        // From the size in proportion down by half points, measured: a small size's
                        // letters take whole points each and run wider than in proportion.
                        QFont font = styleFont(book, style);
                        const double size = font.pointSizeF();
                        double smaller = std::floor(size * room / widest * 2) / 2;
                        for (; smaller > kSmallestPt; smaller -= 0.5) {
                            font.setPointSizeF(smaller);
                            if (pointMetrics(font).horizontalAdvance(word) <= room) break;
                        }
                        smaller = std::max(smaller, kSmallestPt);
                        if (smaller < size)
                            cell.style = book.deriveStyle(kCellFamily, style, {{kText, QStringLiteral("fo:font-size"), QString::number(smaller) + QStringLiteral("pt")}});
                    }
                }
                column += cr.repeat;
            }
        }
        row += run.repeat;
    }
}

}  // namespace

void fitWrappedRows(Sheet& sheet) {
    shrinkLongWords(sheet);
    struct Grow {
        int row;
        double heightPt;
        bool optimal;
    };
    std::vector<Grow> grow;
    std::vector<RowNeed::Down> down;
    int row = 1;
    for (const auto& run : sheet.rows) {
        if (run.repeat == 1 && !run.row.hidden && !run.row.cells.empty()) {
            RowNeed need = rowNeed(sheet, row, run.row);
            if (need.wrappedPt > 0) {
                const double set = rowHeightPt(sheet, row);
                // A viewer fits a row to its own cells only, and then a little short of the lines
                // it lays out (the last line of a tall cell runs onto the rule below): a row of
                // wrapped lines is written at the height measured here, fixed.
                if (need.wrappedPt > set + 0.5 || rowFitted(sheet, row))
                    grow.push_back({row, std::max(set, need.wrappedPt), false});
            }
            for (RowNeed::Down& d : need.down) down.push_back(d);
        }
        row += run.repeat;
    }
    for (const Grow& g : grow) setRowHeight(sheet, g.row, g.heightPt, g.optimal);
    // A text merged down over rows: the last of them takes what the rows lack together.
    for (const RowNeed::Down& d : down) {
        const double lack = d.heightPt - areaHeightPt(sheet, d.area);
        if (lack > 0.5) setRowHeight(sheet, d.area.row2, rowHeightPt(sheet, d.area.row2) + lack, false);
    }
}

double fittedColumnWidthMm(const Sheet& sheet, int column) {
    // One font per cell style; a line whose characters add up to clearly less than the widest so
    // far cannot be the widest, so it is not laid out.
    struct StyleFont {
        explicit StyleFont(const QFont& font) : fm(pointMetrics(font)), quick(fm) {}
        QFontMetricsF fm;
        CharAdvances quick;
    };
    QHash<QString, std::shared_ptr<StyleFont>> fonts;
    double best = 0;
    int start = 1;
    for (const auto& run : sheet.rows) {
        int c = 1;
        for (const auto& cr : run.row.cells) {
            if (column >= c && column < c + cr.repeat) {
                const Cell& cell = cr.cell;
                if (!cell.text.isEmpty() && cell.colSpan == 1) {
                    const QString style = cell.style.isEmpty() ? effectiveCellStyle(sheet, start, column) : cell.style;
                    std::shared_ptr<StyleFont>& font = fonts[style];
                    if (!font) font = std::make_shared<StyleFont>(styleFont(*sheet.workbook(), style));
                    for (const QString& line : cell.text.split(u'\n'))
                        if (!font->quick.surelyFits(line, best - kColumnRoomPt))
                            best = std::max(best, font->fm.horizontalAdvance(line) + kColumnRoomPt);
                }
                break;
            }
            c += cr.repeat;
        }
        start += run.repeat;
    }
    return best / kPtPerMm;
}

void setRowHeight(Sheet& sheet, int row, double heightPt, bool optimal) {
    Row& r = sheet.row(row);
    // The same height set on rows of one style derives the same style: asked of the workbook once.
    FitCache& cache = cacheOf(*sheet.workbook());
    auto& last = cache.lastHeight[optimal ? 1 : 0];
    if (!last.made.isEmpty() && last.heightPt == heightPt && last.style == r.style) {
        r.style = last.made;
        return;
    }
    QString& made = cache.heightStyles[optimal ? 1 : 0][{r.style, heightPt}];
    if (made.isEmpty())
        made = sheet.workbook()->deriveStyle(
            QStringLiteral("table-row"), r.style,
            {{QStringLiteral("style:table-row-properties"), QStringLiteral("style:row-height"), mmText(heightPt / kPtPerMm)},
             {QStringLiteral("style:table-row-properties"), QStringLiteral("style:use-optimal-row-height"),
              optimal ? QStringLiteral("true") : QStringLiteral("false")}});
    last = {r.style, heightPt, made};
    r.style = made;
}

void setColumnWidth(Sheet& sheet, int column, double widthMm, bool optimal) {
    Column& c = sheet.column(column);
    c.style = sheet.workbook()->deriveStyle(
        QStringLiteral("table-column"), c.style,
        {{QStringLiteral("style:table-column-properties"), QStringLiteral("style:column-width"), mmText(widthMm)},
         {QStringLiteral("style:table-column-properties"), QStringLiteral("style:use-optimal-column-width"),
          optimal ? QStringLiteral("true") : QStringLiteral("false")}});
}

}  // namespace office
