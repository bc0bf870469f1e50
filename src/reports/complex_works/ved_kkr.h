#pragma once
// The text parts of complex cadastral works. VedKKR: the workbook from "Templates/Text/KKR" with
// one sheet per section (title, specified, formed and corrected parcels, buildings, corrected
// buildings, the agreement act), for the contours whose IsKKR_NO is not set. VedKKR_NO: the
// workbook from "Templates/Text/KKR_NO" for the objects without registered rights (title, one
// block per parcel, one block per building, each block on a page of its own).
//
// What a caller may rely on:
// - The whole text part deletes the sheets whose list is empty (the title and the agreement act
//   always stay); a single section keeps its sheet, filled even when its list is empty, and
//   deletes the other keyed sheets.
// - Errors of a section reach FillKKRSheet (FillKKRNOSheet), which shows the description alone,
//   writes the workbook as far as it was filled and releases the caller's workbook (the whole run
//   then stops; later sheets stay as the template has them).
// - The project is left as it was except boolSaveZapros (set by the whole text parts), the
//   document contour collections and the blocks, which are rebuilt first.
// - Tables grow downwards from the template's spare rows, each block of rows copied from the still
//   empty block before it is filled: the template's row layout is part of the contract
//   (reports/templates.cpp).

#include <QString>
#include <memory>

#include "reports/complex_works/area_rows.h"
#include "reports/office/workbook.h"

class tavPolygon;
class tavSmegnik;

namespace VedKKR {

inline constexpr const char* kTemplateKKR = "Templates/Text/KKR";

// The sheet of a section 0..6; empty for any other index.
QString KKRSheetName(int section);

// The whole text part. The path of the document written; empty when nothing was written.
QString MakeKKR();
// One section. inWorkbook: fill the section's sheet of book; else open a workbook of its own (book
// holds it while it is filled), fill the section, delete the other keyed sheets and write it. The
// path of a document written (single section, or the error path); else empty. book comes back
// empty after a single section and after an error.
QString FillKKRSheet(int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book);

// ---- Title
void FillTitleSheet(office::Sheet* sheet);
// The engineer of slot `engineer` from row `first` of a copy of the engineer block.
void FillEngineerBlock(office::Sheet* sheet, int engineer, int first);

// ---- Parcel sheets
// corrections: "Исправляемые" (the approximately refined parcels), else "Уточняемые".
void FillSpecifiedSheet(office::Sheet* sheet, bool corrections);
void FillFormedSheet(office::Sheet* sheet);
// The boundary description of the parcel below r (its designation three rows above r); r ends on
// the last row written, the table's spare row deleted. specified: the wide layout (A..H).
void AddGranBlock(office::Sheet* sheet, tavPolygon& parcel, int& r, bool specified);
// One row of the access table inserted after r (r advanced): number, designation, access.
void AddAccessRow(office::Sheet* sheet, const tavPolygon& contour, int& r, int number);

// ---- Buildings and agreement
// corrections: "ОКСыИсправляемые" (the error-correction blocks), else "ОКСы" (the others).
void FillOKSSheet(office::Sheet* sheet, bool corrections);
void FillAgreementSheet(office::Sheet* sheet);
// The stretch of the contour from the point named neighbour.strFrom up to (not including) the one
// named neighbour.strTo, wrapping past the last point, holds a point marked LandDispute. False
// when no point is named strFrom.
bool IsDisputedStretch(const tavPolygon& contour, const tavSmegnik& neighbour);

}  // namespace VedKKR

namespace VedKKR_NO {

inline constexpr const char* kTemplateKKRNO = "Templates/Text/KKR_NO";

// The sheet of a section 0..2; empty for any other index.
QString KKRNOSheetName(int section);
// As VedKKR::MakeKKR and VedKKR::FillKKRSheet, for the objects without rights.
QString MakeKKRNO();
QString FillKKRNOSheet(int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book);

void FillTitleSheet(office::Sheet* sheet);
void FillEngineerBlock(office::Sheet* sheet, int engineer, int first);
void FillParcelsSheet(office::Sheet* sheet);
void FillOKSSheet(office::Sheet* sheet);

}  // namespace VedKKR_NO
