// The state of one drawing, its mode predicates and its coordinates.

#include "cad/drawings/drawing_state.h"

#include "cad/drawings/drawing_contours.h"
#include "cad/tav_cad.h"
#include "common/project_state.h"
#include "common/state.h"

namespace ChertegMPcad {

DrawingState& state() {
    static DrawingState s;
    return s;
}

DrawingState& NewDrawing(quint8 kind, double koef, bool printSheet) {
    const tavCAD::DrawingContours& d = tavCAD::drawing();
    DrawingState next;
    next.bytChertegKind = kind;
    next.dblKoef = koef;
    next.blnVynoska = Servis::project().blnVynoska;
    next.blnPrintCherteg = printSheet;
    next.collPolygonsCherteg = d.collPolygonsCherteg;
    next.dblMinX = d.dblChertegMinX;
    next.dblMinY = d.dblChertegMinY;
    next.dblMaxX = d.dblChertegMaxX;
    next.dblMaxY = d.dblChertegMaxY;
    next.lngPolygonsObjectCount = d.lngChertegObjects;
    Servis::project().bytDrawingKind = kind;
    state() = std::move(next);
    return state();
}

bool IsOboznFullKind() {
    const quint8 kind = state().bytChertegKind;
    return kind != 4 && tavCAD::IsRealCentreKind(kind);
}

bool IsWorldDrawing() { return IsOboznFullKind() || state().blnVynoska; }

bool IsGeodataTablePasted() { return state().bytChertegKind == 6 && Servis::settings().blnACadExcel; }

bool IsOldZWCAD() { return false; }

cad::Point DrawingPoint(double X, double Y) {
    const DrawingState& s = state();
    if (IsWorldDrawing()) return {Y, X};
    return {(Y - s.dblMinY) / s.dblKoef, (X - s.dblMinX) / s.dblKoef};
}

}  // namespace ChertegMPcad
