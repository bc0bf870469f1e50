// Text documents of one table, written as OpenDocument text.

#include "reports/office/text_document.h"

#include "common/formulas.h"
#include "common/office_text.h"
#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "reports/office/package.h"
#include "reports/office/report_files.h"

namespace office {

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kNamespaces[] =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " office:version=\"1.3\"";
const QString kSingle = QStringLiteral("0.35mm solid #000000");
const QString kDouble = QStringLiteral("1.05mm double #000000");
const QString kDoubleWidths = QStringLiteral("0.35mm 0.35mm 0.35mm");

QString Escaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        default:
            if (c.unicode() >= 0x20 || c == u'\t') out += c;
        }
    }
    return out;
}

// One paragraph: runs of blanks beyond the first, leading blanks and TABs as their elements.
void AppendParagraph(QString& out, QStringView line, const QString& style) {
    out += QStringLiteral("<text:p text:style-name=\"") + style + QStringLiteral("\">");
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] == u'\t') {
            out += u"<text:tab/>";
            ++i;
            continue;
        }
        if (line[i] == u' ') {
            qsizetype j = i;
            while (j < line.size() && line[j] == u' ') ++j;
            qsizetype n = j - i;
            if (i > 0) {
                out += u' ';
                --n;
            }
            if (n == 1) out += u"<text:s/>";
            else if (n > 1) out += QStringLiteral("<text:s text:c=\"%1\"/>").arg(n);
            i = j;
            continue;
        }
        qsizetype j = i;
        while (j < line.size() && line[j] != u' ' && line[j] != u'\t') ++j;
        out += Escaped(line.mid(i, j - i));
        i = j;
    }
    out += u"</text:p>";
}

QString Border(const QString& side, const QString& line, bool isDouble) {
    QString s = QStringLiteral(" fo:border-%1=\"%2\"").arg(side, line);
    if (isDouble) s += QStringLiteral(" style:border-line-width-%1=\"%2\"").arg(side, kDoubleWidths);
    return s;
}

// The cell style of row r of n rows: the outer line on the table's edges, the inner one below
// every row but the last.
QString CellStyle(int t, int r, int n, bool singleOutline) {
    const QString outer = singleOutline ? kSingle : kDouble;
    const bool d = !singleOutline;
    QString s = QStringLiteral("<style:style style:name=\"T%1.R%2\" style:family=\"table-cell\">"
                               "<style:table-cell-properties fo:padding=\"0.1cm\"")
                    .arg(t)
                    .arg(r);
    s += Border(QStringLiteral("left"), outer, d) + Border(QStringLiteral("right"), outer, d);
    s += r == 1 ? Border(QStringLiteral("top"), outer, d) : QStringLiteral(" fo:border-top=\"none\"");
    s += r == n ? Border(QStringLiteral("bottom"), outer, d) : Border(QStringLiteral("bottom"), kSingle, false);
    return s + QStringLiteral("/></style:style>");
}

QByteArray ContentXml(const TextDocument& document) {
    QString out = QString::fromLatin1(kHead);
    out += QStringLiteral("<office:document-content") + QString::fromLatin1(kNamespaces) +
           QStringLiteral("><office:automatic-styles>");
    out += u"<style:style style:name=\"PTitle\" style:family=\"paragraph\">"
           u"<style:paragraph-properties fo:text-align=\"center\"/>"
           u"<style:text-properties fo:font-size=\"14pt\" fo:font-weight=\"bold\" style:font-size-asian=\"14pt\""
           u" style:font-weight-asian=\"bold\" style:font-size-complex=\"14pt\" style:font-weight-complex=\"bold\"/>"
           u"</style:style>"
           u"<style:style style:name=\"PText\" style:family=\"paragraph\">"
           u"<style:text-properties fo:font-style=\"italic\" style:font-style-asian=\"italic\""
           u" style:font-style-complex=\"italic\"/></style:style>"
           u"<style:style style:name=\"PPlain\" style:family=\"paragraph\"/>";
    int t = 0;
    for (const auto& table : document.tables) {
        ++t;
        out += QStringLiteral("<style:style style:name=\"T%1\" style:family=\"table\">"
                              "<style:table-properties style:width=\"17cm\" table:align=\"margins\"/></style:style>")
                   .arg(t);
        for (int r = 1; r <= table->rows; ++r) out += CellStyle(t, r, table->rows, table->singleOutline);
    }
    out += u"</office:automatic-styles><office:body><office:text>";
    t = 0;
    for (const auto& table : document.tables) {
        ++t;
        out += QStringLiteral("<table:table table:name=\"Таблица%1\" table:style-name=\"T%1\">"
                              "<table:table-column table:number-columns-repeated=\"%2\"/>")
                   .arg(t)
                   .arg(table->columns);
        for (int r = 1; r <= table->rows; ++r) {
            out += u"<table:table-row>";
            const QString style = r == 1 ? QStringLiteral("PTitle") : r == 2 ? QStringLiteral("PText") : QStringLiteral("PPlain");
            for (int c = 1; c <= table->columns; ++c) {
                out += QStringLiteral("<table:table-cell table:style-name=\"T%1.R%2\" office:value-type=\"string\">").arg(t).arg(r);
                // A CR, alone or before LF, is the line break the user typed.
                const QString text = tavOffice::TextLF(table->at(r, c));
                for (const QString& line : text.split(u'\n')) AppendParagraph(out, line, style);
                out += u"</table:table-cell>";
            }
            out += u"</table:table-row>";
        }
        out += u"</table:table>";
    }
    out += u"</office:text></office:body></office:document-content>";
    return out.toUtf8();
}

QByteArray StylesXml() {
    QString out = QString::fromLatin1(kHead);
    out += QStringLiteral("<office:document-styles") + QString::fromLatin1(kNamespaces);
    out += u"><office:styles><style:default-style style:family=\"paragraph\">"
           u"<style:text-properties fo:font-size=\"12pt\" style:font-name=\"Times New Roman\" fo:language=\"ru\""
           u" fo:country=\"RU\"/></style:default-style></office:styles><office:automatic-styles>"
           u"<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"21cm\""
           u" fo:page-height=\"29.7cm\" style:print-orientation=\"portrait\" fo:margin-top=\"2cm\""
           u" fo:margin-bottom=\"2cm\" fo:margin-left=\"2cm\" fo:margin-right=\"2cm\"/></style:page-layout>"
           u"</office:automatic-styles><office:master-styles>"
           u"<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
           u"</office:master-styles></office:document-styles>";
    return out.toUtf8();
}

QByteArray ManifestXml(const QString& mime) {
    QString out = QString::fromLatin1(kHead);
    out += u"<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
           u" manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\""
           u" manifest:media-type=\"";
    out += mime + QStringLiteral("\"/>");
    for (const char* part : {"content.xml", "styles.xml"})
        out += QStringLiteral("<manifest:file-entry manifest:full-path=\"") + QString::fromLatin1(part) +
               QStringLiteral("\" manifest:media-type=\"text/xml\"/>");
    out += u"</manifest:manifest>";
    return out.toUtf8();
}

}  // namespace

QByteArray writeOdt(const TextDocument& document) {
    const QString mime = QStringLiteral("application/vnd.oasis.opendocument.text");
    PackageParts parts;
    parts.emplace_back(QStringLiteral("mimetype"), mime.toLatin1());
    parts.emplace_back(QStringLiteral("META-INF/manifest.xml"), ManifestXml(mime));
    parts.emplace_back(QStringLiteral("content.xml"), ContentXml(document));
    parts.emplace_back(QStringLiteral("styles.xml"), StylesXml());
    return packageBytes(parts);
}

}  // namespace office

namespace tavOffice {

std::unique_ptr<office::TextDocument> OfficeOpenDocument() { return std::make_unique<office::TextDocument>(); }

office::TextTable* InsertDocumentTable(office::TextDocument* document, const QString& title, const QString& text) {
    if (!document) return nullptr;
    auto table = std::make_unique<office::TextTable>();
    table->rows = 2;
    table->columns = 1;
    table->cells.resize(2);
    document->tables.clear();  // the table takes the place of the document's content
    document->tables.push_back(std::move(table));
    office::TextTable* t = document->tables.back().get();
    SetDocumentCell(t, 1, 1, title);
    SetDocumentCell(t, 2, 1, text);
    return t;
}

void SetDocumentCell(office::TextTable* table, int row, int column, const QString& text) {
    if (!table || row < 1 || column < 1 || row > table->rows || column > table->columns)
        throw AppError(5, QStringLiteral("Нет ячейки таблицы документа"));
    table->at(row, column) = text;
}

QString OfficeFinishDocument(std::unique_ptr<office::TextDocument>& document, const QString& kind) {
    if (!document) return QString();
    const QString path = NewReportPath(kind, QStringLiteral("odt"));
    QString reason;
    if (!platform::writeFileAtomically(path, office::writeOdt(*document), platform::NewFileMode::Shared, &reason))
        throw AppError(75, QStringLiteral("Не удаётся записать документ ") + path + QStringLiteral(": ") + reason);
    document.reset();
    ShowWrittenReport(path);
    return path;
}

void AddDocumentTable(std::unique_ptr<office::TextDocument>& document, const QString& title, const QString& text,
                      bool singleOutline) {
    try {
        office::TextTable* table = InsertDocumentTable(document.get(), title, Servis::FormulaToSymbols(text));
        if (!table) return;
        table->singleOutline = singleOutline;
        OfficeFinishDocument(document, title);
    } catch (const AppError& e) {
        platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')',
                         platform::vbOKOnly);
    }
}

}  // namespace tavOffice
