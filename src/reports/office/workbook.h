#pragma once
// The program's own spreadsheet documents: a workbook of sheets held in memory, read from an
// OpenDocument template (.ots, .ods, .fods) and written as an OpenDocument spreadsheet (.ods).
//
// What a caller may rely on:
// - Rows, columns and sheet positions count from 1. A Sheet* stays valid until its sheet is
//   deleted; the workbook owns its sheets.
// - Repeated rows and cells stay compressed: a template row repeated 1,048,576 times is one
//   entry until a cell of it is written. Rows past 1,048,576 or columns past 16,384 are refused.
// - A merge lives on its top-left cell, so row operations carry it; inserting rows inside a
//   vertical merge extends the merge. Defined names, print ranges and picture anchors move with
//   inserted and deleted rows.
// - Formatting derives automatic styles through one map (style, changed properties) -> style:
//   the same change to many cells of one style makes one style.
// - Formulas are kept as they were read and never evaluated; macros and scripts of a template
//   never reach an output.
// - Errors raise AppError: 9 for a sheet or name that does not exist (named in the text), 5 for
//   a bad address, range or argument. readWorkbook* refuse a bad file with a message naming it.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "reports/office/xnode.h"

namespace office {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// A field of a cell that most cells leave empty, held behind a pointer: cells are copied, split
// and destroyed by the thousand, and these fields made up half a cell. Reads as its value (an
// empty one when never set); a copy is a copy of the value.
template <class T>
class Rare {
public:
    Rare() = default;
    Rare(const Rare& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
    Rare(Rare&&) noexcept = default;
    Rare& operator=(const Rare& o) {
        if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
        return *this;
    }
    Rare& operator=(Rare&&) noexcept = default;
    Rare& operator=(T v) {
        if (blank(v)) p_.reset();
        else p_ = std::make_unique<T>(std::move(v));
        return *this;
    }

    const T& get() const { return p_ ? *p_ : none(); }
    operator const T&() const { return get(); }
    // The value to change in place (made empty when unset).
    T& edit() {
        if (!p_) p_ = std::make_unique<T>();
        return *p_;
    }
    void clear() { p_.reset(); }

    bool isEmpty() const { return !p_ || blank(*p_); }
    bool empty() const { return isEmpty(); }
    auto size() const { return get().size(); }
    const auto& operator[](qsizetype i) const { return get()[i]; }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    auto begin() { return p_ ? p_->begin() : typename T::iterator(); }
    auto end() { return p_ ? p_->end() : typename T::iterator(); }
    template <class V>
    void push_back(V&& v) {
        edit().push_back(std::forward<V>(v));
    }

    friend bool operator==(const Rare& a, const Rare& b) { return a.get() == b.get(); }
    friend bool operator==(const Rare& a, const T& b) { return a.get() == b; }
    friend bool operator==(const Rare& a, const char* b)
        requires std::is_same_v<T, QString>
    {
        return a.get() == QString::fromUtf8(b);
    }

private:
    static bool blank(const T& v) {
        if constexpr (requires { v.isEmpty(); }) return v.isEmpty();
        else return v.empty();
    }
    static const T& none() {
        static const T empty;
        return empty;
    }
    std::unique_ptr<T> p_;
};

struct Cell {
    QString style;      // table:style-name
    QString valueType;  // office:value-type; empty for an empty cell
    QString value;      // office:value, date-value, time-value or boolean-value as written
    QString text;       // the paragraphs joined by LF
    Rare<QString> currency;  // office:currency
    Rare<QString> formula;   // table:formula, kept verbatim
    Rare<QVector<int>> sup;  // 0-based positions in text written raised
    Rare<std::vector<XNode>> rich;   // the paragraphs as read, written while the text is unchanged
    Rare<std::vector<XNode>> extra;  // annotations and other content kept as read
    int colSpan = 1;
    int rowSpan = 1;  // a merge made taller than before: tell the sheet (Sheet::noteRowSpan)

    bool hasContent() const { return !valueType.isEmpty() || !text.isEmpty() || !formula.isEmpty() || !rich.empty() || !extra.empty(); }
    bool plain() const { return !hasContent() && colSpan == 1 && rowSpan == 1; }
    // Empties the content, keeping style and merge.
    void clearContent();
    bool sameAs(const Cell& o) const;
};

struct CellRun {
    int repeat = 1;
    Cell cell;
};

struct Row {
    QString style;             // table:style-name (height, break)
    QString defaultCellStyle;  // table:default-cell-style-name
    bool hidden = false;       // table:visibility="collapse"
    bool header = false;       // inside table:table-header-rows
    std::vector<CellRun> cells;
    bool sameAs(const Row& o) const;
};

struct RowRun {
    int repeat = 1;
    Row row;
};

struct Column {
    QString style;
    QString defaultCellStyle;
    QString visibility;
    bool header = false;
    bool operator==(const Column& o) const = default;
};

struct ColumnRun {
    int repeat = 1;
    Column column;
};

struct Picture {
    int row = 1;
    int column = 1;
    double widthMm = 0;
    double heightMm = 0;
    double xMm = 0;  // offset inside the anchor cell
    double yMm = 0;
    QString name;
    QString path;  // inside the package: "Pictures/<name>"
    QString mediaType;
    QByteArray data;
};

// A rectangle of one sheet; rows and columns from 1.
struct Area {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
};

struct NamedRange {
    QString name;
    QString sheet;  // the sheet the range lies on
    Area area;
    QString scope;  // empty: the document; else the sheet that holds the name
};

class Workbook;
struct FitCache;  // what fitting rows derives from the cell styles (fit.cpp)

class Sheet {
public:
    Sheet(Workbook* book, QString name);
    Sheet(const Sheet&) = default;
    Sheet& operator=(const Sheet&) = default;

    Workbook* workbook() const { return book_; }
    const QString& name() const { return name_; }

    // ---- Cells
    const Cell* findCell(int row, int column) const;  // nothing for an empty position
    Cell& cell(int row, int column);                  // splits the runs so that the cell is alone
    // The cells of the row from first to last stand alone, as cell() leaves each of them, in one
    // pass over the row (a row whose cells are all written is split once, not cell by cell).
    // Answers them in order, for writing; they stay where they are until the row's cells are
    // split or the sheet's rows change.
    std::span<CellRun> isolateCells(int row, int first, int last);
    const Row* findRow(int row) const;
    Row& row(int row);
    int usedRows() const;   // up to the last row that is not a plain repeat of empty cells
    int rowCount() const;   // every row the sheet lists, repeats counted

    // The merged area whose top-left cell is this cell, or the cell alone.
    Area mergedArea(int row, int column) const;

    // ---- Rows
    // count empty rows at row, each with the styles of the row that was there and of its cells.
    void insertRows(int row, int count);
    // The same, each inserted row then standing alone with its cells from first to last split off
    // as isolateCells leaves them (rows filled cell by cell are split once, together).
    void insertRows(int row, int count, int first, int last);
    // The same, the rows at the offsets `wide` from row each then split from first to wideLast
    // as isolateCells leaves them (a block's first row written across): all made at their size
    // at once.
    void insertRows(int row, int count, int first, int last, std::span<const int> wide, int wideLast);
    void deleteRow(int row);
    void copyRows(int first, int last, int target, const Sheet& source);
    // A cell of the sheet now spans this many rows: the reach that inserting and deleting rows
    // look back over for merges running through them grows to it.
    void noteRowSpan(int span) {
        if (spanBound_ > 0 && span > spanBound_) spanBound_ = span;
    }

    // ---- Columns
    Column& column(int column);
    const Column* findColumn(int column) const;

    // ---- Kept as read
    QString tableStyle;
    QString printRangesText;  // table:print-ranges when it could not be parsed
    std::vector<Area> printRanges;
    std::vector<XNode> shapes;       // table:shapes
    std::vector<std::pair<QString, QString>> attrs;  // other attributes of table:table
    std::vector<Picture> pictures;
    int cursorRow = 1;
    int cursorColumn = 1;
    std::vector<RowRun> rows;
    std::vector<ColumnRun> columns;

private:
    friend class Workbook;
    // A sheet of a workbook cloned from a template holds the template's sheet until it is first
    // handed out (most reports fill one or two of a template's many sheets): then it copies it.
    void materialize();
    std::shared_ptr<const Sheet> pending_;
    // Index of the run holding row (1-based); the run's first row goes to start.
    size_t runOf(int row, int& start) const;
    // Makes row the first row of a run of its own (repeat 1); answers the index.
    size_t isolate(int row);
    void shiftAfterInsert(int row, int count);
    void shiftAfterDelete(int row);
    // No cell spans more rows than this (worked out from the rows when first asked).
    int rowSpanBound() const;
    // Calls f(cell, its row) for each merge anchor above row, where run i holds row from start,
    // on the rows near enough for a merge to run through row.
    template <class F>
    void forAnchorsAbove(int row, size_t i, int start, F f);

    Workbook* book_;
    QString name_;
    mutable size_t cacheRun_ = 0;
    mutable int cacheStart_ = 1;
    mutable int spanBound_ = 0;  // 0: not worked out yet
};

// One change of a style's properties: the properties element ("style:table-cell-properties"),
// the attribute, the value (empty: removed). An empty element names an attribute of the style
// itself ("style:data-style-name").
struct StyleChange {
    QString element;
    QString attribute;
    QString value;
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    // A workbook of its own equal to this one: the same sheets, names, styles and derived styles.
    std::unique_ptr<Workbook> clone() const;
    // The same of a workbook that stays as it is while any clone lives (a template as read): each
    // sheet is copied when it is first handed out, and a sheet never asked for is never copied.
    static std::unique_ptr<Workbook> cloneOf(const std::shared_ptr<const Workbook>& source);

    // ---- Sheets
    int sheetCount() const { return int(sheets_.size()); }
    Sheet* sheet(int index) const;                  // from 1; raises 9 past the ends
    Sheet* sheet(const QString& name) const;        // raises 9 naming a sheet that does not exist
    Sheet* findSheet(const QString& name) const;    // nothing when there is none
    int indexOf(const Sheet* sheet) const;          // from 1
    Sheet* addSheet(const QString& name, int position = 0);  // 0: last
    // A copy of the sheet under the new name directly after it; names and print ranges of the
    // sheet come along. Raises 5 for a name already taken.
    Sheet* copySheet(const Sheet* sheet, const QString& newName);
    void deleteSheet(const Sheet* sheet);
    void renameSheet(Sheet* sheet, const QString& name);
    Sheet* activeSheet = nullptr;

    // The template's file name without folder and extension; empty for a new workbook.
    QString templateName;

    // ---- Names
    std::vector<NamedRange> names;
    std::vector<XNode> namedExpressions;  // table:named-expression, kept
    const NamedRange* findName(const QString& name) const;

    // ---- Styles
    // The property of a style of the family, looked up through its parents and the family's
    // default; empty when none sets it.
    QString styleProperty(const QString& family, const QString& style, const QString& element,
                          const QString& attribute) const;
    // The automatic style that is the style with the changes; the same style for no change.
    QString deriveStyle(const QString& family, const QString& style, const std::vector<StyleChange>& changes);
    const XNode* findStyle(const QString& family, const QString& name) const;
    // The text style of raised characters.
    QString superscriptStyle();
    // The number style that shows a number with exactly `decimals` decimals (0 to 9), a comma
    // between them and no grouping, in every viewer and whatever its locale ("2201100,00"); made
    // once. A cell shows it through its style's "style:data-style-name".
    QString fixedNumberStyle(int decimals);

    std::vector<XNode> fontFaces;
    std::vector<XNode> commonStyles;     // office:styles
    std::vector<XNode> automaticStyles;  // both files' automatic styles
    std::vector<XNode> masterStyles;     // office:master-styles
    std::vector<XNode> bodyExtra;        // database ranges and the like, kept
    Namespaces namespaces;               // the non-standard ones met while reading
    void indexStyles();
    // Fitting's facts of each cell style by its name (its font, wrapping, lines laid out): a
    // style is never changed once made, only new ones derived. Dropped when the styles are
    // indexed again.
    mutable std::shared_ptr<FitCache> fitCache;

private:
    friend class Sheet;
    // sheetsPending: each sheet made empty under its name, for cloneOf to point at its source.
    std::unique_ptr<Workbook> clone(bool sheetsPending) const;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    QHash<QString, int> autoIndex_;    // family + '/' + name
    QHash<QString, int> commonIndex_;
    QHash<QString, int> defaultIndex_; // family
    QHash<QString, QString> derived_;
    int styleCounter_ = 0;
};

// An empty workbook of one sheet "Лист1" on an A4 page.
std::unique_ptr<Workbook> newWorkbook();

// ---- Files
// Reads a template or document. The kind follows the bytes: a ZIP package (.ods, .ots) or a flat
// XML document (.fods). Raises AppError 5 with "Файл <path>: <reason>" for anything it refuses.
struct ReadLimits {
    qint64 maxBytes = qint64(200) << 20;  // the package's entries as inflated, together (and the file)
    qint64 maxEntries = 1000;
};
std::unique_ptr<Workbook> readWorkbook(const QString& path, const ReadLimits& limits = {});
std::unique_ptr<Workbook> readWorkbookBytes(const QByteArray& bytes, const QString& nameForMessages,
                                            const ReadLimits& limits = {});
// Reads an OpenDocument text or text template (.odt, .ott) whole, as a template is checked before
// it is taken: the package opens, "mimetype" names a text, every part inflates with a matching
// checksum within the limits, and content.xml, styles.xml and the manifest parse as their parts.
// Raises AppError 5 with "Файл <path>: <reason>" for anything it refuses (53 for no file).
void readTextDocument(const QString& path, const ReadLimits& limits = {});

// The package's bytes; template true gives an .ots.
QByteArray writeOds(const Workbook& book, bool asTemplate = false);
// Writes atomically; false with reason on failure, the file unchanged.
bool saveOds(const Workbook& book, const QString& path, QString& reason, bool asTemplate = false);

// ---- Addresses
// "A" for 1, "AA" for 27 ...
QString columnName(int column);
// "B5", "$B$5": row and column; false for anything else.
bool parseCellName(QStringView text, int& row, int& column);
// Lengths of OpenDocument ("0.452cm", "12pt", "35mm", "1in") in millimetres; 0 for none.
double lengthMm(QStringView text);
QString mmText(double mm);

}  // namespace office
