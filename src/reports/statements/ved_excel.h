#pragma once
// The area statement: the characteristic points of a contour with their coordinates, the
// directional angle and length of every side, and the area and perimeter, in a workbook from the
// template "Ved". Sheet 1 holds one contour, sheets 2 and 5 the buildings and the parts of the
// statement list (a block each: name, head row, table, area line), sheet 6 the footer rows that
// are copied under finished tables.
//
// What a caller may rely on:
// - A contour of n points takes rows p + 2 to p + 2n + 2: points on even offsets, sides between
//   them, the first point again last; each inner contour follows after a merged empty row. The
//   area line stands right below, areas net of holes, perimeters with them, both rounded to 3
//   decimals by the rounding setting.
// - The entries write the document into Reports/ and answer its path; a template that does not
//   open shows its message and answers an empty path. Errors of the filling reach the caller.
// - The project is never changed.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"

class tavPolygon;
namespace office {
class Sheet;
class Workbook;
}  // namespace office

namespace VedExcel {

inline constexpr const char* kTemplateVed = "Ved";

// The project's address as one line, as every statement writes it.
QString AddressText();
// The table of one contour from row p + 2; minutes: angles as degrees and minutes with one
// decimal of the minutes, else degrees, minutes and whole seconds. The last table row (the area
// line is the row below it).
int AddVedRows(office::Sheet* sheet, const tavPolygon& contour, int p, bool minutes);
// Sheet 1 of the open statement: the address, the contour's table and the footer under it.
void FillVedSheet(office::Workbook* book, const tavPolygon& contour);
// 5 for an existing or formed part (kinds 45, 50), else 2 for a building, else 0.
quint8 VedKind(const tavPolygon& contour);
// Sheet 2 (kind 2) or 5 (kind 5): a block for each contour of the list of that kind in the
// document, then the total and the footer; only the address when none matches.
void FillVedKindSheet(office::Workbook* book, quint8 kind, const OrderedCollection<std::shared_ptr<tavPolygon>>& list);
// The statement of the document's parcel with its buildings and parts; without a parcel in the
// document, sheet 1 stays as the template and sheets 2 and 5 list the project's contours.
QString MakeVed();

}  // namespace VedExcel

namespace VedWord {

// The statement of one contour on sheet 1 (no footer, no further sheets filled).
QString MakeVedActive(const tavPolygon& contour);

}  // namespace VedWord
