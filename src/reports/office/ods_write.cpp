// Writing a workbook as an OpenDocument package: "mimetype" first and stored, then the manifest,
// content, styles, meta and settings, then the pictures. Each part is written out as text in one
// pass over the model; merges become covered cells here, and nothing of a template's macros or
// scripts is ever written.

#include <zip.h>

#include <QHash>
#include <algorithm>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "reports/office/odf_address.h"
#include "reports/office/package.h"
#include "reports/office/workbook.h"

#ifndef VEMORA_VERSION_TEXT
#define VEMORA_VERSION_TEXT "0"
#endif

namespace office {

namespace {

const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QString mediaTypeOf(const QByteArray& data) {
    if (data.startsWith("\x89PNG")) return QStringLiteral("image/png");
    if (data.startsWith("\xFF\xD8")) return QStringLiteral("image/jpeg");
    if (data.startsWith("GIF8")) return QStringLiteral("image/gif");
    if (data.startsWith("BM")) return QStringLiteral("image/bmp");
    if (data.contains("<svg")) return QStringLiteral("image/svg+xml");
    return QStringLiteral("application/octet-stream");
}

QString extensionOf(const QString& mediaType) {
    if (mediaType == u"image/png") return QStringLiteral("png");
    if (mediaType == u"image/jpeg") return QStringLiteral("jpg");
    if (mediaType == u"image/gif") return QStringLiteral("gif");
    if (mediaType == u"image/bmp") return QStringLiteral("bmp");
    if (mediaType == u"image/svg+xml") return QStringLiteral("svg");
    return QStringLiteral("bin");
}

void attr(QString& out, QStringView name, QStringView value) {
    out += u' ';
    out += name;
    out += u"=\"";
    appendEscaped(out, value, true);
    out += u'"';
}

void openRoot(QString& out, QStringView name, const Namespaces& extra) {
    out += QString::fromLatin1(kHead);
    out += u'<';
    out += name;
    appendNamespaceDeclarations(out, extra);
    out += u" office:version=\"1.3\">";
}

// A paragraph's characters: runs of blanks, tabs and raised characters as OpenDocument writes them.
void appendParagraph(QString& out, QStringView text, int offset, const QVector<int>& sup, const QString& supStyle) {
    out += u"<text:p>";
    bool raised = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool up = !sup.isEmpty() && sup.contains(offset + int(i));
        if (up != raised) {
            out += up ? QStringLiteral("<text:span text:style-name=\"") + supStyle + QStringLiteral("\">")
                      : QStringLiteral("</text:span>");
            raised = up;
        }
        const QChar ch = text[i];
        if (ch == u' ') {
            qsizetype n = 1;
            while (i + n < text.size() && text[i + n] == u' ' && (sup.isEmpty() || sup.contains(offset + int(i + n)) == up)) ++n;
            const bool first = i == 0;
            if (!first) out += u' ';
            const qsizetype rest = first ? n : n - 1;
            if (rest == 1) out += u"<text:s/>";
            else if (rest > 1) out += QStringLiteral("<text:s text:c=\"") + QString::number(rest) + QStringLiteral("\"/>");
            i += n;
            continue;
        }
        if (ch == u'\t') out += u"<text:tab/>";
        else appendEscaped(out, QStringView(&ch, 1), false);
        ++i;
    }
    if (raised) out += u"</text:span>";
    out += u"</text:p>";
}

class ContentWriter {
public:
    ContentWriter(const Workbook& book, QString& out, std::vector<Picture>& files) : book_(book), out_(out), files_(files) {}

    void sheet(const Sheet& s) {
        out_ += u"<table:table";
        attr(out_, u"table:name", s.name());
        if (!s.tableStyle.isEmpty()) attr(out_, u"table:style-name", s.tableStyle);
        if (!s.printRanges.empty()) {
            QStringList parts;
            for (const auto& a : s.printRanges) parts << rangeAddress(s.name(), a);
            attr(out_, u"table:print-ranges", parts.join(u' '));
        } else if (!s.printRangesText.isEmpty()) {
            attr(out_, u"table:print-ranges", s.printRangesText);
        }
        for (const auto& [a, v] : s.attrs) attr(out_, a, v);
        out_ += u'>';
        if (!s.shapes.empty()) {
            out_ += u"<table:shapes>";
            for (const auto& n : s.shapes) appendNode(out_, n);
            out_ += u"</table:shapes>";
        }
        columns(s);
        rows(s);
        names(s.name());
        out_ += u"</table:table>";
    }

    void names(const QString& scope) {
        bool any = false;
        for (const auto& n : book_.names) any = any || n.scope == scope;
        if (scope.isEmpty() && !book_.namedExpressions.empty()) any = true;
        if (!any) return;
        out_ += u"<table:named-expressions>";
        for (const auto& n : book_.names) {
            if (n.scope != scope) continue;
            out_ += u"<table:named-range";
            attr(out_, u"table:name", n.name);
            attr(out_, u"table:base-cell-address", cellAddress(n.sheet, n.area.row1, n.area.col1));
            attr(out_, u"table:cell-range-address",
                 n.area.row1 == n.area.row2 && n.area.col1 == n.area.col2 ? cellAddress(n.sheet, n.area.row1, n.area.col1)
                                                                          : rangeAddress(n.sheet, n.area));
            out_ += u"/>";
        }
        if (scope.isEmpty())
            for (const auto& e : book_.namedExpressions) appendNode(out_, e);
        out_ += u"</table:named-expressions>";
    }

private:
    void columns(const Sheet& s) {
        if (s.columns.empty()) {
            out_ += QStringLiteral("<table:table-column table:number-columns-repeated=\"1024\"/>");
            return;
        }
        bool inHeader = false;
        for (const auto& run : s.columns) {
            if (run.column.header != inHeader) {
                out_ += run.column.header ? u"<table:table-header-columns>" : u"</table:table-header-columns>";
                inHeader = run.column.header;
            }
            out_ += u"<table:table-column";
            if (!run.column.style.isEmpty()) attr(out_, u"table:style-name", run.column.style);
            if (run.repeat > 1) attr(out_, u"table:number-columns-repeated", QString::number(run.repeat));
            if (!run.column.visibility.isEmpty()) attr(out_, u"table:visibility", run.column.visibility);
            if (!run.column.defaultCellStyle.isEmpty()) attr(out_, u"table:default-cell-style-name", run.column.defaultCellStyle);
            out_ += u"/>";
        }
        if (inHeader) out_ += u"</table:table-header-columns>";
    }

    void rows(const Sheet& s) {
        // The merges of the sheet, found once and walked in row order beside the rows.
        std::vector<Area> merges;
        int r = 1;
        for (const auto& run : s.rows) {
            int c = 1;
            for (const auto& cr : run.row.cells) {
                if ((cr.cell.colSpan > 1 || cr.cell.rowSpan > 1))
                    for (int k = 0; k < run.repeat; ++k)
                        for (int j = 0; j < cr.repeat; ++j)
                            merges.push_back(Area{r + k, c + j, r + k + cr.cell.rowSpan - 1, c + j + cr.cell.colSpan - 1});
                c += cr.repeat;
            }
            r += run.repeat;
        }
        std::sort(merges.begin(), merges.end(), [](const Area& a, const Area& b) { return a.row1 < b.row1; });
        pictureAt_.clear();
        std::vector<int> pictureRows;
        for (size_t i = 0; i < s.pictures.size(); ++i) {
            pictureAt_.insert(qint64(s.pictures[i].row) << 20 | s.pictures[i].column, int(i));
            pictureRows.push_back(s.pictures[i].row);
        }
        std::sort(pictureRows.begin(), pictureRows.end());
        sheet_ = &s;

        bool inHeader = false;
        r = 1;
        size_t next = 0;
        std::vector<Area> active;
        if (s.rows.empty()) out_ += u"<table:table-row><table:table-cell/></table:table-row>";
        for (const auto& run : s.rows) {
            if (run.row.header != inHeader) {
                out_ += run.row.header ? u"<table:table-header-rows>" : u"</table:table-header-rows>";
                inHeader = run.row.header;
            }
            std::erase_if(active, [r](const Area& a) { return a.row2 < r; });
            const int end = r + run.repeat;  // past the run
            while (next < merges.size() && merges[next].row1 < end) active.push_back(merges[next++]);
            // The run is written in stretches of rows that merges and pictures treat alike.
            std::vector<int> cuts{r, end};
            auto cut = [&](int at) {
                if (at > r && at < end) cuts.push_back(at);
            };
            for (const auto& m : active) {
                cut(m.row1);
                cut(m.row1 + 1);
                cut(m.row2 + 1);
            }
            for (auto p = std::lower_bound(pictureRows.begin(), pictureRows.end(), r); p != pictureRows.end() && *p < end; ++p) {
                cut(*p);
                cut(*p + 1);
            }
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            for (size_t k = 0; k + 1 < cuts.size(); ++k) row(run.row, cuts[k + 1] - cuts[k], cuts[k], active);
            r = end;
        }
        if (inHeader) out_ += u"</table:table-header-rows>";
    }

    void row(const Row& row, int repeat, int r, const std::vector<Area>& active) {
        out_ += u"<table:table-row";
        if (!row.style.isEmpty()) attr(out_, u"table:style-name", row.style);
        if (repeat > 1) attr(out_, u"table:number-rows-repeated", QString::number(repeat));
        if (row.hidden) attr(out_, u"table:visibility", u"collapse");
        if (!row.defaultCellStyle.isEmpty()) attr(out_, u"table:default-cell-style-name", row.defaultCellStyle);
        out_ += u'>';
        // Columns covered by merges on this row.
        std::vector<std::pair<int, int>> cov;  // [from, to]
        for (const auto& m : active)
            if (r >= m.row1 && r <= m.row2) {
                const int from = r == m.row1 ? m.col1 + 1 : m.col1;
                if (from <= m.col2) cov.emplace_back(from, m.col2);
            }
        int c = 1;
        bool wrote = false;
        for (const auto& cr : row.cells) {
            int left = cr.repeat;
            while (left > 0) {
                // The longest stretch from c that is all covered or all not, within this run.
                const bool isCov = inCov(cov, c);
                int n = 1;
                if (!hasPicture(r, c))
                    while (n < left && inCov(cov, c + n) == isCov && !hasPicture(r, c + n)) ++n;
                cell(cr.cell, n, isCov, r, c);
                wrote = true;
                c += n;
                left -= n;
            }
        }
        int lastCov = 0;
        for (const auto& [f, t] : cov) lastCov = std::max(lastCov, t);
        while (c <= lastCov) {
            // Past the row's cells: the covered stretches, and plain cells between them.
            const bool isCov = inCov(cov, c);
            int n = 1;
            while (c + n <= lastCov && inCov(cov, c + n) == isCov) ++n;
            out_ += isCov ? u"<table:covered-table-cell" : u"<table:table-cell";
            if (n > 1) attr(out_, u"table:number-columns-repeated", QString::number(n));
            out_ += u"/>";
            wrote = true;
            c += n;
        }
        if (!wrote) out_ += u"<table:table-cell/>";
        out_ += u"</table:table-row>";
    }

    static bool inCov(const std::vector<std::pair<int, int>>& cov, int c) {
        for (const auto& [f, t] : cov)
            if (c >= f && c <= t) return true;
        return false;
    }

    bool hasPicture(int r, int c) const { return pictureAt_.contains(qint64(r) << 20 | c); }

    void cell(const Cell& cell, int repeat, bool isCovered, int r, int c) {
        const QStringView tag = isCovered ? u"table:covered-table-cell" : u"table:table-cell";
        out_ += u'<';
        out_ += tag;
        if (!cell.style.isEmpty()) attr(out_, u"table:style-name", cell.style);
        if (repeat > 1) attr(out_, u"table:number-columns-repeated", QString::number(repeat));
        if (!isCovered) {
            if (cell.colSpan > 1 || cell.rowSpan > 1) {
                attr(out_, u"table:number-columns-spanned", QString::number(cell.colSpan));
                attr(out_, u"table:number-rows-spanned", QString::number(cell.rowSpan));
            }
        }
        if (!cell.formula.isEmpty()) attr(out_, u"table:formula", cell.formula.get());
        const QString& vt = cell.valueType;
        if (!vt.isEmpty()) {
            attr(out_, u"office:value-type", vt);
            if (vt == u"date") attr(out_, u"office:date-value", cell.value);
            else if (vt == u"time") attr(out_, u"office:time-value", cell.value);
            else if (vt == u"boolean") attr(out_, u"office:boolean-value", cell.value);
            else if (vt == u"string") {
                if (!cell.value.isEmpty() && cell.text != cell.value) attr(out_, u"office:string-value", cell.value);
            } else if (!cell.value.isEmpty()) attr(out_, u"office:value", cell.value);
            if (!cell.currency.isEmpty()) attr(out_, u"office:currency", cell.currency.get());
        }
        const auto pic = pictureAt_.constFind(qint64(r) << 20 | c);
        const bool hasPic = pic != pictureAt_.constEnd();
        const bool hasText = !cell.text.isEmpty() || !cell.rich.empty();
        if (!hasText && cell.extra.empty() && !hasPic) {
            out_ += u"/>";
            return;
        }
        out_ += u'>';
        for (const auto& e : cell.extra)
            if (e.name == u"office:annotation") appendNode(out_, e);
        if (hasPic) frame(sheet_->pictures[*pic]);
        if (!cell.rich.empty()) {
            for (const auto& p : cell.rich) appendNode(out_, p);
        } else if (hasText) {
            const QString supStyle = cell.sup.isEmpty() ? QString() : supStyleName();
            int offset = 0;
            for (const QString& line : cell.text.split(u'\n')) {
                appendParagraph(out_, line, offset, cell.sup, supStyle);
                offset += int(line.size()) + 1;
            }
        }
        for (const auto& e : cell.extra)
            if (e.name != u"office:annotation") appendNode(out_, e);
        out_ += u"</";
        out_ += tag;
        out_ += u'>';
    }

    QString supStyleName() const {
        // The style made by Workbook::superscriptStyle(): the one text style raising characters.
        for (const auto& s : book_.automaticStyles)
            if (s.name == u"style:style" && s.attr(u"style:family") == u"text")
                if (const XNode* p = s.child(u"style:text-properties"))
                    if (p->attr(u"style:text-position") == u"33% 58%") return s.attr(u"style:name");
        return QString();
    }

    void frame(const Picture& p) {
        const int n = int(files_.size()) + 1;
        Picture file = p;
        if (file.mediaType.isEmpty()) file.mediaType = mediaTypeOf(p.data);
        file.path = QStringLiteral("Pictures/picture%1.%2").arg(n).arg(extensionOf(file.mediaType));
        out_ += u"<draw:frame";
        attr(out_, u"draw:z-index", QString::number(n - 1));
        attr(out_, u"draw:name", p.name.isEmpty() ? QStringLiteral("Рисунок %1").arg(n) : p.name);
        attr(out_, u"svg:width", mmText(p.widthMm));
        attr(out_, u"svg:height", mmText(p.heightMm));
        attr(out_, u"svg:x", mmText(p.xMm));
        attr(out_, u"svg:y", mmText(p.yMm));
        out_ += u"><draw:image";
        attr(out_, u"xlink:href", file.path);
        attr(out_, u"xlink:type", u"simple");
        attr(out_, u"xlink:show", u"embed");
        attr(out_, u"xlink:actuate", u"onLoad");
        attr(out_, u"draw:mime-type", file.mediaType);
        out_ += u"/></draw:frame>";
        files_.push_back(std::move(file));
    }

    const Workbook& book_;
    QString& out_;
    std::vector<Picture>& files_;
    QHash<qint64, int> pictureAt_;
    const Sheet* sheet_ = nullptr;
};

void appendList(QString& out, QStringView element, const std::vector<XNode>& nodes) {
    out += u'<';
    out += element;
    out += u'>';
    for (const auto& n : nodes) appendNode(out, n);
    out += u"</";
    out += element;
    out += u'>';
}

QByteArray contentXml(const Workbook& book, std::vector<Picture>& files) {
    QString out;
    openRoot(out, u"office:document-content", book.namespaces);
    appendList(out, u"office:font-face-decls", book.fontFaces);
    appendList(out, u"office:automatic-styles", book.automaticStyles);
    out += u"<office:body><office:spreadsheet>";
    for (const auto& e : book.bodyExtra)
        if (e.name == u"table:calculation-settings") appendNode(out, e);
    ContentWriter w(book, out, files);
    for (int i = 1; i <= book.sheetCount(); ++i) w.sheet(*book.sheet(i));
    w.names(QString());
    for (const auto& e : book.bodyExtra)
        if (e.name != u"table:calculation-settings") appendNode(out, e);
    out += u"</office:spreadsheet></office:body></office:document-content>";
    return out.toUtf8();
}

QByteArray stylesXml(const Workbook& book) {
    QString out;
    openRoot(out, u"office:document-styles", book.namespaces);
    appendList(out, u"office:font-face-decls", book.fontFaces);
    appendList(out, u"office:styles", book.commonStyles);
    appendList(out, u"office:automatic-styles", book.automaticStyles);
    appendList(out, u"office:master-styles", book.masterStyles);
    out += u"</office:document-styles>";
    return out.toUtf8();
}

QByteArray metaXml(const Workbook& book) {
    QString out;
    openRoot(out, u"office:document-meta", book.namespaces);
    out += QStringLiteral("<office:meta><meta:generator>Vemora/" VEMORA_VERSION_TEXT "</meta:generator></office:meta>");
    out += u"</office:document-meta>";
    return out.toUtf8();
}

void configItem(QString& out, QStringView name, QStringView type, const QString& value) {
    out += u"<config:config-item";
    attr(out, u"config:name", name);
    attr(out, u"config:type", type);
    out += u'>';
    appendEscaped(out, value, false);
    out += u"</config:config-item>";
}

QByteArray settingsXml(const Workbook& book) {
    QString out;
    openRoot(out, u"office:document-settings", book.namespaces);
    out += u"<office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
           u"<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>";
    configItem(out, u"ViewId", u"string", QStringLiteral("view1"));
    out += u"<config:config-item-map-named config:name=\"Tables\">";
    for (int i = 1; i <= book.sheetCount(); ++i) {
        const Sheet* s = book.sheet(i);
        out += u"<config:config-item-map-entry";
        attr(out, u"config:name", s->name());
        out += u'>';
        configItem(out, u"CursorPositionX", u"int", QString::number(s->cursorColumn - 1));
        configItem(out, u"CursorPositionY", u"int", QString::number(s->cursorRow - 1));
        out += u"</config:config-item-map-entry>";
    }
    out += u"</config:config-item-map-named>";
    const Sheet* active = book.activeSheet ? book.activeSheet : (book.sheetCount() ? book.sheet(1) : nullptr);
    if (active) configItem(out, u"ActiveTable", u"string", active->name());
    out += u"</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set></office:settings>"
           u"</office:document-settings>";
    return out.toUtf8();
}

QByteArray manifestXml(const QString& mime, const std::vector<Picture>& files) {
    QString out = QString::fromLatin1(kHead);
    out += u"<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">";
    auto entry = [&out](const QString& path, const QString& type) {
        out += u"<manifest:file-entry";
        attr(out, u"manifest:full-path", path);
        if (path == u"/") attr(out, u"manifest:version", u"1.3");
        attr(out, u"manifest:media-type", type);
        out += u"/>";
    };
    entry(QStringLiteral("/"), mime);
    for (const char* part : {"content.xml", "styles.xml", "meta.xml", "settings.xml"})
        entry(QString::fromLatin1(part), QStringLiteral("text/xml"));
    for (const auto& f : files) entry(f.path, f.mediaType);
    out += u"</manifest:manifest>";
    return out.toUtf8();
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

QByteArray writeOds(const Workbook& book, bool asTemplate) {
    const QString mime = asTemplate ? QStringLiteral("application/vnd.oasis.opendocument.spreadsheet-template")
                                    : QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
    std::vector<Picture> files;
    PackageParts parts;
    parts.emplace_back(QStringLiteral("mimetype"), mime.toLatin1());
    QByteArray content = contentXml(book, files);
    parts.emplace_back(QStringLiteral("META-INF/manifest.xml"), manifestXml(mime, files));
    parts.emplace_back(QStringLiteral("content.xml"), std::move(content));
    parts.emplace_back(QStringLiteral("styles.xml"), stylesXml(book));
    parts.emplace_back(QStringLiteral("meta.xml"), metaXml(book));
    parts.emplace_back(QStringLiteral("settings.xml"), settingsXml(book));
    for (const auto& f : files) parts.emplace_back(f.path, f.data);
    return packageBytes(parts);
}

QByteArray packageBytes(const PackageParts& parts) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!buffer) throw AppError(7, QStringLiteral("Недостаточно памяти для документа"));
    zip_source_keep(buffer);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> bufferGuard(buffer, zip_source_free);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    if (!z) throw AppError(5, QStringLiteral("Не удаётся создать архив документа"));
    std::unique_ptr<zip_t, ZipCloser> guard(z);
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t idx = s ? zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (s) zip_source_free(s);
            throw AppError(5, QStringLiteral("Не удаётся добавить в архив ") + name);
        }
        const bool store = name == u"mimetype" || name.startsWith(u"Pictures/");
        zip_set_file_compression(z, zip_uint64_t(idx), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 6);
        zip_file_set_mtime(z, zip_uint64_t(idx), 0x5A000000, 0);
    }
    if (zip_close(guard.release()) != 0) throw AppError(5, QStringLiteral("Не удаётся записать архив документа"));
    QByteArray out;
    if (zip_source_open(buffer) != 0) throw AppError(5, QStringLiteral("Не удаётся прочитать архив документа"));
    char chunk[65536];
    zip_int64_t got;
    while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, qsizetype(got));
    zip_source_close(buffer);
    return out;
}

bool saveOds(const Workbook& book, const QString& path, QString& reason, bool asTemplate) {
    const QByteArray bytes = writeOds(book, asTemplate);
    return platform::writeFileAtomically(path, bytes, platform::NewFileMode::Shared, &reason);
}

}  // namespace office
