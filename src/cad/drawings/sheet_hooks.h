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
//
// again: the sheet is composed once more with nothing of the project changed since the last call
// (a scale, an option, the paper). The contours that call gathered are kept when they were of this
// kind and are still the drawing collection (no other drawing has gathered since); otherwise they
// are gathered anew. The drawing state is made new either way, so that nothing of one composition
// (the register of drawn points) is left in the next.
bool InstallSheetHooks(quint8 kind, bool again = false);

}  // namespace ChertegMPcad
