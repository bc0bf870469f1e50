#pragma once
// The map-plan's text part and the boundary description. A map-plan ("Карта (план)") is one
// workbook from the template "KP" of the program folder: the title (three sheets), contents,
// source documents, characteristics and the two location sheets, each made when its sheet count
// is above 0. A boundary description of a zone or settlement boundary comes from
// "Templates/Text/OG": the characteristics and one location sheet (the refined one unless the
// object is being formed); its text description is made alone.
//
// What a caller may rely on:
// - A sheet count that is empty or not a whole number counts as 0.
// - Errors of a section reach FillKPSheet, which shows the description alone, writes the workbook
//   as far as it was filled and releases the caller's workbook (the whole run then stops). The
//   steps of the sheets Титул2 and Титул3 pass over what their template lacks.
// - The project is left as it was except boolSaveZapros (set by MakeKP) and the document contour
//   collections, which are rebuilt first.

#include <QString>
#include <memory>

#include "model/documents/map_plan_area.h"
#include "model/polygon/polygon.h"
#include "reports/office/workbook.h"

namespace VedKP {

inline constexpr const char* kTemplateKP = "KP";
inline constexpr const char* kTemplateOG = "Templates/Text/OG";

// The sheet of a section 0..6 (section 0 also has the sheets "Титул2" and "Титул3"); empty for
// any other index.
QString SheetKey(int section);
// The section counts of strRazdelKP (outside the boundary description) and the first map-plan
// contour.
void PrepareSections();
// Always in the boundary description; else the section's count is above 0.
bool SectionNeeded(int section);
// The object's name; outside the boundary description with what the purpose does to it.
QString ObjectNameText();

// The whole text part. The path of the document written; empty when nothing was written.
QString MakeKP();
// One section. inWorkbook: fill the section's sheets in book (deleted when not needed); else open
// a workbook of its own (book receives it), fill the section, delete the other sections' sheets
// and write it. The path of a document written (single section, or the error path); else empty.
QString FillKPSheet(int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book);

// ---- Section fillers
void FillTitle(office::Sheet* sheet);
void FillTitle2(office::Sheet* sheet);
void FillTitle3(office::Sheet* sheet);
void FillContents(office::Sheet* sheet);
void FillSources(office::Sheet* sheet);
void FillCharacteristics(office::Sheet* sheet);
void FillLocation(office::Sheet* sheet, bool refined);
void FillTextDescription(office::Sheet* sheet);

// ---- Point and segment tables
// The letter of the point tables' last column.
QString LastColumn();
// The point rows of one contour below row (an areal contour closes with its first point again;
// refined: existing and new coordinates, an old point of another name on a row of its own);
// row ends on the last row written. The contour's number of points; a contour without points
// writes nothing.
int AddPointRows(office::Sheet* sheet, int& row, const std::shared_ptr<tavPolygon>& contour, bool refined);
// The boundary segments of the contours from four rows below row, a heading row per contour when
// there are several; row ends on the last row written.
void FillSegmentTable(office::Sheet* sheet, const PolygonList& contours, bool refined, int& row);

}  // namespace VedKP
