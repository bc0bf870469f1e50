#pragma once
// Helpers the point and contour classes share: the project-type tests (the program-wide
// predicates) and the record helpers of the tagged text blocks.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "common/office_text.h"
#include "common/predicates.h"
#include "common/record_lines.h"
#include "common/project_state.h"

namespace model_detail {

inline quint8 ProjectType() { return Servis::project().bytProjectType; }
using Servis::IsKKR;
using Servis::IsKP;
using Servis::IsMP;
using Servis::IsPM;
using Servis::IsTP;

// Neither empty nor "-" once trimmed of blanks: the reports' one test (common/office_text.h).
inline bool IsTextFilled(const QString& text) { return tavOffice::IsTextFilled(text); }

// A number typed into a table cell: either decimal separator, an empty cell 0; any other text
// raises 13 "Некорректное значение".
double CellNumber(const QString& text);
// A check cell: True or False in any letter case or a number (non-zero true), an empty cell
// false; any other text raises 13 "Некорректное значение".
bool CellFlag(const QString& text);
[[noreturn]] void RaiseBadValue();

// Splits a record text into its lines at CR LF only (a lone LF stays inside its line).
QStringList SplitRecordLines(const QString& text);

// Raises the error of a record line: the number and description of the cause, prefixed by
// what was read ("Запись точки: тег 82, строка 5: ...").
[[noreturn]] void RaiseRecordError(const QString& what, const QString& tag, qsizetype lineIndex, int number,
                                   const QString& description);

// A whole count line: the text of a non-negative number, else raises (13 / 6) naming the line.
qsizetype RecordCount(const QStringList& lines, qsizetype index, const QString& what);
// The same for the cursor's next line, which it reads.
qsizetype RecordCount(Servis::LineCursor& lines, const QString& what);

// A cursor over lines[first..last] of a list, numbered as in the list, for the readers that take
// a list; the bytes it reads are kept in bytes.
Servis::LineCursor ListCursor(const QStringList& lines, qsizetype first, qsizetype last, QByteArray& bytes);

}  // namespace model_detail
