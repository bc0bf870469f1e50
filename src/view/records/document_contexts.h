#pragma once
// The contexts of the document list editor, one row per context code bytStatus: whether the
// editor holds one document or a list, where its documents come from (and so where OK puts
// them), whether the frame of the text-part use shows, whether the 2014 locks apply, whether the
// documents carry image files, and the file types a context fixes for its images. The file types
// of the other contexts follow the project (ImageFilter).

#include <QString>
#include <QtGlobal>

namespace Servis {
struct ProjectFacts;
}

namespace Records {

// Where a context's documents come from, and where OK puts them back.
enum class DocSource : quint8 {
    Given,           // the opener's collDocuments, shown unchanged
    ProjectSource,   // the project's source documents (strDocuments)
    ProjectRequest,  // the project's documents of the portal request (strDocumentsDop)
    Text,            // the opener's strDocumentsCurrent
};

struct DocumentContext {
    quint8 status = 0;
    bool single = true;        // one document: OK answers by bytStatus 101
    DocSource source = DocSource::Given;
    bool fraTxt = false;       // the frame "Использование в текстовой части" shows
    bool is2014 = false;       // the 2014 locks and the required date
    bool notImage = false;     // no image files (the grid and the signature box locked)
    const char* filter = nullptr;  // the context's own file types; nullptr: by the project
};

// The row of a context; an unknown code answers a single-document context of the given document.
const DocumentContext& DocumentContextOf(quint8 status);
// Every known row, in code order.
const DocumentContext* DocumentContexts(qsizetype* count);

// The file types the image grid offers and accepts in a context, for the project facts given
// (the schema versions come from the settings and the stored project).
QString ImageFilter(quint8 status, const Servis::ProjectFacts& facts);

}  // namespace Records
