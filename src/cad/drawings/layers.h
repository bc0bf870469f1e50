#pragma once
// The layers of a drawing's entities: the layer of a contour's side by its line kind, the layers
// of quarters, zones, boundaries and existing buildings on the full-designation drawings, making
// sure a layer exists before an entity goes on it, and whether a contour is drawn as one polyline.
//
// What a caller may rely on:
// - LineLayer answers the empty text for a building position other than 0, 1 and 2; the caller
//   hands that name on like any other.
// - SetLayer looks a layer up by its exact name (letter case counts); a missing one is added,
//   coloured only when the colour is above 0. An existing layer's colour is never changed. A name
//   that differs from an existing layer's only in letter case is that layer (as the CAD programs
//   take layer names): no second layer is added.
// - SetKindLayer changes nothing outside the full-designation kinds (ChertegMPcad::IsOboznFullKind).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "cad/cad_document.h"

class tavPolygon;

namespace ChertegMPcad {

// The layer of side i (1-based, from point i to the next).
QString LineLayer(const tavPolygon& contour, qsizetype i);
void SetKindLayer(cad::CadDocument& doc, const QByteArray& entity, const tavPolygon& contour);
// The layer an entity of the contour on `layer` ends on by SetKindLayer (`layer` itself when it
// stays), and the colour that layer takes when it is made (-1: none).
QString KindLayer(const tavPolygon& contour, const QString& layer, qint32& colour);
void SetLayer(cad::CadDocument& doc, const QByteArray& entity, const QString& layer, qint32 colour);
bool IsPolylineContour(const tavPolygon& contour);

}  // namespace ChertegMPcad
