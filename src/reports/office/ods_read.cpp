// Reading OpenDocument spreadsheets and templates: a package (.ods, .ots) opened in memory, or a
// flat document (.fods). What is read is checked against the limits of a sheet and of a package
// before anything is kept; a refusal names the file and the reason.

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <cerrno>
#include <iterator>

#include "platform/chosen_file.h"
#include "platform/error.h"
#include "reports/office/odf_address.h"
#include "reports/office/workbook.h"

namespace office {

namespace {

struct Refusal {
    QString reason;
};

[[noreturn]] void refuse(const QString& reason) { throw Refusal{reason}; }

// A name to compare with, its length known where it is written (no count of its characters at
// each comparison): the reader compares every cell's attribute names.
constexpr QStringView operator""_v(const char16_t* text, size_t size) { return QStringView(text, qsizetype(size)); }

// ---- the package

struct ZipFree {
    void operator()(zip_t* z) const { zip_discard(z); }
};

class Package {
public:
    Package(const QByteArray& bytes, const ReadLimits& limits) : bytes_(bytes), limits_(limits) {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &err);
        if (!src) refuse(QStringLiteral("не удаётся открыть архив"));
        zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
        if (!z) {
            zip_source_free(src);
            zip_error_fini(&err);
            refuse(QStringLiteral("файл не является пакетом OpenDocument (повреждённый ZIP-архив)"));
        }
        zip_error_fini(&err);
        zip_.reset(z);
        const zip_int64_t n = zip_get_num_entries(z, 0);
        if (n > limits_.maxEntries)
            refuse(QStringLiteral("в архиве больше %1 файлов (%2)").arg(limits_.maxEntries).arg(n));
    }

    bool has(const QString& name) const { return zip_name_locate(zip_.get(), name.toUtf8().constData(), 0) >= 0; }
    // The names of the package's entries, folders left out.
    QStringList names() const {
        QStringList out;
        const zip_int64_t n = zip_get_num_entries(zip_.get(), 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* name = zip_get_name(zip_.get(), zip_uint64_t(i), 0);
            if (!name) refuse(QStringLiteral("оглавление архива повреждено"));
            const QString text = QString::fromUtf8(name);
            if (!text.endsWith(u'/')) out << text;
        }
        return out;
    }

    // The entry's bytes, counted against the package's limit as they are inflated.
    QByteArray read(const QString& name) {
        zip_file_t* f = zip_fopen(zip_.get(), name.toUtf8().constData(), 0);
        if (!f) refuse(QStringLiteral("в пакете нет файла ") + name);
        // Inflated straight into the answer, sized by the entry's stated size (within the limit,
        // and never more than 64 MB ahead of what is really inflated).
        constexpr qsizetype kStep = 65536;
        zip_stat_t st;
        zip_stat_init(&st);
        qsizetype room = kStep;
        if (zip_stat(zip_.get(), name.toUtf8().constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            room += qsizetype(std::min<zip_uint64_t>({st.size, zip_uint64_t(std::max<qint64>(limits_.maxBytes - total_, 0)),
                                                      zip_uint64_t(64) << 20}));
        QByteArray out(room, Qt::Uninitialized);
        qsizetype at = 0;
        zip_int64_t got;
        for (;;) {
            if (out.size() - at < kStep) out.resize(std::max(out.size() * 2, at + kStep));
            got = zip_fread(f, out.data() + at, zip_uint64_t(kStep));
            if (got <= 0) break;
            total_ += got;
            if (total_ > limits_.maxBytes) {
                zip_fclose(f);
                refuse(QStringLiteral("содержимое архива больше %1 МБ").arg(limits_.maxBytes >> 20));
            }
            at += qsizetype(got);
        }
        out.truncate(at);
        zip_fclose(f);
        if (got < 0) refuse(QStringLiteral("файл ") + name + QStringLiteral(" в архиве повреждён"));
        return out;
    }

private:
    QByteArray bytes_;
    ReadLimits limits_;
    std::unique_ptr<zip_t, ZipFree> zip_;
    qint64 total_ = 0;
};

// ---- counts

int repeatOf(const QString* v) {
    if (!v) return 1;
    bool ok = false;
    const qlonglong r = v->toLongLong(&ok);
    if (!ok || r < 1) refuse(QStringLiteral("неверное число повторений: ") + *v);
    if (r > kMaxRows) refuse(QStringLiteral("число повторений больше 1 048 576: ") + *v);
    return int(r);
}
int repeatOf(const XNode& n, QStringView attr) { return repeatOf(n.findAttr(attr)); }

int spanOf(const QString* v, int limit) {
    if (!v) return 1;
    bool ok = false;
    const qlonglong r = v->toLongLong(&ok);
    if (!ok || r < 1 || r > limit) refuse(QStringLiteral("неверное объединение ячеек: ") + *v);
    return int(r);
}

// ---- the building

class Builder {
public:
    Builder(Workbook& book, Package* package) : book_(book), package_(package) {}

    void styles(XNode& root) {
        for (auto& part : root.kids) stylesPart(part);
    }

    // A part of the document's styles taken in (and emptied); false for any other element.
    bool stylesPart(XNode& part) {
        auto take = [&part](std::vector<XNode>& to) {
            std::move(part.kids.begin(), part.kids.end(), std::back_inserter(to));
            part.kids.clear();
        };
        if (part.name == u"office:font-face-decls") addFontFaces(part);
        else if (part.name == u"office:styles") take(book_.commonStyles);
        else if (part.name == u"office:automatic-styles") take(book_.automaticStyles);
        else if (part.name == u"office:master-styles") take(book_.masterStyles);
        else return false;
        return true;
    }

    // The document's elements taken in as they end, so that a large sheet is never held as a tree:
    // the style parts at the top, each row of a sheet, then the sheet's other parts at its end.
    bool taken(XNode& n, const std::vector<XNode*>& open) {
        const size_t depth = open.size() - 1;
        if (depth == 1) return stylesPart(n);
        const bool inSpreadsheet = depth >= 3 && open[1]->name == u"office:body"_v && open[2]->name == u"office:spreadsheet"_v;
        if (!inSpreadsheet) return false;
        if (depth == 3) {
            if (n.name != u"table:table"_v) return false;
            if (!current_) startTable(n);
            int columnsSeen = 0;
            tableParts(n, *current_, currentRow_, columnsSeen, false);
            current_ = nullptr;
            currentRow_ = 0;
            return true;
        }
        if (n.name != u"table:table-row"_v || open[3]->name != u"table:table"_v) return false;
        // Only a row of the sheet itself: the elements between are the groups of rows.
        bool header = false;
        for (size_t k = 4; k < depth; ++k) {
            const QString& g = open[k]->name;
            if (g == u"table:table-header-rows"_v) header = true;
            else if (g != u"table:table-rows"_v && g != u"table:table-row-group"_v) return false;
        }
        if (!current_) startTable(*open[3]);
        tableRow(n, *current_, currentRow_, header);
        return true;
    }

    // The sheets of the document's body. The cells' texts and values are moved out of the tree,
    // which is not used again.
    void body(XNode& root) {
        XNode* body = root.child(u"office:body");
        XNode* sheetRoot = body ? body->child(u"office:spreadsheet") : nullptr;
        if (!sheetRoot) refuse(QStringLiteral("документ не является электронной таблицей"));
        indexStyles();
        for (auto& k : sheetRoot->kids) {
            if (k.name == u"table:table") table(k);
            else if (k.name == u"table:named-expressions") namedExpressions(k, QString());
            else if (k.name == u"table:calculation-settings" || k.name == u"table:database-ranges") book_.bodyExtra.push_back(k);
        }
        if (book_.sheetCount() == 0) refuse(QStringLiteral("в документе нет листов"));
        book_.activeSheet = book_.sheet(1);
    }

    void keepPictures(std::vector<XNode>& nodes) {
        for (auto& n : nodes) embedLinked(n);
    }

private:
    void addFontFaces(const XNode& part) {
        for (const auto& f : part.kids) {
            const QString name = f.attr(u"style:name");
            bool have = false;
            for (const auto& g : book_.fontFaces) have = have || g.attr(u"style:name") == name;
            if (!have) book_.fontFaces.push_back(f);
        }
    }

    // A picture of the package referred to by a kept element is carried inside it.
    void embedLinked(XNode& n) {
        if (n.name == u"draw:image" && !n.child(u"office:binary-data")) {
            const QString href = n.attr(u"xlink:href");
            if (package_ && !href.isEmpty() && !href.contains(u':') && package_->has(href)) {
                XNode data{QStringLiteral("office:binary-data"), {}, {}, {}};
                data.kids.push_back(XNode{QString(), QString::fromLatin1(package_->read(href).toBase64()), {}, {}});
                n.removeAttr(u"xlink:href");
                n.removeAttr(u"xlink:type");
                n.removeAttr(u"xlink:show");
                n.removeAttr(u"xlink:actuate");
                n.kids.push_back(std::move(data));
            }
        }
        for (auto& k : n.kids) embedLinked(k);
    }

    void namedExpressions(const XNode& n, const QString& scope) {
        for (const auto& e : n.kids) {
            if (e.name == u"table:named-range") {
                NamedRange r;
                r.name = e.attr(u"table:name");
                r.scope = scope;
                QString baseSheet;
                if (!r.name.isEmpty() && parseRangeAddress(e.attr(u"table:cell-range-address"), r.sheet, r.area)) {
                    if (r.sheet.isEmpty()) {
                        Area base;
                        parseRangeAddress(e.attr(u"table:base-cell-address"), baseSheet, base);
                        r.sheet = baseSheet.isEmpty() ? scope : baseSheet;
                    }
                    book_.names.push_back(r);
                    continue;
                }
            }
            book_.namedExpressions.push_back(e);
        }
    }

    void indexStyles() {
        if (indexed_) return;
        book_.indexStyles();
        indexed_ = true;
    }

    void table(XNode& t) {
        Sheet* sheet = startTable(t);
        int row = 0;
        int columnsSeen = 0;
        tableParts(t, *sheet, row, columnsSeen, false);
        current_ = nullptr;
    }

    // The sheet of a table, from the table's own attributes.
    Sheet* startTable(const XNode& t) {
        indexStyles();
        QString name = t.attr(u"table:name");
        if (name.isEmpty() || book_.findSheet(name)) refuse(QStringLiteral("неверное или повторное имя листа: ") + name);
        Sheet* sheet = book_.addSheet(name);
        for (const auto& [a, v] : t.attrs) {
            if (a == u"table:name") continue;
            if (a == u"table:style-name") sheet->tableStyle = v;
            else if (a == u"table:print-ranges") {
                if (!parsePrintRanges(v, sheet->printRanges)) sheet->printRangesText = v;
            } else {
                sheet->attrs.emplace_back(a, v);
            }
        }
        current_ = sheet;
        return sheet;
    }

    void tableParts(XNode& parent, Sheet& sheet, int& row, int& columnsSeen, bool header) {
        for (auto& k : parent.kids) {
            if (k.name == u"table:table-row") {
                tableRow(k, sheet, row, header);
            } else if (k.name == u"table:table-column") {
                const int rep = repeatOf(k, u"table:number-columns-repeated");
                columnsSeen += rep;
                if (columnsSeen > kMaxColumns) refuse(QStringLiteral("на листе больше 16 384 столбцов"));
                Column c{k.attr(u"table:style-name"), k.attr(u"table:default-cell-style-name"), k.attr(u"table:visibility"), header};
                if (!sheet.columns.empty() && sheet.columns.back().column == c) sheet.columns.back().repeat += rep;
                else sheet.columns.push_back(ColumnRun{rep, c});
            } else if (k.name == u"table:table-header-rows" || k.name == u"table:table-header-columns") {
                tableParts(k, sheet, row, columnsSeen, true);
            } else if (k.name == u"table:table-rows" || k.name == u"table:table-row-group" ||
                       k.name == u"table:table-columns" || k.name == u"table:table-column-group") {
                tableParts(k, sheet, row, columnsSeen, header);
            } else if (k.name == u"table:shapes") {
                for (const auto& s : k.kids) sheet.shapes.push_back(s);
                keepPictures(sheet.shapes);
            } else if (k.name == u"table:named-expressions") {
                namedExpressions(k, sheet.name());
            }
        }
    }

    // A row of the sheet; its cells' texts and values are moved out of the row's elements.
    void tableRow(XNode& r, Sheet& sheet, int& row, bool header) {
        const int rep = repeatOf(r, u"table:number-rows-repeated"_v);
        if (qint64(row) + rep > kMaxRows) refuse(QStringLiteral("на листе больше 1 048 576 строк"));
        RowRun run;
        run.repeat = rep;
        run.row.style = r.attr(u"table:style-name"_v);
        run.row.defaultCellStyle = r.attr(u"table:default-cell-style-name"_v);
        run.row.hidden = r.attr(u"table:visibility"_v) == u"collapse"_v || r.attr(u"table:visibility"_v) == u"filter"_v;
        run.row.header = header;
        int column = 0;
        run.row.cells.reserve(r.kids.size());
        for (auto& c : r.kids) {
            if (c.name != u"table:table-cell"_v && c.name != u"table:covered-table-cell"_v) continue;
            const int crep = repeatOf(c, u"table:number-columns-repeated"_v);
            if (qint64(column) + crep > kMaxColumns) refuse(QStringLiteral("в строке больше 16 384 столбцов"));
            CellRun cr;
            cr.repeat = crep;
            cell(c, cr.cell, sheet, row + 1, column + 1, rep);
            column += crep;
            if (!run.row.cells.empty() && run.row.cells.back().cell.sameAs(cr.cell)) run.row.cells.back().repeat += crep;
            else run.row.cells.push_back(std::move(cr));
        }
        row += rep;
        sheet.rows.push_back(std::move(run));
    }

    void cell(XNode& c, Cell& cell, Sheet& sheet, int row, int column, int rowRepeat) {
        // The cell's attributes in one pass; the values by their type after it.
        const QString *colSpan = nullptr, *rowSpan = nullptr, *repeated = nullptr;
        QString *date = nullptr, *time = nullptr, *boolean = nullptr, *string = nullptr, *number = nullptr;
        for (auto& [n, v] : c.attrs) {
            if (n == u"table:style-name"_v) cell.style = std::move(v);
            else if (n == u"office:value-type"_v) cell.valueType = std::move(v);
            else if (n == u"office:value"_v) number = &v;
            else if (n == u"table:number-columns-spanned"_v) colSpan = &v;
            else if (n == u"table:number-rows-spanned"_v) rowSpan = &v;
            else if (n == u"table:number-columns-repeated"_v) repeated = &v;
            else if (n == u"table:formula"_v) cell.formula = std::move(v);
            else if (n == u"office:currency"_v) cell.currency = std::move(v);
            else if (n == u"office:date-value"_v) date = &v;
            else if (n == u"office:time-value"_v) time = &v;
            else if (n == u"office:boolean-value"_v) boolean = &v;
            else if (n == u"office:string-value"_v) string = &v;
        }
        if (c.name == u"table:table-cell"_v) {
            cell.colSpan = spanOf(colSpan, kMaxColumns);
            cell.rowSpan = spanOf(rowSpan, kMaxRows);
            // A merge is one cell's: none on a repeated cell or row; none past the sheet.
            if (rowRepeat > 1 || repeatOf(repeated) > 1) cell.colSpan = cell.rowSpan = 1;
            cell.colSpan = std::min(cell.colSpan, kMaxColumns - column + 1);
            cell.rowSpan = std::min(cell.rowSpan, kMaxRows - row + 1);
        }
        QString* value = cell.valueType == u"date"_v      ? date
                               : cell.valueType == u"time"_v    ? time
                               : cell.valueType == u"boolean"_v ? boolean
                               : cell.valueType == u"string"_v  ? string
                                                              : number;
        if (value) cell.value = std::move(*value);
        bool rich = false;
        int paragraphs = 0;
        QVarLengthArray<XNode*, 4> asRead;  // kept only when one of them holds more than characters
        int offset = 0;
        QVector<int> sup;
        for (auto& k : c.kids) {
            if (k.name == u"text:p"_v || k.name == u"text:h"_v) {
                // The paragraphs joined by line breaks.
                if (paragraphs++ > 0) cell.text += u'\n';
                const qsizetype before = cell.text.size();
                QString text;
                rich = paragraph(k, text, sup, offset) || rich;
                offset += int(text.size()) + 1;
                if (before == 0) cell.text = std::move(text);
                else cell.text += text;
                asRead.push_back(&k);
            } else if (k.name == u"draw:frame"_v && rowRepeat == 1) {
                if (!picture(k, sheet, row, column)) cell.extra.push_back(std::move(k));
            } else if (!k.isText()) {
                cell.extra.push_back(std::move(k));
            }
        }
        cell.sup = std::move(sup);
        if (rich)
            for (XNode* k : asRead) cell.rich.push_back(std::move(*k));
        for (auto& e : cell.extra) embedLinked(e);
        if (cell.valueType == u"string"_v && !cell.value.isEmpty() && paragraphs == 0) cell.text = cell.value;
    }

    // The text of a paragraph; true when it holds more than plain characters.
    bool paragraph(const XNode& p, QString& text, QVector<int>& sup, int offset, bool raised = false) {
        bool rich = false;
        for (const auto& k : p.kids) {
            if (k.isText()) {
                if (raised)
                    for (int i = 0; i < k.text.size(); ++i) sup << offset + int(text.size()) + i;
                text += k.text;
            } else if (k.name == u"text:s"_v) {
                bool ok = false;
                int n = k.attr(u"text:c"_v).toInt(&ok);
                if (!ok || n < 1) n = 1;
                text += QString(std::min(n, 32767), u' ');
            } else if (k.name == u"text:tab"_v) {
                text += u'\t';
            } else if (k.name == u"text:line-break"_v) {
                text += u'\n';
            } else if (k.name == u"text:span"_v) {
                rich = true;
                const QString pos = book_.styleProperty(QStringLiteral("text"), k.attr(u"text:style-name"_v),
                                                        QStringLiteral("style:text-properties"),
                                                        QStringLiteral("style:text-position"));
                const bool up = pos.startsWith(u"super"_v) || pos.section(u' ', 0, 0).remove(u'%').toDouble() > 0;
                paragraph(k, text, sup, offset, up);
            } else {
                rich = true;
                const int before = int(text.size());
                paragraph(k, text, sup, offset, raised);
                if (int(text.size()) == before) text += k.allText();
            }
        }
        return rich;
    }

    bool picture(const XNode& frame, Sheet& sheet, int row, int column) {
        const XNode* image = frame.child(u"draw:image");
        if (!image) return false;
        Picture p;
        p.row = row;
        p.column = column;
        p.widthMm = lengthMm(frame.attr(u"svg:width"));
        p.heightMm = lengthMm(frame.attr(u"svg:height"));
        p.xMm = 0;
        p.yMm = 0;
        p.name = frame.attr(u"draw:name");
        const QString href = image->attr(u"xlink:href");
        if (const XNode* bin = image->child(u"office:binary-data")) {
            p.data = QByteArray::fromBase64(bin->allText().toLatin1());
        } else if (package_ && !href.isEmpty() && !href.contains(u':') && package_->has(href)) {
            p.data = package_->read(href);
        } else {
            return false;
        }
        if (p.data.isEmpty()) return false;
        p.mediaType = image->attr(u"draw:mime-type");
        sheet.pictures.push_back(std::move(p));
        return true;
    }

    Workbook& book_;
    Package* package_;
    bool indexed_ = false;
    Sheet* current_ = nullptr;  // the sheet whose rows are being taken in
    int currentRow_ = 0;
};

QByteArray readPart(Package& package, const QString& name) {
    if (!package.has(name)) refuse(QStringLiteral("в пакете нет ") + name);
    return package.read(name);
}

void parseInto(const QByteArray& bytes, XNode& root, Workbook& book, const QString& part, Builder* taker = nullptr) {
    QString reason;
    XNodeTaken taken;
    if (taker) taken = [taker](XNode& n, const std::vector<XNode*>& open) { return taker->taken(n, open); };
    if (!parseXml(bytes, root, book.namespaces, reason, taken))
        refuse(part.isEmpty() ? reason : part + QStringLiteral(": ") + reason);
}

}  // namespace

std::unique_ptr<Workbook> readWorkbookBytes(const QByteArray& bytes, const QString& nameForMessages, const ReadLimits& limits) {
    auto book = std::make_unique<Workbook>();
    try {
        if (bytes.startsWith("PK\x03\x04")) {
            Package package(bytes, limits);
            if (package.has(QStringLiteral("mimetype"))) {
                const QByteArray mime = package.read(QStringLiteral("mimetype")).trimmed();
                if (!mime.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
                    refuse(QStringLiteral("это не электронная таблица OpenDocument (") + QString::fromUtf8(mime.left(80)) + u')');
            }
            XNode styles, content;
            Builder b(*book, &package);
            if (package.has(QStringLiteral("styles.xml"))) {
                parseInto(readPart(package, QStringLiteral("styles.xml")), styles, *book, QStringLiteral("styles.xml"));
                b.styles(styles);
            }
            parseInto(readPart(package, QStringLiteral("content.xml")), content, *book, QStringLiteral("content.xml"), &b);
            b.styles(content);
            b.body(content);
            b.keepPictures(book->commonStyles);
            b.keepPictures(book->masterStyles);
        } else {
            XNode root;
            Builder b(*book, nullptr);
            parseInto(bytes, root, *book, QString(), &b);
            if (root.name != u"office:document") refuse(QStringLiteral("файл не является документом OpenDocument"));
            b.styles(root);
            b.body(root);
        }
    } catch (const Refusal& r) {
        throw AppError(5, QStringLiteral("Файл ") + nameForMessages + QStringLiteral(": ") + r.reason);
    } catch (const AppError& e) {
        throw AppError(5, QStringLiteral("Файл ") + nameForMessages + QStringLiteral(": ") + e.description());
    }
    book->indexStyles();
    return book;
}

namespace {

// The bytes of a document's file within the limits; raises AppError naming the file.
QByteArray documentBytes(const QString& path, const ReadLimits& limits) {
    platform::ChosenFileRefusal why;
    QByteArray bytes = platform::ReadChosenFile(path, limits.maxBytes, why);
    if (why.kind == platform::ChosenFileRefusal::Open && why.error == ENOENT)
        throw AppError(53, QStringLiteral("Файл ") + path + QStringLiteral(": файл не найден"));
    // A FIFO, a device or a folder under a document's name is named as what it is.
    if (why.kind == platform::ChosenFileRefusal::NotAFile)
        throw AppError(75, QStringLiteral("Файл ") + path + QStringLiteral(": ") + platform::ChosenFileText(why, limits.maxBytes, path));
    if (why.kind == platform::ChosenFileRefusal::TooLarge)
        throw AppError(5, QStringLiteral("Файл ") + path + QStringLiteral(": файл больше %1 МБ").arg(limits.maxBytes >> 20));
    if (why)
        throw AppError(75, QStringLiteral("Файл ") + path + QStringLiteral(": не удаётся прочитать (") +
                               platform::ChosenFileText(why, limits.maxBytes) + u')');
    return bytes;
}

}  // namespace

void readTextDocument(const QString& path, const ReadLimits& limits) {
    const QByteArray bytes = documentBytes(path, limits);
    try {
        if (!bytes.startsWith("PK\x03\x04")) refuse(QStringLiteral("не текстовый документ OpenDocument"));
        Package package(bytes, limits);
        if (!package.has(QStringLiteral("mimetype"))) refuse(QStringLiteral("не текстовый документ OpenDocument"));
        const QByteArray mime = package.read(QStringLiteral("mimetype")).trimmed();
        if (mime != "application/vnd.oasis.opendocument.text" && mime != "application/vnd.oasis.opendocument.text-template")
            refuse(QStringLiteral("не текстовый документ OpenDocument"));
        // Every part inflates whole with its checksum; the XML parts the viewer reads parse.
        const QHash<QString, QString> roots = {{QStringLiteral("content.xml"), QStringLiteral("office:document-content")},
                                               {QStringLiteral("styles.xml"), QStringLiteral("office:document-styles")},
                                               {QStringLiteral("META-INF/manifest.xml"), QStringLiteral("manifest:manifest")}};
        if (!package.has(QStringLiteral("content.xml"))) refuse(QStringLiteral("в пакете нет content.xml"));
        for (const QString& name : package.names()) {
            const QByteArray part = package.read(name);
            const auto root = roots.find(name);
            if (root == roots.end()) continue;
            XNode node;
            Namespaces namespaces;
            QString reason;
            if (!parseXml(part, node, namespaces, reason)) refuse(name + QStringLiteral(": ") + reason);
            if (node.name != *root) refuse(name + QStringLiteral(": не часть документа OpenDocument"));
        }
    } catch (const Refusal& r) {
        throw AppError(5, QStringLiteral("Файл ") + path + QStringLiteral(": ") + r.reason);
    }
}

std::unique_ptr<Workbook> readWorkbook(const QString& path, const ReadLimits& limits) {
    return readWorkbookBytes(documentBytes(path, limits), path, limits);
}

}  // namespace office
