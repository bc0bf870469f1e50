#pragma once
// Where a finished report goes: a new file in Reports/ of the user folder, told in the status
// panel and handed to the desktop's viewer.

#include <QString>

namespace tavOffice {

// "<project> <kind> <yyyy-MM-dd HH-mm-ss>.<extension>" in Reports/, with " (2)", " (3)" ... when
// the name is taken. Raises 75 when the folder cannot be made.
QString NewReportPath(const QString& kind, const QString& extension);
// "Документ сохранён: <path>" in the status panel, and the file in the viewer (a box names it
// when nothing opens it).
void ShowWrittenReport(const QString& path);

}  // namespace tavOffice
