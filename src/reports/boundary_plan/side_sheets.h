#pragma once
// The boundary plan's side documents, each a workbook from a template of its own whose
// placeholders are filled and whose table grows from a marked place:
// - the scheme on the cadastral plan of territory ("ShemaKPT"): one coordinate block per formed
//   parcel from row 14, one grid over the blocks, the closing text's placeholders filled;
// - the boundary scheme ("SchemaParcels2"): the first formed parcel's placeholders and, at the
//   cell holding "#COORDINATES_LINES#", its coordinate catalogue (points with the line lengths
//   between them, one titled group per contour);
// - the register-error notice ("Templates/Text/MessageErrors"): one copy of the model sheet per
//   specified parcel with old boundary data, named after the model with its number and placed
//   right after the model (so the last copy comes first), the parcel's table of existing and
//   specified coordinates at "#TABLE_MESSAGE_ERRORS#" with the registry and specified areas.
//
// What a caller may rely on: each entry rebuilds the document contour collections first and
// changes nothing else of the project; it answers the path of the document written into Reports/,
// empty when none was (a template that does not open shows its message). Errors of the filling
// reach the caller, nothing written.

#include <QString>
#include <memory>

#include "reports/office/workbook.h"

namespace VedMP {

inline constexpr const char* kTemplateShemaKPT = "ShemaKPT";
inline constexpr const char* kTemplateSchemaParcels = "SchemaParcels2";
inline constexpr const char* kTemplateMessageErrors = "Templates/Text/MessageErrors";

// The first row of the scheme's coordinate block in the template, and its height.
inline constexpr int kShemaKPTBlockRow = 14;
inline constexpr int kShemaKPTBlockHeight = 5;

// forCad false: the scheme is written and shown, book released; the path. forCad true: nothing is
// written; book receives the filled workbook (its first sheet, A1 to C lastRow, is the table the
// drawing places) and the caller releases it with tavOffice::CloseWorkbook; empty path.
QString MakeShemaKPT(std::unique_ptr<office::Workbook>& book, bool forCad, int* lastRow = nullptr);
// The boundary scheme.
QString MakeSchemaParcels();
// The notice. Without a specified parcel that has old boundary data it shows "Нет уточняемых
// участков со сведениями о прежних границах" and writes nothing.
QString MakeMessageErrors();

}  // namespace VedMP
