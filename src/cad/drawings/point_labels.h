#pragma once
// Point labels and point marks of drawings: the register that marks a shared point once, the
// building points left out, the label text with the other names a technical plan's position
// carries, the geodetic basis' label variants, and where a label goes beside its point.
//
// What a caller may rely on:
// - The register (ChertegMPcad::state().collTochkiDrawn) keys a point by its rounded coordinates
//   in technical plans, by its name and rounded coordinates elsewhere; keys compare without regard
//   to letter case.
// - PointLabel and LabelPlacement raise for a point index outside the contour's points.
// - IshPunktLabels never answers null: an empty collection without named basis points.
// - LabelPlacement's offsets are in millimetres of the label's own scale; with callout sheets
//   they are 0 (the alignment stays). Our one CAD kind neither doubles d nor reads a version.

#include <QString>
#include <QtGlobal>

#include "common/collection.h"

class tavPolygon;
class tavTochka;

namespace ChertegMPcad {

// With a point: whether it was drawn already, registering it when not. Without: whether the
// trimmed key is registered (nothing is added).
bool IsTochkaDrawn(const tavTochka* point, const QString& key);
bool IsOKSPointsHidden(const tavPolygon& contour);
QString PointLabel(const tavPolygon& contour, qsizetype i);
void AddCoincidentNames(const tavPolygon& contour, const tavTochka& point, QString& label);
bool IsOMSName(const QString& text);
qint16 LabelHeight();
OrderedCollection<QString> IshPunktLabels();
bool IsIshPunktLabel(const OrderedCollection<QString>& labels, const QString& label);

// Text alignments of the labels (the CAD object model's codes).
enum LabelAlignment : quint8 {
    kTopLeft = 6,
    kTopCentre = 7,
    kTopRight = 8,
    kMiddleLeft = 9,
    kMiddleRight = 11,
    kBottomLeft = 12,
    kBottomCentre = 13,
    kBottomRight = 14,
};
// The eight sectors of the outward bisector W (degrees, 0 north, clockwise): the alignment and the
// offsets north (dY) and east (dX) for the offset d and the height correction u.
quint8 LabelSector(double W, double d, double u, double& dY, double& dX);
// h: the label height in tenths of a millimetre.
void LabelPlacement(tavPolygon& contour, qsizetype i, qint16 h, double& dY, double& dX, quint8& alignment, double& d);

}  // namespace ChertegMPcad
