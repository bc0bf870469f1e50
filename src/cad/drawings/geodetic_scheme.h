#pragma once
// The scheme of geodetic constructions: the project's initial geodetic points with their names,
// and for the satellite method the directions from each to the boundary points determined from
// it, each with its length; ties of boundary points to the nearest point of the document's scheme
// contours. Drawn in two modes: into the drawing's model space, or on a print sheet through the
// renderer (ChertegMPcad::state().blnPrintCherteg).
//
// What a caller may rely on:
// - An initial point whose key is in the register of drawn points is skipped whole; on a print
//   sheet the register and the drawing's marks are renewed by every DrawIshPunkty: the marks get
//   each point drawn at the place the sheet puts it (a shortened direction's point moved).
// - The boundary points tied to an initial point come from the drawing's contours that are not
//   ceasing, unmeasured, neighbours, schemes or determined analytically ("аналит" in any case).
//   With none of them the initial point gets its block and label and no direction, in both modes.
// - Shortening (satellite method with blnShortDistGP): an initial point whose nearest boundary
//   point lies farther than L = 10 × bytShortDistGP millimetres of paper is drawn L millimetres
//   from it; the direction's text gives the true distance. The same rule holds on a sheet, which
//   never lengthens a direction.
// - NearestDocPoint answers False and changes nothing when no scheme point of the document lies
//   closer than the distance given.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "cad/cad_document.h"
#include "model/point/point.h"

class QPainter;

namespace ChertegMPcad {

// In a drawing: doc is the drawing (blocks and texts on "IshPunkt", directions on "Shema"),
// blocks receives the inserted block references. On a print sheet: the page painter and the
// sheet's scale factor.
void DrawIshPunkty(cad::CadDocument* doc, std::vector<QByteArray>* blocks, QPainter* page, double printKoef);
// The drawing's boundary point nearest to the initial point (null when no contour qualifies); tied
// receives the points that get a direction (bytAllDistGP 0: the nearest, 1: the nearest of each
// contour, 2: every point).
std::shared_ptr<tavTochka> TochkiFromIshPunkt(const tavTochka& point, TochkaList& tied);
// An aligned dimension from second to first in drawing coordinates; bare: the text alone.
QByteArray AddDimension(cad::CadDocument& doc, cad::Point first, cad::Point second, const QString& layer,
                        const QString& text, bool bare);
// The nearest point of the document's scheme contours closer than distance: distance receives
// its distance; on a print sheet nearest receives the point, else coords its drawing coordinates
// from the rounded coordinates.
bool NearestDocPoint(const tavTochka& point, cad::Point& coords, std::shared_ptr<tavTochka>& nearest,
                     double& distance);

}  // namespace ChertegMPcad
