// The print sheets' hooks into the drawing rules.

#include "cad/drawings/sheet_hooks.h"

#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/point_labels.h"
#include "common/text.h"
#include "model/doc_readiness.h"
#include "render/contour_draw.h"
#include "render/polapi.h"

namespace ChertegMPcad {

bool InstallSheetHooks(quint8 kind) {
    NewDrawing(kind, 1, true);
    // A sheet is composed again on every change of its form: an empty drawing is an empty sheet,
    // told by no message.
    const bool ok = tavCAD::CollectCADContours(kind, false, false);
    NewDrawing(kind, 1, true);
    PolAPI::DrawState& s = PolAPI::state();
    s.bytChertegKind = kind;
    s.sheetContours = *tavCAD::drawing().collPolygonsCherteg;
    s.basisPointKind = [](const QString& name) {
        if (!Servis::IsIshPunktName(name)) return 0;
        return IsOMSName(Servis::RemoveSpaces(name)) ? 2 : 1;
    };
    PolAPI::SheetPointLabel() = [](const tavPolygon& contour, qsizetype i) { return PointLabel(contour, i); };
    return ok;
}

}  // namespace ChertegMPcad
