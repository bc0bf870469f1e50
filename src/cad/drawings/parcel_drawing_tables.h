#pragma once
// The two tables of the boundary description's drawing, laid out as the spreadsheet ranges an
// engineer would paste into the drawing: the parcel's statement on the layout "План" and its
// coordinate table with the part points on "Учетка". Both are the session's tables; their rows,
// merges and border ranges come from the pure functions below.
//
// What a caller may rely on:
// - The statement (PlanTable) is the header row of the statement template (row 3 of its first
//   sheet, columns A to C) over the statement's rows of the parcel (VedExcel::VedRows with angles
//   in degrees and minutes), inner contours included; columns A to C: names, angles, lengths.
// - The coordinate table (UchetkaTable): row 1 the header, the parcel's block from row 2 in
//   columns A to E (angles in degrees, minutes and whole seconds, lengths, X and Y), the part points
//   in F to H, or with more than four rows' overhang partly below the block in A, D and E. Thin
//   lines and a medium outline on each block, a medium outline around the whole.
// - The header row of the coordinate table is the first row of the first sheet of the user's copy
//   of the template "Uchetka" (else the shipped one), read through the office engine; a template
//   that cannot be read gives the shipped texts and a remark.
// - Texts 2.0 mm high, rows 1.6 times that; each column as wide as its widest text plus 2 mm.
// - PlaceTables puts the statement with its top-left corner at (12, 240) of "План" and the
//   coordinate table with its bottom-left corner at (7, 11) of "Учетка"; a layout the drawing
//   lacks leaves its table out with the session's remark. It answers where each table went, for
//   the check of the sheets.

#include <QString>
#include <QStringList>

#include "cad/cad_session.h"
#include "cad/cad_table.h"
#include "model/polygon/polygon.h"

namespace ACad {

inline constexpr double kTableTextHeight = 2.0;

cad::GridTable PlanTable(const tavPolygon& parcel, const QStringList& header);
cad::GridTable UchetkaTable(const tavPolygon& parcel, const TochkaList& partPoints, const QStringList& header);

// Rebuilds state().polChastiTochki from the drawing's parts (kind 65, or parts of kinds 35 to 64)
// when the drawing holds more than the parcel, each point name (without the new-point prefix)
// once; the name register is renewed first. True when a point was listed.
bool CollectChastiTochki();

// The texts of a row of the first sheet of a spreadsheet template (its name under the program
// folder, "Uchetka"), columns 1 to `columns`; raises AppError when the template cannot be read.
QStringList TemplateRow(const QString& name, int row, int columns);

// The table step of the drawing, for the parcel (item 1 of the drawing's contours).
std::vector<cad::PastedTable> PlaceTables(cad::CadApplication& app, cad::CadDocument& doc, const tavPolygon& parcel);

}  // namespace ACad
