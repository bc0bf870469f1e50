// The print sheets' hooks into the drawing rules.

#include "cad/drawings/sheet_hooks.h"

#include <memory>

#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/point_labels.h"
#include "common/text.h"
#include "model/documents/doc_readiness.h"
#include "render/contour_draw.h"
#include "render/polapi.h"

namespace ChertegMPcad {

namespace {

// What the last gathering for a sheet left: the collection, its kind and the answer.
struct SheetGathering {
    std::weak_ptr<PolygonList> contours;
    qint32 kind = -1;
    bool ok = false;
};

SheetGathering& lastGathering() {
    static SheetGathering g;
    return g;
}

}  // namespace

bool InstallSheetHooks(quint8 kind, bool again) {
    SheetGathering& last = lastGathering();
    const auto& current = tavCAD::drawing().collPolygonsCherteg;
    bool ok = last.ok;
    if (!again || last.kind != kind || !current || last.contours.lock() != current) {
        NewDrawing(kind, 1, true);
        // A sheet is composed again on every change of its form: an empty drawing is an empty
        // sheet, told by no message.
        ok = tavCAD::CollectCADContours(kind, false, false);
        last = {tavCAD::drawing().collPolygonsCherteg, kind, ok};
    }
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
