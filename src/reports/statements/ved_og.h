#pragma once
// The point and line statement of a boundary description, from the template "VedOG": on sheet 1
// the characteristic points of the document's parcel (name, X, Y, the standard accuracy Mt) and
// its sides (name, length, 2 Mt, directional angle) under the side table's head copied from
// sheet 3; on sheet 2 the points of the parts and buildings in the document, a building's points
// marked "угол строения". The document is written into Reports/ as every report is.

#include <QString>

namespace VedOG {

inline constexpr const char* kTemplateVedOG = "VedOG";

// The standard accuracy of the last statement made: 0.1 when the project's land category is the
// first row of the category table, else 0.2.
double MtOG();
// The path of the document written; empty when the template did not open (its message was shown).
QString MakeVedOG();

}  // namespace VedOG
