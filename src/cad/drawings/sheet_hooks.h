#pragma once
// What a print sheet of a drawing kind takes of the drawing rules: its contours (the drawing
// collection of the kind), the basis points of its schemes, and the labels of its points.

#include <QtGlobal>

namespace ChertegMPcad {

// Before a sheet of the drawing kind is composed: a new print-sheet drawing state of the kind, the
// kind's contours gathered (no message for an empty drawing) into PolAPI::state().sheetContours,
// and the renderer's hooks installed: basisPointKind (1 a basis point's name, 2 one that is also a
// reference mark's, else 0) and the sheet's point labels (PolAPI::SheetPointLabel: PointLabel).
// Answers what CollectCADContours answered.
bool InstallSheetHooks(quint8 kind);

}  // namespace ChertegMPcad
