// The office layer on the program's own workbook. One behaviour for every value of the office
// setting: rows are inserted at the row with its styles, sheets count from 1, a range's first
// column is its column, and a finished workbook is written and opened in the desktop's viewer.

#include "reports/office/office_layer.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "platform/chosen_file.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "reports/office/fit.h"
#include "reports/office/report_files.h"
#include "reports/templates.h"

using office::Area;
using office::Sheet;
using office::Workbook;

namespace {

const QString kCell = QStringLiteral("table-cell");
const QString kCellProps = QStringLiteral("style:table-cell-properties");
const QString kTextProps = QStringLiteral("style:text-properties");
const QString kParagraphProps = QStringLiteral("style:paragraph-properties");

Sheet* need(Sheet* sheet) {
    if (!sheet) throw AppError(91, QStringLiteral("Лист не задан"));
    return sheet;
}

Workbook* need(Workbook* book) {
    if (!book) throw AppError(91, QStringLiteral("Книга не открыта"));
    return book;
}

// A cell name or a name the workbook defines, as a rectangle of the sheet.
Area resolveOne(Sheet* sheet, const QString& text) {
    int row, column;
    if (office::parseCellName(text.trimmed(), row, column)) return Area{row, column, row, column};
    if (const office::NamedRange* n = sheet->workbook()->findName(text.trimmed())) return n->area;
    throw AppError(9, QStringLiteral("Нет ячейки или имени \"") + text + QStringLiteral("\""));
}

Area resolve(Sheet* sheet, const QString& first, const QString& last) {
    need(sheet);
    const Area a = resolveOne(sheet, first);
    const Area b = last.isEmpty() ? a : resolveOne(sheet, last);
    return Area{std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2), std::max(a.col2, b.col2)};
}

// A rectangle of the sheet's rows and columns, its corners in order.
bool onSheet(const Area& a) {
    return a.row1 >= 1 && a.col1 >= 1 && a.row1 <= a.row2 && a.col1 <= a.col2 && a.row2 <= office::kMaxRows &&
           a.col2 <= office::kMaxColumns;
}

// The changes applied to every cell of the range; ranges are small (a table's block).
void formatRange(Sheet* sheet, const Area& a, const std::vector<office::StyleChange>& changes) {
    Workbook* book = sheet->workbook();
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c) {
            const QString base = office::effectiveCellStyle(*sheet, r, c);
            sheet->cell(r, c).style = book->deriveStyle(kCell, base, changes);
        }
}

void formatRange(Sheet* sheet, const QString& first, const QString& last, const std::vector<office::StyleChange>& changes) {
    formatRange(sheet, resolve(sheet, first, last), changes);
}

QString colourText(qint32 colour) {
    const quint32 v = quint32(colour);
    return QStringLiteral("#%1%2%3")
        .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Borders as cells carry them.
const QString kThin = QStringLiteral("0.35mm solid #000000");
const QString kMedium = QStringLiteral("0.88mm solid #000000");
const QString kDouble = QStringLiteral("1.05mm double #000000");
const QString kNone = QStringLiteral("none");

void setBorders(Sheet* sheet, const Area& a, const QString& outer, bool outline, const QString& innerH,
                const QString& innerV, bool doubleOuter) {
    Workbook* book = sheet->workbook();
    // A cell's new style depends only on its own style and on which edges of the area it lies on:
    // each such pair is derived once for the area.
    QHash<QString, QString> derived;
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.col1; c <= a.col2; ++c) {
            const bool top = r == a.row1, bottom = r == a.row2, left = c == a.col1, right = c == a.col2;
            const auto sets = [&](bool edge, const QString& inner) { return edge ? outline : !inner.isEmpty(); };
            if (!sets(top, innerH) && !sets(bottom, innerH) && !sets(left, innerV) && !sets(right, innerV)) continue;
            const QString base = office::effectiveCellStyle(*sheet, r, c);
            const QString key = base + QChar(u'0' + (top ? 1 : 0) + (bottom ? 2 : 0) + (left ? 4 : 0) + (right ? 8 : 0));
            if (const auto it = derived.constFind(key); it != derived.constEnd()) {
                sheet->cell(r, c).style = *it;
                continue;
            }
            std::vector<office::StyleChange> ch;
            auto side = [&](const char* name, bool edge, const QString& inner) {
                const QString attr = QStringLiteral("fo:border-") + QLatin1String(name);
                const QString width = QStringLiteral("style:border-line-width-") + QLatin1String(name);
                if (edge) {
                    if (!outline) return;
                    ch.push_back({kCellProps, attr, outer});
                    ch.push_back({kCellProps, width, doubleOuter ? QStringLiteral("0.35mm 0.35mm 0.35mm") : QString()});
                } else if (!inner.isEmpty()) {
                    ch.push_back({kCellProps, attr, inner});
                    ch.push_back({kCellProps, width, QString()});
                }
            };
            side("top", top, innerH);
            side("bottom", bottom, innerH);
            side("left", left, innerV);
            side("right", right, innerV);
            // A cell's "fo:border" shorthand would win over nothing we set: spell it out per side.
            const QString all = book->styleProperty(kCell, base, kCellProps, QStringLiteral("fo:border"));
            if (!all.isEmpty()) {
                for (const char* s : {"top", "bottom", "left", "right"}) {
                    const QString attr = QStringLiteral("fo:border-") + QLatin1String(s);
                    bool set = false;
                    for (const auto& x : ch) set = set || x.attribute == attr;
                    if (!set) ch.push_back({kCellProps, attr, all});
                }
                ch.push_back({kCellProps, QStringLiteral("fo:border"), QString()});
            }
            const QString style = book->deriveStyle(kCell, base, ch);
            derived.insert(key, style);
            sheet->cell(r, c).style = style;
        }
}

QString reportsFolder() { return platform::programPath(platform::Place::User, QStringLiteral("Reports")); }

QString cleanFilePart(QString s) {
    for (QChar& ch : s)
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch.unicode() < 32) ch = u'_';
    return s.trimmed();
}

// "Templates\Text\MP.xlt" and "Templates/Text/MP" name the same template.
QString templateName(QString file) {
    file.replace(u'\\', u'/');
    for (const char* ext : {".xlt", ".xls", ".xltx", ".xlsx", ".ots", ".ods", ".fods"})
        if (file.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            file.chop(qsizetype(strlen(ext)));
            break;
        }
    return file;
}

// A text's line breaks as a cell breaks its lines: a CR, alone or before LF, shows in no office
// program (the words on either side run together), so it becomes LF.
QString CellLines(const QString& text) { return text.contains(u'\r') ? tavOffice::TextLF(text) : text; }

void setValue(Sheet* sheet, int row, int column, const QVariant& value) {
    office::Cell& cell = need(sheet)->cell(row, column);
    cell.clearContent();
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar: {
        const double v = value.toDouble();
        cell.valueType = QStringLiteral("float");
        cell.value = QString::number(v, 'g', 15);
        cell.text = Servis::NumText(v);
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDate d = value.toDate();
        if (!d.isValid()) break;
        cell.valueType = QStringLiteral("date");
        cell.value = d.toString(QStringLiteral("yyyy-MM-dd"));
        cell.text = Servis::DateText(d);
        break;
    }
    case QMetaType::Bool:
        cell.valueType = QStringLiteral("boolean");
        cell.value = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        cell.text = value.toBool() ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
        break;
    default: {
        const QString text = value.toString();
        if (text.isEmpty()) break;
        cell.valueType = QStringLiteral("string");
        cell.text = CellLines(text);
    }
    }
}

// A template as read from its file and checked against the report's needs (name): a report opens
// its template each time it is made, and reads and checks it again only when the file's bytes
// changed. Each opening gets a workbook of its own.
std::unique_ptr<Workbook> readTemplate(const QString& path, const QString& name) {
    QFile f(path);
    // What the reader refuses it refuses as it always does.
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(f, office::ReadLimits().maxBytes, why)) {
        auto book = office::readWorkbook(path);
        reports::CheckTemplate(*book, name, path);
        return book;
    }
    struct Read {
        QByteArray bytes;
        std::shared_ptr<const Workbook> book;
        QStringList fits;  // the reports' names it was checked for and passed
    };
    static std::mutex guard;
    static std::unordered_map<QString, Read> read;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = read.find(path);
    // The file compared with the bytes parsed last a piece at a time: a template is read whole
    // only when it changed (a copy of a large template costs more than comparing it).
    const auto same = [&f](const QByteArray& known) {
        if (f.size() != known.size()) return false;
        char piece[16384];
        for (qint64 at = 0; at < known.size();) {
            const qint64 n = f.read(piece, sizeof piece);
            if (n <= 0 || n > known.size() - at || std::memcmp(piece, known.constData() + at, size_t(n)) != 0) return false;
            at += n;
        }
        return f.read(piece, 1) == 0;
    };
    if (it == read.end() || !same(it->second.bytes)) {
        if (!f.seek(0)) throw AppError(5, QStringLiteral("Файл ") + path + QStringLiteral(": не читается"));
        const QByteArray bytes = f.readAll();
        auto book = office::readWorkbookBytes(bytes, path);
        if (read.size() >= 8) read.clear();
        it = read.insert_or_assign(path, Read{bytes, std::move(book), {}}).first;
    }
    Read& r = it->second;
    if (!r.fits.contains(name)) {
        reports::CheckTemplate(*r.book, name, path);
        r.fits << name;
    }
    return Workbook::cloneOf(r.book);
}

QVariant cellValue(const office::Cell* cell) {
    if (!cell || cell->valueType.isEmpty()) return cell && !cell->text.isEmpty() ? QVariant(cell->text) : QVariant(QString());
    if (cell->valueType == u"float" || cell->valueType == u"percentage" || cell->valueType == u"currency")
        return cell->value.toDouble();
    if (cell->valueType == u"date") {
        const QDate d = QDate::fromString(cell->value.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(d) : QVariant(cell->text);
    }
    if (cell->valueType == u"boolean") return cell->value == u"true";
    return cell->text;
}

}  // namespace

namespace Servis {

std::unique_ptr<Workbook> OfficeOpenWorkbook(Sheet*& sheet, int index, const QString& file, int mode, const QString& name,
                                             bool fullPath) {
    sheet = nullptr;
    try {
        if (mode == 2) {
            auto book = office::newWorkbook();
            sheet = OfficeGetSheet(book.get(), index, true, name);
            return book;
        }
        const QString tname = templateName(file);
        if (mode == 1) {
            reports::OpenTemplateForEditing(tname);
            return nullptr;
        }
        const QString path = fullPath ? file : reports::TemplatePath(tname);
        if (path.isEmpty())
            throw AppError(53, QStringLiteral("Не найден шаблон ") + tname + QStringLiteral(" (.ods, .ots или .fods) в папке программы"));
        auto book = fullPath ? office::readWorkbook(path) : readTemplate(path, tname);
        book->templateName = QFileInfo(tname).fileName();
        sheet = OfficeGetSheet(book.get(), index, true, name);
        return book;
    } catch (const AppError& e) {
        sheet = nullptr;
        platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')',
                         platform::vbOKOnly);
        return nullptr;
    }
}

Sheet* OfficeGetSheet(Workbook* book, int index, bool activate, const QString& name) {
    need(book);
    Sheet* s = !name.trimmed().isEmpty() ? book->sheet(name) : book->sheet(index);
    if (activate) book->activeSheet = s;
    return s;
}

QString OfficeSheetName(const Sheet* sheet) { return need(const_cast<Sheet*>(sheet))->name(); }

int OfficeSheetCount(const Workbook* book) { return need(const_cast<Workbook*>(book))->sheetCount(); }

QString OfficeFinishWorkbook(std::unique_ptr<Workbook>& book, int index, const QString& name) {
    if (!book) return QString();
    OfficeGetSheet(book.get(), index, true, name);
    const QString path = tavOffice::NewReportPath(
        book->templateName.isEmpty() ? QStringLiteral("Книга") : book->templateName, QStringLiteral("ods"));
    // Rows grown to their wrapped texts, as no viewer grows a fixed row or a merged cell's.
    for (int i = 1; i <= book->sheetCount(); ++i) office::fitWrappedRows(*book->sheet(i));
    QString reason;
    if (!office::saveOds(*book, path, reason))
        throw AppError(75, QStringLiteral("Не удаётся записать документ ") + path + QStringLiteral(": ") + reason);
    book.reset();
    tavOffice::ShowWrittenReport(path);
    return path;
}

void OfficeShowApp(Workbook*) {}

void SetCellValue(Sheet* sheet, int row, int column, const QVariant& value) { setValue(sheet, row, column, value); }

void SetCellString(Sheet* sheet, int row, int column, const QString& value) { SetCellString(need(sheet)->cell(row, column), value); }

void SetCellString(office::Cell& cell, const QString& value) {
    cell.clearContent();
    if (value.isEmpty()) return;
    cell.valueType = QStringLiteral("string");
    cell.text = CellLines(value);
}

QVariant GetCellValue(Sheet* sheet, int row, int column) { return cellValue(need(sheet)->findCell(row, column)); }

void SetCellValueFit(Sheet* sheet, int row, int column, const QVariant& value) {
    SetCellValue(sheet, row, column, value);
    tavOffice::AutoFitRow(sheet, row, false);
}

void SetCellText(Sheet* sheet, int row, int column, const QString& value) {
    SetCellValue(sheet, row, column, tavOffice::TextOrDash(value));
}

void SetCellTextLines(Sheet* sheet, int row, int column, const QString& text) {
    SetCellText(sheet, row, column, tavOffice::TextLF(text));
}

void SetRangeValue(Sheet* sheet, const QString& name, const QVariant& value) {
    const Area a = resolve(sheet, name, QString());
    SetCellValue(sheet, a.row1, a.col1, value);
}

QVariant GetRangeValue(Sheet* sheet, const QString& name) {
    const Area a = resolve(sheet, name, QString());
    return GetCellValue(sheet, a.row1, a.col1);
}

void GetRangeRowColumn(Sheet* sheet, const QString& name, int& row, int& column) {
    const Area a = resolve(sheet, name, QString());
    row = a.row1;
    column = a.col1;
}

std::vector<std::vector<QVariant>> GetRangeValues(Sheet* sheet, int firstRow, int firstColumn, int lastRow, int lastColumn) {
    need(sheet);
    if (firstRow < 1 || firstColumn < 1 || lastRow < firstRow || lastColumn < firstColumn || lastRow > office::kMaxRows ||
        lastColumn > office::kMaxColumns)
        throw AppError(5, QStringLiteral("Неверный диапазон ячеек"));
    std::vector<std::vector<QVariant>> out(size_t(lastRow) + 1, std::vector<QVariant>(size_t(lastColumn) + 1, QVariant(QString())));
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) out[r][c] = cellValue(sheet->findCell(r, c));
    return out;
}

void SelectCell(Sheet* sheet, int row, int column) {
    if (!sheet || row < 1 || column < 1 || row > office::kMaxRows || column > office::kMaxColumns) return;
    sheet->cursorRow = row;
    sheet->cursorColumn = column;
}

void InsertRows(Sheet* sheet, int row, int count, bool) { need(sheet)->insertRows(row, count); }

void CopyRows(Sheet* sheet, int first, int last, int target, Sheet*& source) {
    need(sheet);
    if (!source) source = sheet;
    sheet->copyRows(first, last, target, *source);
}

void DeleteRow(Sheet* sheet, int row) { need(sheet)->deleteRow(row); }

void DeleteRows(Sheet* sheet, int first, int last) {
    for (int r = last; r >= first; --r) DeleteRow(sheet, r);
}

void MergeCells(Sheet* sheet, const QString& first, const QString& last, bool copyLeftLine, bool unmergeFirst) {
    MergeArea(sheet, resolve(sheet, first, last), copyLeftLine, unmergeFirst);
}

void UnmergeCells(Sheet* sheet, const QString& first, const QString& last) {
    try {
        UnmergeArea(sheet, resolve(sheet, first, last));
    } catch (const AppError&) {
        // As the layer has it: splitting what cannot be split is no error.
    }
}

void MergeArea(Sheet* sheet, const Area& a, bool copyLeftLine, bool unmergeFirst) {
    need(sheet);
    if (!onSheet(a)) throw AppError(5, QStringLiteral("Неверный диапазон ячеек"));
    // The first row keeps its height: a fitted row would be fitted again to the wider area. Only
    // a fitted row is measured (merging changes no row's style).
    const bool fitted = office::rowFitted(*sheet, a.row1);
    const double before = fitted ? tavOffice::GetRowHeight(sheet, a.row1) : 0;
    if (unmergeFirst) UnmergeArea(sheet, a);
    office::Cell& anchor = sheet->cell(a.row1, a.col1);
    anchor.rowSpan = a.row2 - a.row1 + 1;
    anchor.colSpan = a.col2 - a.col1 + 1;
    sheet->noteRowSpan(anchor.rowSpan);
    if (fitted) office::setRowHeight(*sheet, a.row1, before, false);
    if (copyLeftLine) {
        const QString left = sheet->workbook()->styleProperty(kCell, office::effectiveCellStyle(*sheet, a.row1, a.col1),
                                                              kCellProps, QStringLiteral("fo:border-left"));
        if (!left.isEmpty())
            formatRange(sheet, Area{a.row1, a.col2, a.row2, a.col2}, {{kCellProps, QStringLiteral("fo:border-right"), left}});
    }
}

double MergeColumns(Sheet* sheet, const Area& a, bool unmergeFirst) {
    need(sheet);
    if (!onSheet(a)) throw AppError(5, QStringLiteral("Неверный диапазон ячеек"));
    // The first column's merge keeps a fitted row's height and leaves the row unfitted: the other
    // columns find it so. Unmerging a column touches no other column's cells.
    const bool fitted = office::rowFitted(*sheet, a.row1);
    const double measured = fitted ? office::fittedRowHeightPt(*sheet, a.row1) : 0;
    const double before = fitted ? std::max(office::rowHeightPt(*sheet, a.row1), measured) : 0;
    if (unmergeFirst) UnmergeArea(sheet, a);
    for (office::CellRun& anchor : sheet->isolateCells(a.row1, a.col1, a.col2)) {
        anchor.cell.rowSpan = a.row2 - a.row1 + 1;
        anchor.cell.colSpan = 1;
    }
    sheet->noteRowSpan(a.row2 - a.row1 + 1);
    if (fitted) office::setRowHeight(*sheet, a.row1, before, false);
    return measured;
}

void UnmergeArea(Sheet* sheet, const Area& a) {
    if (!sheet || !onSheet(a)) return;
    for (int r = a.row1; r <= a.row2; ++r) {
        // The row's runs walked once for the area's columns; then only merges' anchors written
        // (writing may split the runs walked).
        const office::Row* row = sheet->findRow(r);
        if (!row) break;
        QVarLengthArray<int, 16> anchors;
        int c = 1;
        for (const auto& run : row->cells) {
            if (c > a.col2) break;
            if (run.cell.rowSpan > 1 || run.cell.colSpan > 1)
                for (int k = std::max(c, a.col1); k <= std::min(c + run.repeat - 1, a.col2); ++k) anchors.append(k);
            c += run.repeat;
        }
        for (const int k : anchors) {
            office::Cell& w = sheet->cell(r, k);
            w.rowSpan = 1;
            w.colSpan = 1;
        }
    }
}

void ScaleRowHeight(Sheet* sheet, int row, double factor) {
    tavOffice::SetRowHeight(sheet, row, tavOffice::GetRowHeight(sheet, row) * factor);
}

void RangeGrid(Sheet* sheet, const QString& first, const QString& last, bool) {
    if (Servis::IsOpisanieZone() || Servis::IsKKR()) return;
    const Area a = resolve(sheet, first, last);
    // The block takes the line above it for its horizontal, vertical and bottom lines.
    QString line = sheet->workbook()->styleProperty(kCell, office::effectiveCellStyle(*sheet, a.row1, a.col1), kCellProps,
                                                    QStringLiteral("fo:border-top"));
    if (line.isEmpty())
        line = sheet->workbook()->styleProperty(kCell, office::effectiveCellStyle(*sheet, a.row1, a.col1), kCellProps,
                                                QStringLiteral("fo:border"));
    if (line.isEmpty() || line == kNone) line = kThin;
    Workbook* book = sheet->workbook();
    // A grid has few kinds of cells (edges by position, base styles by column): each derived once.
    QHash<QPair<QString, int>, QString> made;
    for (int r = a.row1; r <= a.row2; ++r) {
        // Every cell of the row's stretch is written: split off together, then walked in order.
        sheet->isolateCells(r, a.col1, a.col2);
        office::Row& row = sheet->row(r);
        size_t i = 0;
        for (int s = 1; s < a.col1; ++i) s += row.cells[i].repeat;
        for (int c = a.col1; c <= a.col2; ++c, ++i) {
            const int edges = (r > a.row1 ? 1 : 0) | (c > a.col1 ? 2 : 0) | (c < a.col2 ? 4 : 0);
            office::Cell& cell = row.cells[i].cell;
            const QPair<QString, int> key{cell.style.isEmpty() ? office::effectiveCellStyle(*sheet, r, c) : cell.style, edges};
            auto it = made.constFind(key);
            if (it == made.constEnd()) {
                std::vector<office::StyleChange> ch{{kCellProps, QStringLiteral("fo:border-bottom"), line}};
                if (edges & 1) ch.push_back({kCellProps, QStringLiteral("fo:border-top"), line});
                if (edges & 2) ch.push_back({kCellProps, QStringLiteral("fo:border-left"), line});
                if (edges & 4) ch.push_back({kCellProps, QStringLiteral("fo:border-right"), line});
                it = made.insert(key, book->deriveStyle(kCell, key.first, ch));
            }
            cell.style = *it;
        }
    }
}

void RangeBorders(Sheet* sheet, const QString& first, const QString& last, bool doubleOutline, bool secondDouble,
                  bool outline, bool innerHorizontal, bool innerVertical) {
    const Area a = resolve(sheet, first, last);
    const bool dbl = doubleOutline || secondDouble;
    setBorders(sheet, a, dbl ? kDouble : kMedium, outline, innerHorizontal ? kThin : kNone, innerVertical ? kThin : kNone, dbl);
}

void SetCellGeneralFormat(Sheet* sheet, int row, int column) {
    // Texts are written as texts: the cell's number format cannot turn them into anything else.
    need(sheet)->cell(row, column);
}

void SetCellLongText(Sheet* sheet, const QString& text, int& row, int column, int lastMergeColumn, int lastLineColumn) {
    need(sheet);
    const QStringList lines = text.split(u'\n');
    if (text.size() > 1200 && lines.size() > 1) {
        QStringList filled;
        for (const QString& l : lines)
            if (!l.isEmpty()) filled << l;
        const int first = row;
        int current = row;
        for (int i = 0; i < filled.size(); ++i) {
            if (i + 1 < filled.size()) InsertRows(sheet, current, 1, false);
            SetCellValue(sheet, current, column, filled[i]);
            tavOffice::AutoFitRow(sheet, current, false);
            if (column != lastMergeColumn) {
                const double h = tavOffice::GetRowHeight(sheet, current);
                MergeCells(sheet, tavOffice::LetterOfColumn(column) + QString::number(current),
                           tavOffice::LetterOfColumn(lastMergeColumn) + QString::number(current));
                tavOffice::SetRowHeight(sheet, current, h);
            }
            if (i + 1 < filled.size()) ++current;
        }
        row = current;
        RangeBorders(sheet, QStringLiteral("A") + QString::number(first),
                     tavOffice::LetterOfColumn(lastLineColumn) + QString::number(row), false, false, false, false, true);
        return;
    }
    if (Servis::IsOpisanieZone()) SetCellValueFit(sheet, row, column, tavOffice::TextOrDash(text));
    else SetCellValue(sheet, row, column, tavOffice::TextOrDash(text));
}

}  // namespace Servis

namespace tavOffice {

QString NewReportPath(const QString& kind, const QString& extension) {
    const QString folder = reportsFolder();
    if (!QDir().mkpath(folder))
        throw AppError(75, QStringLiteral("Не удаётся создать папку ") + folder);
    const QString project = Servis::project().strInitDir.isEmpty()
                                ? QStringLiteral("Без имени")
                                : cleanFilePart(QFileInfo(Servis::project().strInitDir).completeBaseName());
    const QString stem = folder + u'/' + project + u' ' + cleanFilePart(kind) + u' ' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = stem + u'.' + extension;
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QStringLiteral(" (%1).").arg(n) + extension;
    return path;
}

void ShowWrittenReport(const QString& path) {
    const QString done = QStringLiteral("Документ сохранён: ") + QDir::toNativeSeparators(path);
    if (Servis::startup().StatusTextSink) Servis::startup().StatusTextSink(done);
    Servis::ShowOrSay(path, done);
}

void CloseWorkbook(std::unique_ptr<Workbook>& book) { book.reset(); }

bool IsOldExcel(const Sheet*) { return false; }

QString FileUrl(const QString& path) { return QStringLiteral("file:///") + QString(path).replace(u'\\', u'/'); }

QString LetterOfColumn(int column) {
    if (column < 1 || column > 26) throw AppError(5, QStringLiteral("Столбец за пределами A–Z: ") + QString::number(column));
    return QString(QChar(u'A' + column - 1));
}

double GetRowHeight(Sheet* sheet, int row) {
    need(sheet);
    const bool fitted = office::rowFitted(*sheet, row);
    const double set = office::rowHeightPt(*sheet, row);
    return fitted ? std::max(set, office::fittedRowHeightPt(*sheet, row)) : set;
}

void SetRowHeight(Sheet* sheet, int row, double height) {
    if (!(height >= 0) || height > 1000) throw AppError(5, QStringLiteral("Неверная высота строки: ") + QString::number(height));
    office::setRowHeight(*need(sheet), row, height, false);
}

void HideRow(Sheet* sheet, int row) { need(sheet)->row(row).hidden = true; }

void AutoFitRow(Sheet* sheet, int row, bool) {
    // Fitted whatever the keep flag: merged rows are kept by MergeCells itself.
    office::setRowHeight(*need(sheet), row, office::fittedRowHeightPt(*sheet, row), true);
}

void SetPageBreak(Sheet* sheet, int row) {
    office::Row& r = need(sheet)->row(row);
    r.style = sheet->workbook()->deriveStyle(QStringLiteral("table-row"), r.style,
                                             {{QStringLiteral("style:table-row-properties"), QStringLiteral("fo:break-before"),
                                               QStringLiteral("page")}});
}

void SetHorAlign(Sheet* sheet, const QString& first, const QString& last, int code) {
    static const char* const align[] = {"start", "center", "end"};
    if (code < 1 || code > 3) throw AppError(5, QStringLiteral("Неверный код выравнивания: ") + QString::number(code));
    formatRange(sheet, first, last,
                {{kCellProps, QStringLiteral("style:text-align-source"), QStringLiteral("fix")},
                 {kParagraphProps, QStringLiteral("fo:text-align"), QLatin1String(align[code - 1])}});
}

void SetVertAlign(Sheet* sheet, const QString& first, const QString& last, int code) {
    static const char* const align[] = {"top", "middle", "bottom"};
    if (code < 1 || code > 3) throw AppError(5, QStringLiteral("Неверный код выравнивания: ") + QString::number(code));
    formatRange(sheet, first, last, {{kCellProps, QStringLiteral("style:vertical-align"), QLatin1String(align[code - 1])}});
}

void SetFontSize(Sheet* sheet, const QString& first, const QString& last, double size) {
    if (!(size > 0) || size > 409) throw AppError(5, QStringLiteral("Неверный размер шрифта: ") + QString::number(size));
    const QString pt = QString::number(size, 'g', 6) + QStringLiteral("pt");
    formatRange(sheet, first, last,
                {{kTextProps, QStringLiteral("fo:font-size"), pt},
                 {kTextProps, QStringLiteral("style:font-size-asian"), pt},
                 {kTextProps, QStringLiteral("style:font-size-complex"), pt}});
}

void SetFontBold(Sheet* sheet, const QString& first, const QString& last, quint8 bold) {
    const QString w = bold ? QStringLiteral("bold") : QStringLiteral("normal");
    formatRange(sheet, first, last,
                {{kTextProps, QStringLiteral("fo:font-weight"), w},
                 {kTextProps, QStringLiteral("style:font-weight-asian"), w},
                 {kTextProps, QStringLiteral("style:font-weight-complex"), w}});
}

void SetFontColor(Sheet* sheet, const QString& first, const QString& last, qint32 colour) {
    formatRange(sheet, first, last, {{kTextProps, QStringLiteral("fo:color"), colourText(colour)}});
}

void SetWrapText(Sheet* sheet, const QString& first, const QString& last, bool wrap) {
    formatRange(sheet, first, last,
                {{kCellProps, QStringLiteral("fo:wrap-option"), wrap ? QStringLiteral("wrap") : QStringLiteral("no-wrap")}});
}

void SetBackColor(Sheet* sheet, const QString& first, const QString& last, qint32 colour) {
    formatRange(sheet, first, last, {{kCellProps, QStringLiteral("fo:background-color"), colourText(colour)}});
}

void SetColumnWidth(Sheet* sheet, int column, double widthMm) {
    if (!(widthMm >= 0) || widthMm > 1000) throw AppError(5, QStringLiteral("Неверная ширина столбца: ") + QString::number(widthMm));
    office::setColumnWidth(*need(sheet), column, widthMm, false);
}

void AutoFitColumn(Sheet* sheet, int column) {
    const double w = office::fittedColumnWidthMm(*need(sheet), column);
    office::setColumnWidth(*sheet, column, w > 0 ? w : office::columnWidthMm(*sheet, column), true);
}

void SetCellNumber(Sheet* sheet, int row, int column, const QVariant& value, int decimals) {
    Workbook* book = need(sheet)->workbook();
    const QString format = book->fixedNumberStyle(decimals);
    Servis::SetCellValue(sheet, row, column, value);
    office::Cell& cell = sheet->cell(row, column);
    if (cell.valueType != u"float") return;
    cell.style = book->deriveStyle(kCell, office::effectiveCellStyle(*sheet, row, column),
                                   {{QString(), QStringLiteral("style:data-style-name"), format}});
    cell.text = FixedNumberText(value.toDouble(), decimals);
}

QString FixedNumberText(double value, int decimals) {
    return Servis::Format(value, decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0"));
}

int RoundingDecimals() { return std::clamp(int(Servis::settings().intOkruglCount), 0, 9); }

void SetCellTextSup(Sheet* sheet, int row, int column, const QString& text) {
    QString t = text.left(32767);
    QVector<int> sup;
    qsizetype p = 0;
    while ((p = t.indexOf(u'^', p)) >= 0) {
        qsizetype k = p + 1;
        while (k < t.size() && (t[k].isDigit() || (k == p + 1 && t[k] == u'-'))) {
            sup << int(k - 1);
            ++k;
        }
        t.remove(p, 1);
    }
    Servis::SetCellValue(sheet, row, column, t);
    if (t.isEmpty()) return;
    office::Cell& cell = sheet->cell(row, column);
    cell.sup = sup;
    if (!sup.isEmpty()) sheet->workbook()->superscriptStyle();
}

Sheet* CopySheet(Workbook* book, Sheet* sheet, const QString& newName) { return need(book)->copySheet(need(sheet), newName); }

void DeleteSheet(Workbook* book, const QString& name) { need(book)->deleteSheet(book->sheet(name)); }

void DeleteSheetIndex(Workbook* book, int position) { need(book)->deleteSheet(book->sheet(position)); }

int GetSheetIndex(const Sheet* sheet) {
    need(const_cast<Sheet*>(sheet));
    return sheet->workbook()->indexOf(sheet);
}

Sheet* GetSheetByIndex(Workbook* book, int position, bool) { return need(book)->sheet(position); }

void InsertPicture(Workbook* book, Sheet* sheet, int row, int column, const QString& path, double width, double height) {
    try {
        need(book);
        need(sheet);
        // A picture is read whole within its cap, never a FIFO or a device named as one.
        constexpr qint64 kPictureMost = qint64(50) << 20;
        platform::ChosenFileRefusal why;
        const QByteArray data = platform::ReadChosenFile(path, kPictureMost, why);
        if (why.kind == platform::ChosenFileRefusal::TooLarge) throw AppError(5, QStringLiteral("Рисунок больше 50 МБ: ") + path);
        if (why.kind == platform::ChosenFileRefusal::NotAFile)
            throw AppError(5, QStringLiteral("Не удаётся открыть рисунок ") + path + QStringLiteral(": ") +
                                  platform::ChosenFileText(why, kPictureMost, path));
        if (why) throw AppError(53, QStringLiteral("Не удаётся открыть рисунок ") + path);
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader probe(&buffer);
        if (!probe.canRead()) throw AppError(5, QStringLiteral("Файл не является рисунком: ") + path);
        if (!(width > 0) || !(height > 0)) throw AppError(5, QStringLiteral("Неверный размер рисунка"));
        // A viewer rounds each column's width to its own unit: a picture exactly as wide as its
        // area reaches a hair into the next column, which then prints on a page of its own. The
        // picture keeps a quarter of a millimetre inside.
        constexpr double kInsetMm = 0.25;
        const Area area = sheet->mergedArea(row, column);
        const double areaW = office::areaWidthMm(*sheet, area) - kInsetMm;
        const double areaH = office::areaHeightPt(*sheet, area) * 25.4 / 72 - kInsetMm;
        office::Picture p;
        p.row = row;
        p.column = column;
        if (width > height) {
            p.widthMm = areaW;
            p.heightMm = areaW * height / width;
        } else {
            p.heightMm = areaH;
            p.widthMm = areaH * width / height;
        }
        p.data = data;
        sheet->cell(row, column);
        sheet->pictures.push_back(std::move(p));
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')',
                         platform::vbOKOnly);
    }
}

QString HarakteristikaText(const tavPolygon& contour) { return TextOrDash(contour.Harakteristika); }

}  // namespace tavOffice
