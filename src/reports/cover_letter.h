#pragma once
// The cover letter that goes with a boundary plan to the registration office: the template
// Templates/Text/Letter filled through the placeholders, one letter sheet per document contour
// with neighbours in works that form new objects, a single sheet otherwise.

#include <QString>

#include "model/records/record_lists.h"

namespace Soprovod {

// The four lists of the letter, lines joined by LF: the documents (blnToIsh) and the appendices
// (ToPril), each plain and with numbers and dates.
struct LetterTexts {
    QString documents;
    QString documentsNumberDate;
    QString appendix;
    QString appendixNumberDate;
};
LetterTexts BuildLetterTexts(const Servis::DocumentList& documents);

// The name of the registration office as stored (section "Soprovod", key "OKU"), and storing a
// typed one on one line.
QString StoredOffice();
void StoreOffice(const QString& typed);

// Stores the office, rebuilds the document contours, fills the letter from the project's
// cover-letter list and writes it (Servis::OfficeFinishWorkbook). The office goes into the
// letter as typed, line breaks included. The path written; empty when the list has a line that
// does not read or the template did not open (their messages were shown). Errors of the filling
// reach the caller.
QString MakeLetter(const QString& office);

}  // namespace Soprovod
