#pragma once
// Single texts as text documents: the engineer's conclusion, the explanatory note, the
// explanations to a map-plan's sections. A new document holds one table of two rows and one
// column, the title above the text, and is written as an OpenDocument text (.odt) like a
// finished workbook: into Reports/ of the user folder, named in the status panel, handed to the
// desktop's viewer.
//
// What a caller may rely on:
// - Row 1 is bold, 14 pt and centred; row 2 italic, one paragraph per line of the text.
// - The inner line is single; the outer lines double, or single with the flag.
// - The document holds the table and nothing else.

#include <QString>
#include <memory>
#include <vector>

namespace office {

struct TextTable {
    int rows = 0;
    int columns = 0;
    std::vector<QString> cells;  // row by row
    bool singleOutline = false;
    QString& at(int row, int column) { return cells[size_t((row - 1) * columns + column - 1)]; }
    const QString& at(int row, int column) const { return cells[size_t((row - 1) * columns + column - 1)]; }
};

struct TextDocument {
    std::vector<std::unique_ptr<TextTable>> tables;
};

// The package's bytes (.odt).
QByteArray writeOdt(const TextDocument& document);

}  // namespace office

namespace tavOffice {

// A new, empty text document.
std::unique_ptr<office::TextDocument> OfficeOpenDocument();
// The table of title and text (formula words turned into symbols), then the document finished
// as the workbooks are (OfficeFinishDocument). Shows a failure as "Ошибка: <description>(<number>)".
void AddDocumentTable(std::unique_ptr<office::TextDocument>& document, const QString& title, const QString& text,
                      bool singleOutline);
// Puts a table of 2 rows and 1 column in place of the document's content, title and text written
// and formatted; nothing for no document. Raises 5 on a bad argument.
office::TextTable* InsertDocumentTable(office::TextDocument* document, const QString& title, const QString& text);
// Raises 5 for a cell outside the table.
void SetDocumentCell(office::TextTable* table, int row, int column, const QString& text);
// Writes the document into Reports/, tells it and opens it, and resets the handle. The path
// written; empty for no document. Raises 75 when it cannot be written.
QString OfficeFinishDocument(std::unique_ptr<office::TextDocument>& document, const QString& kind);

}  // namespace tavOffice
