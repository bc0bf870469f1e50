#pragma once
// The frame the text parts of documents share: starting the whole text part (the readiness test,
// the workbook from its template, the project marked as changed), finishing after an error (the
// description shown, the workbook written as far as it was filled), and the copies of a block
// that repeats per object.

#include <QString>
#include <memory>

#include "reports/office/workbook.h"

class AppError;

namespace office {
class Sheet;
}

namespace reports {

// The readiness test for parcels (it shows its own message), then a new workbook from the
// template (the office layer shows why it could not), then boolSaveZapros set; null when the
// report does not start.
std::unique_ptr<office::Workbook> StartTextPart(const QString& templateName);
// Shows the error's description alone, then writes the workbook and releases it (a failure of the
// writing is shown too). The path written; empty when nothing was.
QString FinishAfterError(std::unique_ptr<office::Workbook>& book, const AppError& error);

// A block that repeats per object: inserts `rows` rows at `at` and copies the `rows` rows from
// `first` (a block still empty) into them.
void CopyBlock(office::Sheet* sheet, int first, int rows, int at);

}  // namespace reports
